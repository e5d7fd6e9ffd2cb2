#pragma once
// A player's hero: three skills, a level, experience and a standing with the people. The
// hero is embedded in its player record and never outlives it.

#include <cstdint>

#include "core/CString.h"
#include "world/FractionValue.h"

class CPlayer;
class CStream;

class CHero {
public:
    // Skills above this are cut when they come from mission or save data: a builder's
    // castle repair step (skill × 5 + 15) still fits a byte, and level thresholds stay
    // finite.
    static constexpr uint8_t kMaxSkill = 47;

    // Copies everything but the level and the standing's denominator.
    void Assign(const CHero& other);
    // Adds the experience (the sum stops at the 32-bit limits); a pending level-up is handed
    // to the owner's controller when there is one.
    void AddExperience(int32_t amount);
    // 16 bytes: skills, level, hero value, standing, experience. The name is not part of it.
    void Serialize(CStream& stream);

    // The experience of the next level-up (INT32_MAX when none can be reached).
    int32_t GetNextLevelExperience() const;
    // Level-ups earned and not yet taken.
    int32_t GetPendingLevelUps() const;

    static uint8_t CapSkill(uint8_t skill) { return skill > kMaxSkill ? kMaxSkill : skill; }

    CString name;
    CPlayer* owner = nullptr;
    uint8_t battle = 2;
    uint8_t builder = 2;
    uint8_t stealth = 2;
    uint8_t level = 1;
    int32_t heroValue = 0; // 2 selects the second start standing
    FractionValue standing;
    int32_t experience = 0;
};
