// The human player's commands, turn, level-ups, covert operations, army and castle orders:
// what each asks through the UI requests and what a confirmed or declined answer does.

#include <functional>
#include <string>
#include <vector>

#include "core/PreferencesMgr.h"
#include "tests/strategy/HumanPlayerCtlFixture.h"
#include "world/Hero.h"

using namespace StrategyTest;

namespace {

// Each test starts from the fixture's state: Anna's turn begun with 3 moves, province 2 hers,
// every covert operation allowed, and every UI request going to the double `m_ui`, which records
// the ids in `seen`.
class HumanPlayerCtlTest : public HumanPlayerCtlFixture {};

// Lets a case name its expected request ids inline; `Ids({})` is the empty list, so comparing it
// with `m_ui.seen` checks that nothing was asked.
std::vector<int32_t> Ids(std::initializer_list<int32_t> ids)
{
    return std::vector<int32_t>(ids);
}

// What the panels were last told: the treasury's gold and the current player's move points.
int32_t g_shownGold = -1;
// -1 means "not told since reset"; the price test resets both values before each case, so a value
// left from an earlier case cannot pass.
int32_t g_shownMoves = -1;
// A null set records -1, the same as nothing shown.
void ShowTreasury(CResourceSet* set) { g_shownGold = set ? set->GetAmount(kResGold) : -1; }
void ShowMovePoints()
{
    // Read when the hook fires, so it records the moves of whichever control is current at that
    // moment, not the one current when the hook was bound.
    const CPlayerCtl* ctl = GetCurrentPlayerCtl();
    g_shownMoves = ctl ? ctl->GetMovePoints() : -1;
}

} // namespace

