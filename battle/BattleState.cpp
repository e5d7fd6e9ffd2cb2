/*
 * Shared helpers for the human side's battle states: the base state's marker list and selection
 * flags, the command layouts a state shows, and small notices to the screen. Every notice goes
 * through a hook delegate, so with no screen bound nothing is drawn but the state logic still
 * runs. Markers are owned by the state's list, and the view only learns of them through
 * MarkersChanged, so changes are batched between notices.
 */
#include "battle/BattleState.h"

#include <new>

#include "battle/BattleCommandFlags.h"
#include "battle/BattleGlobals.h"
#include "battle/BattleGrid.h"
#include "battle/BattleHumanSide.h"
#include "battle/BattleRules.h"
#include "battle/BattleUiHooks.h"
#include "battle/SiegeBattleField.h"
#include "core/PreferencesMgr.h"
#include "world/Army.h"

namespace {

// Every command a state layout may touch, so HideStateCommands can hide them all at once.
constexpr uint32_t kStateCommands = kBattleCmdSplit | kBattleCmdJoin | kBattleCmdStart | kBattleCmdGuard |
                                    kBattleCmdTurn | kBattleCmdAuto | kBattleCmdBridge;

void SetInputMode(int32_t mode)
{
    InvokeDelegate(g_onBattleInputMode, mode);
}

void ShowAuto()
{
    EnableCommand(kBattleCmdAuto);
    ShowCommand(kBattleCmdAuto);
}

// False without a grid or for a cell past cellCount, so IsEnterable is only asked about cells that
// exist.
bool IsEnterableCell(uint8_t cell)
{
    return g_battleGrid && cell < g_battleGrid->cellCount && g_battleGrid->IsEnterable(cell);
}

} // namespace

// Deletes each marker before emptying, so the list never keeps pointers to freed markers; the
// destructor relies on this.
void CCellMarkList::Clear()
{
    for (CellMarker* marker : *this)
        delete marker;
    SetSize(0);
}

// ---- The state base ---------------------------------------------------------------------

void CBattleState::Reset()
{
    selected = 0;
    done = 0;
    markers.Clear();
}

void CBattleState::OnCommand(uint32_t command)
{
    if (command == kBattleCmdTurn)
        done = 1;
}

// CancelSelection is virtual, so a derived state clears its own selection view before the turn
// ends.
void CBattleState::OnCommandSelected(uint32_t command)
{
    if (command == kBattleCmdTurn) {
        CancelSelection();
        done = 1;
    }
}

CArmy* CBattleState::OwnArmy() const
{
    return side ? side->GetSetup().ownArmy : nullptr;
}

// Linear search; -1 also when there is no side or no own army.
int32_t CBattleState::IndexInOwnArmy(const CSquad* squad) const
{
    const CArmy* army = OwnArmy();
    for (int32_t i = 0; army && i < army->GetCount(); ++i) {
        if (army->GetAt(i) == squad)
            return i;
    }
    return -1;
}

bool CBattleState::IsOwnSquad(const CSquad* squad) const
{
    const CArmy* army = OwnArmy();
    return army && army->Contains(squad);
}

bool CBattleState::HasMarkerAt(uint8_t cell) const
{
    for (const CellMarker* marker : markers) {
        if (marker->cell == cell)
            return true;
    }
    return false;
}

// A failed allocation drops the marker silently; a failed Append (negative index) frees it, so
// nothing leaks and the view is not told either way.
void CBattleState::AddMarker(uint32_t code, uint8_t cell, Point point, uint8_t plain)
{
    CellMarker* marker = new (std::nothrow) CellMarker;
    if (!marker)
        return;
    marker->code = code;
    marker->cell = cell;
    marker->point = point;
    marker->plain = plain;
    if (markers.Append(marker) < 0)
        delete marker;
}

void CBattleState::AddCellMarker(uint32_t code, uint8_t cell, uint8_t plain)
{
    AddMarker(code, cell, CellPoint(cell), plain);
}

// The view is told the markers are cleared before the list is emptied, because it holds a pointer
// to the list.
void CBattleState::ClearView()
{
    ClearBattleCursor();
    ResetCellMarks();
    NotifyMarkersCleared();
    ClearMarkers();
}

void CBattleState::MarkersChanged()
{
    InvokeDelegate(g_onBattleMarkersChanged, &markers);
}

