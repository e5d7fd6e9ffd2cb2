/*
 * Runs the human side's deployment. Run selects the first own squad with units, marks the deploy
 * zone and then waits in BattleWaitStep until a Start or Turn command sets done or the battle is
 * aborted, clearing the view afterwards. Taps and commands drive a small mode machine. A first tap
 * on a free zone cell arms a move; a Split or Join command arms that mode and marks its candidate
 * cells. A second tap then either carries the mode out through Execute or cancels it and is
 * handled again as a first tap. squad, subMode and targetCell carry the choice from the first tap
 * to the second.
 */
#include "battle/DeployState.h"

#include <initializer_list>

#include "battle/BattleAnimations.h"
#include "battle/BattleCommandFlags.h"
#include "battle/BattleGlobals.h"
#include "battle/BattleGrid.h"
#include "battle/BattleHumanSide.h"
#include "battle/BattleRun.h"
#include "battle/BattleSideFactory.h"
#include "battle/BattleUiHooks.h"
#include "battle/FieldObjectCodes.h"
#include "core/PreferencesMgr.h"
#include "world/Army.h"
#include "world/Missile.h"
#include "world/Squad.h"

namespace {

// CanSplit refuses once the own army holds this many squads with units.
constexpr int32_t kMostSplitSquads = 6;

// Counts squads whose count is above zero; a null army gives 0.
int32_t SquadsWithUnits(const CArmy* army)
{
    int32_t n = 0;
    for (int32_t i = 0; army && i < army->GetCount(); ++i) {
        if (army->GetAt(i)->count > 0)
            ++n;
    }
    return n;
}

// A squad deleted by a join is no longer anyone's target.
void ForgetTarget(const CSquad* gone)
{
    // Squads of both armies are checked, so no squad on either side keeps a targetSquad pointing
    // at the deleted one; a null army is skipped.
    for (CArmy* army : {g_attackerArmy, g_defenderArmy}) {
        for (int32_t i = 0; army && i < army->GetCount(); ++i) {
            SquadBattleState* state = army->GetAt(i)->GetBattleState();
            if (state && state->targetSquad == gone)
                state->targetSquad = nullptr;
        }
    }
}

} // namespace

// ---- The run ----------------------------------------------------------------------------

void CDeployState::Run()
{
    // If the own army has no squad with units, Run returns before marking the zone or waiting, so
    // nothing is awaited.
    Reset();
    squad = nullptr;
    CArmy* army = OwnArmy();
    CSquad* first = nullptr;
    for (int32_t i = 0; army && i < army->GetCount() && !first; ++i) {
        if (army->GetAt(i)->count > 0)
            first = army->GetAt(i);
    }
    if (!first)
        return;
    MarkDeployZone();
    SelectSquad(first);
    ShowDeployCommands();
    // The wait ends only when OnCommand or OnCommandSelected sets done, or when the battle is
    // aborted.
    while (!done && !IsBattleAborted())
        BattleWaitStep();
    HideStateCommands();
    ClearView();
    ClearBattleCursor();
    ResetCellMarks();
}

// Deployment writes nothing to the stream and always reports success.
bool CDeployState::Serialize(CStream& stream)
{
    (void)stream;
    return true;
}

void CDeployState::MarkDeployZone()
{
    RedrawCells();
    if (g_battleGrid && g_battleCellMarks) {
        const int32_t w = g_battleGrid->width;
        // The attacker deploys in columns 1 and 2 and the defender in w-3 and w-2, on rows 1 to 9;
        // with a width of 12 the defender gets columns 9 and 10.
        const int32_t first = side && side->IsAttacker() ? 1 : w - 3;
        for (int32_t row = 1; row <= 9; ++row) {
            for (int32_t column = first; column <= first + 1; ++column) {
                const int32_t cell = row * w + column;
                // A cell beyond either the mark array or the grid is skipped rather than written.
                if (cell >= g_battleCellCount || cell >= g_battleGrid->cellCount)
                    continue;
                const CBattleObjectBase* object = g_battleGrid->GetObject(uint8_t(cell));
                // Only cells holding an obstacle stay unmarked; an empty cell or one with another
                // kind of object is marked.
                if (!object || !object->IsKindOf(kTypeObstacle))
                    g_battleCellMarks[cell] = kCellMarkMarked;
            }
        }
    }
    RedrawCells();
}

