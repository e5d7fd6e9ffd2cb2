// Whole battles with human sides on the fake view: the states each turn runs, Auto taking
// over and handing back, orders by taps drawing as the battle AI's, and battles played to
// their end, retreated from and quit.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "battle/AutoState.h"
#include "battle/BattleAIOrder.h"
#include "battle/BattleAISide.h"
#include "battle/BattleGrid.h"
#include "battle/CatapultState.h"
#include "battle/TrebuchetState.h"
#include "battle/TurnState.h"
#include "tests/battle/HumanSideFixture.h"
#include "tests/support/ArmyCounts.h"
#include "world/Army.h"
#include "world/GameRandom.h"

using namespace BattleTest;
using TestSupport::ArmyCounts;

namespace {

// Column 3 of the gate's row (row 5): inner, left of the castle and clear of where the
// attacker deploys.
constexpr uint8_t kGateRowFirstFree = 58;

// Returns the active side only while a human controls it, and nullptr otherwise, so the scripted
// players below do nothing during computer turns. The static_cast relies on every side reporting
// kSideHuman being a CBattleHumanSide.
CBattleHumanSide* ActiveHuman()
{
    CBattleSide* side = GetActiveSide();
    return side && side->GetControllerKind() == kSideHuman ? static_cast<CBattleHumanSide*>(side) : nullptr;
}

// Scans the army in its own order and returns the first squad with a count above zero. For counts
// {0, 3, 5} that is the squad at index 1. A null army or an all-dead army gives nullptr.
CSquad* FirstAlive(const CArmy* army)
{
    for (int32_t i = 0; army && i < army->GetCount(); ++i)
        if (army->GetAt(i)->count > 0)
            return army->GetAt(i);
    return nullptr;
}

// A plain player: Start at once; the trebuchet at its first target; each catapult at the
// first enemy (or any cell) in reach, confirmed; each squad ordered to attack the first
// enemy and the order carried out with Turn.
void PlayOneStep()
{
    CBattleHumanSide* side = ActiveHuman();
    // No human is on turn, so the computer side plays by itself and the idle step has nothing to
    // press.
    if (!side)
        return;
    // Only the deploy, trebuchet, catapult and turn states get an input. Any other state falls to
    // default and presses nothing, and the script's idle is simply called again on its next wait.
    switch (side->stateKind) {
    case kStateDeploy:
        BattleCommand(kBattleCmdStart);
        break;
    case kStateTrebuchet: {
        const CTrebuchetState* state = side->GetTrebuchetState();
        // With no markers nothing is tapped, and the trebuchet state is left to end the wait by
        // itself.
        if (!state->markers.IsEmpty())
            BattleTapCell(state->markers[0]->cell);
        break;
    }
    case kStateCatapult: {
        const CCatapultState* state = side->GetCatapultState();
        // When a catapult is already selected, the tap goes on the cell it already aims at, which
        // confirms the shot rather than picking a new target.
        if (state->selected && state->catapult) {
            BattleTapCell(state->catapult->aimCell);
            break;
        }
        // The aim is searched in two steps: first the first living enemy squad on a valid target
        // cell, in army order. Only if none is found is every grid cell tried in index order.
        uint8_t aim = kNoCell;
        const CArmy* enemy = side->GetSetup().enemyArmy;
        for (int32_t i = 0; i < enemy->GetCount() && aim == kNoCell; ++i)
            if (enemy->GetAt(i)->count > 0 && state->IsValidTarget(enemy->GetAt(i)->cell))
                aim = enemy->GetAt(i)->cell;
        // The fallback loop also stops as soon as an aim is set, so it only runs when no enemy
        // squad was a valid target.
        for (int32_t cell = 0; cell < kGridCells && aim == kNoCell; ++cell)
            if (state->IsValidTarget(uint8_t(cell)))
                aim = uint8_t(cell);
        // If neither search finds a valid target, kNoCell is tapped as it is.
        BattleTapCell(aim);
        break;
    }
    case kStateTurn: {
        const CTurnState* state = side->GetTurnState();
        const CSquad* squad = state->squad;
        CSquad* enemy = FirstAlive(side->GetSetup().enemyArmy);
        // A squad without an order (action 0), or whose order has finished, is ordered by a tap on
        // the first living enemy. Otherwise the pending order is carried out with Turn. So each
        // squad alternates between a tap and Turn until the turn state moves on.
        if (squad && enemy && (squad->GetBattleState()->action == 0 || IsOrderFinished(squad)))
            BattleTapCell(enemy->cell);
        else
            BattleCommand(kBattleCmdTurn);
        break;
    }
    default:
        break;
    }
}

// The end state, the last round, the game random seed after the battle and the per-squad counts of
// each army. The defaulted equality compares all of them, so a replay that draws one number more
// or loses one unit differs.
struct Outcome {
    BattleEndState end;
    int32_t round;
    uint32_t seed;
    std::vector<int32_t> attackerCounts, defenderCounts;

