/*
 * Drives a person's battle side through its states: turn, automatic play, trebuchet, catapult, and
 * a deployment state made afresh for each deployment. Screen input goes to the current state, or
 * to that state's selected variant while it holds a selection. BeginTurn runs a siege engine state
 * first where one applies, then RunStateLoop alternates turn and automatic play as the states set
 * nextMode. Serialize stores the current kind and that state's own part.
 */
#include "battle/BattleHumanSide.h"

#include <new>

#include "battle/AutoState.h"
#include "battle/BattleCommandFlags.h"
#include "battle/BattleGlobals.h"
#include "battle/BattleGrid.h"
#include "battle/BattleRules.h"
#include "battle/BattleRun.h"
#include "battle/BattleState.h"
#include "battle/BattleUiHooks.h"
#include "battle/CatapultState.h"
#include "battle/DeployState.h"
#include "battle/Gates.h"
#include "battle/SiegeBattleField.h"
#include "battle/TrebuchetState.h"
#include "battle/TurnState.h"
#include "core/Stream.h"
#include "world/Army.h"
#include "world/Castle.h"
#include "world/Squad.h"

namespace {

// Locked while the bridge toggles, so no guard, turn, Auto or second bridge command starts in that
// time.
constexpr uint32_t kBridgeLockedCommands = kBattleCmdGuard | kBattleCmdTurn | kBattleCmdAuto | kBattleCmdBridge;

} // namespace

// The allocations are nothrow: a state that fails stays null, and StateOfKind and RunState pass
// over it. The engine states exist only when GetSiegeField finds a siege field at construction.
CBattleHumanSide::CBattleHumanSide()
    : turnState(new (std::nothrow) CTurnState(this)), autoState(new (std::nothrow) CAutoState(this))
{
    if (GetSiegeField()) {
        trebuchetState = new (std::nothrow) CTrebuchetState(this);
        catapultState = new (std::nothrow) CCatapultState(this);
    }
}

CBattleHumanSide::~CBattleHumanSide()
{
    delete turnState;
    delete autoState;
    delete catapultState;
    delete trebuchetState;
    delete deployState;
}

CBattleSide* MakeHumanBattleSide(int32_t kind)
{
    (void)kind;
    return new (std::nothrow) CBattleHumanSide;
}

int32_t CBattleHumanSide::Init(const BattleSideSetup& sideSetup)
{
    TakeSetup(sideSetup);
    PlaceSquadsAtStart();
    // No state takes input until Deploy or BeginTurn makes one current.
    currentState = nullptr;
    return 0;
}

// ---- Input ------------------------------------------------------------------------------

void CBattleHumanSide::OnCellTap(uint8_t cell)
{
    // Taps outside the 121 cells, or with no state current, are dropped.
    if (!currentState || cell >= kGridCells)
        return;
    if (currentState->selected)
        currentState->OnCellTapSelected(cell);
    else
        currentState->OnCellTap(cell);
}

void CBattleHumanSide::OnCellDoubleTap(uint8_t cell)
{
    if (!currentState || cell >= kGridCells)
        return;
    if (currentState->selected)
        currentState->OnCellDoubleTapSelected(cell);
    else
        currentState->OnCellDoubleTap(cell);
}

void CBattleHumanSide::OnSpecialInput(int32_t code)
{
    // Special input is dropped while animations are still playing.
    if (g_battleAnimWaiting || !currentState)
        return;
    if (currentState->selected)
        currentState->OnSpecialInputSelected(code);
    else
        currentState->OnSpecialInput(code);
}

void CBattleHumanSide::RefreshState()
{
    if (currentState)
        currentState->OnRefresh();
}

void CBattleHumanSide::OnWalkStopped()
{
    if (currentState)
        currentState->OnWalkStopped();
}

void CBattleHumanSide::OnCommand(uint32_t command)
{
    if (command == kBattleCmdAuto) {
        // The screen's toggle set or cleared the pressed bit before sending the command.
        autoPlay = (g_battleCommandFlags.pressed & kBattleCmdAuto) ? 1 : 0;
    } else if (command == kBattleCmdBridge) {
        CSiegeBattleField* field = GetSiegeField();
        const CBridge* bridge = field ? field->GetBridge() : nullptr;
        if (!bridge)
            return;
        // The bridge moves only when no animation is pending and the bridge still has strength.
        if (!g_battleAnimWaiting && bridge->strength > 0) {
            DisableCommand(kBridgeLockedCommands);
            field->ToggleBridge();
            EnableCommand(kBridgeLockedCommands);
        } else {
            // The screen's toggle wrote its new look into the word: a tap not carried out
            // takes it back.
            SetCommandPressed(kBattleCmdBridge, bridge->IsLowered());
        }
        return;
    } else if (g_battleAnimWaiting) {
        return;
    }
    if (!currentState)
        return;
    if (currentState->selected)
        currentState->OnCommandSelected(command);
    else
        currentState->OnCommand(command);
}

// ---- Deployment and turns ---------------------------------------------------------------

void CBattleHumanSide::Deploy()
{
    // A fresh deployment state each time, with the caption shown while it runs and cleared after.
    // The turn state then becomes current but does not run here.
    delete deployState;
    deployState = new (std::nothrow) CDeployState(this);
    stateKind = kStateDeploy;
    currentState = deployState;
    InvokeDelegate(g_onBattleCaption, CString("PrepareBtl"));
    if (deployState)
        deployState->Run();
    InvokeDelegate(g_onBattleCaption, CString());
    // The state is gone before anything could route input to it again.
    currentState = nullptr;
    delete deployState;
    deployState = nullptr;
    MakeCurrent(kStateTurn);
}

