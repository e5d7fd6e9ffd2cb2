// The AI turn's schedule, the shared measures and the three goal evaluations on the chain
// world (0A* - 1A - 2 - 3B - 4B - 5B*, 4 - 6C - 7C*).

#include <algorithm>
#include <vector>

#include "tests/strategy/MapAIFixture.h"

using namespace StrategyTest;

namespace {

class MapAITest : public MapAIFixture {
protected:
    void SetUp() override
    {
        MapAIFixture::SetUp();
        Start();
    }
};

struct FakeGoals : CMapAI::IGoalSchedule {
    int32_t fixed[3] = {0, 0, 0};
    int32_t scores[3] = {0, 0, 0};
    int32_t evaluations[3] = {0, 0, 0};
    std::vector<int32_t> runs;
    std::vector<int32_t> scoreAtRun;
    int32_t leaveAtRun = -1; // the game is left while this run plays (a battle left, say)

    bool Evaluate(int32_t goal) override
    {
        ++evaluations[goal];
        scores[goal] = fixed[goal];
        return true;
    }
    int32_t& Score(int32_t goal) override { return scores[goal]; }
    void Run(int32_t goal) override
    {
        runs.push_back(goal);
        scoreAtRun.push_back(scores[goal]);
        if (int32_t(runs.size()) - 1 == leaveAtRun)
            LeaveGameFlag = 1;
    }
};

} // namespace

TEST_F(MapAITest, ScheduleRunsEveryGoalOnceByScaledScoresTiesToTheLowerGoal)
{
    struct Case {
        uint8_t trait; // 128: no lean, 255: +10 (fighter), 0: -10
        int32_t scores[3];
        std::vector<int32_t> order;
        std::vector<int32_t> scoreAtRun;
    };
    const Case cases[] = {
        {128, {0, 0, 0}, {0, 1, 2}, {0, 0, 0}},
        {255, {100, 100, 0}, {0, 1, 2}, {110, 90, 0}},
        {0, {100, 100, 0}, {1, 0, 2}, {110, 90, 0}},
        {128, {5, 10, 20}, {2, 1, 0}, {20, 10, 5}},
        {0, {100, 0, 95}, {2, 0, 1}, {95, 90, 0}},
        {255, {9, 0, 9}, {0, 2, 1}, {9, 9, 0}}, // 9 × 110 / 100 stays 9
        {128, {-5, -5, -5}, {0, 1, 2}, {-5, -5, -5}},
        // Scalings past the 32-bit range stay at its ends.
        {255, {INT32_MAX, INT32_MIN, INT32_MIN}, {0, 1, 2}, {INT32_MAX, -1932735283, INT32_MIN}},
        {0, {INT32_MAX, INT32_MIN, INT32_MIN}, {0, 1, 2}, {1932735282, INT32_MIN, INT32_MIN}},
    };
    Current(0);
    for (const Case& c : cases) {
        Player(0).trait = c.trait;
        FakeGoals goals;
        for (int32_t g = 0; g < 3; ++g)
            goals.fixed[g] = c.scores[g];
        CMapAI::Schedule(goals);
        EXPECT_EQ(goals.runs, c.order) << int(c.trait) << " " << c.scores[0] << " " << c.scores[1];
        EXPECT_EQ(goals.scoreAtRun, c.scoreAtRun) << int(c.trait) << " " << c.scores[0];
        // A goal is scored again only while it has not run.
        for (int32_t g = 0; g < 3; ++g) {
            const auto at = std::find(c.order.begin(), c.order.end(), g) - c.order.begin();
            EXPECT_EQ(goals.evaluations[g], at + 1) << g;
        }
    }
}

