#pragma once
// What the logic asks of the screens: a request id and a record. The sender builds the
// record with every answer at 0 (declined) and sends it with CGameSession::RequestUI; a
// screen that handles the id writes the answer back before the call returns, so an
// unhandled request reads as declined.

#include <cstdint>

#include "core/CString.h"
#include "core/GrowArray.h"
#include "world/Army.h"
#include "world/Requests.h" // OperationRequest, MessageRequest
#include "world/ResourceSet.h"

class CCastle;
class CHero;
class CPlayer;
class CProvince;

enum UiRequestId : int32_t {
    kUiReqReport = 0,
    kUiReqBuildCastle = 1,
    kUiReqCastleInfo = 2,
    kUiReqDemolishCastle = 3,
    kUiReqCompleteCastle = 4,
    kUiReqRepairCastle = 5,
    kUiReqDigMoat = 6,
    kUiReqAddCatapult = 7,
    kUiReqAddWalls = 8,
    kUiReqAddBuilding = 9,
    // 10, 11 and 12 are never sent.
    kUiReqRecruit = 13,
    kUiReqSkills = 14,
    kUiReqTransfer = 15,
    kUiReqTrading = 16,
    kUiReqTaxes = 17,
    kUiReqDecease = 18,
    kUiReqDeceaseFailure = 19,
    kUiReqDeceaseSuccess = 20,
    kUiReqRobbery = 21,
    kUiReqRobberyEmpty = 22,
    kUiReqRobberyFailure = 23,
    kUiReqRobberySuccess = 24,
    kUiReqScout = 25,
    kUiReqScoutFailure = 26,
    kUiReqScoutSuccess = 27,
    kUiReqNotEnoughResources = 28,
    kUiReqBattleResult = 29,
    kUiReqPlayerTurn = 30,
    kUiReqRandomEvent = 31,
    kUiReqDiplomacy = 32,
    kUiReqInvasion = 33,
    kUiReqDefence = 34,
    kUiReqMessage = 35,
    kUiReqPrepareTrebuchet = 36,
    kUiReqVolunteers = 37,
};

constexpr int32_t kUiRequestCount = 38;

// Requests 1, 4-9 and 36: a price to confirm.
struct CostConfirmRequest {
    uint8_t affordable = 0;
    uint8_t value1 = 0; // 1: turns; 4: percent missing; 5: condition; 6-9: turns
    uint8_t value2 = 0; // 4: turns
    CResourceSet cost;
    CResourceSet left;  // the treasury after paying; only when affordable
    uint8_t confirmed = 0; // answer
    int32_t value3 = 0; // 1: percent per turn; 9: the building flag
};

// Request 2; kept in the human controller, since its window stays open.
struct CastleInfoRequest {
    CProvince* province = nullptr;
    uint8_t index = 0;
    CCastle* castle = nullptr;
};

// Request 3.
struct DemolishRequest {
    CResourceSet refund;
    uint8_t confirmed = 0; // answer
};

// Request 13. The arrays hold one value per squad slot; a screen writes no further.
struct RecruitOrder {
    CResourceSet resources;
    CPlayer* player = nullptr;
    CArmy* army = nullptr;
    CGrowArray<int32_t> pending;  // in and answer
    CGrowArray<int32_t> purchase;
    uint8_t confirmed = 0;        // answer
};

// Request 14.
struct SkillsRequest {
    CString name;
    int16_t level = 0;
    int32_t experience = 0;
    uint8_t battle = 0;  // in and answer
    uint8_t builder = 0; // in and answer
    uint8_t stealth = 0; // in and answer
    uint8_t points = 0;
    CHero* hero = nullptr;
    uint8_t confirmed = 0; // answer
};

// Request 15. A change moves units from the garrison to the army (negative: back).
struct TransferRequest {
    CArmy* army = nullptr;
    CArmy* garrison = nullptr;
    CProvince* province = nullptr;
    CGrowArray<int32_t> changes; // answer, one per squad slot
    uint8_t confirmed = 0;       // answer
};

// Request 16.
struct TradingRequest {
    CResourceSet resources; // in: the treasury; answer: the treasury after the trades
    CPlayer* player = nullptr;
    uint8_t confirmed = 0;  // answer
};

// Request 17 (nothing sends it).
struct TaxesRequest {
    int32_t taxRate = 0; // in and answer
    int32_t baseIncome = 0;
    uint8_t confirmed = 0; // answer
};

// Request 20.
struct DeceaseResult {
    CString provinceName;
    CArmy* losses = nullptr;
    int32_t experience = 0;
};

// Request 21.
struct RobberyRequest {
    CString targetName;
    CHero* ownHero = nullptr;
    CHero* targetHero = nullptr;
    CResourceSet resources;
    int16_t raiders = 0;   // answer
    int32_t raiderPrice = 0; // gold of one raider: the window's divisor of the treasury's gold
    uint8_t confirmed = 0; // answer
};

// Request 24: the robbery fields of the human controller.
struct RobberyResult {
    CString name;
    int32_t stolen = 0;
    int32_t experience = 0;
    uint8_t succeeded = 0;
};

// Request 25.
struct ScoutRequest {
    CString provinceName;
    CString ownerName;
    int16_t chance = 0;
    CResourceSet cost;
    uint8_t confirmed = 0; // answer
};

// Request 27.
struct ScoutReport {
    CString provinceName;
    CArmy* army = nullptr;
    CCastle* castle = nullptr; // null without a castle
};

// Request 28.
struct NotEnoughResourcesRequest {
    int32_t operation = 0; // 0 assassination, 1 robbery, 2 scouting
    CResourceSet cost;
};

// Request 29.
struct BattleResultRequest {
    uint8_t won = 0;
    CArmy ownLosses;
    CArmy enemyLosses;
    int32_t experience = 0;
};

// Request 30.
struct PlayerTurnRequest {
    uint8_t severalHumans = 0;
    CPlayer* player = nullptr;
    int32_t finished = 0; // always 0 from the session
};

// Request 31.
struct RandomEventRequest {
    CString playerName;
    CString provinceName;
    int32_t kind = 0;
    CResourceSet resources;
    CArmy army;
};

// Request 32 (nothing sends it).
struct DiplomacyRequest {
    uint8_t answer = 0; // answer
    CString proposerName;
    int32_t proposal = 0;
};

// Requests 33 and 34.
struct InvasionRequest {
    uint8_t answer = 0; // answer: attack, or fight
    uint8_t quick = 0;  // answer: the quick-battle choice
    uint8_t castle = 0;
    CString provinceName;
    CString ownerName;
    CArmy* attackers = nullptr;
    CArmy* defenders = nullptr; // null when the attacker has not scouted the province
    uint8_t quickAllowed = 0;
};

// Request 37.
struct VolunteersRequest {
    uint8_t answer = 0; // answer
    CString provinceName;
    CResourceSet cost;
    CArmy offered;
};
