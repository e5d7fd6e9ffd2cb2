// The battle AI over a castle: the attacker's march on the weakest wall, the defender's
// drawbridge, the trebuchet's and the catapults' targets, the attacker's spreading at
// deployment, and the draws each of them takes (only where the conditions before them hold).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/Catapult.h"
#include "battle/Gates.h"
#include "battle/Trebuchet.h"
#include "tests/battle/BattleAIFixture.h"
#include "tests/support/SeedSearch.h"

using namespace BattleTest;

namespace {

// Object indices of the fixture's siege field: walls on 106, 84, 40, 18, then the gates and
// the drawbridge, the towers, the catapults (towers 29 and 51 first), the trebuchet.
constexpr int32_t kWallOn106 = 0, kWallOn84 = 1, kWallOn40 = 2, kWallOn18 = 3;

} // namespace

class SiegeAIStrategyTest : public AIFixture {
protected:
    void SetUp() override
    {
        AIFixture::SetUp();
        UseSiege();
    }

    // Built, with the castle's strengths on the field (walls 20, gate 20, bridge raised).
    void BuildSiege()
    {
        Build();
        g_battleField->OnBeforeFirstRound();
    }

    static CSiegeBattleField* Field() { return GetSiegeField(); }
    static CBattleObject* Object(int32_t i) { return g_battleField->GetObject(uint16_t(i)); }
    static void Breach(int32_t wall) { Object(wall)->SetStrength(0); }

    // A seed whose first draw mod 101 is (or is not) above the bound.
    static std::optional<uint32_t> SeedWithFirstDraw(bool above, int32_t bound)
    {
        return TestSupport::SeedSearch(std::string("a first roll ") + (above ? "above " : "up to ") +
                                           std::to_string(bound),
                                       [=] { return (int32_t(GameRandom() % 101) > bound) == above; });
    }

    AICandidateList Ranked(CBattleSide* side)
    {
        AICandidateList list;
        Siege().RankEnemies(side->GetSetup().enemyArmy, side->GetSetup().ownArmy, list);
        return list;
    }
};

TEST_F(SiegeAIStrategyTest, TheAttackerMarchesLeftOfTheWeakestWall)
{
    AddSquad(attacker, pike.get(), 10);
    AddSquad(defender, pike.get(), 10);
    struct Case {
        int32_t kind;
        uint8_t from;
        bool breach;
        bool marches;
    };
    const Case cases[] = {
        {kSideQuickComputer, 57, false, true},
        {kSideComputer, 57, false, true},
        {kSideHuman, 57, false, false}, // the human side's auto-play does not
        {kSideQuickComputer, 82, false, false}, // already next to the cell
        {kSideQuickComputer, 57, true, false},  // a breach: attack instead
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << int(c.from) << " " << c.breach);
        BuildSiege();
        Object(kWallOn84)->SetStrength(10);
        if (c.breach)
            Breach(kWallOn18);
        Put(A(0), c.from);
        auto side = Over(true, c.kind);
        Siege().ChooseTarget(side.get(), A(0), Ranked(side.get()), 0);
        if (c.marches) {
            EXPECT_EQ(State(A(0)).action, 2);
            EXPECT_EQ(State(A(0)).targetCell, 83);
        } else {
            EXPECT_NE(State(A(0)).action == 2 && State(A(0)).targetCell == 83, true);
        }
        EndBattle();
    }
}

