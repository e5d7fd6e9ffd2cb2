/*
 * Runs a battle from set-up to tear-down, with all of its state kept in the battle globals.
 * InitBattle builds the grid, cell marks, path finder, squad battle states, field and both sides;
 * any failure marks the battle aborted instead of stopping. RunDeployment lets each side place its
 * squads, then RunBattle or RunBattleRounds plays rounds of two turns until an army falls, the
 * battle is aborted or the optional round limit is reached, and FinishBattle records how it ended.
 * A battle loaded through SerializeBattle continues with ResumeBattle from the phase it was stored
 * in, and EndBattle frees everything.
 */
#include "battle/BattleRun.h"

#include <initializer_list>

#include "battle/BattleAIStrategy.h"
#include "battle/BattleAnimations.h"
#include "battle/BattleCommandFlags.h"
#include "battle/BattleField.h"
#include "battle/BattleGlobals.h"
#include "battle/BattleGrid.h"
#include "battle/BattlePathFinder.h"
#include "battle/BattleSide.h"
#include "battle/BattleSideFactory.h"
#include "battle/BattleUiHooks.h"
#include "battle/OpenBattleField.h"
#include "battle/SiegeBattleField.h"
#include "core/Stream.h"
#include "world/Army.h"
#include "world/Castle.h"
#include "world/Map.h"
#include "world/Player.h"
#include "world/Province.h"
#include "world/Squad.h"
#include "world/UnitType.h"

namespace {

// 0 means no limit. Only SetBattleRoundLimit changes it.
int32_t s_roundLimit = 0;
int32_t s_roundsRun = 0; // since the set-up or the resume
// Set only when RunBattleRounds hits the limit, and cleared only by InitBattle, so it still
// answers after the battle ends.
bool s_stoppedByGuard = false;
// A stored battle's round: anything else is a damaged stream.
constexpr int32_t kMostStoredRounds = 65535;

bool IsSiege()
{
    return g_battleFieldKind == kSiegeField;
}

CBattleSide* SideOf(bool attacker)
{
    return attacker ? g_attackerSide : g_defenderSide;
}

CArmy* ArmyOf(bool attacker)
{
    return attacker ? g_attackerArmy : g_defenderArmy;
}

// Every squad of both armies, attacker's first.
template <typename F>
void ForEachSquad(F&& f)
{
    // A null army, as after a failed set-up, is skipped.
    for (CArmy* army : {g_attackerArmy, g_defenderArmy}) {
        if (!army)
            continue;
        for (int32_t i = 0; i < army->GetCount(); ++i)
            f(army->GetAt(i));
    }
}

// Everything a battle built, in the order the end of a battle frees it; the hooks stay.
void TearDownBattle()
{
    g_battleRoundsStarted = 0;
    // The field goes first. Sides, squad states, armies and the grid follow.
    delete g_battleField;
    g_battleField = nullptr;
    // The words outlive the battle: the next one, an open field too, finds no drawbridge
    // lowered, and a side that never pressed Auto no Auto pressed (a tap would release it).
    SetCommandPressed(kBattleCmdBridge | kBattleCmdAuto, false);
    delete g_attackerSide;
    g_attackerSide = nullptr;
    delete g_defenderSide;
    g_defenderSide = nullptr;
    // This must run before the army pointers are cleared below, because ForEachSquad walks those
    // armies.
    ForEachSquad([](CSquad* squad) {
        squad->FreeBattleState();
        squad->viewKey = nullptr;
        squad->currentCode = 0;
    });
    g_attackerHero = nullptr;
    g_defenderHero = nullptr;
    g_attackerArmy = nullptr;
    g_defenderArmy = nullptr;
    // Drops both players and both control kinds.
    g_battleSides = BattleSides();
    delete[] g_battleCellMarks;
    g_battleCellMarks = nullptr;
    g_battleCellCount = 0;
    delete g_battleGrid;
    g_battleGrid = nullptr;
    delete g_battlePathFinder;
    g_battlePathFinder = nullptr;
    g_battleCastle = nullptr;
}

bool IsBattleBuilt()
{
    // Any one of these left over means an earlier battle was never ended. The castle pointer alone
    // does not count.
    return g_battleGrid || g_battlePathFinder || g_battleField || g_attackerSide || g_defenderSide ||
           g_battleCellMarks || g_attackerArmy || g_defenderArmy;
}

// One side's deployment.
void DeploySide(bool attacker)
{
    // Set first so that GetActiveSide, during Deploy, answers with this side.
    g_attackerActive = attacker ? 1 : 0;
    CBattleSide* side = SideOf(attacker);
    // Placement 1 marks deployment, 0 an ordinary turn.
    NotifySideTurn(side, 1);
    ResetMovePoints(ArmyOf(attacker));
    if (side)
        side->Deploy();
}

void PlayTurn(bool attacker)
{
    g_attackerActive = attacker ? 1 : 0;
    CArmy* army = ArmyOf(attacker);
    CBattleSide* side = SideOf(attacker);
    // Mask 1 at the turn's start and mask 2 at its end.
    HighlightSide(army, 1);
    NotifySideTurn(side, 0);
    ResetMovePoints(army);
    // The phase names whose turn is running while the side plays, so a battle stored mid-turn
    // resumes in that turn.
    g_battlePhase = attacker ? kPhaseAttackerTurn : kPhaseDefenderTurn;
    if (side) {
        side->PrepareTurn();
        side->BeginTurn();
    }
    HighlightSide(army, 2);
    // An aborted battle keeps the turn's phase instead of returning to between turns.
    if (!IsBattleAborted())
        g_battlePhase = kPhaseBetweenTurns;
}

// A turn of a restored battle that was under way: the side finishes it.
void FinishTurnUnderWay(bool attacker)
{
    g_attackerActive = attacker ? 1 : 0;
    CBattleSide* side = SideOf(attacker);
    NotifySideTurn(side, 0);
    // Only EndTurn is called: no move-point reset, PrepareTurn or BeginTurn, since the turn began
    // before it was stored.
    if (side)
        side->EndTurn();
    HighlightSide(ArmyOf(attacker), 2);
}

void HideDeployCommands()
{
    HideCommand(kBattleCmdJoin);
    HideCommand(kBattleCmdSplit);
    HideCommand(kBattleCmdStart);
}

void PlaceOnView()
{
    // A silent battle has no view to place objects on.
    if (g_battleSilent)
        return;
    InvokeDelegate(g_onBattleViewReset);
    PlaceAllObjects();
}

} // namespace

