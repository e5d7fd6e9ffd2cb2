// A siege's engines on the human side: the trebuchet's targets, taps and kept aim, and the
// castle's catapults aimed one after another.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "battle/BattleGrid.h"
#include "battle/CatapultState.h"
#include "battle/SiegeAIStrategy.h"
#include "battle/TrebuchetState.h"
#include "tests/battle/HumanSideFixture.h"
#include "world/Army.h"

using namespace BattleTest;

namespace {

using MarkerList = std::vector<std::pair<int, int>>;

// Fixture for the engine tests. Every test starts a siege through StartSiege, which fixes the
// objects' strengths so that hit counts and spent aims come out at known numbers. The field
// pointer stays null until then.
class EngineTest : public HumanFixture {
protected:
    void SetUp() override
    {
        HumanFixture::SetUp();
        // With both automatic preferences off, the trebuchet and catapult states wait for scripted
        // taps. Tests that need the battle AI to shoot switch a preference or Auto on themselves.
        Prefs.AutoTrebuchets = 0;
        Prefs.AutoCatapults = 0;
        // Each turn of the scripted side ends all of its squads' turns at once, so the rounds run
        // on without stalling on that side.
        CScriptedSide::NextTurnScript() = [](CScriptedSide& side) { side.EndAllSquadTurns(); };
        UseSiege();
    }

    // The castle's strengths in the objects; the trebuchet, drawbridge and catapults whole.
    void StartSiege(bool humanAttacks)
    {
        // Control is set before Start, so the human side attacks or defends as asked and the
        // computer takes the other side.
        setup.attackerControl = humanAttacks ? kSideHuman : kSideComputer;
        setup.defenderControl = humanAttacks ? kSideComputer : kSideHuman;
        Start();
        g_battleField->OnBeforeFirstRound();
        field = GetSiegeField();
        // GetTrebuchet is null when the attacker brought none, as in the first trebuchet case, so
        // the trebuchet's strength is only set when one exists.
        if (field->GetTrebuchet())
            field->GetTrebuchet()->strength = 30;
        // These fixed strengths make the hit counts predictable. At 10 a hit, a catapult falls to
        // one shot and the drawbridge to two.
        field->GetBridge()->strength = 20;
        for (int32_t i = 0; i < field->GetCatapultListSize(); ++i)
            field->GetCatapultAt(i)->strength = 10;
        // The active side is set to the human one, whether it attacks or defends.
        g_attackerActive = humanAttacks ? 1 : 0;
    }

    // Moves a squad by hand with no animation. Its old cell is emptied first, so the grid never
    // holds the squad on two cells; then the new cell takes it.
    static void MoveTo(CSquad* squad, uint8_t cell)
    {
        VacateSquadCell(squad);
        squad->cell = cell;
        SetCellOccupant(cell, squad);
    }

    // Counts the log lines for animation code 514 on the engine's view key, and the tests read
    // this count as shots fired. For example, view key 3 gives the prefix "animate 3 514".
    // CountLog matches lines by prefix.
    int32_t Shots(const CBattleObjectBase* engine) const
    {
        std::string line = "animate ";
        line += std::to_string(CFakeBattleView::KeyNumber(engine->viewKey));
        line += " 514";
        return view->CountLog(line);
    }

    // Null until StartSiege, then the running siege field.
    CSiegeBattleField* field = nullptr;
};

// ---- Trebuchet --------------------------------------------------------------------------

TEST_F(EngineTest, TheTrebuchetStateEndsAtOnceWithNothingToShootWithOrAt)
{
    // Each case leaves the state nothing to do: no trebuchet, a destroyed one, or no other object
    // standing.
    struct Case {
        const char* name;
        uint8_t brought;
        bool destroyed;
        bool targetsDown;
    };
    const Case cases[] = {
        {"no trebuchet brought", 0, false, false},
        {"trebuchet destroyed", 1, true, false},
        {"no target standing", 1, false, true},
    };
    // Every case builds and ends its own battle. The armies and the pump count are reset at the
    // end, so the next case starts from empty armies and zero pumps.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AddSquad(attacker, pike.get(), 10);
        AddSquad(defender, pike.get(), 10);
        attacker.army.trebuchet = c.brought;
        StartSiege(true);
        if (c.destroyed)
            field->GetTrebuchet()->strength = 0;
        if (c.targetsDown) {
            // Every object but the trebuchet is set to 0, so none is left to target.
            for (uint16_t i = 0; i < field->GetObjectCount(); ++i)
                if (field->GetObject(i) != field->GetTrebuchet())
                    field->GetObject(i)->strength = 0;
        }
        CTrebuchetState* state = Human(true)->GetTrebuchetState();
        ASSERT_NE(state, nullptr);
        Human(true)->RunState(kStateTrebuchet);
        // Zero pumps means the state never waited for input. No "markers" line means no target was
        // ever shown.
        EXPECT_EQ(script.pumps, 0);
        EXPECT_EQ(std::count(view->log.begin(), view->log.end(), "markers"), 0) << "no marker was shown";
        EndBattle();
        attacker.army.Clear();
        defender.army.Clear();
        script.pumps = 0;
    }
}

