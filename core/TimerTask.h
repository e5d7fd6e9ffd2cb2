#pragma once
// A task that calls its handler at a fixed rate, in tenths of a hertz (firings per ten
// seconds): 200 fires every 50 ms, 10 once a second. Timers resolve to frames: one fires
// at most once per frame, never catches up, and its next period counts from the end of
// its handler. The reference tick starts at 0, so a new timer fires in its first frame.

#include <cstdint>

#include "core/Delegate.h"
#include "core/TaskMgr.h"

class CTimerTask : public CTask {
public:
    CTimerTask() = default; // stopped
    explicit CTimerTask(uint16_t rate) { SetFrequency(rate); }
    ~CTimerTask() override;

    // 0, or a rate above 10 000, stops the timer; the reference tick does not change.
    void SetFrequency(uint16_t rate);
    uint16_t GetRate() const { return m_rate; }
    uint16_t GetPeriod() const { return m_period; } // milliseconds; 0 when stopped
    uint32_t GetReferenceTick() const { return m_referenceTick; }

    // The handler may delete the timer, rebind its handler or run nested frames; the timer
    // does not fire again inside its own handler.
    void Update() override;
    virtual void OnTimer(); // invokes the handler with the timer

    // Owned; bind it with BindEventDelegate and its likes.
    CDelegate<CTimerTask*>* Handler = nullptr;

private:
    uint32_t m_referenceTick = 0;
    uint16_t m_rate = 0;
    uint16_t m_period = 0;
    bool* m_destroyedWhileFiring = nullptr; // set while the handler runs
};