// Nothing more happens in a game being left: no goal is scored or run after the one in which
// the game was left, and none at all once it is being left.
TEST_F(MapAITest, ScheduleStopsOnceTheGameIsBeingLeft)
{
    Current(0);
    Player(0).trait = 128;
    for (const int32_t leaveAt : {-2, 0, 1}) {
        SCOPED_TRACE(leaveAt);
        LeaveGameFlag = leaveAt == -2 ? 1 : 0;
        FakeGoals goals;
        goals.fixed[0] = 30;
        goals.fixed[1] = 20;
        goals.fixed[2] = 10;
        goals.leaveAtRun = leaveAt;
        CMapAI::Schedule(goals);
        const std::vector<int32_t> all = {0, 1, 2};
        EXPECT_EQ(goals.runs, std::vector<int32_t>(all.begin(), all.begin() + std::max(0, leaveAt + 1)));
        EXPECT_EQ(goals.evaluations[2], leaveAt == -2 ? 0 : leaveAt + 1);
    }
}

TEST_F(MapAITest, MeasuresOfForceStrengthAndDefence)
{
    Current(0);
    // Garrisons 12 + 4, army 3 × 30, two provinces; the capital's castle counts 15.
    EXPECT_EQ(CMapAI::PlayerForce(Player(0)), 16 + 90 + 2);
    EXPECT_EQ(CMapAI::PlayerStrength(Player(0)), 3 * 15 + 16 + 2);

    CProvince& p5 = Province(5); // garrison 5 5, Bert's army 10 10 stands there
    Player(1).armyLocation = 5;
    GiveCastle(p5);
    EXPECT_EQ(CMapAI::ProvinceDefence(p5), 45u + 3u * 15u);
    p5.castle.moat = 1;
    p5.castle.fortifiedWalls = 1;
    p5.castle.catapults = 2;
    EXPECT_EQ(CMapAI::ProvinceDefence(p5), 45u + 3u * (3u + 2u + 15u + 16u));
    p5.castle.segments[0] = 0; // a breach leaves only the catapults
    EXPECT_EQ(CMapAI::ProvinceDefence(p5), 45u + 3u * 16u);
    p5.garrisoned = 0;
    EXPECT_EQ(CMapAI::ProvinceDefence(p5), 30u + 3u * 16u);
    Player(1).armyLocation = 4;
    EXPECT_EQ(CMapAI::ProvinceDefence(p5), 3u * 16u);
}

TEST_F(MapAITest, EconomyIgnoresAResourceNobodyYields)
{
    CPlayerCtl& ctl = Current(0);
    for (int32_t v = 0; v < g_world->GetProvinceCount(); ++v)
        Province(v).resources.SetAmount(kResStone, 0);
    int64_t total[3] = {0, 0, 0};
    int64_t income[3] = {0, 0, 0};
    for (int32_t v = 0; v < g_world->GetProvinceCount(); ++v) {
        for (int32_t k = 0; k < 3; ++k) {
            total[k] += Province(v).resources[k];
            if (Province(v).owner == &Player(0))
                income[k] += ctl.ProvinceIncome(v)[k];
        }
    }
    ASSERT_EQ(total[2], 0);
    const int64_t s = income[0] * 100 / total[0] + income[1] * 100 / total[1];
    EXPECT_EQ(CMapAI::PlayerEconomy(Player(0)), int16_t(2 * 60 / 8 + (s / 3) * 40 / 100));
}

TEST_F(MapAITest, DefenceScoresEnemyArmiesNearTheCapital)
{
    struct Case {
        int16_t bertAt;
        int16_t caraAt;
        int32_t score;
        int32_t threat; // -1: none near the capital
    };
    const Case cases[] = {
        {1, 7, 99, 1},     // one army a step away
        {3, 1, 99 + 9, 2}, // distances 3 and 1: the nearer one is the threat
        {4, 6, 0, -1},     // four steps and more add nothing; X is far above 5
    };
    for (const Case& c : cases) {
        Current(0);
        Player(1).armyLocation = c.bertAt;
        Player(2).armyLocation = c.caraAt;
        CGoalPlan2 plan;
        EXPECT_TRUE(g_goalEvaluator2.Evaluate(&plan));
        EXPECT_EQ(plan.score, c.score) << c.bertAt << " " << c.caraAt;
        if (c.threat >= 0) {
            EXPECT_EQ(plan.threatPlayer, &Player(c.threat));
            EXPECT_EQ(plan.defendProvince, &Province(0));
        } else {
            EXPECT_EQ(plan.defendProvince, nullptr);
        }
        ExpectMoveRange();
    }
}

