/*
 * Reads wall strength from the description and, when the wall is destroyed, makes its cell
 * passable and turns a moat cell just left of it into free ground.
 */
#include "battle/Wall.h"

#include "battle/BattleGlobals.h"
#include "battle/BattleGrid.h"
#include "world/BattleEvent.h"

CWall::CWall()
{
    name = "Wall";
    ReadDescr();
}

void CWall::ReadDescr()
{
    // Masked to the low byte, so 300 is kept as 44.
    strength = ReadObjectStrength(name.GetText(), 0) & 0xFF;
}

void CWall::OnDamaged()
{
    PostBattleObjectEvent(this, kAnimDamagedLook, false);
}

void CWall::OnDestroyed()
{
    PostBattleObjectEvent(this, kAnimDestroyed, false);
    const uint8_t left = uint8_t(cell - 1);
    if (g_battleGrid && IsInnerCell(left) && g_battleGrid->GetType(left) == kCellMoat)
        g_battleGrid->SetType(left, kCellFree);
    passable = 1;
}

CFortWall::CFortWall()
{
    name = "FortWall";
    ReadDescr();
}

void CFortWall::ReadDescr()
{
    CWall::ReadDescr();
}
