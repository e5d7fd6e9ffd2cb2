// The UI description reader: paths, siblings, values and positions over compiled descriptions,
// and the damaged pairs it refuses.

#include <gtest/gtest.h>

#include <string>

#include "tests/ui/UIData.h"
#include "tools/UICompiler.h"
#include "ui/UIReader.h"

namespace {

const char* const kTree = "Main()\n"
                          "\tMainMenu(1, 0, 10, 20, 50, 16)\n"
                          "\t\tBtnOk(1, 11, -4, 65535, \"Btn\", \"Ok\")\n"
                          "\t\t\tHint_(\"HintOk\")\n"
                          "\t\tLabel(1)\n"
                          "\t\t\tLabel(10)\n"
                          "\t\tIcon(2)\n"
                          "\t\tLabel(3)\n"
                          "\t\tOther\n"
                          "\t\t\tLabel(20)\n"
                          "\t\tLabel(4)\n"
                          "\tHelpWnd(7)\n"
                          "Map\n"
                          "\tMapWnd(8)\n";

// A compiled description held for the reader, which reads it in place.
class Reader : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Use(kTree)); }
    void TearDown() override { reader.Unload(); }

    bool Use(const std::string& text)
    {
        std::string error;
        EXPECT_TRUE(UICompiler::Compile(text, "t.ui", data, error)) << error;
        return LoadPair(data);
    }
    // The reader reads the pair in place: it must outlive the reader's use of it.
    bool LoadPair(const UICompiler::Output& pair)
    {
        return reader.LoadData(reinterpret_cast<const uint8_t*>(pair.pool.data()), uint16_t(pair.pool.size()),
                               reinterpret_cast<const uint8_t*>(pair.table.data()), uint16_t(pair.table.size()));
    }
    std::string Selected() const { return reader.GetSelectedPath().GetText(); }

    UICompiler::Output data;
    CUIReader reader;
};

} // namespace

TEST_F(Reader, RelativeAndAbsolutePathsLeaveTheCurrentNode)
{
    ASSERT_TRUE(reader.Enter("/Main/MainMenu"));
    const int32_t menu = reader.GetCurrentNode();
    EXPECT_EQ(reader.NodeName(menu), "MainMenu");
    EXPECT_STREQ(reader.GetCurrentPath().GetText(), "/Main/MainMenu");

    ASSERT_TRUE(reader.Select("BtnOk"));
    EXPECT_EQ(Selected(), "/Main/MainMenu/BtnOk");
    EXPECT_EQ(reader.NextValue(), 1u); // value 1, not the name
    EXPECT_EQ(reader.NextValue(), 11u);
    EXPECT_EQ(int16_t(reader.NextValue()), -4);
    EXPECT_EQ(reader.NextValue(), 65535u);
    EXPECT_EQ(reader.PoolString(reader.NextValue()), "Btn");
    EXPECT_EQ(reader.GetCurrentNode(), menu);

    ASSERT_TRUE(reader.Select("/Main/HelpWnd"));
    EXPECT_EQ(Selected(), "/Main/HelpWnd");
    EXPECT_EQ(reader.NextValue(), 7u);
    EXPECT_EQ(reader.GetCurrentNode(), menu);

    // Case does not count; a deeper relative path; the current node's own children only.
    EXPECT_TRUE(reader.Select("btnok/HINT_"));
    EXPECT_EQ(Selected(), "/Main/MainMenu/btnok/HINT_");
    EXPECT_FALSE(reader.Select("HelpWnd"));
    EXPECT_EQ(Selected(), "/Main/MainMenu/btnok/HINT_"); // a failed lookup changes nothing
}

