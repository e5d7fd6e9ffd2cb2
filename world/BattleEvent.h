#pragma once
// How battle objects ask the battle view to play their animations. The hook slots belong
// to the battle engine (not built yet), which binds them to the screen; an empty slot is
// skipped, so objects behave the same with no screen at all.

#include <cstdint>

#include "core/Delegate.h"
#include "core/Point.h"

class CBattleObjectBase;

struct BattleEvent {
    BattleEvent(CBattleObjectBase* object, void* viewKey, uint32_t typeId, uint16_t code,
                int16_t mode, int32_t startFrame);

    CBattleObjectBase* object;
    void* viewKey;       // an event without one is not passed on
    uint32_t typeId;
    uint16_t code;       // low byte the animation, high byte the sound
    Point from;          // unset for object events
    Point to;
    int16_t mode;        // 1 for object events
    int32_t startFrame;  // 0 first frame, 1 second, 2 last
};

// Set by the battle while it runs without a screen.
extern uint8_t g_battleSilent;

// Slots of the battle hooks that objects post into.
extern CDelegate<const BattleEvent&>* g_onBattleObjectAnimate;
extern CDelegate<void*, uint8_t>* g_onBattleObjectShown; // view key, visible
// The battle engine's wait for one drawable's animation (it queues the view key and runs
// frames until the view has played it).
extern CDelegate<void*>* g_onBattleAnimWait;

void PlayBattleAnimation(BattleEvent& event, bool wait);
// An event of the object's own (mode 1, first frame) with the given code.
void PostBattleObjectEvent(CBattleObjectBase* object, uint16_t code, bool wait);
void HideBattleObject(CBattleObjectBase* object);