    bool operator==(const Outcome&) const = default;
};

class HumanPlayTest : public HumanFixture {
protected:
    // Computer sides are made by the battle AI. Automatic trebuchets and catapults are off, so
    // human engine states wait for PlayOneStep to aim. The round limit of 60 bounds a battle that
    // never ends.
    void SetUp() override
    {
        HumanFixture::SetUp();
        SetBattleSideMaker(kSideComputer, &MakeBattleAISide);
        Prefs.AutoTrebuchets = 0;
        Prefs.AutoCatapults = 0;
        SetBattleRoundLimit(60);
    }

    // Three squads per side, in a fixed order. The count vectors taken by ArmyCounts and consumed
    // by Restore are indexed in this same order.
    void Armies()
    {
        AddSquad(attacker, pike.get(), 12);
        AddSquad(attacker, archer.get(), 8);
        AddSquad(attacker, sword.get(), 10);
        AddSquad(defender, sword.get(), 10);
        AddSquad(defender, archer.get(), 6);
        AddSquad(defender, pike.get(), 9);
    }

    // The whole battle from a fixed seed with the plain player on every human side.
    Outcome PlayWhole()
    {
        // The seed is set before Start, so every draw of the battle, deployment included, starts
        // from the same point each time PlayWhole runs.
        SetGameRandomSeed(4242);
        Start();
        script.idle = PlayOneStep;
        RunDeployment();
        RunBattle();
        // The outcome is read from the globals and armies before EndBattle is called.
        Outcome outcome{g_battleEndState, g_battleRound, GetGameRandomSeed(), ArmyCounts(attacker.army),
                        ArmyCounts(defender.army)};
        EndBattle();
        return outcome;
    }

