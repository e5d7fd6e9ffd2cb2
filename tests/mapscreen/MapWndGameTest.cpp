// The map screen's part in a game: its start from a mission or a save, the in-game menu's
// commands with their questions answered yes or no, the hot key, the autosave and the end of
// the turn loop, the victory and defeat windows with the hall of fame, and the turn loop run
// inside the modal show. The windows that open are the real ones, answered by the test from
// the frames their modal runs pump.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/Core.h"
#include "core/DeviceMgr.h"
#include "core/PreferencesMgr.h"
#include "core/TimerTask.h"
#include "dialogs/PlayerNameWnd.h"
#include "gamewidgets/MenuWnd.h"
#include "mapscreen/MapView.h"
#include "mapscreen/MapWnd.h"
#include "strategy/GameSessionSave.h"
#include "strategy/PlayerCtl.h"
#include "strategy/SessionHooks.h"
#include "strategy/UiRequests.h"
#include "tests/dialogs/ShippedDialogFixture.h"
#include "tests/support/ErrorBoxes.h"
#include "tests/support/ui/ScreenAgain.h"
#include "tests/support/ui/UiHarness.h"
#include "platform/Platform.h"
#include "ui/FrameWnd.h"
#include "ui/WindowMgr.h"
#include "widgets/MenuItemWnd.h"
#include "widgets/SimpleBtn.h"
#include "widgets/standard/MessageWnd.h"
#include "tests/support/KeptGlobal.h"
#include "world/HallOfFame.h"
#include "world/Player.h"
#include "world/Province.h"
#include "world/Squad.h"
#include "world/ReportList.h"
#include "world/SaveMgr.h"
#include "world/ScenarioMgr.h"

