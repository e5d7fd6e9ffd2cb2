#pragma once
// The controller of a player in the game: every player that is in the game owns exactly one
// (human or computer). The session's turn loop drives the player only through these
// operations, and the screens' commands for the current player reach it through the
// session. This class keeps the state both kinds share (move points, scouted provinces, a
// pending robbery, pending experience, the turn report) and implements the turn steps,
// moves, attacks, covert operations and castle orders that are the same for both.

#include <cstdint>

#include "core/GrowArray.h"
#include "core/Point.h"
#include "world/Army.h"
#include "world/PlayerCtlBase.h"
#include "world/ResourceSet.h"

class CPlayer;
class CProvince;
class CSquad;
class CStream;

// What a random event did, from the roll to its display. Lives for one event step.
struct RandomEventOutcome {
    uint32_t kind = 0; // 0 none, 1 revolt, 2 volunteers, 4 lost taxes, 8 garrison losses
    CProvince* province = nullptr;
    CResourceSet amounts;
    CArmy army;
};

// One signed count per squad slot (recruit orders, transfers).
using SquadCounts = CGrowArray<int32_t>;

class CPlayerCtl : public CPlayerCtlBase {
public:
    // Flag bits.
    static constexpr uint8_t kStop = 1;          // the human wait ends
    static constexpr uint8_t kAttacked = 2;      // attacked this turn
    static constexpr uint8_t kRobberyPending = 4;

    // Tap action codes; bit 7 marks an action that exists but is not possible now.
    static constexpr uint16_t kActDisabled = 128;
    static constexpr uint16_t kActMove = 1;
    static constexpr uint16_t kActAttack = 2;
    static constexpr uint16_t kActTransfer = 4;
    // Operation action codes.
    static constexpr uint16_t kOpScout = 2;
    static constexpr uint16_t kOpDecease = 4;
    static constexpr uint16_t kOpFullTransfer = 8;
    // Castle action codes.
    static constexpr uint16_t kCastleOrders = 1;
    static constexpr uint16_t kCastleRobbery = 2;
    // Map icon kinds.
    static constexpr uint8_t kIconNone = 0;
    static constexpr uint8_t kIconMove = 1;
    static constexpr uint8_t kIconAttack = 2;
    static constexpr uint8_t kIconTransfer = 3;
    static constexpr uint8_t kIconScout = 5;
    static constexpr uint8_t kIconDecease = 6;
    static constexpr uint8_t kIconRobbery = 8;

    static constexpr uint8_t kNoTarget = 255;

    explicit CPlayerCtl(CPlayer* player);
    ~CPlayerCtl() override;

    // The controller of a player of the running game (null when it is out of the game).
    static CPlayerCtl* Of(const CPlayer* player);

    // --- The operations the session and the screens call ---
    virtual bool Serialize(CStream& stream);
    virtual void OnSelectProvince(uint8_t index) = 0;
    virtual void OnTapProvince(uint8_t index) = 0;
    virtual void OnMapCommand(int32_t code) = 0;
    virtual void OnMenuCommand(int32_t code) = 0;
    virtual bool ShowsActionIcons() const { return false; }
    virtual uint8_t GetMovePoints() const { return uint8_t(movePoints); }
    virtual void OnGameStart();
    virtual void BeginTurn();
    virtual void AdvanceProvinceTasks();
    // The player's main phase: the base prepares the turn.
    virtual bool PrepareTurn();
    // Resumes a turn restored from a save.
    virtual bool PlayTurn();
    virtual void RequestEndTurn() = 0;
    virtual void EndTurn();
    virtual bool IsTurnRunning() const { return prepared != 0; }
    virtual bool CanLevelUp() const;
    // ApplyLevel: the base's (the hero's level follows its experience).
    virtual void CollectTaxes();
    virtual void ArriveRecruits();
    virtual void ArriveProvinceRecruits(CArmy& garrison, CArmy& report);
    virtual void RandomEvent();
    virtual bool OnDiplomacyProposal(int32_t proposal, CPlayer* proposer) = 0;
    virtual void OnDiplomacyAccepted(int32_t response, int32_t proposal, CPlayer* other) = 0;
    virtual void OnDiplomacyDeclined(int32_t response, CPlayer* other) = 0;
    virtual void AttackProvince(CProvince* province, uint8_t quick, uint8_t resume);
    // OnCastleBuilt .. OnStoneMineBuilt: the base's.
    void OnCastleChanged(CProvince* province) override;
    virtual void ProcessPendingTheft();
    virtual void ShowRandomEvent(RandomEventOutcome& outcome) { (void)outcome; }
    virtual void OfferVolunteers(CProvince* province, CSquad& squad, const CResourceSet& cost);
    // A computer defender lets every battle be resolved automatically.
    virtual void OnProvinceAttacked(CArmy* attackers, CProvince* province, uint8_t& giveUp, uint8_t& quick);
    virtual void OnDefenceResult(bool defenderWon, CPlayer* attacker, CProvince* province, const CArmy& attackerLosses,
                                 const CArmy& defenderLosses, int32_t experience) = 0;
    virtual void Reserved() {}