    // Both vectors must hold at least one entry per squad of their army, because they are indexed
    // without a bounds check. Setting each squad's own unit type again gives the front units full
    // hit points. The castle is rebuilt as well, so a siege case never starts with walls broken by
    // an earlier battle.
    void Restore(const std::vector<int32_t>& attackerCounts, const std::vector<int32_t>& defenderCounts)
    {
        // Whole squads again: the counts and the front units' hit points.
        for (int32_t i = 0; i < attacker.army.GetCount(); ++i) {
            attacker.army.GetAt(i)->count = attackerCounts[size_t(i)];
            attacker.army.GetAt(i)->SetUnitType(attacker.army.GetAt(i)->GetUnitType());
        }
        for (int32_t i = 0; i < defender.army.GetCount(); ++i) {
            defender.army.GetAt(i)->count = defenderCounts[size_t(i)];
            defender.army.GetAt(i)->SetUnitType(defender.army.GetAt(i)->GetUnitType());
        }
        BuildCastle();
    }
};

TEST_F(HumanPlayTest, AHumanAgainstTheComputerPlaysEachFieldToItsEndAndReplaysIdentically)
{
    // Pinned: a change to what the battle draws, or in which order, shows here.
    const Outcome open{kBattleFinished, 4, 2764343902u, {4, 3, 5}, {0, 0, 0}};
    const Outcome siegeAttacked{kBattleFinished, 5, 2175431022u, {0, 0, 0}, {8, 6, 8}};
    const Outcome siegeDefended{kBattleFinished, 5, 339753784u, {0, 0, 0}, {6, 0, 9}};
    struct Case {
        const char* name;
        bool siege;
        bool humanAttacks;
        const Outcome& expected;
    };
    const Case cases[] = {
        {"open field, human attacks", false, true, open},
        {"siege, human attacks", true, true, siegeAttacked},
        {"siege, human defends", true, false, siegeDefended},
    };
    Armies();
    // The starting counts are taken once, before any battle. Every case and every replay restores
    // from them.
    const std::vector<int32_t> a0 = ArmyCounts(attacker.army), d0 = ArmyCounts(defender.army);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The field, castle and controllers must be set before Restore and PlayWhole, which call
        // Start with this setup.
        setup.fieldKind = c.siege ? kSiegeField : kOpenField;
        setup.castle = c.siege ? &castle : nullptr;
        setup.attackerControl = c.humanAttacks ? kSideHuman : kSideComputer;
        setup.defenderControl = c.humanAttacks ? kSideComputer : kSideHuman;
        Restore(a0, d0);
        const Outcome first = PlayWhole();
        EXPECT_FALSE(script.limitHit);
        EXPECT_EQ(first.end, c.expected.end);
        EXPECT_EQ(first.round, c.expected.round);
        EXPECT_EQ(first.seed, c.expected.seed);
        EXPECT_EQ(first.attackerCounts, c.expected.attackerCounts);
        EXPECT_EQ(first.defenderCounts, c.expected.defenderCounts);
        Restore(a0, d0);
        const Outcome second = PlayWhole();
        // The replay is compared as a whole Outcome, seed included, after the pinned values have
        // been checked field by field.
        EXPECT_TRUE(first == second) << "the same battle again";
    }
}

TEST_F(HumanPlayTest, TwoHumansTakeTurnsAtOneScreen)
{
    setup.defenderControl = kSideHuman;
    Armies();
    // The list is static because the hook is a captureless lambda turned into a plain function
    // pointer with unary +, and such a lambda cannot reach locals.
    static std::vector<std::string> s_turns;
    s_turns.clear();
    Start();
    // Bound after Start. It records every turn beginning of either side, deployments included, as
    // "A" or "D" plus the kind.
    BindFuncDelegate(g_onSideTurnBegins, +[](CBattleSide* side, uint8_t deployment) {
        s_turns.push_back(std::string(side == g_attackerSide ? "A" : "D") + (deployment ? " deploy" : " turn"));
    });
    script.idle = PlayOneStep;
    SetGameRandomSeed(777);
    RunDeployment();
    RunBattle();
    EXPECT_EQ(g_battleEndState, kBattleFinished);
    ASSERT_GE(s_turns.size(), 4u);
    EXPECT_EQ(s_turns[0], "A deploy");
    EXPECT_EQ(s_turns[1], "D deploy");
    EXPECT_EQ(s_turns[2], "A turn");
    EXPECT_EQ(s_turns[3], "D turn");
    // Two deployment entries plus two turns per round, minus one when the battle ended in the
    // attacker's turn before the defender's came. For example, with g_battleRound 3: 8 entries if
    // the last one is "D turn", and 7 if it is "A turn".
    EXPECT_EQ(int32_t(s_turns.size()), 2 + 2 * g_battleRound - (s_turns.back() == "A turn" ? 1 : 0));
}

