#pragma once
// A player at the battle screen, for tests: bound to the screen's frame pump, it delivers
// one scripted step (a tap, a command, a toggle button, any call) per wait of a human
// side, then runs the engine frame. Toggle steps set or clear the pressed bit first, as the
// screen's Split, Join, Auto and Bridge buttons do. When the steps run out, the idle step
// (if any) runs instead; after too many pumps the battle is aborted so no test can hang.

#include <cstdint>
#include <deque>
#include <functional>

#include "battle/BattleCommandFlags.h"
#include "battle/BattleGlobals.h"
#include "battle/BattleInput.h"
#include "battle/BattleUiHooks.h"
#include "core/Core.h"
#include "core/Delegate.h"

class CHumanScript {
public:
    using Step = std::function<void()>;

    explicit CHumanScript(int32_t pumpLimit = 5000) : m_pumpLimit(pumpLimit) {}
    ~CHumanScript() { Unbind(); }
    CHumanScript(const CHumanScript&) = delete;
    CHumanScript& operator=(const CHumanScript&) = delete;

    // Binds after the view did (it replaces the view's plain pump).
    void Bind()
    {
        BindEventDelegate(g_onBattlePumpFrame, this, &CHumanScript::OnPump);
        m_bound = true;
    }
    void Unbind()
    {
        if (m_bound)
            ReleaseDelegate(g_onBattlePumpFrame);
        m_bound = false;
    }

    CHumanScript& Tap(uint8_t cell)
    {
        steps.push_back([cell] { BattleTapCell(cell); });
        return *this;
    }
    CHumanScript& DoubleTap(uint8_t cell)
    {
        steps.push_back([cell] { BattleDoubleTapCell(cell); });
        return *this;
    }
    CHumanScript& Command(uint32_t command)
    {
        steps.push_back([command] { BattleCommand(command); });
        return *this;
    }
    // A toggle button: its pressed bit follows its new state, then the command goes out.
    CHumanScript& Toggle(uint32_t command, bool on)
    {
        steps.push_back([command, on] { PressToggle(command, on); });
        return *this;
    }
    CHumanScript& Do(Step step)
    {
        steps.push_back(std::move(step));
        return *this;
    }

    static void PressToggle(uint32_t command, bool on)
    {
        if (on)
            g_battleCommandFlags.pressed |= command;
        else
            g_battleCommandFlags.pressed &= ~command;
        BattleCommand(command);
    }

    std::deque<Step> steps;
    Step idle;
    int32_t pumps = 0;
    bool limitHit = false;

private:
    void OnPump()
    {
        if (++pumps > m_pumpLimit) {
            limitHit = true;
            g_battleAborted = 1;
        } else if (!steps.empty()) {
            Step step = std::move(steps.front());
            steps.pop_front();
            step();
        } else if (idle) {
            idle();
        }
        CoreFrame();
    }

    int32_t m_pumpLimit;
    bool m_bound = false;
};
