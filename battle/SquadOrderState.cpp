/*
 * Scans the own army's squads that still have units, checks their orders and has the battle AI
 * choose new ones; an order lives in the squad's battle state, and action 0 means none.
 * RunSquadOrder wraps one squad's state in a one-member order from the shared list, runs it and
 * empties the list again.
 */
#include "battle/SquadOrderState.h"

#include "battle/BattleAIStrategy.h"
#include "battle/BattleGlobals.h"
#include "battle/BattleHumanSide.h"
#include "core/PreferencesMgr.h"
#include "world/Army.h"
#include "world/Squad.h"

namespace {

bool HasOrder(const SquadBattleState* state)
{
    // A null state counts as having no order, just like action 0.
    return state && state->action != 0;
}

} // namespace

int32_t SquadAction(const CSquad* squad)
{
    const SquadBattleState* state = squad ? squad->GetBattleState() : nullptr;
    return state ? state->action : 0;
}

bool IsOrderFinished(const CSquad* squad)
{
    const SquadBattleState* state = squad ? squad->GetBattleState() : nullptr;
    if (!state)
        return false;
    // An attack is finished once its target pointer is null or that squad has no units left; hold
    // and any other action never finish.
    if (state->action == kActionAttack)
        return !state->targetSquad || state->targetSquad->count <= 0;
    if (state->action == kActionMove)
        return state->targetCell == squad->cell;
    return false;
}

CSquadOrderState::CSquadOrderState(CBattleHumanSide* owner) : CBattleState(owner), planner(owner) {}

CSquadOrderState::~CSquadOrderState()
{
    orders.Clear();
}

bool CSquadOrderState::AnyCanMove() const
{
    const CArmy* army = OwnArmy();
    for (int32_t i = 0; army && i < army->GetCount(); ++i) {
        const CSquad* own = army->GetAt(i);
        if (own->count > 0 && BattleAI::MovePoints(own) > 0)
            return true;
    }
    return false;
}

bool CSquadOrderState::AllHaveOrders() const
{
    const CArmy* army = OwnArmy();
    for (int32_t i = 0; army && i < army->GetCount(); ++i) {
        const CSquad* own = army->GetAt(i);
        if (own->count > 0 && !HasOrder(own->GetBattleState()))
            return false;
    }
    return true;
}

bool CSquadOrderState::NeedsOrders() const
{
    // With the preference off, no squad is ever reported as needing an order.
    if (!Prefs.BattleAutoOption)
        return false;
    const CArmy* army = OwnArmy();
    for (int32_t i = 0; army && i < army->GetCount(); ++i) {
        const CSquad* own = army->GetAt(i);
        if (own->count > 0 && (!HasOrder(own->GetBattleState()) || IsOrderFinished(own)))
            return true;
    }
    return false;
}

void CSquadOrderState::ChooseOrder(CSquad* chosen)
{
    if (chosen && side)
        AIChooseAction(side, chosen);
}

void CSquadOrderState::ChooseOrders(bool all)
{
    CArmy* army = OwnArmy();
    for (int32_t i = 0; army && i < army->GetCount(); ++i) {
        CSquad* own = army->GetAt(i);
        if (own->count > 0 && (all || !HasOrder(own->GetBattleState())))
            ChooseOrder(own);
    }
}

bool CSquadOrderState::RunSquadOrder(CSquad* chosen)
{
    SquadBattleState* state = chosen ? chosen->GetBattleState() : nullptr;
    if (!state)
        return false;
    CBattleAIOrder* order = orders.Add(side, *state);
    if (!order)
        return false;
    order->members.Append(chosen);
    const bool result = order->Run();
    // Emptied right after the run, so no order outlives this call.
    orders.Clear();
    // With the preference off and the battle still on, a squad whose order the run reset to action
    // 0 gets a fresh order from the battle AI at once.
    if (!Prefs.BattleAutoOption && !IsBattleAborted() && chosen->GetBattleState() &&
        chosen->GetBattleState()->action == 0)
        ChooseOrder(chosen);
    return result;
}
