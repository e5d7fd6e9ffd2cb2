// Battle rules: reading the rules text, the damage formulas with their pinned draws, the
// siege engines' numbers and the catapults' reach.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BattleGlobals.h"
#include "battle/BattleGrid.h"
#include "battle/BattleRules.h"
#include "tests/battle/KeptBattleGlobals.h"
#include "tests/battle/PlainDamageRules.h"
#include "tests/world/WorldFixture.h"
#include "world/Castle.h"
#include "world/GameRandom.h"
#include "world/Hero.h"
#include "world/Squad.h"
#include "world/UnitType.h"

namespace {

// Checks that CBattleRules reads its six sections from a mounted rules text, and that the free
// damage, catapult and repair functions give fixed results from fixed random draws. FullRules is a
// complete text, and RulesLoadTest remounts a pack holding only the given text before each Load.
// DamageTest puts the plain damage rules in place and sets seed 0, an open field and no castle
// before each test, then clears the battle globals it set. The catapult reach test swaps its own
// moat cells into the shared g_battleRules and puts the old ones back at the end.
std::string FullRules()
{
    // Each header is followed by one value per CRLF-ended line; in [SiegeBattle] a count precedes
    // its cells, so 4 walls (29 to 95), 2 towers (18, 106), the gate 62 and 2 moat cells (28, 50)
    // follow, and [CellCost] is a count of 3 and then the three costs.
    return "// battle rules\r\n"
           "[HeroSkills]\r\n9\r\n1\r\n2\r\n"
           "[RangedAttack]\r\n90\r\n10\r\n1\r\n1\r\n"
           "[Trebuchet]\r\n30\r\n60\r\n7\r\n3\r\n8\r\n9\r\n10\r\n"
           "[Catapult]\r\n12\r\n20\r\n1\r\n2\r\n30\r\n5\r\n"
           "[SiegeBattle]\r\n4\r\n29\r\n51\r\n73\r\n95\r\n2\r\n18\r\n106\r\n62\r\n2\r\n28\r\n50\r\n"
           "[CellCost]\r\n3\r\n0\r\n240\r\n240\r\n";
}

class RulesLoadTest : public WorldTest::PackFixture {
protected:
    // Drops the generic resources first, so the pack holds only this one file at
    // Rules/Battle/battle.trtd; the result is whatever CBattleRules::Load reports.
    bool Load(const std::string& text)
    {
        CResourceMgr::DoneGeneric();
        Mount({{"Rules/Battle/battle.trtd", text}});
        return rules.Load();
    }
    CBattleRules rules;
};

// Widens the grow array's bytes to ints, so EXPECT_EQ can compare them with a vector literal and
// print both sides when they differ.
std::vector<int> Cells(const CGrowArray<uint8_t>& list)
{
    return std::vector<int>(list.begin(), list.end());
}

} // namespace

TEST_F(RulesLoadTest, ReadsTheSixSections)
{
    ASSERT_TRUE(Load(FullRules()));
    EXPECT_EQ(rules.meleeSpreadBase, 9);
    EXPECT_EQ(rules.meleeDefenderSkillFactor, 2);
    EXPECT_EQ(rules.rangedBase, 90);
    EXPECT_EQ(rules.rangedDefenderSkillFactor, 1);
    EXPECT_EQ(rules.trebuchetDamage, 30);
    EXPECT_EQ(rules.trebuchetHitChance, 60);
    EXPECT_EQ(rules.trebuchetRepairFactor, 3);
    EXPECT_EQ(rules.trebuchetReserved[3], 10);
    EXPECT_EQ(rules.catapultDamage, 12);
    EXPECT_EQ(rules.catapultReduction, 20);
    EXPECT_EQ(rules.catapultMostUnits, 30);
    EXPECT_EQ(rules.catapultFewestUnits, 5);
    EXPECT_EQ(Cells(rules.wallCells), (std::vector<int>{29, 51, 73, 95}));
    EXPECT_EQ(rules.wallCellCount, 4);
    EXPECT_EQ(Cells(rules.towerCells), (std::vector<int>{18, 106}));
    EXPECT_EQ(rules.gateCell, 62);
    EXPECT_EQ(Cells(rules.moatCells), (std::vector<int>{28, 50}));
    EXPECT_EQ(Cells(rules.cellCosts), (std::vector<int>{0, 240, 240}));
    // With a null first argument the cost is looked up by the cell kind alone, matching the three
    // loaded costs.
    EXPECT_EQ(rules.CellCost(nullptr, kCellFree), 0);
    EXPECT_EQ(rules.CellCost(nullptr, kCellMoat), 240);
    EXPECT_EQ(rules.CellCost(nullptr, kCellBlocked), 240);
}