TEST_F(MapAITest, DevelopmentChoosesRebuildDevelopOrExpansion)
{
    // The capital next to an enemy: rebuild (or develop by a roll below 15) at score 50.
    Province(1).SetOwner(&Player(1));
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        Current(0);
        SetGameRandomSeed(seed);
        const bool develop = NextRoll() < 15;
        SetGameRandomSeed(seed);
        CGoalPlan3 plan;
        EXPECT_TRUE(g_goalEvaluator3.Evaluate(&plan));
        EXPECT_EQ(plan.score, 50);
        EXPECT_EQ(plan.province, &Province(0));
        EXPECT_EQ(plan.action, develop ? CGoalPlan3::kDevelop : CGoalPlan3::kRebuild) << seed;
    }

    // A dead army is rebuilt where it stood.
    Province(1).SetOwner(&Player(0));
    Current(0);
    Counts(Player(0).army, {0, 0});
    Player(0).armyLocation = 1;
    CGoalPlan3 dead;
    g_goalEvaluator3.Evaluate(&dead);
    EXPECT_EQ(dead.score, 100);
    EXPECT_EQ(dead.action, CGoalPlan3::kRebuild);
    EXPECT_EQ(dead.province, &Province(1));

    // A neutral province next to the capital within reach scores 101, above any robbery (70)
    // or development value.
    Counts(Player(0).army, {10, 10});
    Player(0).armyLocation = 0;
    Province(1).SetOwner(nullptr);
    Current(0);
    CGoalPlan3 expand;
    g_goalEvaluator3.Evaluate(&expand);
    EXPECT_EQ(expand.score, 101);
    EXPECT_EQ(expand.action, CGoalPlan3::kTakeNeutral);
    EXPECT_EQ(expand.province, &Province(1));
    ExpectMoveRange();
}

TEST_F(MapAITest, RobberyOfAnArmyWithoutSquadsDrawsNothing)
{
    Current(0);
    Player(0).army.Clear();
    SetTreasury(Player(0), 1, 0, 0); // poor, but nothing to compare a first squad with
    SetGameRandomSeed(77);
    CPlayer* target = &Player(1);
    EXPECT_EQ(CMapAI::EvaluateRobbery(target), 0);
    EXPECT_EQ(target, nullptr);
    EXPECT_EQ(GetGameRandomSeed(), 77u);
}

TEST_F(MapAITest, BorderScanRatesOnlyLowerNeighboursAndDropsARepeatedTarget)
{
    // Cara (6, 7) meets Bert's 4 through her province 6 (4 < 6): it becomes her target.
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        CPlayerCtl& cara = Current(2);
        cara.lastTarget = 4;
        cara.repeatCount = 3;
        SetGameRandomSeed(seed);
        CGoalPlan1 plan;
        EXPECT_TRUE(g_goalEvaluator1.Evaluate(&plan));
        EXPECT_EQ(plan.targetProvince, &Province(4)) << seed;
        EXPECT_EQ(plan.targetPlayer, &Player(1));
        EXPECT_EQ(CMapAI::MemoPlayer(cara.aiMemo), &Player(1));
        ExpectMoveRange();

        // Attacked five times in a row: no longer considered.
        cara.repeatCount = 4;
        SetGameRandomSeed(seed);
        CGoalPlan1 again;
        g_goalEvaluator1.Evaluate(&again);
        EXPECT_NE(again.targetProvince, &Province(4)) << seed;
        ExpectMoveRange();
    }
    // Bert (3, 4, 5) would meet Cara's 6 only through his 4, a lower index: never rated.
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        Current(1);
        SetGameRandomSeed(seed);
        CGoalPlan1 plan;
        g_goalEvaluator1.Evaluate(&plan);
        EXPECT_NE(plan.targetProvince, &Province(6)) << seed;
    }
}

