#pragma once
// A castle catapult on a tower, and the stone it throws.

#include <cstdint>

#include "battle/FieldObjectCodes.h"
#include "world/BattleObject.h"
#include "world/Missile.h"

class CCatapult : public CBattleObject {
public:
    CCatapult(); // name "Catapult", strength from its description (4 when missing)
    bool IsKindOf(uint32_t id) const override { return id == kTypeBattleObject || id == kTypeCatapult; }
    uint32_t TypeId() const override { return kTypeCatapult; }
    void OnDamaged() override;
    void OnDestroyed() override;
    void ReadDescr();

    CMissile missile;      // "/Objects/Battle/Catapult/missile"
    uint8_t aimCell = 0;   // the cell chosen for its next shot
    int32_t unused = 0;
};
