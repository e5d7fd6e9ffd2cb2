// What a province offers the current player, army moves, transfers and recruit orders, the
// attack with its automatic settlement, the retreat, and the conquest of a capital.

#include <string>
#include <vector>

#include "battle/BattleGlobals.h"
#include "tests/strategy/SessionFixture.h"
#include "tests/strategy/SpyCtl.h"
#include "tests/support/ArmyCounts.h"

using namespace StrategyTest;

namespace {

class ProvinceActionsTest : public SessionFixture {
protected:
    // Anna's army stands in `at` (hers from now on) with 3 moves; Bert's army at his capital.
    void Stage(int32_t at)
    {
        Load();
        m_game->BindHooks();
        CPlayer& anna = Player(0);
        if (Province(at).owner != &anna)
            Province(at).SetOwner(&anna);
        anna.armyLocation = int16_t(at);
        Player(1).armyLocation = 5;
        Player(2).armyLocation = 7;
        CPlayerCtl& ctl = Ctl(0);
        ctl.movePoints = 3;
        ctl.ComputeMoveRange();
    }

    int32_t Gold(int32_t p) { return Player(p).treasury[0]; }
};

} // namespace

TEST_F(ProvinceActionsTest, ActionCodesAndIcons)
{
    Stage(1);
    CPlayerCtl& anna = Ctl(0);
    struct Case {
        const char* name;
        int32_t province;
        uint16_t tap;
        uint16_t operation;
        uint16_t castle;
        uint8_t icon;
    };
    const Case cases[] = {
        {"own, the army there", 1, 4, 8, 1, CPlayerCtl::kIconTransfer},
        {"own, in reach", 0, 1, 136, 1, CPlayerCtl::kIconMove},
        {"neutral, next door", 2, 2, 128, 128, CPlayerCtl::kIconAttack},
        {"foreign, far", 3, 130, 130, 128, CPlayerCtl::kIconNone},
        {"foreign capital", 5, 130, 130, 2, CPlayerCtl::kIconRobbery},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(anna.TapActionCode(&Province(c.province)), c.tap);
        EXPECT_EQ(anna.OperationActionCode(&Province(c.province)), c.operation);
        EXPECT_EQ(anna.CastleActionCode(&Province(c.province)), c.castle);
        EXPECT_EQ(anna.ActionKindFor(&Province(c.province)), c.icon);
    }
    // Null is the selected province.
    CGameSession::SelectProvinceIndex(2, 0);
    EXPECT_EQ(anna.TapActionCode(nullptr), 2);

    // After an attack, or with no units, nothing can attack or move.
    anna.flags |= CPlayerCtl::kAttacked;
    EXPECT_EQ(anna.TapActionCode(&Province(2)), 130);
    anna.flags = 0;
    Counts(Player(0).army, {0, 0});
    EXPECT_EQ(anna.TapActionCode(&Province(0)), 129);
    EXPECT_EQ(anna.TapActionCode(&Province(2)), 130);

    // Bordering Bert and scouted: an assassination; scouting before that.
    Province(2).SetOwner(&Player(0));
    EXPECT_EQ(anna.OperationActionCode(&Province(3)), 2);
    EXPECT_EQ(anna.ActionKindFor(&Province(3)), CPlayerCtl::kIconScout);
    anna.scouted.Append(3);
    EXPECT_EQ(anna.OperationActionCode(&Province(3)), 4);
    EXPECT_EQ(anna.ActionKindFor(&Province(3)), CPlayerCtl::kIconDecease);
    // The full transfer has no icon.
    Player(0).armyLocation = 1;
    EXPECT_EQ(anna.ActionKindFor(&Province(1)), CPlayerCtl::kIconTransfer);
}

TEST_F(ProvinceActionsTest, MovesSpendTheirDistanceAndStopAtForeignLand)
{
    Stage(1);
    std::vector<std::pair<Point, Point>> moves;
    static std::vector<std::pair<Point, Point>>* s_moves = &moves;
    ScopedHook moved(g_onArmyMoved, +[](uint8_t, const Point* from, const Point* to) {
        s_moves->emplace_back(*from, *to);
    });
    CPlayerCtl& anna = Ctl(0);
    anna.MoveArmyTo(&Province(0));
    EXPECT_EQ(Player(0).armyLocation, 0);
    EXPECT_EQ(anna.movePoints, 2);
    EXPECT_EQ(moves.size(), 1u);
    anna.MoveArmyTo(&Province(0)); // already there
    anna.MoveArmyTo(&Province(3)); // out of reach
    EXPECT_EQ(moves.size(), 1u);

    // Towards Bert: along the route while it is her land.
    Province(2).SetOwner(&Player(0));
    anna.MoveArmyTowards(&Province(5));
    EXPECT_EQ(Player(0).armyLocation, 2);
    EXPECT_EQ(anna.movePoints, 0);
    anna.MoveArmyTowards(&Province(0)); // no moves left
    EXPECT_EQ(Player(0).armyLocation, 2);
}

