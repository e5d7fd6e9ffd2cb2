// The battle AI's orders: grouping and run order, the attack's phases, the attackers' order
// and the cells they choose, move orders on arrival, hold orders, and the list's run.

#include <memory>
#include <string>
#include <vector>

#include "tests/battle/BattleAIFixture.h"

using namespace BattleTest;

namespace {

// A computer side of any controller kind that can stop the order in hand at its volleys.
class CTestSide : public CKindSide {
public:
    using CKindSide::CKindSide;
    void PlayVolley(CSquad*, CSquad*, bool, bool) override
    {
        ++volleys;
        if (abortAtVolley)
            abortAtVolley->Abort();
    }
    CBattleAIOrder* abortAtVolley = nullptr;
    int32_t volleys = 0;
};

} // namespace

class BattleAIOrderTest : public AIFixture {
protected:
    void SetUp() override
    {
        AIFixture::SetUp();
        idle = MakeType("Idle", 0, 1, 0, 0, 3, 5);
    }

    // A side over the attacker's set-up, not part of the battle.
    std::unique_ptr<CTestSide> SideOfKind(int32_t kind) { return Over<CTestSide>(true, kind); }

    static void Order(CSquad* squad, int32_t action, CSquad* target, uint8_t cell)
    {
        State(squad).action = action;
        State(squad).targetSquad = target;
        State(squad).targetCell = cell;
    }

    std::unique_ptr<CUnitType> idle;
};

TEST_F(BattleAIOrderTest, SquadsAreGroupedAndRankedRangedFirst)
{
    for (CUnitType* t : {archer.get(), pike.get(), archer.get(), pike.get(), pike.get(), pike.get(), pike.get(),
                         pike.get()})
        AddSquad(attacker, t, 5);
    for (int32_t i = 0; i < 3; ++i)
        AddSquad(defender, pike.get(), 5);
    Build();
    Order(A(0), 1, D(0), kNoCell); // order A (ranged)
    Order(A(1), 1, D(1), kNoCell); // B
    Order(A(2), 1, D(2), kNoCell); // C (ranged)
    Order(A(3), 2, nullptr, 50);   // D
    Order(A(4), 1, D(1), kNoCell); // joins B
    Order(A(5), 1, D(1), 3);       // another side of the same target: E
    Order(A(6), 0, nullptr, 0);    // nothing to do: no order
    Order(A(7), 1, D(0), kNoCell); // dead: not grouped
    A(7)->count = 0;
    CBattleAIOrderList list;
    CBattleAIOrderPlanner planner(g_attackerSide);
    EXPECT_TRUE(planner.BuildOrders(g_attackerSide->GetSetup(), list));
    ASSERT_EQ(list.orders.GetSize(), 5);
    const std::vector<std::vector<CSquad*>> members = {{A(0)}, {A(1), A(4)}, {A(2)}, {A(3)}, {A(5)}};
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(std::vector<CSquad*>(list.orders[i]->members.begin(), list.orders[i]->members.end()), members[i]);
    EXPECT_NE(dynamic_cast<CAttackOrder*>(list.orders[1]), nullptr);
    EXPECT_NE(dynamic_cast<CMoveAttackOrder*>(list.orders[3]), nullptr);
    EXPECT_EQ(list.orders[4]->targetCell, 3);
    // Ranged orders in creation order, then the others from the last created: A C E D B.
    EXPECT_EQ(std::vector<int16_t>(list.runOrder.begin(), list.runOrder.end()), (std::vector<int16_t>{0, 2, 4, 3, 1}));
    EXPECT_EQ(list.Find(State(A(4))), list.orders[1]);
    EXPECT_EQ(list.Find(State(A(6))), nullptr);

    struct Kind {
        int32_t action;
        const char* type;
    };
    for (Kind k : {Kind{0, ""}, Kind{1, "attack"}, Kind{2, "move"}, Kind{3, "hold"}, Kind{4, ""}}) {
        SquadBattleState state;
        state.action = k.action;
        std::unique_ptr<CBattleAIOrder> order(CreateAIOrder(g_attackerSide, state));
        std::string made = !order                                      ? ""
                           : dynamic_cast<CAttackOrder*>(order.get())     ? "attack"
                           : dynamic_cast<CMoveAttackOrder*>(order.get()) ? "move"
                           : dynamic_cast<CHoldOrder*>(order.get())       ? "hold"
                                                                          : "?";
        EXPECT_EQ(made, k.type) << k.action;
    }
    list.Clear();
    EXPECT_EQ(list.orders.GetSize(), 0);
    EXPECT_EQ(list.runOrder.GetSize(), 0);
}

