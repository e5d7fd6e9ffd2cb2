#pragma once
// The battle's only way to its screen: 22 hook slots, each holding at most one delegate.
// Binding replaces (and deletes) the previous delegate; an empty slot is skipped wherever
// it would fire, so a battle plays the same with no screen at all. The screen answers only
// through the two records below and through RemoveQueuedAnimation.

#include <cstdint>

#include "core/CString.h"
#include "core/Delegate.h"
#include "core/Point.h"
#include "world/BattleEvent.h" // g_onBattleObjectShown and g_onBattleObjectAnimate live there

class CBattleObjectBase;
class CBattleSide;
class CCellMarkList;
class CSquad;
struct BattleCommandFlags;

// Asked of the screen when a squad is split: it writes the chosen count, 0 when cancelled.
struct SplitCountRequest {
    int32_t largest = 0; // most units that may split off
    int32_t answer = 0;  // preset to (largest + 1) / 2
};

// Handed to g_onBattleObjectAdded when an object is placed on the view; the screen writes
// its drawable's key and value back.
struct BattleViewRecord {
    BattleViewRecord() : point(UnsetPoint) {}

    CBattleObjectBase* object = nullptr;
    uint32_t typeId = 0;
    CString path;           // folder of its pictures; empty for a missile
    Point point;            // field-local centre of its cell; unset for a missile
    uint8_t attacker = 0;   // belongs to the attacker's army
    uint8_t visible = 0;
    void* viewKey = nullptr;
    int16_t viewValue = 0;
};

// Attack modes for g_onAttackModeChanged.
constexpr int32_t kAttackModeNone = 0;
constexpr int32_t kAttackModeMelee = 1;
constexpr int32_t kAttackModeRanged = 2;
constexpr int32_t kAttackModeMove = 3;

// Input modes for g_onBattleInputMode.
constexpr int32_t kInputModePickSquads = 0x2001;
constexpr int32_t kInputModeNone = 0xFFFF;

extern CDelegate<>* g_onBattlePumpFrame;                                  // one engine frame
extern CDelegate<const BattleCommandFlags&, uint32_t>* g_onBattleCommandFlags; // words; bits changed (0 all)
extern CDelegate<SplitCountRequest&>* g_onAskSplitCount;
extern CDelegate<>* g_onBattleViewReset;
extern CDelegate<CSquad*, uint8_t>* g_onSquadInspected;                   // squad or null; of the attacker
extern CDelegate<void*, int32_t>* g_onSquadHit;                           // view key; units after the hit
extern CDelegate<int32_t>* g_onAttackModeChanged;
extern CDelegate<CBattleSide*, uint8_t>* g_onSideTurnBegins;              // side; 1 deployment, 0 turn
extern CDelegate<BattleViewRecord&>* g_onBattleObjectAdded;
extern CDelegate<void*>* g_onBattleObjectRemoved;                         // view key
// g_onBattleObjectShown (view key, visible) and g_onBattleObjectAnimate (event): world/BattleEvent.h
extern CDelegate<void*, Point>* g_onBattleObjectMoved;                    // view key; field-local point
extern CDelegate<>* g_onBattleCellsRedraw;                                // before and after the marks change
extern CDelegate<void*>* g_onBattleCursor;                                // selected view key or null
extern CDelegate<void*, uint8_t>* g_onBattleObjectRedraw;                 // view key; marker 0, 1 or 2
extern CDelegate<void*, uint16_t>* g_onBattleSideHighlight;               // view key; marker mask
extern CDelegate<CCellMarkList*>* g_onBattleMarkersChanged;               // list or null; owned by the battle
extern CDelegate<>* g_onBattleMarkersCleared;
extern CDelegate<const CString&>* g_onBattleCaption;                      // text or text key; empty clears
extern CDelegate<int32_t>* g_onBattleInputMode;
extern CDelegate<>* g_onHumanTurnBegins;

// Deletes and clears every hook but g_onBattleInputMode and g_onHumanTurnBegins, which keep
// their binders' delegates.
void ReleaseBattleHooks();
