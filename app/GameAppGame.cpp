// The road into a game: a save slot for it, the map screen built and run modally (the whole
// game plays inside it), and the main menu back afterwards.

#include <new>

#include "app/GameApp.h"
#include "app/MainMenuWnd.h"
#include "core/Core.h"
#include "mapscreen/MapWnd.h"
#include "ui/FullScreenWnd.h"
#include "ui/WindowMgr.h"
#include "world/SaveMgr.h"

namespace {

// Until the slot chooser: a new game takes the first empty slot.
int32_t FirstEmptySlot()
{
    for (int32_t slot = 0; slot < CSaveMgr::kSlots; ++slot)
        if (CSaveMgr::ProbeSlot(slot) == 1)
            return slot;
    return -1;
}

} // namespace

void CGameApp::PlayNewGame(const NewGameOptions& options)
{
    // With every slot taken the game is played without a save.
    const int32_t slot = FirstEmptySlot();
    if (slot >= 0 && !CSaveMgr::SelectSlot(slot)) {
        if (m_mainMenu)
            m_mainMenu->Show(true, true);
        if (m_mainScreen)
            m_mainScreen->StartAnimations();
        return;
    }
    RunMapScreen(&options);
}

void CGameApp::ResumeGame()
{
    CSaveMgr::CountValid();
    if (m_mainScreen)
        m_mainScreen->StopAnimations();
    if (m_mainMenu)
        m_mainMenu->Show(false, true);
    // Until the slot chooser: the first saved game.
    const int32_t slot = CSaveMgr::GetValidCount() > 0 ? CSaveMgr::FindFirstValid() : -1;
    if (slot < 0 || !CSaveMgr::SelectSlot(slot)) {
        if (m_mainMenu)
            m_mainMenu->Show(true, true);
        if (m_mainScreen)
            m_mainScreen->StartAnimations();
        return;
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
