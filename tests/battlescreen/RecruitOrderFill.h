#pragma once
// An army editor's order for the window tests: a player with one squad of each of the first
// unit types, the order pending the squads' counts.

#include <cstdint>

#include "strategy/UiRequests.h"
#include "world/Player.h"
#include "world/Squad.h"
#include "world/UnitMgr.h"
#include "world/UnitType.h"

namespace TestSupport {

// Squad i holds count(i) units; the order may buy up to `purchase` of each type.
template <typename Count>
void FillRecruitOrder(CPlayer& player, RecruitOrder& order, int32_t types, Count count, int32_t purchase)
{
    player.army.Clear();
    order.confirmed = 0;
    player.unitTypes.SetSize(types);
    order.pending.SetSize(types);
    order.purchase.SetSize(types);
    for (int32_t i = 0; i < types; ++i) {
        CSquad squad;
        squad.SetUnitType(CUnitMgr::GetAt(i));
        squad.count = count(i);
        player.unitTypes[i] = squad.GetUnitType()->GetInternalName();
        player.army.AddSquadCopy(squad);
        order.pending[i] = squad.count;
        order.purchase[i] = purchase;
    }
    order.player = &player;
    order.army = &player.army;
}

} // namespace TestSupport