TEST_F(BattleAIOrderTest, AKillInTheRangedPhaseEndsTheAttack)
{
    AddSquad(attacker, archer.get(), 5);
    AddSquad(attacker, archer.get(), 5);
    AddSquad(attacker, pike.get(), 5);
    AddSquad(defender, pike.get(), 1);
    AddSquad(defender, pike.get(), 10);
    Build();
    for (int32_t i = 0; i < 3; ++i)
        Order(A(i), 1, D(0), kNoCell);
    auto side = SideOfKind(kSideQuickComputer);
    std::unique_ptr<CBattleAIOrder> order(CreateAIOrder(side.get(), State(A(0))));
    for (int32_t i = 0; i < 3; ++i)
        order->members.Append(A(i));
    const uint8_t pikeCell = A(2)->cell;
    EXPECT_TRUE(order->Run());
    EXPECT_EQ(D(0)->count, 0);
    EXPECT_EQ(side->volleys, 1);
    EXPECT_EQ(State(A(0)).action, 0); // the one that killed
    EXPECT_EQ(State(A(0)).targetSquad, nullptr);
    EXPECT_EQ(State(A(1)).action, 1); // dropped when the target was dead
    EXPECT_EQ(A(2)->cell, pikeCell);  // no melee phase
    EXPECT_EQ(State(A(2)).movePoints, 3);
    EXPECT_EQ(order->members.GetSize(), 0);
}

TEST_F(BattleAIOrderTest, AnAbortStopsAfterTheMemberInHand)
{
    AddSquad(attacker, archer.get(), 5);
    AddSquad(attacker, archer.get(), 5);
    AddSquad(defender, pike.get(), 100);
    Build();
    Order(A(0), 1, D(0), kNoCell);
    Order(A(1), 1, D(0), kNoCell);
    auto side = SideOfKind(kSideQuickComputer);
    CBattleAIOrderList list;
    CBattleAIOrderPlanner planner(side.get());
    planner.BuildOrders(side->GetSetup(), list);
    ASSERT_EQ(list.orders.GetSize(), 1);
    side->abortAtVolley = list.orders[0];
    EXPECT_FALSE(list.orders[0]->Run());
    EXPECT_EQ(State(A(0)).movePoints, 0);
    EXPECT_EQ(State(A(1)).movePoints, 2); // never shot
    // The list stops as well, and a new run clears the flags.
    side->abortAtVolley = nullptr;
    list.AbortAll();
    EXPECT_EQ(list.abort, 1);
    EXPECT_EQ(list.orders[0]->abort, 1);
    EXPECT_TRUE(list.RunAll());
    EXPECT_EQ(list.abort, 0);
    EXPECT_EQ(State(A(1)).movePoints, 0);
}

TEST_F(BattleAIOrderTest, AttackersStrikeInTheOrderOfTheirScores)
{
    for (int32_t i = 0; i < 3; ++i)
        AddSquad(attacker, idle.get(), 5);
    AddSquad(defender, idle.get(), 5);
    Build();
    Put(D(0), 60);
    // Neither side harms the other: the score is 100 + 4 × the further byte.
    const uint8_t cells[] = {49, 61, 71};
    const uint8_t further[] = {5, 1, 3};
    auto side = SideOfKind(kSideQuickComputer);
    CAttackOrder order;
    State(A(0)).action = 1;
    State(A(0)).targetSquad = D(0);
    State(A(0)).targetCell = kNoCell;
    order.Init(side.get(), State(A(0)));
    for (int32_t i = 0; i < 3; ++i) {
        Put(A(i), cells[i]);
        State(A(i)).further = further[i];
        order.members.Append(A(i));
    }
    SetGameRandomSeed(40);
    order.SortAttackers();
    EXPECT_EQ(order.members[0], A(1));
    EXPECT_EQ(order.members[1], A(2));
    EXPECT_EQ(order.members[2], A(0));
    // One draw per previewed strike (a strike and its answer each) and none for cells
    // that no other enemy threatens.
    EXPECT_EQ(DrawsSince(40), 3 * 2);
}

