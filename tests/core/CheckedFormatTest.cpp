// Formats from data substitute only the arguments passed, each by a conversion of its kind.

#include <gtest/gtest.h>

#include <string>

#include "core/CheckedFormat.h"

TEST(CheckedFormat, SubstitutesOnlyWhatWasPassed)
{
    // Arguments 7 and "gold", in that order.
    struct Case {
        const char* format;
        std::string expected;
    } cases[] = {
        {"%ld of %s", "7 of gold"},
        {"%d%%", "7%"},
        {"[%5ld|%-4s|%+d]", "[    7|gold|%+d]"}, // the third integer was not passed
        {"%s %ld %s", "%s 7 gold"},              // a conversion of the other kind stays as written
        {"%f %ld %n", "%f 7 %n"},                // floating point and %n never read anything
        {"%*d %ld", "%*d 7"},                    // "*" would read an argument
        {"%999ld", "%999ld"},                    // fields wider than 64
        {"%x %lu", "7 %lu"},
        {"trailing %", "trailing %"},
        {"%l", "%l"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(FormatChecked(c.format, {7, "gold"}).c_str()), c.expected) << c.format;
    EXPECT_EQ(std::string(FormatChecked("%.2s|%03ld", {"gold", -5}).c_str()), "go|-05");
    EXPECT_EQ(std::string(FormatChecked(nullptr, {1}).c_str()), "");
    // Unsigned conversions see 32 bits, as the numbers have.
    EXPECT_EQ(std::string(FormatChecked("%x %lu %o", {-1, -5, -8}).c_str()), "ffffffff 4294967291 37777777770");
}

TEST(CheckedFormat, KeepsToTheStringLimit)
{
    std::string long_(2000, 'a');
    const CString out = FormatChecked((long_ + "%s").c_str(), {"tail"});
    EXPECT_EQ(out.GetLength(), CString::kFormatLimit);
    const CString wide = FormatChecked("%64s%64s", {"a", "b"});
    EXPECT_EQ(wide.GetLength(), 128);
}