TEST_F(SiegeAIStrategyTest, TheDefenderLowersTheBridgeAgainstArchers)
{
    AddSquad(attacker, archer.get(), 10);
    AddSquad(defender, pike.get(), 10);
    struct Case {
        int32_t catapults;
        int32_t ownForce;    // pikemen's coefficient × 10
        int32_t rangedForce; // archers' coefficient × 10
        int32_t breach;      // 0 none; else 1 with a draw above 80, 2 with one not above
        bool lowers;
        int32_t draws;
    };
    const Case cases[] = {
        {2, 10, 50, 0, true, 0},  // 10 + 60 < 100
        {2, 50, 50, 0, false, 0}, // 110 is not below 100
        {0, 250, 10, 0, true, 0}, // no working catapult
        {2, 10, 50, 1, true, 1},
        {2, 10, 50, 2, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.catapults << " " << c.ownForce << " " << c.rangedForce << " " << c.breach);
        BuildCastle();
        castle.catapults = uint8_t(c.catapults);
        pike->forceCoefficient = uint8_t(c.ownForce / 10);
        archer->forceCoefficient = uint8_t(c.rangedForce / 10);
        BuildSiege();
        if (c.breach)
            Breach(kWallOn18);
        auto list = Ranked(g_defenderSide);
        const std::optional<uint32_t> found = c.breach ? SeedWithFirstDraw(c.breach == 1, 80) : 5u;
        ASSERT_TRUE(found);
        const uint32_t seed = *found;
        SetGameRandomSeed(seed);
        Siege().ChooseTarget(g_defenderSide, D(0), list, 0);
        EXPECT_EQ(Field()->GetBridge()->IsLowered(), c.lowers);
        EXPECT_EQ(DrawsSince(seed), c.draws);
        EndBattle();
    }
}

TEST_F(SiegeAIStrategyTest, TheTrebuchetPrefersCatapultsOnlyOnceWallsAreBreached)
{
    AddSquad(attacker, pike.get(), 10);
    AddSquad(defender, pike.get(), 10);
    struct Case {
        int32_t breaches;
        bool rollLow; // the roll below 30 × breaches
        bool catapultsDown;
        const char* target;
    };
    const Case cases[] = {
        {0, false, false, "wall"}, // 30 × 0: no roll is below it
        {2, true, false, "catapult"},
        {2, false, false, "wall"},
        {2, true, true, "wall"},     // no catapult standing: the wall after all
        {4, true, false, "catapult"}, // every roll is below 120, and no wall stands
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.breaches << " " << c.rollLow);
        BuildSiege();
        for (int32_t w = 0; w < c.breaches; ++w)
            Breach(w);
        Object(kWallOn18)->SetStrength(c.breaches == 4 ? 0 : 15); // the weakest standing wall
        Object(kWallOn40)->SetStrength(c.breaches == 4 ? 0 : 20);
        CCatapult* weak = Field()->CatapultOfTower(1);
        weak->SetStrength(3);
        if (c.catapultsDown) {
            Field()->CatapultOfTower(0)->strength = 0;
            weak->strength = 0;
        }
        ASSERT_TRUE(TestSupport::SeedGameRandom(
            std::string("a roll ") + (c.rollLow ? "below " : "from ") + std::to_string(30 * c.breaches),
            [&c] { return (int32_t(GameRandom() % 101) < 30 * c.breaches) == c.rollLow; }));
        AITrebuchetShot(g_attackerSide->GetSetup());
        const bool wallHit = Object(kWallOn18)->strength < 15 && c.breaches < 4;
        const bool catapultHit = weak->strength < 3 && !c.catapultsDown;
        EXPECT_EQ(wallHit, std::string(c.target) == "wall");
        EXPECT_EQ(catapultHit, std::string(c.target) == "catapult");
        EndBattle();
    }
}

TEST_F(SiegeAIStrategyTest, TheTrebuchetRollsBeforeItsTieDraws)
{
    AddSquad(attacker, pike.get(), 10);
    AddSquad(defender, pike.get(), 10);
    for (uint32_t seed : {3u, 14u, 15u, 92u, 65u}) {
        SCOPED_TRACE(seed);
        BuildSiege(); // four walls of 20
        SetGameRandomSeed(seed);
        // Replayed: the roll, then the walls from the last object (18, 40, 84, 106), a later
        // equal one taking over on 51..100.
        (void)GameRandom();
        uint8_t expected = 18;
        for (uint8_t cell : {40, 84, 106})
            if (GameRandom() % 101 >= 51)
                expected = cell;
        SetGameRandomSeed(seed);
        AITrebuchetShot(g_attackerSide->GetSetup());
        for (int32_t w = 0; w < 4; ++w)
            EXPECT_EQ(Object(w)->strength < 20, Object(w)->cell == expected) << int(Object(w)->cell);
        EXPECT_EQ(DrawsSince(seed), 1 + 3 + 1); // roll, three ties, the hit roll
        EndBattle();
    }
    // Without a trebuchet nothing is drawn.
    attacker.army.trebuchet = 0;
    BuildSiege();
    SetGameRandomSeed(9);
    AITrebuchetShot(g_attackerSide->GetSetup());
    EXPECT_EQ(DrawsSince(9), 0);
}