TEST_F(RulesLoadTest, MissingCellCostFailsAfterTheOtherFive)
{
    std::string text = FullRules();
    // Cuts the text just before [CellCost], so the other five sections are read and then the last
    // one is missing.
    text = text.substr(0, text.find("[CellCost]"));
    // A preset cost of 77 shows that the failed [CellCost] read leaves the array as it was, rather
    // than emptying it.
    rules.cellCosts.SetSize(1);
    rules.cellCosts[0] = 77;
    EXPECT_FALSE(Load(text));
    // The sections read before the missing one keep their values although Load reports failure.
    EXPECT_EQ(rules.meleeSpreadBase, 9);
    EXPECT_EQ(rules.gateCell, 62);
    EXPECT_EQ(Cells(rules.cellCosts), (std::vector<int>{77}));

    // A pack without the battle rules file at all also makes Load fail.
    CResourceMgr::DoneGeneric();
    Mount({{"Rules/Other/x.trtd", "1\r\n"}});
    EXPECT_FALSE(rules.Load());
}

TEST_F(RulesLoadTest, MissingLinesCutsAndCellsOutsideTheField)
{
    ASSERT_TRUE(Load("[HeroSkills]\r\n300\r\n"
                     "[RangedAttack]\r\n-1\r\n"
                     "[Trebuchet]\r\n[Catapult]\r\n1\r\n2\r\n3\r\n4\r\n70000\r\n-70000\r\n"
                     // 257 walls cut to 1; of the towers, 0 (corner), 121, 5 (top row), -1 and
                     // 21 (right column) are dropped; a border gate is no gate.
                     "[SiegeBattle]\r\n257\r\n40\r\n6\r\n0\r\n121\r\n5\r\n-1\r\n21\r\n23\r\n10\r\n1\r\n"
                     "[CellCost]\r\n-255\r\n9\r\n"));
    // Values land in narrow fields and keep only their low byte, so 300 becomes 44 and -1 becomes
    // 255; fields whose lines are missing stay 0.
    EXPECT_EQ(rules.meleeSpreadBase, 300 & 0xFF);
    EXPECT_EQ(rules.meleeAttackerSkillFactor, 0);
    EXPECT_EQ(rules.rangedBase, 255);
    EXPECT_EQ(rules.rangedSpreadBase, 0);
    EXPECT_EQ(rules.trebuchetDamage, 0);
    // The catapult's unit limits are 16-bit and wrap rather than clamp.
    EXPECT_EQ(rules.catapultMostUnits, int16_t(70000));
    EXPECT_EQ(rules.catapultFewestUnits, int16_t(-70000));
    EXPECT_EQ(Cells(rules.wallCells), (std::vector<int>{40}));
    EXPECT_EQ(Cells(rules.towerCells), (std::vector<int>{23}));
    // The stored tower count follows the towers kept, not the 6 the text gave.
    EXPECT_EQ(rules.towerCellCount, 1);
    EXPECT_EQ(rules.gateCell, kNoCell);
    EXPECT_EQ(rules.moatCellCount, 0); // the count line is missing
    EXPECT_EQ(Cells(rules.cellCosts), (std::vector<int>{9})); // -255 is 1 in 8 bits
}

