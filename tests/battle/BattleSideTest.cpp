// What a side does to squads: starting places, walks, melee with strikes back, volleys,
// previews, engine hits, turn ends, and the codes its animations use.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/Catapult.h"
#include "battle/FieldObjectCodes.h"
#include "battle/Gates.h"
#include "battle/Tower.h"
#include "battle/Trebuchet.h"
#include "battle/Wall.h"
#include "battle/BattlePathFinder.h"
#include "tests/battle/BattleSpineFixture.h"
#include "tests/battle/FakeBattleView.h"

using namespace BattleTest;

namespace {

// Records the melee exchanges and volleys it is asked to show (also in a silent battle).
class CShowRecorder : public CScriptedSide {
public:
    // Passes the side kind straight to the scripted side, so a recorder behaves like any scripted
    // side apart from the log it keeps.
    explicit CShowRecorder(int32_t kind) : CScriptedSide(kind) {}
    // Has the maker signature that SetUp hands to SetBattleSideMaker, so every side a battle
    // builds in these tests is a recorder and Attacker() can cast to one.
    static CBattleSide* Make(int32_t kind) { return new CShowRecorder(kind); }

    void PlayMeleeExchange(CSquad* striker, CSquad* target, bool killed) override
    {
        // An exchange counts as "S" only when the striker is the squad stored in first; any other
        // striker, including the target striking back, logs "B", and a killed flag adds " killed".
        shows.push_back(std::string(striker == first ? "S" : "B") + (killed ? " killed" : ""));
        // Forwarding keeps whatever the scripted side does for an exchange, so recording only
        // watches it.
        CScriptedSide::PlayMeleeExchange(striker, target, killed);
    }
    void PlayVolley(CSquad* shooter, CSquad* target, bool hurt, bool killed) override
    {
        // Logs "V", then " hurt" and " killed" for the flags that are set, for example "V hurt"
        // for a shot that hurt without killing.
        shows.push_back(std::string("V") + (hurt ? " hurt" : "") + (killed ? " killed" : ""));
        CScriptedSide::PlayVolley(shooter, target, hurt, killed);
    }
    void OnSquadStep(CSquad* squad, uint8_t cell, int16_t mode) override
    {
        shows.push_back("step " + std::to_string(cell));
        // The && leaves a zero count alone, so zero never stops a walk; from 2 the first step
        // leaves 1 and the second reaches 0 and raises the side's stop flag.
        if (stopAfter && --stopAfter == 0)
            stop = 1;
        // The step is forwarded only after stop may be set, so the base class handles it with the
        // flag already raised.
        CScriptedSide::OnSquadStep(squad, cell, mode);
    }
    void OnWalkStopped() override
    {
        shows.push_back("stopped");
        CScriptedSide::OnWalkStopped();
    }

    // Set by FaceOff to the attacker's first squad; while it is null every exchange is logged as
    // "B".
    CSquad* first = nullptr;
    // Number of steps before stop is raised; 0 means a walk is never stopped from here.
    int32_t stopAfter = 0;
    // Everything shown, in call order; the tests compare it as a whole.
    std::vector<std::string> shows;
};

// How many draws took the generator from one seed to another (up to a bound).
int32_t DrawsBetween(uint32_t from, uint32_t to)
{
    // Rewinds the generator to from, so the search leaves the global seed wherever it stops.
    SetGameRandomSeed(from);
    for (int32_t n = 0; n < 50; ++n) {
        // Returns 0 when from already equals to; each later match is the number of GameRandom
        // calls made to reach it.
        if (GetGameRandomSeed() == to)
            return n;
        GameRandom();
    }
    // -1 means to was not reached within 50 draws.
    return -1;
}

} // namespace

