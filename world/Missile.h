#pragma once
// The projectile that a shooting squad or a siege engine carries. The battle library (not
// built yet) reads its description and flies it; the world only owns and copies it.

#include <cstdint>

#include "world/BattleObject.h"

class CMissile : public CBattleObjectBase {
public:
    CMissile(); // name "missile", both description values 1
    ~CMissile() override = default;

    bool IsKindOf(uint32_t id) const override { return id == kTypeMissile; }
    uint32_t TypeId() const override { return kTypeMissile; }

    // A new missile of the same kind with the same name and description values; null when
    // out of memory.
    virtual CMissile* Clone() const;
    // Takes the other missile's name and description values.
    void CopyFrom(const CMissile& other);

    uint8_t playMode = 1; // play mode of its flight
    uint8_t speed = 1;    // cell widths per flight step
};
