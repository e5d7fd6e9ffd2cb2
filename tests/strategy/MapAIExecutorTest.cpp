// The three goal executors: conquest, defence and development.

#include <memory>

#include "battle/BattleGlobals.h"
#include "battle/BattleSetup.h"
#include "tests/strategy/MapAIFixture.h"
#include "world/MapRules.h"

using namespace StrategyTest;

namespace {

// 0A* - 1B - 2B*: Bert's 1 holds 20 archers (defence 40), his army is empty.
std::string LineMission()
{
    return "title Line\n"
           "resources gold metl ston\n"
           "units Archer Pikeman\n"
           "player 0\n name Anna\n capital 0\n computer 1\n army 20 5\n treasury 500 50 50\n"
           "player 1\n name Bert\n capital 2\n computer 1\n army 0 0\n treasury 500 50 50\n"
           "province 0\n name L0\n owner 0\n income 5 1 1\n garrison 0 0\n neighbours 1\n"
           "province 1\n name L1\n owner 1\n income 3 1 1\n garrison 20 0\n neighbours 0 2\n"
           "province 2\n name L2\n owner 1\n income 5 1 1\n garrison 1 0\n neighbours 1\n";
}

// Anna's capital 0 in the middle of 1, 2 and 3; 1 leads on to 4 and Bert's capital 5.
std::string HubMission()
{
    return "title Hub\n"
           "resources gold metl ston\n"
           "units Archer Pikeman\n"
           "player 0\n name Anna\n capital 0\n computer 1\n army 5 5\n treasury 500 50 50\n"
           "player 1\n name Bert\n capital 5\n computer 1\n army 5 5\n treasury 500 50 50\n"
           "province 0\n name H0\n owner 0\n income 5 1 1\n garrison 1 1\n neighbours 1 2 3\n"
           "province 1\n name H1\n owner none\n income 1 0 0\n neighbours 0 4\n"
           "province 2\n name H2\n owner none\n income 1 0 0\n neighbours 0\n"
           "province 3\n name H3\n owner none\n income 1 0 0\n neighbours 0\n"
           "province 4\n name H4\n owner none\n income 1 0 0\n neighbours 1 5\n"
           "province 5\n name H5\n owner 1\n income 5 1 1\n garrison 1 1\n neighbours 4\n";
}

class MapAIExecutorTest : public MapAIFixture {
protected:
    static bool Attacked(int32_t before) { return int32_t(s_battles.size()) > before; }

    // Anna's conquest plan against the province, which she has scouted.
    CGoalPlan1 ConquestOf(int32_t province)
    {
        Current(0).scouted.Append(uint8_t(province));
        CGoalPlan1 plan;
        plan.targetProvince = &Province(province);
        return plan;
    }

    // The battle as seen when it starts, then a scripted result.
    static void RecordBattle(BattleSetup* setup, uint8_t quick)
    {
        (void)quick;
        BattleSeen seen;
        seen.attacker = setup->attacker->army.GetAt(0)->count;
        seen.defender = setup->defender->army.GetAt(0)->count;
        s_battles.push_back(seen);
        if (s_survivePercent >= 0) {
            setup->attacker->army.GetAt(0)->count = seen.attacker * s_survivePercent / 100;
            for (int32_t k = 0; k < setup->defender->army.GetCount(); ++k)
                setup->defender->army.GetAt(k)->count = 0;
            g_battleEndState = kBattleFinished;
        } else {
            GameHarness::FightBattle(*setup, kBattleFinished);
        }
    }

    void TearDown() override
    {
        s_battles.clear();
        s_survivePercent = -1;
        MapAIFixture::TearDown();
    }

    struct BattleSeen {
        int32_t attacker = 0;
        int32_t defender = 0;
    };
    static std::vector<BattleSeen> s_battles;
    static int32_t s_survivePercent;
};

std::vector<MapAIExecutorTest::BattleSeen> MapAIExecutorTest::s_battles;
int32_t MapAIExecutorTest::s_survivePercent = -1;

bool RollAtLeast(int32_t n)
{
    return NextRoll() >= n;
}

bool RollBelow(int32_t n)
{
    return NextRoll() < n;
}

} // namespace

// --- Conquest ---

