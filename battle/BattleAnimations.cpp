/*
 * Drives the battle's animations through the screen's delegates: starting one fires
 * g_onBattleObjectAnimate, and a wait runs engine frames until the view has removed every queued
 * view key or the battle is aborted. A silent battle skips starts, waits, hit notices and view
 * removal, but queueing still works.
 */
#include "battle/BattleAnimations.h"

#include "battle/BattleGlobals.h"
#include "battle/BattleUiHooks.h"
#include "core/Core.h"
#include "world/BattleEvent.h"
#include "world/BattleObject.h"
#include "world/Squad.h"

namespace {

void WaitForOneAnimation(void* viewKey)
{
    if (!viewKey)
        return;
    // Clearing first drops any keys still queued, so this wait ends as soon as this one key is
    // removed.
    g_battleAnimQueue.SetSize(0);
    QueueAnimation(viewKey);
    WaitForAnimations();
}

} // namespace

void StartObjectAnimation(CBattleObjectBase* object, void* viewKey, uint32_t typeId, uint16_t code, uint8_t body)
{
    if (g_battleSilent)
        return;
    if (object)
        object->currentCode = code;
    if (!viewKey)
        return;
    const BattleEvent event(object, viewKey, typeId, code, 0, body ? 2 : 0);
    InvokeDelegate(g_onBattleObjectAnimate, event);
}

void WaitForAnimations()
{
    if (g_battleSilent)
        return;
    g_battleAnimWaiting = 1;
    // Each frame lets the view finish animations and call RemoveQueuedAnimation; an abort ends the
    // wait with keys still queued.
    while (!IsBattleAborted() && !g_battleAnimQueue.IsEmpty())
        CoreFrame();
    g_battleAnimWaiting = 0;
}

void BattleWaitStep()
{
    // With no screen pumping, the wait runs the frame itself: otherwise nothing could end it
    // and no frame limit could stop it.
    if (!g_onBattlePumpFrame)
        CoreFrame();
    else
        InvokeDelegate(g_onBattlePumpFrame);
}

bool QueueAnimation(void* viewKey)
{
    return viewKey && g_battleAnimQueue.Append(viewKey) >= 0;
}

void RemoveQueuedAnimation(void* viewKey)
{
    // Only one entry goes per call, so a key queued twice needs two removals before a wait ends.
    const int32_t i = g_battleAnimQueue.FindLast(viewKey);
    if (i >= 0)
        g_battleAnimQueue.RemoveAt(i);
}

void NotifySquadHit(const CSquad* squad)
{
    if (g_battleSilent || !squad)
        return;
    InvokeDelegate(g_onSquadHit, squad->viewKey, squad->count);
}

void RemoveObjectView(void* viewKey)
{
    if (g_battleSilent)
        return;
    InvokeDelegate(g_onBattleObjectRemoved, viewKey);
}

void BindBattleAnimWait()
{
    BindFuncDelegate(g_onBattleAnimWait, &WaitForOneAnimation);
}