TEST_F(Reader, PathsThatNameNoNode)
{
    ASSERT_TRUE(reader.Enter("/Main"));
    for (const char* path : {"MainMenu/", "/", "//Main", "Main", "MainMenu//BtnOk", "/Main/Nothing", "Btn"}) {
        EXPECT_FALSE(reader.Select(path)) << path;
        EXPECT_FALSE(reader.Enter(path)) << path;
    }
    EXPECT_STREQ(reader.GetCurrentPath().GetText(), "/Main");
    // An empty path changes nothing and succeeds.
    ASSERT_TRUE(reader.Select("MainMenu"));
    EXPECT_TRUE(reader.Select(""));
    EXPECT_TRUE(reader.Enter(""));
    EXPECT_EQ(Selected(), "/Main/MainMenu");
    EXPECT_STREQ(reader.GetCurrentPath().GetText(), "/Main");
}

// The question asked before a window is built: the current node stays, and an empty path,
// which Select takes as "here", names no window.
TEST_F(Reader, HasNodeLeavesTheCurrentNode)
{
    ASSERT_TRUE(reader.Enter("/Main"));
    EXPECT_TRUE(reader.HasNode("MainMenu/BtnOk"));
    EXPECT_TRUE(reader.HasNode("/Map/MapWnd"));
    EXPECT_FALSE(reader.HasNode("MapWnd"));
    EXPECT_FALSE(reader.HasNode(""));
    EXPECT_STREQ(reader.GetCurrentPath().GetText(), "/Main");
}