TEST_F(MapAIExecutorTest, ConquestWantsFiveQuartersOfTheDefenceOnNormalLessTheDiscount)
{
    Start(LineMission(), 1);
    ScopedHook hook(g_onBattleRequested, &RecordBattle);
    // Army 45 against defence 40: too weak for 50, enough for 40 with a 20 % discount. The
    // reinforcement roll (80 or more) is skipped and the give-up roll (below 60) is met.
    const auto rolls = [] { return RollAtLeast(80) && RollBelow(60); };
    for (int16_t discount : {int16_t(0), int16_t(20)}) {
        CGoalPlan1 plan = ConquestOf(1);
        plan.forceDiscount = discount;
        SeedFor(rolls);
        const size_t before = s_battles.size();
        CPlanExecutor1 executor(plan);
        EXPECT_EQ(executor.Run(), discount != 0) << discount;
        EXPECT_EQ(s_battles.size(), before + (discount != 0 ? 1u : 0u)) << discount;
        EXPECT_EQ(plan.targetPlayer, &Player(1));
    }
}

TEST_F(MapAIExecutorTest, ConquestGivesUpOnExpertButMayStillAttackOtherwise)
{
    Start(LineMission(), 3);
    ScopedHook hook(g_onBattleRequested, &RecordBattle);
    for (uint32_t seed = 1; seed <= 15; ++seed) {
        CGoalPlan1 plan = ConquestOf(1);
        SetGameRandomSeed(seed);
        CPlanExecutor1 executor(plan);
        EXPECT_FALSE(executor.Run()) << seed;
        ExpectMoveRange();
    }
    EXPECT_TRUE(s_battles.empty());

    // On Normal a give-up roll of 60 or more attacks all the same.
    Difficulty = 1;
    CGoalPlan1 plan = ConquestOf(1);
    SeedFor([] { return RollAtLeast(80) && RollAtLeast(60); });
    CPlanExecutor1 executor(plan);
    EXPECT_TRUE(executor.Run());
    EXPECT_EQ(s_battles.size(), 1u);
}

TEST_F(MapAIExecutorTest, ConquestWeakensAComputerGarrisonOnlyAgainstAnArmyNotTwiceAsStrong)
{
    struct Case {
        int32_t archers; // force 2 each
        int32_t defenders;
    };
    // Defence 60 (30 archers): an army of 100 cuts it to two thirds, one of 130 does not.
    const Case cases[] = {{50, 20}, {65, 30}};
    for (const Case& c : cases) {
        Start(LineMission(), 1);
        ScopedHook hook(g_onBattleRequested, &RecordBattle);
        Counts(Province(1).garrison, {30, 0});
        Counts(Player(0).army, {c.archers, 0});
        CGoalPlan1 plan = ConquestOf(1);
        SetGameRandomSeed(11);
        CPlanExecutor1 executor(plan);
        EXPECT_TRUE(executor.Run());
        ASSERT_EQ(s_battles.size(), 1u);
        EXPECT_EQ(s_battles[0].defender, c.defenders) << c.archers;
        s_battles.clear();
        TearDown();
        SetUp();
    }
}

TEST_F(MapAIExecutorTest, TakenComputerCapitalKeepsAShareOfTheArmyByDifficulty)
{
    struct Case {
        uint32_t difficulty;
        int32_t keep;
    };
    const Case cases[] = {{3, 60}, {0, 30}, {1, 35}};
    for (const Case& c : cases) {
        Start(LineMission(), c.difficulty);
        Province(1).SetOwner(&Player(0));
        Player(0).armyLocation = 1;
        Counts(Player(0).army, {100, 0});
        s_survivePercent = 30;
        ScopedHook hook(g_onBattleRequested, &RecordBattle);
        CGoalPlan1 plan = ConquestOf(2);
        SetGameRandomSeed(21);
        CPlanExecutor1 executor(plan);
        EXPECT_TRUE(executor.Run());
        ASSERT_EQ(s_battles.size(), 1u);
        EXPECT_EQ(Province(2).owner, &Player(0));
        const int32_t went = s_battles[0].attacker;
        EXPECT_GT(went, 85); // a few stayed behind as a garrison
        const int32_t survived = went * 30 / 100;
        const int32_t kept = went * c.keep / 100;
        EXPECT_EQ(Player(0).army.GetAt(0)->count, kept > survived ? kept : survived) << c.difficulty;
        s_battles.clear();
        s_survivePercent = -1;
        TearDown();
        SetUp();
    }
}

