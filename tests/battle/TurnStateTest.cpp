// The human side's turn: which squad comes next, the orders taps give and the markers they
// show, Guard, and the automatic play that takes over or hands back.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "battle/AutoState.h"
#include "battle/BattleGrid.h"
#include "battle/TurnState.h"
#include "tests/battle/HumanSideFixture.h"
#include "world/Army.h"

using namespace BattleTest;

namespace {

using MarkerList = std::vector<std::pair<int, int>>;

// Open field, the human attacker against a scripted defender that does nothing on its
// turns. Squads are put on cells by hand.
class TurnTest : public HumanFixture {
protected:
    // Every turn the scripted defender takes ends all its squads' turns at once, so only the human
    // attacker's turn state changes what these tests check.
    void SetUp() override
    {
        HumanFixture::SetUp();
        CScriptedSide::NextTurnScript() = [](CScriptedSide& side) { side.EndAllSquadTurns(); };
    }

    // Squads are added before Start and moved to their cells only after it. Move points are reset
    // once both armies stand where the case wants them.
    void StartWith(std::vector<std::pair<CUnitType*, uint8_t>> own, std::vector<std::pair<CUnitType*, uint8_t>> enemy)
    {
        // The cell in each pair is not used here: AddSquad gets only the type and a count of 10,
        // and the cells are applied in Place.
        for (auto& [type, cell] : own)
            AddSquad(attacker, type, 10);
        for (auto& [type, cell] : enemy)
            AddSquad(defender, type, 10);
        Start();
        Place(attacker.army, own);
        Place(defender.army, enemy);
        ResetMovePoints(&attacker.army);
        ResetMovePoints(&defender.army);
    }

    // All squads leave their cells before any is put down. This keeps a new cell from still being
    // marked as held by a squad that has yet to move. cells must have an entry for every squad, in
    // army order.
    static void Place(CArmy& army, const std::vector<std::pair<CUnitType*, uint8_t>>& cells)
    {
        for (int32_t i = 0; i < army.GetCount(); ++i)
            VacateSquadCell(army.GetAt(i));
        for (int32_t i = 0; i < army.GetCount(); ++i) {
            army.GetAt(i)->cell = cells[size_t(i)].second;
            SetCellOccupant(cells[size_t(i)].second, army.GetAt(i));
        }
    }