namespace {

constexpr int32_t kSlot = 3;
constexpr int32_t kSlotEmpty = 1, kSlotValid = 3;

// The last part of a window's UI path ("GameInfoWnd" of "/Map/MapWnd/GameInfoWnd").
std::string NodeName(CWindow* w)
{
    if (dynamic_cast<CMessageWnd*>(w) != nullptr)
        return "MessageWnd";
    auto* part = static_cast<CLoadablePart*>(w->GetInterface(kIdLoadablePart));
    if (part == nullptr)
        return "?";
    const std::string path = part->GetPath().GetText();
    return path.substr(path.rfind('/') + 1);
}

int32_t PumpOneFrame()
{
    CoreFrame();
    return 0;
}

class MapWndGameTest : public DialogTest::ShippedDialogs {
    TestSupport::KeptSetting<int16_t> m_tableSize{CHallOfFame::GetTableSize, CHallOfFame::SetTableSize};

protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ShippedDialogs::SetUp());
        ASSERT_TRUE(CHallOfFame::Load());
        ASSERT_TRUE(Map::CSrenarionMgr::Init());
        BindEventDelegate(m_answerTask.Handler, this, &MapWndGameTest::OnAnswerTick);
        m_answerTask.SetFrequency(200);
    }

    void TearDown() override
    {
        m_answerTask.SetFrequency(0);
        delete m_wnd;
        m_wnd = nullptr;
        DebugKeys = 0;
        CSaveMgr::DeselectSlot();
        Map::CSrenarionMgr::Clear();
        CHallOfFame::Release();
        ShippedDialogs::TearDown();
    }

    void DropMap()
    {
        delete m_wnd;
        m_wnd = nullptr;
        TestSupport::ShowScreenAgain();
    }

    // A new game of the first mission on a map screen over the whole screen.
    CMapWnd* Start(uint8_t humans = 1)
    {
        DropMap(); // releases the session's hooks with the game
        m_game->BindHooks();
        m_wnd = new CMapWnd(nullptr, "/Map/MapWnd");
        m_wnd->SetRect(Rect(0, 0, 239, 319), false);
        NewGameOptions options;
        options.humans = humans;
        m_wnd->SetNewGameOptions(options);
        EXPECT_TRUE(m_wnd->StartGame(false));
        EXPECT_STREQ(MissionPath.GetText(), DialogTest::kMission);
        // Shown as the application shows it, without the modal run that would play the game:
        // a dialog over a hidden screen does not run.
        m_wnd->Show(true, false);
        m_seen.clear();
        return m_wnd;
    }

    // Every frame: the modal window on top, met for the first time, is answered.
    void OnAnswerTick(CTimerTask*)
    {
        CWindow* top = CWindowMgr::ModalCount() > 0 ? CWindowMgr::ModalAt(CWindowMgr::ModalCount() - 1)->window : nullptr;
        if (top == m_lastTop)
            return;
        m_lastTop = top;
        if (top == nullptr || top == m_wnd)
            return;
        m_seen.push_back(NodeName(top));
        if (onWindow && onWindow(top))
            return;
        if (auto* menu = dynamic_cast<CMenuWnd*>(top)) {
            for (int32_t i = 0; i < menu->GetItemCount(); ++i) {
                auto* item = dynamic_cast<CMenuItemWnd*>(menu->GetItem(i).window);
                if (item != nullptr && item->itemId == 2)
                    m_reportsEnabled = item->IsEnabled();
                if (item != nullptr && int32_t(item->itemId) == menuItem) {
                    menu->OnItemClick(item, Point(0, 0));
                    return;
                }
            }
            menu->SetModalResult(CMenuWnd::kDismissed); // a tap outside
            menu->EndModal();
        } else if (auto* box = dynamic_cast<CMessageWnd*>(top)) {
            if (box->GetOkButton() == nullptr || !box->GetOkButton()->IsVisible())
                box->OnTap(nullptr, Point(0, 0));
            else if (yes)
                box->OnOk(nullptr, Point(0, 0));
            else
                box->OnCancel(nullptr, Point(0, 0));
        } else if (auto* name = dynamic_cast<CPlayerNameWnd*>(top)) {
            if (typedName.empty()) {
                name->OnCancel(nullptr, Point(0, 0));
                return;
            }
            name->OnClear(nullptr, Point(0, 0));
            for (char c : typedName)
                name->AppendChar(int8_t(c));
            name->OnOk(nullptr, Point(0, 0));
        } else {
            top->EndModal();
        }
    }

    bool SaveExists() { return CSaveMgr::ProbeSlot(kSlot) == kSlotValid; }

    CMapWnd* m_wnd = nullptr;
    CTimerTask m_answerTask;
    CWindow* m_lastTop = nullptr;
    std::vector<std::string> m_seen;
    std::function<bool(CWindow*)> onWindow; // true: the test answered it
    int32_t menuItem = 0;                   // 0: the menu is dismissed
    bool yes = true;
    std::string typedName;
    bool m_reportsEnabled = false;
};

TEST_F(MapWndGameTest, MenuCommandsWithTheirQuestions)
{
    struct Case {
        int32_t item;
        bool yes;
        const char* opens; // "" nothing
        bool saveKept, autosave, leaving;
    };
    const Case cases[] = {
        {0, true, "", true, true, false},              // a tap outside: command 0, nothing happens
        {6, true, "GameInfoWnd", true, true, false},
        {7, true, "MapPrefsWnd", true, true, false},
        {20, true, "GamePrefsWnd", true, true, false},
        {8, false, "MessageWnd", true, true, false},   // ending the game, answered no
        {8, true, "MessageWnd", false, false, true},   // yes: the save goes, no more saving
        {9, false, "MessageWnd", true, true, false},
        {9, true, "MessageWnd", true, true, true},     // quitting the game keeps its save
        {10, false, "MessageWnd", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "item " << c.item << (c.yes ? " yes" : " no"));
        ASSERT_TRUE(CSaveMgr::SelectSlot(kSlot));
        CMapWnd* wnd = Start();
        wnd->Autosave();
        ASSERT_TRUE(SaveExists());
        menuItem = c.item;
        yes = c.yes;
        m_lastTop = nullptr;
        wnd->OnMenuCommand();
        ASSERT_GE(m_seen.size(), 1u);
        EXPECT_EQ(m_seen[0], "MainMenu");
        EXPECT_EQ(m_seen.size() > 1 ? m_seen[1] : std::string(), c.opens);
        EXPECT_EQ(SaveExists(), c.saveKept);
        EXPECT_EQ(wnd->IsAutosaveAllowed(), c.autosave);
        EXPECT_EQ(IsLeavingGame(), c.leaving);
        EXPECT_FALSE(wnd->GetMapFrame()->IsBlinkPaused());
        EXPECT_EQ(QuitFlag, 0);
        // The leave-time autosave of the loop, as it would follow.
        wnd->Autosave();
        EXPECT_EQ(SaveExists(), c.saveKept);
        CSaveMgr::DeleteSlot(kSlot);
    }

    // Quitting the program from the menu.
    Start();
    menuItem = 10;
    yes = true;
    m_lastTop = nullptr;
    m_wnd->OnMenuCommand();
    EXPECT_EQ(QuitFlag, 1);
}

