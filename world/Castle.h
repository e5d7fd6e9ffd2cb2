#pragma once
// The castle of a province: condition, moat, fortified walls, catapults, buildings, the
// strengths of its gate and wall segments, and at most one construction under way.

#include <cstdint>

class CPlayer;
class CProvince;
class CStream;

class CCastle {
public:
    // Pending constructions (a bit set of their own).
    static constexpr uint32_t kBuildCastle = 1;
    static constexpr uint32_t kRepair = 2;
    static constexpr uint32_t kComplete = 4;
    static constexpr uint32_t kMoat = 8;
    static constexpr uint32_t kCatapult = 16;
    static constexpr uint32_t kFortWalls = 32;
    static constexpr uint32_t kMarket = 64;
    static constexpr uint32_t kBank = 128;
    static constexpr uint32_t kTavern = 256;
    static constexpr uint32_t kGuild = 512;
    static constexpr uint32_t kMetalMine = 1024;
    static constexpr uint32_t kStoneMine = 2048;
    static constexpr uint32_t kNone = 0x8000;

    // Building flags.
    static constexpr uint8_t kHasMarket = 1;
    static constexpr uint8_t kHasBank = 2;
    static constexpr uint8_t kHasTavern = 4;
    static constexpr uint8_t kHasGuild = 8;
    static constexpr uint8_t kHasMetalMine = 16;
    static constexpr uint8_t kHasStoneMine = 32;

    static constexpr int32_t kSegments = 4;
    static constexpr uint8_t kMaxGuildLevel = 4;
    static constexpr uint8_t kMaxPackedCatapults = 7;

    // Every field 0; the province stays.
    void Reset();
    // (kNone, 0, 0) cancels what is pending.
    void StartConstruction(uint32_t code, uint8_t turns, uint8_t gain);
    // Start of the owner's turn: completes a construction whose turns have run out.
    void UpdateConstruction(CPlayer* owner);
    // End of the owner's turn: builds or repairs, then counts a turn down.
    void AdvanceTurn(CPlayer* owner);
    // Applies the pending construction, tells the owner's controller and adds its report
    // line. Nothing while the owner has no controller.
    void CompleteConstruction(CPlayer* owner);

    // Raises the gate and segments to what the condition allows; never lowers them.
    void RebuildStructures();
    // After a siege: the condition the surviving structures allow.
    void ConditionFromStructures();
    bool HasBreach() const;

    void PackFlags();
    void UnpackFlags();
    // 22 bytes; the packed flags and the province are not part of it.
    void Serialize(CStream& stream);

    // Full strengths from the structure descriptions under "/Objects/Battle/".
    static int32_t FullGateStrength();
    static int32_t FullWallStrength();
    static int32_t FullFortWallStrength();

    uint8_t packedFlags = 0; // 2 moat, 4 fortified walls, catapults × 8
    uint8_t buildings = 0;
    uint8_t condition = 0;   // 0..100 percent
    uint8_t capital = 0;
    uint8_t moat = 0;
    uint8_t fortifiedWalls = 0;
    uint32_t pending = 0;    // 0 (after a reset) and kNone mean nothing pending
    uint8_t turnsLeft = 0;
    uint8_t gain = 0;
    uint8_t catapults = 0;
    uint8_t guildLevel = 0;
    uint8_t segments[kSegments] = {0, 0, 0, 0};
    uint8_t gate = 0;
    CProvince* province = nullptr;

private:
    int32_t FullSegmentStrength() const;
};
