/*
 * Runs the application object's life. Init loads the unit, save and hall-of-fame data, builds the
 * main screen with its labels, images and menu, then hooks the frame's idle step and the exit key;
 * Done undoes the data and those hooks. Each menu operation leaves the menu, builds its window
 * while the Loading label is painted, runs the window modally, deletes it and brings the menu
 * back. The exit deadline is shared by two methods: OnExitKey arms and tests it, and OnIdle
 * disarms it.
 */
#include "app/GameApp.h"

#include <new>

#include "app/MainMenuWnd.h"
#include "app/NewGameWnd.h"
#include "app/PageWnd.h"
#include "battle/BattleTrainer.h"
#include "battlescreen/BatlAniCacheMgr.h"
#include "battlescreen/BattleTrainerWnd.h"
#include "battlescreen/MapBattleWnd.h"
#include "core/File.h"
#include "core/Core.h"
#include "core/DeviceMgr.h"
#include "core/Drawing.h"
#include "core/Log.h"
#include "core/PreferencesMgr.h"
#include "core/SoundMgr.h"
#include "core/TimeMgr.h"
#include "dialogs/GamePrefsWnd.h"
#include "dialogs/HallOfFameWnd.h"
#include "strategy/GameSession.h"
#include "ui/FullScreenWnd.h"
#include "ui/ImageWnd.h"
#include "ui/UIMgr.h"
#include "ui/UIReader.h"
#include "ui/WindowMgr.h"
#include "widgets/LabelWnd.h"
#include "world/HallOfFame.h"
#include "world/SaveMgr.h"
#include "world/ScenarioMgr.h"
#include "world/UnitMgr.h"

CGameApp* TheGameApp = nullptr;

namespace {

const char kAppTag[] = "TRVLAPP";
const char kVersion[] = "v1.02";
const char kMainScreen[] = "/Main/ScreenWnd";

void AppLog(const char* text) { LogWrite(kAppTag, text); }

void RunIdle(CGameApp* app) { app->OnIdle(); }

} // namespace

CGameApp::~CGameApp()
{
    // Only disconnected when connected, since Init may never have run. Otherwise the signal would
    // keep calling into a deleted object.
    if (m_exitKey.IsConnected())
        KeySignal.Disconnect(m_exitKey);
}

bool CGameApp::Init()
{
    LogWrite("MAIN", "Initializing Tarnvale Application.\r\nGame ver: v1.02\r\n");
    ResetDrawHooks();
    CUnitMgr::Load();
    CSaveMgr::Init();
    CHallOfFame::Load();

    AppLog("Syncronizing preferences...");
    CSoundMgr::Enable(Prefs.SoundOn != 0);

    AppLog("Creating main screen...");
    m_mainScreen = new (std::nothrow) CFullScreenWnd(nullptr, kMainScreen, true);
    m_exitDeadline = 0;

    // From here on, every engine frame calls OnIdle on this object through RunIdle. Done releases
    // the delegate before anything else.
    BindFuncDataDelegate(FrameDelegate, this, RunIdle);
    KeySignal.ConnectMember(this, &CGameApp::OnExitKey, m_exitKey);
    SetTrainerWindowRunner(&RunBattleTrainerWnd);

    AppLog("Initializing Map::CSrenarionMgr...");
    ++LogNesting;
    Map::CSrenarionMgr::Init();
    --LogNesting;
    AppLog("Initializing CBatlAniCacheMgr...");
    ++LogNesting;
    CBatlAniCacheMgr::Init();
    --LogNesting;

    // The child windows below read their nodes relative to the reader's position, so it is saved,
    // entered at the main screen node and restored. If the push fails, or there is no screen, the
    // labels and images stay null, and their users check for that.
    if (m_mainScreen && UIReader.PushPos()) {
        UIReader.Enter(kMainScreen);
        m_version = new (std::nothrow) CLabelWnd(m_mainScreen, "Version", true);
        if (m_version)
            m_version->SetText(kVersion, true);
        m_title = new (std::nothrow) CImageWnd(m_mainScreen, "Title", true);
        m_copyright = new (std::nothrow) CImageWnd(m_mainScreen, "Copyright", true);
        CreateLoadingLabel();
        // Painted now, so the label is visible while the main menu below is constructed.
        ShowLoading();
        UIReader.PopPos();
    }

    AppLog("Creating main menu...");
    if (m_mainScreen)
        m_mainMenu = new (std::nothrow) CMainMenuWnd(m_mainScreen, "/Main/MainMenu");
    HideLoading();
    if (m_mainMenu)
        m_mainMenu->Show(true, true);
    if (m_mainScreen)
        m_mainScreen->PlayMusic(true);
    return true;
}

