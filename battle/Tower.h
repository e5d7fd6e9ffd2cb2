#pragma once
// A castle tower: a catapult may stand on its cell.

#include <cstdint>

#include "battle/FieldObjectCodes.h"
#include "world/BattleObject.h"

class CTower : public CBattleObject {
public:
    CTower(); // name "Tower", strength 0, no description
    bool IsKindOf(uint32_t id) const override { return id == kTypeBattleObject || id == kTypeTower; }
    uint32_t TypeId() const override { return kTypeTower; }
    void OnDamaged() override;
    void OnDestroyed() override;
};

// The i-th tower cell of the battle rules, 0 past the list.
uint8_t GetTowerCell(int32_t i);
