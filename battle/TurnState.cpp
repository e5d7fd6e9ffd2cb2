/*
 * Runs the human side's turn as a wait loop: Run picks a squad with SelectNextSquad, then the tap
 * and command handlers edit the selected squad's order in its battle state and show its markers.
 * When an order is confirmed or Turn or Guard is pressed, they have the side play or end that
 * squad and pick the next. Setting done ends the wait. Each selection rebuilds the shared path
 * finder that the empty-cell taps read.
 */
#include "battle/TurnState.h"

#include "battle/BattleAIStrategy.h"
#include "battle/BattleAnimations.h"
#include "battle/BattleCommandFlags.h"
#include "battle/BattleGlobals.h"
#include "battle/BattleGrid.h"
#include "battle/BattleHumanSide.h"
#include "battle/BattlePathFinder.h"
#include "battle/BattleRules.h"
#include "battle/BattleRun.h"
#include "battle/BattleUiHooks.h"
#include "core/PreferencesMgr.h"
#include "core/Stream.h"
#include "world/Army.h"
#include "world/Squad.h"
#include "world/UnitType.h"

namespace {

constexpr uint8_t kNoDirection = 255;

bool Shoots(const CSquad* squad)
{
    return squad->GetUnitType() && squad->GetUnitType()->GetRangedAttack() > 0;
}

bool HoldsOrIdles(const CSquad* squad)
{
    const int32_t action = SquadAction(squad);
    return action == 0 || action == kActionHold;
}

bool IsUsableCell(uint8_t cell)
{
    return g_battleGrid && cell < g_battleGrid->cellCount;
}

} // namespace

// ---- The turn ---------------------------------------------------------------------------

void CTurnState::Run()
{
    // Reset comes first, and the squad is cleared so that SelectNextSquad may pick any squad,
    // including the one selected last turn.
    Reset();
    squad = nullptr;
    SelectNextSquad();
    if (done)
        return;
    Interact(false);
    if (AnyCanMove() && squad && !IsBattleAborted() && side)
        side->nextMode = kStateAuto; // Auto ended the state: the automatic play goes on
}

void CTurnState::Finish()
{
    if (done)
        return;
    Interact(true);
}

void CTurnState::Interact(bool restored)
{
    if (side)
        side->autoPlay = 0;
    SetCommandPressed(kBattleCmdAuto, false);
    ShowTurnCommands();
    // A restored state has only its squad pointer back, so selecting it again rebuilds the path
    // finder and marks; after Run's own selection the markers are enough.
    if (restored && squad)
        SelectSquad(squad);
    else if (squad)
        ShowSquadMarkers(squad);
    const CArmy* enemy = side ? side->GetSetup().enemyArmy : nullptr;
    // Waits until a handler sets done, the battle is aborted or the enemy army is no longer alive;
    // with no enemy army there is no wait.
    while (!done && !IsBattleAborted() && enemy && enemy->IsAlive())
        BattleWaitStep();
    NotifyMarkersCleared();
    ClearMarkers();
    ClearBattleCursor();
    ResetCellMarks();
    HideStateCommands();
}

bool CTurnState::Serialize(CStream& stream)
{
    // A state that has not picked a squad has nothing to resume.
    uint8_t stored = (done || !squad) ? 1 : 0;
    // A stored 1 means done or no squad, so a state saved without a squad loads as done. Example:
    // a selected squad at index 2 is written as byte 0, then long 2.
    if (!stream.SerializeByte(&stored))
        return false;
    const CArmy* army = OwnArmy();
    if (stream.IsStoring()) {
        if (stored)
            return true;
        int32_t index = IndexInOwnArmy(squad);
        return stream.SerializeLong(&index);
    }
    done = stored;
    if (done)
        return true;
    int32_t index = -1;
    // The army is looked up before the branch, so a load fails without an own army, just as it
    // does for an index outside it.
    if (!stream.SerializeLong(&index) || !army || index < 0 || index >= army->GetCount())
        return false;
    squad = army->GetAt(index);
    return true;
}

