#include "battle/TrebuchetState.h"

#include "battle/BattleAnimations.h"
#include "battle/BattleCommandFlags.h"
#include "battle/BattleGlobals.h"
#include "battle/BattleGrid.h"
#include "battle/BattleHumanSide.h"
#include "battle/BattleRules.h"
#include "battle/BattleRun.h"
#include "battle/FieldObjectCodes.h"
#include "battle/Gates.h"
#include "battle/SiegeAIStrategy.h"
#include "battle/SiegeBattleField.h"
#include "battle/Trebuchet.h"
#include "core/PreferencesMgr.h"
#include "core/Stream.h"

namespace {

const CBattleObject* ObjectAt(int32_t cell)
{
    if (cell < 0 || cell >= kGridCells)
        return nullptr;
    return dynamic_cast<const CBattleObject*>(CellOccupant(uint8_t(cell)));
}

bool IsDestroyedBridge(const CBattleObject* object)
{
    return object && object->IsKindOf(kTypeBridge) && object->strength == 0;
}

} // namespace

bool CTrebuchetState::TakeTrebuchet()
{
    field = GetSiegeField();
    trebuchet = field ? field->GetTrebuchet() : nullptr;
    return trebuchet != nullptr;
}

void CTrebuchetState::Run()
{
    if (!TakeTrebuchet() || trebuchet->strength == 0)
        return;
    ShowTrebuchetCommands();
    if (Prefs.AutoTrebuchets) {
        selected = 1;
        AITrebuchetShot(side->GetSetup());
        selected = 0;
        HideStateCommands();
        return;
    }
    SetBattleCursor(trebuchet->viewKey);
    done = 0;
    aiToFire = 0;
    if (side->autoPlay) {
        Fire();
    } else {
        trebuchet->aimCell = 0;
        side->autoPlay = 0;
        SetCommandPressed(kBattleCmdAuto, false);
        ShowTargets();
        while (!done && !IsBattleAborted()) {
            BattleWaitStep();
            if (aiToFire && !done && !IsBattleAborted())
                Fire(); // no aim was chosen: the battle AI's
        }
        aiToFire = 0;
        NotifyMarkersCleared();
        ClearMarkers();
    }
    HideStateCommands();
    ClearBattleCursor();
}

void CTrebuchetState::Finish()
{
    if (!done)
        Run();
}

void CTrebuchetState::ShowTargets()
{
    const int32_t cellHeight = g_battleGrid ? g_battleGrid->cellHeight : 0;
    for (uint16_t i = 0; field && i < field->GetObjectCount(); ++i) {
        const CBattleObject* object = field->GetObject(i);
        if (!object || !CanTarget(trebuchet, object) || object->strength <= 0)
            continue;
        // The marker stands on the wall's or the catapult's top, not on its foot.
        int32_t raise = 0;
        if (object->IsKindOf(kTypeWall))
            raise = cellHeight * 3 / 4;
        else if (object->IsKindOf(kTypeCatapult))
            raise = cellHeight * 3 / 2;
        const Point origin = CellPoint(object->cell);
        AddMarker(kMarkerTrebuchetTarget, object->cell, Point(origin.GetX(), origin.GetY() - raise), 1);
    }
    if (markers.IsEmpty())
        done = 1; // nothing left to shoot at
    else
        MarkersChanged();
}

bool CTrebuchetState::IsAimSpent() const
{
    if (!trebuchet)
        return false;
    const uint8_t aim = trebuchet->aimCell;
    const CBattleObject* object = ObjectAt(aim);
    if (object && object->strength == 0)
        return true;
    if (IsDestroyedBridge(ObjectAt(aim + 1)))
        return true;
    // The drawbridge stands on no cell of its own: its gate cell answers for it.
    const CBridge* bridge = field ? field->GetBridge() : nullptr;
    return aim == g_battleRules.gateCell && bridge && bridge->strength == 0;
}

void CTrebuchetState::OnCellTap(uint8_t cell)
{
    if (g_battleAnimWaiting || !trebuchet || !HasTargetAt(cell))
        return;
    trebuchet->aimCell = cell;
    Fire();
}

void CTrebuchetState::OnCommand(uint32_t command)
{
    if (command == kBattleCmdAuto && side->autoPlay && trebuchet)
        Fire();
}

void CTrebuchetState::Fire()
{
    NotifyMarkersCleared();
    ClearBattleCursor();
    ClearMarkers();
    selected = 1;
    if (trebuchet && trebuchet->aimCell != 0 && !IsAimSpent())
        field->TrebuchetShot(g_defenderHero, trebuchet->aimCell);
    else
        AITrebuchetShot(side->GetSetup());
    selected = 0;
    done = 1;
}

void CTrebuchetState::OnRefresh()
{
    // Only a trebuchet that waits for its target: a shot under way is not fired again.
    if (!Prefs.AutoTrebuchets || done || selected || aiToFire || !trebuchet)
        return;
    // The targets go at once; the shot is the wait loop's, once the refresh is over: a
    // refresh comes from a window's handler (the battle options' OK), whose window still
    // takes the taps and under which the field's animations stand paused.
    NotifyMarkersCleared();
    ClearMarkers();
    ClearBattleCursor();
    aiToFire = 1;
}

bool CTrebuchetState::Serialize(CStream& stream)
{
    if (!stream.SerializeByte(&done))
        return false;
    if (done)
        return true;
    if (!stream.SerializeByte(&selected))
        return false;
    if (!selected)
        return true;
    CTrebuchet* engine = GetSiegeField() ? GetSiegeField()->GetTrebuchet() : nullptr;
    uint8_t aim = engine ? engine->aimCell : 0;
    if (!stream.SerializeByte(&aim))
        return false;
    // A stored aim is none (0) or a cell of the grid; the trebuchet never aims anywhere else.
    if (!stream.IsStoring() && aim >= kGridCells)
        return false;
    if (!stream.IsStoring() && engine)
        engine->aimCell = aim;
    return true;
}
