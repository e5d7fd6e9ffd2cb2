#pragma once
// The open field: its only objects are obstacles, one layout of "/Rules/Battle/obstacles"
// chosen by the set-up's obstacle seed.

#include <cstdint>

#include "battle/BattleField.h"
#include "core/GrowArray.h"

class CObstacle;

class COpenBattleField : public CBattleField {
public:
    // The battle grid must exist: the obstacles take their cells.
    explicit COpenBattleField(uint8_t seed);
    ~COpenBattleField() override;

    int32_t GetKind() const override { return kOpenField; }
    uint16_t GetObjectCount() const override { return uint16_t(m_obstacles.GetSize()); }
    CBattleObject* GetObject(uint16_t index) const override;
    void OnBeforeFirstRound() override {}
    void OnRoundStart() override {}
    void OnResume() override {}

    // Variant seed mod V of the text. A missing text, no variants or a missing variant give
    // no obstacles; an obstacle on a cell off the inner field or already taken, or a
    // negative count, creates nothing; at most 81 are read.
    void LoadObstacles(uint8_t seed);

    static constexpr int32_t kMaxObstacles = 81;

private:
    void Clear();

    CGrowArray<CObstacle*> m_obstacles; // owned
};
