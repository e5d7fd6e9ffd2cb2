/*
 * Defines the battle's screen hook slots, each starting null, so until the screen binds a delegate
 * every notice through it is skipped. ReleaseBattleHooks empties the slots between battles.
 */
#include "battle/BattleUiHooks.h"

#include "battle/BattleCommandFlags.h"

CDelegate<>* g_onBattlePumpFrame = nullptr;
CDelegate<const BattleCommandFlags&, uint32_t>* g_onBattleCommandFlags = nullptr;
CDelegate<SplitCountRequest&>* g_onAskSplitCount = nullptr;
CDelegate<>* g_onBattleViewReset = nullptr;
CDelegate<CSquad*, uint8_t>* g_onSquadInspected = nullptr;
CDelegate<void*, int32_t>* g_onSquadHit = nullptr;
CDelegate<int32_t>* g_onAttackModeChanged = nullptr;
CDelegate<CBattleSide*, uint8_t>* g_onSideTurnBegins = nullptr;
CDelegate<BattleViewRecord&>* g_onBattleObjectAdded = nullptr;
CDelegate<void*>* g_onBattleObjectRemoved = nullptr;
CDelegate<void*, Point>* g_onBattleObjectMoved = nullptr;
CDelegate<>* g_onBattleCellsRedraw = nullptr;
CDelegate<void*>* g_onBattleCursor = nullptr;
CDelegate<void*, uint8_t>* g_onBattleObjectRedraw = nullptr;
CDelegate<void*, uint16_t>* g_onBattleSideHighlight = nullptr;
CDelegate<CCellMarkList*>* g_onBattleMarkersChanged = nullptr;
CDelegate<>* g_onBattleMarkersCleared = nullptr;
CDelegate<const CString&>* g_onBattleCaption = nullptr;
CDelegate<int32_t>* g_onBattleInputMode = nullptr;
CDelegate<>* g_onHumanTurnBegins = nullptr;

// Covers the slots defined here plus g_onBattleObjectShown and g_onBattleObjectAnimate, which are
// declared in world/BattleEvent.h. It leaves g_onBattleInputMode and g_onHumanTurnBegins
// untouched, so those keep their binders' delegates across battles.
void ReleaseBattleHooks()
{
    ReleaseDelegate(g_onBattlePumpFrame);
    ReleaseDelegate(g_onBattleCommandFlags);
    ReleaseDelegate(g_onAskSplitCount);
    ReleaseDelegate(g_onBattleViewReset);
    ReleaseDelegate(g_onSquadInspected);
    ReleaseDelegate(g_onSquadHit);
    ReleaseDelegate(g_onAttackModeChanged);
    ReleaseDelegate(g_onSideTurnBegins);
    ReleaseDelegate(g_onBattleObjectAdded);
    ReleaseDelegate(g_onBattleObjectRemoved);
    ReleaseDelegate(g_onBattleObjectShown);
    ReleaseDelegate(g_onBattleObjectAnimate);
    ReleaseDelegate(g_onBattleObjectMoved);
    ReleaseDelegate(g_onBattleCellsRedraw);
    ReleaseDelegate(g_onBattleCursor);
    ReleaseDelegate(g_onBattleObjectRedraw);
    ReleaseDelegate(g_onBattleSideHighlight);
    ReleaseDelegate(g_onBattleMarkersChanged);
    ReleaseDelegate(g_onBattleMarkersCleared);
    ReleaseDelegate(g_onBattleCaption);
}