TEST_F(MapWndGameTest, ReportsItemOnlyWithATurnAndAReport)
{
    Start();
    CPlayerCtl* ctl = GetCurrentPlayerCtl();
    ASSERT_NE(ctl, nullptr);
    ctl->GetReports().Clear();
    struct Case {
        uint32_t turn;
        bool report, enabled;
    };
    for (const Case& c : {Case{0, true, false}, Case{1, false, false}, Case{1, true, true}}) {
        SCOPED_TRACE(testing::Message() << "turn " << c.turn << (c.report ? " with a report" : ""));
        TurnNumber = c.turn;
        ctl->GetReports().Clear();
        if (c.report) {
            ASSERT_GE(ctl->GetReports().Add(CReportList::kTaxes, CString("Taxes")), 0);
        }
        menuItem = 0;
        m_lastTop = nullptr;
        m_reportsEnabled = !c.enabled;
        m_wnd->OnMenuCommand();
        EXPECT_EQ(m_reportsEnabled, c.enabled);
    }
}

TEST_F(MapWndGameTest, HotKeyOpensEndsOrIgnoresTheMenu)
{
    Start();
    // Opens the menu; a second press while it is open ends it without a command.
    onWindow = [this](CWindow* w) {
        if (dynamic_cast<CMenuWnd*>(w) == nullptr)
            return false;
        m_wnd->OnHotKey(); // the key pressed again
        return true;
    };
    m_lastTop = nullptr;
    HotKeySignal.Fire();
    EXPECT_EQ(m_seen, std::vector<std::string>{"MainMenu"});
    EXPECT_FALSE(m_wnd->GetMenu()->IsVisible());
    EXPECT_FALSE(IsLeavingGame());
    EXPECT_FALSE(m_wnd->GetMapFrame()->IsBlinkPaused());

    // Nothing while the castle information window is shown.
    m_seen.clear();
    ASSERT_TRUE(UIReader.PushPos());
    ASSERT_TRUE(UIReader.Enter("/Map/MapWnd"));
    auto* castle = new CFrameWnd(m_wnd, "CastleInfoWnd", true);
    UIReader.PopPos();
    castle->Show(true, false);
    HotKeySignal.Fire();
    EXPECT_TRUE(m_seen.empty());
    EXPECT_FALSE(m_wnd->GetMenu()->IsVisible());
    castle->Show(false, false);
    m_lastTop = nullptr;
    HotKeySignal.Fire();
    EXPECT_EQ(m_seen, std::vector<std::string>{"MainMenu"});
    // The dialogs go with a teardown; the menu stays.
    CWindowWatch castleWatch(castle);
    m_wnd->DestroyDialogs();
    EXPECT_FALSE(castleWatch.IsAlive());
    EXPECT_NE(m_wnd->GetMenu(), nullptr);
}

