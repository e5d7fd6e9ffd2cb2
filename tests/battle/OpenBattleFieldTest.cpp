// The open field: which obstacle layout a seed picks, fields left bare, cells that the
// text gets wrong, and the field's stream.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BattleGlobals.h"
#include "battle/BattleGrid.h"
#include "battle/BattlePathFinder.h"
#include "battle/BattleUiHooks.h"
#include "battle/Obstacle.h"
#include "battle/OpenBattleField.h"
#include "core/Stream.h"
#include "tests/support/Serialized.h"
#include "tests/world/WorldFixture.h"

namespace {

// Open-field tests on a grid the fixture owns. SetUp publishes it as the battle grid, so a field
// built in a test places its obstacles on it. TearDown drops any battle hooks a test bound, then
// unpublishes the grid.
class OpenFieldTest : public WorldTest::PackFixture {
protected:
    void SetUp() override
    {
        PackFixture::SetUp();
        g_battleGrid = &grid;
    }
    void TearDown() override
    {
        ReleaseBattleHooks();
        g_battleGrid = nullptr;
        PackFixture::TearDown();
    }
    void MountObstacles(const std::string& text)
    {
        // Dropping the generic resources first makes the next field read the newly mounted text
        // instead of what was loaded before. Resetting the grid clears the previous field's
        // objects from its cells.
        CResourceMgr::DoneGeneric();
        Mount({{"Rules/Battle/obstacles.trtd", text}});
        grid.ResetCells();
    }
    std::vector<std::string> Names(const COpenBattleField& field)
    {
        std::vector<std::string> out;
        for (uint16_t i = 0; i < field.GetObjectCount(); ++i)
            out.push_back(field.GetObject(i)->name.GetText());
        return out;
    }

    CBattleGrid grid;
};

// V variants, variant k holding one obstacle "vk" on cell 13 + k.
std::string Variants(int v)
{
    // Appended piece by piece: GCC 12 warns falsely on prefix concatenations.
    std::string text = "// layouts\r\n";
    text += std::to_string(v);
    text += "\r\n";
    // Each section is its index in brackets, an obstacle count of 1, the name, then the cell,
    // every line ending in CR LF.
    for (int k = 0; k < v; ++k) {
        const std::string n = std::to_string(k);
        text.append("[").append(n).append("]\r\n1\r\nv").append(n).append("\r\n");
        text.append(std::to_string(13 + k)).append("\r\n");
    }
    return text;
}

} // namespace

TEST_F(OpenFieldTest, SeedPicksTheVariant)
{
    struct Case {
        int variants;
        uint8_t seed;
        const char* name;
    } cases[] = {{4, 7, "v3"}, {10, 255, "v5"}, {4, 0, "v0"}, {1, 200, "v0"}};
    for (const Case& c : cases) {
        MountObstacles(Variants(c.variants));
        COpenBattleField field(c.seed);
        EXPECT_EQ(Names(field), std::vector<std::string>{c.name}) << c.variants << " " << int(c.seed);
        EXPECT_EQ(field.GetKind(), kOpenField);
    }
}

TEST_F(OpenFieldTest, BareFields)
{
    const std::string noSection2 = "3\r\n[0]\r\n1\r\nrock\r\n20\r\n[1]\r\n1\r\nrock\r\n21\r\n";
    const std::string cases[] = {
        "0\r\n[0]\r\n1\r\nrock\r\n20\r\n",
        "-3\r\n[0]\r\n1\r\nrock\r\n20\r\n",
        noSection2,
        "1\r\n[0]\r\n-2\r\nrock\r\n20\r\n",
        "1\r\n[0]\r\n",
    };
    for (const std::string& text : cases) {
        MountObstacles(text);
        COpenBattleField field(2);
        EXPECT_EQ(field.GetObjectCount(), 0) << text;
        // GetObject past the count answers nullptr rather than failing.
        EXPECT_EQ(field.GetObject(0), nullptr);
    }
    CResourceMgr::DoneGeneric();
    // Only another file is mounted, so the obstacles file is absent and the field stays bare.
    Mount({{"Rules/Battle/other.trtd", "1\r\n"}});
    COpenBattleField missing(0);
    EXPECT_EQ(missing.GetObjectCount(), 0);
}

TEST_F(OpenFieldTest, ObstacleTakesItsCellButNotItsType)
{
    MountObstacles("1\r\n[0]\r\n2\r\ntree\r\n45\r\nrock\r\n46\r\n");
    COpenBattleField field(9);
    ASSERT_EQ(field.GetObjectCount(), 2);
    CBattleObject* tree = field.GetObject(0);
    EXPECT_EQ(grid.GetObject(45), tree);
    // The object holds cell 45, yet the cell's type stays free. Its passable value of 0 is what
    // keeps path finding off it.
    EXPECT_EQ(grid.GetType(45), kCellFree);
    EXPECT_EQ(tree->cell, 45);
    EXPECT_EQ(tree->TypeId(), kTypeObstacle);
    EXPECT_EQ(tree->passable, 0);

    CBattlePathFinder finder(&grid);
    // From 48, cell 47 is reachable but the tree's cell 45 is not.
    ASSERT_TRUE(finder.Build(48, nullptr, 0, true));
    EXPECT_FALSE(finder.IsReachable(45));
    EXPECT_TRUE(finder.IsReachable(47));
}

