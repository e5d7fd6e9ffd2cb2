#pragma once
// A rock, tree or the like on the open field: it blocks its cell for the whole battle and
// takes no damage (its strength is 0).

#include "battle/FieldObjectCodes.h"
#include "world/BattleObject.h"

class CObstacle : public CBattleObject {
public:
    CObstacle() = default;
    bool IsKindOf(uint32_t id) const override { return id == kTypeBattleObject || id == kTypeObstacle; }
    uint32_t TypeId() const override { return kTypeObstacle; }
    void OnDamaged() override {}
    void OnDestroyed() override {}
};