TEST_F(MapAIExecutorTest, ConquestOutOfReachStepsTowardTheTarget)
{
    Start(ChainMission(), 1);
    // Bert's 3 is out of reach with one move: the next step is Anna's own 1.
    Current(0, 1);
    CGoalPlan1 plan;
    plan.targetProvince = &Province(3);
    CPlanExecutor1 toOwn(plan);
    EXPECT_TRUE(toOwn.Run());
    EXPECT_EQ(Player(0).armyLocation, 1);
    EXPECT_EQ(plan.targetProvince, &Province(1));
    EXPECT_TRUE(m_game->battles.empty());

    // From there the next step is the neutral 2: it becomes the target and is taken.
    Current(0, 1);
    plan.targetProvince = &Province(3);
    CPlanExecutor1 toNeutral(plan);
    EXPECT_TRUE(toNeutral.Run());
    EXPECT_EQ(plan.targetProvince, &Province(2));
    EXPECT_EQ(Province(2).owner, &Player(0));
    EXPECT_EQ(plan.targetPlayer, &Player(1));
    ExpectMoveRange();

    // A target that lost its owner: nothing happens.
    Province(3).SetOwner(nullptr);
    Current(0);
    plan.targetProvince = &Province(3);
    SetGameRandomSeed(4);
    CPlanExecutor1 lost(plan);
    EXPECT_FALSE(lost.Run());
    EXPECT_EQ(GetGameRandomSeed(), 4u);
}

// --- Defence ---

TEST_F(MapAIExecutorTest, DefenceNeedsAThreatStillInTheGame)
{
    Start(ChainMission(), 1);
    Current(0);
    CGoalPlan2 plan;
    plan.threatPlayer = &Player(1);
    plan.defendProvince = &Province(0);
    std::unique_ptr<CPlayerCtlBase> held(Player(1).DetachController());
    SetGameRandomSeed(8);
    CPlanExecutor2 executor(plan);
    EXPECT_FALSE(executor.Run());
    EXPECT_EQ(GetGameRandomSeed(), 8u);
    Player(1).SetController(held.release());
    plan.threatPlayer = nullptr;
    EXPECT_FALSE(executor.Run());
}

TEST_F(MapAIExecutorTest, DefenceOutOfTheThreatsReachFallsBackOnTheCapitalByChance)
{
    // Two provinces without neighbours: Bert reaches nothing of Anna's, and her capital has
    // no neighbour to draw. The capital is defended only on a first roll above 70; a second
    // roll above 80 keeps it, with no third draw.
    const std::string islands = "title Islands\n"
                                "resources gold metl ston\n"
                                "units Archer Pikeman\n"
                                "player 0\n name Anna\n capital 0\n computer 1\n army 5 5\n treasury 500 50 50\n"
                                "player 1\n name Bert\n capital 1\n computer 1\n army 5 5\n treasury 500 50 50\n"
                                "province 0\n name I0\n owner 0\n income 5 1 1\n garrison 1 1\n"
                                "province 1\n name I1\n owner 1\n income 5 1 1\n garrison 1 1\n";
    struct Case {
        bool capital;
        bool second; // the second roll above 80
        int32_t draws;
    };
    const Case cases[] = {{false, false, 1}, {true, false, 4}, {true, true, 4}};
    for (const Case& c : cases) {
        Start(islands, 1);
        Type("Archer").buyQuantity = 10;
        Type("Pikeman").buyQuantity = 10;
        Current(0);
        CGoalPlan2 plan;
        plan.threatPlayer = &Player(1);
        plan.score = 50;
        const uint32_t seed = SeedFor([&c] { return (NextRoll() > 70) == c.capital && (NextRoll() > 80) == c.second; });
        for (int32_t i = 0; i < c.draws; ++i)
            GameRandom();
        const uint32_t after = GetGameRandomSeed();
        SetGameRandomSeed(seed);
        CPlanExecutor2 executor(plan);
        EXPECT_EQ(executor.Run(), c.capital) << c.draws;
        EXPECT_EQ(GetGameRandomSeed(), after) << c.capital << c.second;
        EXPECT_EQ(Province(0).garrison.GetAt(1)->recruits > 0, c.capital) << c.capital << c.second;
        ExpectMoveRange();
        TearDown();
        SetUp();
    }
}

