/*
 * Plays the human side through the battle AI while the Auto command is pressed. Run plays the
 * whole side: the planner builds orders from the squads' battle states and the order list runs
 * them. Shooting squads, then the rest, then choose and run their own orders, and the turn ends
 * for every squad. PlaySquad carries out a single squad's order instead, and squadIndex records
 * which squad so Finish can resume it and Serialize can save it. Both hand back to the turn state
 * when orders are missing, or when Auto was released while squads can still move.
 */
#include "battle/AutoState.h"

#include "battle/BattleAIStrategy.h"
#include "battle/BattleCommandFlags.h"
#include "battle/BattleGlobals.h"
#include "battle/BattleHumanSide.h"
#include "battle/BattleRun.h"
#include "core/Stream.h"
#include "world/Army.h"
#include "world/Squad.h"
#include "world/UnitType.h"

void CAutoState::Run()
{
    ResetCellMarks();
    ClearBattleCursor();
    Reset();
    squadIndex = kWholeSide;
    side->autoPlay = 1;
    SetCommandPressed(kBattleCmdAuto, true);
    ShowAutoCommands();
    ChooseOrders(false);
    PlayTurn();
    HideStateCommands();
    if ((!AllHaveOrders() && NeedsOrders()) || (!side->autoPlay && AnyCanMove()))
        side->nextMode = kStateTurn;
}

void CAutoState::PlayTurn()
{
    aborted = 0;
    // While orders are still missing nothing is played, and Run hands back to the turn state.
    if (NeedsOrders())
        return;
    planner.BuildOrders(side->GetSetup(), orders);
    orders.RunAll();
    // Left during the play: the squads that have not played stay as they are.
    if (IsBattleAborted())
        return;
    if (aborted) {
        aborted = 0;
        return;
    }
    if (NeedsOrders())
        return;
    // Released Auto stops the play after the squad in hand, with the rest keeping their
    // move points for the turn state.
    if (!PlaySquadsThatShoot(true) || !PlaySquadsThatShoot(false)) {
        aborted = 0;
        return;
    }
    side->EndAllSquadTurns();
}

bool CAutoState::PlaySquadsThatShoot(bool shoot)
{
    CArmy* army = OwnArmy();
    for (int32_t i = 0; army && i < army->GetCount(); ++i) {
        if (IsBattleAborted())
            return false;
        CSquad* own = army->GetAt(i);
        const CUnitType* type = own->GetUnitType();
        if (own->count <= 0 || !type || (type->GetRangedAttack() > 0) != shoot)
            continue;
        // A squad without an action, or with move points left, gets an order chosen; it runs only
        // when it still has both points and an action afterwards.
        if (SquadAction(own) == 0 || BattleAI::MovePoints(own) > 0)
            ChooseOrder(own);
        if (BattleAI::MovePoints(own) > 0 && SquadAction(own) != 0)
            RunSquadOrder(own);
        if (aborted || IsBattleAborted())
            return false;
    }
    return true;
}

void CAutoState::PlaySquad(CSquad* played)
{
    ResetCellMarks();
    ClearBattleCursor();
    if (!played || played->count <= 0 || BattleAI::MovePoints(played) == 0 || SquadAction(played) == 0 ||
        SquadAction(played) == kActionHold)
        return;
    Reset();
    const int32_t at = IndexInOwnArmy(played);
    // Indexes from 255 up cannot be stored, so such a squad is recorded as the whole side.
    squadIndex = at >= 0 && at < kWholeSide ? uint8_t(at) : kWholeSide;
    side->autoPlay = 1;
    SetCommandPressed(kBattleCmdAuto, true);
    ShowAutoCommands();
    const bool result = RunSquadOrder(played);
    // Move points left after the order end the squad's turn, unless the battle was left.
    if (BattleAI::MovePoints(played) > 0 && !IsBattleAborted())
        side->EndSquadTurn(played);
    HideStateCommands();
    if (!result || (!side->autoPlay && AnyCanMove()))
        side->nextMode = kStateTurn;
}

void CAutoState::Abort()
{
    orders.AbortAll();
    aborted = 1;
}

void CAutoState::OnCommand(uint32_t command)
{
    // Auto selected again after the side's autoPlay was cleared stops the running orders and marks
    // the state done.
    if (command == kBattleCmdAuto && !side->autoPlay) {
        Abort();
        done = 1;
    }
}

void CAutoState::Finish()
{
    ResetCellMarks();
    ClearBattleCursor();
    side->autoPlay = 1;
    SetCommandPressed(kBattleCmdAuto, true);
    CArmy* army = OwnArmy();
    // Resumes what was running: the stored squad while its index is still inside the army, the
    // whole side otherwise.
    if (army && squadIndex < army->GetCount())
        PlaySquad(army->GetAt(squadIndex));
    else
        Run();
}

bool CAutoState::Serialize(CStream& stream)
{
    uint8_t index = squadIndex;
    if (!stream.SerializeByte(&index))
        return false;
    if (stream.IsStoring())
        return true;
    const CArmy* army = OwnArmy();
    // A loaded index must be the whole-side value or fall inside the own army; otherwise the load
    // fails and squadIndex keeps its value.
    if (index != kWholeSide && (!army || index >= army->GetCount()))
        return false;
    squadIndex = index;
    return true;
}
