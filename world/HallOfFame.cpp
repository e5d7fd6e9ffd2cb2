/*
 * Keeps the hall-of-fame tables in memory, loads and saves them as sized binary files, scores
 * results from weight rows in the rules text, and merges a mission's entries from all tables into
 * one shared view. The tables own their entries, while the view only borrows pointers, so it is
 * emptied before any entry it may hold is deleted. Load reads the weights before it loads the
 * tables, because loading scores every entry. AddResult builds an entry from the player and the
 * running game, then either appends it or overwrites the lowest entry of a full mission view, and
 * then saves every table.
 */
#include "world/HallOfFame.h"

#include <cstdlib>
#include <new>

#include "core/Clamp.h"
#include "core/File.h"
#include "core/PathMgr.h"
#include "core/Stream.h"
#include "core/TextReader.h"
#include "world/Map.h"
#include "world/MapRules.h"
#include "world/Player.h"
#include "world/Province.h"
#include "world/SessionView.h"
#include "world/StreamUtil.h"

namespace {

// Entries are heap objects, deleted only by ClearTable and RemoveMission.
CHofTable Tables[CHallOfFame::kTables]; // own their entries
CHofTable View;                         // borrowed from the tables
// The limit is compared with a mission's merged view across all tables, not with a single table.
int16_t TableSize = 0;
// One row of weights per table index, filled by Load.
HofRow Rows[CHallOfFame::kTables];

// A table file is a count and entries of a few hundred bytes; anything near this is not one.
constexpr int32_t kMaxTableFile = 16 * 1024 * 1024;

int32_t TableIndex(int32_t difficulty)
{
    // Example: 0, 2 and 3 keep their index, while 1, 4 or -1 all map to 1.
    return (difficulty == 0 || difficulty == 2 || difficulty == 3) ? difficulty : 1;
}

bool SameMission(const CHofEntry& entry, const CString& path)
{
    // The mission match ignores case.
    return entry.missionPath.CompareNoCase(path.GetText()) == 0;
}

// Stored 16 bits wide, held 32.
void SerializeShortOf(CStream& stream, int32_t& value)
{
    // The loaded 16-bit value is widened back, so only -32768..32767 survive a round trip.
    int16_t v = int16_t(value);
    stream.SerializeShort(&v);
    value = v;
}

} // namespace

// ---- CHofEntry ----------------------------------------------------------------------

void CHofEntry::Assign(const CHofEntry& other)
{
    if (this == &other)
        return;
    CopyStats(other);
    bodySize = other.bodySize;
    missionPath = other.missionPath;
    missionTitle = other.missionTitle;
    turn = other.turn;
    owned = other.owned;
    castles = other.castles;
    mapProvinces = other.mapProvinces;
    difficulty = other.difficulty;
    name = other.name;
    secondName = other.secondName;
    treasury.Assign(other.treasury);
    army.Assign(other.army);
    battleSkill = other.battleSkill;
    builderSkill = other.builderSkill;
    stealthSkill = other.stealthSkill;
    experience = other.experience;
    score = other.score;
}

void CHofEntry::Serialize(CStream& stream)
{
    // The file format is this exact order, with the statistics first and the difficulty last, so
    // any reordering breaks existing table files.
    CPlayerStats::Serialize(stream);
    stream.SerializeString(&missionPath);
    stream.SerializeString(&missionTitle);
    stream.SerializeLong(&turn);
    stream.SerializeString(&name);
    stream.SerializeString(&secondName);
    stream.SerializeShort(&owned);
    stream.SerializeShort(&castles);
    stream.SerializeShort(&mapProvinces);
    treasury.Serialize(stream);
    army.Serialize(stream);
    stream.SerializeShort(&battleSkill);
    stream.SerializeShort(&builderSkill);
    stream.SerializeShort(&stealthSkill);
    stream.SerializeLong(&experience);
    stream.SerializeLong(&score);
    SerializeShortOf(stream, difficulty);
}

// ---- CHallOfFame --------------------------------------------------------------------

