#pragma once
// A siege attacker's trebuchet, once at the start of each of its turns: the player taps a
// marked wall, drawbridge or catapult, or lets the battle AI aim. Under Auto the trebuchet
// keeps firing at the cell the player chose last until that target is destroyed.

#include <cstdint>

#include "battle/BattleState.h"

class CSiegeBattleField;
class CTrebuchet;

class CTrebuchetState : public CBattleState {
public:
    explicit CTrebuchetState(CBattleHumanSide* owner) : CBattleState(owner) {}

    void Run() override;
    bool Serialize(CStream& stream) override;
    void Finish() override;
    int32_t GetKind() const override { return kStateTrebuchet; }
    void OnRefresh() override;
    void OnCellTap(uint8_t cell) override;
    void OnCommand(uint32_t command) override;
    void OnCommandSelected(uint32_t command) override { (void)command; }

    void ShowTargets();
    bool HasTargetAt(uint8_t cell) const { return HasMarkerAt(cell); }
    // The target on the aim cell is destroyed.
    bool IsAimSpent() const;
    void Fire();

    CSiegeBattleField* field = nullptr;
    CTrebuchet* trebuchet = nullptr;
    // Automatic aim switched on while waiting: the wait loop lets the battle AI fire.
    uint8_t aiToFire = 0;

private:
    bool TakeTrebuchet();
};