TEST_F(HumanPlayTest, RetreatAndQuitEndTheBattle)
{
    struct Case {
        const char* name;
        bool humanAttacks;
        uint32_t command;
        BattleEndState end;
    };
    const Case cases[] = {
        {"the attacker retreats", true, kBattleCmdRetreat, kBattleAttackerRetreated},
        {"the defender retreats", false, kBattleCmdRetreat, kBattleDefenderRetreated},
        {"quit", true, kBattleCmdQuit, kBattleAborted},
    };
    Armies();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setup.attackerControl = c.humanAttacks ? kSideHuman : kSideComputer;
        setup.defenderControl = c.humanAttacks ? kSideComputer : kSideHuman;
        Start();
        script.steps.clear();
        // The human presses Start in deployment, then after an empty step presses the retreat or
        // quit command of the case.
        script.Command(kBattleCmdStart).Do([] {}).Command(c.command);
        // With no idle action, once the steps run out nothing else is pressed. limitHit staying
        // false shows that the scripted command ended the battle.
        script.idle = nullptr;
        RunDeployment();
        RunBattle();
        EXPECT_EQ(g_battleEndState, c.end);
        EXPECT_FALSE(script.limitHit);
        EndBattle();
    }
}

// ---- The states of a turn ---------------------------------------------------------------

class TurnStatesTest : public HumanPlayTest {
protected:
    // The recording hook outlives the battle hooks' release; it must not outlive the test.
    void TearDown() override
    {
        // Unbinds the recording hook and clears its list pointer before the base TearDown, so that
        // no later frame or turn pushes into a destroyed member.
        ReleaseDelegate(g_onHumanTurnBegins);
        s_kinds = nullptr;
        HumanPlayTest::TearDown();
    }

    // The state kinds the side ran in each of its turns, in order, one entry per change.
    void RecordKinds(bool attackerSide)
    {
        // The side and the list are kept in statics because both the hook and onFrame are
        // captureless lambdas.
        s_side = attackerSide;
        s_kinds = &kinds;
        // Each time the recorded human's turn begins, an empty entry is opened. Later frames of
        // that turn append to it.
        BindFuncDelegate(g_onHumanTurnBegins, +[] {
            if (Human(s_side) == GetActiveSide())
                s_kinds->push_back({});
        });
        // Frames of the other side, of deployment, or before the first recorded turn add nothing.
        // A kind is appended only when it differs from the last one, so {Turn, Turn, Auto} becomes
        // {Turn, Auto}.
        view->onFrame = [](CFakeBattleView&) {
            CBattleHumanSide* side = Human(s_side);
            if (side != GetActiveSide() || s_kinds->empty() || g_battlePhase == kPhaseDeployment)
                return;
            // One squad's order played for the turn state belongs to the turn.
            int32_t kind = side->stateKind;
            // Auto running one squad, rather than the whole side, is counted as kStateTurn.
            if (kind == kStateAuto && side->GetAutoState()->squadIndex != CAutoState::kWholeSide)
                kind = kStateTurn;
            std::vector<int32_t>& turn = s_kinds->back();
            if (turn.empty() || turn.back() != kind)
                turn.push_back(kind);
        };
    }

    // One inner vector per recorded turn of the watched side, each the sequence of distinct state
    // kinds seen in it.
    std::vector<std::vector<int32_t>> kinds;
    static inline bool s_side = true;
    static inline std::vector<std::vector<int32_t>>* s_kinds = nullptr;
};