TEST_F(MapAIExecutorTest, DefenceFindsNothingTheThreatReachesFromNowhere)
{
    // Bert's army stands nowhere, so he reaches none of Anna's provinces: the move range
    // she computed just before must not stand in for his.
    Start(ChainMission(), 1);
    Player(1).armyLocation = CPlayer::kNoProvince;
    Ctl(1).movePoints = 3;
    Current(0);
    CGoalPlan2 plan;
    plan.threatPlayer = &Player(1);
    plan.score = 50;
    SeedFor([] { return NextRoll() <= 70; });
    GameRandom();
    const uint32_t after = GetGameRandomSeed();
    SeedFor([] { return NextRoll() <= 70; });
    CPlanExecutor2 executor(plan);
    EXPECT_FALSE(executor.Run());
    EXPECT_EQ(GetGameRandomSeed(), after);
    for (int32_t v : {0, 1}) {
        for (int32_t j = 0; j < Province(v).garrison.GetCount(); ++j)
            EXPECT_EQ(Province(v).garrison.GetAt(j)->recruits, 0) << v << j;
    }
    ExpectMoveRange();
}

TEST_F(MapAIExecutorTest, DefenceRecruitsRangedFirstAndTheRestByAScoreCappedAt50)
{
    Start(ChainMission(), 1);
    MakeArchersRanged();
    Type("Archer").buyQuantity = 10;
    Type("Pikeman").buyQuantity = 10;
    struct Seen {
        int32_t archers = 0;
        int32_t pikemen = 0;
    };
    std::vector<Seen> seen;
    const int32_t scores[] = {0, 50, 120};
    for (int32_t score : scores) {
        Current(0);
        SetTreasury(Player(0), 5000, 3500, 1500);
        CGoalPlan2 plan;
        plan.threatPlayer = &Player(1);
        plan.defendProvince = &Province(0); // the capital, with its castle
        plan.score = score;
        SeedFor([] { return NextRoll() <= 70; });
        CPlanExecutor2 executor(plan);
        EXPECT_TRUE(executor.Run());
        seen.push_back({Province(0).garrison.GetAt(0)->recruits, Province(0).garrison.GetAt(1)->recruits});
        ExpectMoveRange();
    }
    // Ranged squads of a castle: 80..100 % of a purchase whatever the score.
    EXPECT_GE(seen[0].archers, 8);
    EXPECT_LE(seen[0].archers, 10);
    EXPECT_EQ(seen[1].archers, seen[0].archers);
    EXPECT_EQ(seen[2].archers, seen[0].archers);
    // The others: nothing at score 0; 50..80 % of a purchase, halved, from 50 up.
    EXPECT_EQ(seen[0].pikemen, 0);
    EXPECT_GE(seen[1].pikemen, 2);
    EXPECT_LE(seen[1].pikemen, 4);
    EXPECT_EQ(seen[2].pikemen, seen[1].pikemen);
}

TEST_F(MapAIExecutorTest, RobberySendsWhatTheTreasuryPaysUpToTheHerosLimit)
{
    Start(ChainMission(), 1);
    CMapRules::Operations().robberyCost.SetAmount(kResGold, 10);
    CMapRules::Operations().robberyRaiders = 3; // with stealth 2: five raiders at most
    Player(0).hero.stealth = 2;
    struct Case {
        int32_t gold;
        int16_t raiders; // 0: no robbery
    };
    const Case cases[] = {{125, 5}, {35, 3}, {9, 0}};
    for (const Case& c : cases) {
        CPlayerCtl& anna = Current(0);
        anna.flags = 0;
        SetTreasury(Player(0), c.gold, 50, 50);
        CMapAI::TryRobbery(&Province(3));
        EXPECT_EQ((anna.flags & CPlayerCtl::kRobberyPending) != 0, c.raiders != 0) << c.gold;
        if (c.raiders != 0) {
            EXPECT_EQ(anna.robberyRaiders, c.raiders);
            EXPECT_EQ(anna.robberyTarget, &Player(1));
        }
    }
    // Not without the move points a robbery costs.
    CMapRules::Operations().robberyMoves = 4;
    CPlayerCtl& anna = Current(0);
    anna.flags = 0;
    SetTreasury(Player(0), 125, 50, 50);
    CMapAI::TryRobbery(&Province(3));
    EXPECT_EQ(anna.flags & CPlayerCtl::kRobberyPending, 0);

    // The richest player is robbed without a look at the move points: 3 of 5.
    SetTreasury(Player(0), 35, 50, 50);
    CMapRules::Operations().robberyMoves = 2;
    Current(0, 0);
    SeedFor([] {
        NextRoll();
        return RollAtLeast(60);
    });
    CMapAI::RobRichestPlayer(&Player(2));
    EXPECT_EQ(anna.robberyRaiders, 3);
    EXPECT_EQ(anna.robberyTarget, &Player(2));
    EXPECT_EQ(anna.movePoints, -2);
}