TEST_F(EngineTest, TrebuchetTargetsAreWallsTheDrawbridgeAndCatapultsMarkedOnTheirTops)
{
    AddSquad(attacker, pike.get(), 10);
    AddSquad(defender, pike.get(), 10);
    StartSiege(true);
    field->GetCatapultAt(1)->strength = 0; // a destroyed catapult is no target
    CTrebuchetState* state = Human(true)->GetTrebuchetState();
    MarkerList seen;
    std::vector<int> raised;
    // Runs at the first pump, while the state waits. It records the markers and how far each one
    // is drawn above its cell's point.
    script.Do([&] {
        seen = Markers(state);
        for (const CellMarker* marker : state->markers)
            raised.push_back(CellPoint(marker->cell).GetY() - marker->point.GetY());
    });
    script.Tap(62).Tap(40); // the gateway is no target; a wall is
    Human(true)->RunState(kStateTrebuchet);
    // Six targets in this order, without the destroyed catapult or the gateway. Walls are raised
    // 24 above their cell, the drawbridge on 61 is not raised, and the catapult on 29 is raised
    // 48.
    EXPECT_EQ(seen, (MarkerList{{106, 6}, {84, 6}, {40, 6}, {18, 6}, {61, 6}, {29, 6}}));
    EXPECT_EQ(raised, (std::vector<int>{24, 24, 24, 24, 0, 48}));
    // The tap on 62 did not aim; the one on the wall at 40 aimed, fired once and ended the state.
    EXPECT_EQ(field->GetTrebuchet()->aimCell, 40);
    EXPECT_EQ(Shots(field->GetTrebuchet()), 1);
    EXPECT_EQ(state->done, 1);
    // Both taps and the recording step were all consumed, so none was skipped or left over.
    EXPECT_TRUE(script.steps.empty());
}

TEST_F(EngineTest, UnderAutoTheTrebuchetKeepsItsAimUntilTheTargetIsDown)
{
    AddSquad(attacker, pike.get(), 10);
    AddSquad(defender, pike.get(), 10);
    StartSiege(true);
    CTrebuchetState* state = Human(true)->GetTrebuchetState();
    CTrebuchet* trebuchet = field->GetTrebuchet();
    // An aim at the wall on 40 is given before the state runs, as if kept from an earlier turn.
    trebuchet->aimCell = 40;
    // With autoPlay on, the state shoots at its kept aim without waiting for a tap.
    Human(true)->autoPlay = 1;
    CBattleObject* wall = nullptr;
    for (uint16_t i = 0; i < field->GetObjectCount(); ++i)
        if (field->GetObject(i)->cell == 40 && field->GetObject(i)->IsKindOf(kTypeWall))
            wall = field->GetObject(i);
    ASSERT_NE(wall, nullptr);
    // 20 strength, 10 a hit: two shots bring it down.
    for (int32_t expected : {10, 0}) {
        Human(true)->RunState(kStateTrebuchet);
        EXPECT_EQ(wall->strength, expected);
    }
    // Once the wall is at 0, the kept aim counts as spent.
    EXPECT_TRUE(state->IsAimSpent());
    // The battle AI chooses now, drawing as it would on its own.
    const uint32_t seed = GetGameRandomSeed();
    // Up to 16 objects and their strengths are recorded; the loops stop at 16 if the field holds
    // more.
    CBattleObject* before[16];
    int32_t strengths[16];
    const uint16_t n = field->GetObjectCount();
    for (uint16_t i = 0; i < n && i < 16; ++i) {
        before[i] = field->GetObject(i);
        strengths[i] = before[i]->strength;
    }
    // With the aim spent, this run picks a new target, so exactly one recorded object's strength
    // changes.
    Human(true)->RunState(kStateTrebuchet);
    const uint32_t afterHuman = GetGameRandomSeed();
    int32_t changed = 0;
    for (uint16_t i = 0; i < n && i < 16; ++i)
        if (before[i]->strength != strengths[i])
            ++changed;
    EXPECT_EQ(changed, 1) << "one other target was hit";
    EXPECT_EQ(wall->strength, 0);
    // The strengths and the seed are put back as they were before the human run, and then the AI
    // shot is made directly. Ending at the same seed shows the state drew random numbers exactly
    // as the AI does.
    for (uint16_t i = 0; i < n && i < 16; ++i)
        before[i]->strength = strengths[i];
    SetGameRandomSeed(seed);
    AITrebuchetShot(Human(true)->GetSetup());
    EXPECT_EQ(GetGameRandomSeed(), afterHuman);
    EXPECT_EQ(script.pumps, 0) << "Auto never waits for a tap";
}