TEST_F(ProvinceActionsTest, TransfersAreBoundedAndOrdersArePaidOrRefunded)
{
    Stage(1);
    CPlayerCtl& anna = Ctl(0);
    CArmy& army = Player(0).army;
    CArmy& garrison = Province(1).garrison; // 2 archers, 0 pikemen
    SquadCounts counts;
    counts.SetSize(2);
    counts[0] = 50;  // more than the garrison holds
    counts[1] = -50; // more than the army holds
    anna.TransferUnits(&Province(1), counts);
    EXPECT_EQ(army.GetAt(0)->count, 12);
    EXPECT_EQ(garrison.GetAt(0)->count, 0);
    EXPECT_EQ(army.GetAt(1)->count, 0);
    EXPECT_EQ(garrison.GetAt(1)->count, 10);
    anna.TakeGarrisonIntoArmy();
    EXPECT_EQ(army.GetAt(1)->count, 10);
    EXPECT_EQ(garrison.GetAt(1)->count, 0);

    // 3 archers (10 gold) and 2 pikemen (5 gold, 1 metal) ordered, then one archer less.
    const int32_t gold = Gold(0);
    counts[0] = 3;
    counts[1] = 2;
    anna.SetGarrisonCounts(&Province(0), counts);
    EXPECT_EQ(Gold(0), gold - 40);
    EXPECT_EQ(Player(0).treasury[1], 48);
    counts[0] = 2;
    anna.SetGarrisonCounts(&Province(0), counts);
    EXPECT_EQ(Gold(0), gold - 30);
    EXPECT_EQ(Province(0).garrison.GetAt(0)->recruits, 2);

    // Orders for the army itself arrive at the end of the turn.
    counts[0] = 1;
    counts[1] = 0;
    anna.SetArmyRecruits(counts);
    const int32_t before = army.GetAt(0)->count;
    anna.ArriveRecruits();
    EXPECT_EQ(army.GetAt(0)->count, before + 1);
    EXPECT_EQ(Province(0).garrison.GetAt(0)->count, 4 + 2);
}

TEST_F(ProvinceActionsTest, AttacksWithoutABattle)
{
    // A neutral province: taken, no statistics, no fee.
    Stage(1);
    CMapRules::Battle().attackCost.SetAmount(kResGold, 100);
    const int32_t gold = Gold(0);
    Ctl(0).CPlayerCtl::AttackProvince(&Province(2), 1, 0);
    EXPECT_EQ(Province(2).owner, &Player(0));
    EXPECT_EQ(Player(0).armyLocation, 2);
    EXPECT_EQ(Player(0).stats.victories, 0);
    EXPECT_EQ(Gold(0), gold);
    EXPECT_EQ(Ctl(0).movePoints, 0);
    EXPECT_TRUE(Ctl(0).flags & CPlayerCtl::kAttacked);
    EXPECT_EQ(Ctl(0).lastTarget, 2);
    EXPECT_TRUE(m_game->battles.empty());

    // An undefended walled province of Bert: the siege fee, a victory and a defeat.
    Ctl(0).flags = 0;
    Ctl(0).movePoints = 3;
    Ctl(0).ComputeMoveRange();
    Counts(Province(3).garrison, {0, 0});
    Province(3).castled = 1;
    Province(3).castle.condition = 100;
    CMapRules::Battle().attackCost.SetAmount(kResGold, 100);
    Ctl(0).CPlayerCtl::AttackProvince(&Province(3), 1, 0);
    EXPECT_EQ(Province(3).owner, &Player(0));
    EXPECT_EQ(Gold(0), gold - 100);
    EXPECT_EQ(Player(0).stats.victories, 1);
    EXPECT_EQ(Player(1).stats.defeats, 1);
    EXPECT_TRUE(m_game->battles.empty());

    // Out of reach, or with a dead army: nothing at all.
    Ctl(0).movePoints = 3;
    Ctl(0).ComputeMoveRange();
    Ctl(0).flags = 0;
    Ctl(0).CPlayerCtl::AttackProvince(&Province(7), 1, 0);
    EXPECT_EQ(Province(7).owner, &Player(2));
    EXPECT_FALSE(Ctl(0).flags & CPlayerCtl::kAttacked);
}

