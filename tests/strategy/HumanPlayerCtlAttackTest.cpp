// The human player's attacks (neutral, undefended, battles with every outcome) and its part
// as a defender.

#include <string>
#include <vector>

#include "battle/BattleGlobals.h"
#include "battle/BattleSetup.h"
#include "core/PreferencesMgr.h"
#include "tests/strategy/HumanPlayerCtlFixture.h"
#include "tests/support/ArmyCounts.h"
#include "world/Hero.h"

using namespace StrategyTest;

namespace {

int32_t Units(const CArmy& army)
{
    int32_t n = 0;
    for (int32_t k = 0; k < army.GetCount(); ++k)
        n += army.GetAt(k)->count;
    return n;
}

// Every province's garrison, squad by squad.
std::vector<std::vector<int32_t>> Garrisons()
{
    std::vector<std::vector<int32_t>> all;
    for (int32_t v = 0; v < g_world->GetProvinceCount(); ++v)
        all.push_back(TestSupport::ArmyCounts(g_world->GetProvince(v)->garrison));
    return all;
}

class HumanAttackTest : public HumanPlayerCtlFixture {
protected:
    void SetUp() override
    {
        HumanPlayerCtlFixture::SetUp();
        m_game->BindHooks();
        BattleRules& battle = CMapRules::Battle();
        battle.attackCost = Gold(20);
        battle.captureExperience = 7;
        battle.undefendedCaptureExperience = 11;
        battle.catapultExperience = 100;
        battle.experienceBase = 50;
        battle.experienceFactor = 1;
        Player(0).armyLocation = 1;
        Player(1).armyLocation = 5;
        StartTurn();
        m_ui.onRequest = [this](int32_t id, void* record) {
            if (id == kUiReqBattleResult) {
                auto* result = static_cast<BattleResultRequest*>(record);
                m_won = result->won;
                m_experience = result->experience;
            }
        };
    }

    // A fresh turn for Bert: 3 moves, his army on his 3 (next to Anna's 2).
    void StartBertsTurnOnThree()
    {
        Player(1).armyLocation = 3;
        g_world->SetCurrentPlayerIndex(1);
        Ctl(1).movePoints = 3;
        Ctl(1).ComputeMoveRange();
    }

    // Bert's whole castle on 3 with three catapults and a 3/3 garrison; Anna's 10/10 army on
    // her 1 with 100 gold, in a fresh turn.
    void ReadySiegeOfThree()
    {
        Province(3).SetOwner(&Player(1));
        Counts(Province(3).garrison, {3, 3});
        Province(3).castled = 1;
        Province(3).castle.condition = 100;
        Province(3).castle.catapults = 3;
        Counts(Player(0).army, {10, 10});
        Player(0).armyLocation = 1;
        Player(0).treasury.SetAmount(kResGold, 100);
        StartTurn();
    }

    uint8_t m_won = 255;
    int32_t m_experience = -1;
};

} // namespace