class BattleSideTest : public BattleFixture {
protected:
    void SetUp() override
    {
        BattleFixture::SetUp();
        // Kinds 0 to 2 all get the recorder maker, so whichever kind the setup asks for, the
        // battle side records.
        for (int32_t kind = 0; kind < 3; ++kind)
            SetBattleSideMaker(kind, &CShowRecorder::Make);
        // Arguments are name, melee, strikes, ranged, shots, speed and hit points: zero strikes
        // means a peasant never strikes and never strikes back.
        peasant = MakeType("Peasant", 1, 0, 0, 0, 2, 5);
        // One melee strike plus three ranged shots of 2, and 8 hit points per unit.
        crossbow = MakeType("Crossbowman", 1, 1, 2, 3, 2, 8);
    }

    CShowRecorder* Attacker() const { return static_cast<CShowRecorder*>(g_attackerSide); }
    CSquad* A(int32_t i) const { return attacker.army.GetAt(i); }
    CSquad* D(int32_t i) const { return defender.army.GetAt(i); }

    // Both first squads side by side in the middle of the field.
    void FaceOff()
    {
        // The attacker side moves the defender's squad too; 59 and 60 are neighbours on one row of
        // the 11-cell-wide grid.
        Attacker()->MoveSquadTo(A(0), 59);
        Attacker()->MoveSquadTo(D(0), 60);
        // Both armies get their move points back so either squad can act after the moves.
        ResetMovePoints(g_attackerArmy);
        ResetMovePoints(g_defenderArmy);
        // Marks the attacker's squad as the one whose exchanges log "S".
        Attacker()->first = A(0);
    }

    // Owned by the fixture, so each test's squads can point at them for its whole run.
    std::unique_ptr<CUnitType> peasant, crossbow;
};

TEST_F(BattleSideTest, StartingCells)
{
    // Squad 2 has no units, which is the squad that must get no starting cell.
    for (int32_t i = 0; i < 10; ++i)
        AddSquad(attacker, pike.get(), i == 2 ? 0 : 5);
    for (int32_t i = 0; i < 10; ++i)
        AddSquad(defender, pike.get(), 5);
    StartBattle(setup);
    // The empty third squad gets no cell; past row 9 the column restarts on row 2.
    const int32_t attackerCells[] = {13, 35, 0, 57, 79, 101, 24, 46, 68, 90};
    // Defenders sit in column 9 on rows 1, 3, 5, 7, 9, then 2, 4, 6, 8 and 10; with ten squads the
    // last one reaches row 10.
    const int32_t defenderCells[] = {20, 42, 64, 86, 108, 31, 53, 75, 97, 119};
    for (int32_t i = 0; i < 10; ++i) {
        // With cell = row × 11 + column, attacker squad 3 takes row 5, column 2, which is 57,
        // because the empty squad 2 used up no row.
        EXPECT_EQ(A(i)->cell, attackerCells[i]) << i;
        EXPECT_EQ(D(i)->cell, defenderCells[i]) << i;
        // Every defender faces 0, while the attacker's squad checked below faces 1.
        EXPECT_EQ(D(i)->GetBattleState()->facing, 0);
    }
    EXPECT_EQ(SquadAtCell(13), A(0));
    EXPECT_EQ(A(0)->GetBattleState()->facing, 1);
    EXPECT_EQ(SquadAtCell(20), D(0));
}