TEST_F(SiegeAIStrategyTest, CatapultsPickTheirTargetByDifficulty)
{
    AddSquad(attacker, archer.get(), 4); // ranged 2: × 4 = 32 on difficulty 0, × 16 = 128 else
    AddSquad(attacker, pike.get(), 10);  // melee 3: 30
    AddSquad(attacker, pike.get(), 1);
    AddSquad(defender, pike.get(), 10);
    struct Case {
        int32_t difficulty;
        bool friendNextToPikes; // +25 for the pikemen
        bool defenderNextToPikes; // −30 for them
        int32_t target;
    };
    const Case cases[] = {
        {0, false, false, 0}, // 32 against 30
        {0, true, false, 1},  // 32 against 55
        {1, true, false, 0},  // 128 against 55
        {3, true, false, 0},
        {0, true, true, 0},   // 32 against 25
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.difficulty << " " << c.friendNextToPikes << c.defenderNextToPikes);
        BuildCastle();
        castle.catapults = 1;
        setup.difficulty = c.difficulty;
        BuildSiege();
        const int32_t counts[] = {4, 10, 1};
        for (int32_t i = 0; i < 3; ++i) {
            A(i)->count = counts[i];
            A(i)->strength = A(i)->GetUnitType()->GetHitPoints();
        }
        // Row 7 has its moat cell: columns 1 and 2 are in range.
        Put(A(0), 13);
        Put(A(1), 79);
        Put(A(2), c.friendNextToPikes ? uint8_t(78) : uint8_t(101));
        if (c.defenderNextToPikes)
            Put(D(0), 80);
        const int32_t before[] = {A(0)->GetTotalHp(), A(1)->GetTotalHp()};
        AICatapultShots(g_defenderSide->GetSetup(), 0);
        for (int32_t i = 0; i < 2; ++i)
            EXPECT_EQ(A(i)->GetTotalHp() < before[i], i == c.target) << i;
        EndBattle();
    }

    // Nobody in range: no shot and no draw. From a tower past the catapults: nothing.
    BuildSiege();
    for (int32_t i = 0; i < 3; ++i)
        Put(A(i), uint8_t(41 + 22 * i)); // inside the walls
    SetGameRandomSeed(4);
    AICatapultShots(g_defenderSide->GetSetup(), 0);
    EXPECT_EQ(DrawsSince(4), 0);
    Put(A(0), 13);
    AICatapultShots(g_defenderSide->GetSetup(), 2);
    EXPECT_EQ(DrawsSince(4), 0);
}

TEST_F(SiegeAIStrategyTest, WallQuestionsDrawOnlyOnTies)
{
    AddSquad(attacker, pike.get(), 10);
    AddSquad(defender, pike.get(), 10);
    BuildSiege();
    struct Case {
        int32_t strengths[4]; // walls on 106, 84, 40, 18
        bool bridgeDown;
        bool exists;
        int32_t draws;
        uint8_t weakest;
    };
    const Case cases[] = {
        {{20, 20, 20, 20}, false, true, 3, 18}, // ties; the strictly weaker search keeps the first
        {{20, 12, 30, 15}, false, true, 0, 84},
        {{20, 12, 12, 15}, false, true, 1, 40},
        {{0, 0, 0, 0}, false, false, 0, 57},
        {{20, 20, 20, 20}, true, false, 0, 18}, // the bridge is down: no question of walls
    };
    Put(A(0), 57);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.strengths[0] << c.strengths[1] << c.strengths[2] << c.strengths[3]);
        for (int32_t w = 0; w < 4; ++w)
            Object(w)->strength = c.strengths[w];
        if (c.bridgeDown)
            Field()->LowerBridge();
        SetGameRandomSeed(21);
        EXPECT_EQ(CSiegeAIStrategy::StandingWallExists(), c.exists);
        EXPECT_EQ(DrawsSince(21), c.draws);
        SetGameRandomSeed(21);
        EXPECT_EQ(Siege().WeakestWallCell(A(0)), c.weakest);
        EXPECT_EQ(DrawsSince(21), 0);
        EXPECT_EQ(CSiegeAIStrategy::HasBreach(), c.strengths[0] == 0);
    }
}