// Centred in the main screen, sized to its text, drawn with a wide light shadow.
void CGameApp::CreateLoadingLabel()
{
    // Built hidden with no text; the translated text is set below and decides its size.
    m_loading = new (std::nothrow) CLabelWnd(m_mainScreen, CString(), false);
    if (!m_loading)
        return;
    m_loading->Show(false, false);
    m_loading->SetAnchor(11);
    TextWnd::SetHAlign(*m_loading, CLayoutItem::kCentre);
    TextWnd::SetVAlign(*m_loading, CLayoutItem::kCentre);
    m_loading->SetTextColour(16);
    m_loading->SetShadowColour(7);
    m_loading->SetShadowSizeValue(3);
    m_loading->SetShadowSides(CShadowTextItem::kRight | CShadowTextItem::kDown, false);
    m_loading->SetText(CUIMgr::Translate("Loading"), false);
    // The area is first sized to the text, then turned into an inclusive rectangle: a 60 by 12
    // area becomes Rect(0, 0, 59, 11).
    m_loading->FitAreaToSize();
    const int32_t w = m_loading->GetAreaWidth(), h = m_loading->GetAreaHeight();
    m_loading->SetRect(Rect(0, 0, w - 1, h - 1), false);
}

void CGameApp::Done()
{
    // The idle pump is stopped first, so no frame runs against managers while they are torn down;
    // the rest goes in the reverse order of Init.
    ReleaseDelegate(FrameDelegate);
    SetTrainerWindowRunner(nullptr);
    CBatlAniCacheMgr::Done();
    Map::CSrenarionMgr::Clear();
    CHallOfFame::Release();
    CSaveMgr::Done();
    CUnitMgr::Release();
}

void CGameApp::ShowLoading()
{
    if (!m_loading)
        return;
    m_loading->Show(true, true);
    // One engine frame is run here, because the caller goes on to a long construction without
    // painting.
    CoreFrame();
}

void CGameApp::HideLoading()
{
    if (m_loading)
        m_loading->Show(false, true);
}

void CGameApp::ShowCredits() { RunPages("/Main/CreditsWnd", true); }

void CGameApp::ShowIntroHelp() { RunPages("/Main/IntroHelpWnd", false); }

void CGameApp::ShowHallOfFame()
{
    if (!MenuIsUp())
        return;
    LeaveMenu(false);
    CHallOfFameWnd* hof = nullptr;
    if (UIReader.HasNode("/Main/HallOfFameWnd"))
        hof = new (std::nothrow) CHallOfFameWnd(m_mainScreen, "/Main/HallOfFameWnd");
    if (hof)
        hof->SetMission(0);
    RunOverMainScreen(hof);
}

void CGameApp::NewGame()
{
    if (!MenuIsUp())
        return;
    // Refreshes the count of valid saves that PickSlotForNewGame reads to decide whether to ask.
    CSaveMgr::CountValid();
    // The music is left playing; RunMapScreen stops it only when a new game actually starts.
    if (m_mainScreen)
        m_mainScreen->StopAnimations();
    if (m_mainMenu)
        m_mainMenu->Show(false, true);
    NewGameOptions options;
    const char path[] = "/Map/NewGameWnd";
    ShowLoading();
    AppLog("Creating new game window...");
    CNewGameWnd* window = UIReader.HasNode(path) ? new (std::nothrow) CNewGameWnd(m_mainScreen, path) : nullptr;
    HideLoading();
    // Any answer but Ok deletes the window and brings the menu back with the music unchanged.
    const uint16_t result = window ? window->DoModal() : 0;
    if (result != CFrameWnd::kResultOk) {
        delete window;
        BackToMenu(false);
        return;
    }
    // The answers are copied out before the window that holds them is deleted.
    options.scenario = window->GetScenario();
    options.mission = window->GetMission();
    options.difficulty = window->GetDifficulty();
    options.humans = window->GetHumans();
    delete window;
    PlayNewGame(options);
}

void CGameApp::ShowPreferences()
{
    if (!MenuIsUp())
        return;
    LeaveMenu(false);
    const char path[] = "/Map/MapWnd/GamePrefsWnd";
    RunOverMainScreen(UIReader.HasNode(path) ? new (std::nothrow) CGamePrefsWnd(m_mainScreen, path) : nullptr);
}