TEST_F(BattleAIOrderTest, AnAttackCellThatCutsAnAllyOffHalvesTheScore)
{
    AddSquad(attacker, idle.get(), 5); // far: cannot engage (65535)
    AddSquad(attacker, idle.get(), 5); // next to the target (140)
    AddSquad(attacker, idle.get(), 5); // its only free side would cut the fourth off (180 → 90)
    AddSquad(attacker, idle.get(), 5); // reaches the target only through that cell
    AddSquad(defender, idle.get(), 5);
    Build();
    Put(D(0), 60);
    CSquad blockers[4];
    const uint8_t blocked[] = {49, 50, 71, 72};
    for (int32_t i = 0; i < 4; ++i)
        Put(&blockers[i], blocked[i]);
    Put(A(0), 101);
    Put(A(1), 61);
    Put(A(2), 57);
    Put(A(3), 48);
    State(A(1)).further = 10;
    State(A(2)).further = 20;
    std::vector<std::pair<BattleCellType, CBattleObjectBase*>> grid;
    for (uint8_t c = 0; c < 121; ++c)
        grid.emplace_back(g_battleGrid->GetType(c), g_battleGrid->GetObject(c));
    auto side = SideOfKind(kSideQuickComputer);
    CAttackOrder order;
    Order(A(0), 1, D(0), kNoCell);
    order.Init(side.get(), State(A(0)));
    for (int32_t i = 0; i < 3; ++i) {
        Order(A(i), 1, D(0), kNoCell);
        order.members.Append(A(i));
    }
    order.SortAttackers();
    EXPECT_EQ(order.members[0], A(2));
    EXPECT_EQ(order.members[1], A(1));
    EXPECT_EQ(order.members[2], A(0));
    for (uint8_t c = 0; c < 121; ++c) {
        EXPECT_EQ(g_battleGrid->GetType(c), grid[c].first) << int(c);
        EXPECT_EQ(g_battleGrid->GetObject(c), grid[c].second) << int(c);
    }
    for (int32_t i = 0; i < 4; ++i)
        VacateSquadCell(&blockers[i]);
}

TEST_F(BattleAIOrderTest, AttackCellsGoByDangerThenDistanceThenDirection)
{
    AddSquad(attacker, pike.get(), 5);
    AddSquad(defender, pike.get(), 5);
    AddSquad(defender, archer.get(), 5);
    Build();
    Put(D(0), 60);
    Put(D(1), 108);
    auto side = SideOfKind(kSideQuickComputer);
    CAttackOrder order;
    Order(A(0), 1, D(0), kNoCell);
    order.Init(side.get(), State(A(0)));
    struct Case {
        uint8_t from;
        uint8_t archers;
        uint8_t cell;
    };
    const Case cases[] = {
        {57, 108, 59}, // the nearest side
        {38, 108, 50}, // 49 and 50 both one step away: direction 1 comes before 0
        {38, 51, 49},  // archers next to 50 make it dangerous
    };
    for (const Case& c : cases) {
        Put(A(0), c.from);
        Put(D(1), c.archers);
        uint8_t cell = 0;
        EXPECT_TRUE(order.ChooseAttackCell(A(0), cell, true));
        EXPECT_EQ(cell, c.cell) << int(c.from) << " " << int(c.archers);
        // The squad's own map is current again.
        EXPECT_EQ(g_battlePathFinder->GetStart(), c.from);
    }
    // A given side of the target is taken as it is.
    State(A(0)).targetCell = 3;
    uint8_t cell = 0;
    EXPECT_TRUE(order.ChooseAttackCell(A(0), cell, true));
    EXPECT_EQ(cell, 61);
    D(0)->count = 0;
    EXPECT_FALSE(order.ChooseAttackCell(A(0), cell, true));
}

TEST_F(BattleAIOrderTest, ADirectionOntoATakenCellGetsNoPath)
{
    AddSquad(attacker, pike.get(), 5);
    AddSquad(defender, pike.get(), 5);
    Build();
    Put(D(0), 60);
    Put(A(0), 57);
    CSquad blocker;
    Put(&blocker, 61);
    Order(A(0), 1, D(0), 3);
    auto side = SideOfKind(kSideQuickComputer);
    std::unique_ptr<CBattleAIOrder> order(CreateAIOrder(side.get(), State(A(0))));
    order->members.Append(A(0));
    EXPECT_TRUE(order->Run());
    EXPECT_EQ(A(0)->cell, 57);
    EXPECT_EQ(State(A(0)).movePoints, 3);
    EXPECT_EQ(D(0)->count, 5);
    VacateSquadCell(&blocker);
}

