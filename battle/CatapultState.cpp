/*
 * Offers the defender's working tower catapults one at a time. NextCatapult advances nextTower
 * past towers without a catapult or with strength 0, and a tap aims while a second tap on the aim
 * fires. After each shot the next catapult is offered until the towers run out or the enemy army
 * is dead. The Auto preference or the side's autoPlay hands the shots to the battle AI. Serialize
 * stores the progress and each tower's aim, so Finish can resume a restored battle.
 */
#include "battle/CatapultState.h"

#include "battle/BattleAnimations.h"
#include "battle/BattleCommandFlags.h"
#include "battle/BattleGlobals.h"
#include "battle/BattleGrid.h"
#include "battle/BattleHumanSide.h"
#include "battle/BattleRules.h"
#include "battle/BattleRun.h"
#include "battle/Catapult.h"
#include "battle/SiegeAIStrategy.h"
#include "battle/SiegeBattleField.h"
#include "core/PreferencesMgr.h"
#include "core/Stream.h"
#include "world/Army.h"

namespace {

bool HasAim(const CCatapult* catapult)
{
    // Both 0 and kNoCell mean no aim.
    return catapult && catapult->aimCell != 0 && catapult->aimCell != kNoCell;
}

} // namespace

CCatapultState::CCatapultState(CBattleHumanSide* owner) : CBattleState(owner), field(GetSiegeField()) {}

void CCatapultState::Run()
{
    done = 0;
    selected = 0;
    nextTower = 0;
    ShowCatapultCommands();
    if (Prefs.AutoCatapults || side->autoPlay) {
        // busy keeps OnCommandSelected from acting while the AI fires from tower 0.
        busy = 1;
        selected = 1;
        AICatapultShots(side->GetSetup(), 0);
        selected = 0;
        HideStateCommands();
        busy = 0;
        return;
    }
    NextCatapult();
    WaitAndClear();
}

void CCatapultState::WaitAndClear()
{
    // A manual wait switches automatic play off and releases the Auto button.
    if (!done) {
        side->autoPlay = 0;
        SetCommandPressed(kBattleCmdAuto, false);
    }
    while (!done && !IsBattleAborted())
        BattleWaitStep();
    NotifyMarkersCleared();
    ClearMarkers();
    ClearBattleCursor();
    ResetCellMarks();
    HideStateCommands();
}

void CCatapultState::Finish()
{
    field = GetSiegeField();
    // The field is fetched again because the state may come from a stored battle; nothing resumes
    // when it was done.
    if (done || !field)
        return;
    NextCatapult();
    if (side->autoPlay) {
        // Fires every remembered aim in turn and stops at the first catapult without one, which
        // then waits for the player.
        while (!done && !IsBattleAborted() && ShowAim())
            Shoot();
    } else if (selected) {
        ShowAim();
    }
    WaitAndClear();
}

void CCatapultState::NextCatapult()
{
    for (;;) {
        // Example: towers 0 and 2 working and tower 1 at strength 0. The first call picks tower 0
        // (nextTower 1), and the second skips tower 1 and picks 2 (nextTower 3).
        if (nextTower >= kTowers || !field) {
            done = 1;
            return;
        }
        catapult = field->CatapultOfTower(nextTower);
        // nextTower ends one past the current catapult's tower, hence nextTower - 1 in OnCommand.
        ++nextTower;
        if (catapult && catapult->strength > 0)
            break;
    }
    ShowCatapultCommands();
    SetBattleCursor(catapult->viewKey);
    // The remembered aim shows with the next marker change.
    if (HasAim(catapult))
        AddCellMarker(kMarkerCatapultAim, catapult->aimCell, 0);
}

bool CCatapultState::ShowAim()
{
    ClearMarkers();
    if (!HasAim(catapult))
        return false;
    // The highlighted marker is announced at once; selected makes the next tap on this cell fire.
    AddCellMarker(kMarkerCatapultAim, catapult->aimCell, 1);
    MarkersChanged();
    selected = 1;
    return true;
}

