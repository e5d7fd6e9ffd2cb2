#include "battle/Gates.h"

#include "battle/BattleGlobals.h"
#include "battle/BattleGrid.h"
#include "world/BattleEvent.h"

CGates::CGates()
{
    name = "Gates";
    passable = 1;
    ReadDescr();
}

void CGates::ReadDescr()
{
    strength = ReadObjectStrength(name.GetText(), 0) & 0xFF;
}

void CGates::OnDamaged()
{
    PostBattleObjectEvent(this, kAnimHit, false);
}

void CGates::OnDestroyed()
{
    PostBattleObjectEvent(this, kAnimDestroyed, false);
}

CBridge::CBridge(CGates* gates_) : gates(gates_)
{
    name = "Bridge";
    ReadDescr();
}

void CBridge::ReadDescr()
{
    strength = ReadObjectStrength(name.GetText(), 0) & 0xFF;
}

void CBridge::SetGateCell(bool blocked)
{
    if (g_battleGrid && IsInnerCell(cell))
        g_battleGrid->SetType(cell, blocked ? kCellBlocked : kCellFree);
}

void CBridge::Reset()
{
    gatesCode = kAnimStand;
    passable = 0;
    SetGateCell(true);
    HideBattleObject(this);
}

void CBridge::Lower()
{
    if (passable)
        return;
    passable = 1;
    SetGateCell(false);
    HideBattleObject(gates);
    PostBattleObjectEvent(this, kAnimStand, true);
}

void CBridge::Raise()
{
    if (strength == 0) {
        if (!passable)
            Lower();
        return;
    }
    if (g_battleGrid && IsInnerCell(cell) && !g_battleGrid->IsEnterable(cell))
        return;
    passable = 0;
    SetGateCell(true);
    PostBattleObjectEvent(this, kAnimBridgeRaised, true);
    PostBattleObjectEvent(gates, uint16_t(gatesCode), false);
    HideBattleObject(this);
}

void CBridge::Toggle()
{
    if (passable)
        Raise();
    else
        Lower();
}

void CBridge::OnDamaged()
{
    gatesCode = kAnimDamagedLook;
    if (!passable)
        PostBattleObjectEvent(gates, kAnimDamagedLook, false);
}

void CBridge::OnDestroyed()
{
    SetGateCell(false);
    gatesCode = kAnimDestroyed;
    HideBattleObject(gates);
    if (!passable)
        PostBattleObjectEvent(this, kAnimStand, true);
    passable = 1;
}