TEST_F(MapAITest, ConquestScoresNothingAfterAnAttackOrWithoutAnArmy)
{
    CPlayerCtl& cara = Current(2);
    CGoalPlan1 plan;
    plan.targetProvince = &Province(4); // from an earlier pass
    cara.flags |= CPlayerCtl::kAttacked;
    SetGameRandomSeed(5);
    EXPECT_TRUE(g_goalEvaluator1.Evaluate(&plan));
    EXPECT_EQ(plan.score, 0);
    EXPECT_EQ(plan.targetProvince, &Province(4));
    EXPECT_EQ(GetGameRandomSeed(), 5u);

    cara.flags = 0;
    Counts(Player(2).army, {0, 0});
    EXPECT_TRUE(g_goalEvaluator1.Evaluate(&plan));
    EXPECT_EQ(plan.score, 0);
    EXPECT_EQ(GetGameRandomSeed(), 5u);
}

TEST_F(MapAITest, AWholeTurnRunsAndKeepsTheMoveRange)
{
    for (int32_t p = 0; p < 3; ++p) {
        Current(p);
        SetGameRandomSeed(uint32_t(100 + p));
        CMapAI::Turn();
        if (GetCurrentPlayerCtl())
            ExpectMoveRange();
    }
}

TEST_F(MapAITest, ConquestRatesArmiesPastTheIntegerRangeLikeAnyOverwhelmingArmy)
{
    // Cara faces Bert's province 4, made his capital, with a garrison alone past 2^30 or with
    // an army on it past 2^31 in all. Bert leads the economy by more than 40, so some rolls
    // double his rating as well.
    struct Case {
        int32_t garrisonArchers;
        int32_t armyArchers;
    };
    const Case cases[] = {{1000000000, 6}, {1000000000, 1000000000}};
    CMapRules::Castle().castleGold = 0;
    for (int32_t v = 0; v < g_world->GetProvinceCount(); ++v) {
        const int32_t amount = Province(v).owner == &Player(1) ? 10 : 0;
        for (uint32_t key : {kResGold, kResMetal, kResStone})
            Province(v).resources.SetAmount(key, amount);
    }
    Player(1).capital = 4;
    Player(1).armyLocation = 5;
    for (const Case& c : cases) {
        Counts(Province(7).garrison, {c.garrisonArchers, 0});
        Counts(Player(2).army, {c.armyArchers, 6});
        bool discounted = false;
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            CPlayerCtl& cara = Current(2);
            cara.aiMemo = 0;
            SetGameRandomSeed(seed);
            CGoalPlan1 plan;
            EXPECT_TRUE(g_goalEvaluator1.Evaluate(&plan));
            EXPECT_EQ(plan.targetPlayer, &Player(1)) << seed;
            EXPECT_EQ(plan.targetProvince, &Province(4)) << seed;
            // At most (10 + 60 + 30) of the best value, halved when Cara dominates.
            EXPECT_GE(plan.score, 45) << c.armyArchers << " seed " << seed;
            EXPECT_LE(plan.score, 100) << c.armyArchers << " seed " << seed;
            discounted = discounted || plan.forceDiscount == 20;
            ExpectMoveRange();
        }
        EXPECT_TRUE(discounted) << c.armyArchers;
    }
}

