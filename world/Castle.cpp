/*
 * Keeps a castle's condition, its gate and wall-segment strengths, its construction order and its
 * extras. Condition, from 0 to 100, and the structures are derived from each other:
 * RebuildStructures spreads the condition over the gate and segments, only ever raising them, and
 * ConditionFromStructures sums them back. StartConstruction sets an order, AdvanceTurn adds gain
 * or repair and counts the turns down, and UpdateConstruction completes the order once no turns
 * remain, telling the owner's controller and filing a report.
 */
#include "world/Castle.h"

#include "core/Stream.h"
#include "world/BattleObject.h"
#include "world/LocaleText.h"
#include "world/Player.h"
#include "world/PlayerCtlBase.h"
#include "world/Province.h"
#include "world/ReportList.h"
#include "world/StreamUtil.h"

namespace {

// Sums of condition points are taken wide and capped, so a large gain or skill can never
// wrap the condition backwards.
uint8_t AddCondition(uint8_t condition, int32_t points)
{
    int32_t sum = int32_t(condition) + points;
    if (sum > 100)
        sum = 100;
    return uint8_t(sum < 0 ? 0 : sum);
}

int32_t Min(int32_t a, int32_t b)
{
    return a < b ? a : b;
}

} // namespace

int32_t CCastle::FullGateStrength()
{
    // The mask keeps the value inside the byte that the gate and segments are stored in.
    return ReadObjectStrength("Gates", 0) & 0xFF;
}

int32_t CCastle::FullWallStrength()
{
    return ReadObjectStrength("Wall", 0) & 0xFF;
}

int32_t CCastle::FullFortWallStrength()
{
    return ReadObjectStrength("FortWall", 0) & 0xFF;
}

int32_t CCastle::FullSegmentStrength() const
{
    return fortifiedWalls ? FullFortWallStrength() : FullWallStrength();
}

void CCastle::Reset()
{
    // Every field returns to its default except the link to the province.
    CProvince* keep = province;
    *this = CCastle();
    province = keep;
}

void CCastle::StartConstruction(uint32_t code, uint8_t turns, uint8_t gainPerTurn)
{
    pending = code;
    turnsLeft = turns;
    gain = gainPerTurn;
}

void CCastle::UpdateConstruction(CPlayer* owner)
{
    // AdvanceTurn counts turnsLeft down; completion follows on the first update after it reaches
    // 0.
    if (pending != kNone && turnsLeft == 0)
        CompleteConstruction(owner);
}

void CCastle::AdvanceTurn(CPlayer* owner)
{
    if (pending == kBuildCastle || pending == kRepair || pending == kComplete) {
        condition = AddCondition(condition, gain);
        RebuildStructures();
    } else if (condition < 100) {
        // Example: builder skill 2 repairs 25 points per turn, or 16 with fortified walls, since
        // 25 * 2 / 3 is 16.
        int32_t repair = (owner ? owner->hero.builder : 0) * 5 + 15;
        if (fortifiedWalls)
            repair = repair * 2 / 3;
        condition = AddCondition(condition, repair);
        RebuildStructures();
    }
    if (turnsLeft > 0)
        --turnsLeft;
}

void CCastle::CompleteConstruction(CPlayer* owner)
{
    CPlayerCtlBase* controller = owner ? owner->GetController() : nullptr;
    // Without a controller the order stays pending and is tried again at the next update.
    if (!controller)
        return;
    const uint32_t code = pending;
    // The order is cleared before its effects are applied; the code is kept locally so the switch
    // can use it.
    StartConstruction(kNone, 0, 0);

    using Notice = void (CPlayerCtlBase::*)(CProvince*);
    Notice notice = nullptr;
    const char* reportKey = nullptr;
    switch (code) {
    case kBuildCastle:
    case kComplete:
        condition = 100;
        RebuildStructures();
        // Completing a castle raises the same notice as building one; only the report differs.
        notice = &CPlayerCtlBase::OnCastleBuilt;
        reportKey = code == kBuildCastle ? "CaslBuildComp" : "CaslComplComp";
        break;
    case kRepair:
        condition = 100;
        RebuildStructures();
        break;
    case kMoat:
        moat = 1;
        break;
    case kCatapult:
        if (catapults < 255)
            ++catapults;
        break;
    case kFortWalls:
        // The segments take the fortified wall's strength now, not at the next repair.
        fortifiedWalls = 1;
        RebuildStructures();
        break;
    case kMarket:
        buildings |= kHasMarket;
        notice = &CPlayerCtlBase::OnMarketBuilt;
        reportKey = "CaslBuildCompMark";
        break;
    case kBank:
        buildings |= kHasBank;
        notice = &CPlayerCtlBase::OnBankBuilt;
        reportKey = "CaslBuildCompBank";
        break;
    case kTavern:
        buildings |= kHasTavern;
        break;
    case kGuild:
        if (guildLevel < kMaxGuildLevel) {
            ++guildLevel;
            buildings |= kHasGuild;
        }
        break;
    case kMetalMine:
        buildings |= kHasMetalMine;
        notice = &CPlayerCtlBase::OnMetalMineBuilt;
        reportKey = "CaslBuildCompMetlMine";
        break;
    case kStoneMine:
        buildings |= kHasStoneMine;
        notice = &CPlayerCtlBase::OnStoneMineBuilt;
        reportKey = "CaslBuildCompStonMine";
        break;
    default:
        break;
    }

    // The change notice goes out for every completion, including codes the switch does not handle.
    controller->OnCastleChanged(province);
    if (notice)
        (controller->*notice)(province);
    if (reportKey) {
        CString format;
        GetLocaleText(CString(reportKey), format);
        const CString text = FormatWithName(format, province ? province->name : CString());
        controller->GetReports().Add(CReportList::kCastleBuilt, text);
    }
}

