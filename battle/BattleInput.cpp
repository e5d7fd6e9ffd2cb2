/*
 * Routes screen input into the battle. Taps become cells through the grid. The battle handles
 * quit, pause and retreat itself. Everything else goes to the active side, unless the battle is
 * silent or has been left. A tap reports any squad on its cell before the pause check.
 */
#include "battle/BattleInput.h"

#include "battle/BattleAnimations.h"
#include "battle/BattleCommandFlags.h"
#include "battle/BattleGlobals.h"
#include "battle/BattleGrid.h"
#include "battle/BattleRun.h"
#include "battle/BattleSide.h"
#include "battle/BattleUiHooks.h"
#include "world/Army.h"
#include "world/Squad.h"

namespace {

constexpr int32_t kSpecialOutsideField = 1;

// The side that takes the screen's input: none once the battle has been left, so a tap or a
// command delivered after the leaving command, in the same frame, acts in nothing.
CBattleSide* InputSide()
{
    return IsBattleAborted() ? nullptr : GetActiveSide();
}

void ReportSquad(uint8_t cell)
{
    // kNoCell reports nothing. The flag tells the inspector whether the squad belongs to the
    // attacker's army.
    if (cell == kNoCell)
        return;
    if (CSquad* squad = SquadAtCell(cell))
        InvokeDelegate(g_onSquadInspected, squad, uint8_t(g_attackerArmy && g_attackerArmy->Contains(squad)));
}

void Tap(uint8_t cell, bool outside, bool doubleTap)
{
    ReportSquad(cell);
    if (g_battlePaused)
        return;
    // A tap outside the field becomes special input 1 rather than a cell tap.
    if (outside) {
        BattleSpecialInput(kSpecialOutsideField);
        return;
    }
    if (CBattleSide* side = InputSide()) {
        if (doubleTap)
            side->OnCellDoubleTap(cell);
        else
            side->OnCellTap(cell);
    }
}

void TapAt(Point point, bool doubleTap)
{
    if (g_battleSilent)
        return;
    const uint8_t cell = g_battleGrid ? g_battleGrid->CellAtPoint(point) : kNoCell;
    // The point (0, 0) counts as outside; its cell is still worked out and reported.
    Tap(cell, point.GetX() == 0 && point.GetY() == 0, doubleTap);
}

void TapCell(uint8_t cell, bool doubleTap)
{
    if (g_battleSilent)
        return;
    Tap(cell, cell == 0, doubleTap);
}

void EndWith(BattleEndState state)
{
    // The first end state set wins: a retreat after a quit leaves the battle aborted.
    if (g_battleEndState == kBattleRunning)
        g_battleEndState = state;
}

// The side that leaves is a human one: the active side when it is human, else its human
// opponent; with two computer sides the active one.
void Retreat()
{
    const bool attackerActive = g_attackerActive != 0;
    CBattleSide* active = attackerActive ? g_attackerSide : g_defenderSide;
    CBattleSide* other = attackerActive ? g_defenderSide : g_attackerSide;
    bool attackerLeaves = attackerActive;
    // Example: the attacker is active but run by the computer, and the defender is human, so the
    // defender is recorded as retreating.
    if (!active || active->GetControllerKind() != kSideHuman) {
        if (other && other->GetControllerKind() == kSideHuman)
            attackerLeaves = !attackerActive;
    }
    EndWith(attackerLeaves ? kBattleAttackerRetreated : kBattleDefenderRetreated);
}

} // namespace

void BattleTapAt(Point point)
{
    TapAt(point, false);
}

void BattleDoubleTapAt(Point point)
{
    TapAt(point, true);
}

void BattleTapCell(uint8_t cell)
{
    TapCell(cell, false);
}

void BattleDoubleTapCell(uint8_t cell)
{
    TapCell(cell, true);
}

void BattleKey(uint16_t key)
{
    if (g_battleSilent || g_battlePaused)
        return;
    if (CBattleSide* side = InputSide())
        side->OnKey(key);
}

void BattleCommand(uint32_t command)
{
    if (g_battleSilent)
        return;
    switch (command) {
    case kBattleCmdQuit:
        // Quit records the aborted end before raising the flag that InputSide and the waits check.
        EndWith(kBattleAborted);
        g_battleAborted = 1;
        break;
    case kBattleCmdPause:
        // The pause loop is entered only on the press that sets the flag.
        g_battlePaused = g_battlePaused ? 0 : 1;
        if (g_battlePaused)
            BattlePauseLoop();
        break;
    case kBattleCmdRetreat:
        Retreat();
        g_battleAborted = 1;
        break;
    default:
        if (CBattleSide* side = InputSide())
            side->OnCommand(command);
        break;
    }
}

void BattlePauseLoop()
{
    if (g_battleSilent)
        return;
    DisableCommand(kBattleCmdPause);
    // Pending animations finish before the loop starts waiting.
    WaitForAnimations();
    while (g_battlePaused && !IsBattleAborted())
        BattleWaitStep();
    EnableCommand(kBattleCmdPause);
}

void BattleSpecialInput(int32_t code)
{
    if (g_battleSilent)
        return;
    if (CBattleSide* side = InputSide())
        side->OnSpecialInput(code);
}

void RefreshBattleState()
{
    // Refreshes the active side's current state, unless the battle has been left.
    if (CBattleSide* side = InputSide())
        side->RefreshState();
}