namespace {

class DamageTest : public ::testing::Test {
    BattleTest::KeptBattleGlobals m_keptBattle;

protected:
    // Seed 0 is the start the hand-computed draws in SeededRollsMatchHandComputedDamage assume.
    void SetUp() override
    {
        BattleTest::UsePlainDamageRules();
        g_battleFieldKind = kOpenField;
        g_battleCastle = nullptr;
        SetGameRandomSeed(0);
    }
    // Clears the castle and hero pointers, which the cases aim at locals of the test body, so they
    // do not outlive it.
    void TearDown() override
    {
        g_battleFieldKind = kOpenField;
        g_battleCastle = nullptr;
        g_attackerHero = nullptr;
    }
};

} // namespace

TEST_F(DamageTest, FormulasWithoutSpread)
{
    CCastle castle;
    // Each case starts from strength times units, 10 × 20 = 200. Ranged damage is scaled by
    // rangedBase, capped at 100 (60 gives 120). A bonus of 50 adds half (300), and one below -100
    // gives 0. A shooting attacker at a siege loses half behind fortified walls (100) and a third
    // behind plain ones (133), and the bonus applies after that cut (100 × 1.5 = 150).
    struct Case {
        const char* what;
        bool ranged;
        uint8_t rangedBase;
        int32_t field;
        int fortified; // -1: no castle
        uint8_t shooterIsAttacker;
        uint8_t strength;
        int32_t units;
        int16_t bonus;
        int32_t expected;
    } cases[] = {
        {"melee plain", false, 100, kOpenField, -1, 0, 10, 20, 0, 200},
        {"melee bonus", false, 100, kOpenField, -1, 0, 10, 20, 50, 300},
        {"melee bonus below -100", false, 100, kOpenField, -1, 0, 10, 20, -150, 0},
        {"melee saturates", false, 100, kOpenField, -1, 0, 255, INT32_MAX, 0, INT32_MAX},
        {"ranged capped at 100", true, 150, kOpenField, -1, 1, 10, 20, 0, 200},
        {"ranged base 60", true, 60, kOpenField, -1, 1, 10, 20, 0, 120},
        {"siege attacker, fortified", true, 100, kSiegeField, 1, 1, 10, 20, 0, 100},
        {"siege attacker, plain walls", true, 100, kSiegeField, 0, 1, 10, 20, 0, 133},
        {"siege attacker, then bonus", true, 100, kSiegeField, 1, 1, 10, 20, 50, 150},
        {"siege defender", true, 100, kSiegeField, 1, 0, 10, 20, 0, 200},
        {"open field attacker", true, 100, kOpenField, 1, 1, 10, 20, 0, 200},
        {"ranged base 0", true, 0, kOpenField, -1, 0, 10, 20, 0, 0},
    };
    for (const Case& c : cases) {
        g_battleRules.rangedBase = c.rangedBase;
        g_battleFieldKind = c.field;
        // A fortified value of -1 or 0 leaves the walls plain; -1 also removes the castle.
        castle.fortifiedWalls = uint8_t(c.fortified > 0);
        g_battleCastle = c.fortified < 0 ? nullptr : &castle;
        const int32_t got = c.ranged ? RangedDamage(c.shooterIsAttacker, c.strength, c.units, 0, 0, c.bonus)
                                     : MeleeDamage(c.strength, c.units, 0, 0, c.bonus);
        EXPECT_EQ(got, c.expected) << c.what;
    }
}

