#pragma once
// The castle layout small battles use (tests and the battle stream fuzzer): the castle on the
// right, walls in column 7 with the moat in column 6 on their left, the gate in column 6 (the
// moat line's gap, row 5), towers in column 7 between the walls.

#include <cstdint>

#include "battle/BattleRules.h"

namespace BattleTest {

inline void SetSiegeRules()
{
    const uint8_t walls[] = {18, 40, 84, 106};
    const uint8_t towers[] = {29, 51, 73, 95};
    const uint8_t moat[] = {17, 28, 39, 50, 72, 83, 94, 105};
    g_battleRules.wallCells.SetSize(0);
    g_battleRules.towerCells.SetSize(0);
    g_battleRules.moatCells.SetSize(0);
    for (uint8_t c : walls)
        g_battleRules.wallCells.Append(c);
    for (uint8_t c : towers)
        g_battleRules.towerCells.Append(c);
    for (uint8_t c : moat)
        g_battleRules.moatCells.Append(c);
    g_battleRules.wallCellCount = 4;
    g_battleRules.towerCellCount = 4;
    g_battleRules.moatCellCount = 8;
    g_battleRules.gateCell = 61;
}

} // namespace BattleTest
