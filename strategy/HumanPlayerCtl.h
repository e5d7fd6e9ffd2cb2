#pragma once
// The controller of a player at the device. It turns the screens' input (province taps and
// selections, map panel buttons, menu entries, castle window buttons) into game actions,
// asking the player through UI requests where an action needs agreement or shows a
// result. Its main phase is a wait: the turn's notices, then engine frames until the
// player ends the turn, is eliminated or the game is left.

#include "core/CString.h"
#include "strategy/PlayerCtl.h"
#include "strategy/UiRequests.h"

class CHumanPlayerCtl : public CPlayerCtl {
public:
    // Province command bits of the castle window.
    static constexpr uint32_t kCmdComplete = 1;
    static constexpr uint32_t kCmdRepair = 2;
    static constexpr uint32_t kCmdDemolish = 4;
    static constexpr uint32_t kCmdMoat = 8;
    static constexpr uint32_t kCmdCatapult = 16;
    static constexpr uint32_t kCmdWalls = 32;
    static constexpr uint32_t kCmdMarket = 64;
    static constexpr uint32_t kCmdBank = 128;
    static constexpr uint32_t kCmdTavern = 256;
    static constexpr uint32_t kCmdGuild = 512;
    static constexpr uint32_t kCmdMetalMine = 1024;
    static constexpr uint32_t kCmdStoneMine = 2048;

    // Session state bit: a human player waits for input.
    static constexpr uint32_t kStateWaiting = 16;

    explicit CHumanPlayerCtl(CPlayer* player);
    ~CHumanPlayerCtl() override;

    bool IsHuman() const override { return true; }
    bool Serialize(CStream& stream) override;
    void OnSelectProvince(uint8_t index) override;
    void OnTapProvince(uint8_t index) override;
    void OnMapCommand(int32_t code) override;
    void OnMenuCommand(int32_t code) override;
    bool ShowsActionIcons() const override { return true; }
    bool PrepareTurn() override;
    bool PlayTurn() override;
    void RequestEndTurn() override { endTurnRequested = 1; }
    bool IsTurnRunning() const override { return prepared != 0 && endTurnRequested == 0; }
    void ApplyLevel() override;
    bool OnDiplomacyProposal(int32_t proposal, CPlayer* proposer) override;
    void OnDiplomacyAccepted(int32_t response, int32_t proposal, CPlayer* other) override;
    void OnDiplomacyDeclined(int32_t response, CPlayer* other) override;
    // The third argument confirms the attack: no question is asked but the end-turn
    // question before taking a neutral province.
    void AttackProvince(CProvince* province, uint8_t quick, uint8_t confirmed) override;
    void OnCastleBuilt(CProvince* province) override;
    void OnCastleCompleted(CProvince* province) override;
    void OnMarketBuilt(CProvince* province) override;
    void OnBankBuilt(CProvince* province) override;
    void OnMetalMineBuilt(CProvince* province) override;
    void OnStoneMineBuilt(CProvince* province) override;
    void ProcessPendingTheft() override;
    void ShowRandomEvent(RandomEventOutcome& outcome) override;
    void OfferVolunteers(CProvince* province, CSquad& squad, const CResourceSet& cost) override;
    void OnProvinceAttacked(CArmy* attackers, CProvince* province, uint8_t& giveUp, uint8_t& quick) override;
    void OnDefenceResult(bool defenderWon, CPlayer* attacker, CProvince* province, const CArmy& attackerLosses,
                         const CArmy& defenderLosses, int32_t experience) override;

    // A castle-window button (a province command bit) on the selected province.
    void OnProvinceCommand(uint32_t bit);
    void AskSkills();
    void FireControllerNotice();

    // --- Orders and notices (the selected province unless one is passed) ---
    void AskScout();
    void AskDecease();
    void AskRobbery();
    void ShowRobberyResult();
    void AskRecruit();
    void AskTransfer();
    void AskTrade();
    void AskBuildCastle(CProvince* province);
    void ShowCastleInfo(CProvince* province);
    void AskCompleteCastle(CProvince* province);
    void AskRepairCastle(CProvince* province);
    void AskDemolishCastle(CProvince* province);
    void AskDigMoat(CProvince* province);
    void AskAddCatapult(CProvince* province);
    void AskAddWalls(CProvince* province);
    void AskAddBuilding(CProvince* province, uint8_t flag);
    // The attack question (the trebuchet price for a standing castle, then the invasion
    // window); the quick-battle choice goes to `quick`.
    bool AskAttack(CProvince* province, uint8_t& quick);

    uint8_t robberyResultPending = 0;
    CString robbedPlayerName;
    int32_t stolenAmount = 0;
    int32_t robberyExperience = 0;
    uint8_t robberySucceeded = 0;
    uint8_t endTurnRequested = 0;
    CastleInfoRequest castleInfo; // the castle window reads it after its request returned

private:
    void MoveAction();
    void OperationAction();
    void CastleAction();
    // Clears the end request, then runs engine frames until the turn is ended, the player
    // is stopped or the game is left.
    void WaitForEndOfTurn();
    void NoticeBuilt(CProvince* province, const char* key);
    // A castle work of one turn (moat, catapult, walls) at its price less the builder's
    // discount, carried out when affordable and confirmed.
    template <typename Work>
    void AskCastleWork(CProvince* province, int32_t id, const CResourceSet& price, Work work);
    // Moves the campaign army into the province (with the army-move notice).
    void MarchInto(CProvince& province);
};

// The end-turn question; true at once when confirmations are off.
bool ConfirmEndTurn();
// A message with a title key, a text already made, a button code and a sound path.
uint32_t ShowMessage(const char* titleKey, const CString& text, uint32_t buttons, const char* sound);
// The localized text of a key.
CString LocalizedText(const char* key);
// What defends a province: its garrison, plus its owner's campaign army standing there,
// slot by slot.
void GatherDefenders(const CProvince& province, CArmy& out);