TEST_F(TurnStatesTest, EngineStatesRunByFieldAndSide)
{
    struct Case {
        const char* name;
        bool siege;
        bool humanAttacks;
        uint8_t trebuchet;
        int32_t firstTurnEngine; // 0: none
        bool enemyOutOfReach = false;
    };
    const Case cases[] = {
        {"open-field defender", false, false, 1, 0},
        {"siege attacker with a trebuchet", true, true, 1, kStateTrebuchet},
        {"siege attacker without one", true, true, 0, 0},
        {"siege defender, enemy in reach", true, false, 1, kStateCatapult},
        {"siege defender, no enemy in reach", true, false, 1, 0, true},
    };
    Armies();
    const std::vector<int32_t> a0 = ArmyCounts(attacker.army), d0 = ArmyCounts(defender.army);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restore(a0, d0);
        attacker.army.trebuchet = c.trebuchet;
        setup.fieldKind = c.siege ? kSiegeField : kOpenField;
        setup.castle = c.siege ? &castle : nullptr;
        setup.attackerControl = c.humanAttacks ? kSideHuman : kSideComputer;
        setup.defenderControl = c.humanAttacks ? kSideComputer : kSideHuman;
        // A passive attacker that deploys on the gate's row, which has no moat cell and so no
        // cell in the catapults' reach.
        SetBattleSideMaker(kSideComputer, c.enemyOutOfReach ? &CScriptedSide::Make : &MakeBattleAISide);
        // Cleared on every case so that an earlier case's script does not carry over. In the
        // out-of-reach case the attacker's turns do nothing at all.
        CScriptedSide::NextTurnScript() = nullptr;
        if (c.enemyOutOfReach)
            CScriptedSide::NextTurnScript() = [](CScriptedSide&) {};
        // Two rounds give a second human turn, which is enough to see whether the trebuchet state
        // comes back.
        SetBattleRoundLimit(2);
        kinds.clear();
        Start();
        if (c.enemyOutOfReach) {
            // Set after Start, once g_attackerSide exists. Squads go to consecutive cells from
            // kGateRowFirstFree, and each cell is first checked to be empty and outside the
            // catapults' targets.
            static_cast<CScriptedSide*>(g_attackerSide)->deployScript = [](CScriptedSide& side) {
                CArmy* army = side.GetSetup().ownArmy;
                for (int32_t i = 0; i < army->GetCount(); ++i) {
                    const uint8_t cell = uint8_t(kGateRowFirstFree + i);
                    EXPECT_EQ(CellOccupant(cell), nullptr) << int(cell);
                    EXPECT_FALSE(IsCatapultTarget(cell)) << int(cell);
                    side.MoveSquadTo(army->GetAt(i), cell);
                }
            };
        }
        RecordKinds(c.humanAttacks);
        script.idle = PlayOneStep;
        if (c.enemyOutOfReach) {
            // Nothing to walk up to in two rounds: the defender guards.
            script.idle = [] {
                const CBattleHumanSide* side = ActiveHuman();
                if (side && side->stateKind == kStateTurn)
                    BattleCommand(kBattleCmdGuard);
                else
                    PlayOneStep();
            };
        }
        RunDeployment();
        RunBattle();
        EXPECT_FALSE(script.limitHit);
        ASSERT_FALSE(kinds.empty());
        // The expected first turn is the engine state of the case, if any, followed by the turn
        // state.
        std::vector<int32_t> expected;
        if (c.firstTurnEngine)
            expected.push_back(c.firstTurnEngine);
        expected.push_back(kStateTurn);
        EXPECT_EQ(kinds[0], expected);
        // The every-turn check for the trebuchet only runs when a second turn was recorded.
        if (c.firstTurnEngine == kStateTrebuchet && kinds.size() > 1) {
            EXPECT_EQ(kinds[1].front(), kStateTrebuchet) << "every turn";
        }
        view->onFrame = nullptr;
        EndBattle();
    }
    // Puts back the trebuchet, the computer side maker and the turn script that the cases changed.
    attacker.army.trebuchet = 1;
    SetBattleSideMaker(kSideComputer, &MakeBattleAISide);
    CScriptedSide::NextTurnScript() = nullptr;
}

