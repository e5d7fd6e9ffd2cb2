// The line reader over text resources in a pack made by the pack builder: filters,
// section matching, defaults, and the atoi-style numbers clamped to 32 bits.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/BitIndex.h"
#include "core/ResourceMgr.h"
#include "core/ResourceTag.h"
#include "core/TextReader.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPack.h"
#include "tools/PackBuilder.h"

namespace {

// Texts of one pack, mounted as the only pack of a temporary data folder.
class TextReaderTest : public ::testing::Test {
protected:
    void Mount(const std::vector<PackBuilder::Item>& items)
    {
        ASSERT_TRUE(TestSupport::WritePack(m_dir, "texts.pak", items));
        m_dir.UseAsDataDir();
        ASSERT_TRUE(CResourceMgr::InitGeneric());
    }
    void TearDown() override { CResourceMgr::DoneGeneric(); }

    // Every line ReadLine gives with the filter, until it returns false.
    static std::vector<std::string> ReadAll(CTextReader& reader, uint32_t filter)
    {
        std::vector<std::string> out;
        CString line;
        while (reader.ReadLine(line, filter) && out.size() < 100)
            out.push_back(line.GetText());
        return out;
    }

    TestSupport::TempDir m_dir;
};

using Lines = std::vector<std::string>;

} // namespace

TEST_F(TextReaderTest, FiltersTestTheStoredLineThenCutAndTrim)
{
    // "k\r" and "m\n" keep their lone CR and LF: only CR LF ends a line.
    Mount({{"Rules/lines.trtd",
            "a\r\n\r\n// c\r\n12 // c\r\n   // c\r\n  -5\t\r\n [cost]\r\nk\r\r\nm\n\r\n[s] // x\r\n"}});
    struct Case {
        uint32_t filter;
        Lines expected;
    } cases[] = {
        {0, {"a", "", "// c", "12 // c", "   // c", "  -5\t", " [cost]", "k\r", "m\n", "[s] // x", ""}},
        {1, {"a", "", "12 // c", "   // c", "  -5\t", " [cost]", "k\r", "m\n", "[s] // x", ""}},
        {2, {"a", "// c", "12 // c", "   // c", "  -5\t", " [cost]", "k\r", "m\n", "[s] // x"}},
        {4, {"a", "", "", "12 ", "   ", "  -5\t", " [cost]", "k\r", "m\n", "[s] ", ""}},
        {8, {"a", "", "// c", "12 // c", "// c", "-5", "[cost]", "k", "m", "[s] // x", ""}},
        // A line of blanks before a comment is neither empty nor a comment as stored: it
        // comes back empty. Section lines come back too, as no section was sought.
        {15, {"a", "12", "", "-5", "[cost]", "k", "m", "[s]"}},
    };
    CTextReader reader;
    ASSERT_TRUE(reader.Open("/Rules/lines", kTagGameData, 15));
    for (const Case& c : cases) {
        reader.Rewind();
        EXPECT_EQ(ReadAll(reader, c.filter), c.expected) << "filter " << c.filter;
        EXPECT_TRUE(reader.IsEndReached());
    }
    // NextLine uses the filter given to Open.
    reader.Rewind();
    CString line;
    ASSERT_TRUE(reader.NextLine(line));
    ASSERT_TRUE(reader.NextLine(line));
    EXPECT_EQ(line, "12");
}

TEST_F(TextReaderTest, SectionsAreFoundInAnyOrderAndEndTheirValues)
{
    Mount({{"Rules/map.trtd", "// rules\r\n[MAIN]\r\n12 // c\r\n  -5\t\r\n   // c\r\n[cost] // prices\r\n7\r\n"
                              "\r\n [b]\r\n8\r\n[mainx]\r\n9\r\n[main]\r\n10"}});
    CTextReader reader("/Rules/map", kTagGameData, 15);

    // Sought after its successor; "[MAIN]" is the first line beginning with "[main]".
    ASSERT_TRUE(reader.SeekSection("cost"));
    EXPECT_FALSE(reader.IsEndReached());
    EXPECT_EQ(reader.ReadInt(-1), 7);
    // " [b]" is no section for SeekSection, but trimmed it ends [cost] all the same.
    EXPECT_EQ(reader.ReadInt(-1), -1);
    EXPECT_TRUE(reader.IsEndReached());
    EXPECT_EQ(reader.ReadInt(-2), -2);

    ASSERT_TRUE(reader.SeekSection("main"));
    EXPECT_EQ(reader.ReadInt(-1), 12);
    EXPECT_EQ(reader.ReadInt(-1), -5);
    EXPECT_EQ(reader.ReadInt(-1), 0); // the emptied comment line
    EXPECT_EQ(reader.ReadInt(-1), -1);
    CString line;
    EXPECT_FALSE(reader.NextLine(line)); // still held back on "[cost] // prices"
    EXPECT_TRUE(reader.IsEndReached());

    ASSERT_TRUE(reader.SeekSection("[main")); // the bracket is added, still "[MAIN]"
    EXPECT_EQ(reader.ReadInt(-1), 12);
    ASSERT_TRUE(reader.SeekSection("[mainx]"));
    EXPECT_EQ(reader.ReadInt(-1), 9);

    // Misses leave the reader where it was.
    int32_t at = reader.GetCurrentLine();
    EXPECT_FALSE(reader.SeekSection("b"));
    EXPECT_FALSE(reader.SeekSection(""));
    EXPECT_FALSE(reader.SeekSection("cos"));
    EXPECT_EQ(reader.GetCurrentLine(), at);
    EXPECT_EQ(reader.ReadInt(-1), -1); // [main] follows [mainx]
}