bool CBattleHumanSide::BothArmiesAlive() const
{
    return setup.ownArmy && setup.enemyArmy && setup.ownArmy->IsAlive() && setup.enemyArmy->IsAlive();
}

bool CBattleHumanSide::EnemyInCatapultReach() const
{
    const CArmy* enemy = setup.enemyArmy;
    if (!enemy)
        return false;
    // Looks for a live enemy squad (count above 0) standing on a cell the catapults can hit.
    for (int32_t i = enemy->GetCount() - 1; i >= 0; --i) {
        const CSquad* squad = enemy->GetAt(i);
        if (squad->count > 0 && IsCatapultTarget(squad->cell))
            return true;
    }
    return false;
}

CBattleState* CBattleHumanSide::StateOfKind(int32_t kind) const
{
    switch (kind) {
    case kStateTurn:
        return turnState;
    case kStateAuto:
        return autoState;
    case kStateTrebuchet:
        return trebuchetState;
    case kStateCatapult:
        return catapultState;
    default:
        return nullptr;
    }
}

void CBattleHumanSide::MakeCurrent(int32_t kind)
{
    stateKind = kind;
    currentState = StateOfKind(kind);
}

void CBattleHumanSide::BeginTurn()
{
    // Nothing happens when either army is missing or dead. In a siege the attacker first fires the
    // trebuchet, and the defender uses the catapults only with an enemy squad in reach.
    if (!BothArmiesAlive())
        return;
    NotifyHumanTurnBegins();
    // Two people share the word: Auto shows this side's mode, not the one the other left. With
    // one person it already does, and nothing is told the screen.
    if (((g_battleCommandFlags.pressed & kBattleCmdAuto) != 0) != (autoPlay != 0))
        SetCommandPressed(kBattleCmdAuto, autoPlay != 0);
    if (GetSiegeField()) {
        if (IsAttacker())
            RunState(kStateTrebuchet);
        else if (EnemyInCatapultReach())
            RunState(kStateCatapult);
    }
    RunStateLoop();
}

void CBattleHumanSide::RunStateLoop()
{
    // A state asks for the next one by setting nextMode. It is cleared before each run, so the
    // loop ends when a state asks for nothing. Example: with Auto on, the automatic state runs
    // first, and if it sets kStateTurn, the turn state runs next.
    nextMode = autoPlay ? kStateAuto : kStateTurn;
    while (nextMode != 0 && !IsBattleAborted()) {
        const int32_t kind = nextMode;
        nextMode = 0;
        RunState(kind);
        if (!BothArmiesAlive())
            break;
    }
    // The Auto button ends up matching autoPlay.
    SetCommandPressed(kBattleCmdAuto, autoPlay != 0);
}

void CBattleHumanSide::RunState(int32_t kind)
{
    MakeCurrent(kind);
    if (currentState)
        currentState->Run();
}

void CBattleHumanSide::EndTurn()
{
    // A stored deployment runs again here. An engine state's part finishes, then the turn loop
    // runs as BeginTurn would run it afterwards. The bridge command is hidden in every case.
    switch (stateKind) {
    case kStateDeploy:
        Deploy();
        break;
    case kStateTurn:
    case kStateAuto:
        if (currentState)
            currentState->Finish();
        break;
    case kStateTrebuchet:
    case kStateCatapult:
        if (currentState)
            currentState->Finish();
        RunStateLoop();
        break;
    default:
        break;
    }
    HideCommand(kBattleCmdBridge);
}

void CBattleHumanSide::PlaySquadAutomatically(CSquad* squad)
{
    // Afterwards Auto is off both in autoPlay and on the button.
    MakeCurrent(kStateAuto);
    if (autoState)
        autoState->PlaySquad(squad);
    MakeCurrent(kStateTurn);
    autoPlay = 0;
    SetCommandPressed(kBattleCmdAuto, false);
}

// ---- Retreat and storage ----------------------------------------------------------------

bool CBattleHumanSide::CanRetreat()
{
    // The defender of a capital castle cannot retreat; otherwise the retreat target is asked with
    // 1 for the attacker and 0 for the defender.
    if (g_battleCastle && g_battleCastle->capital && !IsAttacker())
        return false;
    return CanRetreatToNeighbour(IsAttacker() ? 1 : 0);
}

bool CBattleHumanSide::Serialize(CStream& stream)
{
    if (!CBattleSide::Serialize(stream))
        return false;
    uint16_t kind = uint16_t(stateKind);
    if (!stream.SerializeWord(&kind))
        return false;
    // Only these kinds have a state with its own part; none and the deployment are stored as the
    // kind alone.
    const bool hasState = kind >= kStateTurn && kind <= kStateCatapult;
    CBattleState* state = hasState ? StateOfKind(kind) : nullptr;
    if (!stream.IsStoring()) {
        // An engine state in an open field has nothing to restore into, and in a siege only
        // the attacker has the trebuchet and only the defender the catapults.
        const bool otherSidesEngine =
            (kind == kStateTrebuchet && !IsAttacker()) || (kind == kStateCatapult && IsAttacker());
        if (hasState && (!state || otherSidesEngine))
            return false;
        // A deployment is never kept: EndTurn runs it again.
        MakeCurrent(hasState ? kind : kStateNone);
        // A loaded deployment kind stays in stateKind with no state current, so EndTurn's
        // deployment case runs it again.
        stateKind = kind;
    }
    if (!hasState)
        return true;
    return state && state->Serialize(stream);
}