TEST_F(TurnStatesTest, AutoTakesOverWithinTheTurnAndReleasingItHandsBack)
{
    Armies();
    SetBattleRoundLimit(1);
    Start();
    RecordKinds(true);
    // Auto at the first wait of the turn; released at the first frame of the automatic play.
    static bool s_released = false;
    s_released = false;
    // Start leaves deployment, and then Auto is toggled on at the next wait of the first turn.
    script.Command(kBattleCmdStart).Toggle(kBattleCmdAuto, true);
    // The recorder from RecordKinds is kept in a static so that the new captureless onFrame can
    // still call it before releasing Auto.
    auto previous = view->onFrame;
    static void (*s_record)(CFakeBattleView&) = nullptr;
    s_record = previous;
    view->onFrame = [](CFakeBattleView& v) {
        s_record(v);
        // Releases Auto exactly once, on the first frame where the side is in the auto state and
        // actually playing automatically.
        if (!s_released && Human(true)->stateKind == kStateAuto && Human(true)->autoPlay) {
            s_released = true;
            CHumanScript::PressToggle(kBattleCmdAuto, false);
        }
    };
    script.idle = PlayOneStep;
    RunDeployment();
    RunBattle();
    ASSERT_FALSE(kinds.empty());
    // The turn state, Auto, then back to the turn state within the same turn, because releasing
    // Auto hands the rest of the turn back.
    EXPECT_EQ(kinds[0], (std::vector<int32_t>{kStateTurn, kStateAuto, kStateTurn}));
    EXPECT_EQ(Human(true)->autoPlay, 0);
    view->onFrame = nullptr;
}

TEST_F(TurnStatesTest, AutoStaysPressedToTheEndOfTheTurn)
{
    Armies();
    SetBattleRoundLimit(1);
    Start();
    RecordKinds(true);
    script.Command(kBattleCmdStart).Toggle(kBattleCmdAuto, true);
    script.idle = PlayOneStep;
    RunDeployment();
    RunBattle();
    ASSERT_FALSE(kinds.empty());
    // Auto held to the end: the turn never returns to kStateTurn, the button stays pressed and the
    // side keeps autoPlay.
    EXPECT_EQ(kinds[0], (std::vector<int32_t>{kStateTurn, kStateAuto}));
    EXPECT_EQ(g_battleCommandFlags.pressed & kBattleCmdAuto, kBattleCmdAuto);
    EXPECT_EQ(Human(true)->autoPlay, 1);
    view->onFrame = nullptr;
}

// Two people at one screen share the Auto button: each turn shows the mode of the side whose
// turn it is, from its siege engines on, whatever the other side left pressed. The engines fire
// by themselves, so Auto shows through their shots.
TEST_F(TurnStatesTest, InABattleOfTwoPeopleAutoShowsTheModeOfTheSideWhoseTurnItIs)
{
    struct Case {
        const char* name;
        bool autoAttacker; // the side that turns Auto on in its first turn; the other never does
        int32_t rounds;
        int32_t checkedKind; // the other side's engine state, watched
    };
    const Case cases[] = {
        {"the defender plays with Auto, then the attacker's trebuchet", false, 1, kStateTrebuchet},
        {"the attacker plays with Auto, then the defender's catapults", true, 2, kStateCatapult},
    };
    // Engines fire by themselves in this test, so the other side's engine states pass with no
    // input while Auto stays visible.
    Prefs.AutoTrebuchets = Prefs.AutoCatapults = 1;
    setup.fieldKind = kSiegeField;
    setup.castle = &castle;
    setup.defenderControl = kSideHuman;
    Armies();
    const std::vector<int32_t> a0 = ArmyCounts(attacker.army), d0 = ArmyCounts(defender.army);
    static bool s_autoAttacker = false;
    static int32_t s_kind = 0;
    // Counted in frames: s_watched is the frames inspected, and s_wrong is those where the button
    // disagrees with the side's mode.
    static int s_watched = 0, s_wrong = 0; // frames
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restore(a0, d0);
        castle.catapults = 2;
        SetBattleRoundLimit(c.rounds);
        Start();
        s_autoAttacker = c.autoAttacker;
        s_kind = c.checkedKind;
        s_watched = s_wrong = 0;
        // The Auto side presses Auto whenever it is in its turn state and not yet playing
        // automatically. The other side, and any other state, gets the plain player.
        script.idle = [] {
            CBattleHumanSide* side = ActiveHuman();
            if (side && side == Human(s_autoAttacker) && side->stateKind == kStateTurn && !side->autoPlay)
                CHumanScript::PressToggle(kBattleCmdAuto, true);
            else
                PlayOneStep();
        };
        view->onFrame = [](CFakeBattleView&) {
            const CBattleHumanSide* side = ActiveHuman();
            // Only frames of the other human side in the watched engine state, with Auto visible,
            // are inspected.
            if (!side || side == Human(s_autoAttacker) || side->stateKind != s_kind ||
                !(g_battleCommandFlags.visible & kBattleCmdAuto))
                return;
            ++s_watched;
            // A frame counts as wrong when the pressed bit of Auto and that side's autoPlay
            // disagree in either direction.
            s_wrong += ((g_battleCommandFlags.pressed & kBattleCmdAuto) != 0) != (side->autoPlay != 0) ? 1 : 0;
        };
        RunDeployment();
        RunBattle();
        EXPECT_FALSE(script.limitHit);
        EXPECT_TRUE(Human(c.autoAttacker)->autoPlay) << "the side with Auto did not keep it";
        EXPECT_GT(s_watched, 0) << "no frame of the other side's engines showed Auto";
        EXPECT_EQ(s_wrong, 0) << "frames of " << s_watched << " with Auto pressed for a side not in automatic play";
        view->onFrame = nullptr;
        EndBattle();
    }
}