TEST_F(MapWndGameTest, FailedStartsReleaseTheGameAndKeepTheSave)
{
    // A saved game to resume, and one damaged on disk.
    ASSERT_TRUE(CSaveMgr::SelectSlot(kSlot));
    Start()->Autosave();
    ASSERT_TRUE(SaveExists());
    DropMap();
    {
        std::ofstream damaged(m_dir.Path() + std::string(GetSaveSlotFileName(4).GetText()) + ".sav", std::ios::binary);
        damaged << std::string("\x09\x00 not a game", 12);
    }
    ASSERT_EQ(CSaveMgr::ProbeSlot(4), 2) << "damaged";

    struct Case {
        const char* name;
        const char* path;
        int32_t slot; // -1: none selected
        bool load;
        int16_t scenario;
        bool started;
        const char* box; // the box met on the way
    };
    const Case cases[] = {
        {"resume", "/Map/MapWnd", kSlot, true, 0, true, ""},
        {"no slot", "/Map/MapWnd", -1, true, 0, false, "MessageWnd"},
        {"damaged save", "/Map/MapWnd", 4, true, 0, false, "MessageWnd"},
        {"no such mission", "/Map/MapWnd", -1, false, 40, false, "MessageWnd"},
        {"no map screen", "/Map/NoMapWnd", -1, false, 0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSaveMgr::DeselectSlot();
        if (c.slot >= 0) {
            ASSERT_TRUE(CSaveMgr::SelectSlot(c.slot));
        }
        const size_t boxes = Plat::HeadlessBoxes().size();
        m_seen.clear();
        m_lastTop = nullptr;
        auto* wnd = new CMapWnd(nullptr, c.path);
        NewGameOptions options;
        options.scenario = c.scenario;
        options.humans = 1;
        wnd->SetNewGameOptions(options);
        EXPECT_EQ(wnd->StartGame(c.load), c.started);
        EXPECT_EQ(wnd->IsResumed(), c.started && c.load);
        EXPECT_EQ(m_seen, c.box[0] ? std::vector<std::string>{c.box} : std::vector<std::string>{});
        EXPECT_EQ(CGameSession::GetWorld() != nullptr, c.started);
        std::vector<std::string> errors = TestSupport::ErrorBoxes();
        errors.erase(errors.begin(), errors.begin() + std::ptrdiff_t(boxes));
        EXPECT_EQ(errors, std::string(c.path) == "/Map/MapWnd" ? std::vector<std::string>{}
                                                                : std::vector<std::string>{"Cannot load map resources"});
        EXPECT_TRUE(CSaveMgr::ProbeSlot(kSlot) == kSlotValid) << "the save stays";
        delete wnd;
    }
}

TEST_F(MapWndGameTest, AutosaveNeedsASlotAndStopsWhenTheGameIsOver)
{
    // Without a slot nothing is written.
    Start()->Autosave();
    for (const auto& entry : std::filesystem::directory_iterator(m_dir.Path()))
        EXPECT_NE(entry.path().extension(), ".sav") << entry.path();

    ASSERT_TRUE(CSaveMgr::SelectSlot(kSlot));
    for (uint32_t finished : {0u, 1u}) {
        SCOPED_TRACE(finished);
        m_wnd->Autosave();
        ASSERT_TRUE(SaveExists());
        GameFinished = finished;
        m_wnd->OnTurnLoopEnded();
        EXPECT_EQ(SaveExists(), finished == 0);
        EXPECT_EQ(m_wnd->IsAutosaveAllowed(), finished == 0);
    }
    m_wnd->Autosave();
    EXPECT_EQ(CSaveMgr::ProbeSlot(kSlot), kSlotEmpty);
}

TEST_F(MapWndGameTest, AQuitDuringTheDefenceQuestionKeepsTheSaveAsItWas)
{
    // The computer attacks a province of the human, who closes the program while asked how to
    // defend it: whatever the game settles afterwards, even the loss of the last castle, the
    // save stays the one written before.
    for (const bool lastCastle : {false, true}) {
        SCOPED_TRACE(lastCastle ? "the last castle" : "another province");
        ASSERT_TRUE(CSaveMgr::SelectSlot(kSlot));
        Start();
        CPlayer& human = *g_world->GetPlayer(0);
        CPlayer* computer = nullptr;
        for (int32_t i = 0; i < g_world->GetPlayerCount() && computer == nullptr; ++i)
            if (!g_world->GetPlayer(i)->human)
                computer = g_world->GetPlayer(i);
        ASSERT_NE(computer, nullptr);
        CProvince* capital = g_world->GetProvince(human.capital);
        CProvince* target = capital;
        for (int32_t i = 0; i < g_world->GetProvinceCount(); ++i) {
            CProvince* p = g_world->GetProvince(i);
            if (p->owner != &human || p == capital)
                continue;
            if (lastCastle)
                p->SetOwner(computer);
            else if (target == capital)
                target = p;
        }
        ASSERT_GT(target->neighbourCount, 0);
        CProvince* from = g_world->GetProvince(target->neighbours[0]);
        if (from->owner != computer)
            from->SetOwner(computer);
        for (int32_t k = 0; k < target->garrison.GetCount(); ++k)
            target->garrison.GetAt(k)->count = 5;
        for (int32_t k = 0; k < computer->army.GetCount(); ++k)
            computer->army.GetAt(k)->count = 200;
        computer->armyLocation = from->index;
        CPlayerCtl* attacker = CPlayerCtl::Of(computer);
        attacker->movePoints = 3;
        attacker->ComputeMoveRange();
        m_wnd->Autosave();
        ASSERT_TRUE(SaveExists());
        const std::string file = std::string(GetSaveSlotFileName(kSlot).GetText()) + ".sav";
        auto bytes = [&] { return m_dir.Read(file); };
        const std::string before = bytes();
        ASSERT_FALSE(before.empty());

        bool asked = false;
        onWindow = [&](CWindow* top) {
            if (NodeName(top) != "MapBtlDefendWnd")
                return false;
            asked = true;
            CoreRequestQuit();
            return true;
        };
        attacker->AttackProvince(target, 0, 0);
        onWindow = nullptr;
        EXPECT_TRUE(asked);
        EXPECT_NE(target->owner, &human) << "the game settled the attack";
        EXPECT_EQ(CGameSession::CountHumanPlayersInGame() == 0, lastCastle);
        // The turn loop's leave: the autosave, then the end of the loop.
        m_wnd->Autosave();
        GameFinished = CGameSession::IsGameOver() || CGameSession::CountHumanPlayersInGame() == 0 ? 1 : 0;
        m_wnd->OnTurnLoopEnded();
        EXPECT_TRUE(SaveExists());
        EXPECT_TRUE(bytes() == before) << "the save written before the attack";
        QuitFlag = 0;
        GameFinished = 0;
    }
}

TEST_F(MapWndGameTest, GameEndWindowsNameAndHallOfFame)
{
    struct Case {
        const char* name;
        uint8_t humans;
        uint8_t victory;
        bool qualifies;
        const char* typed; // "" cancels the name entry
        std::vector<std::string> windows;
        bool lastWord; // the eliminated player's message (request 30, finished)
    };
    const Case cases[] = {
        {"defeat", 1, 0, true, "", {"DefeatWnd"}, false},
        {"defeat, others play on", 2, 0, true, "", {"MessageWnd", "DefeatWnd"}, true},
        {"victory of one of two humans", 2, 1, true, "", {"VictoryWnd"}, false},
        {"victory not good enough", 1, 1, false, "", {"VictoryWnd"}, false},
        {"victory, name cancelled", 1, 1, true, "", {"VictoryWnd", "PlayerNameWnd", "HallOfFameWnd"}, false},
        {"victory, name typed", 1, 1, true, "ANN", {"VictoryWnd", "PlayerNameWnd", "HallOfFameWnd"}, false},
    };
    Start(2);
    ASSERT_EQ(CGameSession::CountHumanPlayers(), 2) << "the mission takes two humans";
    const int16_t tableSize = CHallOfFame::GetTableSize();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMapWnd* wnd = Start(c.humans);
        CHallOfFame::SetTableSize(c.qualifies ? tableSize : 0);
        CHallOfFame::RemoveMission(MissionPath);
        CPlayer* player = g_world->GetPlayer(0);
        const std::string before = player->name.GetText();
        typedName = c.typed;
        m_ui.seen.clear();
        m_lastTop = nullptr;
        InvokeDelegate(g_onGameEnd, c.victory, player);
        EXPECT_EQ(m_seen, c.windows);
        // The eliminated player's last word is the map screen's own new-turn message.
        EXPECT_EQ(!m_seen.empty() && m_seen.front() == "MessageWnd", c.lastWord);
        EXPECT_EQ(player->name.GetText(), c.typed[0] ? std::string(c.typed) : before);
        EXPECT_EQ(CHallOfFame::GetMissionCount(MissionPath), c.windows.size() == 3 ? 1 : 0);
        // The map comes back for whoever still plays.
        EXPECT_NE(wnd->GetMapTopPanel(), nullptr);
        ASSERT_NE(wnd->GetMapFrame(), nullptr);
        EXPECT_TRUE(wnd->GetMapFrame()->GetRenderer().IsLoaded());
        EXPECT_FALSE(wnd->GetMapFrame()->IsBlinkPaused());
        EXPECT_EQ(g_onGameEnd != nullptr, true);
        m_ui.onRequest = nullptr;
    }
}

