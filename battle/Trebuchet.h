#pragma once
// The attacker's trebuchet: destroyed, it is repaired after a number of rounds.

#include <cstdint>

#include "battle/FieldObjectCodes.h"
#include "world/BattleObject.h"
#include "world/Missile.h"

class CTrebuchet : public CBattleObject {
public:
    CTrebuchet(); // name "Trebuchet", full strength from its description (50 when missing)
    bool IsKindOf(uint32_t id) const override { return id == kTypeBattleObject || id == kTypeTrebuchet; }
    uint32_t TypeId() const override { return kTypeTrebuchet; }
    void OnDamaged() override;
    void OnDestroyed() override;
    void ReadDescr(); // keeps the whole value, also as the full strength

    // The repair step at the start of every round.
    void OnRoundStart();

    CMissile missile;              // "/Objects/Battle/Trebuchet/missile"
    int32_t fullStrength = 0;
    int16_t repairCountdown = -1;  // -1: no repair running
    uint8_t aimCell = 0;
};