// ---- Picking and showing a squad --------------------------------------------------------

bool CTurnState::IsPickable(const CSquad* other) const
{
    return other && other->count > 0 && IsOwnSquad(other);
}

bool CTurnState::IsTargetable(const CSquad* other) const
{
    return other && other->count > 0 && !IsOwnSquad(other) && CanTarget(squad, other);
}

void CTurnState::SelectNextSquad()
{
    using Rule = bool (*)(const CSquad*);
    // Rules in priority order, each scanning the army from index 0: shooters with move points,
    // then squads with points that hold or have no order, then any with points, and last those
    // holding or idle. Example: a melee squad with an attack order and a holding archer, both with
    // points, gives the archer.
    const Rule rules[] = {
        [](const CSquad* s) { return Shoots(s) && BattleAI::MovePoints(s) > 0; },
        [](const CSquad* s) { return BattleAI::MovePoints(s) > 0 && HoldsOrIdles(s); },
        [](const CSquad* s) { return BattleAI::MovePoints(s) > 0; },
        [](const CSquad* s) { return HoldsOrIdles(s); },
    };
    const CArmy* army = OwnArmy();
    for (Rule rule : rules) {
        for (int32_t i = 0; army && i < army->GetCount(); ++i) {
            CSquad* other = army->GetAt(i);
            // The current squad is skipped, so after Guard or Turn another squad is chosen even if
            // the current one still matches.
            if (other != squad && IsPickable(other) && rule(other)) {
                SelectSquad(other);
                return;
            }
        }
    }
    // No rule matched any pickable squad, so the wait loop ends.
    squad = nullptr;
    done = 1;
}

void CTurnState::SelectSquad(CSquad* chosen)
{
    // Clears the previous squad's marks first; a null squad leaves nothing selected or shown.
    ResetCellMarks();
    squad = chosen;
    if (!chosen)
        return;
    SetBattleCursor(chosen->viewKey);
    CBattlePathFinder* finder = g_battlePathFinder;
    const uint16_t points = BattleAI::MovePoints(chosen);
    if (finder) {
        // The first build, limited to the squad's move points, marks the cells it can reach this
        // turn; it runs only while points are left.
        if (points > 0 && finder->Build(chosen->cell, chosen->GetUnitType(), points, true))
            finder->MarkReachable(uint16_t(points + 1));
        // Taps are judged on the whole field, beyond this turn's reach.
        finder->Build(chosen->cell, chosen->GetUnitType(), 0, true);
    }
    InvokeDelegate(g_onSquadInspected, chosen, uint8_t(side && side->IsAttacker()));
    // Runs before the markers, so a squad whose attack target died or whose move arrived shows its
    // new order.
    RenewFinishedOrder();
    ShowSquadMarkers(chosen);
    selected = 1;
}

void CTurnState::RenewFinishedOrder()
{
    if (squad && IsOrderFinished(squad))
        ChooseOrder(squad);
}

void CTurnState::ShowSquadMarkers(CSquad* shown)
{
    NotifyMarkersCleared();
    ClearMarkers();
    if (!shown)
        return;
    if (BattleAI::MovePoints(shown) > 0)
        EnableCommand(kBattleCmdGuard | kBattleCmdTurn);
    else
        DisableCommand(kBattleCmdGuard | kBattleCmdTurn);
    const SquadBattleState* state = shown->GetBattleState();
    // An attack shows shooting markers when the side says the squad can shoot and melee markers
    // otherwise; without any order Turn is hidden.
    if (state && state->action == kActionAttack && state->targetSquad) {
        ShowCommand(kBattleCmdTurn);
        if (side && side->CanShoot(shown))
            ShowRangedMarkers(shown);
        else
            ShowMeleeMarkers(shown);
    } else if (state && state->action == kActionMove) {
        ShowCommand(kBattleCmdTurn);
        ShowMoveMarker(shown);
    } else {
        HideCommand(kBattleCmdTurn);
        InvokeDelegate(g_onAttackModeChanged, kAttackModeNone);
    }
}

