// The battle AI's strategies: dispatch through the list, threat scores and forces, the
// candidate ranking, the shooter's choice and cover, deployment cells and escorts, and the
// shared map left as it was found.

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/battle/BattleAIFixture.h"

using namespace BattleTest;

namespace {

// Stands in for a strategy of the list: answers Applies as the real one and logs the rest.
class CLoggingStrategy : public CBattleAIStrategy {
public:
    CLoggingStrategy(CBattleAIStrategy* real, std::string name, std::vector<std::string>& log, bool gives)
        : m_real(real), m_name(std::move(name)), m_log(log), m_gives(gives)
    {
    }
    bool Applies(CBattleSide* side) override { return m_real->Applies(side); }
    void Deploy(CBattleSide*) override { m_log.push_back(m_name + " deploy"); }
    void PlanTurn(CBattleSide*) override { m_log.push_back(m_name + " plan"); }
    void ChooseAction(CBattleSide*, CSquad* squad) override
    {
        m_log.push_back(m_name + " choose " + std::to_string(squad->GetBattleState()->action));
        if (m_gives)
            squad->GetBattleState()->action = 2;
    }

private:
    std::unique_ptr<CBattleAIStrategy> m_real;
    std::string m_name;
    std::vector<std::string>& m_log;
    bool m_gives;
};

AICandidateList List(std::initializer_list<int32_t> indices)
{
    AICandidateList list;
    for (int32_t i : indices)
        list.Append(i);
    return list;
}

} // namespace

class BattleAIStrategyTest : public AIFixture {
protected:
    void SetUp() override
    {
        AIFixture::SetUp();
        dummy = MakeType("Dummy", 0, 0, 0, 0, 0, 5);
    }

    // Pikemen 10, archers 5, swordsmen 8 against the same.
    void ThreeAgainstThree()
    {
        for (CPlayer* p : {&attacker, &defender}) {
            AddSquad(*p, pike.get(), 10);
            AddSquad(*p, archer.get(), 5);
            AddSquad(*p, sword.get(), 8);
        }
    }

    std::unique_ptr<CUnitType> dummy;
};

