/*
 * Checks that MakeTag and TagFromString pack up to four letters with the first letter in the low
 * byte, and that TagToString turns the tag back into text.
 */
#include <gtest/gtest.h>

#include "core/ResourceTag.h"

TEST(ResourceTag, PacksLettersLittleEndianAndBack)
{
    struct Case {
        const char* text;
        ResourceTag tag;
        const char* back;
    } cases[] = {
        {"img", 0x00676D69, "img"},
        {"sav", 0x00766173, "sav"},
        {"trtd", 0x64747274, "trtd"},
        {"...", 0x002E2E2E, "..."},
        {"", 0, ""},
        {"abcde", 0x64636261, "abcd"}, // at most four letters
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MakeTag(c.text), c.tag) << c.text;
        EXPECT_EQ(TagFromString(CString(c.text)), c.tag) << c.text;
        CString s = TagToString(c.tag);
        EXPECT_TRUE(s == c.back) << c.text << " -> " << s.GetText();
    }
    EXPECT_EQ(TagToString(MakeTag("trtd")).GetLength(), 4);
    EXPECT_EQ(TagToString(kTagImage).GetLength(), 3);
    // The second byte is zero, so only one letter comes back.
    EXPECT_TRUE(TagToString(0x00610062) == "b"); // stops at the first zero byte
    static_assert(kTagDirectory == 0x002E2E2E);
}
