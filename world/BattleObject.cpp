/*
 * Changes the strength of damageable battle objects, posting a hit or destroyed animation for each
 * loss, and reads an object's full strength from its description file.
 */
#include "world/BattleObject.h"

#include "core/TextReader.h"
#include "world/BattleEvent.h"

void CBattleObject::SetStrength(int32_t value)
{
    // Only a drop posts an event: a rise or an equal value is just stored.
    if (value < strength) {
        if (value != 0)
            OnDamaged();
        else
            OnDestroyed();
    }
    strength = value;
}

void CBattleObject::Damage(int32_t amount)
{
    if (strength == 0)
        return;
    if (amount < 0)
        amount = 0;
    // Example: strength 5 and amount 8 give 0 and OnDestroyed; amount 3 gives 2 and OnDamaged.
    strength = amount > strength ? 0 : strength - amount;
    if (strength > 0)
        OnDamaged();
    else
        OnDestroyed();
}

void CBattleObject::OnDamaged()
{
    PostBattleObjectEvent(this, kAnimHit, false);
}

void CBattleObject::OnDestroyed()
{
    PostBattleObjectEvent(this, kAnimDestroyed, false);
}

int32_t ReadObjectStrength(const char* name, int32_t defaultValue)
{
    CTextReader reader;
    if (!reader.Open(CString("/Objects/Battle/") + name + "/descr", kTagGameData, CTextReader::kAllFilters))
        return defaultValue;
    return reader.ReadInt(defaultValue);
}