void CCastle::RebuildStructures()
{
    // The first 20 points of condition build nothing, the next 20 go to the gate and each further
    // 10 to one segment. Example: condition 55 gives a full gate, a full first segment and half of
    // the second. Negative shares never lower a structure.
    int32_t p = condition < 20 ? 0 : condition - 20;
    const int32_t fullGate = FullGateStrength();
    int32_t target = Min(p, 20) * fullGate / 20;
    if (target >= gate)
        gate = uint8_t(target);
    p -= 20;
    const int32_t fullSegment = FullSegmentStrength();
    for (uint8_t& segment : segments) {
        target = Min(p, 10) * fullSegment / 10;
        if (target >= segment)
            segment = uint8_t(target);
        p -= 10;
    }
}

void CCastle::ConditionFromStructures()
{
    // Condition above 20 is rebuilt from the structures: each segment is worth up to 10 points and
    // the gate up to 20. Example: a segment at 30 of 60 is worth 5. A full strength of 0 is
    // treated as 1 so the division stays defined.
    int32_t c = Min(condition, 20);
    int32_t fullSegment = FullSegmentStrength();
    if (fullSegment == 0)
        fullSegment = 1;
    for (uint8_t segment : segments)
        c += segment * 10 / fullSegment;
    int32_t fullGate = FullGateStrength();
    if (fullGate == 0)
        fullGate = 1;
    c += gate * 20 / fullGate;
    condition = uint8_t(Min(c, 100));
}

bool CCastle::HasBreach() const
{
    // Any segment at 0 counts as a breach.
    for (uint8_t segment : segments)
        if (segment == 0)
            return true;
    return false;
}

void CCastle::PackFlags()
{
    // Three bits hold the catapults: more than 7 are kept as 7 rather than wrapping to 0.
    const uint8_t packedCatapults = catapults > kMaxPackedCatapults ? kMaxPackedCatapults : catapults;
    // Bit 1 holds the moat, bit 2 the fortified walls, and bits 3 to 5 the catapults. Example:
    // moat, fortified walls and 9 catapults pack to 2 | 4 | (7 << 3) = 62.
    packedFlags = uint8_t((moat ? 2 : 0) | (fortifiedWalls ? 4 : 0) | (packedCatapults << 3));
}

void CCastle::UnpackFlags()
{
    moat = packedFlags & 2;
    fortifiedWalls = packedFlags & 4;
    catapults = uint8_t((packedFlags >> 3) & 7);
    // Unpacking drops any pending order and raises the structures to match the current condition.
    pending = kNone;
    RebuildStructures();
}

void CCastle::Serialize(CStream& stream)
{
    // The call order fixes the record's layout, and the same code both stores and loads it.
    stream.SerializeByte(&capital);
    stream.SerializeByte(&moat);
    stream.SerializeByte(&fortifiedWalls);
    stream.SerializeDword(&pending);
    stream.SerializeByte(&turnsLeft);
    stream.SerializeByte(&gain);
    stream.SerializeByte(&catapults);
    stream.SerializeByte(&guildLevel);
    stream.SerializeByte(&condition);
    stream.SerializeByte(&buildings);
    stream.SerializeByte(&gate);
    uint32_t count = kSegments;
    // A count that cannot be transferred ends the record, and the segments keep their current
    // values.
    if (!stream.SerializeDword(&count))
        return;
    // Four segments belong to the record; any other count is a damaged stream.
    if (count != uint32_t(kSegments)) {
        FailStream(stream);
        return;
    }
    for (uint8_t& segment : segments)
        stream.SerializeByte(&segment);
}
