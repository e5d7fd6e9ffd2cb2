/*
 * Gives the trebuchet its strength from its description and, once it is destroyed, counts rounds
 * down until its full strength returns.
 */
#include "battle/Trebuchet.h"

#include "battle/BattleRules.h"
#include "world/BattleEvent.h"

CTrebuchet::CTrebuchet() : missile(CString("/Objects/Battle/Trebuchet"))
{
    name = "Trebuchet";
    ReadDescr();
}

void CTrebuchet::ReadDescr()
{
    strength = ReadObjectStrength(name.GetText(), 50);
    fullStrength = strength;
}

void CTrebuchet::OnDamaged()
{
    PostBattleObjectEvent(this, kAnimHit, true);
    PostBattleObjectEvent(this, kAnimStand, false);
}

void CTrebuchet::OnDestroyed()
{
    PostBattleObjectEvent(this, kAnimDestroyed, true);
    repairCountdown = g_battleRules.TrebuchetRepairRounds();
}

void CTrebuchet::OnRoundStart()
{
    // Example with 2 repair rounds: the first start goes 2 to 1, the next 1 to 0, and the third
    // restores strength and leaves -1.
    if (repairCountdown < 0)
        return;
    if (repairCountdown == 0) {
        strength = fullStrength;
        PostBattleObjectEvent(this, kAnimStand, false);
    }
    --repairCountdown;
}