// The preferences' hot key stays connected while another screen runs over the menu: a
// second window there could not run, and the menu would come back under the first.
bool CGameApp::MenuIsUp() const { return !m_mainMenu || m_mainMenu->IsVisible(); }

void CGameApp::RunOverMainScreen(CWindow* window)
{
    if (window) {
        window->DoModal();
        delete window;
    }
    BackToMenu(false);
}

void CGameApp::RunPages(const char* path, bool loading)
{
    LeaveMenu(false);
    if (loading)
        ShowLoading();
    // The pages have no parent. The main screen is hidden only when the pages were built, so a
    // missing node just shows the menu again.
    auto* pages = UIReader.HasNode(path) ? new (std::nothrow) CPageWnd(nullptr, path) : nullptr;
    if (loading)
        HideLoading();
    if (pages && m_mainScreen)
        m_mainScreen->Show(false, true);
    RunOverMainScreen(pages);
}

void CGameApp::OnIdle()
{
    CWindowMgr::Pump();
    // Seeing the key up clears the deadline, so the hold must be unbroken: releasing it before the
    // next key-down starts the second over.
    if (m_exitDeadline != 0 && !CDeviceMgr::IsKeyDown(int32_t(kExitKey)))
        m_exitDeadline = 0;
}

void CGameApp::OnExitKey(uint32_t code)
{
    if (code != kExitKey)
        return;
    // For example, at now = 5000 the deadline is 6000; a key-down at 5500 gives -500 and does
    // nothing, while one at 6000 or later quits. Near the wrap, now = 0xFFFFFE00 gives a deadline
    // of 488, and now = 16 then gives -472, still waiting.
    const uint32_t now = GetTicks();
    if (m_exitDeadline == 0) {
        // 0 means unarmed: a deadline that wraps onto it moves one tick later.
        m_exitDeadline = now + kExitHoldMs;
        if (m_exitDeadline == 0)
            m_exitDeadline = 1;
        return;
    }
    // Signed distance: the comparison holds across the tick count's wrap.
    if (int32_t(now - m_exitDeadline) >= 0) {
        m_exitDeadline = 0;
        CoreRequestQuit();
    }
}

void CGameApp::LeaveMenu(bool stopMusic)
{
    if (m_mainScreen) {
        m_mainScreen->StopAnimations();
        if (stopMusic)
            m_mainScreen->PlayMusic(false);
    }
    if (m_mainMenu)
        m_mainMenu->Show(false, true);
}

void CGameApp::BackToMenu(bool startMusic)
{
    // Once quitting, nothing is shown again.
    if (QuitFlag)
        return;
    if (m_mainScreen)
        m_mainScreen->Show(true, true);
    if (m_mainMenu)
        m_mainMenu->Show(true, true);
    if (m_mainScreen) {
        if (startMusic)
            m_mainScreen->PlayMusic(true);
        m_mainScreen->StartAnimations();
    }
}

void CGameApp::TrainerBattle()
{
    // Unlike the other screens, the battle stops the menu music and restarts it on return.
    LeaveMenu(true);
    ShowLoading();
    // Training battles are never resumed: a leftover is removed.
    if (FileHandle f = FileOpenVersioned(kTrainerSaveName, kFileRead)) {
        FileClose(f);
        CBattleTrainer::DeleteSavedBattle(m_setup, kTrainerSaveName);
    }
    HideLoading();
    // Fills m_setup. On failure the menu comes back with its music, and no battle window is built.
    if (!CBattleTrainer::SetupBattle(m_setup, nullptr)) {
        BackToMenu(true);
        return;
    }
    ShowLoading();
    // The screen's node, wherever the UI reader stands.
    m_battle = new (std::nothrow) CMapBattleWnd(nullptr, "/Map/MapWnd/MapBattleWnd");
    HideLoading();
    // An unusable window is never run, but it is still deleted below.
    if (m_battle && m_battle->IsUsable()) {
        m_battle->SetSetup(&m_setup);
        if (m_mainScreen)
            m_mainScreen->Show(false, true);
        m_battle->resume = 0;
        m_battle->DoModal();
    }
    // Cleared after deletion so GetBattleWnd reports no battle. The set-up is released on every
    // path that reached this point.
    delete m_battle;
    m_battle = nullptr;
    m_setup.Release();
    BackToMenu(true);
}
