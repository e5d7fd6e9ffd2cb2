#pragma once
// Covert-operation rules that allow every operation, priced in gold.

#include <cstdint>

#include "world/MapRules.h"
#include "world/ResourceSet.h"

namespace StrategyTest {

inline CResourceSet Gold(int32_t amount)
{
    CResourceSet set;
    set.SetAmount(kResGold, amount);
    return set;
}

// Scouting for 20 gold, assassination for 10 gold and a move, robbery and theft for 5 gold
// and two moves; chance bases of 50 (robbery 200: the highest chance, 90) over a province
// divisor of 1.
inline void AllowEveryCovertOperation()
{
    OperationRules& op = CMapRules::Operations();
    op.scoutCost = Gold(20);
    op.scoutChanceBase = 50;
    op.scoutProvinceDivisor = 1;
    op.deceaseCost = Gold(10);
    op.deceaseMoves = 1;
    op.deceaseKillPercent = 50;
    op.deceaseLimitPerStealth = 100;
    op.deceaseChanceBase = 50;
    op.deceaseProvinceDivisor = 1;
    op.deceaseRewardStep = 10;
    op.deceaseRewardRate = 10;
    op.robberyCost = Gold(5);
    op.robberyMoves = 2;
    op.theftGoldPercent = 10;
    op.robberyChanceBase = 200;
    op.robberyProvinceDivisor = 1;
}

} // namespace StrategyTest