TEST_F(TextReaderTest, ListsReadUntilTheEndFlag)
{
    Mount({{"Data/list.txt", "[a]\r\none\r\ntwo\r\n\r\n[b]\r\nthree\r\n"}});
    CTextReader reader;
    ASSERT_TRUE(reader.Open("/Data/list", kTagText, 15));
    EXPECT_TRUE(reader.IsEndReached());
    ASSERT_TRUE(reader.SeekSection("a"));
    Lines items;
    CString line;
    while (reader.NextLine(line))
        items.push_back(line.GetText());
    EXPECT_EQ(items, (Lines{"one", "two"}));
    EXPECT_TRUE(reader.IsEndReached());
    ASSERT_TRUE(reader.SeekSection("b"));
    ASSERT_TRUE(reader.NextLine(line));
    EXPECT_EQ(line, "three");
    EXPECT_FALSE(reader.NextLine(line)); // the empty last line is skipped, then the end
    EXPECT_TRUE(reader.IsEndReached());

    reader.Close();
    EXPECT_EQ(reader.lines.GetCount(), 0);
    EXPECT_FALSE(reader.SeekSection("a"));
}

TEST_F(TextReaderTest, TextsSplitAtCrLfOnly)
{
    Mount({{"t/pair.txt", "a\r\nb\r\n"},
           {"t/one.txt", "one\nline\rstill"},
           {"t/empty.txt", ""},
           {"t/nul.txt", std::string("ab\r\ncd\0ef\r\ngh", 13)}});
    struct Case {
        const char* path;
        Lines lines;
    } cases[] = {
        {"/t/pair", {"a", "b", ""}},
        {"/t/one", {"one\nline\rstill"}},
        {"/t/empty", {""}},
        {"/t/nul", {"ab", "cd"}}, // a zero byte ends the text
    };
    for (const Case& c : cases) {
        CTextReader reader;
        ASSERT_TRUE(reader.Open(c.path, kTagText, 0)) << c.path;
        EXPECT_EQ(ReadAll(reader, 0), c.lines) << c.path;
    }
}

TEST_F(TextReaderTest, MissingTextsAndTagsFailToOpen)
{
    Mount({{"Rules/map.trtd", "[main]\r\n1"}, {"Rules/other.txt", "[main]\r\n2"}});
    CTextReader reader("/Rules/map", kTagGameData, 15);
    ASSERT_TRUE(reader.SeekSection("main"));
    EXPECT_FALSE(reader.Open("/Rules/map", kTagText, 15)); // no "txt" of that name
    EXPECT_FALSE(reader.Open("/Rules/none", kTagGameData, 15));
    // A failed open leaves nothing of the earlier text to read.
    EXPECT_FALSE(reader.SeekSection("main"));
    EXPECT_EQ(reader.ReadInt(5), 5);
    EXPECT_TRUE(reader.Open("/Rules/other", kTagText, 15));
    ASSERT_TRUE(reader.SeekSection("main"));
    EXPECT_EQ(reader.ReadInt(5), 2);
}

TEST(ParseDecimalTest, AtoiRulesClampedTo32Bits)
{
    struct Case {
        const char* text;
        int32_t value;
    } cases[] = {
        {"12 // c", 12},
        {"  -5\t", -5},
        {"+7x", 7},
        {"\t\n 42", 42},
        {"", 0},
        {"   ", 0},
        {"abc", 0},
        {"- 5", 0},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"2147483648", INT32_MAX},
        {"-2147483649", INT32_MIN},
        {"99999999999999999999999999", INT32_MAX},
        {"-99999999999999999999999999", INT32_MIN},
        {"0000000000000000000000000000012", 12},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseDecimal(c.text), c.value) << '"' << c.text << '"';
    EXPECT_EQ(ParseDecimal(nullptr), 0);
}

TEST(BitIndexTest, OnlyASingleSetBitHasAnIndex)
{
    struct Case {
        uint32_t value;
        int index;
    } cases[] = {{1, 0}, {8, 3}, {128, 7}, {0x80000000u, 31}, {0, 255}, {6, 255}, {0xFFFFFFFFu, 255}};
    for (const Case& c : cases)
        EXPECT_EQ(BitIndex(c.value), c.index) << c.value;
}
