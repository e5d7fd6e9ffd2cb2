/*
 * Keeps a player's report entries as owned pointers and builds each entry's localized title and
 * rich-text icon line when it is added. Every Add goes through Add and the private Append, which
 * deletes an entry the array cannot take. Compact drops the entries shown last time and sorts the
 * rest by the kind order table. Serialize writes or reads the whole list with its shown count.
 */
#include "world/ReportList.h"

#include <new>

#include "core/Stream.h"
#include "world/Army.h"
#include "world/LocaleText.h"
#include "world/Province.h"
#include "world/Requests.h"
#include "world/ResourceSet.h"
#include "world/Squad.h"
#include "world/StreamUtil.h"
#include "world/UnitType.h"

namespace {

// Display order of the kinds; kinds not listed follow.
constexpr uint32_t kKindOrder[] = {0, 8, 7, 6, 2, 3, 9, 4, 5, 20, 22, 21, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 1};

// True for the kinds the order table lists; Compact puts all other kinds after them.
bool IsOrderedKind(uint32_t kind)
{
    for (uint32_t k : kKindOrder) {
        if (k == kind)
            return true;
    }
    return false;
}

CString Localized(const char* key)
{
    CString text;
    GetLocaleText(CString(key), text);
    return text;
}

} // namespace

void CReportList::Clear()
{
    for (int32_t i = m_entries.GetSize() - 1; i >= 0; --i)
        delete m_entries[i];
    m_entries.SetSize(0);
    shownCount = 0;
}

int32_t CReportList::Append(ReportEntry* entry)
{
    if (!entry)
        return -1;
    // A failed append deletes the entry here, so a caller never owns it after the call.
    const int32_t index = m_entries.Append(entry);
    if (index < 0)
        delete entry;
    return index;
}

int32_t CReportList::Add(uint32_t kind, const CString& title)
{
    ReportEntry* entry = new (std::nothrow) ReportEntry;
    if (!entry)
        return -1;
    entry->kind = kind;
    entry->title = title;
    return Append(entry);
}

int32_t CReportList::AddArmyLine(uint32_t kind, const CString& title, const CArmy& army, char sign)
{
    const int32_t index = Add(kind, title);
    if (index >= 0)
        ArmyLine(army, sign, m_entries[index]->body);
    return index;
}

int32_t CReportList::AddResourceLine(uint32_t kind, const CString& title, const CResourceSet& set)
{
    const int32_t index = Add(kind, title);
    if (index >= 0)
        ResourceLine(set, kind == kTaxes, m_entries[index]->body);
    return index;
}

int32_t CReportList::AddBattleResult(const BattleReport& report)
{
    const CString title = LocaleFormat(report.outcome != 0 ? "RepBattleWin" : "RepBattleLost", report.provinceName);
    return AddArmyLine(kBattle, title, report.losses, '-');
}

int32_t CReportList::AddDeceased(const CProvince& province, const CArmy& losses)
{
    return AddArmyLine(kDeceased, LocaleFormat("RepDeceased", province.name), losses, '-');
}

int32_t CReportList::AddRobbery(const CString& name, int32_t amount)
{
    return Add(kCovert, LocaleFormat("RepRobbery", amount, name));
}

int32_t CReportList::AddTheft(int32_t amount)
{
    return Add(kCovert, LocaleFormat("RepTheft", amount));
}

int32_t CReportList::AddDiplomacyAccepted(int32_t response, int32_t proposal, const CString& name)
{
    const char* key = nullptr;
    if (response == 1)
        key = "DiplRepInfoW";
    else if (response == 2)
        key = "DiplRepAA";
    else if (response == 0)
        key = proposal == 1 ? "DiplRepAN" : "DiplRepInfoN";
    // A response other than 0, 1 or 2 still adds an entry, with an empty title.
    return Add(kDiplomacy, key ? LocaleFormat(key, name) : CString());
}

int32_t CReportList::AddDiplomacyDeclined(int32_t response, const CString& name)
{
    const char* key = response == 0 ? "DiplRepDN" : response == 2 ? "DiplRepDA" : nullptr;
    return Add(kDiplomacy, key ? LocaleFormat(key, name) : CString());
}

int32_t CReportList::AddScoutResult(const CProvince& province)
{
    const int32_t index = Add(kCovert, LocaleFormat("RepScout", province.name));
    if (index < 0)
        return index;
    // A garrisoned province with no units left gives an empty body, since the army line then
    // writes nothing.
    if (province.garrisoned)
        ArmyLine(province.garrison, ' ', m_entries[index]->body);
    else
        m_entries[index]->body = Localized("NoArmy");
    return index;
}

int32_t CReportList::AddCopy(const ReportEntry& entry)
{
    const int32_t index = Add(entry.kind, entry.title);
    // The body is copied only when the entry was added, because Add may fail.
    if (index >= 0)
        m_entries[index]->body = entry.body;
    return index;
}

void CReportList::KindTitle(uint32_t kind, CString& text)
{
    const char* key = nullptr;
    switch (kind) {
    case kTaxes:
        key = "RepTaxes";
        break;
    case kTreasury:
        key = "RepTreasury";
        break;
    case kRecruits:
        key = "RepRecruitment";
        break;
    case kCampaignRecruits:
        key = "RepCampRecr";
        break;
    case kOwnDecease:
        key = "RepDecease";
        break;
    default:
        return;
    }
    GetLocaleText(CString(key), text);
}