TEST_F(HumanPlayTest, ReleasingAutoMidOrdersLeavesTheSquadsNotYetPlayedTheirMoves)
{
    enum Release { kNever, kDuringGroupedOrders, kDuringOneByOne };
    struct Case {
        const char* name;
        Release release;
    };
    const Case cases[] = {
        {"kept pressed: every squad moves or guards", kNever},
        {"released while the grouped orders run", kDuringGroupedOrders},
        {"released while the squads play one by one", kDuringOneByOne},
    };
    Armies();
    const std::vector<int32_t> a0 = ArmyCounts(attacker.army), d0 = ArmyCounts(defender.army);
    static bool s_release = false, s_released = false;
    static int32_t s_unorderedAtRelease = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restore(a0, d0);
        Start();
        CBattleHumanSide* side = Human(true);
        // Move points are reset and the attacker is made active by hand, because the auto state is
        // run directly, without RunBattle.
        ResetMovePoints(&attacker.army);
        g_attackerActive = 1;
        SetGameRandomSeed(31);
        if (c.release == kDuringOneByOne) {
            // Every order already finished where its squad stands: the grouped run moves no one,
            // and the squads get their orders one by one (the one that shoots first).
            for (int32_t i = 0; i < attacker.army.GetCount(); ++i) {
                // Each squad gets action 2, with no target squad and a target cell of its own
                // cell.
                SquadBattleState* state = attacker.army.GetAt(i)->GetBattleState();
                state->action = 2;
                state->targetSquad = nullptr;
                state->targetCell = attacker.army.GetAt(i)->cell;
            }
        }
        s_release = c.release != kNever;
        s_released = false;
        s_unorderedAtRelease = 0;
        view->onFrame = [](CFakeBattleView&) {
            CBattleHumanSide* human = Human(true);
            // Acts once per case, and only on the first frame of automatic play in the auto state.
            if (!s_release || s_released || human->stateKind != kStateAuto || !human->autoPlay)
                return;
            s_released = true;
            // Squads with action 0 at the moment of release are those whose orders the one-by-one
            // run has not reached yet.
            for (int32_t i = 0; i < human->GetSetup().ownArmy->GetCount(); ++i)
                if (human->GetSetup().ownArmy->GetAt(i)->GetBattleState()->action == 0)
                    ++s_unorderedAtRelease;
            CHumanScript::PressToggle(kBattleCmdAuto, false);
        };
        // nextMode is cleared before the auto state runs. Afterwards it stays 0 if Auto was held
        // and is kStateTurn after a release.
        side->nextMode = 0;
        side->RunState(kStateAuto);
        view->onFrame = nullptr;

        int32_t free = 0; // squads that may still move and do not guard
        for (int32_t i = 0; i < attacker.army.GetCount(); ++i) {
            const CSquad* squad = attacker.army.GetAt(i);
            const SquadBattleState* state = squad->GetBattleState();
            // Living squads with move points left that are not guarding. Zero means Auto played
            // every squad.
            if (squad->count > 0 && state->movePoints > 0 && state->stanceBonus != kGuardStanceBonus)
                ++free;
        }
        if (c.release == kNever) {
            EXPECT_EQ(free, 0);
            EXPECT_EQ(side->nextMode, 0);
            EXPECT_EQ(side->autoPlay, 1);
        } else {
            ASSERT_TRUE(s_released);
            EXPECT_GT(free, 0) << "the squads not yet played keep their moves for the turn state";
            EXPECT_EQ(side->nextMode, kStateTurn);
            EXPECT_EQ(side->autoPlay, 0);
        }
        if (c.release == kDuringOneByOne) {
            EXPECT_GT(s_unorderedAtRelease, 0) << "the grouped run was over, the squads without orders to come";
        }
        EndBattle();
    }
}