TEST_F(SiegeAIStrategyTest, InsideTheCastleAndCover)
{
    AddSquad(attacker, pike.get(), 10);
    AddSquad(defender, pike.get(), 10);
    BuildSiege();
    struct Case {
        uint8_t cell;
        bool inside;
    };
    // Moat cells in column 6 except row 5 (the gate): inside from column 8.
    for (Case c : {Case{41, true}, Case{40, false}, Case{30, true}, Case{63, false}, Case{64, false},
                   Case{13, false}}) {
        A(0)->cell = c.cell;
        EXPECT_EQ(CSiegeAIStrategy::IsInsideCastle(A(0)), c.inside) << int(c.cell);
    }
    Put(A(0), 13);
    EXPECT_FALSE(CSiegeAIStrategy::EnemyInsideCastle(g_defenderSide->GetSetup()));
    Put(A(0), 41);
    EXPECT_TRUE(CSiegeAIStrategy::EnemyInsideCastle(g_defenderSide->GetSetup()));
    // An uncovered enemy next to the squad, until someone targets it enough.
    Put(D(0), 42);
    EXPECT_TRUE(Siege().UncoveredEnemyAdjacent(g_defenderSide->GetSetup(), D(0)));
    State(D(0)).action = 1;
    State(D(0)).targetSquad = A(0);
    D(0)->count = 100;
    EXPECT_FALSE(Siege().UncoveredEnemyAdjacent(g_defenderSide->GetSetup(), D(0)));
    EXPECT_TRUE(CSiegeAIStrategy::AllyAdjacent(g_attackerArmy, 42, nullptr));
    EXPECT_FALSE(CSiegeAIStrategy::AllyAdjacent(g_attackerArmy, 42, A(0)));
}

TEST_F(SiegeAIStrategyTest, AttackersSpreadOutAtDeployment)
{
    AddSquad(attacker, archer.get(), 5);
    for (int32_t i = 0; i < 6; ++i)
        AddSquad(attacker, pike.get(), 5);
    AddSquad(defender, pike.get(), 10);
    BuildSiege();
    // Clumped in the middle of the attacker's half.
    const uint8_t cells[] = {13, 46, 47, 57, 58, 68, 69};
    for (int32_t i = 0; i < 7; ++i)
        Put(A(i), cells[i]);
    AIDeploy(g_attackerSide);
    for (int32_t i = 1; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(g_battleGrid->GetObject(A(i)->cell), A(i));
        EXPECT_TRUE(!CSiegeAIStrategy::AllyAdjacent(g_attackerArmy, A(i)->cell, nullptr) ||
                    Siege().SpreadCell(g_attackerArmy, A(i)) == kNoCell);
    }
    // The search stays on the column's inner rows and wraps to row 1.
    A(1)->cell = 101;
    const uint8_t c = Siege().SpreadCell(g_attackerArmy, A(1));
    EXPECT_TRUE(c == kNoCell || IsInnerCell(c)) << int(c);

    // A defender does not spread, though it has archers and its pikemen stand side by side.
    EndBattle();
    AddSquad(defender, archer.get(), 5);
    AddSquad(defender, pike.get(), 5);
    BuildSiege();
    Put(D(0), 53); // next to the second pikemen's starting cell
    ASSERT_EQ(D(2)->cell, 64);
    AIDeploy(g_defenderSide);
    EXPECT_EQ(D(0)->cell, 53);
    EXPECT_EQ(D(2)->cell, 64);
}