TEST_F(BattleAIStrategyTest, RequestsGoToTheStrategiesThatApply)
{
    struct Case {
        bool siege;
        bool siegeGives;
        std::vector<std::string> log;
        bool chosen;
    };
    const Case cases[] = {
        {false, true, {"general deploy", "general plan", "general choose 0"}, false},
        {true, true, {"siege deploy", "siege plan", "general plan", "siege choose 0"}, true},
        {true, false, {"siege deploy", "siege plan", "general plan", "siege choose 0", "general choose 0"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.siege);
        attacker.army.Clear();
        defender.army.Clear();
        AddSquad(attacker, pike.get(), 5);
        AddSquad(defender, pike.get(), 5);
        setup.fieldKind = kOpenField;
        setup.castle = nullptr;
        if (c.siege)
            UseSiege();
        Build();
        ASSERT_EQ(g_battleAIStrategies.GetSize(), 2);
        EXPECT_NE(dynamic_cast<CSiegeAIStrategy*>(g_battleAIStrategies[0]), nullptr);
        EXPECT_EQ(typeid(*g_battleAIStrategies[1]), typeid(CGeneralAIStrategy));
        EXPECT_EQ(g_battleAIStrategies[0]->Applies(g_attackerSide), c.siege);
        EXPECT_TRUE(g_battleAIStrategies[1]->Applies(g_attackerSide));

        std::vector<std::string> log;
        g_battleAIStrategies[0] = new CLoggingStrategy(g_battleAIStrategies[0], "siege", log, c.siegeGives);
        g_battleAIStrategies[1] = new CLoggingStrategy(g_battleAIStrategies[1], "general", log, false);
        AIDeploy(g_attackerSide);
        EXPECT_TRUE(AIPlanTurn(g_attackerSide));
        State(A(0)).action = 3; // cleared before the strategies are asked
        EXPECT_EQ(AIChooseAction(g_attackerSide, A(0)), c.chosen);
        EXPECT_EQ(log, c.log);
        EXPECT_EQ(State(A(0)).action, c.chosen ? 2 : 0);
        EndBattle();
        EXPECT_EQ(g_battleAIStrategies.GetSize(), 0);
    }
}

TEST_F(BattleAIStrategyTest, ThreatScoresAndForces)
{
    ThreeAgainstThree();
    UseSiege();
    Build();
    // Maxima over the army: attack 4 (swordsmen), speed 3.
    struct Case {
        bool siege;
        int32_t difficulty;
        int32_t squad;
        uint8_t cell; // 0: where it stands
        int16_t score;
    };
    const Case cases[] = {
        {false, 0, 0, 0, 10 * 3 * 60 / 4 + 3 * 30 / 3},  // melee: 60/30
        {false, 0, 2, 0, 8 * 4 * 60 / 4 + 3 * 30 / 3},   // the strongest melee
        {false, 0, 1, 0, 5 * 2 * 90 / 4 + 2 * 10 / 3},   // ranged: 90/10
        {false, 2, 1, 0, 100},                           // ranged on difficulty 2
        {false, 2, 0, 0, 480},                           // melee keeps its formula
        {true, 2, 1, 0, 231},                            // siege: 90/10 on every difficulty
        {true, 0, 0, 0, 480},                            // siege melee outside the castle
        {true, 0, 0, 41, 10 * 3 * 90 / 4 + 3 * 10 / 3}, // inside (right of the moat cell 39)
        {true, 0, 0, 40, 480},                           // on the wall line: not inside
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.siege << " " << c.difficulty << " " << c.squad << " " << int(c.cell));
        g_battleDifficulty = c.difficulty;
        const uint8_t was = A(c.squad)->cell;
        if (c.cell)
            A(c.squad)->cell = c.cell;
        CGeneralAIStrategy& s = c.siege ? Siege() : General();
        EXPECT_EQ(s.ThreatScore(g_attackerArmy, A(c.squad)), c.score);
        A(c.squad)->cell = was;
    }

    // No attack and no speed anywhere: maxima of 0 count as 1.
    CArmy idle;
    CSquad s;
    s.SetUnitType(dummy.get());
    s.AddUnits(7);
    idle.AddSquadCopy(s);
    EXPECT_EQ(General().ThreatScore(&idle, idle.GetAt(0)), 0);
    EXPECT_EQ(Siege().ThreatScore(&idle, idle.GetAt(0)), 0);

    // A huge squad saturates instead of wrapping, and so do the forces.
    CArmy huge;
    s.SetUnitType(sword.get());
    s.count = 0;
    s.AddUnits(100000);
    huge.AddSquadCopy(s);
    s.SetUnitType(archer.get());
    huge.AddSquadCopy(s);
    sword->forceCoefficient = 5;
    archer->forceCoefficient = 3;
    g_battleDifficulty = 0;
    EXPECT_EQ(General().ThreatScore(&huge, huge.GetAt(0)), 32767);
    EXPECT_EQ(Siege().ThreatScore(&huge, huge.GetAt(1)), 32767);
    EXPECT_EQ(General().TotalForce(&huge), 32767);
    EXPECT_EQ(General().RangedForce(&huge), 32767);
    EXPECT_EQ(General().TotalForce(g_attackerArmy), 8 * 5 + 5 * 3);
    EXPECT_EQ(General().RangedForce(g_attackerArmy), 5 * 3);

    // Ranged ratios: the siege adds 30 per working catapult to the defender's side.
    EXPECT_EQ(General().RangedRatio(g_attackerArmy, g_defenderArmy), 1);
    EXPECT_EQ(Siege().RangedRatio(g_defenderArmy, g_attackerArmy), (231 + 60) / 231);
    EXPECT_EQ(Siege().RangedRatio(g_attackerArmy, g_defenderArmy), 231 / (231 + 60));
    D(1)->count = 0;
    EXPECT_EQ(General().RangedRatio(g_attackerArmy, g_defenderArmy), 231); // nothing to divide by
}