TEST_F(Reader, SiblingsOfOneNameSkipOthersAndSubtrees)
{
    ASSERT_TRUE(reader.Enter("/Main/MainMenu"));
    ASSERT_TRUE(reader.Select("Label"));
    std::vector<int> seen;
    do
        seen.push_back(reader.NextValue());
    while (reader.NextSibling());
    // The Icon, the Label inside a Label and the Label under Other are skipped.
    EXPECT_EQ(seen, (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(Selected(), "/Main/MainMenu/Label"); // the last one found stays selected

    // Top-level siblings end at the end of the table.
    ASSERT_TRUE(reader.Select("/Map"));
    EXPECT_FALSE(reader.NextSibling());

    CUIReader fresh;
    EXPECT_TRUE(fresh.NextSibling()); // nothing selected
}

TEST_F(Reader, ValuesPastTheEndAndOffsetsOutsideThePool)
{
    ASSERT_TRUE(reader.Select("/Main/HelpWnd"));
    EXPECT_EQ(reader.NextValue(), 7u);
    EXPECT_EQ(reader.NextValue(), 0u);
    EXPECT_EQ(reader.NextValue(), 0u);
    EXPECT_EQ(reader.PoolString(reader.NodeValue(reader.GetSelectedNode(), 0)), "HelpWnd");
    EXPECT_EQ(reader.NodeValue(reader.GetSelectedNode(), 2), 0u);
    EXPECT_EQ(reader.PoolString(1), "Main");
    EXPECT_EQ(reader.PoolString(3), "in"); // inside a string: its tail
    EXPECT_EQ(reader.PoolString(uint16_t(data.pool.size())), CString());
    EXPECT_EQ(reader.PoolString(65535), CString());
    EXPECT_EQ(reader.NodeName(-1), CString());
    EXPECT_EQ(reader.NodeName(reader.GetNodeCount()), CString());
}

TEST_F(Reader, PositionsNestAndRefuseASixteenth)
{
    ASSERT_TRUE(reader.PushPos());
    ASSERT_TRUE(reader.Enter("/Main"));
    ASSERT_TRUE(reader.PushPos());
    ASSERT_TRUE(reader.Enter("MainMenu"));
    ASSERT_TRUE(reader.Select("BtnOk"));
    reader.PopPos();
    EXPECT_STREQ(reader.GetCurrentPath().GetText(), "/Main");
    EXPECT_EQ(Selected(), "/Main/MainMenu/BtnOk"); // the selection made inside stays
    reader.PopPos();
    EXPECT_EQ(reader.GetCurrentNode(), CUIReader::kRoot);
    reader.PopPos(); // nothing saved: nothing happens
    EXPECT_EQ(reader.GetCurrentNode(), CUIReader::kRoot);

    for (int i = 0; i < CUIReader::kPositions; ++i)
        ASSERT_TRUE(reader.PushPos()) << i;
    ASSERT_TRUE(reader.Enter("/Map/MapWnd"));
    EXPECT_FALSE(reader.PushPos());
    EXPECT_EQ(reader.GetPosDepth(), CUIReader::kPositions);
    for (int i = 0; i < CUIReader::kPositions; ++i)
        reader.PopPos();
    EXPECT_EQ(reader.GetCurrentNode(), CUIReader::kRoot);
}

TEST_F(Reader, WithoutASetEverySelectFails)
{
    CUIReader empty;
    EXPECT_FALSE(empty.Select(""));
    EXPECT_FALSE(empty.Select("/Main"));
    EXPECT_FALSE(empty.Enter("Main"));
    EXPECT_EQ(empty.NextValue(), 0u);
    EXPECT_EQ(empty.FindChild("Main", -1), -1);

    ASSERT_TRUE(Use("")); // an empty table is a set with no nodes
    EXPECT_TRUE(reader.Select(""));
    EXPECT_FALSE(reader.Select("Main"));
    reader.Unload();
    EXPECT_FALSE(reader.Select(""));
}

TEST_F(Reader, DamagedPairsAreRefusedAndTheSetKept)
{
    // Records: Main (subtree 3, depth 0), MainMenu (2, 1), BtnOk (1, 2) with one value.
    ASSERT_TRUE(Use("Main\n\tMainMenu\n\t\tBtnOk(5)\n"));
    ASSERT_TRUE(reader.Enter("/Main"));
    struct Case {
        const char* what;
        size_t at; // byte of the table to change
        int value;
    } cases[] = {
        {"count past the records", 0, 4},
        {"subtree 0", 2, 0},
        {"subtree past the count", 2, 4},
        {"child's subtree past its parent's", 2, 2},
        {"first depth not 0", 4, 1},
        {"depth jump", 16, 3},
        {"depth of a sibling", 10, 0},
        {"name past the pool", 6, 200},
        {"value count past the table", 17, 2},
    };
    auto refused = [&](const UICompiler::Output& bad, const char* what) {
        EXPECT_FALSE(LoadPair(bad)) << what;
        // The set in use stays as it was.
        EXPECT_STREQ(reader.GetCurrentPath().GetText(), "/Main") << what;
        EXPECT_TRUE(reader.Select("MainMenu/BtnOk")) << what;
    };
    for (const Case& c : cases) {
        UICompiler::Output bad = data;
        bad.table[c.at] = char(c.value);
        refused(bad, c.what);
    }
    UICompiler::Output bad = data;
    bad.pool.back() = 'x';
    refused(bad, "no final NUL");
    bad = data;
    bad.table.pop_back();
    refused(bad, "cut record");
    bad = data;
    bad.table.resize(1);
    refused(bad, "no count");
    bad = data;
    bad.pool.clear();
    refused(bad, "empty pool");
    EXPECT_TRUE(LoadPair(data));
    EXPECT_EQ(reader.GetCurrentNode(), CUIReader::kRoot); // a new set starts at the root
}

namespace {

class ReaderLoad : public UITest::Mounted {};

} // namespace

TEST_F(ReaderLoad, LoadsThePairFromTheUIFolderOnly)
{
    UITest::Items items;
    UITest::AddUI(items, "240x320", kTree);
    UITest::AddUI(items, "half", "Only\n");
    items.pop_back(); // "half" has no table
    items.push_back({"Other/320x240.uit", std::string(1, '\0')});
    items.push_back({"Other/320x240.uib", std::string(2, '\0')});
    Mount(items);
    CResourceMgr::SetCurrentDir("/Other");
    CUIReader reader;
    EXPECT_FALSE(reader.Load("half"));
    EXPECT_FALSE(reader.Load("320x240"));
    ASSERT_TRUE(reader.Load("240x320"));
    EXPECT_STREQ(CResourceMgr::GetCurrentDir().GetText(), "/Other"); // restored
    EXPECT_TRUE(reader.Select("/Map/MapWnd"));
    EXPECT_EQ(reader.NextValue(), 8u);
    EXPECT_FALSE(reader.Load("missing"));
    EXPECT_TRUE(reader.Select("/Map/MapWnd")); // kept
}