    // --- Income and counts over the player's provinces ---
    CResourceSet ProvinceIncome(int32_t province) const;
    CResourceSet TotalIncome() const;
    int32_t SumProduction(int32_t resource) const;
    int16_t CountProvinces() const;
    int16_t CountCastles() const;
    int16_t CountMarkets() const;
    int32_t SumProvinceGold() const;
    uint8_t GarrisonSharePercent(const CProvince& province, int32_t squad) const;

    // --- Province actions, moves, attack and conquest ---
    void ComputeMoveRange();
    bool IsReachable(const CProvince& province) const;
    // Null means the selected province.
    uint16_t TapActionCode(const CProvince* province) const;
    uint16_t OperationActionCode(const CProvince* province) const;
    uint16_t CastleActionCode(const CProvince* province) const;
    uint8_t ActionKindFor(const CProvince* province) const;
    bool IsProvinceDefended(const CProvince& province) const;
    bool BordersProvince(const CProvince& province) const;
    void MoveArmyTo(CProvince* province);
    void MoveArmyTowards(CProvince* target);
    void TransferUnits(CProvince* province, const SquadCounts& counts);
    void TakeGarrisonIntoArmy();
    void SetGarrisonCounts(CProvince* province, const SquadCounts& counts);
    void SetArmyRecruits(const SquadCounts& counts);
    void Retreat(CProvince* province, CArmy& army);
    void TakeProvince(CProvince* province);
    void ConquerPlayer(CProvince* capital);

    // --- Covert operations and castle orders; callers check conditions and prices ---
    bool IsScouted(const CProvince& province) const;
    bool CanScout(const CProvince& province) const;
    bool CanDecease(const CProvince& province) const;
    bool CanRobbery(const CProvince& province) const;
    bool Scout(CProvince* province);
    bool Decease(CProvince* province, int16_t raiders, CArmy& losses);
    void Robbery(CPlayer* target, int16_t raiders);
    bool ResolveTheft(CPlayer* victim, int32_t attempts, int32_t& amount);
    void BuildCastle(CProvince* province, const CResourceSet& cost);
    void CompleteCastle(CProvince* province, const CResourceSet& cost, uint8_t turns);
    void RepairCastle(CProvince* province, const CResourceSet& cost);
    void DemolishCastle(CProvince* province, const CResourceSet& refund);
    void DigMoat(CProvince* province, const CResourceSet& cost, uint8_t turns);
    // False, with nothing paid, when the castle already has the most catapults it can hold.
    bool AddCatapult(CProvince* province, const CResourceSet& cost, uint8_t turns);
    void AddWalls(CProvince* province, const CResourceSet& cost, uint8_t turns);
    void AddBuilding(CProvince* province, uint8_t flag, const CResourceSet& cost, uint8_t turns);
    void RevealAllProvinces();

    uint8_t flags = 0;
    uint8_t prepared = 0;
    int16_t movePoints = 0;
    CGrowArray<uint8_t> scouted;       // province indices scouted this turn
    CPlayer* robberyTarget = nullptr;  // while kRobberyPending is set
    int16_t robberyRaiders = 0;
    int32_t stolenTotal = 0;           // gold stolen from this player since its turn began
    int32_t pendingExperience = 0;     // granted at the next PrepareTurn
    uint8_t lastTarget = kNoTarget;
    uint8_t repeatCount = 0;
    uint32_t aiMemo = 0;               // a player index the strategic AI keeps; not saved

protected:
    CPlayer& Player() const { return *GetPlayer(); }
    // The map point of a province (its castle point) for the army-move hook.
    static Point MapPoint(const CProvince& province);
    CProvince* ArmyProvince() const;
    CProvince* CapitalProvince() const;
    void SwapDefence(CPlayer& owner, CProvince& province);
};