TEST_F(BattleAIStrategyTest, EnemiesAreRankedByThreatAndReach)
{
    AddSquad(attacker, pike.get(), 10);
    AddSquad(attacker, archer.get(), 5);
    AddSquad(attacker, sword.get(), 8);
    AddSquad(defender, pike.get(), 10);
    AddSquad(defender, pike.get(), 10);
    AddSquad(defender, sword.get(), 8);
    Build();
    AICandidateList list;
    // 510, 480, 480: equal scores keep the lower index first.
    General().RankEnemies(g_defenderArmy, g_attackerArmy, list);
    EXPECT_EQ(std::vector<int32_t>(list.begin(), list.end()), (std::vector<int32_t>{2, 0, 1}));

    // The second pikemen come within a step of the archers: their score grows by the
    // archers' threat (and any other squad they reach).
    Put(D(1), 37);
    General().RankEnemies(g_defenderArmy, g_attackerArmy, list);
    EXPECT_EQ(std::vector<int32_t>(list.begin(), list.end()), (std::vector<int32_t>{1, 2, 0}));

    // A squad with no move points left reaches as far as it likes (0 = no limit).
    State(D(0)).movePoints = 0;
    General().RankEnemies(g_defenderArmy, g_attackerArmy, list);
    EXPECT_EQ(list[2], 2);

    // Dead squads keep their place in the list, but no walk picks them.
    for (int32_t i = 0; i < 3; ++i)
        D(i)->count = 0;
    General().RankEnemies(g_defenderArmy, g_attackerArmy, list);
    EXPECT_EQ(list.GetSize(), 3);
    for (int32_t i = 0; i < list.GetSize(); ++i)
        EXPECT_GE(list[i], 0);
    for (int32_t i = 0; i < 3; ++i) {
        General().ChooseTarget(g_attackerSide, A(i), list, 0);
        EXPECT_EQ(State(A(i)).action, 0);
    }
}

TEST_F(BattleAIStrategyTest, AShooterPrefersRangedTargetsUnlessAMeleeOneIsFarWorse)
{
    AddSquad(attacker, archer.get(), 5);
    AddSquad(defender, sword.get(), 10);
    AddSquad(defender, archer.get(), 10);
    Build();
    struct Case {
        int32_t swords;
        AICandidateList (*list)();
        int32_t target;
    };
    // Threats: swordsmen 10 → 630, 40 → 2430; archers 10 → 456.
    const Case cases[] = {
        {10, [] { return List({0, 1}); }, 1},     // 2 × 456 is not below 630
        {40, [] { return List({0, 1}); }, 0},     // it is below 2430: the walk stops, first candidate
        {40, [] { return List({1, 0}); }, 1},     // the ranged candidate comes first
        {40, [] { return List({-1, 1, 0}); }, 1}, // -1 entries are skipped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.swords);
        D(0)->count = c.swords;
        ClearState(A(0));
        General().ChooseTarget(g_attackerSide, A(0), c.list(), 0);
        EXPECT_EQ(State(A(0)).action, 1);
        EXPECT_EQ(State(A(0)).targetCell, kNoCell);
        EXPECT_EQ(State(A(0)).targetSquad, D(c.target));
    }
}

TEST_F(BattleAIStrategyTest, CoverNeedsThirtyPercentMoreThreatThanTheEnemy)
{
    AddSquad(attacker, pike.get(), 10);  // 480
    AddSquad(attacker, sword.get(), 8);  // 510
    AddSquad(attacker, archer.get(), 5); // 231
    AddSquad(defender, sword.get(), 10); // 630: covered from 819
    AddSquad(defender, dummy.get(), 5);  // 0
    Build();
    const BattleSideSetup& s = g_attackerSide->GetSetup();
    struct Case {
        int32_t enemy;
        std::vector<int32_t> targeting; // own squads attacking it
        bool covered;
    };
    const Case cases[] = {
        {0, {}, false},     {0, {0}, false},   {0, {0, 2}, false}, {0, {0, 1}, true},
        {1, {}, false},     {1, {2}, true}, // t = 0: one squad on it is enough
    };
    for (const Case& c : cases) {
        for (int32_t i = 0; i < 3; ++i)
            ClearState(A(i));
        for (int32_t i : c.targeting) {
            State(A(i)).action = 1;
            State(A(i)).targetSquad = D(c.enemy);
        }
        EXPECT_EQ(General().IsCovered(s, D(c.enemy)), c.covered) << c.enemy << " " << c.targeting.size();
    }
    // A dead squad's attack counts for nothing.
    State(A(0)).action = 1;
    State(A(0)).targetSquad = D(0);
    State(A(1)).action = 1;
    State(A(1)).targetSquad = D(0);
    A(1)->count = 0;
    EXPECT_FALSE(General().IsCovered(s, D(0)));
}

