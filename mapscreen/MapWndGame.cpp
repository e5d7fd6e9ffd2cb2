// The map screen's part in the life of a game: the start (a new mission or a saved game),
// the autosave, the in-game menu and the hot key, the debug keys, the end of the turn loop,
// and the victory and defeat windows with the hall of fame.

#include <new>

#include "core/Core.h"
#include "core/DeviceMgr.h"
#include "dialogs/GameInfoWnd.h"
#include "dialogs/GamePrefsWnd.h"
#include "dialogs/HallOfFameWnd.h"
#include "dialogs/MapPrefsWnd.h"
#include "dialogs/PlayerNameWnd.h"
#include "dialogs/RequestDialog.h"
#include "dialogs/VictoryDefeatWnd.h"
#include "gamewidgets/MenuWnd.h"
#include "mapscreen/MapView.h"
#include "mapscreen/MapWnd.h"
#include "strategy/GameSessionSave.h"
#include "strategy/PlayerCtl.h"
#include "strategy/SessionHooks.h"
#include "strategy/UiRequests.h"
#include "ui/ImageWnd.h"
#include "ui/LoadablePart.h"
#include "ui/UIMgr.h"
#include "ui/WindowMgr.h"
#include "widgets/standard/MessageWnd.h"
#include "world/HallOfFame.h"
#include "world/Player.h"
#include "world/ReportList.h"
#include "world/SaveMgr.h"
#include "world/ScenarioMgr.h"

namespace {

// Menu commands the map screen answers itself; the others go to the session.
constexpr int32_t kCmdGameInfo = 6;
constexpr int32_t kCmdMapPrefs = 7;
constexpr int32_t kCmdEndGame = 8;
constexpr int32_t kCmdQuitGame = 9;
constexpr int32_t kCmdQuitProgram = 10;
constexpr int32_t kCmdGamePrefs = 20;
constexpr uint16_t kReportsItem = 2;

void HideScreen()
{
    if (CWindow* screen = CWindowMgr::GetScreenWnd(); screen != nullptr && screen->IsVisible())
        screen->Show(false, false);
}

// A box of a title and a text key; the answer, 255 when the program quits meanwhile.
uint16_t Ask(CWindow* parent, const char* title, const char* text, int32_t mode, const char* sound)
{
    auto* box = new (std::nothrow) CMessageWnd(parent);
    if (box == nullptr)
        return 0;
    CWindowWatch watch(box);
    box->Show(CUIMgr::Translate(text), title, mode, sound, true);
    if (!watch.IsAlive())
        return 255;
    const uint16_t answer = box->GetModalResult();
    delete box;
    return answer;
}

template <typename Wnd>
void RunDialog(CWindow* parent, const char* path)
{
    if (!CheckDialogNode(path))
        return;
    auto* wnd = new (std::nothrow) Wnd(parent, path);
    if (wnd == nullptr)
        return;
    CWindowWatch watch(wnd);
    wnd->DoModal();
    if (watch.IsAlive())
        delete wnd;
}

// The castle information window stays open without a modal run of its own.
bool CastleInfoShown(const CWindow* map)
{
    for (CWindow* c = map->GetFirstChild(); c != nullptr; c = c->GetNextSibling()) {
        auto* part = static_cast<CLoadablePart*>(c->GetInterface(kIdLoadablePart));
        if (part != nullptr && c->IsVisible() && part->GetPath() == CString("CastleInfoWnd"))
            return true;
    }
    return false;
}

} // namespace

CString CMapWnd::AutosavePath()
{
    const int32_t slot = CSaveMgr::GetSelectedSlot();
    return slot < 0 ? CString() : GetSaveSlotFileName(slot);
}

void CMapWnd::BindGameEndHooks()
{
    BindEventDelegate(g_onGameEnd, this, &CMapWnd::OnGameEnd);
    BindEventDelegate(g_onAutosave, this, &CMapWnd::Autosave);
    HotKeySignal.ConnectMember(this, &CMapWnd::OnHotKey, m_hotKey);
}

