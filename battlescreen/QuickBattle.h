#pragma once
// A whole battle without its screen: every screen hook is released (the engine skips empty
// ones), the engine resolves the battle, and only its outcome reaches the caller through the
// completion delegate, invoked before the battle is torn down. While the object lives the
// program's close request is refused. Built on the caller's stack for one battle.

#include <cstdint>

#include "core/Delegate.h"
#include "core/Signal.h"

struct BattleSetup;

class CQuickBattle {
public:
    // Loads the battle rules.
    CQuickBattle();
    ~CQuickBattle();
    CQuickBattle(const CQuickBattle&) = delete;
    CQuickBattle& operator=(const CQuickBattle&) = delete;

    CQuickBattle* SetSetup(BattleSetup* setup)
    {
        m_setup = setup;
        return this;
    }
    // Non-zero resumes the battle the engine restored instead of starting the set-up.
    void Run(uint8_t resume);
    // Empties the screen's and the view's hook slots (all but g_onHumanTurnBegins) and
    // connects the close refusal anew.
    void ReleaseHooks();
    int OnCloseRequest(uint8_t* allow);

    CDelegate<>* completion = nullptr; // owned; bound by the caller
    uint8_t GetResume() const { return m_resume; }
    bool IsRefusingClose() const { return m_close.IsConnected(); }

private:
    BattleSetup* m_setup = nullptr;
    uint8_t m_resume = 0;
    SignalConnection m_close;
};
