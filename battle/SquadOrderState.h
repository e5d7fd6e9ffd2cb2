#pragma once
// What the turn and automatic-play states share: the selected squad and the battle AI's
// order machinery, through which both carry the squads' orders out.

#include <cstdint>

#include "battle/BattleAIOrder.h"
#include "battle/BattleState.h"

class CSquadOrderState : public CBattleState {
public:
    explicit CSquadOrderState(CBattleHumanSide* owner);
    ~CSquadOrderState() override;

    // Some own squad with units has move points left.
    bool AnyCanMove() const;
    // Every own squad with units has an order.
    bool AllHaveOrders() const;
    // Only with the preference that hands the play back: some own squad with units has no
    // order or a finished one.
    bool NeedsOrders() const;
    // The battle AI gives the squad a new order.
    void ChooseOrder(CSquad* squad);
    // For every own squad with units without an order (every one, with all).
    void ChooseOrders(bool all);
    // Carries out the squad's order alone; false when it has none or an abort stopped it.
    bool RunSquadOrder(CSquad* squad);

    CSquad* squad = nullptr;
    uint8_t aborted = 0;
    CBattleAIOrderPlanner planner;
    CBattleAIOrderList orders;
};

// A squad's order action.
constexpr int32_t kActionAttack = 1;
constexpr int32_t kActionMove = 2;
constexpr int32_t kActionHold = 3;

// 0 for a squad without a battle state.
int32_t SquadAction(const CSquad* squad);

// An attack whose target is gone or has no units, or a move that has arrived.
bool IsOrderFinished(const CSquad* squad);