    CTurnState* Turn() const { return Human(true)->GetTurnState(); }
    CSquad* Own(int i) { return attacker.army.GetAt(i); }
    CSquad* Enemy(int i) { return defender.army.GetAt(i); }
    static SquadBattleState& State(CSquad* squad) { return *squad->GetBattleState(); }
};

TEST_F(TurnTest, TheNextSquadIsAShooterThenAnIdleOneThenAnyThatCanMove)
{
    // Squad 0 is pikemen, 1 archers and 2 swordsmen.
    StartWith({{pike.get(), 24}, {archer.get(), 46}, {sword.get(), 68}}, {{pike.get(), 30}});
    struct Case {
        const char* name;
        std::vector<int> movePoints; // per own squad
        std::vector<int> actions;
        int current;                 // -1: none
        int expected;                // -1: none, the state is done
    };
    // Action 1 gets Enemy(0) as its target squad and action 2 the cell 25. For example, in the
    // first case squad 1, the archers, has action 1 and move points left, so it is taken before
    // squads 0 and 2. In the second it is already current, so squad 0 comes instead.
    const Case cases[] = {
        {"a shooter with move points first", {3, 2, 3}, {0, 1, 0}, -1, 1},
        {"not the current one", {3, 2, 3}, {0, 1, 0}, 1, 0},
        {"an idle or holding one before one with an order", {3, 0, 3}, {2, 0, 3}, -1, 2},
        {"then any with move points", {3, 0, 0}, {2, 1, 2}, -1, 0},
        {"then an idle one without move points", {0, 0, 0}, {1, 1, 3}, -1, 2},
        {"nothing left", {0, 0, 0}, {1, 2, 1}, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 3; ++i) {
            State(Own(i)).movePoints = uint16_t(c.movePoints[size_t(i)]);
            State(Own(i)).action = c.actions[size_t(i)];
            State(Own(i)).targetSquad = c.actions[size_t(i)] == 1 ? Enemy(0) : nullptr;
            State(Own(i)).targetCell = c.actions[size_t(i)] == 2 ? 25 : 255;
        }
        // Reset runs before squad is set, so the current squad the case gives reaches
        // SelectNextSquad.
        Turn()->Reset();
        Turn()->squad = c.current < 0 ? nullptr : Own(c.current);
        Turn()->SelectNextSquad();
        EXPECT_EQ(Turn()->squad, c.expected < 0 ? nullptr : Own(c.expected));
        // done is expected to be 1 only in the case where no squad is chosen.
        EXPECT_EQ(Turn()->done, c.expected < 0 ? 1 : 0);
    }
}

TEST_F(TurnTest, TapsGiveOrdersAndShowTheirMarkers)
{
    // Own pikemen on 24 next to the enemy on 25, an archer far away on 90; enemy pikemen
    // on 25 and 52.
    StartWith({{pike.get(), 24}, {archer.get(), 90}, {pike.get(), 68}}, {{pike.get(), 25}, {sword.get(), 52}});
    // Squad 2 has no move points, so tapping it gives no order in the sixth case.
    State(Own(2)).movePoints = 0;
    CTurnState* turn = Turn();
    struct Case {
        const char* name;
        int squad;
        std::vector<uint8_t> taps; // the first with nothing shown, each later as it comes
        int action;
        int targetSquad;           // enemy index or -1
        int targetCell;
        MarkerList markers;
    };
    // Each marker is a cell and a code. The cases show 4 on a melee target, 2 on a move cell and
    // 13 on a ranged target.
    const Case cases[] = {
        {"melee order", 0, {52}, 1, 1, 255, {{52, 4}}},
        {"melee on a neighbour", 0, {25}, 1, 0, 255, {{25, 4}}},
        {"move order", 0, {46}, 2, -1, 46, {{46, 2}}},
        {"far move order", 0, {40}, 2, -1, 40, {{40, 2}}},
        {"ranged order", 1, {52}, 1, 1, 255, {{52, 13}}},
        {"own squad without move points: no order", 0, {68}, 0, -1, 0, {}},
        {"another target replaces the first", 0, {52, 25}, 1, 0, 255, {{25, 4}}},
        {"the squad itself clears its order", 0, {52, 24}, 0, -1, 255, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Orders are cleared before each case so one case's order never carries into the next.
        for (int i = 0; i < 3; ++i) {
            State(Own(i)).action = 0;
            State(Own(i)).targetSquad = nullptr;
            State(Own(i)).targetCell = 0;
        }
        turn->Reset();
        turn->SelectSquad(Own(c.squad));
        // After SelectSquad the selection is cancelled, so the first tap goes through OnCellTap
        // with nothing shown.
        turn->CancelSelection();
        for (uint8_t cell : c.taps) {
            if (turn->selected)
                turn->OnCellTapSelected(cell);
            else
                turn->OnCellTap(cell);
        }
        EXPECT_EQ(turn->squad, Own(c.squad));
        const SquadBattleState& state = State(Own(c.squad));
        EXPECT_EQ(state.action, c.action);
        EXPECT_EQ(state.targetSquad, c.targetSquad < 0 ? nullptr : Enemy(c.targetSquad));
        // targetCell is checked only when an order was given. The cases with no order expect
        // different leftovers, 0 or 255.
        if (c.action != 0) {
            EXPECT_EQ(state.targetCell, c.targetCell);
        }
        EXPECT_EQ(Markers(turn), c.markers);
    }
}

TEST_F(TurnTest, ExpertModeOffersTheSidesOfTheTargetAndATapChoosesOne)
{
    Prefs.ExpertMode = 1;
    // Target on 48 (row 4): its neighbours 36 37 47 49 58 59; an own squad stands on 59.
    StartWith({{pike.get(), 46}, {sword.get(), 59}}, {{pike.get(), 48}});
    CTurnState* turn = Turn();
    turn->SelectSquad(Own(0));
    turn->CancelSelection();
    turn->OnCellTap(48);
    // The target keeps code 4 and its free sides get 7 to 11 in neighbour order; 59 is missing.
    const MarkerList all = {{48, 4}, {36, 7}, {37, 8}, {47, 9}, {49, 10}, {58, 11}};
    EXPECT_EQ(Markers(turn), all) << "the side taken by an own squad is not offered";
    // The direction markers are pushed a quarter of the way out from the target.
    const Point target = CellPoint(48), left = CellPoint(47);
    // For side 47, one cell left of 48, the marker's X is 47's X minus a quarter of the 47-to-48
    // distance, so it sits out from the target.
    EXPECT_EQ(turn->markers[3]->point.GetX(), left.GetX() - ((target.GetX() - left.GetX()) >> 2));
    EXPECT_EQ(turn->markers[3]->plain, 1);
    EXPECT_EQ(turn->markers[0]->plain, 0);

    // The side is stored as its index among the target's neighbours 36 37 47 49 58 59, so tapping
    // 47 stores 2.
    turn->OnCellTapSelected(47);
    EXPECT_EQ(State(Own(0)).targetCell, 2);
    // The chosen side's marker moves to the end of the list.
    const MarkerList chosen = {{48, 4}, {36, 7}, {37, 8}, {49, 10}, {58, 11}, {47, 9}};
    EXPECT_EQ(Markers(turn), chosen);
    EXPECT_EQ(turn->markers[5]->point.GetX(), left.GetX()) << "the chosen side at its own origin";
    turn->OnCellTapSelected(48);
    EXPECT_EQ(State(Own(0)).targetCell, 255) << "the target again clears the choice";
    EXPECT_EQ(Markers(turn), all);

    // A chosen side that an own squad then takes is dropped.
    State(Own(0)).targetCell = 5;
    turn->ShowSquadMarkers(Own(0));
    EXPECT_EQ(State(Own(0)).targetCell, 255);
}

TEST_F(TurnTest, AShooterNextToAnEnemyGetsMeleeMarkers)
{
    // The archers stand next to the enemy on 25.
    StartWith({{archer.get(), 24}}, {{pike.get(), 25}, {sword.get(), 52}});
    CTurnState* turn = Turn();
    turn->SelectSquad(Own(0));
    turn->CancelSelection();
    turn->OnCellTap(52);
    // The archers get the melee code 4 for the far target 52, not the ranged 13.
    EXPECT_EQ(Markers(turn), (MarkerList{{52, 4}}));
}

TEST_F(TurnTest, ASiegeAttackersTargetInsideTheCastleShowsItsOwnCode)
{
    // The castle's moat line is column 6; inside is right of it.
    UseSiege();
    // With eleven cells a row (wall cell 18 is column 7), 52 is column 8, inside the castle, and
    // 37 is column 4, outside.
    StartWith({{archer.get(), 24}}, {{pike.get(), 52}, {sword.get(), 37}});
    CTurnState* turn = Turn();
    for (auto [cell, code] : {std::pair<uint8_t, int>{52, 14}, {37, 13}}) {
        SCOPED_TRACE(int(cell));
        turn->SelectSquad(Own(0));
        turn->CancelSelection();
        turn->OnCellTap(cell);
        // The target inside shows 14; the one outside shows the plain ranged 13.
        EXPECT_EQ(Markers(turn), (MarkerList{{cell, code}}));
    }
}

TEST_F(TurnTest, NoOrderToAMoatCell)
{
    UseSiege();
    StartWith({{pike.get(), 24}}, {{pike.get(), 52}});
    CTurnState* turn = Turn();
    turn->SelectSquad(Own(0));
    turn->CancelSelection();
    turn->OnCellTap(39); // the moat
    // Cell 39 is one of the siege layout's moat cells, so the tap gives neither an order nor a
    // marker.
    EXPECT_EQ(State(Own(0)).action, 0);
    EXPECT_TRUE(turn->markers.IsEmpty());
}

TEST_F(TurnTest, GuardEndsTheSquadsTurnAndTheNextComes)
{
    StartWith({{pike.get(), 24}, {sword.get(), 46}}, {{pike.get(), 30}});
    CTurnState* turn = Turn();
    turn->SelectSquad(Own(0));
    turn->OnCommandSelected(kBattleCmdGuard);
    EXPECT_EQ(State(Own(0)).movePoints, 0);
    // Guard takes all move points and sets a stance bonus of 35, then passes the turn to squad 1.
    EXPECT_EQ(State(Own(0)).stanceBonus, 35);
    EXPECT_EQ(turn->squad, Own(1));
    EXPECT_EQ(turn->done, 0);
    turn->OnCommandSelected(kBattleCmdGuard);
    // With both squads on guard, none has move points left.
    EXPECT_EQ(turn->done, 1) << "no squad can move";
}

TEST_F(TurnTest, ASquadWhoseOrderIsFinishedGetsANewOneWhenSelected)
{
    StartWith({{pike.get(), 24}}, {{pike.get(), 52}});
    // A move order whose target cell is the squad's own cell counts as finished.
    State(Own(0)).action = 2;
    State(Own(0)).targetCell = 24; // arrived
    Turn()->SelectSquad(Own(0));
    // SelectSquad replaces it with a melee order on the only enemy and shows its marker.
    EXPECT_EQ(State(Own(0)).action, 1);
    EXPECT_EQ(State(Own(0)).targetSquad, Enemy(0));
    EXPECT_EQ(Markers(Turn()), (MarkerList{{52, 4}}));
}

TEST_F(TurnTest, WithTheHandBackPreferenceAutomaticPlayStopsWhenASquadLacksAnOrder)
{
    // The pikemen on 24 kill the one-unit squad on 25 and are left without an order.
    for (uint8_t handBack : {1, 0}) {
        SCOPED_TRACE(int(handBack));
        Prefs.BattleAutoOption = handBack;
        StartWith({{pike.get(), 24}, {sword.get(), 68}}, {{pike.get(), 25}, {sword.get(), 52}});
        // A one-unit enemy squad dies from the pikemen's first attack, which leaves them without a
        // target.
        Enemy(0)->count = 1;
        State(Own(0)).action = 1;
        State(Own(0)).targetSquad = Enemy(0);
        State(Own(0)).targetCell = 255;
        State(Own(1)).action = 2;
        State(Own(1)).targetCell = 70;
        // nextMode is cleared first so the check after RunState sees only what the automatic play
        // set.
        Human(true)->nextMode = 0;
        Human(true)->RunState(kStateAuto);
        EXPECT_EQ(Enemy(0)->count, 0);
        if (handBack) {
            EXPECT_EQ(State(Own(0)).action, 0) << "no new order";
            EXPECT_EQ(Human(true)->nextMode, kStateTurn) << "the player gives it";
        } else {
            EXPECT_EQ(State(Own(0)).targetSquad, Enemy(1)) << "the battle AI chose the next";
            EXPECT_EQ(Human(true)->nextMode, 0);
        }
        // Ending the battle and clearing both armies lets the next pass start a new battle from
        // empty armies.
        EndBattle();
        attacker.army.Clear();
        defender.army.Clear();
    }
}

} // namespace