TEST_F(EngineTest, TheAimIsSpentWhenItsTargetOrTheDrawbridgeIsDown)
{
    AddSquad(attacker, pike.get(), 10);
    AddSquad(defender, pike.get(), 10);
    StartSiege(true);
    CTrebuchetState* state = Human(true)->GetTrebuchetState();
    CTrebuchet* trebuchet = field->GetTrebuchet();
    // The state's field and trebuchet are set by hand because IsAimSpent is called here without
    // running the state.
    state->field = field;
    state->trebuchet = trebuchet;
    struct Case {
        const char* name;
        uint8_t aim;
        int32_t bridge;
        bool spent;
    };
    // Aims at standing objects are kept. An aim at 61, the drawbridge's cell, is spent only once
    // the bridge is at 0.
    const Case cases[] = {
        {"standing wall", 40, 20, false},
        {"standing catapult", 29, 20, false},
        {"drawbridge standing", 61, 20, false},
        {"drawbridge down", 61, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        trebuchet->aimCell = c.aim;
        field->GetBridge()->strength = c.bridge;
        EXPECT_EQ(state->IsAimSpent(), c.spent);
    }
}

TEST_F(EngineTest, SwitchingAutoTrebuchetsOnWhileWaitingLetsTheAIFireThatTurnOnly)
{
    AddSquad(attacker, pike.get(), 10);
    AddSquad(defender, pike.get(), 10);
    StartSiege(true);
    CTrebuchetState* state = Human(true)->GetTrebuchetState();
    // The refresh comes from the options window's OK: it takes the targets away at once and
    // leaves the shot to the wait loop, which fires once however often it was refreshed.
    int shotsInRefresh = -1;
    bool targetsLeft = true;
    // At the first pump the preference is switched on and the state is refreshed twice. No shot
    // may happen inside a refresh, and the markers must already be gone.
    script.Do([&] {
        Prefs.AutoTrebuchets = 1;
        RefreshBattleState();
        RefreshBattleState();
        shotsInRefresh = Shots(field->GetTrebuchet());
        targetsLeft = !state->markers.IsEmpty();
    });
    // This guard is reached only if the state still waited after the refresh.
    script.Do([] { ADD_FAILURE() << "the state still waits"; });
    Human(true)->RunState(kStateTrebuchet);
    // No shot during the refresh and one after it: a single shot however many refreshes came.
    EXPECT_EQ(shotsInRefresh, 0);
    EXPECT_FALSE(targetsLeft);
    EXPECT_EQ(Shots(field->GetTrebuchet()), 1);
    EXPECT_TRUE(state->markers.IsEmpty());

    // Switched off again before the next turn: that turn's trebuchet shows its targets and
    // waits for the tap that aims it, as if the automatic shot had never been asked for.
    Prefs.AutoTrebuchets = 0;
    ASSERT_EQ(script.steps.size(), 1u) << "the first turn waited on"; // its guard, never reached
    script.steps.clear();
    MarkerList seen;
    int shotsAtTap = -1;
    // On the next turn, the first step records the shown markers. The second checks that no new
    // shot happened yet, then taps the wall at 40.
    script.Do([&] { seen = Markers(state); }).Do([&] {
        shotsAtTap = Shots(field->GetTrebuchet());
        BattleTapCell(40);
    });
    Human(true)->RunState(kStateTrebuchet);
    EXPECT_FALSE(seen.empty()) << "no target was shown";
    // The one shot counted at the tap is the earlier automatic shot.
    EXPECT_EQ(shotsAtTap, 1) << "the trebuchet fired by itself before its target was tapped";
    EXPECT_TRUE(script.steps.empty()) << "the turn ended before the tap";
    EXPECT_EQ(field->GetTrebuchet()->aimCell, 40);
    // Two shots in all: the earlier automatic one plus the one aimed by the tap.
    EXPECT_EQ(Shots(field->GetTrebuchet()), 2);
}

// ---- Catapults --------------------------------------------------------------------------

// Catapults on towers 0 and 2 (the one on tower 1 destroyed); the attacker's squads within
// reach on 24 and 46.
class CatapultTest : public EngineTest {
protected:
    // Builds a siege the human side defends, with three castle catapults and two attacking squads
    // of the given size moved into reach on 24 and 46. Tower 1's catapult is destroyed so tests
    // see it skipped. With units at 1, a single hit empties a squad.
    void StartCatapults(int32_t units = 50)
    {
        castle.catapults = 3;
        AddSquad(attacker, pike.get(), units);
        AddSquad(attacker, sword.get(), units);
        AddSquad(defender, pike.get(), 10);
        StartSiege(false);
        MoveTo(attacker.army.GetAt(0), 24);
        MoveTo(attacker.army.GetAt(1), 46);
        field->CatapultOfTower(1)->strength = 0;
        state = Human(false)->GetCatapultState();
    }

    // Null until StartCatapults fetches the human defender's catapult state.
    CCatapultState* state = nullptr;
};

TEST_F(CatapultTest, EachWorkingCatapultAimsInTurnATapAimsAndTheSameTapShoots)
{
    StartCatapults();
    CCatapult* first = field->CatapultOfTower(0);
    CCatapult* third = field->CatapultOfTower(2);
    // At the first pump, tower 0's catapult is current.
    script.Do([&] { EXPECT_EQ(state->catapult, first); });
    script.Tap(30).Do([&] { EXPECT_EQ(state->selected, 0) << "beyond the moat: no aim"; });
    // The first tap on 24 aims and shows one marker; a second tap on the same cell fires.
    script.Tap(24).Do([&] { EXPECT_EQ(Markers(state), (MarkerList{{24, 5}})); });
    script.Tap(24).Do([&] {
        EXPECT_EQ(Shots(first), 1);
        EXPECT_EQ(state->catapult, third) << "the destroyed catapult is skipped";
    });
    // Aimed, then an invalid tap: the aim goes, the catapult stays.
    script.Tap(46).Tap(61).Do([&] {
        EXPECT_EQ(state->selected, 0);
        EXPECT_EQ(state->catapult, third);
        EXPECT_TRUE(state->markers.IsEmpty());
    });
    // The third catapult aims at and fires on 46. With no working catapult left, the state is
    // done.
    script.Tap(46).Tap(46);
    Human(false)->RunState(kStateCatapult);
    EXPECT_EQ(Shots(third), 1);
    EXPECT_EQ(state->done, 1);
    EXPECT_EQ(first->aimCell, 24) << "each catapult keeps its aim";
    EXPECT_EQ(third->aimCell, 46);
    EXPECT_TRUE(script.steps.empty());
}

TEST_F(CatapultTest, TheLastEnemyKilledEndsTheVolley)
{
    // One unit a squad. The second squad is emptied and taken off the grid, so only the squad on
    // 24 remains.
    StartCatapults(1);
    attacker.army.GetAt(1)->count = 0;
    VacateSquadCell(attacker.army.GetAt(1));
    // The guard after the shot fails the test if the state offers another catapult once the last
    // enemy is dead.
    script.Tap(24).Tap(24).Do([] { ADD_FAILURE() << "no catapult is offered after the last enemy died"; });
    Human(false)->RunState(kStateCatapult);
    EXPECT_EQ(attacker.army.GetAt(0)->count, 0);
    EXPECT_EQ(state->done, 1);
    // The state ends with tower 0's catapult still current and never reaches tower 2.
    EXPECT_EQ(state->catapult, field->CatapultOfTower(0));
}

TEST_F(CatapultTest, AutoFiresTheAimedCatapultAndSpringsBack)
{
    StartCatapults();
    CCatapult* first = field->CatapultOfTower(0);
    // A remembered aim at 46 is given, and it is shown as the marker when the state starts.
    first->aimCell = 46;
    script.Do([&] { EXPECT_EQ(Markers(state), (MarkerList{{46, 5}})) << "the remembered aim shows"; });
    // Switching Auto on fires the aimed first catapult at once. Auto then springs back off, both
    // in the side's autoPlay and in the pressed command flags, and tower 2's catapult becomes
    // current.
    script.Toggle(kBattleCmdAuto, true).Do([&] {
        EXPECT_EQ(Shots(first), 1);
        EXPECT_EQ(Human(false)->autoPlay, 0);
        EXPECT_EQ(g_battleCommandFlags.pressed & kBattleCmdAuto, 0u);
        EXPECT_EQ(state->catapult, field->CatapultOfTower(2));
    });
    script.Command(kBattleCmdTurn).Tap(24).Tap(24);
    Human(false)->RunState(kStateCatapult);
    EXPECT_EQ(state->done, 1);
}

TEST_F(CatapultTest, AutoWithoutAnAimLetsTheAIFireTheCurrentCatapultAndTheRest)
{
    // Tower 0 destroyed, towers 1 and 2 working: after tower 1 fired, Auto must not fire it
    // again.
    StartCatapults();
    // Tower 0 is destroyed and tower 1 restored to 10, so the working catapults are on towers 1
    // and 2.
    field->CatapultOfTower(0)->strength = 0;
    field->CatapultOfTower(1)->strength = 10;
    CCatapult* second = field->CatapultOfTower(1);
    CCatapult* third = field->CatapultOfTower(2);
    // Tower 1 fires by taps. Auto, with no aim, then lets the AI fire tower 2, and each catapult
    // fires exactly once.
    script.Tap(24).Tap(24).Toggle(kBattleCmdAuto, true);
    Human(false)->RunState(kStateCatapult);
    EXPECT_EQ(Shots(second), 1);
    EXPECT_EQ(Shots(third), 1);
    EXPECT_EQ(state->done, 1);
    // Only tower 1's catapult is working before index 2, tower 0's being destroyed, so the count
    // is 1.
    EXPECT_EQ(state->CountWorkingBefore(2), 1);
}

TEST_F(CatapultTest, PreferenceChangesWaitForTheNextTurn)
{
    StartCatapults();
    // Auto catapults are switched on in the middle of a turn. The second step shows the state is
    // not done and the first catapult is still current.
    script.Do([] {
        Prefs.AutoCatapults = 1;
        RefreshBattleState();
    });
    script.Do([&] {
        EXPECT_EQ(state->done, 0);
        EXPECT_EQ(state->catapult, field->CatapultOfTower(0));
    });
    // Both working catapults are still aimed and fired by taps this turn.
    script.Tap(24).Tap(24).Tap(46).Tap(46);
    Human(false)->RunState(kStateCatapult);
    EXPECT_TRUE(script.steps.empty());
    // Next turn the battle AI aims.
    script.pumps = 0;
    Human(false)->RunState(kStateCatapult);
    EXPECT_EQ(script.pumps, 0);
}

TEST_F(CatapultTest, ValidTargetsAreWithinReachAndEmptyOrASquad)
{
    StartCatapults();
    // Set by hand because IsValidTarget is tested without running the state.
    state->catapult = field->CatapultOfTower(0);
    struct Case {
        const char* name;
        uint8_t cell;
        bool valid;
    };
    // In reach, an enemy squad or an empty cell is a target. A cell right of the moat line, or in
    // a row with no moat cell, is not.
    const Case cases[] = {
        {"enemy squad in reach", 24, true},
        {"empty cell in reach", 25, true},
        {"right of the moat line", 30, false},
        {"a row without a moat cell", 57, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(state->IsValidTarget(c.cell), c.valid);
    }
    // A defender may aim at its own squad.
    MoveTo(defender.army.GetAt(0), 26);
    EXPECT_TRUE(state->IsValidTarget(26));
}

} // namespace