// ---- Selection --------------------------------------------------------------------------

void CDeployState::SelectSquad(CSquad* chosen)
{
    squad = chosen;
    UpdateSelectionCommands();
    // The inspected delegate receives a byte that is 1 only for the attacking side.
    InvokeDelegate(g_onSquadInspected, chosen, uint8_t(side && side->IsAttacker()));
}

void CDeployState::UpdateSelectionCommands()
{
    SetBattleCursor(squad ? squad->viewKey : nullptr);
    // The cursor is always set, but the Split and Join buttons are left as they are unless the
    // preferences allow splitting.
    if (!Prefs.AllowSplit)
        return;
    if (CanSplit())
        EnableCommand(kBattleCmdSplit);
    else
        DisableCommand(kBattleCmdSplit);
    if (CanJoin())
        EnableCommand(kBattleCmdJoin);
    else
        DisableCommand(kBattleCmdJoin);
}

bool CDeployState::CanSplit() const
{
    // Both halves need a unit, so a squad of 1 cannot split; SplitSquad later offers at most
    // count-1.
    return squad && SquadsWithUnits(OwnArmy()) < kMostSplitSquads && squad->count >= 2;
}

bool CDeployState::IsJoinPartner(const CSquad* other) const
{
    // A squad without units stands on no cell: there is nothing to join into.
    return squad && other && other != squad && other->count > 0 && other->GetUnitType() == squad->GetUnitType() &&
           IsOwnSquad(other);
}

bool CDeployState::CanJoin() const
{
    const CArmy* army = OwnArmy();
    if (!squad || squad->count <= 0 || !army)
        return false;
    for (int32_t i = 0; i < army->GetCount(); ++i) {
        if (IsJoinPartner(army->GetAt(i)))
            return true;
    }
    return false;
}

bool CDeployState::IsPickable(const CSquad* other) const
{
    return other && other->count > 0 && IsOwnSquad(other);
}

bool CDeployState::IsDeployCell(uint8_t cell) const
{
    // A deploy cell is one that MarkDeployZone marked and that the grid still reports as
    // enterable, so a cell taken by a squad no longer qualifies.
    return g_battleGrid && g_battleCellMarks && cell < g_battleCellCount && cell < g_battleGrid->cellCount &&
           g_battleCellMarks[cell] == kCellMarkMarked && g_battleGrid->IsEnterable(cell);
}

// ---- Taps -------------------------------------------------------------------------------

void CDeployState::OnCellTap(uint8_t cell)
{
    // Taps are ignored while an animation is being waited for.
    if (g_battleAnimWaiting)
        return;
    // A tap on any squad's cell never arms a move; it selects that squad only if it is another
    // pickable own squad.
    if (CSquad* there = SquadAtCell(cell)) {
        if (there != squad && IsPickable(there))
            SelectSquad(there);
        return;
    }
    // ShowMarkers puts the target marker on the cell and sets selected.
    if (IsDeployCell(cell)) {
        targetCell = cell;
        subMode = kModeMove;
        ShowMarkers();
    }
}

