#pragma once
// The one application object: loads the game data, opens the main screen with its menu,
// and runs each front-end screen the menu asks for. It also owns the two frame-level
// services of the front end: the frame's idle step and the exit key.

#include <cstdint>

#include "battle/BattleSetup.h"
#include "core/Signal.h"
#include "strategy/GameSession.h"

class CFullScreenWnd;
class CImageWnd;
class CLabelWnd;
class CMainMenuWnd;
class CMapBattleWnd;
class CMapWnd;
class CWindow;
struct NewGameOptions;

class CGameApp {
public:
    // The action key: held for a second, its next key-down quits.
    static constexpr uint32_t kExitKey = 0x40B;
    static constexpr uint32_t kExitHoldMs = 1000;

    CGameApp() = default;
    ~CGameApp();
    CGameApp(const CGameApp&) = delete;
    CGameApp& operator=(const CGameApp&) = delete;

    // Always true: the game data's own results are not looked at.
    bool Init();
    void Done();

    // The Loading label, painted at once (one engine frame) before a long construction.
    void ShowLoading();
    void HideLoading();

    // The frame delegate: window messages, then the exit key disarmed once released.
    void OnIdle();
    void OnExitKey(uint32_t code);

    // The main menu's operations. A new game: the new-game window, whose answer goes on to
    // PlayNewGame. Resuming: a saved game the player picks (the only one without asking).
    void NewGame();
    void ResumeGame();
    // A training battle: its set-up window, then the battle screen; the menu comes back after.
    void TrainerBattle();
    void ShowHallOfFame();
    void ShowPreferences();
    void ShowCredits();
    void ShowIntroHelp();

    // Games ----------------------------------------------------------------------------
    // A new game as the new-game window answered it, with the menu hidden: a save slot, then
    // the map screen. Options naming no mission bring the menu back with nothing written.
    void PlayNewGame(const NewGameOptions& options);
    // The slot a new game takes: 0 while no game is saved, else the player's choice; -1 when
    // the player backed out.
    int32_t PickSlotForNewGame();
    // The saved game to resume: the only one without asking, else the player's choice; -1
    // when none is saved or the player backed out.
    int32_t PickSlotForResume();
    // Whether the selected slot may be loaded: empty or holding a valid saved game.
    bool IsCurrentSlotLoadable() const;
    // The map screen over the selected save slot (or none), with the main menu hidden: the
    // new game of `options`, or the slot's saved game when null, runs inside it; the menu
    // comes back after unless quitting, and the slot is let go.
    void RunMapScreen(const NewGameOptions* options);
    CMapWnd* GetMapWnd() const { return m_map; }

    uint32_t GetExitDeadline() const { return m_exitDeadline; } // 0: not armed
    CFullScreenWnd* GetMainScreen() const { return m_mainScreen; }
    CMainMenuWnd* GetMainMenu() const { return m_mainMenu; }
    CLabelWnd* GetLoadingLabel() const { return m_loading; }
    CLabelWnd* GetVersionLabel() const { return m_version; }
    CMapBattleWnd* GetBattleWnd() const { return m_battle; }
    BattleSetup& GetBattleSetup() { return m_setup; }

private:
    // The save-slot chooser in its mode, run modally: the slot taken, or -1.
    int32_t RunSlotChooser(int32_t mode);
    void CreateLoadingLabel();
    // A text page window over the whole screen, with the main screen hidden meanwhile.
    void RunPages(const char* path, bool loading);
    // The menu hidden and the main screen's animations (and, when asked, its music) stopped.
    void LeaveMenu(bool stopMusic);
    // The main screen and menu back with their animations (and, when asked, the music),
    // unless quitting.
    void BackToMenu(bool startMusic);
    // A window over the main screen, the menu left beforehand: run modally, deleted, then the
    // menu back (nothing is shown again once quitting).
    void RunOverMainScreen(CWindow* window);
    bool MenuIsUp() const;

    CFullScreenWnd* m_mainScreen = nullptr; // these windows go with the screen window
    uint32_t m_exitDeadline = 0;
    CLabelWnd* m_version = nullptr;
    CLabelWnd* m_loading = nullptr;
    CMainMenuWnd* m_mainMenu = nullptr;
    CImageWnd* m_title = nullptr;
    CImageWnd* m_copyright = nullptr;
    SignalConnection m_exitKey;
    CMapBattleWnd* m_battle = nullptr;
    BattleSetup m_setup;
    CMapWnd* m_map = nullptr; // while a game runs
};

extern CGameApp* TheGameApp;