TEST_F(BattleSideTest, MeleeStrikesAndStrikesBack)
{
    struct Case {
        const char* name;
        CUnitType* striker;
        int32_t strikerUnits;
        CUnitType* target;
        int32_t targetUnits;
        std::vector<std::string> shows;
        // Unit counts left on each side after the melee.
        int32_t strikerLeft, targetLeft;
        // Generator draws the melee made; in every case below it equals the number of exchanges
        // shown.
        int32_t draws;
    };
    const Case cases[] = {
        // 2 strikes against 1: strike, strike back, strike; the second strike is not answered.
        {"2 against 1", sword.get(), 5, pike.get(), 20, {"S", "B", "S"}, 1, 18, 3},
        {"target without strikes", sword.get(), 5, peasant.get(), 20, {"S", "S"}, 5, 12, 2},
        {"striker without strikes", peasant.get(), 5, pike.get(), 20, {}, 5, 20, 0},
        {"target dies on the first strike", sword.get(), 10, pike.get(), 2, {"S killed"}, 10, 0, 1},
        {"striker dies on the strike back", pike.get(), 1, sword.get(), 10, {"S", "B killed"}, 0, 10, 2},
    };
    for (const Case& c : cases) {
        // The name appears on any failure inside this case.
        SCOPED_TRACE(c.name);
        // Both armies are emptied so each case starts with exactly one squad per side.
        attacker.army.Clear();
        defender.army.Clear();
        AddSquad(attacker, c.striker, c.strikerUnits);
        AddSquad(defender, c.target, c.targetUnits);
        StartBattle(setup);
        FaceOff();
        // Taken before the melee so DrawsBetween counts only the draws it makes.
        const uint32_t seed = GetGameRandomSeed();
        Attacker()->Melee(A(0), D(0));
        EXPECT_EQ(Attacker()->shows, c.shows);
        EXPECT_EQ(A(0)->count, c.strikerLeft);
        EXPECT_EQ(D(0)->count, c.targetLeft);
        EXPECT_EQ(DrawsBetween(seed, GetGameRandomSeed()), c.draws);
        // A melee uses up the striker's move points whatever the outcome.
        EXPECT_EQ(A(0)->GetBattleState()->movePoints, 0);
        // A squad wiped out in the melee must leave its cell empty.
        EXPECT_EQ(SquadAtCell(59), c.strikerLeft ? A(0) : nullptr);
        EXPECT_EQ(SquadAtCell(60), c.targetLeft ? D(0) : nullptr);
        // Ended here so the next case's StartBattle starts from no grid.
        EndBattle();
    }
}

TEST_F(BattleSideTest, AVolleyStopsAtTheKill)
{
    // Three shots, but the target below dies before the third.
    AddSquad(attacker, crossbow.get(), 5); // 3 shots of 2 × 5 = 10
    AddSquad(defender, pike.get(), 2);     // 20 hit points
    StartBattle(setup);
    FaceOff();
    // Moves the crossbowmen three cells left of the target, so they fire from a distance and not
    // from next to it.
    Attacker()->MoveSquadTo(A(0), 57);
    const uint32_t seed = GetGameRandomSeed();
    Attacker()->RangedAttack(A(0), D(0));
    // The total is taken once, before the first shot: the kill is not flagged as one.
    EXPECT_EQ(Attacker()->shows, (std::vector<std::string>{"V hurt", "V hurt"}));
    // Two shots, two draws: the third shot is never fired.
    EXPECT_EQ(DrawsBetween(seed, GetGameRandomSeed()), 2);
    EXPECT_EQ(D(0)->count, 0);
    EXPECT_EQ(SquadAtCell(60), nullptr);
    // The dead target's move points are zeroed as well as the shooter's.
    EXPECT_EQ(D(0)->GetBattleState()->movePoints, 0);
    EXPECT_EQ(A(0)->GetBattleState()->movePoints, 0);
    EXPECT_EQ(A(0)->count, 5); // no return fire
}

TEST_F(BattleSideTest, PreviewDrawsLikeMeleeAndLeavesTheSquads)
{
    // Turns on damage spread, so draws change the result and the preview must use the generator as
    // the melee does.
    g_battleRules.meleeSpreadBase = 40;
    AddSquad(attacker, sword.get(), 7);
    AddSquad(defender, pike.get(), 9);
    StartBattle(setup);
    FaceOff();
    D(0)->strength = 4; // a hurt front unit
    const uint32_t seed = GetGameRandomSeed();
    // Started at -1 so a preview that wrote nothing would show up in the comparisons below.
    int32_t strikerCount = -1, targetCount = -1;
    Attacker()->PreviewMelee(A(0), D(0), strikerCount, targetCount);
    // Where the generator stands after the preview, to check against the real melee.
    const uint32_t afterPreview = GetGameRandomSeed();
    EXPECT_EQ(A(0)->count, 7);
    // 12 is a sword unit's full hit points, so the preview left the striker's strength as it was.
    EXPECT_EQ(A(0)->strength, 12);
    EXPECT_EQ(D(0)->count, 9);
    EXPECT_EQ(D(0)->strength, 4);
    // A preview shows no exchanges.
    EXPECT_TRUE(Attacker()->shows.empty());

    // Rewinding to the same seed gives the melee the same numbers the preview drew.
    SetGameRandomSeed(seed);
    Attacker()->Melee(A(0), D(0));
    // Same end seed means the melee made exactly as many draws as the preview.
    EXPECT_EQ(GetGameRandomSeed(), afterPreview);
    // With equal draws the preview's counts must be the melee's real results.
    EXPECT_EQ(A(0)->count, strikerCount);
    EXPECT_EQ(D(0)->count, targetCount);
}