void CDeployState::OnCellTapSelected(uint8_t cell)
{
    if (g_battleAnimWaiting)
        return;
    bool carryOut = false;
    switch (subMode) {
    case kModeMove:
        // A move is confirmed only by tapping the same cell a second time.
        carryOut = cell == targetCell;
        break;
    case kModeSplit:
        // The squad's own cell is no place for its other half: that tap cancels.
        carryOut = IsDeployCell(cell);
        break;
    case kModeJoin:
        // SquadAtCell may return null, and IsJoinPartner then rejects it.
        carryOut = IsJoinPartner(SquadAtCell(cell));
        break;
    default:
        break;
    }
    if (carryOut) {
        targetCell = cell;
        Execute();
        return;
    }
    // Any tap that does not carry out the mode cancels it and is then handled as a first tap, so
    // tapping another squad selects that squad.
    CancelSelection();
    OnCellTap(cell);
}

void CDeployState::ShowMarkers()
{
    ClearMarkers();
    if (subMode == kModeMove) {
        AddCellMarker(kMarkerTarget, targetCell, 1);
    } else if (subMode == kModeSplit) {
        // Every deploy cell becomes a candidate; Start stays disabled while a split is being
        // placed.
        for (int32_t cell = 0; cell < g_battleCellCount; ++cell) {
            if (IsDeployCell(uint8_t(cell)))
                AddCellMarker(kMarkerDeployCell, uint8_t(cell), 1);
        }
        EnableCommand(kBattleCmdSplit);
        DisableCommand(kBattleCmdJoin);
        DisableCommand(kBattleCmdStart);
    } else if (subMode == kModeJoin) {
        const CArmy* army = OwnArmy();
        for (int32_t i = 0; army && i < army->GetCount(); ++i) {
            const CSquad* other = army->GetAt(i);
            if (IsJoinPartner(other))
                AddCellMarker(kMarkerJoin, other->cell, 1);
        }
        // ClearMarkers ran first, so an empty list means there is no partner, and the join is
        // cancelled before selected is set.
        if (markers.IsEmpty()) {
            CancelSelection();
            return;
        }
        EnableCommand(kBattleCmdJoin);
        DisableCommand(kBattleCmdSplit);
        DisableCommand(kBattleCmdStart);
    }
    MarkersChanged();
    // selected is set only here and is cleared again in CancelSelection.
    selected = 1;
}

// ---- Carrying out -----------------------------------------------------------------------

void CDeployState::Execute()
{
    // Markers and cursor are cleared before the action; the closing CancelSelection restores the
    // commands and the cursor for whichever squad is selected by then.
    NotifyMarkersCleared();
    ClearMarkers();
    ClearBattleCursor();
    if (subMode == kModeMove) {
        MoveSquad();
        // After a move, the selection advances to the next pickable squad.
        SelectNext();
    } else if (subMode == kModeSplit) {
        SplitSquad();
    } else if (subMode == kModeJoin) {
        JoinSquad();
    }
    CancelSelection();
}

void CDeployState::MoveSquad()
{
    if (!squad || !side)
        return;
    // The moved delegate is called on both sides of MoveSquadTo, each time with the squad's cell
    // at that moment.
    InvokeDelegate(g_onBattleObjectMoved, squad->viewKey, CellPoint(squad->cell));
    side->MoveSquadTo(squad, targetCell);
    InvokeDelegate(g_onBattleObjectMoved, squad->viewKey, CellPoint(squad->cell));
}

void CDeployState::SelectNext()
{
    const CArmy* army = OwnArmy();
    if (!army || !squad)
        return;
    const int32_t at = IndexInOwnArmy(squad);
    CSquad* next = nullptr;
    // For example, with four squads and the moved one at index 1, indices 2 and 3 are tried first,
    // then index 0, and index 1 is skipped.
    for (int32_t i = at + 1; i < army->GetCount() && !next; ++i) {
        if (IsPickable(army->GetAt(i)))
            next = army->GetAt(i);
    }
    // Wrapping round: the first pickable squad from the start, never the moved one.
    for (int32_t i = 0; i < army->GetCount() && !next; ++i) {
        CSquad* other = army->GetAt(i);
        if (other != squad && IsPickable(other))
            next = other;
    }
    if (next)
        SelectSquad(next);
}

