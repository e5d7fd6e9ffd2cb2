/*
 * Fills a unit type from three text resources: the description's packed combat numbers, checks and
 * cost lines, the localized strings, and the per-opponent bonus lists. ReadDescr and ReadStrings
 * run while the unit database loads. ReadBonuses must run after every type is listed, because each
 * bonus entry resolves a type name through the database. Bonuses are kept as pairs of type pointer
 * and percent, looked up linearly, with 0 for an opponent that has no entry.
 */
#include "world/UnitType.h"

#include "core/DeviceMgr.h"
#include "core/ResourceLoads.h"
#include "core/TextReader.h"
#include "world/UnitMgr.h"

namespace {

// Pairs of a type's name line and a bonus line, up to the end of the section. A name that
// names no type is skipped alone, so the line after it is taken as the next name.
void ReadBonusPairs(CTextReader& reader, CGrowArray<UnitBonus>& out)
{
    CString line;
    while (reader.NextLine(line)) {
        const CUnitType* type = CUnitMgr::FindByName(line);
        if (!type)
            continue;
        UnitBonus pair;
        pair.type = type;
        // The value is truncated to 16 bits; a missing value reads as 0.
        pair.bonus = int16_t(reader.ReadInt(0));
        // Pairs past kMaxBonuses are still read, so the reader stays aligned, but they are
        // dropped.
        if (out.GetSize() < CUnitType::kMaxBonuses)
            out.Append(pair);
    }
}

int16_t FindBonus(const CGrowArray<UnitBonus>& list, const CUnitType* other)
{
    for (const UnitBonus& pair : list)
        if (pair.type == other)
            return pair.bonus;
    return 0;
}

} // namespace

// These defaults remain when the strings file is missing or short.
CUnitType::CUnitType() : displayName("Unknown squad"), internalName("Squad")
{
}

bool CUnitType::ReadDescr(const CString& path)
{
    CTextReader reader;
    if (!reader.Open(path, kTagGameData, CTextReader::kAllFilters))
        return false;
    if (!reader.SeekSection("[main]"))
        return false;

    // Nine integers are read in order; any that are absent read as 0.
    int32_t v[9];
    for (int32_t& value : v)
        value = reader.ReadInt(0);
    // Each value is kept to its field's width without a word.
    melee = uint8_t((v[0] & 0x0F) | ((v[1] & 0x0F) << 4));
    ranged = uint8_t((v[2] & 0x0F) | ((v[3] & 0x0F) << 4));
    moveSpeed = uint16_t(v[4] & 0xFF);
    hitPoints = uint8_t(v[5]);
    buyQuantity = uint8_t(v[6]);
    forceCoefficient = uint8_t(v[7]);
    ninthValue = uint32_t(v[8]);

    // The checks look at the values as stored.
    const char* problem = nullptr;
    // Only the first failing check is reported.
    if (hitPoints == 0)
        problem = "0 HP ";
    else if (moveSpeed == 0)
        problem = "0 MoveSpeed ";
    else if (GetMeleeAttack() == 0 && GetRangedAttack() == 0)
        problem = "No attack points ";
    else if (buyQuantity == 0)
        problem = "0 Buy Quantity ";
    else if (forceCoefficient == 0)
        problem = "0 Force Coefficient ";
    if (problem) {
        ErrorBox(CString(problem) + "in description of unit " + internalName);
        return false;
    }

    if (!reader.SeekSection("[cost]"))
        return false;
    const int32_t count = reader.ReadInt(0);
    CString line;
    // A short or missing cost line fails the whole description, and LoadUnit then drops the type.
    for (int32_t i = 0; i < count; ++i) {
        if (!reader.NextLine(line) || line.GetLength() < 6)
            return false;
        const uint32_t key = CResourceSet::KeyFromText(line.GetText());
        // The key comes from the line's text and the amount from the fifth character on, so "abcd
        // 120" yields amount 120 after trimming.
        CString amount = line.Mid(4);
        amount.TrimLeft();
        cost.SetAmount(key, ParseDecimal(amount.GetText()));
    }
    return true;
}

void CUnitType::ReadStrings(const CString& path)
{
    TextData text;
    // On failure, the type keeps its constructor texts and is still loaded.
    if (!LoadTextRes(path, kTagText, text)) {
        CString message;
        message.Format("Unable to load localized strings for unit %s!", internalName.GetText());
        ErrorBox(message);
        return;
    }
    // Lines map to fields by position; fewer lines leave the later fields unchanged.
    const int32_t lines = text.lines.GetCount();
    if (lines > 0)
        firstText = text.lines.GetAt(0);
    if (lines > 1)
        displayName = text.lines.GetAt(1);
    if (lines > 2)
        extrasText = text.lines.GetAt(2);
}

void CUnitType::ReadBonuses(const CString& path)
{
    // Cleared first, so any early return leaves no bonuses, though the defence values keep
    // whatever they held.
    m_meleeBonuses.SetSize(0);
    m_rangedBonuses.SetSize(0);

    CTextReader reader;
    if (!reader.Open(path, kTagGameData, CTextReader::kAllFilters))
        return;
    // All three sections or nothing: the pairs are kept only once the defences are read.
    CGrowArray<UnitBonus> meleePairs;
    CGrowArray<UnitBonus> rangedPairs;
    if (!reader.SeekSection("[MeleeAttackBonuses]"))
        return;
    ReadBonusPairs(reader, meleePairs);
    if (!reader.SeekSection("[RangedAttackBonuses]"))
        return;
    ReadBonusPairs(reader, rangedPairs);
    if (!reader.SeekSection("[DefenceBonuses]"))
        return;
    // Melee defence comes first, then ranged.
    meleeDefence = int16_t(reader.ReadInt(0));
    rangedDefence = int16_t(reader.ReadInt(0));
    m_meleeBonuses.Assign(meleePairs);
    m_rangedBonuses.Assign(rangedPairs);
}

int16_t CUnitType::GetMeleeBonus(const CUnitType* other) const
{
    return FindBonus(m_meleeBonuses, other);
}

int16_t CUnitType::GetRangedBonus(const CUnitType* other) const
{
    return FindBonus(m_rangedBonuses, other);
}
