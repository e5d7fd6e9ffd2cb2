#pragma once
// A unit type: the numbers, price, texts and bonuses that every squad of the type shares.
// Loaded once from its folder under "/Objects/Units/" by the unit database.

#include <cstddef>
#include <cstdint>

#include "core/CString.h"
#include "core/GrowArray.h"
#include "world/ResourceSet.h"

class CUnitType;

struct UnitBonus {
    const CUnitType* type = nullptr;
    int16_t bonus = 0; // percent: damage × (100 + bonus) / 100
};

class CUnitType {
public:
    static constexpr int32_t kMaxBonuses = 255;

    CUnitType();
    ~CUnitType() = default;
    CUnitType(const CUnitType&) = delete;
    CUnitType& operator=(const CUnitType&) = delete;

    // "descr": [main] and [cost]. False when the text, a section or a cost line is missing,
    // or a value fails its check (which is shown in the error box).
    bool ReadDescr(const CString& path);
    // "unit": first text, display name, extras text.
    void ReadStrings(const CString& path);
    // "bonus": read after every type exists, since it names other types.
    void ReadBonuses(const CString& path);

    int16_t GetMeleeBonus(const CUnitType* other) const;
    int16_t GetRangedBonus(const CUnitType* other) const;
    int32_t GetMeleeBonusCount() const { return m_meleeBonuses.GetSize(); }
    int32_t GetRangedBonusCount() const { return m_rangedBonuses.GetSize(); }

    const CString& GetInternalName() const { return internalName; }
    const CString& GetDisplayName() const { return displayName; }
    uint8_t GetMeleeAttack() const { return melee & 0x0F; }
    uint8_t GetMeleeStrikes() const { return melee >> 4; }
    uint8_t GetRangedAttack() const { return ranged & 0x0F; } // 0: cannot shoot
    uint8_t GetRangedShots() const { return ranged >> 4; }
    uint16_t GetMoveSpeed() const { return moveSpeed; }
    uint8_t GetHitPoints() const { return hitPoints; }
    uint8_t GetBuyQuantity() const { return buyQuantity; }
    uint8_t GetForceCoefficient() const { return forceCoefficient; }
    const CResourceSet& GetCost() const { return cost; }

    CString extrasText;
    CString displayName;
    CString firstText;
    CString internalName;
    uint8_t melee = 0;  // low 4 bits attack, high 4 bits strikes
    uint8_t ranged = 0; // low 4 bits attack, high 4 bits shots
    uint16_t moveSpeed = 0;
    uint8_t hitPoints = 0;
    uint8_t buyQuantity = 0;
    uint8_t forceCoefficient = 0;
    uint32_t ninthValue = 0;
    CResourceSet cost;
    int16_t meleeDefence = 0;  // percent off the melee damage received
    int16_t rangedDefence = 0; // percent off the ranged damage received

private:
    CGrowArray<UnitBonus> m_meleeBonuses;
    CGrowArray<UnitBonus> m_rangedBonuses;
};