TEST_F(MapWndGameTest, DebugKeysEndTheGameOnlyWhenAskedFor)
{
    // Typed as the device types it, through the window manager's routing; a window held
    // modal over the map keeps the key from it. The key ends the game: its save goes.
    ASSERT_TRUE(CSaveMgr::SelectSlot(kSlot));
    Start()->Autosave();
    ASSERT_TRUE(SaveExists());
    for (int round = 0; round < 3; ++round) {
        const bool debug = round > 0, covered = round == 1, ends = round == 2;
        SCOPED_TRACE(round);
        DebugKeys = debug ? 1 : 0;
        TestSupport::CTestWnd cover(nullptr, Rect(0, 0, 9, 9), 'c', false);
        if (covered) {
            ASSERT_GE(CWindowMgr::PushModal(&cover), 0);
        }
        m_seen.clear();
        m_lastTop = nullptr;
        MainWndProc(Plat::kMsgChar, 'f', 0);
        CWindowMgr::Pump();
        if (covered)
            CWindowMgr::RemoveModal(&cover);
        EXPECT_EQ(m_seen, ends ? std::vector<std::string>{"DefeatWnd"} : std::vector<std::string>{});
        EXPECT_EQ(IsLeavingGame(), ends);
        EXPECT_EQ(SaveExists(), !ends);
        EXPECT_EQ(m_wnd->IsAutosaveAllowed(), !ends);
    }
    // With another person still playing, the beaten one's last word comes first, although the
    // key left the game before its windows.
    LeaveGameFlag = 0;
    Start(2);
    m_seen.clear();
    m_lastTop = nullptr;
    MainWndProc(Plat::kMsgChar, 'f', 0);
    CWindowMgr::Pump();
    EXPECT_EQ(m_seen, (std::vector<std::string>{"MessageWnd", "DefeatWnd"}));
}