TEST_F(BattleAIStrategyTest, DeploymentCells)
{
    AddSquad(attacker, pike.get(), 10);
    AddSquad(defender, pike.get(), 10);
    AddSquad(defender, sword.get(), 10);
    Build();
    EXPECT_EQ(g_attackerArmy->attacker, 1);
    // Corners of the inner field only.
    for (int32_t cell = 0; cell < 121; ++cell) {
        A(0)->cell = uint8_t(cell);
        const bool corner = cell == 12 || cell == 20 || cell == 100 || cell == 108;
        EXPECT_EQ(General().IsCornerCell(A(0)), corner) << cell;
    }
    Put(A(0), 13);
    Put(D(0), 12);
    Put(D(1), 34);
    struct Exit {
        uint8_t from;
        std::vector<uint8_t> blocked;
        uint8_t to;
    };
    const Exit exits[] = {
        {12, {}, 23},
        {12, {23}, 34},
        {100, {}, 89},
        {108, {97, 86}, 75},
        {20, {31, 42, 53, 64, 75, 86, 97, 108}, 20}, // a full column: it stays
        {57, {}, 57},                                 // not a corner
    };
    for (const Exit& e : exits) {
        g_battleGrid->ResetCells();
        CSquad blockers[9];
        for (size_t i = 0; i < e.blocked.size(); ++i)
            g_battleGrid->SetObject(e.blocked[i], &blockers[i]);
        A(0)->cell = e.from;
        EXPECT_EQ(General().CornerExitCell(A(0)), e.to) << int(e.from);
    }
    g_battleGrid->ResetCells();

    // Archers go to the back column, on the half away from the enemy's strongest melee.
    struct Ranged {
        bool attackerSide;
        uint8_t strongest; // cell of the swordsmen; 0: no melee enemy alive
        std::vector<uint8_t> blocked;
        uint8_t cell;
    };
    const Ranged ranged[] = {
        {true, 0, {}, 12},    {true, 64, {}, 12},   {true, 53, {}, 100}, {true, 42, {100, 89}, 78},
        {false, 0, {}, 20},   {false, 31, {}, 108}, {false, 75, {20}, 31},
        {true, 64, {12, 23, 34, 45, 56, 67, 78, 89, 100}, 99}, // nothing free: its own cell
    };
    for (const Ranged& r : ranged) {
        SCOPED_TRACE(testing::Message() << r.attackerSide << " " << int(r.strongest));
        g_battleGrid->ResetCells();
        CSquad blockers[9];
        for (size_t i = 0; i < r.blocked.size(); ++i)
            g_battleGrid->SetObject(r.blocked[i], &blockers[i]);
        CArmy* enemy = r.attackerSide ? g_defenderArmy : g_attackerArmy;
        CArmy* own = r.attackerSide ? g_attackerArmy : g_defenderArmy;
        for (int32_t i = 0; i < enemy->GetCount(); ++i)
            enemy->GetAt(i)->count = r.strongest ? 10 : 0;
        // The swordsmen win over the pikemen (stronger, as fast).
        CSquad* swords = r.attackerSide ? D(1) : nullptr;
        if (!r.attackerSide) {
            A(0)->SetUnitType(sword.get());
            A(0)->count = r.strongest ? 10 : 0;
            swords = A(0);
        }
        swords->cell = r.strongest;
        CSquad* shooter = own->GetAt(0);
        shooter->cell = 99;
        const BattleSideSetup& s = (r.attackerSide ? g_attackerSide : g_defenderSide)->GetSetup();
        EXPECT_EQ(General().RangedDeployCell(shooter, s), r.cell);
    }
}