bool CHallOfFame::Load()
{
    CTextReader reader;
    if (!reader.Open(PathTable[kPathRules] + "hof", kTagGameData, CTextReader::kAllFilters))
        return false;
    if (!reader.SeekSection(CString("[config]")))
        return false;
    // The first integer of [config] is the table size; a missing value gives 0.
    TableSize = int16_t(reader.ReadInt(0));
    if (!reader.SeekSection(CString("[constants]")))
        return false;
    // [constants] gives four rows in order, each a base followed by 13 weights.
    for (HofRow& row : Rows) {
        row.base = reader.ReadInt(0);
        for (int16_t& w : row.w)
            w = int16_t(reader.ReadInt(0));
    }
    reader.Close();
    // The tables are loaded after the rows, so that LoadTable scores with the weights just read.
    LoadAll();
    return true;
}

void CHallOfFame::Release()
{
    // The view is cleared before the tables because it points into them.
    View.SetSize(0);
    for (int32_t d = 0; d < kTables; ++d)
        ClearTable(d);
}

void CHallOfFame::LoadAll()
{
    for (int32_t d = 0; d < kTables; ++d)
        LoadTable(d);
}

void CHallOfFame::SaveTables()
{
    for (int32_t d = 0; d < kTables; ++d)
        SaveTable(d);
}

CString CHallOfFame::GetTableFileName(int32_t difficulty)
{
    CString name;
    // Example: difficulty 5 maps to index 1 and so to "trvhof1".
    name.Format("trvhof%ld", long(TableIndex(difficulty)));
    return name;
}

void CHallOfFame::LoadTable(int32_t difficulty)
{
    difficulty = TableIndex(difficulty);
    // Clearing first means a failed read leaves the table empty and not stale.
    ClearTable(difficulty);
    FileHandle f = FileOpenVersioned(GetTableFileName(difficulty), kFileRead);
    if (!f)
        return;
    uint8_t* bytes = nullptr;
    uint32_t size = 0;
    // The read is bounded by kMaxTableFile, so an oversized file is refused rather than allocated.
    const bool read = ReadFileRestWithin(f, kMaxTableFile, &bytes, &size);
    FileClose(f);
    if (!read || size == 0) {
        std::free(bytes);
        return;
    }

    CHofTable& table = Tables[difficulty];
    CMemReader reader(bytes, size); // archive version 9 whatever the file says
    int16_t count = 0;
    reader.SerializeShort(&count);
    // A negative count reads nothing, and the first stream error stops the loop.
    for (int32_t i = 0; i < count && !reader.HasError(); ++i) {
        CHofEntry* entry = new (std::nothrow) CHofEntry;
        if (!entry)
            break;
        entry->SerializeSized(reader);
        // An entry cut short by the end of a damaged file is not a result.
        if (reader.HasError() || table.Append(entry) < 0) {
            delete entry;
            break;
        }
        // The stored score is replaced by one computed from the current weights.
        entry->score = Score(difficulty, *entry);
    }
    std::free(bytes);
    SortByScore(table);
}

void CHallOfFame::SaveTable(int32_t difficulty)
{
    difficulty = TableIndex(difficulty);
    CHofTable& table = Tables[difficulty];
    int16_t count = int16_t(table.GetSize());

    // The first pass only measures, so the buffer is exactly as large as the data; the file is
    // written only if the second pass fills it exactly.
    CStreamSizer sizer;
    sizer.SerializeShort(&count);
    for (int32_t i = 0; i < table.GetSize(); ++i)
        table[i]->SerializeSized(sizer);
    if (sizer.HasError())
        return;
    const uint32_t size = sizer.Size();
    uint8_t* bytes = static_cast<uint8_t*>(std::malloc(size));
    if (!bytes)
        return;
    CMemWriter writer(bytes, size);
    writer.SerializeShort(&count);
    for (int32_t i = 0; i < table.GetSize(); ++i)
        table[i]->SerializeSized(writer);
    if (!writer.HasError() && writer.Position() == size)
        FileWriteWhole(GetTableFileName(difficulty), bytes, size, true);
    std::free(bytes);
}