TEST_F(OpenFieldTest, CellsOffTheFieldOrTakenCreateNothing)
{
    // 0 and 10 are ring corners, 121 and 300 lie past the grid, -5 before it, 33 is the
    // left ring column; 24 comes twice.
    MountObstacles("1\r\n[0]\r\n9\r\na\r\n0\r\nb\r\n10\r\nc\r\n121\r\nd\r\n300\r\ne\r\n-5\r\nf\r\n33\r\n"
                   "g\r\n24\r\nh\r\n24\r\ni\r\n25\r\n");
    COpenBattleField field(0);
    // Of the nine entries, only g on 24 and i on 25 are placed. The ring and off-grid cells are
    // dropped, and h is dropped because 24 is already taken. Dropped entries leave no gap, so g is
    // object 0.
    EXPECT_EQ(Names(field), (std::vector<std::string>{"g", "i"}));
    EXPECT_EQ(grid.GetObject(24), field.GetObject(0));

    // A count of 257 is 1 in 8 bits; of 200 listed, at most 81 are read.
    MountObstacles("1\r\n[0]\r\n257\r\na\r\n12\r\nb\r\n13\r\n");
    EXPECT_EQ(COpenBattleField(0).GetObjectCount(), 1);
    std::string many = "1\r\n[0]\r\n200\r\n";
    // Cells 12 + i mod 97 cycle over 12 to 108, so later entries repeat earlier cells and some
    // land on the ring. Whatever is kept must be an inner cell.
    for (int i = 0; i < 200; ++i)
        many.append("x\r\n").append(std::to_string(12 + i % 97)).append("\r\n");
    MountObstacles(many);
    COpenBattleField crowded(0);
    EXPECT_LE(crowded.GetObjectCount(), 81);
    for (uint16_t i = 0; i < crowded.GetObjectCount(); ++i)
        EXPECT_TRUE(IsInnerCell(crowded.GetObject(i)->cell));
}

TEST_F(OpenFieldTest, StreamRoundTripShowsTheRestoredLooks)
{
    MountObstacles("1\r\n[0]\r\n2\r\ntree\r\n45\r\nrock\r\n46\r\n");
    COpenBattleField field(0);
    CBattleObject* tree = field.GetObject(0);
    CBattleObject* rock = field.GetObject(1);
    tree->strength = 7;
    tree->currentCode = 1285;
    rock->passable = 1;
    rock->name = "boulder";
    const std::vector<uint8_t> bytes = TestSupport::Serialized(field);
    // Each of the two objects takes 1 + 1 + 4 + 2 bytes. On top of that come the names with their
    // zero bytes: 4 + 1 for tree and 7 + 1 for boulder.
    ASSERT_EQ(bytes.size(), 2u * (1 + 1 + 4 + 2) + (4 + 1) + (7 + 1)); // names end in a zero byte

    // It is static because the unary plus turns the lambda into a plain function pointer, which
    // cannot capture a local.
    static std::vector<uint16_t> posted;
    posted.clear();
    int key = 0;
    BindFuncDelegate(g_onBattleObjectAnimate, +[](const BattleEvent& e) { posted.push_back(e.code); });

    MountObstacles("1\r\n[0]\r\n2\r\ntree\r\n45\r\nrock\r\n46\r\n");
    COpenBattleField loaded(0);
    // Both loaded objects get a view key before the load. The load then posts one animate event
    // per object with its restored code: 1285 for the tree, 0 for the unchanged rock.
    loaded.GetObject(0)->viewKey = &key;
    loaded.GetObject(1)->viewKey = &key;
    CMemReader reader(bytes.data(), uint32_t(bytes.size()));
    EXPECT_TRUE(loaded.Serialize(reader));
    EXPECT_FALSE(reader.HasError());
    EXPECT_EQ(loaded.GetObject(0)->strength, 7);
    EXPECT_EQ(loaded.GetObject(0)->currentCode, 1285);
    EXPECT_EQ(loaded.GetObject(1)->passable, 1);
    EXPECT_EQ(loaded.GetObject(1)->name, CString("boulder"));
    EXPECT_EQ(posted, (std::vector<uint16_t>{1285, 0}));

    // A cell off the field is not taken; a short stream only sets the error.
    std::vector<uint8_t> bad = bytes;
    // Byte 1 holds the first object's cell, as the check on cell 45 below shows; 130 lies past the
    // grid. Cutting three bytes off the end makes the read run short.
    bad[1] = 130;
    CMemReader badReader(bad.data(), uint32_t(bad.size() - 3));
    // Serialize still returns true. Only the reader's error flag marks the short read, and the
    // tree keeps cell 45.
    EXPECT_TRUE(loaded.Serialize(badReader));
    EXPECT_TRUE(badReader.HasError());
    EXPECT_EQ(loaded.GetObject(0)->cell, 45);
}