TEST_F(BattleSideTest, WalksAndTurnEnds)
{
    AddSquad(attacker, pike.get(), 5);
    AddSquad(attacker, pike.get(), 5);
    AddSquad(defender, pike.get(), 5);
    // Not silent, so the fake view receives the walk and the turn ends.
    setup.silent = 0;
    // Made before the battle starts, so it is in place for the whole battle.
    CFakeBattleView view;
    StartBattle(setup);
    ResetMovePoints(g_attackerArmy);
    CBattlePath path;
    // Cells 13 to 16 run to the right along row 1, starting from the first squad's own starting
    // cell.
    path.Resize(4);
    const uint8_t cells[] = {13, 14, 15, 16};
    for (int32_t i = 0; i < 4; ++i)
        path.cells[i] = cells[i];
    // The squad's own cell is skipped; the stop flag ends the walk after the second step.
    Attacker()->stopAfter = 2;
    Attacker()->MoveAlongPath(A(0), path);
    // Cell 16 is never reached, and the stop flag ends the walk with "stopped".
    EXPECT_EQ(Attacker()->shows, (std::vector<std::string>{"step 14", "step 15", "stopped"}));
    EXPECT_EQ(A(0)->cell, 15);
    EXPECT_EQ(SquadAtCell(15), A(0));
    EXPECT_EQ(SquadAtCell(13), nullptr);
    // The flag raised by the recorder is cleared again once the walk has stopped.
    EXPECT_EQ(Attacker()->stop, 0);
    // Stopping early still spends all the squad's move points.
    EXPECT_EQ(A(0)->GetBattleState()->movePoints, 0);
    EXPECT_EQ(A(0)->currentCode, 258); // standing again, facing right

    // A squad that kept move points guards; one that spent them does not.
    Attacker()->EndAllSquadTurns();
    EXPECT_EQ(A(0)->GetBattleState()->stanceBonus, 0);
    EXPECT_EQ(A(1)->GetBattleState()->stanceBonus, kGuardStanceBonus);
    EXPECT_EQ(A(1)->GetBattleState()->movePoints, 0);
    // Ending every squad's turn redraws the view only once.
    EXPECT_EQ(view.CountLog("redraw"), 1);
    // A bonus set by hand on a squad that has spent its move points is cleared by EndSquadTurn.
    A(0)->GetBattleState()->stanceBonus = 35;
    Attacker()->EndSquadTurn(A(0));
    EXPECT_EQ(A(0)->GetBattleState()->stanceBonus, 0);
}

