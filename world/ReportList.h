#pragma once
// A player's turn report: what happened to the player since its previous turn. Entries
// arrive at any time, also during other players' turns; at the start of the player's turn
// the list is compacted: the entries shown last time go and the new ones are sorted by kind.
// Titles are localized and formatted when an entry is added; bodies are one line of
// rich-text markup (unit or resource icons with amounts).

#include <cstddef>
#include <cstdint>

#include "core/CString.h"
#include "core/GrowArray.h"

class CArmy;
class CProvince;
class CResourceSet;
class CStream;
struct BattleReport;

struct ReportEntry {
    uint32_t kind = 0;
    CString title;
    CString body; // empty when the entry has no icon line
};

class CReportList {
public:
    static constexpr uint32_t kTaxes = 0;
    static constexpr uint32_t kTreasury = 1;
    static constexpr uint32_t kRecruits = 2;
    static constexpr uint32_t kCampaignRecruits = 3;
    static constexpr uint32_t kOwnDecease = 5;
    static constexpr uint32_t kDeceased = 6;
    static constexpr uint32_t kCovert = 7; // robbery, theft or scouting
    static constexpr uint32_t kBattle = 9;
    static constexpr uint32_t kRandomEvent = 10; // + the event kind
    static constexpr uint32_t kDiplomacy = 21;
    static constexpr uint32_t kCastleBuilt = 22;

    CReportList() = default;
    ~CReportList() { Clear(); } // the list owns its entries
    CReportList(const CReportList&) = delete;
    CReportList& operator=(const CReportList&) = delete;

    // Deletes every entry, last first; shown count 0.
    void Clear();

    // Each Add returns the new entry's index, or -1 when the list cannot grow (the entry is
    // dropped and nothing else changes).
    int32_t Add(uint32_t kind, const CString& title);
    int32_t AddArmyLine(uint32_t kind, const CString& title, const CArmy& army, char sign);
    // Amounts signed for kind 0 (income), plain otherwise.
    int32_t AddResourceLine(uint32_t kind, const CString& title, const CResourceSet& set);
    int32_t AddBattleResult(const BattleReport& report);
    int32_t AddDeceased(const CProvince& province, const CArmy& losses);
    int32_t AddRobbery(const CString& name, int32_t amount);
    int32_t AddTheft(int32_t amount);
    int32_t AddDiplomacyAccepted(int32_t response, int32_t proposal, const CString& name);
    int32_t AddDiplomacyDeclined(int32_t response, const CString& name);
    int32_t AddScoutResult(const CProvince& province);
    int32_t AddCopy(const ReportEntry& entry);

    // The localized title of kinds 0, 1, 2, 3 and 5; other kinds leave the text unchanged.
    static void KindTitle(uint32_t kind, CString& text);
    // The unit icons of the squads with units, each with its count: sign '-' and '+' are
    // written before the count, any other sign writes the count alone. Empty when no squad
    // has units.
    static void ArmyLine(const CArmy& army, char sign, CString& out);
    // Every resource of the world, zeros included, as its icon and amount.
    static void ResourceLine(const CResourceSet& set, bool signedAmounts, CString& out);

    // Drops the shown entries, then orders the rest by kind (taxes first, treasury last,
    // newest first within a kind); all of them become the shown report.
    void Compact();
    // Shown count, entry count, then each entry's kind, title and body. A reader refuses
    // (fails the stream on) counts that cannot be right and keeps what it read before.
    bool Serialize(CStream& stream);

    int32_t GetCount() const { return m_entries.GetSize(); }
    const ReportEntry& GetAt(int32_t i) const { return *m_entries[i]; }

    int16_t shownCount = 0; // entries from the start that form the current report

private:
    int32_t Append(ReportEntry* entry); // takes the entry; deleted when it cannot be kept

    CGrowArray<ReportEntry*> m_entries; // owned
};