TEST_F(MapWndGameTest, TheTurnLoopRunsInsideTheModalShow)
{
    // The screen's pump hook, as the map view's owner binds it.
    for (bool quit : {false, true}) {
        SCOPED_TRACE(quit ? "the program quits" : "the game is left");
        ASSERT_TRUE(CSaveMgr::SelectSlot(kSlot));
        CSaveMgr::DeleteSlot(kSlot);
        CMapWnd* wnd = Start();
        BindFuncDelegate(g_onPumpFrame, &PumpOneFrame);
        Prefs.LastMissionA = 7;
        int frames = 0;
        std::function<void()> leave = [&] {
            if (++frames == 40)
                quit ? CoreRequestQuit() : CGameSession::MenuCommand(9);
        };
        CTimerTask script;
        BindFuncDataDelegate(script.Handler, &leave, +[](std::function<void()>* f, CTimerTask*) { (*f)(); });
        script.SetFrequency(200);
        SetFrameLimit(2000);
        const uint16_t result = wnd->DoModal();
        script.SetFrequency(0);
        EXPECT_EQ(result, quit ? 255 : 0);
        EXPECT_GE(frames, 40);
        EXPECT_FALSE(wnd->IsVisible());
        EXPECT_EQ(CGameSession::GetWorld(), nullptr) << "the session is released";
        EXPECT_EQ(g_onPumpFrame, nullptr);
        EXPECT_EQ(Prefs.LastMissionA, 0);
        // Left from the menu the game is saved; the program's quit saves it as well.
        EXPECT_TRUE(SaveExists());
        EXPECT_FALSE(Screen()->IsVisible());
        Screen()->Show(true, false);
        QuitFlag = 0;
        CSaveMgr::DeleteSlot(kSlot);
    }
}

} // namespace