void CDeployState::SplitSquad()
{
    CArmy* army = OwnArmy();
    if (!squad || !army)
        return;
    // The player is offered at most count-1 units, so at least one stays; for example, a squad of
    // 5 can give up to 4. An answer of 0 means declined.
    const int32_t n = AskSplitCount(squad->count - 1);
    // The Split button is released whether or not the split goes ahead.
    SetCommandPressed(kBattleCmdSplit, false);
    if (n == 0)
        return;
    CSquad* part = army->SplitSquad(squad, n);
    if (!part)
        return;
    // The new part takes the tapped deploy cell, both in its own field and as the cell's occupant.
    part->cell = targetCell;
    SetCellOccupant(targetCell, part);
    PlaceSquad(part, army->attacker);
    NotifySquadHit(squad);
}

void CDeployState::JoinSquad()
{
    CArmy* army = OwnArmy();
    CSquad* into = SquadAtCell(targetCell);
    // The target must still be a partner and the selected squad must still belong to the army,
    // since the state may have changed between the two taps.
    if (!army || !squad || !IsJoinPartner(into) || !army->Contains(squad))
        return;
    // The joined squad is deleted by the army: what the grid and the view hold of it is
    // taken first.
    CSquad* gone = squad;
    const uint8_t cell = gone->cell;
    // The cell's occupant is cleared afterwards only if the grid pointed at the joined squad
    // itself.
    const bool occupant = CellOccupant(cell) == gone;
    void* key = gone->viewKey;
    const SquadBattleState* state = gone->GetBattleState();
    void* missileKey = state && state->missile ? state->missile->viewKey : nullptr;
    if (!army->JoinSquads(into, gone))
        return;
    // squad is cleared right away so that nothing touches the deleted squad; the merged squad is
    // selected at the end.
    squad = nullptr;
    ForgetTarget(gone);
    if (occupant)
        SetCellOccupant(cell, nullptr);
    RemoveObjectView(key);
    if (missileKey)
        RemoveObjectView(missileKey);
    SetCommandPressed(kBattleCmdJoin, false);
    NotifySquadHit(into);
    SelectSquad(into);
}

// ---- Commands and refresh ---------------------------------------------------------------

void CDeployState::OnCommand(uint32_t command)
{
    if (g_battleAnimWaiting)
        return;
    // Split and Join arm their modes; Start and Turn end the run through done.
    switch (command) {
    case kBattleCmdSplit:
        subMode = kModeSplit;
        ShowMarkers();
        break;
    case kBattleCmdJoin:
        subMode = kModeJoin;
        ShowMarkers();
        break;
    case kBattleCmdStart:
    case kBattleCmdTurn:
        done = 1;
        break;
    default:
        break;
    }
}

void CDeployState::OnCommandSelected(uint32_t command)
{
    if (g_battleAnimWaiting)
        return;
    // While a choice is armed, only Split, Join and Start are handled.
    if (command == kBattleCmdSplit || command == kBattleCmdJoin) {
        const int32_t mode = command == kBattleCmdSplit ? kModeSplit : kModeJoin;
        // The toggle button pressed again switches its mode off.
        const bool again = subMode == mode;
        CancelSelection();
        if (!again)
            OnCommand(command);
    } else if (command == kBattleCmdStart) {
        CancelSelection();
        done = 1;
    }
}

void CDeployState::CancelSelection()
{
    // The deploy commands are restored first; then, with selected cleared, the Split and Join
    // buttons are re-evaluated for the current squad.
    ShowDeployCommands();
    NotifyMarkersCleared();
    ClearMarkers();
    ClearBattleCursor();
    selected = 0;
    UpdateSelectionCommands();
}

void CDeployState::OnRefresh()
{
    // Rebuilds the command bar and the Split and Join state without touching markers or selection.
    ShowDeployCommands();
    UpdateSelectionCommands();
}
