#pragma once
// What every part of the strategic AI reads: the current player, its controller, the world's
// provinces and the shared rolls.

#include <cstdint>

#include "strategy/GameSession.h"
#include "strategy/PlayerCtl.h"
#include "world/GameRandom.h"
#include "world/Map.h"
#include "world/Player.h"
#include "world/ProvGraph.h"
#include "world/Province.h"
#include "world/Squad.h"
#include "world/UnitType.h"

namespace CMapAI {

// A roll of 0..100.
inline int32_t Roll()
{
    return GameRandom() % 101;
}

// A value from 0 to n - 1.
inline int32_t RandomBelow(int32_t n)
{
    return n > 0 ? GameRandom() % n : 0;
}

// Difficulty as a table index: Expert for anything above.
inline uint32_t DifficultyIndex()
{
    return Difficulty < 4 ? Difficulty : 3;
}

// The force wanted against a defence, by difficulty: 2/3, 5/4, 3/2 or twice the defence.
// Worked out in 64 bits: a defence near the 32-bit limit wants more, not less.
inline uint64_t WantedForce(uint64_t defence)
{
    static constexpr uint64_t kRatio[4][2] = {{2, 3}, {5, 4}, {3, 2}, {2, 1}};
    const uint32_t d = DifficultyIndex();
    return defence * kRatio[d][0] / kRatio[d][1];
}

inline int32_t ProvinceCount()
{
    return g_world ? g_world->GetProvinceCount() : 0;
}

inline CProvince* ProvinceAt(int32_t index)
{
    return g_world ? g_world->GetProvince(index) : nullptr;
}

inline int32_t NeighbourCount(const CProvince& province)
{
    return province.neighbourCount < province.neighbours.GetSize() ? province.neighbourCount
                                                                     : province.neighbours.GetSize();
}

inline CProvince* NeighbourAt(const CProvince& province, int32_t i)
{
    return ProvinceAt(province.neighbours[i]);
}

inline CProvince* ArmyProvinceOf(const CPlayer& player)
{
    return ProvinceAt(player.armyLocation);
}

inline CProvince* CapitalOf(const CPlayer& player)
{
    return ProvinceAt(player.capital);
}

// Ranged: the unit type can shoot.
inline bool IsRanged(const CSquad& squad)
{
    return squad.GetUnitType() && squad.GetUnitType()->GetRangedAttack() != 0;
}

inline bool NothingPending(const CCastle& castle)
{
    return castle.pending == 0 || castle.pending == CCastle::kNone;
}

// After a capture: the current player completes the province's unfinished castle when the
// treasury is above its price.
void CompleteTakenCastle(CProvince& province);

// The richest other player in the game: the first met from the last, replaced only by one
// whose income is above it in every resource.
CPlayer* RichestOtherPlayer(const CPlayer* player);

} // namespace CMapAI
