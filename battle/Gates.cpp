#include "battle/Gates.h"

#include "battle/BattleCommandFlags.h"
#include "battle/BattleGlobals.h"
#include "battle/BattleGrid.h"
#include "world/BattleEvent.h"

namespace {

// The Bridge command's pressed bit says what the drawbridge is, however it got there: the
// screen shows the button from it.
void ShowInCommand(const CBridge& bridge)
{
    SetCommandPressed(kBattleCmdBridge, bridge.IsLowered());
}

} // namespace

CGates::CGates()
{
    name = "Gates";
    passable = 1;
    ReadDescr();
}

CGates::~CGates()
{
    if (bridge && bridge->gates == this)
        bridge->gates = nullptr;
}

void CGates::ReadDescr()
{
    strength = ReadObjectStrength(name.GetText(), 0) & 0xFF;
}

// The stone strikes the drawbridge before them (damaged first, it has set the look the gates
// return to): without this, fallen gates would switch to that look with no hit seen or waited
// for.
void CGates::Damage(int32_t amount)
{
    if (strength == 0 && bridge && !bridge->IsLowered()) {
        OnDamaged();
        return;
    }
    CBattleObject::Damage(amount);
}

void CGates::OnDamaged()
{
    if (!bridge) {
        PostBattleObjectEvent(this, kAnimHit, false);
        return;
    }
    // A hit's last frame is the whole door: it must not stay over a damaged drawbridge's look,
    // nor show the gates again over a lowered one.
    if (bridge->IsLowered())
        return;
    PostBattleObjectEvent(this, kAnimHit, true);
    PostBattleObjectEvent(this, uint16_t(bridge->gatesCode), false);
}

void CGates::OnDestroyed()
{
    if (!bridge) {
        PostBattleObjectEvent(this, kAnimDestroyed, false);
        return;
    }
    // The ruin would show an open passage that the raised drawbridge still keeps shut.
    OnDamaged();
}

void CGates::TakeCastleStrength(int32_t value)
{
    strength = value;
    // Under their drawbridge, raised and whole at the set-up, the gates already stand in the
    // look it gives them, whatever their strength. Alone, fallen gates show their ruin.
    if (!bridge && strength == 0 && currentCode != kAnimDestroyed)
        PostBattleObjectEvent(this, kAnimDestroyed, false);
}

CBridge::CBridge(CGates* gates_) : gates(gates_)
{
    name = "Bridge";
    if (gates)
        gates->bridge = this;
    ReadDescr();
}

CBridge::~CBridge()
{
    if (gates && gates->bridge == this)
        gates->bridge = nullptr;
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
    ShowInCommand(*this);
}

// Also said again when already lowered: a resumed battle lowers a lowered drawbridge.
void CBridge::Lower()
{
    if (passable) {
        ShowInCommand(*this);
        return;
    }
    passable = 1;
    SetGateCell(false);
    HideBattleObject(gates);
    ShowInCommand(*this);
    // A damaged drawbridge let down shows its planks broken; a fallen one lies whole for the squads.
    PostBattleObjectEvent(this, gatesCode == kAnimDamagedLook ? kAnimDamagedLook : kAnimStand, true);
}

// A raising refused still says the state, so a tap's look the engine did not follow goes back.
void CBridge::Raise()
{
    if (strength == 0) {
        Lower();
        return;
    }
    if (g_battleGrid && IsInnerCell(cell) && !g_battleGrid->IsEnterable(cell)) {
        ShowInCommand(*this);
        return;
    }
    passable = 0;
    SetGateCell(true);
    ShowInCommand(*this);
    PostBattleObjectEvent(this, kAnimBridgeRaised, true);
    ShowGates();
    HideBattleObject(this);
}

void CBridge::ShowGates()
{
    if (gates)
        PostBattleObjectEvent(gates, uint16_t(gatesCode), false);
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
    if (passable)
        PostBattleObjectEvent(this, kAnimDamagedLook, false); // the gates are hidden: the planks show the hit
    else
        ShowGates();
}

void CBridge::OnDestroyed()
{
    SetGateCell(false);
    gatesCode = kAnimDestroyed;
    HideBattleObject(gates);
    if (!passable)
        PostBattleObjectEvent(this, kAnimStand, true);
    passable = 1;
    ShowInCommand(*this);
}