TEST_F(BattleAIOrderTest, MoveOrdersAttackOnArrivalOnlyForTheComputer)
{
    AddSquad(attacker, pike.get(), 5);
    AddSquad(defender, pike.get(), 50);
    Build();
    struct Case {
        int32_t kind;
        uint8_t destination;
        uint8_t arrives;
        bool strikes;
    };
    const Case cases[] = {
        {kSideQuickComputer, 59, 59, true},
        {kSideComputer, 59, 59, true},
        {kSideHuman, 59, 59, false},
        {kSideQuickComputer, 60, 59, true}, // the enemy's own cell: its safest free side
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        D(0)->count = 50;
        A(0)->count = 50; // outlives the strike back
        Put(D(0), 60);
        Put(A(0), 57);
        State(A(0)).movePoints = 3;
        Order(A(0), 2, nullptr, c.destination);
        auto side = SideOfKind(c.kind);
        std::unique_ptr<CBattleAIOrder> order(CreateAIOrder(side.get(), State(A(0))));
        order->members.Append(A(0));
        EXPECT_TRUE(order->Run());
        EXPECT_EQ(A(0)->cell, c.arrives);
        EXPECT_EQ(D(0)->count < 50, c.strikes);
        EXPECT_EQ(State(A(0)).action, 0); // arrived at the cell it chose
        EXPECT_EQ(order->members.GetSize(), 0);
    }
    // Already there: cleared and dropped without a move.
    Order(A(0), 2, nullptr, A(0)->cell);
    State(A(0)).movePoints = 3;
    auto side = SideOfKind(kSideQuickComputer);
    std::unique_ptr<CBattleAIOrder> order(CreateAIOrder(side.get(), State(A(0))));
    order->members.Append(A(0));
    EXPECT_TRUE(order->Run());
    EXPECT_EQ(State(A(0)).action, 0);
    EXPECT_EQ(State(A(0)).movePoints, 3);
}

TEST_F(BattleAIOrderTest, HoldOrdersFightOrGuard)
{
    AddSquad(attacker, pike.get(), 5);
    AddSquad(attacker, pike.get(), 5);
    AddSquad(attacker, pike.get(), 5);
    AddSquad(defender, pike.get(), 50);
    Build();
    Put(D(0), 60);
    Put(A(0), 59); // next to the enemy
    State(A(2)).movePoints = 0;
    for (int32_t i = 0; i < 3; ++i)
        Order(A(i), 3, nullptr, 0);
    auto side = SideOfKind(kSideQuickComputer);
    std::unique_ptr<CBattleAIOrder> order(CreateAIOrder(side.get(), State(A(0))));
    for (int32_t i = 0; i < 3; ++i)
        order->members.Append(A(i));
    EXPECT_TRUE(order->Run());
    EXPECT_LT(D(0)->count, 50);
    EXPECT_EQ(State(A(0)).stanceBonus, 0);
    EXPECT_EQ(State(A(1)).stanceBonus, kGuardStanceBonus);
    EXPECT_EQ(State(A(1)).movePoints, 0);
    EXPECT_EQ(State(A(2)).stanceBonus, 0); // nothing left to guard with
    EXPECT_EQ(order->members.GetSize(), 3);
}

TEST_F(BattleAIOrderTest, TheListStopsWhenTheBattleIsOver)
{
    AddSquad(attacker, archer.get(), 20);
    AddSquad(attacker, archer.get(), 20);
    AddSquad(defender, pike.get(), 1);
    Build();
    Order(A(0), 1, D(0), kNoCell);
    Order(A(1), 1, D(0), 2); // a second order on the same target
    CBattleAIOrderList list;
    CBattleAIOrderPlanner planner(g_attackerSide);
    planner.BuildOrders(g_attackerSide->GetSetup(), list);
    ASSERT_EQ(list.orders.GetSize(), 2);
    EXPECT_TRUE(list.RunAll());
    EXPECT_EQ(D(0)->count, 0);
    EXPECT_EQ(State(A(1)).movePoints, 2); // never ran
}

TEST_F(BattleAIOrderTest, CellDangerDrawsOncePerEnemyThatCounts)
{
    AddSquad(attacker, pike.get(), 10);
    AddSquad(defender, pike.get(), 10);   // the order's target: never counted
    AddSquad(defender, pike.get(), 10);   // reaches the cell
    AddSquad(defender, pike.get(), 10);   // too far
    AddSquad(defender, archer.get(), 5);  // next to the cell
    AddSquad(defender, archer.get(), 5);  // elsewhere
    AddSquad(defender, pike.get(), 10);   // dead, but its map reaches the cell: counts 0
    Build();
    const uint8_t cells[] = {49, 62, 108, 58, 20, 70};
    for (int32_t i = 0; i < 6; ++i)
        Put(D(i), cells[i]);
    D(5)->count = 0;
    VacateSquadCell(D(5));
    Put(A(0), 13);
    Order(A(0), 1, D(0), kNoCell);
    auto side = SideOfKind(kSideQuickComputer);
    CAttackOrder order;
    order.Init(side.get(), State(A(0)));
    SetGameRandomSeed(8);
    // Pikemen 10 × 3 and archers' melee 5 × 1, no spread.
    EXPECT_EQ(order.CellDanger(A(0), 59), 30 + 5);
    EXPECT_EQ(DrawsSince(8), 3);
    // A squad without units is in no danger and draws nothing.
    A(0)->count = 0;
    SetGameRandomSeed(8);
    EXPECT_EQ(order.CellDanger(A(0), 59), 0);
    EXPECT_EQ(GetGameRandomSeed(), 8u);
}