TEST_F(ProvinceActionsTest, BattleOutcomesAndTheAutomaticSettlement)
{
    struct Case {
        const char* name;
        bool walled;
        int32_t outcome;
        int32_t archers; // Anna's army: archers (force 2) and one pikeman when `pike`
        bool pike;
        bool taken;
    };
    // Bert's defence at province 4: 100 pikemen (force 100).
    const Case cases[] = {
        {"siege left, 301 against 100", true, kBattleAborted, 150, true, true},
        {"siege left, 300 against 100", true, kBattleAborted, 150, false, false},
        {"open field left, 101 against 100", false, kBattleAborted, 50, true, true},
        {"open field left, 100 against 100", false, kBattleAborted, 50, false, false},
        {"fought, the stronger wins", false, kBattleFinished, 60, false, true},
        {"attacker retreated", false, kBattleAttackerRetreated, 60, false, false},
        {"defender retreated", false, kBattleDefenderRetreated, 10, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage(3);
        Counts(Province(4).garrison, {0, 100});
        Province(4).castled = c.walled ? 1 : 0;
        Province(4).castle.condition = c.walled ? 100 : 0;
        Counts(Player(0).army, {c.archers, c.pike ? 1 : 0});
        m_game->outcomes.push_back(c.outcome);
        Ctl(0).CPlayerCtl::AttackProvince(&Province(4), 1, 0);
        ASSERT_EQ(m_game->battles.size(), 1u);
        EXPECT_EQ(m_game->battles[0].fieldKind, c.walled ? 1 : 0);
        EXPECT_EQ(Province(4).owner == &Player(0), c.taken);
        EXPECT_EQ(Player(0).stats.victories, c.taken ? 1 : 0);
        EXPECT_EQ(Player(1).stats.victories, c.taken ? 0 : 1);
        // The defence went back to its places: Bert's army is his campaign army again.
        EXPECT_EQ(Player(1).army.GetAt(0)->count + Player(1).army.GetAt(1)->count, 20);
        EXPECT_EQ(Player(0).armyLocation, c.taken ? 4 : 0); // in the province, or back at her capital
        EXPECT_EQ(LeaveGameFlag, c.outcome == kBattleAborted ? 1 : 0);
        TearDown();
        SetUp();
    }
}

TEST_F(ProvinceActionsTest, RetreatsKeepHalfAndPlaceTheRest)
{
    // The attacker retreats: half stays with the army at the capital, and the capital's
    // garrison receives the same numbers again.
    Stage(3);
    Counts(Province(4).garrison, {0, 100});
    Counts(Player(0).army, {41, 7});
    Counts(Province(0).garrison, {4, 4});
    m_game->outcomes.push_back(kBattleAttackerRetreated);
    Ctl(0).CPlayerCtl::AttackProvince(&Province(4), 1, 0);
    EXPECT_EQ(Player(0).armyLocation, 0);
    EXPECT_EQ(Player(0).army.GetAt(0)->count, 20);
    EXPECT_EQ(Player(0).army.GetAt(1)->count, 3);
    EXPECT_EQ(Province(0).garrison.GetAt(0)->count, 4 + 20);
    EXPECT_EQ(Province(0).garrison.GetAt(1)->count, 4 + 3);
    EXPECT_EQ(Player(0).stats.retreats, 1);

    // A garrison retreats to the first of its province's neighbours, searched from the last
    // entry, that its owner holds, and to its owner's capital when none is: province 4 lists
    // 3, 5 and 6. Bert's capital is the free province 2, away from them.
    struct Case {
        const char* name;
        int32_t from;                   // where Anna attacks from
        int32_t owner3, owner5, owner6; // players
        int32_t receiver;
    };
    const Case cases[] = {
        {"5 alone is Bert's", 3, 0, 1, 2, 5},
        {"5 and 6 are Bert's: the last listed", 3, 0, 1, 1, 6},
        {"3 alone is Bert's: the first listed", 6, 1, 2, 0, 3},
        {"none is Bert's: his capital", 3, 0, 2, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Stage(c.from);
        Province(3).SetOwner(&Player(c.owner3));
        Province(5).SetOwner(&Player(c.owner5));
        Province(6).SetOwner(&Player(c.owner6));
        Province(2).SetOwner(&Player(1));
        Player(1).capital = 2;
        Player(1).armyLocation = 2;
        Counts(Province(2).garrison, {1, 1});
        Counts(Province(4).garrison, {10, 3});
        std::vector<std::vector<int32_t>> before;
        for (int32_t p = 0; p < g_world->GetProvinceCount(); ++p)
            before.push_back(TestSupport::ArmyCounts(Province(p).garrison));
        m_game->outcomes.push_back(kBattleDefenderRetreated);
        Ctl(0).CPlayerCtl::AttackProvince(&Province(4), 1, 0);
        EXPECT_EQ(Province(4).owner, &Player(0));
        EXPECT_EQ(Player(1).stats.retreats, 1);
        // Half of each squad (10 and 3) reaches the receiver; no other garrison changes.
        for (int32_t p = 0; p < g_world->GetProvinceCount(); ++p) {
            if (p == 4)
                continue;
            std::vector<int32_t> expected = before[size_t(p)];
            if (p == c.receiver) {
                expected[0] += 5;
                expected[1] += 1;
            }
            EXPECT_EQ(TestSupport::ArmyCounts(Province(p).garrison), expected) << "province " << p;
        }
    }
}

TEST_F(ProvinceActionsTest, ALostArmyGoesHomeEmpty)
{
    Stage(3);
    Counts(Province(4).garrison, {0, 100});
    Counts(Player(0).army, {5, 0});
    Counts(Province(0).garrison, {4, 4});
    Ctl(0).CPlayerCtl::AttackProvince(&Province(4), 1, 0);
    EXPECT_FALSE(Player(0).army.IsAlive());
    EXPECT_EQ(Player(0).armyLocation, 0);
    EXPECT_EQ(Province(0).garrison.GetAt(0)->count, 4);
    EXPECT_EQ(Player(1).stats.killed.GetForce(), 5 * 2); // her five archers
    EXPECT_EQ(Player(0).stats.lost.GetForce(), 5 * 2);
}

namespace {

void LogMarks() { g_log.push_back(Named("marks, army at ", g_world->GetPlayer(0)->armyLocation)); }

} // namespace

// A computer's army beaten off a human's province is home before the defender's result window
// opens over the map: the map is told then, so that its flag stands at home from the first frame.
TEST_F(ProvinceActionsTest, ARepelledArmyIsShownHomeBeforeTheDefendersResult)
{
    for (int32_t outcome : {kBattleFinished, kBattleAttackerRetreated}) {
        SCOPED_TRACE(outcome);
        Stage(3);
        SpyCtl::Install(Player(1), true);
        Counts(Province(4).garrison, {0, 100});
        Counts(Player(0).army, {5, 0});
        m_game->outcomes.push_back(outcome);
        ScopedHook<> marks(g_onRedrawMapMarks, &LogMarks);
        g_log.clear();
        Ctl(0).CPlayerCtl::AttackProvince(&Province(4), 1, 0);
        const std::vector<std::string> expected{"marks, army at 0", "defended"};
        std::vector<std::string> seen;
        for (const std::string& line : g_log)
            if (line.rfind("marks", 0) == 0)
                seen.push_back(line);
            else if (line.find("defended") != std::string::npos)
                seen.push_back("defended");
        ASSERT_GE(seen.size(), 2u);
        EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + 2), expected);
        TearDown();
        SetUp();
    }
}

TEST_F(ProvinceActionsTest, TakingACapitalConquersThePlayer)
{
    for (bool human : {false, true}) {
        SCOPED_TRACE(human);
        Stage(4);
        if (human)
            Player(1).human = 1;
        CCastle& castle = Province(5).castle;
        castle.catapults = 5;
        castle.buildings = CCastle::kHasMarket | CCastle::kHasBank;
        castle.guildLevel = 2;
        castle.capital = 1;
        Ctl(0).TakeProvince(&Province(5));
        for (int32_t v : {3, 5})
            EXPECT_EQ(Province(v).owner, &Player(0)) << v;
        EXPECT_EQ(Player(1).GetController(), nullptr);
        EXPECT_EQ(castle.catapults, 2);
        EXPECT_EQ(castle.buildings, 0);
        EXPECT_EQ(castle.guildLevel, 0);
        EXPECT_EQ(castle.capital, 0);
        EXPECT_EQ(m_game->gameEnds.size(), human ? 1u : 0u);
        TearDown();
        SetUp();
    }
}