// ---- Set-up -----------------------------------------------------------------------------

void StartBattle(const BattleSetup& setup)
{
    InitBattle(setup);
    ShowCommand(kBattleCmdQuit);
    EnableCommand(kBattleCmdQuit);
    PlaceOnView();
}

void InitBattle(const BattleSetup& setup)
{
    // A battle not ended with EndBattle is torn down here first.
    if (IsBattleBuilt())
        TearDownBattle();
    // The guard state is reset on every set-up.
    s_stoppedByGuard = false;
    s_roundsRun = 0;
    bool ok = true;

    g_battleAborted = 0;
    g_battlePaused = 0;
    BindBattleAnimWait();
    InitBattleAI();

    g_battleGrid = new CBattleGrid;
    g_battleGrid->SetCellSize(g_battleCellSize);
    g_battleCellCount = g_battleGrid->cellCount;
    // One mark per grid cell, each starting plain.
    g_battleCellMarks = new uint8_t[g_battleCellCount];
    for (int32_t i = 0; i < g_battleCellCount; ++i)
        g_battleCellMarks[i] = kCellMarkPlain;
    g_battlePathFinder = new CBattlePathFinder(g_battleGrid);
    g_battleDifficulty = setup.difficulty;

    // A siege needs its castle, and both sides their players; without them nothing is built
    // that would need them, and the battle ends at once. One player on both sides would fight
    // its own army, a battle that never ends.
    const bool siege = setup.fieldKind == kSiegeField;
    // A field kind that is neither open nor siege is refused too.
    if ((setup.fieldKind != kOpenField && !siege) || (siege && !setup.castle) || !setup.attacker ||
        !setup.defender || setup.attacker == setup.defender)
        ok = false;

    // A failed siege set-up falls to the else branch and stores the obstacle seed instead of a
    // castle.
    if (ok && siege) {
        g_battleCastle = setup.castle;
        g_battleCastle->StartConstruction(CCastle::kNone, 0, 0);
    } else {
        g_battleObstacleSeed = setup.obstacleSeed;
    }
    // The kind and both players are recorded even when the set-up fails.
    g_battleFieldKind = setup.fieldKind;
    g_battleSides.attacker = setup.attacker;
    g_battleSides.defender = setup.defender;

    if (ok) {
        g_attackerArmy = &setup.attacker->army;
        g_attackerArmy->attacker = 1;
        g_defenderArmy = &setup.defender->army;
        g_defenderArmy->attacker = 0;
        // One squad failing marks the set-up failed, but the rest still get states. Teardown frees
        // them all.
        ForEachSquad([&ok](CSquad* squad) {
            if (!squad->CreateBattleState())
                ok = false;
        });
        g_attackerHero = &setup.attacker->hero;
        g_defenderHero = &setup.defender->hero;
        if (siege)
            g_battleField = new CSiegeBattleField(setup.castle);
        else
            g_battleField = new COpenBattleField(setup.obstacleSeed);
    }

    // Cleared so a set-up that fails before the factory runs leaves no side.
    g_attackerSide = nullptr;
    g_defenderSide = nullptr;
    g_battleSides.attackerControl = setup.attackerControl;
    g_battleSides.defenderControl = setup.defenderControl;
    // The factory refuses a human side in a silent battle, so it must know the flag now.
    g_battleSilent = setup.silent;
    if (ok) {
        // The defender is not created when the attacker's side fails.
        if (!CreateBattleSide(1, setup.attackerControl) || !CreateBattleSide(0, setup.defenderControl))
            ok = false;
    }

    g_battlePhase = kPhaseBetweenTurns;
    g_battleEndState = kBattleRunning;
    g_battleSilent = setup.silent;
    // A silent battle releases its UI hooks at once.
    if (g_battleSilent)
        ReleaseBattleHooks();
    g_battleAnimQueue.SetSize(0);

    // Both the end state and the abort flag are set, so IsBattleRunning is false and RunDeployment
    // does nothing.
    if (!ok) {
        g_battleEndState = kBattleAborted;
        g_battleAborted = 1;
    }
}

