#pragma once
// The one application object: loads the game data, opens the main screen with its menu,
// and runs each front-end screen the menu asks for. It also owns the two frame-level
// services of the front end: the frame's idle step and the exit key.

#include <cstdint>

#include "core/Signal.h"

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

    // The frame delegate: window messages, then the exit key disarmed once released.
    void OnIdle();
    void OnExitKey(uint32_t code);
    uint32_t GetExitDeadline() const { return m_exitDeadline; } // 0: not armed

private:
    uint32_t m_exitDeadline = 0;
    SignalConnection m_exitKey;
};

extern CGameApp* TheGameApp;