TEST_F(HumanAttackTest, ConfirmedAttacksEndInTheirBranches)
{
    struct Case {
        const char* what;
        int32_t province;
        int32_t outcome; // queued for the battle double; 0 for none
        bool weak;       // Anna's army cannot win a fought battle
        int32_t ownerAfter;
        int16_t armyAfter;
        uint8_t won;     // of the result window; 255 for none
    };
    const Case cases[] = {
        {"a neutral province", 2, 0, false, 0, 2, 255},
        {"an undefended province", 3, 0, false, 0, 3, 255},
        {"a battle won", 3, kBattleFinished, false, 0, 3, 1},
        {"the defender retreats", 3, kBattleDefenderRetreated, false, 0, 3, 1},
        {"a battle lost", 3, kBattleFinished, true, 1, 0, 0},
        {"the attacker retreats", 3, kBattleAttackerRetreated, false, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Province(2).SetOwner(c.province == 2 ? nullptr : &Player(0));
        Province(3).SetOwner(&Player(1));
        if (c.outcome)
            Counts(Province(3).garrison, {5, 3});
        Counts(Player(0).army, c.weak ? std::initializer_list<int32_t>{1, 0} : std::initializer_list<int32_t>{10, 10});
        Counts(Player(1).army, {10, 10});
        Counts(Province(0).garrison, {4, 4});
        Counts(Province(4).garrison, {1, 2});
        Player(0).armyLocation = 1;
        Player(0).stats.victories = 0;
        Player(1).stats.defeats = 0;
        Player(1).stats.retreats = 0;
        Human().endTurnRequested = 0;
        Human().GetReports().Clear();
        StartTurn();
        m_won = 255;
        m_ui.seen.clear();
        if (c.outcome)
            m_game->outcomes.push_back(c.outcome);
        const int32_t experience = Player(0).hero.experience;
        const std::vector<std::vector<int32_t>> garrisons = Garrisons();

        Human().AttackProvince(&Province(c.province), 0, 1);

        EXPECT_EQ(Province(c.province).owner, &Player(c.ownerAfter));
        EXPECT_EQ(Player(0).armyLocation, c.armyAfter);
        EXPECT_EQ(m_won, c.won);
        EXPECT_EQ(Human().movePoints, 0);
        EXPECT_EQ(Human().endTurnRequested, 1);
        EXPECT_TRUE(Human().flags & CPlayerCtl::kAttacked);
        // Bert's campaign army took the garrison's place for the battle and is back.
        EXPECT_EQ(Units(Player(1).army), 20);
        EXPECT_EQ(Player(1).armyLocation, 5);
        EXPECT_EQ(Player(1).stats.retreats, c.outcome == kBattleDefenderRetreated ? 1 : 0);
        if (c.province == 2) {
            EXPECT_EQ(Player(0).hero.experience - experience, 7);
            EXPECT_EQ(Human().GetReports().GetCount(), 0);
        }
        if (c.province == 3 && !c.outcome) {
            EXPECT_EQ(m_ui.seen, std::vector<int32_t>{kUiReqMessage});
            EXPECT_EQ(Player(0).hero.experience - experience, 11);
            EXPECT_EQ(Player(0).stats.victories, 1);
            EXPECT_EQ(Player(1).stats.defeats, 1);
            ASSERT_EQ(Human().GetReports().GetCount(), 1);
            EXPECT_STREQ(Human().GetReports().GetAt(0).title.GetText(), "RepBtlWinNoDefender");
        }
        if (c.outcome) {
            ASSERT_EQ(Human().GetReports().GetCount(), 1);
            EXPECT_EQ(Human().GetReports().GetAt(0).kind, CReportList::kBattle);
            EXPECT_EQ(Player(0).stats.victories, c.won);
        }
        if (c.outcome == kBattleAttackerRetreated) {
            EXPECT_EQ(Units(Player(0).army), 10);               // half of each squad
            EXPECT_EQ(Units(Province(0).garrison), 8 + 10);     // the capital received the same
        }
        if (c.outcome == kBattleDefenderRetreated) {
            // The garrison fought in the campaign army's place, so it is what retreats: each squad
            // halved, to 4, the last neighbour of 3 Bert holds, his army being elsewhere.
            std::vector<std::vector<int32_t>> expected = garrisons;
            expected[3] = {0, 0}; // Anna's now, nothing of Bert's left behind
            expected[4] = {1 + 2, 2 + 1};
            EXPECT_EQ(Garrisons(), expected);
        }
    }
}

TEST_F(HumanAttackTest, ABattleLeftUnfinishedRestoresTheDefenceAndStopsAtOnce)
{
    m_game->outcomes.push_back(kBattleAborted);
    const int32_t gold = GoldOf(0);
    Human().AttackProvince(&Province(3), 0, 1);
    EXPECT_EQ(Units(Player(1).army), 20);
    EXPECT_EQ(Units(Province(3).garrison), 6);
    EXPECT_EQ(Province(3).owner, &Player(1));
    EXPECT_EQ(Player(0).stats.victories + Player(0).stats.defeats, 0);
    EXPECT_EQ(Human().GetReports().GetCount(), 0);
    EXPECT_EQ(m_won, 255);
    EXPECT_EQ(Human().movePoints, 3);
    EXPECT_EQ(GoldOf(0), gold);
    EXPECT_EQ(LeaveGameFlag, 1);
}

namespace {

// Where the human's army stood each time the map was told its marks changed.
std::vector<int16_t> g_marksAt;
void MarksRedrawn() { g_marksAt.push_back(g_world->GetPlayer(0)->armyLocation); }

} // namespace

// A lost attack sends the army home before its result window opens: the map is told then, so
// that the flag stands at home under the window from its first frame.
TEST_F(HumanAttackTest, ALostAttacksArmyIsShownHomeBeforeItsResult)
{
    ScopedHook<> marks(g_onRedrawMapMarks, &MarksRedrawn);
    for (int32_t outcome : {kBattleFinished, kBattleAttackerRetreated}) {
        SCOPED_TRACE(outcome);
        Province(2).SetOwner(&Player(0));
        Province(3).SetOwner(&Player(1));
        Counts(Province(3).garrison, {3, 3});
        Counts(Player(0).army, outcome == kBattleFinished ? std::initializer_list<int32_t>{1, 0}
                                                          : std::initializer_list<int32_t>{10, 10});
        Counts(Player(1).army, {10, 10});
        Player(0).armyLocation = 1;
        StartTurn();
        m_game->outcomes.push_back(outcome);
        g_marksAt.clear();
        int16_t shownAtResult = -1;
        m_ui.onRequest = [&](int32_t id, void*) {
            if (id == kUiReqBattleResult)
                shownAtResult = g_marksAt.empty() ? -1 : g_marksAt.back();
        };
        Human().AttackProvince(&Province(3), 0, 1);
        EXPECT_EQ(Player(0).armyLocation, 0);
        EXPECT_EQ(shownAtResult, 0);
    }
}

namespace {

int32_t g_catapultsLost = 0;

void SiegeBattle(BattleSetup* setup, uint8_t quick)
{
    (void)quick;
    GameHarness::FightBattle(*setup, kBattleFinished);
    if (setup->castle)
        setup->castle->catapults = uint8_t(setup->castle->catapults - g_catapultsLost);
}

} // namespace

TEST_F(HumanAttackTest, EveryCatapultDestroyedInAWonSiegeAddsItsExperience)
{
    BindFuncDelegate(g_onBattleRequested, &SiegeBattle);
    int32_t experience[2] = {0, 0};
    for (int32_t lost : {0, 2}) {
        SCOPED_TRACE(lost);
        g_catapultsLost = lost;
        ReadySiegeOfThree();
        Human().AttackProvince(&Province(3), 0, 1);
        EXPECT_EQ(m_won, 1);
        EXPECT_EQ(GoldOf(0), 80) << "the trebuchet is paid";
        experience[lost / 2] = m_experience;
    }
    EXPECT_EQ(experience[1] - experience[0], 200);
}

namespace {

int32_t g_siegeOutcome = kBattleFinished;

// A siege that leaves the castle at 40% with one catapult of its three.
void DamagingSiege(BattleSetup* setup, uint8_t)
{
    GameHarness::FightBattle(*setup, g_siegeOutcome);
    if (setup->castle) {
        setup->castle->catapults = 1;
        setup->castle->condition = 40;
    }
}

// The province panel as last told: the province, its owner, the castle's catapults and condition.
std::string g_panel;

void PanelShown(CProvince* province)
{
    g_panel = std::to_string(province->index) + " of " + (province->owner ? province->owner->name.c_str() : "none") +
              ", " + std::to_string(province->castle.catapults) + " catapults, " +
              std::to_string(province->castle.condition) + "%";
}

} // namespace

// The panels under a battle's result window show what the battle left (a quick battle leaves
// the map up all along, the castle row with it): the castle as the siege left it, the province
// with the owner it now has, won or lost.
TEST_F(HumanAttackTest, TheResultWindowOpensOverThePanelsAsTheBattleLeftThem)
{
    BindFuncDelegate(g_onBattleRequested, &DamagingSiege);
    ScopedHook<CProvince*> panel(g_onProvinceInfoChanged, &PanelShown);
    const std::string anna = Player(0).name.c_str(), bert = Player(1).name.c_str();
    const struct {
        int32_t outcome;
        std::string shown;
    } cases[] = {{kBattleFinished, "3 of " + anna + ", 1 catapults, 40%"},
                 {kBattleAttackerRetreated, "3 of " + bert + ", 1 catapults, 40%"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outcome);
        g_siegeOutcome = c.outcome;
        ReadySiegeOfThree();
        Select(3);
        std::string atResult;
        m_ui.onRequest = [&](int32_t id, void*) {
            if (id == kUiReqBattleResult)
                atResult = g_panel;
        };
        Human().AttackProvince(&Province(3), 1, 1);
        EXPECT_EQ(atResult, c.shown);
    }
}

TEST_F(HumanAttackTest, TheTrebuchetIsAskedForOnlyBeforeAStandingCastle)
{
    Province(3).castled = 1;
    Province(3).castle.condition = 100;

    // Too poor for the trebuchet: no attack.
    Player(0).treasury.SetAmount(kResGold, 10);
    m_ui.agree = {kUiReqPrepareTrebuchet, kUiReqInvasion};
    Human().AttackProvince(&Province(3), 0, 0);
    EXPECT_EQ(m_ui.seen, std::vector<int32_t>{kUiReqPrepareTrebuchet});
    EXPECT_EQ(Province(3).owner, &Player(1));
    EXPECT_EQ(Player(0).armyLocation, 1);

    // The invasion declined: no attack either.
    Player(0).treasury.SetAmount(kResGold, 100);
    m_ui.agree = {kUiReqPrepareTrebuchet};
    m_ui.seen.clear();
    Human().AttackProvince(&Province(3), 0, 0);
    EXPECT_EQ(m_ui.seen, (std::vector<int32_t>{kUiReqPrepareTrebuchet, kUiReqInvasion}));
    EXPECT_EQ(GoldOf(0), 100);

    // A scouted, undefended walled province is taken without a question, and still paid for.
    Counts(Province(3).garrison, {0, 0});
    Human().scouted.Append(3);
    m_ui.seen.clear();
    Human().AttackProvince(&Province(3), 0, 0);
    EXPECT_EQ(m_ui.seen, std::vector<int32_t>{kUiReqMessage});
    EXPECT_EQ(Province(3).owner, &Player(0));
    EXPECT_EQ(GoldOf(0), 80);
}

TEST_F(HumanAttackTest, AHumanDefenderAnswersForItsProvince)
{
    Counts(Province(2).garrison, {2, 2});
    StartBertsTurnOnThree();

    // The defence dialog cancelled: the province is given up without a battle.
    InvasionRequest asked;
    m_ui.onRequest = [&](int32_t id, void* record) {
        if (id == kUiReqDefence) {
            auto* r = static_cast<InvasionRequest*>(record);
            asked.quickAllowed = r->quickAllowed;
            asked.defenders = r->defenders;
            EXPECT_EQ(Units(*r->defenders), 4);
        }
    };
    Ctl(1).AttackProvince(&Province(2), 0, 0);
    EXPECT_EQ(m_ui.seen, (std::vector<int32_t>{kUiReqDefence, kUiReqBattleResult}));
    EXPECT_EQ(asked.quickAllowed, 1);
    EXPECT_TRUE(m_game->battles.empty());
    EXPECT_EQ(Province(2).owner, &Player(1));

    // An undefended province: a message and a lost battle in the report.
    Province(1).SetOwner(&Player(0));
    Player(0).armyLocation = 0;
    Player(1).armyLocation = 2;
    Ctl(1).flags = 0;
    Ctl(1).movePoints = 3;
    Ctl(1).ComputeMoveRange();
    m_ui.seen.clear();
    Human().GetReports().Clear();
    Ctl(1).AttackProvince(&Province(1), 0, 0);
    EXPECT_EQ(m_ui.seen, std::vector<int32_t>{kUiReqMessage});
    ASSERT_EQ(Human().GetReports().GetCount(), 1);
    EXPECT_STREQ(Human().GetReports().GetAt(0).title.GetText(), "RepBattleLost");
}

TEST_F(HumanAttackTest, AWonDefenceCountsLossesOnceAndGivesExperienceNextTurn)
{
    Counts(Province(2).garrison, {20, 20});
    StartBertsTurnOnThree();
    m_ui.agree = {kUiReqDefence};
    Ctl(1).AttackProvince(&Province(2), 0, 0);
    ASSERT_EQ(m_game->battles.size(), 1u);
    EXPECT_EQ(Province(2).owner, &Player(0));
    EXPECT_EQ(m_won, 1);
    EXPECT_EQ(Human().pendingExperience, m_experience);
    // The double's fought battle costs the winner a quarter of every squad: 5 + 5.
    EXPECT_EQ(Units(Player(0).stats.lost), 10);
    EXPECT_EQ(Units(Player(0).stats.killed), 20);
}