void CTurnState::ShowMeleeMarkers(CSquad* shown)
{
    SquadBattleState* state = shown->GetBattleState();
    InvokeDelegate(g_onAttackModeChanged, kAttackModeMelee);
    // Under an attack order, targetCell holds a direction index 0 to 5 around the target, or
    // kNoDirection, and not a cell.
    const uint8_t target = state->targetSquad->cell;
    AddCellMarker(kMarkerMelee, target, 0);
    if (Prefs.ExpertMode && IsInnerCell(target)) {
        const Point at = CellPoint(target);
        for (uint8_t i = 0; i < 6; ++i) {
            const uint8_t n = g_battleGrid->Neighbour(target, i);
            const bool usable = IsUsableCell(n) && (g_battleGrid->IsEnterable(n) || SquadAtCell(n) == shown);
            // Usable neighbours other than the chosen side get a direction marker; a chosen side
            // that is not usable is dropped.
            if (usable && i != state->targetCell) {
                // Pushed a quarter of the way out from the target.
                const Point p = CellPoint(n);
                // Example: with the target at x 100 and a neighbour at x 80, x is 80 - (20 >> 2) =
                // 75, five further from the target.
                const int32_t x = p.GetX() - ((at.GetX() - p.GetX()) >> 2);
                const int32_t y = p.GetY() - ((at.GetY() - p.GetY()) >> 2);
                AddMarker(kMarkerDirection + i, n, Point(x, y), 1);
            } else if (!usable && i == state->targetCell) {
                state->targetCell = kNoDirection;
            }
        }
        if (state->targetCell < 6) {
            const uint8_t n = g_battleGrid->Neighbour(target, state->targetCell);
            AddCellMarker(kMarkerDirection + state->targetCell, n, 1);
        }
    }
    MarkersChanged();
}

void CTurnState::ShowRangedMarkers(CSquad* shown)
{
    const SquadBattleState* state = shown->GetBattleState();
    InvokeDelegate(g_onAttackModeChanged, kAttackModeRanged);
    const uint8_t target = state->targetSquad->cell;
    // On a siege field the attacking side gets the in-castle marker for targets on cells that
    // IsCatapultTarget rejects.
    const bool beyondReach =
        g_battleFieldKind == kSiegeField && side && side->IsAttacker() && !IsCatapultTarget(target);
    AddCellMarker(beyondReach ? kMarkerRangedInCastle : kMarkerRanged, target, 0);
    MarkersChanged();
}

void CTurnState::ShowMoveMarker(CSquad* shown)
{
    InvokeDelegate(g_onAttackModeChanged, kAttackModeMove);
    AddCellMarker(kMarkerTarget, shown->GetBattleState()->targetCell, 1);
    MarkersChanged();
}

void CTurnState::OnRefresh()
{
    ShowSquadMarkers(squad);
}

void CTurnState::CancelSelection()
{
    selected = 0;
    NotifyMarkersCleared();
    ClearMarkers();
}

// ---- Orders by taps ---------------------------------------------------------------------

void CTurnState::SetTarget(CSquad* own, uint8_t cell)
{
    SquadBattleState* state = own ? own->GetBattleState() : nullptr;
    if (!state)
        return;
    // An own squad or an empty cell gives a move order to the cell; an enemy squad gives an attack
    // with no side chosen.
    CSquad* target = SquadAtCell(cell);
    if (target && IsOwnSquad(target))
        target = nullptr;
    if (target) {
        state->action = kActionAttack;
        state->targetSquad = target;
        state->targetCell = kNoDirection;
    } else {
        state->action = kActionMove;
        state->targetSquad = nullptr;
        state->targetCell = cell;
    }
}