TEST_F(MapAIExecutorTest, RobberyAndDeceaseLeaveAProvinceTheAIHoldsItselfAlone)
{
    // Harassment picks its province before its attack roll; when that attack (or the step
    // toward the capital) has taken it, rules whose covert operations cost no moves still
    // reach the robbery and decease rolls.
    struct Case {
        int32_t province;
        bool robbed;
        int32_t gold; // left of 100: robbery 5 × 10, then decease 2 × 10
    };
    const Case cases[] = {{3, true, 30}, {1, false, 100}};
    for (const Case& c : cases) {
        Start(ChainMission(), 1);
        OperationRules& rules = CMapRules::Operations();
        rules.robberyCost.SetAmount(kResGold, 10);
        rules.robberyRaiders = 3;
        rules.robberyMoves = 0;
        rules.deceaseCost.SetAmount(kResGold, 10);
        rules.deceaseRaiders = 2;
        rules.deceaseMoves = 0;
        Player(0).hero.stealth = 2;
        CPlayerCtl& anna = Current(0, 0);
        SetTreasury(Player(0), 100, 50, 50);
        const int32_t garrison = Province(c.province).garrison.GetAt(0)->count;
        CMapAI::TryRobbery(&Province(c.province));
        CMapAI::TryDecease(&Province(c.province));
        EXPECT_EQ((anna.flags & CPlayerCtl::kRobberyPending) != 0, c.robbed) << c.province;
        EXPECT_EQ(Player(0).treasury.GetAmount(kResGold), c.gold) << c.province;
        if (!c.robbed) {
            EXPECT_EQ(Province(c.province).garrison.GetAt(0)->count, garrison);
        }
        TearDown();
        SetUp();
    }
}

TEST_F(MapAIExecutorTest, HarassmentRollsByDifficulty)
{
    // Bert's 1 next to Anna's capital is harassed; a robbery roll of 40..44 robs on Normal
    // (below 45) but not on Easy (below 40).
    for (uint32_t difficulty : {1u, 0u}) {
        Start(ChainMission(), difficulty);
        MakeArchersRanged();
        Province(1).SetOwner(&Player(1));
        CMapRules::Operations().robberyCost.SetAmount(kResGold, 10);
        CPlayerCtl& anna = Current(0);
        CGoalPlan2 plan;
        plan.threatPlayer = &Player(1);
        plan.defendProvince = &Province(0);
        SeedFor([] {
            if (NextRoll() > 70)
                return false;
            GameRandom(); // ranged squad of the castle
            GameRandom(); // the other squad
            const int32_t attack = NextRoll();
            const int32_t robbery = NextRoll();
            return attack >= 40 && robbery >= 40 && robbery < 45 && NextRoll() >= 60;
        });
        CPlanExecutor2 executor(plan);
        EXPECT_TRUE(executor.Run());
        EXPECT_EQ((anna.flags & CPlayerCtl::kRobberyPending) != 0, difficulty == 1) << difficulty;
        TearDown();
        SetUp();
    }
}

// --- Development ---