void CReportList::ArmyLine(const CArmy& army, char sign, CString& out)
{
    out = CString();
    // The number follows its icon without a blank and the icon keeps a margin on both sides:
    // the blank between pairs is the wider one, so each number reads with its own icon (runs
    // of blanks collapse to one in a rich text, so more blanks would not do).
    const char* tail = sign == '-'   ? "/icon_l hspace=3}-%ld "
                       : sign == '+' ? "/icon_l hspace=3}%+ld "
                                     : "/icon_l hspace=3}%ld ";
    // Example with sign '-' and squads of 5 and 3 units: the paragraph tag comes first. Each squad
    // then adds "{img src=/Objects/Units/", its type's internal name and "/icon_l hspace=3}-5 ",
    // then the same with -3. A third squad with units would first get "{br}".
    int32_t pairs = 0;
    for (int32_t i = 0; i < army.GetCount(); ++i) {
        const CSquad* squad = army.GetAt(i);
        if (!squad || squad->count <= 0)
            continue;
        if (out.IsEmpty())
            out = "{p align=center valign=bottom}";
        // Two pairs a line: four wide counts do not fit the narrow screen's line, and a wrap
        // may fall between an icon and its number.
        else if (pairs % 2 == 0)
            out += "{br}";
        ++pairs;
        const CUnitType* type = squad->GetUnitType();
        CString amount;
        amount.Format(tail, long(squad->count));
        out += "{img src=/Objects/Units/";
        // A squad without a type still gets its image tag, just without the name.
        if (type)
            out += type->GetInternalName();
        out += amount;
    }
}

void CReportList::ResourceLine(const CResourceSet& set, bool signedAmounts, CString& out)
{
    // Each resource becomes "{ico src=", its key name and the formatted tail that closes the tag
    // and adds the amount and two blanks; with signed amounts a zero reads +0.
    out = "{p align=center}";
    for (int32_t i = 0; i < set.GetSize(); ++i) {
        CString amount;
        amount.Format(signedAmounts ? "s hspace=3}%+ld  " : "s hspace=3}%ld  ", long(set[i])); // as the army line
        out += "{ico src=";
        out += CResourceSet::KeyName(int16_t(i));
        out += amount;
    }
}

void CReportList::Compact()
{
    // The shown count is clamped to the list, so a count read from a save cannot reach past it.
    const int32_t shown = shownCount < 0 ? 0 : shownCount > GetCount() ? GetCount() : shownCount;
    for (int32_t i = 0; i < shown; ++i)
        delete m_entries[i];
    m_entries.RemoveAt(0, shown);

    // Reordering only moves pointers, so it cannot lose an entry.
    const int32_t n = m_entries.GetSize();
    CGrowArray<ReportEntry*> ordered;
    // If the scratch array cannot grow, the entries keep their order but still all become shown.
    if (n > 0 && ordered.SetSize(n)) {
        int32_t next = 0;
        // Each entry lands in exactly one slot: the table lists no kind twice, and the second pass
        // takes only unlisted kinds. Scanning from the end puts the newest first, so entries A, B
        // and C of kinds 0, 9 and 0 become C, A, B.
        for (uint32_t kind : kKindOrder) {
            for (int32_t i = n - 1; i >= 0; --i) {
                if (m_entries[i]->kind == kind)
                    ordered[next++] = m_entries[i];
            }
        }
        for (int32_t i = n - 1; i >= 0; --i) {
            if (!IsOrderedKind(m_entries[i]->kind))
                ordered[next++] = m_entries[i];
        }
        for (int32_t i = 0; i < n; ++i)
            m_entries[i] = ordered[i];
    }
    shownCount = int16_t(n);
}

bool CReportList::Serialize(CStream& stream)
{
    stream.SerializeShort(&shownCount);
    uint32_t count = uint32_t(GetCount());
    stream.SerializeDword(&count);
    if (stream.IsStoring()) {
        for (int32_t i = 0; i < GetCount(); ++i) {
            ReportEntry& entry = *m_entries[i];
            stream.SerializeDword(&entry.kind);
            stream.SerializeString(&entry.title);
            stream.SerializeString(&entry.body);
        }
        return !stream.HasError();
    }

    // Every entry takes at least six bytes (kind and two empty texts).
    const int16_t shown = shownCount;
    // The stored shown count is kept aside because Clear resets it to 0. The list is emptied
    // before the checks, so a refused count leaves it empty.
    Clear();
    // With 60 bytes left, at most 10 entries pass. The 32767 bound keeps the count within the
    // 16-bit shown count that Compact later sets from it.
    if (stream.HasError() || count > 32767 || count > stream.Remaining() / 6 || shown < 0 ||
        uint32_t(shown) > count) {
        FailStream(stream);
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        ReportEntry* entry = new (std::nothrow) ReportEntry;
        if (!entry) {
            FailStream(stream);
            return false;
        }
        stream.SerializeDword(&entry->kind);
        stream.SerializeString(&entry->title);
        // A body that fails to read ends the load with the earlier entries kept and the shown
        // count still 0.
        if (!stream.SerializeString(&entry->body)) {
            delete entry;
            return false;
        }
        if (Append(entry) < 0) {
            FailStream(stream);
            return false;
        }
    }
    shownCount = shown;
    return true;
}
