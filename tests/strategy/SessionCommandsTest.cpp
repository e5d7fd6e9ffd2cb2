// Mission start, the screens' commands, selection, the pause loop, the battle request with
// its regrouping, the hooks the session releases, and what unbound hooks mean.

#include <string>
#include <vector>

#include "battle/BattleGlobals.h"
#include "battle/BattleSetup.h"
#include "core/PreferencesMgr.h"
#include "strategy/UiRequests.h"
#include "tests/strategy/SessionFixture.h"
#include "tests/strategy/SpyCtl.h"

using namespace StrategyTest;

namespace {

// Each handler appends a tag and its number through Named, so tests compare notification order as
// strings such as "mode2" or "selected3/1/1". SetUp clears it for every test.
std::vector<std::string> g_events;

void OnMode(int32_t mode)
{
    g_events.push_back(Named("mode", mode));
}
void OnTreasury(CResourceSet* set)
{
    // Only the first entry of the set is logged; with this mission's treasury it reads as 500.
    g_events.push_back(Named("treasury", (*set)[0]));
}
void OnSelected(uint8_t index, uint8_t centre, uint8_t one)
{
    std::string entry = Named("selected", index);
    entry += Named("/", centre);
    entry += Named("/", one);
    g_events.push_back(entry);
}
void OnInfo(CProvince* province)
{
    g_events.push_back(Named("info", province->index));
}
void OnState(const uint32_t* words)
{
    g_events.push_back(Named("state", words[0]));
}

class SessionCommandsTest : public SessionFixture {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        g_events.clear();
    }
};

} // namespace

TEST_F(SessionCommandsTest, MissionStartReadsWorldTextsAndShowsPlayerZero)
{
    Mount(ChainMission());
    CGameSession::NewWorld(7);
    // Hooks are bound before the load so the start notifications are caught: the map mode comes
    // first, then the treasury.
    ScopedHook mode(g_onSetMapMode, OnMode);
    ScopedHook treasury(g_onTreasuryChanged, OnTreasury);
    ScopedHook selected(g_onProvinceSelected, OnSelected);
    ASSERT_TRUE(CGameSession::LoadMission(CString(kMission)));
    // The value passed to NewWorld, 7, is kept as the session value.
    EXPECT_EQ(SessionValue, 7u);
    EXPECT_EQ(g_world->title, "Test Chain");
    EXPECT_EQ(Player(2).name, "Cara");
    EXPECT_EQ(Player(2).hero.name, "Cara");
    EXPECT_EQ(Province(6).name, "P6");
    EXPECT_EQ(g_world->GetCurrentPlayerIndex(), 0);
    ASSERT_GE(g_events.size(), 2u);
    EXPECT_EQ(g_events[0], "mode2");
    EXPECT_EQ(g_events[1], "treasury500");
    // Every controller is the session's own, by the mission's computer bytes until the
    // players are assigned.
    EXPECT_TRUE(Ctl(0).IsHuman());
    EXPECT_FALSE(Ctl(1).IsHuman());
    // With no humans, player 0 becomes a computer. With one human, player 0 is human and player 1
    // is not, and the difficulty is stored.
    NewGameOptions options;
    options.humans = 0;
    CGameSession::AssignControllers(options);
    EXPECT_FALSE(Ctl(0).IsHuman());
    options.humans = 1;
    options.difficulty = 3;
    CGameSession::AssignControllers(options);
    EXPECT_TRUE(Ctl(0).IsHuman());
    EXPECT_FALSE(Ctl(1).IsHuman());
    EXPECT_EQ(Difficulty, 3u);

    // The text fills only names the world left empty; a missing line fails.
    Player(1).name = "Kept";
    ASSERT_TRUE(CGameSession::ReadMissionText());
    EXPECT_EQ(Player(1).name, "Kept");
    // With a path that has no mission, reading the text fails.
    MissionPath = "/Scenarios/none";
    EXPECT_FALSE(CGameSession::ReadMissionText());
}

