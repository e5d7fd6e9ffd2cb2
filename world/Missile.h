#pragma once
// The projectile that a shooting squad or a siege engine carries. It reads its description
// from its owner's folder; the battle library flies it.

#include <cstdint>

#include "world/BattleObject.h"

class CMissile : public CBattleObjectBase {
public:
    CMissile(); // name "missile", both description values 1
    // Reads the description "<folder>/missile".
    explicit CMissile(const CString& folder);
    ~CMissile() override = default;

    bool IsKindOf(uint32_t id) const override { return id == kTypeMissile; }
    uint32_t TypeId() const override { return kTypeMissile; }

    // A new missile of the same kind with the same name and description values; null when
    // out of memory.
    virtual CMissile* Clone() const;
    // Takes the other missile's name and description values.
    void CopyFrom(const CMissile& other);
    // The first two value lines of "<folder>/missile": play mode and speed, each 1 when
    // missing (also when the description is).
    void ReadDescr(const CString& folder);

    uint8_t playMode = 1; // play mode of its flight
    uint8_t speed = 1;    // cell widths per flight step
};
