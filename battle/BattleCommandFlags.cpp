/*
 * Keeps the three command words and reports every change to the screen, passing the whole set of
 * words and the bits that changed.
 */
#include "battle/BattleCommandFlags.h"

#include "battle/BattleUiHooks.h"

BattleCommandFlags g_battleCommandFlags;

namespace {

void Change(uint32_t& word, uint32_t bits, bool on)
{
    if (on)
        word |= bits;
    else
        word &= ~bits;
    // The delegate fires even when the bits were already in the requested state, so the screen may
    // get a call that changes nothing.
    InvokeDelegate(g_onBattleCommandFlags, static_cast<const BattleCommandFlags&>(g_battleCommandFlags), bits);
}

} // namespace

void ShowCommand(uint32_t bits)
{
    Change(g_battleCommandFlags.visible, bits, true);
}

void HideCommand(uint32_t bits)
{
    Change(g_battleCommandFlags.visible, bits, false);
}

void EnableCommand(uint32_t bits)
{
    Change(g_battleCommandFlags.enabled, bits, true);
}

void DisableCommand(uint32_t bits)
{
    Change(g_battleCommandFlags.enabled, bits, false);
}

void SetCommandPressed(uint32_t bits, bool on)
{
    Change(g_battleCommandFlags.pressed, bits, on);
}