void CHallOfFame::ClearTable(int32_t difficulty)
{
    View.SetSize(0); // it may point into the table
    CHofTable& table = GetTable(difficulty);
    // Entries are freed before the size drops to 0, because the table holds their only owning
    // pointers.
    for (int32_t i = table.GetSize() - 1; i >= 0; --i)
        delete table[i];
    table.SetSize(0);
}

CHofTable& CHallOfFame::GetTable(int32_t difficulty)
{
    return Tables[TableIndex(difficulty)];
}

HofRow& CHallOfFame::GetRow(int32_t difficulty)
{
    return Rows[TableIndex(difficulty)];
}

int16_t CHallOfFame::GetTableSize()
{
    return TableSize;
}

void CHallOfFame::SetTableSize(int16_t size)
{
    TableSize = size;
}

int32_t CHallOfFame::Score(int32_t difficulty, const CHofEntry& e)
{
    const HofRow& r = GetRow(difficulty);
    // Wide enough that no weight and value from a file can overflow; C++ division
    // truncates toward zero as the formula wants.
    using Wide = __int128;
    // Example: base 1000, w[0] 10 and turn 50 give 950; w[2] 20 with 5 of 20 provinces adds 500,
    // giving 1450; w[12] 10 with strength standing 5 then scales by 150/100 to 2175.
    const Wide mapProvinces = e.mapProvinces;
    Wide sum = r.base;
    sum -= Wide(r.w[0]) * e.turn / 10;
    sum += Wide(r.w[1]) * e.mapProvinces / 10;
    // An entry read from a damaged file may have no provinces: no share then.
    if (mapProvinces != 0) {
        // The shares are the percentage of the map's provinces, weighted; example: 5 of 20
        // provinces counts as 25.
        sum += Wide(r.w[2]) * e.owned * 100 / mapProvinces;
        sum += Wide(r.w[3]) * e.castles * 100 / mapProvinces;
    }
    sum += Wide(r.w[4]) * e.treasury.Total() / 10;
    sum += Wide(r.w[5]) * e.stolen.Total() / 10;
    sum -= Wide(r.w[6]) * e.theft.Total() / 10;
    // Weights 7 to 10 multiply army forces, and index 10 belongs to fifthArmy; each term is
    // divided and truncated on its own before summing.
    sum += Wide(r.w[10]) * e.fifthArmy.GetForce() / 10;
    sum += Wide(r.w[7]) * e.killed.GetForce() / 10;
    sum -= Wide(r.w[8]) * e.lost.GetForce() / 10;
    sum += Wide(r.w[9]) * e.assassinated.GetForce() / 10;
    // Each standing scales the sum by weight × standing percent on top of 100.
    sum = sum * (Wide(r.w[12]) * e.strengthStanding + 100) / 100;
    sum = sum * (Wide(r.w[11]) * e.incomeStanding + 100) / 100;
    // The result is clamped to 0..INT32_MAX; callers treat 0 as a result that is not recorded.
    if (sum < 0)
        return 0;
    return sum > INT32_MAX ? INT32_MAX : int32_t(sum);
}

int32_t CHallOfFame::BuildEntry(const CPlayer& player, CHofEntry& e)
{
    e.CopyStats(player.stats);
    // Battles are rebuilt as victories plus defeats plus retreats, clamped to 32 bits.
    e.battles = ClampToInt32(int64_t(e.victories) + e.defeats + e.retreats);
    e.missionPath = SessionMissionPath();
    e.name = player.name;
    e.secondName = player.name;
    e.owned = 0;
    e.castles = 0;
    e.mapProvinces = 0;
    // Without a world, the province counts stay 0 and Score skips both share terms.
    if (g_world) {
        e.missionTitle = g_world->title;
        e.mapProvinces = int16_t(g_world->GetProvinceCount());
        for (int32_t i = 0; i < g_world->GetProvinceCount(); ++i) {
            const CProvince* province = g_world->GetProvince(i);
            if (!province || province->owner != &player)
                continue;
            ++e.owned;
            // Only owned castles with a condition above 0 count.
            if (province->castled && province->castle.condition > 0)
                ++e.castles;
        }
    } else {
        e.missionTitle = CString();
    }
    e.treasury.Assign(player.treasury);
    e.army.Assign(player.army);
    e.turn = int32_t(SessionTurnNumber());
    e.experience = player.hero.experience;
    e.battleSkill = player.hero.battle;
    e.builderSkill = player.hero.builder;
    e.stealthSkill = player.hero.stealth;
    e.difficulty = int32_t(SessionDifficulty());
    // The score uses the session difficulty, which also picks the weight row.
    e.score = Score(e.difficulty, e);
    return e.score;
}