TEST_F(DamageTest, SpreadsDrawOnceAndNegativeSpreadsNever)
{
    // A spread of 0 draws (a roll from 0 to 0); a negative one does not.
    MeleeDamage(10, 20, 0, 0, 0);
    // The seed has moved, so that call took a draw.
    EXPECT_NE(GetGameRandomSeed(), 0u);
    SetGameRandomSeed(0);
    // The spread is the base minus attacker skill times this factor: 0 − 5 × 1 = −5.
    g_battleRules.meleeAttackerSkillFactor = 1;
    EXPECT_EQ(MeleeDamage(10, 20, 5, 0, 0), 200); // spread -5: factor 100, no draw
    EXPECT_EQ(GetGameRandomSeed(), 0u);
    g_battleRules.rangedAttackerSkillFactor = 1;
    EXPECT_EQ(RangedDamage(0, 10, 20, 5, 0, 0), 200);
    EXPECT_EQ(GetGameRandomSeed(), 0u);
}

TEST_F(DamageTest, SeededRollsMatchHandComputedDamage)
{
    // From seed 0 the draws are 16838, 55364, 11242.
    struct Case {
        bool ranged;
        uint8_t spreadBase;
        uint8_t defenderFactor;
        uint8_t targetSkill;
        int32_t expected;
    } cases[] = {
        {false, 9, 0, 0, 184},   // 16838 % 10 = 8: factor 92
        {false, 99, 0, 0, 124},  // 16838 % 100 = 38: factor 62
        {false, 200, 0, 0, 100}, // 16838 % 201 = 155: factor 50 at least
        {false, 0, 3, 47, 100},  // spread 141: 16838 % 142 = 82: factor 18, raised to 50
        {true, 9, 0, 0, 184},
        {true, 200, 0, 0, 0},    // factor 100 - 155 < 0: no units are created
    };
    for (const Case& c : cases) {
        // Each case restarts from seed 0, so its roll is always taken from the first draw, 16838.
        SetGameRandomSeed(0);
        if (c.ranged) {
            g_battleRules.rangedSpreadBase = c.spreadBase;
            g_battleRules.rangedDefenderSkillFactor = c.defenderFactor;
            EXPECT_EQ(RangedDamage(0, 10, 20, 0, c.targetSkill, 0), c.expected) << int(c.spreadBase);
        } else {
            g_battleRules.meleeSpreadBase = c.spreadBase;
            g_battleRules.meleeDefenderSkillFactor = c.defenderFactor;
            EXPECT_EQ(MeleeDamage(10, 20, 0, c.targetSkill, 0), c.expected) << int(c.spreadBase);
        }
        EXPECT_EQ(GetGameRandomSeed(), 1103527590u); // exactly one draw
    }
    // Two strikes in a row take consecutive draws: 8, then 55364 % 10 = 4.
    SetGameRandomSeed(0);
    g_battleRules.meleeSpreadBase = 9;
    g_battleRules.meleeDefenderSkillFactor = 0;
    EXPECT_EQ(MeleeDamage(10, 20, 0, 0, 0), 184);
    // The second roll is 4, so the factor is 96 and 200 × 96 / 100 = 192.
    EXPECT_EQ(MeleeDamage(10, 20, 0, 0, 0), 192);
}

TEST_F(DamageTest, StrikesTakeDefenceThenStance)
{
    CUnitType striker;
    striker.melee = 0x17; // attack 7
    striker.ranged = 0x17;
    CUnitType target;
    target.meleeDefence = 50;
    target.rangedDefence = 50;
    CSquad a;
    ASSERT_TRUE(a.SetUnitType(&striker));
    a.count = 1;
    CSquad b;
    ASSERT_TRUE(b.SetUnitType(&target));
    ASSERT_TRUE(b.CreateBattleState());
    b.GetBattleState()->stanceBonus = 35;

    // 7 → 3 (defence) → 1 (stance); the other order would give 2.
    EXPECT_EQ(MeleeStrikeDamage(nullptr, nullptr, &a, &b), 1);
    // Ranged shots use rangedDefence, and the same defence-then-stance order gives the same 1.
    EXPECT_EQ(RangedShotDamage(nullptr, nullptr, &a, &b), 1);

    target.meleeDefence = 150; // more than all: nothing, never a gain
    EXPECT_EQ(MeleeStrikeDamage(nullptr, nullptr, &a, &b), 0);
    b.FreeBattleState();
    target.meleeDefence = 0;
    EXPECT_EQ(MeleeStrikeDamage(nullptr, nullptr, &a, &b), 7); // no battle state: no stance
    CSquad typeless;
    // A squad with no unit type set takes no damage.
    EXPECT_EQ(MeleeStrikeDamage(nullptr, nullptr, &a, &typeless), 0);
}

