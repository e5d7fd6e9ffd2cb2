#pragma once
// The human side's deployment: its zone is highlighted, the player moves squads to free
// cells of it, may split a squad in two or join two of one unit type (when the preferences
// allow splitting), and ends it with Start.

#include <cstdint>

#include "battle/BattleState.h"

class CDeployState : public CBattleState {
public:
    static constexpr int32_t kModeMove = 0;
    static constexpr int32_t kModeSplit = 1;
    static constexpr int32_t kModeJoin = 2;

    explicit CDeployState(CBattleHumanSide* owner) : CBattleState(owner) {}

    void Run() override;
    bool Serialize(CStream& stream) override;
    void Finish() override { Run(); }
    int32_t GetKind() const override { return kStateDeploy; }
    void OnRefresh() override;
    void CancelSelection() override;
    void OnCellTap(uint8_t cell) override;
    void OnCellTapSelected(uint8_t cell) override;
    void OnCommand(uint32_t command) override;
    void OnCommandSelected(uint32_t command) override;

    void MarkDeployZone();
    void SelectSquad(CSquad* chosen);
    void UpdateSelectionCommands();
    bool CanSplit() const;
    bool CanJoin() const;
    bool IsPickable(const CSquad* other) const;
    bool IsDeployCell(uint8_t cell) const;
    void ShowMarkers();
    void Execute();
    void MoveSquad();
    void SelectNext();
    void SplitSquad();
    void JoinSquad();

    CSquad* squad = nullptr; // the deployed squad, carrying the cursor
    int32_t subMode = kModeMove;
    uint8_t targetCell = 0;

private:
    // Another own squad with units that the deployed squad may join.
    bool IsJoinPartner(const CSquad* other) const;
};