void CTurnState::OnCellTap(uint8_t cell)
{
    if (CSquad* there = SquadAtCell(cell)) {
        // Another own squad with move points takes the selection; own squads without points are
        // ignored.
        if (IsPickable(there) && there != squad && BattleAI::MovePoints(there) > 0) {
            SelectSquad(there);
        } else if (squad && IsTargetable(there)) {
            if (squad->GetBattleState()->targetSquad != there)
                SetTarget(squad, cell);
            ShowSquadMarkers(squad);
            selected = 1;
        } else if (there == squad && squad) {
            SquadBattleState* state = squad->GetBattleState();
            state->action = 0;
            state->targetSquad = nullptr;
            SelectSquad(squad);
        }
        return;
    }
    CBattlePathFinder* finder = g_battlePathFinder;
    if (!squad || !finder || !squad->GetUnitType() || !IsUsableCell(cell))
        return;
    // The destination may lie beyond this turn's move points.
    if (finder->IsReachable(cell) && finder->CellCost(cell, true) < squad->GetUnitType()->GetMoveSpeed()) {
        SetTarget(squad, cell);
        ShowSquadMarkers(squad);
        selected = 1;
    }
}

void CTurnState::OnCellTapSelected(uint8_t cell)
{
    // A tap away from every marker drops the selection and is handled as a fresh tap.
    if (!HasMarkerAt(cell)) {
        CancelSelection();
        OnCellTap(cell);
        return;
    }
    SquadBattleState* state = squad ? squad->GetBattleState() : nullptr;
    if (!state)
        return;
    CSquad* target = state->action == kActionAttack ? state->targetSquad : nullptr;
    if (target && SquadAtCell(cell) == target && state->targetCell != kNoDirection) {
        state->targetCell = kNoDirection;
        ShowSquadMarkers(squad);
        return;
    }
    if (target && IsInnerCell(target->cell)) {
        for (uint8_t i = 0; i < 6; ++i) {
            if (g_battleGrid->Neighbour(target->cell, i) == cell && i != state->targetCell) {
                state->targetCell = i;
                ShowSquadMarkers(squad);
                return;
            }
        }
    }
    // Any other marker tap confirms the order: the side plays the squad if it has move points
    // left, and the turn moves on.
    CancelSelection();
    if (BattleAI::MovePoints(squad) == 0)
        return;
    side->PlaySquadAutomatically(squad);
    AfterSquadPlayed();
}

void CTurnState::AfterSquadPlayed()
{
    // Left while the squad played: no next squad is picked (picking plans its order).
    if (IsBattleAborted())
        return;
    // While an own squad can move, the commands come back and the next squad is picked; otherwise
    // done ends the wait.
    if (AnyCanMove()) {
        ShowTurnCommands();
        SelectNextSquad();
    } else {
        done = 1;
    }
}

// ---- Commands ---------------------------------------------------------------------------

void CTurnState::OnCommand(uint32_t command)
{
    Command(command, false);
}

void CTurnState::OnCommandSelected(uint32_t command)
{
    Command(command, true);
}

void CTurnState::Command(uint32_t command, bool withSelection)
{
    switch (command) {
    case kBattleCmdTurn:
        NotifyMarkersCleared();
        ClearMarkers();
        if (squad && side)
            side->PlaySquadAutomatically(squad);
        AfterSquadPlayed();
        break;
    case kBattleCmdGuard:
        if (withSelection) {
            NotifyMarkersCleared();
            ClearMarkers();
            CancelSelection();
        }
        if (squad && side) {
            side->EndSquadTurn(squad);
            if (!g_battleSilent)
                InvokeDelegate(g_onBattleObjectRedraw, squad->viewKey, uint8_t(1));
        }
        if (AnyCanMove())
            SelectNextSquad();
        else
            done = 1;
        break;
    // Auto ends the wait only when the side's automatic play is on; Run then hands the turn on to
    // the automatic state.
    case kBattleCmdAuto:
        if (side && side->autoPlay) {
            if (withSelection) {
                CancelSelection();
                NotifyMarkersCleared();
                ClearMarkers();
                ClearBattleCursor();
            }
            done = 1;
        }
        break;
    default:
        break;
    }
}