// ---- Deployment and rounds --------------------------------------------------------------

void RunDeployment()
{
    if (!IsBattleRunning())
        return;
    g_battlePhase = kPhaseDeployment;
    g_battleField->OnBeforeFirstRound();
    HideCommand(kBattleCmdSplit);
    // On an open field the attacker deploys first. In a siege the defender does. An abort after
    // either side stops the deployment there.
    const bool attackerFirst = !IsSiege();
    DeploySide(attackerFirst);
    if (IsBattleAborted())
        return;
    DeploySide(!attackerFirst);
    if (IsBattleAborted())
        return;
    HideDeployCommands();
    g_battlePhase = kPhaseBetweenTurns;
}

void RunBattle()
{
    HideDeployCommands();
    // The counter is raised at each round's start, so the first round is 1.
    g_battleRound = 0;
    RunBattleRounds();
}

void RunBattleRounds()
{
    g_battleRoundsStarted = 1;
    const bool attackerFirst = !IsSiege();
    while (IsBattleRunning()) {
        // A limit of 3 plays rounds 1 to 3, then stops at the fourth check. s_roundsRun restarts
        // on resume, so a resumed battle gets a fresh budget.
        if (s_roundLimit > 0 && s_roundsRun >= s_roundLimit) {
            s_stoppedByGuard = true;
            g_battleAborted = 1;
            break;
        }
        ++s_roundsRun;
        ++g_battleRound;
        // The field's round start can end the battle, so it is checked before the first turn.
        g_battleField->OnRoundStart();
        if (!IsBattleRunning())
            break;
        PlayTurn(attackerFirst);
        if (!IsBattleRunning())
            break;
        PlayTurn(!attackerFirst);
    }
    FinishBattle();
}

