#pragma once
// The human side played by the battle AI while Auto is pressed, and one squad's order
// carried out for the turn state. It hands back to the turn state when the player must give
// orders or released Auto.

#include <cstdint>

#include "battle/SquadOrderState.h"

class CAutoState : public CSquadOrderState {
public:
    static constexpr uint8_t kWholeSide = 255;

    explicit CAutoState(CBattleHumanSide* owner) : CSquadOrderState(owner) {}

    void Run() override;
    // The index of the squad played alone; a load refuses one outside the own army.
    bool Serialize(CStream& stream) override;
    void Finish() override;
    int32_t GetKind() const override { return kStateAuto; }
    void OnCommand(uint32_t command) override;
    void OnCommandSelected(uint32_t command) override { OnCommand(command); }

    void PlayTurn();
    void PlaySquad(CSquad* played);
    // Stops the running orders after the squad in hand.
    void Abort();

    uint8_t squadIndex = kWholeSide;

private:
    // Chooses and runs the orders of the own squads that shoot (or do not); false when an
    // abort stopped them.
    bool PlaySquadsThatShoot(bool shoot);
};