void CBattleState::ShowTurnCommands()
{
    SetInputMode(kInputModePickSquads);
    EnableCommand(kBattleCmdGuard | kBattleCmdTurn | kBattleCmdAuto);
    ShowCommand(kBattleCmdGuard | kBattleCmdTurn | kBattleCmdAuto);
    // The attacker never sees the bridge command; a defender outside a siege field leaves it as it
    // was.
    if (side && side->IsAttacker()) {
        HideCommand(kBattleCmdBridge);
    } else if (g_battleFieldKind == kSiegeField) {
        const uint8_t gate = g_battleRules.gateCell;
        // Nobody may stand in the drawbridge's way, and a broken one only lies there.
        const CSiegeBattleField* field = GetSiegeField();
        // Gate and gate + 1 must both be enterable: for gate 40, cells 40 and 41 are checked. A
        // gate on the last cell is refused, because gate + 1 would be off the grid.
        if (field && field->IsBridgeIntact() && gate < kGridCells - 1 && IsEnterableCell(gate) &&
            IsEnterableCell(uint8_t(gate + 1)))
            EnableCommand(kBattleCmdBridge);
        else
            DisableCommand(kBattleCmdBridge);
        ShowCommand(kBattleCmdBridge);
    }
}

void CBattleState::ShowAutoCommands()
{
    SetInputMode(kInputModePickSquads);
    HideCommand(kBattleCmdGuard | kBattleCmdTurn);
    ShowAuto();
    if (side && side->IsAttacker()) {
        HideCommand(kBattleCmdBridge);
    } else if (g_battleFieldKind == kSiegeField) {
        DisableCommand(kBattleCmdBridge);
        ShowCommand(kBattleCmdBridge);
    }
}

// ---- Notices to the screen --------------------------------------------------------------

Point CellPoint(uint8_t cell)
{
    // Stays UnsetPoint when there is no grid.
    Point point = UnsetPoint;
    if (g_battleGrid)
        g_battleGrid->CellOrigin(cell, point);
    return point;
}

void RedrawCells()
{
    InvokeDelegate(g_onBattleCellsRedraw);
}

void ResetCellMarks()
{
    InvokeDelegate(g_onBattleCellsRedraw);
    // The redraw notice fires even when there is no mark array to reset.
    if (!g_battleCellMarks)
        return;
    for (int32_t i = 0; i < g_battleCellCount; ++i)
        g_battleCellMarks[i] = kCellMarkPlain;
}

void SetBattleCursor(void* viewKey)
{
    // A silent battle sends no cursor changes.
    if (!g_battleSilent)
        InvokeDelegate(g_onBattleCursor, viewKey);
}

void ClearBattleCursor()
{
    SetBattleCursor(nullptr);
}

void NotifyMarkersCleared()
{
    InvokeDelegate(g_onBattleMarkersCleared);
}

int32_t AskSplitCount(int32_t largest)
{
    SplitCountRequest request;
    request.largest = largest;
    // The preset half is rounded up: largest 7 gives 4, largest 1 gives 1, and largest 0 gives 0.
    request.answer = (largest + 1) / 2;
    InvokeDelegate(g_onAskSplitCount, request);
    return request.answer;
}

void NotifyHumanTurnBegins()
{
    InvokeDelegate(g_onHumanTurnBegins);
}

// ---- Command layouts --------------------------------------------------------------------

void ShowDeployCommands()
{
    SetInputMode(kInputModeNone);
    // Split and Join start released, and are shown only when the preference allows splitting.
    SetCommandPressed(kBattleCmdSplit | kBattleCmdJoin, false);
    if (Prefs.AllowSplit)
        ShowCommand(kBattleCmdSplit | kBattleCmdJoin);
    else
        HideCommand(kBattleCmdSplit | kBattleCmdJoin);
    EnableCommand(kBattleCmdStart);
    ShowCommand(kBattleCmdStart);
}

void ShowTrebuchetCommands()
{
    // The trebuchet lets no squads be picked, while the catapult layout below does.
    SetInputMode(kInputModeNone);
    ShowAuto();
}

void ShowCatapultCommands()
{
    SetInputMode(kInputModePickSquads);
    ShowAuto();
}

void HideStateCommands()
{
    SetInputMode(kInputModeNone);
    HideCommand(kStateCommands);
}