// ---- Orders by taps draw as the battle AI's ---------------------------------------------

TEST_F(HumanPlayTest, AnAttackOrderedByTapsDrawsAsTheSameOrderRunByTheBattleAI)
{
    Prefs.BattleAutoOption = 1; // nothing is chosen after the order
    AddSquad(attacker, sword.get(), 10);
    AddSquad(defender, pike.get(), 10);
    struct Result {
        uint32_t seed;
        int32_t own, enemy;
        uint8_t cell;
    };
    Result results[2];
    constexpr uint32_t kSeed = 99;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        // One squad per side, so one-entry vectors restore both the counts and the castle.
        Restore({10}, {10});
        Start();
        CSquad* own = attacker.army.GetAt(0);
        CSquad* enemy = defender.army.GetAt(0);
        // Side by side, so that the attack is fought this turn and not only walked towards.
        VacateSquadCell(enemy);
        // The enemy's old cell is vacated first, so the grid does not keep it in two places,
        // before it is set next to the attacker.
        enemy->cell = uint8_t(own->cell + 1);
        SetCellOccupant(enemy->cell, enemy);
        ResetMovePoints(&attacker.army);
        g_attackerActive = 1;
        // Both runs start the attack from the same seed, so equal draws end in equal seeds.
        SetGameRandomSeed(kSeed);
        if (run == 0) {
            // Two taps on the enemy's cell give the attack order. The empty step list afterwards
            // shows that the turn state consumed both taps.
            script.Tap(enemy->cell).Tap(enemy->cell);
            Human(true)->RunState(kStateTurn);
            EXPECT_TRUE(script.steps.empty());
        } else {
            // The same attack is built by hand as the battle AI's order, with the enemy as target
            // squad, and run for the one squad.
            SquadBattleState* state = own->GetBattleState();
            state->action = 1;
            state->targetSquad = enemy;
            state->targetCell = 255;
            CBattleAIOrder* order = CreateAIOrder(Human(true), *state);
            ASSERT_NE(order, nullptr);
            order->members.Append(own);
            order->Run();
            // The test owns the order it created and deletes it after the run.
            delete order;
        }
        results[run] = {GetGameRandomSeed(), own->count, enemy->count, own->cell};
        EndBattle();
    }
    // A changed seed shows that the attack drew random numbers and was not just walked towards.
    EXPECT_NE(results[0].seed, kSeed) << "the attack drew";
    EXPECT_LT(results[0].enemy, 10) << "the attack was fought";
    EXPECT_EQ(results[0].seed, results[1].seed);
    EXPECT_EQ(results[0].own, results[1].own);
    EXPECT_EQ(results[0].enemy, results[1].enemy);
    EXPECT_EQ(results[0].cell, results[1].cell);
}

} // namespace