TEST_F(SessionCommandsTest, MissionStartFailures)
{
    struct Case {
        const char* name;
        std::vector<PackBuilder::Item> items;
        const char* path;
    };
    std::vector<uint8_t> stream;
    std::string text;
    std::string error;
    ASSERT_TRUE(MissionCompiler::Compile(ChainMission(), stream, text, error));
    const std::string data(stream.begin(), stream.end());
    // The chain mission is compiled once. Each case packs its own copy under /Scenarios/other: no
    // files, a text of two lines, the data cut in half, or a unit name with its first letter
    // changed.
    const Case cases[] = {
        {"no data", {}, "/Scenarios/other"},
        {"short text", {{"Scenarios/other/mission.dat", data}, {"Scenarios/other/mission.txt", "Title\r\nA\r\n"}},
         "/Scenarios/other"},
        {"cut world", {{"Scenarios/other/mission.dat", data.substr(0, data.size() / 2)},
                       {"Scenarios/other/mission.txt", text}}, "/Scenarios/other"},
        {"unknown unit", {{"Scenarios/other/mission.dat", [&] {
                               std::string d = data;
                               const size_t at = d.find("Pikeman");
                               d[at] = 'Q'; // a type the unit database lacks
                               return d;
                           }()},
                          {"Scenarios/other/mission.txt", text}}, "/Scenarios/other"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mount(ChainMission(), c.items);
        CGameSession::NewWorld(0);
        // After a failed load, EndGame must still leave no world. The harness, unit database and
        // resources are then released by hand, so the next Mount starts clean.
        EXPECT_FALSE(CGameSession::LoadMission(CString(c.path)));
        CGameSession::EndGame();
        EXPECT_EQ(g_world, nullptr);
        m_game.reset();
        CUnitMgr::Release();
        CResourceMgr::DoneGeneric();
    }
}

TEST_F(SessionCommandsTest, MissionWithoutRulesIsRefused)
{
    std::vector<uint8_t> stream;
    std::string text;
    std::string error;
    ASSERT_TRUE(MissionCompiler::Compile(ChainMission(), stream, text, error));
    // The pack holds units and a mission but no Rules files, unlike the events test's pack, and
    // the load is refused.
    std::vector<PackBuilder::Item> items;
    WorldTest::AddUnit(items, "Archer", 10, 2);
    WorldTest::AddUnit(items, "Pikeman", 12, 1);
    items.push_back({"Scenarios/x/mission.dat", std::string(stream.begin(), stream.end())});
    items.push_back({"Scenarios/x/mission.txt", text});
    ASSERT_TRUE(TestSupport::WritePack(m_dir, "norules.pak", items));
    m_dir.UseAsDataDir();
    ASSERT_TRUE(CResourceMgr::InitGeneric());
    CUnitMgr::Load();
    CGameSession::NewWorld(0);
    EXPECT_FALSE(CGameSession::LoadMission(CString("/Scenarios/x")));
}

TEST_F(SessionCommandsTest, PauseLoopEndsOnASecondPauseOrALeave)
{
    Load();
    m_game->BindHooks();
    ScopedHook state(g_onSessionStateChanged, OnState);
    // The state word set beforehand. The log shows it set to 0 on entry and back to 2 on exit.
    g_sessionState[0] = 2;
    for (int32_t ender : {2, 1}) {
        SCOPED_TRACE(ender);
        LeaveGameFlag = 0;
        PauseFlag = 0;
        g_events.clear();
        int32_t frames = 0;
        // The script runs once per frame the harness pumps. On the third frame it issues a second
        // pause (2) or a leave (1).
        m_game->script = [&frames, ender] {
            if (++frames == 3)
                CGameSession::MapCommand(ender);
        };
        CGameSession::MapCommand(2);
        EXPECT_EQ(frames, 3);
        EXPECT_EQ(g_events, (std::vector<std::string>{"state0", "state2"}));
        // A second pause clears PauseFlag. A leave keeps it set and raises LeaveGameFlag instead.
        EXPECT_EQ(PauseFlag, ender == 2 ? 0 : 1);
        EXPECT_EQ(LeaveGameFlag, ender == 1 ? 1 : 0);
    }
    // Without anything to run frames the pause is not entered (it could never end).
    ReleaseHook(g_onPumpFrame);
    LeaveGameFlag = 0;
    PauseFlag = 0;
    CGameSession::MapCommand(2);
    EXPECT_EQ(PauseFlag, 1);
}

TEST_F(SessionCommandsTest, CommandsGoToTheCurrentController)
{
    Load();
    SpyCtl* spy = SpyCtl::Install(Player(0), true);
    g_log.clear();
    CGameSession::MapCommand(16);
    CGameSession::MenuCommand(3);
    CGameSession::MenuCommand(8);
    // Map 16 and menu 3 reach player 0's controller. Menu 8 does not; it only raises
    // LeaveGameFlag, and menu 9 does the same.
    EXPECT_EQ(g_log, (std::vector<std::string>{"p0.map16", "p0.menu3"}));
    EXPECT_EQ(LeaveGameFlag, 1);
    LeaveGameFlag = 0;
    CGameSession::MenuCommand(9);
    EXPECT_EQ(LeaveGameFlag, 1);
    // A castle command on a controller that is not a human one does nothing.
    g_world->SetCurrentPlayerIndex(1);
    // Only returning is checked here.
    CGameSession::CastleCommand(4);
    (void)spy;
}

TEST_F(SessionCommandsTest, SelectionRefreshesAlwaysAndAnnouncesOnlyAChange)
{
    Load();
    ScopedHook selected(g_onProvinceSelected, OnSelected);
    ScopedHook info(g_onProvinceInfoChanged, OnInfo);
    // The first selection of province 3 announces it and refreshes its info.
    CGameSession::SelectProvinceIndex(3, 1);
    EXPECT_EQ(g_events, (std::vector<std::string>{"selected3/1/1", "info3"}));
    EXPECT_EQ(SelectedProvince, 3);
    g_events.clear();
    // Selecting the same province again only refreshes the info.
    CGameSession::SelectProvinceIndex(3, 1);
    EXPECT_EQ(g_events, (std::vector<std::string>{"info3"}));
    g_events.clear();
    // An index equal to the province count is out of range: nothing is announced, and the
    // selection stays at 3.
    CGameSession::SelectProvinceIndex(uint8_t(g_world->GetProvinceCount()), 1);
    EXPECT_TRUE(g_events.empty());
    EXPECT_EQ(SelectedProvince, 3);
    EXPECT_EQ(GetSelectedProvince(), &Province(3));
}

TEST_F(SessionCommandsTest, BattleSetupsAndRegrouping)
{
    struct Case {
        const char* name;
        int32_t province;
        uint8_t quick;
        uint8_t preference;
        bool attackerHuman;
        int32_t fieldKind;
        int32_t attackerControl;
        int32_t defenderControl;
        uint8_t pendingQuick;
    };
    // Province 5 is fought as a siege and province 4 in the open. A quick battle puts both sides
    // under quick computer control. With the preference set and quick at 0, the record keeps quick
    // 0 but PendingBattle holds 1.
    const Case cases[] = {
        {"siege, quick", 5, 1, 0, false, kSiegeField, kSideQuickComputer, kSideQuickComputer, 1},
        {"open, human against computer", 4, 0, 0, true, kOpenField, kSideHuman, kSideComputer, 0},
        {"preference only in the record", 4, 0, 1, true, kOpenField, kSideHuman, kSideComputer, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.attackerHuman ? 1 : 0);
        m_game->BindHooks();
        Prefs.QuickBattles = c.preference;
        // An army out of order, with a squad twice and pending recruits.
        CArmy& army = Player(0).army;
        // Squad 0 gets 3 recruits and is copied to the end. Counts then sets 10, 10 and 5 on the
        // three squads. The army now lists its archers twice, with the copy last.
        army.GetAt(0)->recruits = 3;
        army.AddSquadCopy(*army.GetAt(0));
        Counts(army, {10, 10, 5});
        CGameSession::StartMapBattle(&Player(0), &Player(1), &Province(c.province), c.quick);
        // Reset at once, so later cases and tests start without the preference.
        Prefs.QuickBattles = 0;
        ASSERT_EQ(m_game->battles.size(), 1u);
        const GameHarness::BattleRecord& b = m_game->battles[0];
        EXPECT_EQ(b.fieldKind, c.fieldKind);
        EXPECT_EQ(b.quick, c.quick);
        EXPECT_EQ(b.silent, c.quick);
        EXPECT_EQ(b.attackerControl, c.attackerControl);
        EXPECT_EQ(b.defenderControl, c.defenderControl);
        EXPECT_EQ(PendingBattle.quick, c.pendingQuick);
        EXPECT_EQ(PendingBattle.province, c.province);
        EXPECT_EQ(PendingBattle.attacker, 0);
        EXPECT_EQ(PendingBattle.defender, 1);
        EXPECT_EQ(BattleInProgress, 0);
        // One squad per recruitable type in the player's order, counts summed, orders kept.
        for (CPlayer* player : {&Player(0), &Player(1)}) {
            ASSERT_EQ(player->army.GetCount(), 2);
            EXPECT_EQ(player->army.GetAt(0)->GetUnitType()->GetInternalName(), "Archer");
            EXPECT_EQ(player->army.GetAt(1)->GetUnitType()->GetInternalName(), "Pikeman");
        }
        // The copy's 3 recruits are added to the original's 3 when the squads merge.
        EXPECT_EQ(Player(0).army.GetAt(0)->recruits, 6);
        // Each case loads its own session, so the fixture is torn down and set up again between
        // cases.
        TearDown();
        SetUp();
    }
}

TEST_F(SessionCommandsTest, UnfinishedBattleLeavesTheGame)
{
    Load();
    m_game->BindHooks();
    // The harness reports an aborted battle. The game is left, and BattleInProgress stays 1.
    m_game->outcomes.push_back(kBattleAborted);
    CGameSession::StartMapBattle(&Player(0), &Player(1), &Province(3), 1);
    EXPECT_EQ(LeaveGameFlag, 1);
    EXPECT_EQ(BattleInProgress, 1);
}

TEST_F(SessionCommandsTest, BattleNobodyFightsIsNotAnEarlierOutcome)
{
    Load();
    // No hooks are bound, so no battle runs. The call must reset the stale state to running and
    // raise no flag.
    g_battleEndState = kBattleAborted; // left over from an earlier game
    CGameSession::StartMapBattle(&Player(0), &Player(1), &Province(3), 1);
    EXPECT_EQ(g_battleEndState, kBattleRunning);
    EXPECT_EQ(LeaveGameFlag, 0);
    EXPECT_EQ(BattleInProgress, 0);
}

TEST_F(SessionCommandsTest, PendingBattleIsReplayedOnlyForIdsOfTheWorld)
{
    Load();
    m_game->BindHooks();
    // Each record carries one id the world does not have, 9 in the first and 200 in the second.
    // Neither is replayed.
    PendingBattle = {9, 1, 3, 1};
    CGameSession::ResumePendingBattle();
    EXPECT_TRUE(m_game->battles.empty());
    PendingBattle = {0, 1, 200, 1};
    CGameSession::ResumePendingBattle();
    EXPECT_TRUE(m_game->battles.empty());
}

TEST_F(SessionCommandsTest, EndGameReleasesAllButTwoHooks)
{
    Load();
    // The unary plus turns each captureless lambda into a plain function pointer. All 23 hooks are
    // bound.
    BindFuncDelegate(g_onPumpFrame, +[] {});
    BindFuncDelegate(g_onCustomizePlayer, +[](CPlayer*) {});
    BindFuncDelegate(g_onSetMapMode, +[](int32_t) {});
    BindFuncDelegate(g_onRedrawMapMarks, +[] {});
    BindFuncDelegate(g_onRedrawOrderIcons, +[] {});
    BindFuncDelegate(g_onProvinceSelected, +[](uint8_t, uint8_t, uint8_t) {});
    BindFuncDelegate(g_onProvinceChanged, +[](uint8_t) {});
    BindFuncDelegate(g_onSessionStateChanged, +[](const uint32_t*) {});
    BindFuncDelegate(g_onTreasuryChanged, +[](CResourceSet*) {});
    BindFuncDelegate(g_onPlayerArmyChanged, +[](CArmy*) {});
    BindFuncDelegate(g_onMoveActionChanged, +[](uint16_t) {});
    BindFuncDelegate(g_onOperationActionChanged, +[](uint16_t) {});
    BindFuncDelegate(g_onCastleActionChanged, +[](uint16_t) {});
    BindFuncDelegate(g_onProvinceInfoChanged, +[](CProvince*) {});
    BindFuncDelegate(g_onMovePointsChanged, +[] {});
    BindFuncDelegate(g_onBattleRequested, +[](BattleSetup*, uint8_t) {});
    BindFuncDelegate(g_onResumeBattleRequested, +[](BattleSetup*, uint8_t) {});
    BindFuncDelegate(g_onUIRequest, +[](int32_t, void*) {});
    BindFuncDelegate(g_onGameEnd, +[](uint8_t, CPlayer*) {});
    BindFuncDelegate(g_onAutosave, +[] {});
    BindFuncDelegate(g_onArmyMoved, +[](uint8_t, const Point*, const Point*) {});
    BindFuncDelegate(g_onClearSelection, +[] {});
    BindFuncDelegate(g_onControllerNotice, +[] {});
    CGameSession::EndGame();
    EXPECT_EQ(g_world, nullptr);
    EXPECT_EQ(g_provGraph, nullptr);
    const void* released[] = {g_onPumpFrame, g_onCustomizePlayer, g_onSetMapMode, g_onRedrawMapMarks,
                              g_onRedrawOrderIcons, g_onProvinceSelected, g_onProvinceChanged,
                              g_onSessionStateChanged, g_onTreasuryChanged, g_onPlayerArmyChanged,
                              g_onMoveActionChanged, g_onOperationActionChanged, g_onCastleActionChanged,
                              g_onProvinceInfoChanged, g_onMovePointsChanged, g_onBattleRequested,
                              g_onResumeBattleRequested, g_onUIRequest, g_onAutosave, g_onArmyMoved,
                              g_onControllerNotice};
    // 21 slots must be null after EndGame; the other two are checked below.
    for (const void* slot : released)
        EXPECT_EQ(slot, nullptr);
    EXPECT_NE(g_onGameEnd, nullptr);
    EXPECT_NE(g_onClearSelection, nullptr);
    // Without a game every step finds nothing.
    CGameSession::EndGame();
}

// No UI hook is bound, so every request keeps its zero answers, which read as declined.
TEST_F(SessionCommandsTest, UnansweredRequestsReadAsDeclined)
{
    Load();
    CostConfirmRequest cost;
    InvasionRequest invasion;
    MessageRequest message;
    CGameSession::RequestUI(kUiReqBuildCastle, &cost);
    CGameSession::RequestUI(kUiReqInvasion, &invasion);
    CGameSession::RequestUI(kUiReqMessage, &message);
    EXPECT_EQ(cost.confirmed, 0);
    EXPECT_EQ(invasion.answer, 0);
    EXPECT_EQ(invasion.quick, 0);
    EXPECT_EQ(message.answer, 0u);
    // Pins the request numbering: volunteers is id 37, the last of 38.
    EXPECT_EQ(kUiReqVolunteers, 37);
    EXPECT_EQ(kUiRequestCount, 38);
}

TEST_F(SessionCommandsTest, StrengthSharesAndTheirCuts)
{
    Load();
    // The obstacle seeds follow the province order, whatever the mission said.
    Province(3).battleSeed = 200;
    // Recomputing the shares also resets each province's obstacle seed to its index.
    UpdateStrengthShares();
    EXPECT_EQ(Province(3).battleSeed, 3);
    // Anna: army 10 archers (20) + 10 pikemen (10) + garrisons 0:(8+4) 1:(4) = 46.
    // Bert: 30 + 9 + 0 + 15 = 54 → 100; Anna 46 × 100 / 54 = 85.
    EXPECT_EQ(Player(1).stats.strengthStanding, 100);
    EXPECT_EQ(Player(0).stats.strengthStanding, 85);
    // A player out of the game keeps its income share.
    Player(2).stats.incomeStanding = 77;
    Player(2).DeleteController();
    // Player 2 has no controller, and its income share is left at 77.
    UpdateStrengthShares();
    EXPECT_EQ(Player(2).stats.incomeStanding, 77);
}
