/*
 * Gives the tower its name and its hit and destroyed events, and looks up tower cells in the
 * battle rules by index.
 */
#include "battle/Tower.h"

#include "battle/BattleRules.h"
#include "world/BattleEvent.h"

CTower::CTower()
{
    name = "Tower";
}

void CTower::OnDamaged()
{
    PostBattleObjectEvent(this, kAnimHit, false);
}

void CTower::OnDestroyed()
{
    PostBattleObjectEvent(this, kAnimDestroyed, false);
}

uint8_t GetTowerCell(int32_t i)
{
    if (i < 0 || i >= g_battleRules.towerCells.GetSize())
        return 0;
    return g_battleRules.towerCells[i];
}
