#pragma once
// The battle's side of the show: animations are records handed to the hooks, and the
// engine waits for the view keys it queued until the view removes them again. Everything
// here is skipped in a silent battle.

#include <cstdint>

class CBattleObjectBase;
class CSquad;

// Sets the object's current code and, when it has a view key, asks the view to play it
// (32-bit value 2 for a body laid down). Never waits.
void StartObjectAnimation(CBattleObjectBase* object, void* viewKey, uint32_t typeId, uint16_t code, uint8_t body);
// Runs engine frames until the queue is empty or the battle is aborted.
void WaitForAnimations();
// One pass of a waiting loop: the screen runs one engine frame.
void BattleWaitStep();
// Queues a view key to wait for; a null key is never queued (nothing would remove it).
bool QueueAnimation(void* viewKey);
// Called by the view when an animation ends: drops the last queued entry of the key.
void RemoveQueuedAnimation(void* viewKey);
void NotifySquadHit(const CSquad* squad);
void RemoveObjectView(void* viewKey);
// Binds the world's wait for one drawable (PlayBattleAnimation with wait) to the queue:
// empty it, queue the key, WaitForAnimations. Done when a battle is set up.
void BindBattleAnimWait();
