#pragma once
// The controller of a computer player: the strategic AI plays its whole turn inside the
// prepare step, income is scaled by the difficulty, level-ups go into a random skill, and
// an attack stays on the map for a moment.

#include "strategy/PlayerCtl.h"

class CAIPlayerCtl : public CPlayerCtl {
public:
    explicit CAIPlayerCtl(CPlayer* player) : CPlayerCtl(player) {}

    bool IsHuman() const override { return false; }
    void OnSelectProvince(uint8_t index) override { (void)index; }
    void OnTapProvince(uint8_t index) override { (void)index; }
    void OnMapCommand(int32_t code) override { (void)code; }
    void OnMenuCommand(int32_t code) override { (void)code; }
    bool PrepareTurn() override;
    bool PlayTurn() override;
    void RequestEndTurn() override {}
    void ApplyLevel() override;
    void CollectTaxes() override;
    bool OnDiplomacyProposal(int32_t proposal, CPlayer* proposer) override;
    void OnDiplomacyAccepted(int32_t response, int32_t proposal, CPlayer* other) override;
    void OnDiplomacyDeclined(int32_t response, CPlayer* other) override;
    // The quick flag follows the target: automatic unless a human player owns it.
    void AttackProvince(CProvince* province, uint8_t quick, uint8_t resume) override;
    void OnDefenceResult(bool defenderWon, CPlayer* attacker, CProvince* province, const CArmy& attackerLosses,
                         const CArmy& defenderLosses, int32_t experience) override;
};