// A tap on a province runs the first action that applies to it. The cases cover the army's own
// province, an own province in reach, a defended enemy one in reach, and a capital out of reach
// that can only be robbed.
TEST_F(HumanPlayerCtlTest, ATapTakesTheFirstPossibleActionOfTheProvince)
{
    struct Case {
        const char* what;
        int32_t province;
        std::vector<int32_t> requests;
        int16_t armyAfter;
    };
    const Case cases[] = {
        {"the army's own province: transfer", 0, Ids({kUiReqTransfer}), 0},
        {"an own province in reach: the army moves", 1, Ids({}), 1},
        {"a defended enemy province in reach: the attack question", 3, Ids({kUiReqInvasion}), 0},
        // Out of reach, not on her border, but a capital she can rob.
        {"an enemy capital that can only be robbed", 5, Ids({kUiReqRobbery}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The second case moves the army to 1, so the army and the turn are put back before every
        // case.
        Player(0).armyLocation = 0;
        StartTurn();
        m_ui.seen.clear();
        CGameSession::TapProvince(uint8_t(c.province));
        EXPECT_EQ(m_ui.seen, c.requests);
        EXPECT_EQ(Player(0).armyLocation, c.armyAfter);
    }
}

TEST_F(HumanPlayerCtlTest, TheEndTurnQuestionNeedsTheAffirmativeAnswer)
{
    struct Case {
        uint8_t confirmations;
        bool bound;
        uint32_t answer;
        bool ends;
    };
    // Traced: with no confirmations the turn ends unasked; with confirmations, answer 3 ends it,
    // answer 1 does not, and a question the handler leaves unanswered does not end it either.
    const Case cases[] = {{0, false, 0, true}, {1, true, 3, true}, {1, true, 1, false}, {1, false, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.confirmations) << " " << c.bound << " " << c.answer);
        Prefs.Confirmations = c.confirmations;
        Human().endTurnRequested = 0;
        m_ui.seen.clear();
        // The handler copies the record's fields here so they can still be checked after
        // `MapCommand` returns.
        MessageRequest asked;
        m_ui.onRequest = [&](int32_t id, void* record) {
            if (id != kUiReqMessage)
                return;
            auto* message = static_cast<MessageRequest*>(record);
            asked.title = message->title;
            asked.text = message->text;
            asked.buttons = message->buttons;
            if (c.bound)
                message->answer = c.answer;
        };
        // Command 16 is the end-turn command, as the exits of the turn test also use it.
        CGameSession::MapCommand(16);
        EXPECT_EQ(Human().endTurnRequested != 0, c.ends);
        if (c.confirmations) {
            EXPECT_EQ(m_ui.seen, Ids({kUiReqMessage}));
            EXPECT_STREQ(asked.title.GetText(), "EndTurn");
            EXPECT_STREQ(asked.text.GetText(), "EndTurnMsg");
            EXPECT_EQ(asked.buttons, 3u);
        } else {
            EXPECT_TRUE(m_ui.seen.empty());
        }
    }
}

// One pumped turn for each exit. Before waiting it must show the theft message, the robbery
// failure, the deceased message with its report, and the empty-camp notice. Then it waits with bit
// 16 of the session state set until the exit acts.
TEST_F(HumanPlayerCtlTest, TheTurnShowsItsNoticesInOrderThenWaitsUntilOneOfThreeExits)
{
    // Binds the frame pump, so the waiting loop in `PrepareTurn` runs `m_game->script` once per
    // frame.
    m_game->BindHooks(); // the pump
    std::vector<uint32_t> states;
    // The hook below is a lambda without captures, so it reaches the local vector through this
    // static pointer. The pointer is cleared at the end so later state changes write nowhere.
    static std::vector<uint32_t>* s_states = nullptr;
    s_states = &states;
    // Records only bit 16 of the first state word on each change; the expected {16, 0} means it is
    // set once on waiting and cleared once on the exit.
    ScopedHook<const uint32_t*> spy(g_onSessionStateChanged, [](const uint32_t* words) {
        if (s_states)
            s_states->push_back(words[0] & 16);
    });

    struct Exit {
        const char* what;
        std::function<void()> act;
    };
    const Exit exits[] = {
        {"the end-turn command", [] { CGameSession::MapCommand(16); }},
        {"the player is stopped", [this] { Human().flags |= CPlayerCtl::kStop; }},
        {"the game is left", [] { CGameSession::RequestLeave(); }},
    };
    for (const Exit& exit : exits) {
        SCOPED_TRACE(exit.what);
        // The previous exit may have set the leave flag or the stop flag, so both are cleared
        // before the next run.
        LeaveGameFlag = 0;
        Prefs.ShowReports = 1;
        TurnNumber = 1;
        CHumanPlayerCtl& anna = Human();
        anna.flags = 0;
        // A failed robbery still pending, with 40 stolen from Anna: this should bring the theft
        // message and the failure window. Both values must be zero afterwards.
        anna.stolenTotal = 40;
        anna.robberyResultPending = 1;
        anna.robberySucceeded = 0;
        CArmy losses;
        losses.Assign(Province(1).garrison);
        // Losses of {2, 1} in province 1 give a deceased message. Province 2's entry, with its
        // garrison unchanged, gives none, so exactly one deceased message is expected.
        Counts(losses, {2, 1});
        anna.GetReports().AddDeceased(Province(1), losses);
        anna.GetReports().AddDeceased(Province(2), Province(2).garrison); // no losses: no message
        // An emptied army is what brings up the "EmptyCampT" notice at the end of the list.
        Counts(Player(0).army, {0, 0});

        std::vector<std::string> titles;
        m_ui.seen.clear();
        m_ui.onRequest = [&](int32_t id, void* record) {
            if (id == kUiReqMessage)
                titles.push_back(static_cast<MessageRequest*>(record)->title.GetText());
        };
        states.clear();
        uint32_t waitingFrames = 0;
        // Runs on each pumped frame. The exit acts on the first frame, so exactly one frame is
        // counted with the waiting bit set.
        m_game->script = [&] {
            waitingFrames += (g_sessionState[0] & 16) != 0;
            exit.act();
        };
        anna.PrepareTurn();
        m_game->script = nullptr;

        // The order is checked as well as the set: theft message, robbery failure, deceased
        // message, its report, then the empty-camp notice.
        EXPECT_EQ(m_ui.seen, Ids({kUiReqMessage, kUiReqRobberyFailure, kUiReqMessage, kUiReqReport, kUiReqMessage}));
        EXPECT_EQ(titles, (std::vector<std::string>{"TheftMsgT", "DeceasedMsgT", "EmptyCampT"}));
        EXPECT_EQ(anna.stolenTotal, 0);
        EXPECT_EQ(anna.robberyResultPending, 0);
        EXPECT_EQ(waitingFrames, 1u);
        EXPECT_EQ(states, (std::vector<uint32_t>{16, 0}));
        EXPECT_EQ(g_sessionState[0] & 16, 0u);
    }
    s_states = nullptr;
}

TEST_F(HumanPlayerCtlTest, ALevelUpAsksForSkillsAndTakesOnlyASpendingOfThePoints)
{
    CHero& hero = Player(0).hero;
    // A level that already matches the experience leaves nothing to apply, so `ApplyLevel` must
    // show nothing.
    hero.level = uint8_t(LevelFromExperience(hero.experience));
    Human().ApplyLevel();
    EXPECT_TRUE(m_ui.seen.empty()) << "the same level shows nothing";

    // Reaching the next level's experience creates pending level-ups. `points` is the count the
    // skills window must be told.
    hero.experience = hero.GetNextLevelExperience();
    const int32_t points = hero.GetPendingLevelUps();
    ASSERT_GT(points, 0);
    struct Case {
        const char* what;
        int32_t battle, builder, stealth;
        bool taken;
    };
    // The base skills, put back before every case. A taken case leaves the raised skills on the
    // hero.
    const uint8_t b = hero.battle;
    const uint8_t u = hero.builder;
    const uint8_t s = hero.stealth;
    // Only the first case is taken. The second keeps the total but lowers builder by one and puts
    // 1 more into battle. The third spends one point more than there are. Every case confirms, so
    // a rejection comes from the values alone.
    const Case cases[] = {
        {"the points spent", b + points, u, s, true},
        {"a skill falls", b + points + 1, u - 1, s, false},
        {"more than the points", b + points, u + 1, s, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Level 1 again, so every case starts with the level-up still to apply.
        hero.level = 1;
        hero.battle = b;
        hero.builder = u;
        hero.stealth = s;
        m_ui.seen.clear();
        std::string title;
        m_ui.onRequest = [&](int32_t id, void* record) {
            if (id == kUiReqMessage)
                title = static_cast<MessageRequest*>(record)->title.GetText();
            if (id != kUiReqSkills)
                return;
            auto* skills = static_cast<SkillsRequest*>(record);
            EXPECT_EQ(skills->points, points);
            skills->battle = uint8_t(c.battle);
            skills->builder = uint8_t(c.builder);
            skills->stealth = uint8_t(c.stealth);
            skills->confirmed = 1;
        };
        Human().ApplyLevel();
        EXPECT_EQ(m_ui.seen, Ids({kUiReqMessage, kUiReqSkills}));
        EXPECT_EQ(title, "NextLevelT");
        EXPECT_EQ(hero.battle, c.taken ? c.battle : b);
        EXPECT_EQ(hero.builder, c.taken ? c.builder : u);
    }
}

// With only the market built, each castle command asks only for what is missing. The market bit 64
// asks nothing. A missing building (128) asks to add it. Completing asks, and so does demolishing.
// The combined bits 3 and bit 4096 ask nothing. Bit 512 asks at guild level 3 but not at 4.
TEST_F(HumanPlayerCtlTest, ProvinceCommandsAskOnlyForWhatIsNotThere)
{
    CCastle& castle = Province(0).castle;
    castle.buildings = CCastle::kHasMarket;
    struct Case {
        uint32_t bit;
        uint8_t guild;
        std::vector<int32_t> requests;
    };
    const Case cases[] = {
        {512, 3, Ids({kUiReqAddBuilding})}, {512, 4, Ids({})},          {64, 0, Ids({})},
        {128, 0, Ids({kUiReqAddBuilding})}, {1, 0, Ids({kUiReqCompleteCastle})},
        {4, 0, Ids({kUiReqDemolishCastle})}, {3, 0, Ids({})},           {4096, 0, Ids({})},
    };
    Select(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bit);
        castle.guildLevel = c.guild;
        m_ui.seen.clear();
        CGameSession::CastleCommand(c.bit);
        EXPECT_EQ(m_ui.seen, c.requests);
    }
    // Province 1 has no castle, so even the completion command asks nothing there.
    Select(1); // no castle
    m_ui.seen.clear();
    CGameSession::CastleCommand(1);
    EXPECT_TRUE(m_ui.seen.empty());
}

TEST_F(HumanPlayerCtlTest, CastleOrdersArePricedAndActOnlyWhenAffordableAndConfirmed)
{
    // Round prices, so each case's cost can be traced. For example, completing a castle at 40 %
    // with builder 1 costs 100 × 60 / 100 = 60.
    CastleRules& rules = CMapRules::Castle();
    rules.castleCost = Gold(100);
    rules.moatCost = Gold(30);
    rules.catapultCost = Gold(40);
    rules.fortWallsCost = Gold(50);
    rules.marketCost = Gold(20);
    CHero& hero = Player(0).hero;
    struct Case {
        const char* what;
        int32_t province;
        uint8_t condition;
        uint8_t builder;
        uint32_t bit; // 0: the build order of the castle action
        int32_t request;
        int32_t cost;
        uint8_t value1;
        uint8_t value2;
        int32_t value3;
    };
    const Case cases[] = {
        {"complete at 40 %", 0, 40, 1, 1, kUiReqCompleteCastle, 60, 60, 2, 0},
        {"repair at 100 %", 0, 100, 0, 2, kUiReqRepairCastle, 100, 100, 0, 0},
        {"repair at 0 %", 0, 0, 0, 2, kUiReqRepairCastle, 0, 0, 0, 0},
        {"build with builder 0", 1, 0, 0, 0, kUiReqBuildCastle, 104, 7, 0, 15},
        {"build with builder 17", 1, 0, 17, 0, kUiReqBuildCastle, 36, 1, 0, 100},
        // Builder 1: the discount leaves the price as it is.
        {"dig the moat", 0, 100, 1, 8, kUiReqDigMoat, 30, 1, 0, 0},
        {"add a catapult", 0, 100, 1, 16, kUiReqAddCatapult, 40, 1, 0, 0},
        {"add fortified walls", 0, 100, 1, 32, kUiReqAddWalls, 50, 1, 0, 0},
        {"add a market", 0, 100, 1, 64, kUiReqAddBuilding, 20, 1, 0, 1},
    };
    for (const Case& c : cases) {
        // Each case runs with 1000 gold, above every price, and with 10, below every price except
        // the free repair at 0 %.
        for (int32_t treasury : {1000, 10}) {
            SCOPED_TRACE(testing::Message() << c.what << ", treasury " << treasury);
            // The build case castles province 1, so the castle flags, the condition and the
            // pending order are put back before each run.
            Province(1).castled = 0;
            Province(0).castled = 1;
            Province(0).castle.condition = c.condition;
            Province(0).castle.pending = CCastle::kNone;
            hero.builder = c.builder;
            Player(0).treasury.SetAmount(kResGold, treasury);
            CostConfirmRequest asked;
            // The double always agrees. Whether gold is spent must depend only on the affordable
            // flag that the order computes.
            m_ui.agree = {c.request};
            m_ui.onRequest = [&](int32_t id, void* record) {
                if (id != c.request)
                    return;
                auto* r = static_cast<CostConfirmRequest*>(record);
                asked.affordable = r->affordable;
                asked.value1 = r->value1;
                asked.value2 = r->value2;
                asked.value3 = r->value3;
                asked.cost = r->cost;
                asked.left = r->left;
            };
            Select(c.province);
            // Bit 0 marks the castle action of the map (command 8). On province 1, which has no
            // castle, that action is the build order.
            if (c.bit)
                CGameSession::CastleCommand(c.bit);
            else
                CGameSession::MapCommand(8);
            EXPECT_EQ(asked.cost[0], c.cost);
            EXPECT_EQ(asked.value1, c.value1);
            EXPECT_EQ(asked.value2, c.value2);
            EXPECT_EQ(asked.value3, c.value3);
            // Example: the market (20) with 10 gold is not affordable, so `left` is 0 and the gold
            // stays at 10. With 1000 gold, `left` and the treasury both become 980.
            const bool affordable = treasury >= c.cost;
            EXPECT_EQ(asked.affordable, affordable ? 1 : 0);
            EXPECT_EQ(asked.left[0], affordable ? treasury - c.cost : 0);
            EXPECT_EQ(GoldOf(0), affordable ? treasury - c.cost : treasury);
            // Province 1 gains its castle only when the build was affordable.
            if (c.bit == 0) {
                EXPECT_EQ(Province(1).castled, affordable ? 1 : 0);
            }
        }
    }

    // Demolishing at condition 0 gives nothing back.
    Select(0);
    Province(0).castled = 1;
    Province(0).castle.condition = 0;
    Player(0).treasury.SetAmount(kResGold, 50);
    DemolishRequest refund;
    m_ui.agree = {kUiReqDemolishCastle};
    m_ui.onRequest = [&](int32_t id, void* record) {
        if (id == kUiReqDemolishCastle)
            refund.refund = static_cast<DemolishRequest*>(record)->refund;
    };
    // Even with the demolition agreed, a castle at condition 0 refunds 0: the castle goes and the
    // gold stays at 50.
    CGameSession::CastleCommand(4);
    EXPECT_EQ(refund.refund[0], 0);
    EXPECT_EQ(Province(0).castled, 0);
    EXPECT_EQ(GoldOf(0), 50);
}

TEST_F(HumanPlayerCtlTest, ScoutingAsksAgainAfterEachFailureWhileItCanPay)
{
    const int32_t chance = CMapRules::GetScoutChance(Player(0).hero, Player(1).hero);
    // Rolls run from 0 to 100; a roll below the scout chance succeeds.
    auto fails = [chance](int32_t r) { return r >= chance; };
    auto succeeds = [chance](int32_t r) { return r < chance; };
    Select(3);

    // Three failures pay for three tries; then the treasury is short and the loop ends.
    Player(0).treasury.SetAmount(kResGold, 60);
    m_ui.agree = {kUiReqScout};
    // Seeded so that the first three rolls all fail.
    ASSERT_TRUE(SeedWithRolls("three rolls from " + std::to_string(chance), fails, fails, fails));
    CGameSession::MapCommand(4);
    EXPECT_EQ(m_ui.seen, Ids({kUiReqScout, kUiReqScoutFailure, kUiReqScout, kUiReqScoutFailure, kUiReqScout,
                              kUiReqScoutFailure}));
    EXPECT_EQ(GoldOf(0), 0);

    // A failure, then the player declines.
    Player(0).treasury.SetAmount(kResGold, 100);
    m_ui.seen.clear();
    int32_t asked = 0;
    m_ui.onRequest = [&](int32_t id, void* record) {
        // Declines the second question, so only one try is paid: 100 goes to 80.
        if (id == kUiReqScout && ++asked == 2)
            static_cast<ScoutRequest*>(record)->confirmed = 0;
    };
    ASSERT_TRUE(SeedWithRolls("a roll from " + std::to_string(chance), fails));
    CGameSession::MapCommand(4);
    EXPECT_EQ(m_ui.seen, Ids({kUiReqScout, kUiReqScoutFailure, kUiReqScout}));
    EXPECT_EQ(GoldOf(0), 80);

    // A success shows the garrison and Bert's army standing there.
    Player(1).armyLocation = 3;
    m_ui.seen.clear();
    int32_t seenUnits = 0;
    m_ui.onRequest = [&](int32_t id, void* record) {
        if (id == kUiReqScoutSuccess)
            seenUnits = static_cast<ScoutReport*>(record)->army->GetAt(0)->count;
    };
    ASSERT_TRUE(SeedWithRolls("a roll below " + std::to_string(chance), succeeds));
    CGameSession::MapCommand(4);
    EXPECT_EQ(m_ui.seen, Ids({kUiReqScout, kUiReqScoutSuccess}));
    EXPECT_EQ(seenUnits, 3 + 10);
    // A success marks province 3 as scouted for Anna, and that changes what command 4 does next.
    EXPECT_TRUE(Human().IsScouted(Province(3)));

    // Too poor to try at all.
    Player(0).treasury.SetAmount(kResGold, 5);
    m_ui.seen.clear();
    // Province 3 is scouted now, so command 4 is the assassination. At 5 gold it asks nothing.
    CGameSession::MapCommand(4); // now an assassination: scouted
    // Emptying the scouted list turns command 4 back into scouting. Through the map command that
    // asks nothing either at 5 gold; only a direct `AskScout` reports the shortage.
    Human().scouted.SetSize(0);
    CGameSession::MapCommand(4);
    EXPECT_EQ(m_ui.seen, Ids({}));
    Human().AskScout();
    EXPECT_EQ(m_ui.seen, Ids({kUiReqNotEnoughResources}));
}

TEST_F(HumanPlayerCtlTest, ARobberyResultGoesToItsWindowAndTheReport)
{
    struct Case {
        uint8_t succeeded;
        int32_t amount;
        int32_t request;
        int32_t entries;
    };
    // A success with loot gets the success window and a report entry. A success with 0 gets the
    // empty window and an entry. A failure gets only its window. Every case must clear the pending
    // flag.
    const Case cases[] = {{1, 30, kUiReqRobberySuccess, 1}, {1, 0, kUiReqRobberyEmpty, 1}, {0, 0, kUiReqRobberyFailure, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        CHumanPlayerCtl& anna = Human();
        anna.GetReports().Clear();
        anna.robberyResultPending = 1;
        anna.robberySucceeded = c.succeeded;
        anna.stolenAmount = c.amount;
        anna.robbedPlayerName = "Bert";
        m_ui.seen.clear();
        anna.ShowRobberyResult();
        EXPECT_EQ(m_ui.seen, Ids({c.request}));
        EXPECT_EQ(anna.GetReports().GetCount(), c.entries);
        EXPECT_EQ(anna.robberyResultPending, 0);
    }

    // The robbery itself: ordered in Anna's turn, carried out when Bert's begins.
    Player(1).treasury.SetAmount(kResGold, 200);
    // Province 5 is Bert's capital out of reach, so command 8 there is the robbery order.
    Select(5);
    m_ui.agree = {kUiReqRobbery};
    int32_t raiderPrice = -1;
    m_ui.onRequest = [&](int32_t id, void* record) {
        if (id == kUiReqRobbery)
            raiderPrice = static_cast<RobberyRequest*>(record)->raiderPrice;
    };
    CGameSession::MapCommand(8);
    EXPECT_EQ(raiderPrice, CMapRules::Operations().robberyCost.GetAmount(kResGold)) << "the gold of one raider";
    EXPECT_GT(raiderPrice, 0);
    // Ordering a robbery only sets it pending and ends Anna's turn; nothing is stolen yet.
    EXPECT_TRUE(Human().flags & CPlayerCtl::kRobberyPending);
    EXPECT_EQ(Human().endTurnRequested, 1);
    // Seeded so the first roll, below 15, gives the success this case expects.
    ASSERT_TRUE(SeedWithRolls("a roll below 15", [](int32_t r) { return r < 15; }));
    // The robbery is carried out when Bert's turn begins. The result goes to Anna's control, and
    // Bert's stolen total matches Anna's loot.
    Ctl(1).BeginTurn();
    EXPECT_EQ(Human().robberyResultPending, 1);
    EXPECT_EQ(Human().robberySucceeded, 1);
    EXPECT_STREQ(Human().robbedPlayerName.GetText(), "Bert");
    EXPECT_EQ(Ctl(1).stolenTotal, Human().stolenAmount);
    EXPECT_GT(Human().stolenAmount, 0);
}

TEST_F(HumanPlayerCtlTest, AnAssassinationAsksTwiceAndReportsItsExperience)
{
    Select(3);
    // Short of one raider's price.
    Player(0).treasury.SetAmount(kResGold, 5);
    // At 5 gold, short of one raider's price, only the shortage notice comes up.
    Human().AskDecease();
    EXPECT_EQ(m_ui.seen, Ids({kUiReqNotEnoughResources}));

    // Confirmed, but the end of the turn is declined: nothing happens.
    Player(0).treasury.SetAmount(kResGold, 100);
    // With confirmations on, an agreed assassination also asks to end the turn. Declining that
    // leaves every world byte unchanged.
    Prefs.Confirmations = 1;
    m_ui.agree = {kUiReqDecease};
    m_ui.seen.clear();
    const std::vector<uint8_t> before = World();
    Human().AskDecease();
    EXPECT_EQ(m_ui.seen, Ids({kUiReqDecease, kUiReqMessage}));
    EXPECT_EQ(World(), before);

    // Carried out.
    m_ui.agree = {kUiReqDecease, kUiReqMessage};
    m_ui.seen.clear();
    int32_t experience = -1;
    m_ui.onRequest = [&](int32_t id, void* record) {
        if (id == kUiReqDeceaseSuccess)
            experience = static_cast<DeceaseResult*>(record)->experience;
    };
    const int32_t heroBefore = Player(0).hero.experience;
    // Seeded with a roll below 15 so the assassination succeeds.
    ASSERT_TRUE(SeedWithRolls("a roll below 15", [](int32_t r) { return r < 15; }));
    Human().AskDecease();
    EXPECT_EQ(m_ui.seen, Ids({kUiReqDecease, kUiReqMessage, kUiReqDeceaseSuccess}));
    // The experience in the result window must equal the hero's actual gain.
    EXPECT_EQ(experience, Player(0).hero.experience - heroBefore);
    EXPECT_GT(experience, 0);
    EXPECT_EQ(Human().endTurnRequested, 1);
    // The newest report entry must be the own-assassination kind.
    EXPECT_EQ(Human().GetReports().GetAt(Human().GetReports().GetCount() - 1).kind, CReportList::kOwnDecease);
}

// An operation's price shows in the panels before its result window comes up over them.
TEST_F(HumanPlayerCtlTest, AnOperationsPriceShowsBeforeItsResult)
{
    // The panels' hooks record what they were last told, so the result handler can compare them
    // with the real values.
    BindFuncDelegate(g_onTreasuryChanged, &ShowTreasury);
    BindFuncDelegate(g_onMovePointsChanged, &ShowMovePoints);
    const int32_t scoutChance = CMapRules::GetScoutChance(Player(0).hero, Player(1).hero);
    const int32_t deceaseChance = CMapRules::GetDeceaseChance(Player(0).hero, Player(1).hero, Province(3));
    struct Case {
        const char* what;
        bool scout;
        int32_t chance;
        bool succeeds;
        int32_t result;
    };
    const Case cases[] = {{"a scouting that sees", true, scoutChance, true, kUiReqScoutSuccess},
                          {"a failed scouting", true, scoutChance, false, kUiReqScoutFailure},
                          {"an assassination", false, deceaseChance, true, kUiReqDeceaseSuccess},
                          {"a failed assassination", false, deceaseChance, false, kUiReqDeceaseFailure}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartTurn();
        Human().scouted.SetSize(0);
        Select(3);
        // The price of one try: a failed scouting is not asked again.
        Player(0).treasury.SetAmount(kResGold, c.scout ? CMapRules::GetScoutCost(Province(3)).GetAmount(kResGold) : 100);
        g_shownGold = g_shownMoves = -1;
        m_ui.agree = {kUiReqScout, kUiReqDecease};
        int32_t results = 0;
        // When the result window opens, the panels must already show the gold after payment and
        // the current moves.
        m_ui.onRequest = [&](int32_t id, void*) {
            if (id != c.result)
                return;
            ++results;
            EXPECT_EQ(g_shownGold, GoldOf(0));
            EXPECT_EQ(g_shownMoves, int32_t(Human().movePoints));
        };
        const int32_t chance = c.chance;
        ASSERT_TRUE(c.succeeds ? SeedWithRolls("a roll below " + std::to_string(chance),
                                               [chance](int32_t r) { return r < chance; })
                               : SeedWithRolls("a roll from " + std::to_string(chance),
                                               [chance](int32_t r) { return r >= chance; }));
        if (c.scout)
            Human().AskScout();
        else
            Human().AskDecease();
        // Exactly one result window, so the checks inside the handler ran once.
        EXPECT_EQ(results, 1);
    }
}

// A construction that finishes refreshes the province panel only when it shows that castle,
// and before the notice that comes up over the panel.
TEST_F(HumanPlayerCtlTest, AFinishedBuildingRefreshesTheShownCastleBeforeItsNotice)
{
    // The hook takes a plain function (the `+[]` conversion), which cannot capture, so the log is
    // static.
    static std::vector<std::string> events;
    events.clear();
    BindFuncDelegate(g_onProvinceInfoChanged, +[](CProvince* p) { events.push_back("panel " + std::to_string(p->index)); });
    m_ui.onRequest = [](int32_t id, void*) {
        if (id == kUiReqMessage)
            events.push_back("notice");
    };
    // Province 2 needs a castle for a construction to run there. Selecting 0 makes it the province
    // the panel shows.
    Province(2).castled = 1;
    Select(0);
    // Selecting a province may already refresh the panel, so the log is cleared after it.
    events.clear();
    // Province 2 first, then 0. Traced: 2 gives only its notice; 0 gives its panel refresh and
    // then its notice.
    for (int32_t p : {2, 0}) {
        Province(p).castle.StartConstruction(CCastle::kMetalMine, 0, 0);
        Province(p).castle.UpdateConstruction(&Player(0));
    }
    EXPECT_EQ(events, (std::vector<std::string>{"notice", "panel 0", "notice"}));
    EXPECT_TRUE(Province(0).castle.buildings & CCastle::kHasMetalMine);
}

// The fixture's double gives no answer, so the offer counts as declined. The squad is emptied,
// while the gold (500) and the army's first squad (10) stay as they were.
TEST_F(HumanPlayerCtlTest, DeclinedVolunteersAreReportedWithoutArmyOrWindow)
{
    CSquad squad;
    ASSERT_TRUE(squad.SetUnitType(Player(0).army.GetAt(0)->GetUnitType()));
    squad.count = 5;
    RandomEventOutcome outcome;
    outcome.kind = 2;
    outcome.province = &Province(0);
    outcome.amounts = Gold(30);
    // Sends the outcome's gold as the volunteers' price.
    Human().OfferVolunteers(&Province(0), squad, outcome.amounts);
    EXPECT_EQ(squad.count, 0);
    EXPECT_EQ(GoldOf(0), 500);
    EXPECT_EQ(Player(0).army.GetAt(0)->count, 10);
    Human().ShowRandomEvent(outcome);
    // The random event still shows the volunteers window once.
    EXPECT_EQ(m_ui.seen, Ids({kUiReqVolunteers}));
    const CReportList& reports = Human().GetReports();
    // One report entry of kind 12 with an empty body records the declined offer.
    ASSERT_EQ(reports.GetCount(), 1);
    EXPECT_EQ(reports.GetAt(0).kind, 12u);
    EXPECT_TRUE(reports.GetAt(0).body.IsEmpty());
}

TEST_F(HumanPlayerCtlTest, EveryQuestionUnansweredLeavesTheWorldAsItWas)
{
    // Unbinds the UI handler, so no question gets any answer and each request returns with its
    // record untouched.
    ReleaseHook(g_onUIRequest);
    // Confirmations are on, so the end-turn sender really asks a question.
    Prefs.Confirmations = 1;
    Province(1).castled = 0;
    Province(0).castle.condition = 40;
    // The hero is put at the next level's experience with a level to match, set before the skills
    // sender runs.
    Player(0).hero.experience = Player(0).hero.GetNextLevelExperience();
    Player(0).hero.level = uint8_t(LevelFromExperience(Player(0).hero.experience));
    struct Sender {
        const char* what;
        int32_t province;
        std::function<void(CHumanPlayerCtl&)> send;
    };
    const Sender senders[] = {
        {"scout", 3, [](CHumanPlayerCtl& h) { h.AskScout(); }},
        {"decease", 3, [](CHumanPlayerCtl& h) { h.AskDecease(); }},
        {"robbery", 5, [](CHumanPlayerCtl& h) { h.AskRobbery(); }},
        {"recruit", 0, [](CHumanPlayerCtl& h) { h.AskRecruit(); }},
        {"transfer", 0, [](CHumanPlayerCtl& h) { h.AskTransfer(); }},
        {"trade", 0, [](CHumanPlayerCtl& h) { h.AskTrade(); }},
        {"skills", 0, [](CHumanPlayerCtl& h) { h.AskSkills(); }},
        {"build", 1, [this](CHumanPlayerCtl& h) { h.AskBuildCastle(&Province(1)); }},
        {"complete", 0, [this](CHumanPlayerCtl& h) { h.AskCompleteCastle(&Province(0)); }},
        {"repair", 0, [this](CHumanPlayerCtl& h) { h.AskRepairCastle(&Province(0)); }},
        {"demolish", 0, [this](CHumanPlayerCtl& h) { h.AskDemolishCastle(&Province(0)); }},
        {"moat", 0, [this](CHumanPlayerCtl& h) { h.AskDigMoat(&Province(0)); }},
        {"catapult", 0, [this](CHumanPlayerCtl& h) { h.AskAddCatapult(&Province(0)); }},
        {"walls", 0, [this](CHumanPlayerCtl& h) { h.AskAddWalls(&Province(0)); }},
        {"market", 0, [this](CHumanPlayerCtl& h) { h.AskAddBuilding(&Province(0), CCastle::kHasMarket); }},
        {"attack a neutral province", 2, [this](CHumanPlayerCtl& h) { h.AttackProvince(&Province(2), 0, 0); }},
        {"attack", 3, [this](CHumanPlayerCtl& h) { h.AttackProvince(&Province(3), 0, 0); }},
        {"end turn", 0, [](CHumanPlayerCtl& h) { h.OnMenuCommand(1); }},
        {"volunteers", 0, [this](CHumanPlayerCtl& h) {
             CSquad squad;
             squad.SetUnitType(Player(0).army.GetAt(0)->GetUnitType());
             squad.count = 5;
             h.OfferVolunteers(&Province(0), squad, Gold(10));
         }},
    };
    for (const Sender& s : senders) {
        SCOPED_TRACE(s.what);
        // Province 2 is made neutral for the neutral attack, and it stays neutral for the senders
        // after it.
        if (s.province == 2)
            Province(2).SetOwner(nullptr);
        StartTurn();
        Select(s.province);
        // The world's bytes before the request. An unanswered question must change none of them
        // and must not request the end of the turn.
        const std::vector<uint8_t> before = World();
        s.send(Human());
        EXPECT_EQ(World(), before);
        EXPECT_EQ(Human().endTurnRequested, 0);
    }
}
