#pragma once
// A siege defender's catapults, each working one once at the start of each of its turns
// while enemy squads are within reach: the player taps a cell within reach and taps it
// again to shoot, or lets the battle AI aim.

#include <cstdint>

#include "battle/BattleState.h"

class CCatapult;
class CSiegeBattleField;

class CCatapultState : public CBattleState {
public:
    static constexpr int32_t kTowers = 4;

    explicit CCatapultState(CBattleHumanSide* owner);

    void Run() override;
    // One aim byte per tower index below the catapult list's size, 0 for a tower without a
    // catapult, so the stored form keeps its length.
    bool Serialize(CStream& stream) override;
    void Finish() override;
    int32_t GetKind() const override { return kStateCatapult; }
    void CancelSelection() override;
    void OnCellTap(uint8_t cell) override;
    void OnCellTapSelected(uint8_t cell) override;
    void OnCommand(uint32_t command) override;
    void OnCommandSelected(uint32_t command) override;

    void NextCatapult();
    bool ShowAim();
    void Shoot();
    bool IsValidTarget(uint8_t cell) const;
    int32_t CountWorkingBefore(int32_t n) const;

    uint8_t busy = 0;
    uint8_t nextTower = 0;
    CCatapult* catapult = nullptr;
    CSiegeBattleField* field = nullptr;

private:
    // Steps of the run after the first catapult is up: the wait and the clean-up.
    void WaitAndClear();
};
