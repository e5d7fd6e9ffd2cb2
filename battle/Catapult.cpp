/*
 * Tower catapult: reads its strength and posts hit and destruction animations.
 */
#include "battle/Catapult.h"

#include "world/BattleEvent.h"

CCatapult::CCatapult() : missile(CString("/Objects/Battle/Catapult"))
{
    name = "Catapult";
    ReadDescr();
}

void CCatapult::ReadDescr()
{
    // Only the low byte is kept: 260 would become 4.
    strength = ReadObjectStrength(name.GetText(), 4) & 0xFF;
}

void CCatapult::OnDamaged()
{
    // Hit animation, then back to standing.
    PostBattleObjectEvent(this, kAnimHit, true);
    PostBattleObjectEvent(this, kAnimStand, false);
}

void CCatapult::OnDestroyed()
{
    PostBattleObjectEvent(this, kAnimDestroyed, false);
}
