// The road into a game: a save slot for it, the map screen built and run modally (the whole
// game plays inside it), and the main menu back afterwards.

#include <new>

#include "app/GameApp.h"
#include "app/MainMenuWnd.h"
#include "app/PickSlotWnd.h"
#include "core/Core.h"
#include "mapscreen/MapWnd.h"
#include "ui/FullScreenWnd.h"
#include "ui/UIMgr.h"
#include "ui/UIReader.h"
#include "ui/WindowMgr.h"
#include "widgets/standard/MessageWnd.h"
#include "world/SaveMgr.h"
#include "world/ScenarioMgr.h"

void CGameApp::PlayNewGame(const NewGameOptions& options)
{
    // Nothing to play: no slot is taken, so no save is touched.
    if (Map::CSrenarionMgr::GetMissionPath(options.scenario, options.mission).IsEmpty()) {
        BackToMenu(false);
        return;
    }
    const int32_t slot = PickSlotForNewGame();
    if (slot < 0 || !CSaveMgr::SelectSlot(slot)) {
        BackToMenu(false);
        return;
    }
    RunMapScreen(&options);
}

int32_t CGameApp::PickSlotForNewGame()
{
    if (CSaveMgr::GetValidCount() == 0)
        return 0;
    return RunSlotChooser(CPickSlotWnd::kNewGame);
}

int32_t CGameApp::PickSlotForResume()
{
    const int32_t count = CSaveMgr::GetValidCount();
    if (count <= 0)
        return -1;
    if (count == 1)
        return CSaveMgr::FindFirstValid();
    return RunSlotChooser(CPickSlotWnd::kResume);
}

int32_t CGameApp::RunSlotChooser(int32_t mode)
{
    const char path[] = "/Main/PickSlotWnd";
    if (!UIReader.HasNode(path))
        return -1;
    ShowLoading();
    auto* chooser = new (std::nothrow) CPickSlotWnd(mode, nullptr, CString(path));
    HideLoading();
    if (!chooser)
        return -1;
    // Only Ok takes a slot: a run ended by quitting may hold one whose overwrite question was
    // never answered.
    const uint16_t result = chooser->DoModal();
    const int32_t slot = result == CFrameWnd::kResultOk && !QuitFlag ? chooser->GetChosenSlot() : -1;
    delete chooser;
    return slot;
}

bool CGameApp::IsCurrentSlotLoadable() const
{
    const int32_t slot = CSaveMgr::GetSelectedSlot();
    if (slot < 0)
        return false;
    const int32_t state = CSaveMgr::ProbeSlot(slot);
    return state == kSlotEmpty || state == kSlotValid;
}

void CGameApp::ResumeGame()
{
    CSaveMgr::CountValid();
    LeaveMenu(false);
    const int32_t slot = PickSlotForResume();
    if (slot < 0 || !CSaveMgr::SelectSlot(slot)) {
        BackToMenu(false);
        return;
    }
    if (!IsCurrentSlotLoadable()) {
        // The player is told; the load is tried all the same and reports its own failure.
        if (auto* box = new (std::nothrow) CMessageWnd(nullptr)) {
            box->Show(CUIMgr::Translate("InvalidSlotM"), CString("InvalidSlotT"), 0, CString(), true);
            delete box;
        }
        if (QuitFlag) {
            CSaveMgr::DeselectSlot();
            return;
        }
    }
    RunMapScreen(nullptr);
}

void CGameApp::RunMapScreen(const NewGameOptions* options)
{
    ShowLoading();
    m_map = new (std::nothrow) CMapWnd(nullptr, "/Map/MapWnd");
    bool started = false;
    if (m_map) {
        if (options) {
            m_map->SetNewGameOptions(*options);
            if (m_mainScreen)
                m_mainScreen->PlayMusic(false);
        }
        started = m_map->StartGame(options == nullptr);
        if (started && !options && m_mainScreen)
            m_mainScreen->PlayMusic(false);
    }
    HideLoading();
    if (started) {
        if (m_mainScreen)
            m_mainScreen->Show(false, true);
        m_map->DoModal();
        delete m_map;
        m_map = nullptr;
        if (!QuitFlag && m_mainScreen)
            m_mainScreen->Show(true, true);
    }
    delete m_map;
    m_map = nullptr;
    if (!QuitFlag) {
        // The map screen hides the screen window when it leaves.
        if (CWindow* screen = CWindowMgr::GetScreenWnd(); screen && !screen->IsVisible())
            screen->Show(true, true);
        BackToMenu(true);
    }
    CSaveMgr::DeselectSlot();
}