TEST_F(MapAIExecutorTest, CapitalThreatLevelWeighsEnemiesByDistance)
{
    struct Case {
        std::vector<int32_t> bert; // provinces given to Bert besides his capital 5
        int16_t level;
    };
    const Case cases[] = {
        {{1, 2, 4}, 90}, // 2 × 70 + 20 + 4, capped
        {{}, 10},        // only 5, three steps away: 4, raised
        {{4}, 24},
        {{3}, 74},
    };
    for (const Case& c : cases) {
        Start(HubMission(), 1);
        for (int32_t v : c.bert)
            Province(v).SetOwner(&Player(1));
        Current(0);
        EXPECT_EQ(CMapAI::CapitalThreatLevel(), c.level) << c.bert.size();
        ExpectMoveRange();
        TearDown();
        SetUp();
    }
}

TEST_F(MapAIExecutorTest, CastleShortfallDevelopmentAndRecruitShare)
{
    Start(ChainMission(), 1);
    Current(0);
    const int32_t most = CMapRules::Castle().catapultLimit;
    const uint8_t all = CCastle::kHasBank | CCastle::kHasMetalMine | CCastle::kHasMarket | CCastle::kHasStoneMine;
    GiveCastle(Province(1));
    CCastle& castle = Province(1).castle;
    EXPECT_EQ(CMapAI::CastleShortfall(castle), 5 * most + 6 + 2 + 8 + 8 + 8 + 7);
    Province(0).castled = 0;
    EXPECT_EQ(CMapAI::CastleDevelopment(), 0);
    castle.buildings = all;
    castle.fortifiedWalls = 1;
    castle.moat = 1;
    castle.catapults = uint8_t(most);
    EXPECT_EQ(CMapAI::CastleShortfall(castle), 0);
    EXPECT_EQ(CMapAI::CastleDevelopment(), 100);
    // The capital holds two catapults more.
    GiveCastle(Province(0));
    Province(0).castle = castle;
    Province(0).castle.province = &Province(0);
    EXPECT_EQ(CMapAI::CastleShortfall(Province(0).castle), 10);
    const int32_t m = (5 * (most + 2) + 39) + (5 * most + 39);
    EXPECT_EQ(CMapAI::CastleDevelopment(), (m - 10) * 100 / m);
    // A castle still being worked on does not count.
    Province(0).castle.pending = CCastle::kCatapult;
    EXPECT_EQ(CMapAI::CastleDevelopment(), 100);

    const int32_t shares[][2] = {{1, 30}, {3, 30}, {5, 20}, {14, 7}, {20, 7}};
    for (const auto& s : shares)
        EXPECT_EQ(CMapAI::RecruitShare(s[0]), s[1]) << s[0];
}

TEST_F(MapAIExecutorTest, UpgradeAddsACatapultOnlyOnARollAboveItsShare)
{
    for (int32_t roll : {63, 62}) {
        Start(ChainMission(), 1);
        Current(0);
        CMapRules::Castle().catapultLimit = 2;
        GiveCastle(Province(1));
        CCastle& castle = Province(1).castle;
        castle.buildings = CCastle::kHasBank | CCastle::kHasMetalMine | CCastle::kHasMarket | CCastle::kHasStoneMine;
        castle.moat = 1;
        castle.catapults = 1; // 1 × 125 / 2 = 62
        SeedFor([roll] {
            for (int32_t i = 0; i < 5; ++i) // the building rolls and the pick among four
                GameRandom();
            return NextRoll() == roll && (roll > 62 || NextRoll() < 30);
        });
        EXPECT_TRUE(CMapAI::UpgradeCastle());
        EXPECT_EQ(castle.pending, roll > 62 ? CCastle::kCatapult : CCastle::kFortWalls) << roll;
        TearDown();
        SetUp();
    }
}

TEST_F(MapAIExecutorTest, DevelopmentRebuildsALostArmyWhereItStood)
{
    Start(ChainMission(), 1);
    Player(0).armyLocation = 1;
    Counts(Player(0).army, {0, 0});
    Counts(Province(0).garrison, {0, 0});
    Counts(Province(1).garrison, {0, 0});
    Current(0);
    CGoalPlan3 plan;
    plan.action = CGoalPlan3::kDevelop;
    plan.score = 5;
    CPlanExecutor3 executor(plan);
    EXPECT_TRUE(executor.Run());
    EXPECT_EQ(plan.action, CGoalPlan3::kRebuild);
    EXPECT_EQ(plan.province, &Province(1));
    EXPECT_EQ(plan.score, 100);
    ExpectMoveRange();
}
