#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DataToString.h"

TEST(DataToString, TakesExactlyTheSizedBytes)
{
    struct Case {
        std::string bytes; // held without a terminating zero, so a read past the size shows
        uint32_t size;
        const char* expected;
    };
    const Case cases[] = {
        {"  line one\r\nline two\t \r\n", 24, "  line one\r\nline two\t \r\n"}, // no split, no trim
        {"abcdef", 3, "abc"},
        {"abc", 0, ""},
        {std::string("ab\0cd", 5), 5, "ab"}, // a string ends at a zero byte
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes(c.bytes.begin(), c.bytes.end());
        RawData raw{bytes.data(), c.size};
        EXPECT_STREQ(DataToString(raw).GetText(), c.expected) << c.bytes;
    }
    EXPECT_TRUE(DataToString(RawData()).IsEmpty());
}
