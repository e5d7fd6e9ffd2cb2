// The human side's deployment: its zone, moving squads by two taps, splitting and joining,
// and how Start and Turn end it.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "battle/BattleGrid.h"
#include "battle/DeployState.h"
#include "battle/Obstacle.h"
#include "tests/battle/HumanSideFixture.h"
#include "world/Army.h"

using namespace BattleTest;

namespace {

// Open field, attacker first: the attacker's squads start on 13, 35, 57 ..., the defender's
// on 20, 42, 64 ...
class DeployTest : public HumanFixture {
protected:
    // The attacker's human side's deployment state.
    CDeployState* Deploying() const { return Human(true)->GetDeployState(); }
    CArmy& Army() { return attacker.army; }
};

// A copy of the last request, taken before the answer is written.
SplitCountRequest g_asked;
int32_t g_answer = 0;
int32_t g_askCount = 0;

// Copies the request before answering, so g_asked.answer keeps the preset value while the request
// gets g_answer.
void AnswerSplit(SplitCountRequest& request)
{
    g_asked = request;
    ++g_askCount;
    request.answer = g_answer;
}

TEST_F(DeployTest, TheZoneIsTwoColumnsOnTheSideOwnRowsOneToNineWithoutObstacles)
{
    struct Case {
        bool humanAttacks;
        int firstColumn;
        uint8_t obstacleCell;
    };
    // A human attacker deploys in columns 1 and 2, a human defender in 8 and 9; each case puts a
    // rock in its zone on row 2.
    for (const Case& c : {Case{true, 1, 23}, Case{false, 8, 30}}) {
        SCOPED_TRACE(c.humanAttacks);
        setup.attackerControl = c.humanAttacks ? kSideHuman : kSideComputer;
        setup.defenderControl = c.humanAttacks ? kSideComputer : kSideHuman;
        AddSquad(attacker, pike.get(), 5);
        AddSquad(defender, pike.get(), 5);
        Start();
        CObstacle rock;
        rock.cell = c.obstacleCell;
        // Placed after the start, so the rock takes a zone cell.
        SetCellOccupant(c.obstacleCell, &rock);
        std::vector<int> marked, expected;
        // 9 rows of 2 columns make 18 cells, 17 once the rock's cell is left out.
        for (int row = 1; row <= 9; ++row)
            for (int column = c.firstColumn; column <= c.firstColumn + 1; ++column)
                if (row * 11 + column != c.obstacleCell)
                    expected.push_back(row * 11 + column);
        // Runs during the deployment, while the zone is still marked.
        script.Do([&] {
            for (int cell = 0; cell < g_battleCellCount; ++cell)
                if (g_battleCellMarks[cell] == kCellMarkMarked)
                    marked.push_back(cell);
        });
        script.Command(kBattleCmdStart);
        RunDeployment();
        // Taken off the grid before the local rock goes out of scope.
        SetCellOccupant(c.obstacleCell, nullptr);
        EXPECT_EQ(marked, expected);
        for (int cell = 0; cell < g_battleCellCount; ++cell)
            EXPECT_EQ(g_battleCellMarks[cell], kCellMarkPlain) << "marks reset after the deployment";
        EXPECT_EQ(view->CountLog("caption PrepareBtl"), 1);
        EndBattle();
        // Both armies emptied so the next case adds its squads to empty ones.
        attacker.army.Clear();
        defender.army.Clear();
    }
}

TEST_F(DeployTest, TapShowsTheTargetTapAgainMovesAndSelectsTheNextTapElsewhereCancels)
{
    AddSquad(defender, sword.get(), 5);
    AddSquad(attacker, pike.get(), 5);
    AddSquad(attacker, sword.get(), 5);
    Start();
    CSquad* first = Army().GetAt(0);
    CSquad* second = Army().GetAt(1);
    // The attacker's first squad starts on 13, next to the free cell 12.
    ASSERT_EQ(first->cell, 13);
    script.Tap(12).Do([&] {
        EXPECT_EQ(Markers(Deploying()), (std::vector<std::pair<int, int>>{{12, 2}}));
        EXPECT_EQ(Deploying()->selected, 1);
    });
    // A second tap on the same cell moves the squad and frees its old cell.
    script.Tap(12).Do([&] {
        EXPECT_EQ(first->cell, 12);
        EXPECT_EQ(SquadAtCell(12), first);
        EXPECT_EQ(SquadAtCell(13), nullptr);
        EXPECT_EQ(Deploying()->squad, second) << "the next squad is deployed";
        EXPECT_EQ(Deploying()->selected, 0);
    });
    // Another free cell while a target shows: cancelled, and that tap shows its own target.
    script.Tap(23).Tap(24).Do([&] {
        EXPECT_EQ(Markers(Deploying()), (std::vector<std::pair<int, int>>{{24, 2}}));
    });
    // A cell outside the zone cancels and does nothing more; a tap on another own squad picks it.
    script.Tap(60).Do([&] { EXPECT_EQ(Deploying()->selected, 0); });
    // Cell 12 now holds the first squad, so the tap picks it.
    script.Tap(12).Do([&] { EXPECT_EQ(Deploying()->squad, first); });
    // Moving the last squad wraps round to the first.
    script.Tap(13).Tap(13).Do([&] { EXPECT_EQ(Deploying()->squad, second); });
    script.Command(kBattleCmdStart);
    RunDeployment();
    EXPECT_EQ(view->CountLog("moved"), 4);
    // Every scripted step was used.
    EXPECT_TRUE(script.steps.empty());
}

TEST_F(DeployTest, StartEndsAlsoWithASelectionTurnOnlyWithoutOne)
{
    AddSquad(defender, sword.get(), 5);
    AddSquad(attacker, pike.get(), 5);
    struct Case {
        const char* name;
        bool selectFirst;
        uint32_t command;
        bool ends;
    };
    const Case cases[] = {
        {"Turn with nothing selected", false, kBattleCmdTurn, true},
        {"Turn with a target shown", true, kBattleCmdTurn, false},
        {"Start with a target shown", true, kBattleCmdStart, true},
        {"Start with nothing selected", false, kBattleCmdStart, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        // Stays true only if the deployment ends on the command, before the Do step can run.
        bool ended = true;
        if (c.selectFirst)
            script.Tap(12);
        // The trailing Start ends the deployment in the cases where the command does not.
        script.Command(c.command).Do([&] { ended = false; }).Command(kBattleCmdStart);
        RunDeployment();
        EXPECT_EQ(ended, c.ends);
        // Steps left over from a deployment that ended early are dropped.
        script.steps.clear();
        EndBattle();
    }
}

TEST_F(DeployTest, SplitAndJoinAreOfferedOnlyWhereTheyCanBeDone)
{
    AddSquad(defender, sword.get(), 5);
    struct Case {
        const char* name;
        uint8_t allow;
        std::vector<int> pikes; // squad sizes, all pikemen
        int swords;
        bool split, join, shown;
    };
    const Case cases[] = {
        {"one unit cannot split", 1, {1}, 0, false, false, true},
        {"two of a type", 1, {20, 15}, 0, true, true, true},
        {"no partner of the type", 1, {20}, 5, true, false, true},
        {"six squads with units", 1, {2, 2, 2, 2, 2, 2}, 0, false, true, true},
        {"splitting not allowed", 0, {20, 15}, 0, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs.AllowSplit = c.allow;
        // Flags cleared so each case sees only what its own deployment sets.
        g_battleCommandFlags = BattleCommandFlags();
        for (int n : c.pikes)
            AddSquad(attacker, pike.get(), n);
        if (c.swords)
            AddSquad(attacker, sword.get(), c.swords);
        Start();
        BattleCommandFlags seen;
        // Taken during the deployment, before Start ends it.
        script.Do([&] { seen = g_battleCommandFlags; }).Command(kBattleCmdStart);
        RunDeployment();
        EXPECT_EQ((seen.enabled & kBattleCmdSplit) != 0, c.split);
        EXPECT_EQ((seen.enabled & kBattleCmdJoin) != 0, c.join);
        EXPECT_EQ((seen.visible & kBattleCmdSplit) != 0, c.shown);
        EXPECT_EQ((seen.visible & kBattleCmdJoin) != 0, c.shown);
        // Start is shown in every case.
        EXPECT_EQ(seen.visible & kBattleCmdStart, kBattleCmdStart);
        EndBattle();
        attacker.army.Clear();
    }
}

TEST_F(DeployTest, SplittingNineAsksForAtMostEightWithFourPreset)
{
    AddSquad(defender, sword.get(), 5);
    BindFuncDelegate(g_onAskSplitCount, &AnswerSplit);
    Prefs.AllowSplit = 1;
    // 0 declines the split, 3 splits three units off.
    for (int answer : {0, 3}) {
        SCOPED_TRACE(answer);
        g_answer = answer;
        g_askCount = 0;
        AddSquad(attacker, pike.get(), 9);
        Start();
        // Bound again after Start, so the question reaches AnswerSplit.
        BindFuncDelegate(g_onAskSplitCount, &AnswerSplit);
        script.Toggle(kBattleCmdSplit, true).Do([&] {
            // Every free zone cell is offered, the squad's own is not.
            EXPECT_EQ(Deploying()->markers.GetSize(), 17);
            EXPECT_FALSE(Deploying()->HasMarkerAt(13));
            // In split mode Join and Start are both disabled.
            EXPECT_EQ(g_battleCommandFlags.enabled & (kBattleCmdJoin | kBattleCmdStart), 0u);
        });
        script.Tap(24).Do([&] {
            EXPECT_EQ(g_battleCommandFlags.pressed & kBattleCmdSplit, 0u) << "Split released";
            EXPECT_EQ(Deploying()->squad, Army().GetAt(0)) << "the split squad stays deployed";
        });
        script.Command(kBattleCmdStart);
        RunDeployment();
        EXPECT_EQ(g_askCount, 1);
        // Nine units allow at most eight to be split off, with four preset.
        EXPECT_EQ(g_asked.largest, 8);
        EXPECT_EQ(g_asked.answer, 4);
        if (answer == 0) {
            ASSERT_EQ(Army().GetCount(), 1);
            EXPECT_EQ(Army().GetAt(0)->count, 9);
            // Declined: no squad appears on the chosen cell.
            EXPECT_EQ(SquadAtCell(24), nullptr);
        } else {
            ASSERT_EQ(Army().GetCount(), 2);
            // 9 - 3 leaves 6 on the original squad.
            EXPECT_EQ(Army().GetAt(0)->count, 6);
            CSquad* part = Army().GetAt(1);
            EXPECT_EQ(part->count, 3);
            EXPECT_EQ(part->cell, 24);
            EXPECT_EQ(SquadAtCell(24), part);
            EXPECT_NE(part->viewKey, nullptr) << "the new squad is on the view";
        }
        EndBattle();
        attacker.army.Clear();
    }
}

TEST_F(DeployTest, ASplitOntoTheSquadsOwnCellCancels)
{
    AddSquad(defender, sword.get(), 5);
    BindFuncDelegate(g_onAskSplitCount, &AnswerSplit);
    Prefs.AllowSplit = 1;
    g_askCount = 0;
    AddSquad(attacker, pike.get(), 9);
    Start();
    BindFuncDelegate(g_onAskSplitCount, &AnswerSplit);
    // Tapping 13, the squad's own cell, leaves nothing selected.
    script.Toggle(kBattleCmdSplit, true).Tap(13).Do([&] { EXPECT_EQ(Deploying()->selected, 0); });
    script.Command(kBattleCmdStart);
    RunDeployment();
    // The split count is never asked for.
    EXPECT_EQ(g_askCount, 0);
    EXPECT_EQ(Army().GetCount(), 1);
    EXPECT_EQ(SquadAtCell(13), Army().GetAt(0));
}

TEST_F(DeployTest, JoiningTwentyIntoFifteenLeavesThirtyFiveOnTheTappedSquad)
{
    Prefs.AllowSplit = 1;
    // Pikes of 20 on 13 and 15 on 57, swords of 4 on 35 in between.
    AddSquad(attacker, pike.get(), 20);
    AddSquad(attacker, sword.get(), 4);
    AddSquad(attacker, pike.get(), 15);
    // An enemy squad of the same type is never a partner.
    AddSquad(defender, pike.get(), 7);
    Start();
    CSquad* joined = Army().GetAt(0);
    CSquad* kept = Army().GetAt(2);
    CSquad* enemy = defender.army.GetAt(0);
    // The enemy targets the squad that goes away.
    enemy->GetBattleState()->targetSquad = joined;
    // Kept to find the joined squad's removal in the view's log.
    void* goneKey = joined->viewKey;
    ASSERT_EQ(kept->cell, 57);
    script.Toggle(kBattleCmdJoin, true).Do([&] {
        // Only the other pike squad is offered, with its 15 units: neither the sword squad nor the
        // enemy pike squad.
        EXPECT_EQ(Markers(Deploying()), (std::vector<std::pair<int, int>>{{57, 15}}));
    });
    // A tap on an enemy squad cancels join mode without joining.
    script.Tap(enemy->cell).Do([&] {
        EXPECT_EQ(Deploying()->selected, 0) << "the enemy squad cancels";
        EXPECT_EQ(Army().GetCount(), 3);
    });
    script.Toggle(kBattleCmdJoin, true).Tap(57).Do([&] {
        EXPECT_EQ(Deploying()->squad, kept);
        EXPECT_EQ(g_battleCommandFlags.pressed & kBattleCmdJoin, 0u);
    });
    script.Command(kBattleCmdStart);
    RunDeployment();
    ASSERT_EQ(Army().GetCount(), 2);
    // 20 + 15 land on the squad tapped on 57, and the squad from 13 is gone.
    EXPECT_EQ(kept->count, 35);
    EXPECT_EQ(SquadAtCell(57), kept);
    EXPECT_EQ(SquadAtCell(13), nullptr);
    EXPECT_EQ(enemy->GetBattleState()->targetSquad, nullptr);
    std::string removed = "removed ";
    removed += std::to_string(CFakeBattleView::KeyNumber(goneKey));
    // The removed squad's view key is logged as removed once.
    EXPECT_EQ(view->CountLog(removed), 1);
}

TEST_F(DeployTest, PressingTheModeButtonAgainSwitchesItOff)
{
    AddSquad(defender, sword.get(), 5);
    Prefs.AllowSplit = 1;
    AddSquad(attacker, pike.get(), 20);
    AddSquad(attacker, pike.get(), 15);
    Start();
    // Pressing Split a second time leaves nothing selected and no markers.
    script.Toggle(kBattleCmdSplit, true).Toggle(kBattleCmdSplit, false).Do([&] {
        EXPECT_EQ(Deploying()->selected, 0);
        EXPECT_TRUE(Deploying()->markers.IsEmpty());
    });
    // Join pressed while choosing a split cell changes to the join mode.
    script.Toggle(kBattleCmdSplit, true).Toggle(kBattleCmdJoin, true).Do([&] {
        EXPECT_EQ(Deploying()->subMode, CDeployState::kModeJoin);
        // The only join partner is the other pike squad on 35.
        EXPECT_EQ(Markers(Deploying()), (std::vector<std::pair<int, int>>{{35, 15}}));
    });
    script.Command(kBattleCmdStart);
    RunDeployment();
    // No split or join took place, so the army still has its two squads.
    EXPECT_EQ(Army().GetCount(), 2);
}

} // namespace