TEST_F(DamageTest, CatapultHitsAndTrebuchetRepair)
{
    g_battleRules.catapultMostUnits = 20;
    g_battleRules.catapultFewestUnits = 5;
    // The cases fit base × counted units / 10, with the count held between catapultFewestUnits and
    // catapultMostUnits, then cut by catapultReduction percent and raised to at least 15. For
    // example, 12 units at 30 give 36, and a full reduction still leaves 15.
    struct HitCase {
        int32_t units;
        int32_t base;
        int32_t reduction;
        int32_t expected;
    } hits[] = {
        {1, 10, 0, 15},    // counts 5 units: 5, raised to 15
        {12, 30, 0, 36},
        {100, 30, 50, 30}, // counts 20 units: 60, halved
        {12, 30, 100, 15},
        {12, INT32_MAX, 0, INT32_MAX},
    };
    for (const HitCase& c : hits) {
        CSquad squad;
        squad.count = c.units;
        g_battleRules.catapultReduction = c.reduction;
        EXPECT_EQ(CatapultHitDamage(&squad, c.base), c.expected) << c.units << " " << c.base;
    }

    CHero hero;
    struct RepairCase {
        uint8_t factor;
        int builder; // -1: no attacker hero
        uint8_t rounds;
    } repairs[] = {{3, 2, 2}, {3, 20, 1}, {0, 2, 1}, {100, -1, 112}, {255, -1, uint8_t(2295 / 8)}};
    for (const RepairCase& c : repairs) {
        g_battleRules.trebuchetRepairFactor = c.factor;
        hero.builder = uint8_t(c.builder < 0 ? 0 : c.builder);
        g_attackerHero = c.builder < 0 ? nullptr : &hero;
        EXPECT_EQ(g_battleRules.TrebuchetRepairRounds(), c.rounds) << int(c.factor) << " " << c.builder;
    }
}

TEST(CatapultReach, OneCellLeftOfTheRowsMoatAtAnyUsableSize)
{
    // Keeps the shared moat cells, so later tests see the list they had before.
    CBattleRules saved;
    saved.moatCells.Assign(g_battleRules.moatCells);
    g_battleRules.moatCells.SetSize(0);
    // Puts a moat cell at column 6 of each row from 1 to 9 except row 4.
    for (int row = 1; row <= 9; ++row)
        if (row != 4)
            g_battleRules.moatCells.Append(uint8_t(row * 11 + 6));

    const Point sizes[] = {Point(32, 32), Point(20, 26), Point(1, 2)};
    for (const Point& size : sizes) {
        CBattleGrid grid;
        ASSERT_TRUE(grid.SetCellSize(size));
        g_battleGrid = &grid;
        for (int cell = 0; cell < kGridCells; ++cell) {
            const int row = cell / 11;
            const int column = cell % 11;
            // A target is any inner cell left of its row's moat, in a row that has one, whatever
            // the cell size.
            const bool expected = IsInnerCell(cell) && row != 4 && column <= 5;
            EXPECT_EQ(IsCatapultTarget(uint8_t(cell)), expected) << size.GetX() << "x" << size.GetY() << " " << cell;
        }
    }
    // With no grid even cell 23, left of row 2's moat, is no target.
    g_battleGrid = nullptr;
    EXPECT_FALSE(IsCatapultTarget(23));
    g_battleRules.moatCells.Assign(saved.moatCells);
}