void CCatapultState::Shoot()
{
    if (!catapult || !field)
        return;
    // busy blocks commands during the shot, and its earlier value is restored for callers that set
    // it themselves.
    const uint8_t wasBusy = busy;
    busy = 1;
    NotifyMarkersCleared();
    ClearMarkers();
    ClearBattleCursor();
    field->CatapultShot(g_defenderHero, catapult, catapult->aimCell);
    const CArmy* enemy = side->GetSetup().enemyArmy;
    CancelSelection();
    // Left during the shot: no next catapult is offered.
    if (IsBattleAborted())
        done = 1;
    else if (enemy && enemy->IsAlive())
        NextCatapult();
    else
        done = 1;
    busy = wasBusy;
}

bool CCatapultState::IsValidTarget(uint8_t cell) const
{
    if (!IsCatapultTarget(cell))
        return false;
    const CBattleObjectBase* object = CellOccupant(cell);
    // An empty target cell is allowed; an occupied one only if the catapult can target its
    // occupant.
    return !object || CanTarget(catapult, object);
}

// Counts working catapults in towers 0 to n-1: with tower 0 working and tower 1 broken, n = 2
// gives 1.
int32_t CCatapultState::CountWorkingBefore(int32_t n) const
{
    int32_t count = 0;
    for (int32_t tower = 0; field && tower < n; ++tower) {
        const CCatapult* working = field->CatapultOfTower(tower);
        if (working && working->strength > 0)
            ++count;
    }
    return count;
}

void CCatapultState::CancelSelection()
{
    NotifyMarkersCleared();
    ClearMarkers();
    selected = 0;
}

void CCatapultState::OnCellTap(uint8_t cell)
{
    if (g_battleAnimWaiting || !catapult || !IsValidTarget(cell))
        return;
    catapult->aimCell = cell;
    ShowAim();
}

void CCatapultState::OnCellTapSelected(uint8_t cell)
{
    if (g_battleAnimWaiting || !catapult)
        return;
    // A tap on the aim fires and turns automatic play off; another valid cell re-aims; any other
    // cell drops the selection but keeps the cursor on the catapult.
    if (cell == catapult->aimCell) {
        Shoot();
        side->autoPlay = 0;
        SetCommandPressed(kBattleCmdAuto, false);
    } else if (IsValidTarget(cell)) {
        NotifyMarkersCleared();
        catapult->aimCell = cell;
        ShowAim();
    } else {
        SetBattleCursor(catapult->viewKey);
        CancelSelection();
    }
}

void CCatapultState::OnCommand(uint32_t command)
{
    // Only Auto matters, and only while autoPlay is already on.
    if (command != kBattleCmdAuto || !side->autoPlay || !catapult)
        return;
    if (HasAim(catapult)) {
        // The Auto button fires the current catapult at its aim and springs back.
        ShowAim();
        busy = 1;
        Shoot();
        side->autoPlay = 0;
        SetCommandPressed(kBattleCmdAuto, false);
    } else {
        busy = 1;
        NotifyMarkersCleared();
        ClearMarkers();
        ClearBattleCursor();
        selected = 1;
        // The battle AI fires the rest, starting with the current catapult's tower.
        AICatapultShots(side->GetSetup(), nextTower > 0 ? nextTower - 1 : 0);
        selected = 0;
        done = 1;
    }
    busy = 0;
}

void CCatapultState::OnCommandSelected(uint32_t command)
{
    if (!busy)
        OnCommand(command);
}

bool CCatapultState::Serialize(CStream& stream)
{
    // A finished state stores nothing beyond done.
    if (!stream.SerializeByte(&done))
        return false;
    if (done)
        return true;
    CSiegeBattleField* siege = GetSiegeField();
    // kTowers itself is accepted: every tower has been visited.
    if (!stream.SerializeByte(&nextTower) || nextTower > kTowers)
        return false;
    const int32_t towers = siege ? siege->GetCatapultListSize() : 0;
    // One byte per tower in the catapult list; for a tower without an engine, 0 is stored and a
    // loaded byte is discarded.
    for (int32_t tower = 0; tower < towers; ++tower) {
        CCatapult* engine = siege->CatapultOfTower(tower);
        uint8_t aim = engine ? engine->aimCell : 0;
        if (!stream.SerializeByte(&aim))
            return false;
        // A stored aim is a cell of the grid, none (0) or unset; anything else would mark off the grid.
        if (!stream.IsStoring() && aim >= kGridCells && aim != kNoCell)
            return false;
        if (!stream.IsStoring() && engine)
            engine->aimCell = aim;
    }
    return stream.SerializeByte(&selected);
}