TEST_F(BattleAIStrategyTest, DeploymentMovesCornersArchersAndEscorts)
{
    auto slow = MakeType("Slow", 4, 1, 0, 0, 1, 10);
    AddSquad(attacker, pike.get(), 10);
    AddSquad(attacker, archer.get(), 10);
    AddSquad(attacker, pike.get(), 10);
    AddSquad(attacker, pike.get(), 10);
    AddSquad(defender, slow.get(), 10);
    Build();
    Put(D(0), 64);  // below cell 53: the archers go to the top
    Put(A(2), 89);  // ten steps from the enemy; next to the archers it would be nine
    Put(A(3), 108); // a corner
    const uint32_t seed = GetGameRandomSeed();
    AIDeploy(g_attackerSide);
    EXPECT_EQ(A(3)->cell, 97); // up out of the corner, and already nearer the enemy
    EXPECT_EQ(A(1)->cell, 12);
    EXPECT_EQ(A(2)->cell, 24); // escorts the archers on their side towards the enemy
    EXPECT_EQ(A(0)->cell, 13); // as near already
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(g_battleGrid->GetObject(A(i)->cell), A(i));
    EXPECT_EQ(GetGameRandomSeed(), seed); // no enemy archers: no ratio draw
}

TEST_F(BattleAIStrategyTest, BestApproachCellLeavesTheMapAsFound)
{
    AddSquad(attacker, archer.get(), 5);
    AddSquad(attacker, pike.get(), 5);
    AddSquad(defender, sword.get(), 5);
    AddSquad(defender, pike.get(), 5);
    Build();
    CBattlePathFinder& finder = *g_battlePathFinder;
    ASSERT_TRUE(finder.Build(A(1)->cell, A(1)->GetUnitType(), 0, true));
    std::vector<uint16_t> before;
    for (uint8_t c = 0; c < 121; ++c)
        before.push_back(finder.Distance(c));
    for (CGeneralAIStrategy* s : {&General(), static_cast<CGeneralAIStrategy*>(&Siege())}) {
        const uint8_t c = s->BestApproachCell(A(0), A(1)->cell, g_defenderArmy, g_attackerArmy);
        EXPECT_NE(c, kNoCell);
        std::vector<uint16_t> after;
        for (uint8_t cell = 0; cell < 121; ++cell)
            after.push_back(finder.Distance(cell));
        EXPECT_EQ(after, before);
        EXPECT_EQ(finder.GetStart(), A(1)->cell);
    }
    // Without a map before, there is none after.
    finder.Invalidate();
    General().BestApproachCell(A(0), A(1)->cell, g_defenderArmy, g_attackerArmy);
    EXPECT_FALSE(finder.IsValid());
    // From far behind, the escort's cell next to the archers is turns nearer the enemy.
    Put(A(1), 101);
    ASSERT_TRUE(finder.Build(A(1)->cell, A(1)->GetUnitType(), 0, true));
    const uint8_t c = General().BestApproachCell(A(0), A(1)->cell, g_defenderArmy, g_attackerArmy);
    EXPECT_TRUE(BattleAI::AreNeighbours(A(0)->cell, c)) << int(c);
    // A squad that cannot move threatens nothing.
    D(0)->GetUnitType()->moveSpeed = 0;
    D(1)->count = 0;
    EXPECT_EQ(General().BestApproachCell(A(0), A(1)->cell, g_defenderArmy, g_attackerArmy), A(1)->cell);
}

TEST_F(BattleAIStrategyTest, TheRatioDrawIsTakenOnlyWhenTheConditionsBeforeItHold)
{
    struct Case {
        bool ownArchers;
        bool enemyArchers;
        int32_t choiceDraws; // one melee squad's choice
        int32_t deployDraws; // two melee squads' escorting
    };
    const Case cases[] = {
        {false, false, 0, 0},
        {false, true, 0, 0},
        {true, false, 0, 0},
        {true, true, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ownArchers << c.enemyArchers);
        attacker.army.Clear();
        defender.army.Clear();
        AddSquad(attacker, pike.get(), 10);
        AddSquad(attacker, pike.get(), 10);
        AddSquad(attacker, c.ownArchers ? archer.get() : sword.get(), 10);
        AddSquad(defender, pike.get(), 10);
        AddSquad(defender, c.enemyArchers ? archer.get() : sword.get(), 10);
        Build();
        AICandidateList list = List({0, 1});
        SetGameRandomSeed(99);
        General().ChooseTarget(g_attackerSide, A(0), list, 0);
        EXPECT_NE(State(A(0)).action, 0);
        EXPECT_EQ(DrawsSince(99), c.choiceDraws);

        SetGameRandomSeed(99);
        General().Deploy(g_attackerSide);
        EXPECT_EQ(DrawsSince(99), c.deployDraws);
        EndBattle();
    }
}
