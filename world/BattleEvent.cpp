/*
 * Holds the battle hook slots and the calls that post into them. PlayBattleAnimation records the
 * code on the object, hands the event to the animate slot and, when asked to wait, hands the view
 * key to the wait slot. PostBattleObjectEvent builds an object's own event for it, and
 * HideBattleObject sends the object's view key with a visible flag of 0.
 */
#include "world/BattleEvent.h"

#include "world/BattleObject.h"

uint8_t g_battleSilent = 0;
CDelegate<const BattleEvent&>* g_onBattleObjectAnimate = nullptr;
CDelegate<void*, uint8_t>* g_onBattleObjectShown = nullptr;
CDelegate<void*>* g_onBattleAnimWait = nullptr;

BattleEvent::BattleEvent(CBattleObjectBase* object_, void* viewKey_, uint32_t typeId_, uint16_t code_,
                         int16_t mode_, int32_t startFrame_)
    : object(object_), viewKey(viewKey_), typeId(typeId_), code(code_), from(UnsetPoint),
      to(UnsetPoint), mode(mode_), startFrame(startFrame_)
{
}

void PlayBattleAnimation(BattleEvent& event, bool wait)
{
    // A silent battle skips even the code record, so currentCode keeps its old value.
    if (g_battleSilent)
        return;
    if (event.object)
        event.object->currentCode = event.code;
    // The code is recorded before this check, so an object without a drawable still tracks its
    // last animation.
    if (!event.viewKey)
        return;
    InvokeDelegate(g_onBattleObjectAnimate, static_cast<const BattleEvent&>(event));
    if (wait)
        InvokeDelegate(g_onBattleAnimWait, event.viewKey);
}

void PostBattleObjectEvent(CBattleObjectBase* object, uint16_t code, bool wait)
{
    if (!object)
        return;
    BattleEvent event(object, object->viewKey, object->TypeId(), code, 1, 0);
    PlayBattleAnimation(event, wait);
}

void HideBattleObject(CBattleObjectBase* object)
{
    if (object)
        InvokeDelegate(g_onBattleObjectShown, object->viewKey, uint8_t(0));
}