TEST_F(MapAITest, DefenceWithoutANearThreatScoresNothingWhenItsDivisorWraps)
{
    // Cara reaches none of Anna's provinces (no moves); her h = 2 x strength + force + 1 is
    // made exactly 2^30 through her army, so max(Mx, 5) x 100 is 0 in 32 bits.
    Counts(Player(2).army, {0, 0});
    const uint32_t h0 = 2u * uint32_t(CMapAI::PlayerStrength(Player(2))) + uint32_t(CMapAI::PlayerForce(Player(2))) + 1u;
    ASSERT_EQ(((1u << 30) - h0) % 3u, 0u);
    Counts(Player(2).army, {0, int32_t(((1u << 30) - h0) / 3u)}); // pikemen count 1 each, 3 x army
    ASSERT_EQ(2u * uint32_t(CMapAI::PlayerStrength(Player(2))) + uint32_t(CMapAI::PlayerForce(Player(2))) + 1u,
              1u << 30);
    Ctl(2).movePoints = 0;
    Current(0);
    CGoalPlan2 plan;
    EXPECT_TRUE(g_goalEvaluator2.Evaluate(&plan));
    EXPECT_EQ(plan.score, 0);
    EXPECT_EQ(plan.threatPlayer, &Player(2));
    EXPECT_EQ(plan.defendProvince, nullptr);
    ExpectMoveRange();
}

TEST_F(MapAITest, DefenceIgnoresAnArmyOutsideTheWorld)
{
    // Bert's army stands nowhere (as for a player without a capital); Cara's is far away.
    // Her h is made just above his, so his reaching one of Anna's provinces (x 110 / 100)
    // would make him the threat: from nowhere he reaches none.
    Player(1).armyLocation = CPlayer::kNoProvince;
    auto h = [this](int32_t i) {
        return 2u * uint32_t(CMapAI::PlayerStrength(Player(i))) + uint32_t(CMapAI::PlayerForce(Player(i))) + 1u;
    };
    const uint32_t bert = h(1);
    Counts(Player(2).army, {0, 0});
    Counts(Player(2).army, {0, int32_t((bert - h(2)) / 3u + 1u)}); // pikemen count 1 each, 3 x army
    ASSERT_GT(h(2), bert);
    ASSERT_LT(h(2), bert * 110u / 100u);
    Ctl(1).movePoints = 3;
    Current(0);
    CGoalPlan2 plan;
    EXPECT_TRUE(g_goalEvaluator2.Evaluate(&plan));
    EXPECT_EQ(plan.defendProvince, nullptr);
    EXPECT_EQ(plan.threatPlayer, &Player(2));
    EXPECT_EQ(plan.score, 0);
    ExpectMoveRange();
}

TEST_F(MapAITest, DevelopmentRobsARicherPlayerUnlessANeutralNeighbourIsWithinReach)
{
    // Anna is poorer than three archers; Cara, met first, has a hundred times her income,
    // which caps robbery at 70. Development scores 6 here (1 castle in 2 of 8 provinces, few
    // neutral ones), expansion 5 (province 2) or 101 (a neutral province 1 by the capital).
    struct Case {
        bool neutralNeighbour;
        bool robberyRoll; // below 30
        int32_t action;
        int32_t score;
    };
    const Case cases[] = {
        {false, true, CGoalPlan3::kRob, 70},
        {false, false, CGoalPlan3::kDevelop, 6},
        {true, true, CGoalPlan3::kTakeNeutral, 101},
    };
    CMapRules::Castle().castleGold = 0;
    CMapRules::Operations().robberyCost.SetAmount(kResGold, 1);
    for (int32_t v = 0; v < g_world->GetProvinceCount(); ++v) {
        const int32_t gold = Province(v).owner == &Player(0) ? 1 : Province(v).owner == &Player(2) ? 100 : 0;
        Province(v).resources.SetAmount(kResGold, gold);
        Province(v).resources.SetAmount(kResMetal, 0);
        Province(v).resources.SetAmount(kResStone, 0);
    }
    for (const Case& c : cases) {
        Province(1).SetOwner(c.neutralNeighbour ? nullptr : &Player(0));
        SetTreasury(Player(0), 20, 0, 0);
        Current(0);
        SeedFor([&] { return (NextRoll() < 30) == c.robberyRoll; });
        CGoalPlan3 plan;
        EXPECT_TRUE(g_goalEvaluator3.Evaluate(&plan));
        EXPECT_EQ(plan.action, c.action) << c.neutralNeighbour << c.robberyRoll;
        EXPECT_EQ(plan.score, c.score) << c.neutralNeighbour << c.robberyRoll;
        EXPECT_EQ(plan.player, c.action == CGoalPlan3::kRob ? &Player(2) : nullptr);
        EXPECT_EQ(plan.province, c.neutralNeighbour ? &Province(1) : nullptr);
        ExpectMoveRange();
    }
}