bool CMapWnd::StartGame(bool load)
{
    CGameSession::NewWorld(0);
    m_resumed = 0;
    m_saveKept = 0;
    if (m_mapFrame == nullptr) {
        // The UI set has no map screen.
        ErrorBox("Cannot load map resources");
        CGameSession::EndGame();
        return false;
    }
    bool started;
    if (load) {
        // A save whose map cannot be drawn is no game either; the save itself stays.
        started = CGameSession::LoadGame(AutosavePath()) && m_mapFrame->LoadMap(MissionPath);
        m_resumed = started ? 1 : 0;
    } else {
        const CString path = Map::CSrenarionMgr::GetMissionPath(m_options.scenario, m_options.mission);
        started = m_mapFrame->LoadMap(path) && CGameSession::LoadMission(path);
    }
    if (!started) {
        Ask(nullptr, "LoadFailT", "LoadFailM", 0, "");
        CGameSession::EndGame();
        return false;
    }
    BindGameEndHooks();
    if (!load) {
        CGameSession::AssignControllers(m_options);
        CGameSession::BeginGame(); // the custom player windows run here
    }
    if (IsLeavingGame()) {
        ForbidAutosave();
        HideScreen();
    }
    return true;
}

void CMapWnd::Autosave()
{
    // Without a slot there is nowhere to save to.
    if (IsAutosaveAllowed() && CSaveMgr::GetSelectedSlot() >= 0)
        CGameSession::SaveGame(AutosavePath());
}

void CMapWnd::OnMenuIcon(CWindow*, Point) { OnMenuCommand(); }

void CMapWnd::OnMenuCommand()
{
    if (m_menu == nullptr)
        return;
    CWindowWatch watch(this);
    auto resumeBlink = [this] {
        if (m_mapFrame != nullptr)
            m_mapFrame->PauseBlink(false);
    };
    if (m_mapFrame != nullptr)
        m_mapFrame->PauseBlink(true);
    const CPlayerCtl* ctl = GetCurrentPlayerCtl();
    m_menu->EnableItem(kReportsItem, TurnNumber > 0 && ctl != nullptr && ctl->GetReports().GetCount() > 0);
    const uint16_t result = m_menu->DoModal();
    if (!watch.IsAlive())
        return;
    // Quitting or a hot key ended the run: no item was chosen.
    if (result < CMenuWnd::kDismissed) {
        resumeBlink();
        return;
    }
    const int32_t command = MenuCommandOf(result);
    switch (command) {
    case kCmdGameInfo: RunDialog<CGameInfoWnd>(this, "/Map/MapWnd/GameInfoWnd"); break;
    case kCmdMapPrefs: RunDialog<CMapPrefsWnd>(this, "/Map/MapWnd/MapPrefsWnd"); break;
    case kCmdGamePrefs: RunDialog<CGamePrefsWnd>(this, "/Map/MapWnd/GamePrefsWnd"); break;
    case kCmdEndGame:
        if (Ask(this, "EndGameT", "EndGameM", 3, "/Sounds/msg_qst") != 3 || !watch.IsAlive())
            break;
        if (CSaveMgr::GetSelectedSlot() >= 0)
            CSaveMgr::DeleteSlot(CSaveMgr::GetSelectedSlot());
        ForbidAutosave();
        resumeBlink();
        CGameSession::MenuCommand(command);
        return;
    case kCmdQuitGame:
        if (Ask(this, "QuitGameT", "QuitGameM", 3, "/Sounds/msg_qst") != 3 || !watch.IsAlive())
            break;
        resumeBlink();
        CGameSession::MenuCommand(command); // the leave-time autosave keeps the game
        return;
    case kCmdQuitProgram:
        if (Ask(this, "QuitGameT", "QuitGameM", 3, "/Sounds/msg_qst") == 3)
            CoreRequestQuit();
        break;
    default:
        resumeBlink();
        CGameSession::MenuCommand(command);
        return;
    }
    if (watch.IsAlive())
        resumeBlink();
}

void CMapWnd::OnHotKey()
{
    if (CastleInfoShown(this))
        return;
    if (m_menu != nullptr && m_menu->IsModal()) {
        m_menu->EndModal();
        return;
    }
    OnMenuCommand();
}

