#pragma once
// The controller of a player at the device. Until its dialogs and waits are built it plays
// no turn of its own: the turn is prepared and ends at once, every command is ignored, and
// attacks and defences follow the computer player's rules.

#include "strategy/PlayerCtl.h"

class CHumanPlayerCtl : public CPlayerCtl {
public:
    explicit CHumanPlayerCtl(CPlayer* player) : CPlayerCtl(player) {}

    bool IsHuman() const override { return true; }
    bool ShowsActionIcons() const override { return true; }
    void OnSelectProvince(uint8_t index) override;
    void OnTapProvince(uint8_t index) override { (void)index; }
    void OnMapCommand(int32_t code) override { (void)code; }
    void OnMenuCommand(int32_t code) override { (void)code; }
    void RequestEndTurn() override { endTurnRequested = 1; }
    bool IsTurnRunning() const override { return prepared != 0 && endTurnRequested == 0; }
    bool PrepareTurn() override;
    bool PlayTurn() override;
    bool OnDiplomacyProposal(int32_t proposal, CPlayer* proposer) override;
    void OnDiplomacyAccepted(int32_t response, int32_t proposal, CPlayer* other) override;
    void OnDiplomacyDeclined(int32_t response, CPlayer* other) override;
    void OnDefenceResult(bool defenderWon, CPlayer* attacker, CProvince* province, const CArmy& attackerLosses,
                         const CArmy& defenderLosses, int32_t experience) override;

    // A castle-window button (a province command bit).
    void OnProvinceCommand(uint32_t bit) { (void)bit; }

    uint8_t endTurnRequested = 0;
};
