#pragma once
// The human side's turn: the player picks an own squad, gives it an order by taps (move to
// a cell, attack an enemy in melee, from a chosen side in expert mode, or shoot at it) and
// has it carried out; Guard ends a squad's turn, Auto hands the turn to the automatic play.

#include <cstdint>

#include "battle/SquadOrderState.h"

class CTurnState : public CSquadOrderState {
public:
    explicit CTurnState(CBattleHumanSide* owner) : CSquadOrderState(owner) {}

    void Run() override;
    // The done flag, then the selected squad's index in the own army. A load refuses an
    // index outside the army.
    bool Serialize(CStream& stream) override;
    void Finish() override;
    int32_t GetKind() const override { return kStateTurn; }
    void OnRefresh() override;
    void CancelSelection() override;
    void OnCellTap(uint8_t cell) override;
    void OnCellTapSelected(uint8_t cell) override;
    void OnCommand(uint32_t command) override;
    void OnCommandSelected(uint32_t command) override;

    bool IsPickable(const CSquad* other) const;
    bool IsTargetable(const CSquad* other) const;
    void SetTarget(CSquad* own, uint8_t cell);
    void SelectSquad(CSquad* chosen);
    void SelectNextSquad();
    void RenewFinishedOrder();
    void ShowSquadMarkers(CSquad* shown);
    void ShowMeleeMarkers(CSquad* shown);
    void ShowRangedMarkers(CSquad* shown);
    void ShowMoveMarker(CSquad* shown);

private:
    // Steps shared by Run and Finish: the commands, the wait and the clean-up.
    void Interact(bool restored);
    void AfterSquadPlayed();
    void Command(uint32_t command, bool withSelection);
};