TEST_F(BattleSideTest, AnimationCodes)
{
    AddSquad(attacker, pike.get(), 5);
    AddSquad(defender, pike.get(), 5);
    StartBattle(setup);
    struct Case {
        uint16_t base;
        uint8_t from, to;
        uint16_t expected;
    };
    // From cell 60, going left keeps 773 and the other directions add 1 to 5; directions 1 and 2
    // come out for two different neighbours each.
    const Case cases[] = {
        {773, 60, 38, 774},  // straight above
        {773, 60, 82, 775},  // straight below
        {773, 60, 61, 776},  // level right
        {773, 60, 59, 773},  // level left
        {773, 60, 50, 777},  // upper right
        {773, 60, 49, 774},  // upper left
        {773, 60, 71, 775},  // lower left
        {773, 60, 72, 778},  // lower right
        {257, 60, 59, 257},  // two facings: left
        {257, 60, 61, 258},
        {2337, 60, 38, 2338}, // equal x counts as right
        {515, 60, 49, 515},
        {773, 0, 60, 773},   // a border cell has no centre
    };
    for (const Case& c : cases)
        EXPECT_EQ(BattleAnimationCode(c.base, c.from, c.to), c.expected) << c.base << " " << int(c.from) << "->"
                                                                        << int(c.to);
}

TEST_F(BattleSideTest, Targets)
{
    CSquad squad;
    CWall wall;
    CFortWall fortWall;
    CGates gates;
    // The bridge is built from the gates.
    CBridge bridge(&gates);
    CTower tower;
    CCatapult catapult;
    CTrebuchet trebuchet;
    struct Case {
        const CBattleObjectBase* actor;
        const CBattleObjectBase* other;
        bool expected;
    };
    const Case cases[] = {
        {&squad, &squad, true},         {&squad, &wall, false},         {&catapult, &squad, true},
        {&catapult, &wall, false},      {&trebuchet, &wall, true},      {&trebuchet, &fortWall, true},
        {&trebuchet, &bridge, true},    {&trebuchet, &catapult, true},  {&trebuchet, &squad, false},
        {&trebuchet, &gates, false},    {&trebuchet, &tower, false},    {&wall, &squad, false},
        {&squad, nullptr, false},
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
        EXPECT_EQ(CanTarget(cases[i].actor, cases[i].other), cases[i].expected) << i;
}

TEST_F(BattleSideTest, ACatapultKillFreesTheCellWithOrWithoutAScreen)
{
    // The 2-pike squad starts on 13 and the 5-pike squad on 35.
    AddSquad(attacker, pike.get(), 2);
    AddSquad(attacker, pike.get(), 5);
    AddSquad(defender, pike.get(), 5);
    UseSiege();
    // First silent, then with the view, so both runs must free the killed squad's cell.
    for (uint8_t silent : {1, 0}) {
        SCOPED_TRACE(int(silent));
        setup.silent = silent;
        CFakeBattleView view;
        StartBattle(setup);
        ResetMovePoints(g_attackerArmy);
        CSiegeBattleField* field = GetSiegeField();
        // Far more damage than two pikemen can take.
        field->HitSquadAt(13, 100);
        // Each hit is played, then finished, before the next one starts.
        WaitForAnimations();
        field->FinishSquadHit(13);
        field->HitSquadAt(35, 1); // 1 × 5 / 10 → at least 15: one unit and a half
        WaitForAnimations();
        field->FinishSquadHit(35);
        EXPECT_EQ(A(0)->count, 0);
        EXPECT_EQ(SquadAtCell(13), nullptr);
        EXPECT_EQ(A(0)->GetBattleState()->movePoints, 0);
        // Five pikes of 10 hit points lose 15: one unit dies and the front unit keeps 5.
        EXPECT_EQ(A(1)->count, 4);
        EXPECT_EQ(A(1)->strength, 5);
        EXPECT_EQ(SquadAtCell(35), A(1));
        if (!silent) {
            // The killed squad's animation is played exactly once, with code 2338.
            EXPECT_EQ(view.CountLog("animate " + std::to_string(CFakeBattleView::KeyNumber(A(0)->viewKey)) + " 2338"),
                      1);
            // The surviving squad stands again with code 258.
            EXPECT_EQ(A(1)->currentCode, 258);
        }
        // The battle changes the players' own squads, so their counts and strength go back to the
        // start values before the run with the view.
        EndBattle();
        attacker.army.GetAt(0)->count = 2;
        attacker.army.GetAt(1)->count = 5;
        attacker.army.GetAt(1)->strength = 10;
    }
}