bool CHallOfFame::Qualifies(const CPlayer& player)
{
    CHofEntry entry;
    // A zero score never enters the hall.
    if (BuildEntry(player, entry) == 0)
        return false;
    const CHofTable& view = BuildMissionView(entry.missionPath);
    // A view that does not hold exactly TableSize entries lets the result in.
    if (view.GetSize() != TableSize)
        return true;
    // A full view admits the result only if it beats at least one entry.
    for (int32_t i = 0; i < view.GetSize(); ++i)
        if (view[i]->score < entry.score)
            return true;
    return false;
}

bool CHallOfFame::AddResult(const CPlayer& player)
{
    CHofEntry* entry = new (std::nothrow) CHofEntry;
    if (!entry)
        return false;
    if (BuildEntry(player, *entry) == 0) {
        delete entry;
        return false;
    }
    CHofTable& view = BuildMissionView(entry->missionPath);
    if (view.GetSize() == TableSize) {
        bool beaten = false;
        for (int32_t i = 0; i < view.GetSize() && !beaten; ++i)
            beaten = view[i]->score < entry->score;
        if (!beaten) {
            delete entry;
            return false;
        }
        // Since the view is sorted highest first, this picks the last entry, or view[0] when all
        // scores tie.
        CHofEntry* victim = view[0];
        for (int32_t i = view.GetSize() - 1; i >= 0; --i)
            if (view[i]->score < victim->score)
                victim = view[i];
        // The result is copied into the lowest entry's object, which stays in whichever table held
        // it, and the new allocation is then freed.
        victim->Assign(*entry);
        delete entry;
    } else if (GetTable(entry->difficulty).Append(entry) < 0) {
        delete entry;
        return false;
    }
    // Every table file is rewritten, including those this change did not touch.
    SaveTables();
    return true;
}

CHofTable& CHallOfFame::BuildMissionView(const CString& missionPath)
{
    // The view is rebuilt from scratch, so pointers from an earlier query are dropped.
    View.SetSize(0);
    for (const CHofTable& table : Tables)
        for (int32_t i = table.GetSize() - 1; i >= 0; --i)
            if (SameMission(*table[i], missionPath))
                View.Append(table[i]);
    SortByScore(View);
    return View;
}

int32_t CHallOfFame::GetMissionCount(const CString& missionPath)
{
    return BuildMissionView(missionPath).GetSize();
}

bool CHallOfFame::GetMissionEntry(const CString& missionPath, int32_t index, CHofEntry& out)
{
    const CHofTable& view = BuildMissionView(missionPath);
    if (index < 0 || index >= view.GetSize())
        return false;
    out.Assign(*view[index]);
    return true;
}

void CHallOfFame::RemoveMission(const CString& missionPath)
{
    for (CHofTable& table : Tables) {
        // The loop walks backwards so that RemoveAt does not shift entries it has yet to visit.
        for (int32_t i = table.GetSize() - 1; i >= 0; --i) {
            if (SameMission(*table[i], missionPath)) {
                delete table[i];
                table.RemoveAt(i);
            }
        }
        if (table.IsEmpty())
            table.SetSize(0);
    }
    View.SetSize(0); // it may have pointed at what was just deleted
}

void CHallOfFame::SortByScore(CHofTable& table)
{
    const int32_t n = table.GetSize();
    // Each pass swaps earlier entries that are smaller than entry i, which keeps the prefix up to
    // i in descending order; example: scores 1, 3, 2 become 3, 1, 2 and then 3, 2, 1.
    for (int32_t i = 1; i < n; ++i) {
        for (int32_t j = 0; j < i; ++j) {
            if (table[j]->score < table[i]->score) {
                CHofEntry* swap = table[j];
                table[j] = table[i];
                table[i] = swap;
            }
        }
    }
}