TEST_F(MapAITest, AForcePastTheIntegerRangeSaturatesEveryMeasureAndScore)
{
    // Cara's garrisons and army stand at a billion units each, her army on her castled capital
    // 7: her force, strength and that province's defence pass the 32-bit range.
    Counts(Province(6).garrison, {1000000000, 1000000000});
    Counts(Province(7).garrison, {1000000000, 1000000000});
    Counts(Player(2).army, {1000000000, 1000000000});
    Player(2).armyLocation = 7;
    GiveCastle(Province(7));
    EXPECT_EQ(CMapAI::PlayerForce(Player(2)), INT32_MAX);
    EXPECT_EQ(CMapAI::PlayerStrength(Player(2)), INT32_MAX);
    EXPECT_EQ(CMapAI::ProvinceDefence(Province(7)), UINT32_MAX);

    // Anna borders nobody, so her conquest falls back on the weakest player: Cara never looks
    // weak, and the score stays in the fallback's range.
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        Current(0);
        SetGameRandomSeed(seed);
        CGoalPlan1 plan;
        EXPECT_TRUE(g_goalEvaluator1.Evaluate(&plan));
        EXPECT_NE(plan.targetPlayer, &Player(2)) << seed;
        EXPECT_GE(plan.score, 0) << seed;
        EXPECT_LE(plan.score, 50) << seed;
    }
    // Her defence sees Cara as the threat, far away: no score.
    Current(0);
    CGoalPlan2 defence;
    EXPECT_TRUE(g_goalEvaluator2.Evaluate(&defence));
    EXPECT_EQ(defence.threatPlayer, &Player(2));
    EXPECT_EQ(defence.score, 0);

    // Whole turns of both complete.
    for (int32_t p : {0, 2}) {
        Current(p);
        SetGameRandomSeed(uint32_t(7 + p));
        CMapAI::Turn();
        if (GetCurrentPlayerCtl())
            ExpectMoveRange();
    }
}

TEST_F(MapAITest, ACounterattackWithAnArmyPastTheIntegerRangeScoresTheHighestValue)
{
    // Bert's capital is made province 4, next to Cara's 6; his army of two billion units
    // stands there and can pay for scouting. A successful scout makes 6 the counterattack,
    // rated 25 x his defence over four times hers: far past the 32-bit range.
    Player(1).capital = 4;
    Player(1).armyLocation = 4;
    Counts(Player(1).army, {1000000000, 1000000000});
    SetTreasury(Player(1), 100000, 100000, 100000);
    int32_t attacks = 0;
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        Ctl(1).scouted.SetSize(0);
        Current(1);
        SetGameRandomSeed(seed);
        CGoalPlan1 plan;
        EXPECT_TRUE(g_goalEvaluator1.Evaluate(&plan));
        if (plan.targetProvince) {
            ++attacks;
            EXPECT_EQ(plan.targetProvince, &Province(6)) << seed;
            EXPECT_EQ(plan.score, INT32_MAX) << seed;
        } else {
            EXPECT_EQ(plan.score, 0) << seed;
        }
    }
    EXPECT_GT(attacks, 0);
    Current(1);
    SetGameRandomSeed(3);
    CMapAI::Turn();
    if (GetCurrentPlayerCtl())
        ExpectMoveRange();
}