void FinishBattle()
{
    // An abort skips the field's OnBattleEnd. It sets the aborted state only if no end state was
    // recorded yet.
    if (IsBattleAborted()) {
        if (g_battleEndState == kBattleRunning)
            g_battleEndState = kBattleAborted;
        return;
    }
    if (g_battleField)
        g_battleField->OnBattleEnd();
    g_battleEndState = kBattleFinished;
}

void PlayAttackerTurn()
{
    PlayTurn(true);
}

void PlayDefenderTurn()
{
    PlayTurn(false);
}

void ResumeBattle()
{
    ShowCommand(kBattleCmdQuit);
    EnableCommand(kBattleCmdQuit);
    HideDeployCommands();
    s_roundsRun = 0;
    // The cell size is applied again, since it may differ from the one the battle was stored with.
    if (g_battleGrid)
        g_battleGrid->SetCellSize(g_battleCellSize);
    PlaceOnView();
    g_battleRoundsStarted = 1;
    // Without a field the abort flag is set from the failed set-up, so FinishBattle records an
    // aborted battle.
    if (!g_battleField) { // a set-up that failed
        FinishBattle();
        return;
    }

    // A battle stored during deployment lets the deploying side end its placement. If that side
    // was the first to deploy, the other side deploys now, without the notice and move-point reset
    // of DeploySide. For example, on an open field with the attacker deploying, the defender
    // follows.
    if (g_battlePhase == kPhaseDeployment) {
        const CString prepare("Prepare");
        InvokeDelegate(g_onBattleCaption, prepare);
        g_battleField->OnBeforeFirstRound();
        const bool deploying = g_attackerActive != 0;
        CBattleSide* side = SideOf(deploying);
        NotifySideTurn(side, 0);
        if (side)
            side->EndTurn();
        if (IsBattleAborted()) {
            FinishBattle();
            return;
        }
        const bool attackerFirst = !IsSiege();
        if (deploying == attackerFirst) {
            g_attackerActive = deploying ? 0 : 1;
            if (CBattleSide* other = SideOf(!deploying))
                other->Deploy();
        }
    }
    const CString none;
    InvokeDelegate(g_onBattleCaption, none);
    g_battleField->OnResume();

    // After the stored turn ends, the round still needs its second turn: the defender on an open
    // field, the attacker in a siege. A first turn stored on the other side ends the round.
    if (g_battlePhase == kPhaseAttackerTurn) {
        FinishTurnUnderWay(true);
        if (!IsBattleRunning()) {
            FinishBattle();
            return;
        }
        if (!IsSiege())
            PlayDefenderTurn();
    } else if (g_battlePhase == kPhaseDefenderTurn) {
        FinishTurnUnderWay(false);
        if (!IsBattleRunning()) {
            FinishBattle();
            return;
        }
        if (IsSiege())
            PlayAttackerTurn();
    }
    // The loop starts the next round from the restored round number.
    RunBattleRounds();
}

void EndBattle()
{
    g_battleRoundsStarted = 0;
    // Hooks are released before the teardown frees the sides and field.
    ReleaseBattleHooks();
    TearDownBattle();
    DoneBattleAI();
}

bool IsBattleRunning()
{
    // False when aborted, when either army is missing or when either is no longer alive.
    return !IsBattleAborted() && g_attackerArmy && g_defenderArmy && g_attackerArmy->IsAlive() &&
           g_defenderArmy->IsAlive();
}

bool SerializeBattle(CStream& stream)
{
    // The sides and field must exist, so a battle must be set up before it is loaded.
    if (!g_attackerSide || !g_defenderSide || !g_battleField)
        return false;
    int32_t round = g_battleRound;
    // One routine both stores and loads, in the order round, attacker side, defender side, field,
    // phase.
    stream.SerializeLong(&round);
    if (!stream.IsStoring()) {
        // A stored round outside 0 to 65535 refuses the load before any side is read.
        if (round < 0 || round > kMostStoredRounds)
            return false;
        g_battleRound = round;
    }
    if (!g_attackerSide->Serialize(stream) || !g_defenderSide->Serialize(stream) ||
        !g_battleField->Serialize(stream))
        return false;
    int32_t phase = g_battlePhase;
    stream.SerializeLong(&phase);
    // The phase is taken only when the stream has no error.
    if (stream.HasError())
        return false;
    if (!stream.IsStoring())
        g_battlePhase = phase;
    return true;
}

