/*
 * Runs a handler from the task's per-frame Update once the period has passed since the reference
 * tick, then restarts the period. While the handler runs, the destructor reports its own deletion
 * through a flag pointer that Update checks.
 */
#include "core/TimerTask.h"

#include "core/TimeMgr.h"

CTimerTask::~CTimerTask()
{
    if (m_destroyedWhileFiring)
        *m_destroyedWhileFiring = true;
    ReleaseDelegate(Handler);
}

void CTimerTask::SetFrequency(uint16_t rate)
{
    m_rate = rate;
    // rate is in tenths of a hertz: 200 gives 10000 / 200 = 50 ms.
    m_period = rate ? uint16_t(TicksPerSecond * 10 / rate) : 0;
}

void CTimerTask::Update()
{
    if (m_period == 0 || m_destroyedWhileFiring)
        return;
    if (TicksSince(m_referenceTick) < m_period)
        return;
    bool destroyed = false;
    m_destroyedWhileFiring = &destroyed;
    OnTimer();
    if (destroyed)
        return; // the handler deleted the timer: nothing of it may be touched
    m_destroyedWhileFiring = nullptr;
    m_referenceTick = GetTicks();
}

void CTimerTask::OnTimer()
{
    InvokeDelegate(Handler, this);
}
