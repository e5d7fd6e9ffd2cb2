/*
 * Runs the sides the computer commands. Init copies the setup, places the squads and makes a
 * controller that points at that copy. BeginTurn, which EndTurn also calls, shows the Auto command
 * against a human opponent, lets the controller play the whole turn, and then hides the command
 * again. The controller owns a dispatcher that forwards to the strategy and engine-shot functions,
 * a planner and an order list. Each pass plans actions with the strategies, groups them into
 * orders and runs them. IsBattleAborted is tested between these steps, so a battle that has been
 * left stops the turn before the squads' turns are ended.
 */
#include "battle/BattleAISide.h"

#include <new>

#include "battle/BattleAIOrder.h"
#include "battle/BattleAIStrategy.h"
#include "battle/BattleCommandFlags.h"
#include "battle/BattleGlobals.h"
#include "battle/SiegeAIStrategy.h"
#include "world/Army.h"
#include "world/Castle.h"
#include "world/Squad.h"

// ---- Dispatcher -------------------------------------------------------------------------

void CBattleAIDispatcher::Deploy(CBattleSide* side)
{
    AIDeploy(side);
}

void CBattleAIDispatcher::PlanTurn(CBattleSide* side)
{
    AIPlanTurn(side);
}

void CBattleAIDispatcher::TrebuchetShot(const BattleSideSetup& setup)
{
    AITrebuchetShot(setup);
}

void CBattleAIDispatcher::CatapultShots(const BattleSideSetup& setup, int32_t firstTower)
{
    AICatapultShots(setup, firstTower);
}

// ---- Controller -------------------------------------------------------------------------

CBattleAIController::CBattleAIController(CBattleSide* side_, const BattleSideSetup* setup_)
    : difficulty(g_battleDifficulty), side(side_), setup(setup_), dispatcher(new CBattleAIDispatcher),
      planner(new CBattleAIOrderPlanner(side_)), orders(new CBattleAIOrderList)
{
}

CBattleAIController::~CBattleAIController()
{
    delete dispatcher;
    delete planner;
    orders->Clear();
    delete orders;
}

void CBattleAIController::Deploy()
{
    dispatcher->Deploy(side);
}

bool CBattleAIController::HasMovePointsLeft() const
{
    const CArmy* army = setup->ownArmy;
    // Walks the army from its last squad. A null army, or one whose squads all lack a battle state
    // or have zero points, gives false.
    for (int32_t i = army ? army->GetCount() - 1 : -1; i >= 0; --i) {
        const SquadBattleState* state = army->GetAt(i)->GetBattleState();
        if (state && state->movePoints != 0)
            return true;
    }
    return false;
}

void CBattleAIController::PlayTurn()
{
    CArmy* army = setup->ownArmy;
    if (!army)
        return;
    army->ResetBattleStates();
    // The attacking army fires the trebuchet; a defender fires the catapults, starting at tower 0.
    if (army->attacker)
        dispatcher->TrebuchetShot(*setup);
    else
        dispatcher->CatapultShots(*setup, 0);
    // The battle can be left in any wait of the turn: from then on nothing is planned or played.
    // A second pass plans the squads whose actions were finished; never a third.
    for (int32_t pass = 0; pass < 2 && !IsBattleAborted(); ++pass) {
        // The second pass runs only when some squad still has move points after the first pass's
        // orders ran.
        if (pass == 1 && !HasMovePointsLeft())
            break;
        dispatcher->PlanTurn(side);
        if (IsBattleAborted())
            return;
        // Orders are built from the actions the planning just stored in the squads' battle states,
        // and all of them run before the next pass.
        planner->BuildOrders(*setup, *orders);
        orders->RunAll();
    }
    if (!IsBattleAborted())
        side->EndAllSquadTurns();
}

// ---- Sides ------------------------------------------------------------------------------

CBattleAISide::~CBattleAISide()
{
    delete controller;
}

int32_t CBattleAISide::Init(const BattleSideSetup& sideSetup)
{
    TakeSetup(sideSetup);
    PlaceSquadsAtStart();
    delete controller;
    // Any earlier controller is deleted first. The new one points at this side's own setup member,
    // filled by TakeSetup, not at sideSetup.
    controller = new CBattleAIController(this, &setup);
    return 1;
}

void CBattleAISide::Deploy()
{
    if (controller)
        controller->Deploy();
}

void CBattleAISide::BeginTurn()
{
    OnTurnBegin();
    if (controller)
        controller->PlayTurn();
    OnTurnEnd();
}

CBattleSide* CBattleAISide::Opponent() const
{
    return IsAttacker() ? g_defenderSide : g_attackerSide;
}

void CBattleAISide::OnCommand(uint32_t command)
{
    if (command != kBattleCmdRetreat && command != kBattleCmdAuto)
        return;
    CBattleSide* other = Opponent();
    // The other != this test keeps the side from sending the command back to itself.
    if (other && other != this && other->GetControllerKind() == kSideHuman)
        other->OnCommand(command);
}

bool CBattleAISide::CanRetreat()
{
    const CBattleSide* other = Opponent();
    // Against another computer side a retreat is refused. Outside a capital castle it is allowed.
    // In a capital it is allowed only when the opponent's army is the attacker.
    if (other && other->GetControllerKind() != kSideHuman)
        return false;
    if (!g_battleCastle || !g_battleCastle->capital)
        return true;
    return other && other->GetSetup().ownArmy && other->GetSetup().ownArmy->attacker;
}

void CBattleAISide::OnTurnBegin()
{
    const CBattleSide* other = Opponent();
    if (other && other->GetControllerKind() == kSideHuman) {
        EnableCommand(kBattleCmdAuto);
        ShowCommand(kBattleCmdAuto);
    }
}

void CBattleAISide::OnTurnEnd()
{
    HideCommand(kBattleCmdAuto);
}

CBattleSide* MakeBattleAISide(int32_t kind)
{
    if (kind == kSideComputer)
        return new (std::nothrow) CBattleAISide;
    if (kind == kSideQuickComputer)
        return new (std::nothrow) CBattleAISide2;
    return nullptr;
}