// ---- Round guard ------------------------------------------------------------------------

void SetBattleRoundLimit(int32_t rounds)
{
    // Zero or a negative limit turns the guard off.
    s_roundLimit = rounds > 0 ? rounds : 0;
}

int32_t GetBattleRoundLimit()
{
    return s_roundLimit;
}

bool BattleStoppedByRoundGuard()
{
    return s_stoppedByGuard;
}

// ---- Sides and squads -------------------------------------------------------------------

CBattleSide* GetActiveSide()
{
    return g_attackerActive ? g_attackerSide : g_defenderSide;
}

void NotifySideTurn(CBattleSide* side, uint8_t placement)
{
    // Turn notices go out only when both sides are human, and never for a side playing on Auto.
    if (g_battleSides.attackerControl != kSideHuman || g_battleSides.defenderControl != kSideHuman || !side)
        return;
    if (side->IsAutoPlaying())
        return;
    InvokeDelegate(g_onSideTurnBegins, side, placement);
}

void ResetMovePoints(CArmy* army)
{
    if (!army)
        return;
    for (int32_t i = 0; i < army->GetCount(); ++i) {
        CSquad* squad = army->GetAt(i);
        SquadBattleState* state = squad->GetBattleState();
        // Dead squads, and squads without a battle state or unit type, keep their points. The rest
        // get their type's move speed.
        if (squad->count > 0 && state && squad->GetUnitType())
            state->movePoints = squad->GetUnitType()->GetMoveSpeed();
    }
}

void HighlightSide(CArmy* army, uint16_t mask)
{
    if (g_battleSilent || !army)
        return;
    // Squads are walked from last to first. Those without a view key are skipped.
    for (int32_t i = army->GetCount() - 1; i >= 0; --i) {
        CSquad* squad = army->GetAt(i);
        if (squad->viewKey)
            InvokeDelegate(g_onBattleSideHighlight, squad->viewKey, mask);
    }
}

CSquad* SquadAtCell(uint8_t cell)
{
    CBattleObjectBase* object = CellOccupant(cell);
    return object && object->IsKindOf(kTypeSquad) ? static_cast<CSquad*>(object) : nullptr;
}

bool CanRetreatToNeighbour(uint8_t attackerPlayer)
{
    // With no world, retreat is always allowed.
    if (!g_world)
        return true;
    const CPlayer* player = attackerPlayer ? g_battleSides.attacker : g_battleSides.defender;
    if (!player || !g_battleSides.attacker)
        return false;
    // The province is taken from the attacking player's army location, whichever side asks.
    const CProvince* here = g_world->GetProvince(g_battleSides.attacker->armyLocation);
    if (!here)
        return false;
    for (int32_t i = 0; i < here->neighbours.GetSize(); ++i) {
        const CProvince* next = g_world->GetProvince(here->neighbours[i]);
        // Any neighbouring province owned by the asking side's player allows the retreat.
        if (next && next->owner == player)
            return true;
    }
    return false;
}

// ---- Grid cells -------------------------------------------------------------------------

CBattleObjectBase* CellOccupant(uint8_t cell)
{
    // A missing grid or an out-of-range cell gives no occupant.
    if (!g_battleGrid || cell >= g_battleGrid->cellCount)
        return nullptr;
    return g_battleGrid->GetObject(cell);
}

void SetCellOccupant(uint8_t cell, CBattleObjectBase* object)
{
    if (g_battleGrid && cell < g_battleGrid->cellCount)
        g_battleGrid->SetObject(cell, object);
}

void VacateSquadCell(CSquad* squad)
{
    // The cell is cleared only while this squad still occupies it, so another object placed there
    // stays.
    if (squad && CellOccupant(squad->cell) == squad)
        SetCellOccupant(squad->cell, nullptr);
}
