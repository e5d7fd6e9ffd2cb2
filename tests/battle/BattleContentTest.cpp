// The battle content the game ships: the base pack built from content/ holds rules that
// load and keep the castle layout sound, obstacle layouts that never wall a side off,
// field-object strengths, and a missile for every shooter.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "battle/BattleGlobals.h"
#include "battle/BattleGrid.h"
#include "battle/BattlePathFinder.h"
#include "battle/BattleRules.h"
#include "battle/OpenBattleField.h"
#include "core/TextReader.h"
#include "tests/world/WorldFixture.h"
#include "world/BattleObject.h"
#include "world/Hero.h"
#include "world/UnitType.h"

namespace {

// Each test starts with the shipped base pack mounted, and m_grid is built from g_battleGrid,
// which the obstacle test points at a grid on its own stack.
class BattleContentTest : public WorldTest::PackFixture {
    TestSupport::KeptGlobal<CBattleGrid*> m_grid{g_battleGrid};

protected:
    void SetUp() override
    {
        PackFixture::SetUp();
        // ASSERT_NO_FATAL_FAILURE ends SetUp, and with it the test, when mounting the base pack
        // reports a fatal failure.
        ASSERT_NO_FATAL_FAILURE(MountShippedBase());
    }
};

// True when a text of game data opens at the path with every filter; used to require that a
// missile description exists.
bool HasText(const CString& path)
{
    CTextReader reader;
    return reader.Open(path, kTagGameData, CTextReader::kAllFilters);
}

} // namespace

TEST_F(BattleContentTest, RulesLoadAndKeepTheCastleSound)
{
    CBattleRules rules;
    ASSERT_TRUE(rules.Load());
    // Loading must also leave the fixture's Boxes() empty.
    EXPECT_TRUE(Boxes().empty());

    // Counts as written: no cell of the text was dropped.
    ASSERT_EQ(rules.wallCellCount, 4);
    ASSERT_LE(rules.towerCellCount, 4);
    ASSERT_NE(rules.gateCell, kNoCell);
    // A moat cell's row is cell / 11, so cell 25 lies in row 2; each of the nine rows must hold
    // exactly one moat cell.
    std::set<int> moatRows;
    std::set<int> moat(rules.moatCells.begin(), rules.moatCells.end());
    for (uint8_t cell : rules.moatCells)
        EXPECT_TRUE(moatRows.insert(cell / 11).second) << "two moat cells in row " << cell / 11;
    EXPECT_EQ(moatRows.size(), 9u);

    // Walls and towers take pairwise distinct cells, and every wall has a moat cell directly on
    // its left (cell - 1).
    std::set<int> taken;
    for (uint8_t cell : rules.wallCells) {
        EXPECT_TRUE(moat.count(cell - 1)) << "wall " << int(cell) << " has no moat on its left";
        EXPECT_TRUE(taken.insert(cell).second);
    }
    for (uint8_t cell : rules.towerCells)
        EXPECT_TRUE(taken.insert(cell).second) << int(cell);
    // Neither the gate cell nor the cell to its right may be a wall or a tower, and the gate cell
    // itself must be a moat cell.
    EXPECT_EQ(taken.count(rules.gateCell), 0u);
    EXPECT_EQ(taken.count(rules.gateCell + 1), 0u) << "the gateway stays free";
    EXPECT_TRUE(moat.count(rules.gateCell)) << "the drawbridge crosses the moat";

    // The spread at the highest defender skill may not exceed the ranged base; for example, base 2
    // with factor 1 and a maximum skill of 10 needs rangedBase of at least 12.
    EXPECT_LE(rules.rangedSpreadBase + rules.rangedDefenderSkillFactor * CHero::kMaxSkill, int(rules.rangedBase))
        << "the strongest defender must not turn volleys into nothing";
    EXPECT_EQ(rules.cellCosts.GetSize(), 4);
}

TEST_F(BattleContentTest, FieldObjectsHaveStrengthsAndEnginesMissiles)
{
    // The fallback of -1 makes a missing strength fail the lower bound, and a stored strength must
    // fit 1..255.
    for (const char* name : {"Wall", "FortWall", "Gates", "Bridge", "Catapult", "Trebuchet"}) {
        const int32_t strength = ReadObjectStrength(name, -1);
        EXPECT_GE(strength, 1) << name;
        EXPECT_LE(strength, 255) << name;
    }
    EXPECT_TRUE(HasText("/Objects/Battle/Catapult/missile"));
    EXPECT_TRUE(HasText("/Objects/Battle/Trebuchet/missile"));

    // Every unit type with a nonzero ranged attack needs a missile text under its internal name,
    // and at least one such shooter must exist so the loop checks something.
    CUnitMgr::Load();
    int shooters = 0;
    for (int32_t i = 0; i < CUnitMgr::GetCount(); ++i) {
        const CUnitType* type = CUnitMgr::GetAt(i);
        if (type->GetRangedAttack() == 0)
            continue;
        ++shooters;
        EXPECT_TRUE(HasText(CString("/Objects/Units/") + type->GetInternalName() + "/missile"))
            << type->GetInternalName().GetText();
    }
    EXPECT_GE(shooters, 1);
}

TEST_F(BattleContentTest, ObstacleLayoutsKeepTheSidesConnected)
{
    CTextReader reader;
    ASSERT_TRUE(reader.Open("/Rules/Battle/obstacles", kTagGameData, CTextReader::kAllFilters));
    // The variant count comes first in the text; the default of 0 would fail the lower bound.
    const int32_t variants = reader.ReadInt(0);
    EXPECT_GE(variants, 6);
    EXPECT_LE(variants, 10);

    CBattleGrid grid;
    // The fields built below run with g_battleGrid pointing at this local grid.
    g_battleGrid = &grid;
    CBattlePathFinder finder(&grid);
    for (int32_t k = 0; k < variants; ++k) {
        SCOPED_TRACE(std::string("layout ").append(std::to_string(k)));
        CString section;
        section.Format("[%ld]", long(k));
        ASSERT_TRUE(reader.SeekSection(section));
        // Each section "[k]" opens with the number of obstacles written for layout k, which the
        // built field must match.
        const int32_t written = reader.ReadInt(0);

        // Resetting the cells removes the previous layout's obstacles before the next field is
        // built.
        grid.ResetCells();
        COpenBattleField field{uint8_t(k)};
        EXPECT_EQ(field.GetObjectCount(), written) << "an obstacle was dropped";
        for (uint16_t i = 0; i < field.GetObjectCount(); ++i) {
            const CBattleObject* obstacle = field.GetObject(i);
            // Obstacles stay within columns 3..7, so columns 0..2 and 8..10 remain open on both
            // sides.
            EXPECT_GE(obstacle->cell % 11, 3);
            EXPECT_LE(obstacle->cell % 11, 7);
            EXPECT_GT(obstacle->name.GetLength(), 0);
            EXPECT_LE(obstacle->name.GetLength(), 16);
        }
        // From column 2 of every inner row the finder must reach column 9 of every inner row; row
        // 1 starts at cell 13 and targets 20, 31 and so on.
        for (int row = 1; row <= 9; ++row) {
            ASSERT_TRUE(finder.Build(uint8_t(row * 11 + 2), nullptr, 0, true));
            for (int to = 1; to <= 9; ++to)
                EXPECT_TRUE(finder.IsReachable(uint8_t(to * 11 + 9))) << row << " to " << to;
        }
    }
}