void CMapWnd::OnKey(uint16_t code)
{
    CWindowWatch watch(this);
    CPanelWnd::OnKey(code);
    // Instant victory and defeat are for testing only: a stray key must not end a game.
    if (!watch.IsAlive() || !DebugKeys)
        return;
    // The map window takes the characters typed anywhere below it; a dialog open over it
    // keeps them from ending the game underneath.
    const int modals = CWindowMgr::ModalCount();
    if (modals > 0 && CWindowMgr::ModalAt(modals - 1)->window != this)
        return;
    if (code != 'F' && code != 'f')
        return;
    // The game ends outright, as the menu's End game ends it without its question: left
    // before the end windows, so that the map is not brought back behind them.
    if (CSaveMgr::GetSelectedSlot() >= 0)
        CSaveMgr::DeleteSlot(CSaveMgr::GetSelectedSlot());
    ForbidAutosave();
    CGameSession::MenuCommand(kCmdEndGame);
    ShowGameEnd(code == 'F' ? 1 : 0, GetCurrentPlayer());
}

void CMapWnd::OnTurnLoopEnded()
{
    if (!CGameSession::GetGameFinished() || m_saveKept)
        return;
    if (CSaveMgr::GetSelectedSlot() >= 0)
        CSaveMgr::DeleteSlot(CSaveMgr::GetSelectedSlot());
    ForbidAutosave();
}

void CMapWnd::OnGameEnd(uint8_t victory, CPlayer* player)
{
    // A game being left ends unseen: its screen is hidden, and an end window under it would
    // wait for a tap nobody can give. Nobody saw the end either: the save stays as it was.
    if (IsLeavingGame()) {
        KeepSaveThroughQuit();
        return;
    }
    ShowGameEnd(victory, player);
}

void CMapWnd::ShowGameEnd(uint8_t victory, CPlayer* player)
{
    if (player == nullptr)
        return;
    CWindowWatch watch(this);
    if (m_mapFrame != nullptr)
        m_mapFrame->PauseBlink(true);

    // An eliminated human player's last word, while others still play.
    const uint8_t humansIn = CGameSession::CountHumanPlayersInGame();
    if (!victory && (humansIn > 1 || (player->GetController() == nullptr && humansIn > 0))) {
        PlayerTurnRequest record;
        record.severalHumans = 1;
        record.player = player;
        record.finished = 1;
        RunRequest(kUiReqPlayerTurn, &record); // also when the debug key ends the game being left
        if (!watch.IsAlive())
            return;
    }

    const bool palette = TeardownMapInterface();
    const char* const endPath = victory ? "/Map/MapWnd/VictoryWnd" : "/Map/MapWnd/DefeatWnd";
    if (auto* end = CheckDialogNode(endPath) ? new (std::nothrow) CVictoryDefeatWnd(this, endPath) : nullptr) {
        CWindowWatch endWatch(end);
        end->Fill(victory, *player);
        end->BringToFront(false);
        end->DoModal();
        if (!watch.IsAlive())
            return;
        if (endWatch.IsAlive())
            delete end;
    }

    if (victory && CGameSession::CountHumanPlayers() < 2 && player->human && CHallOfFame::Qualifies(*player)) {
        auto* name = CheckDialogNode("/Main/PlayerNameWnd") ? new (std::nothrow) CPlayerNameWnd(this, "/Main/PlayerNameWnd") : nullptr;
        if (name != nullptr) {
            CWindowWatch nameWatch(name);
            name->Fill(*player);
            const uint16_t answer = name->DoModal();
            if (!watch.IsAlive())
                return;
            if (nameWatch.IsAlive()) {
                if (answer == 1)
                    player->name = name->GetName();
                delete name;
            }
        }
        CHallOfFame::AddResult(*player);
        // A resumed game brings no options: its mission is found by its path.
        int16_t scenario = m_options.scenario, mission = m_options.mission;
        if (m_resumed)
            Map::CSrenarionMgr::FindMission(MissionPath, scenario, mission);
        auto* fame = CheckDialogNode("/Main/HallOfFameWnd") ? new (std::nothrow) CHallOfFameWnd(this, "/Main/HallOfFameWnd") : nullptr;
        if (fame != nullptr) {
            CWindowWatch fameWatch(fame);
            fame->SetMission(Map::CSrenarionMgr::JoinMissionIndex(scenario, mission));
            fame->BringToFront(false);
            fame->DoModal();
            if (!watch.IsAlive())
                return;
            if (fameWatch.IsAlive())
                delete fame;
        }
    }

    if (QuitFlag || IsLeavingGame() || CGameSession::IsGameOver() || CGameSession::CountHumanPlayersInGame() == 0)
        HideScreen();
    RebuildMapInterface(palette);
    if (m_mapFrame != nullptr) {
        m_mapFrame->Show(true, false);
        m_mapFrame->PauseBlink(false);
    }
}
