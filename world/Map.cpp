/*
 * Reads and writes a world's stream (a header dword, resource keys, players, the mission's
 * conditions, provinces and extras) and owns the player, province and extra records that the
 * stream sizes. When reading, each count resizes its list before the elements are read, and the
 * order matters: keys and the recruitable count come before players, and players before extras,
 * because later records are sized by those counts. Loading runs Serialize, then CheckIndices or
 * RestoreAfterLoad, which check the read indices against the world's own lists. The world named by
 * g_world binds its keys through ResourceWorld, and MapBlockList streams the three-level province
 * lookup of the map picture.
 */
#include "world/Map.h"

#include <new>

#include "core/ResourceLoads.h"
#include "core/Stream.h"
#include "world/Player.h"
#include "world/Province.h"
#include "world/ResourceSet.h"

// Only SetRunningWorld assigns this, and the destructor resets it when its map is the one named.
CMap* g_world = nullptr;

namespace {

// Resizes a list of owned records, deleting the records cut off (last first) and making
// the new ones. False, with the list as it was before the growth, when memory runs out.
template <class T>
bool ResizeOwned(CGrowArray<T*>& list, int32_t count)
{
    // Counts above 255 are refused because every list count travels as one byte in the stream.
    if (count < 0 || count > 255)
        return false;
    const int32_t old = list.GetSize();
    // Records beyond the new size are deleted before the list shrinks, while their pointers are
    // still in it.
    for (int32_t i = old - 1; i >= count; --i) {
        delete list[i];
        list[i] = nullptr;
    }
    // Shrinking, or the same size: nothing new is made.
    if (count <= old)
        return list.SetSize(count);
    // When growing, the list is resized first and only the new slots from old upward receive
    // records.
    if (!list.SetSize(count))
        return false;
    for (int32_t i = old; i < count; ++i) {
        list[i] = new (std::nothrow) T;
        if (!list[i]) {
            // Only the records this call made are deleted, so the records that were there before
            // keep their addresses.
            for (int32_t j = i - 1; j >= old; --j)
                delete list[j];
            list.SetSize(old);
            return false;
        }
    }
    return true;
}

template <class T>
void DeleteAll(CGrowArray<T*>& list)
{
    // A count of zero is always in range, so every record is deleted, last first.
    ResizeOwned(list, 0);
}

// Resizes a per-resource or per-type list while reading; a failure fails the stream.
template <class T>
bool ResizeForRead(CStream& stream, CGrowArray<T>& list, int32_t count)
{
    // When writing, sizes are left alone; the element helpers below guard their indices against a
    // list shorter than the count.
    if (stream.IsStoring())
        return true;
    if (!list.SetSize(count)) {
        stream.Fail();
        return false;
    }
    return true;
}

// The count of an owned list: taken from the list when writing; when reading, the list is
// resized to the count read. False once the stream has failed.
template <class T>
bool SerializeListCount(CStream& stream, CGrowArray<T*>& list, uint8_t& count)
{
    // When reading, this starting value is overwritten by the byte read.
    count = uint8_t(list.GetSize());
    if (!stream.SerializeByte(&count))
        return false;
    if (!stream.IsStoring() && !ResizeOwned(list, count)) {
        stream.Fail();
        return false;
    }
    return true;
}

// A 12-bit map coordinate: written sign-extended to 16 bits; a read replaces only the
// low 12 bits of the word.
void SerializeCoord(CStream& stream, uint16_t& word)
{
    int16_t value = int16_t(Coord::Read(word));
    if (stream.SerializeShort(&value) && !stream.IsStoring())
        word = Coord::Write(word, value);
}

// A 32-bit count of a list of signed counts, as the stream stores it unsigned.
void SerializeCount(CStream& stream, CGrowArray<int32_t>& counts, int32_t i)
{
    // An index past the list still moves a dword through the stream, so the fields after it stay
    // in place; the value read is then dropped.
    uint32_t value = i < counts.GetSize() ? uint32_t(counts[i]) : 0;
    if (stream.SerializeDword(&value) && !stream.IsStoring() && i < counts.GetSize())
        counts[i] = int32_t(value);
}

void SerializeListByte(CStream& stream, CGrowArray<uint8_t>& bytes, int32_t i)
{
    // Same guard as SerializeCount, for one byte.
    uint8_t value = i < bytes.GetSize() ? bytes[i] : 0;
    if (stream.SerializeByte(&value) && !stream.IsStoring() && i < bytes.GetSize())
        bytes[i] = value;
}

} // namespace

CMap::CMap() = default;

CMap::~CMap()
{
    // The running world is cleared before the lists go, so g_world never names a destroyed map.
    if (g_world == this)
        SetRunningWorld(nullptr);
    DeleteAll(m_extras);
    DeleteAll(m_provinces);
    DeleteAll(m_players);
}

void CMap::Clear()
{
    // The firstCondition single bytes, secondConditionByte and secondConditionValue also keep
    // their values; only the lists and counts are reset.
    m_keys.SetSize(0);
    m_resourceCount = 0;
    DeleteAll(m_players);
    m_currentPlayer = 0;
    firstCondition.army.Clear();
    firstCondition.army.savedCounts.SetSize(0);
    firstCondition.bytes.SetSize(0);
    DeleteAll(m_provinces);
    DeleteAll(m_extras);
    m_recruitableCount = 0;
    headerValue = 0;
    secondHeaderValue = 0;
    // A running world rebinds with no keys, so resource sets made afterwards have no positions.
    BindKeysIfRunning();
}

void CMap::BindKeysIfRunning()
{
    // A world that is not running keeps its keys to itself until SetRunningWorld names it.
    if (g_world == this)
        ResourceWorld::Bind(m_keys.GetData(), m_keys.GetSize());
}

void SetRunningWorld(CMap* world)
{
    // The global is set before binding because BindKeysIfRunning binds only when g_world is this
    // map.
    g_world = world;
    if (world)
        world->BindKeysIfRunning();
    else
        ResourceWorld::Unbind();
}

void CMap::Serialize(CStream& stream)
{
    stream.SerializeDword(&headerValue);

    // The count read goes to a local; m_resourceCount changes only after m_keys has been resized
    // to it.
    uint8_t resources = m_resourceCount;
    if (!stream.SerializeByte(&resources))
        return;
    if (!stream.IsStoring()) {
        if (!ResizeForRead(stream, m_keys, resources))
            return;
        m_resourceCount = resources;
    }
    for (int32_t i = 0; i < resources; ++i) {
        uint32_t key = i < m_keys.GetSize() ? m_keys[i] : 0;
        stream.SerializeDword(&key);
        // A failed read leaves the old key in place instead of an undefined one.
        if (!stream.IsStoring() && !stream.HasError())
            m_keys[i] = key;
        uint8_t ignored = m_resourceCount; // written as the count, never read back
        stream.SerializeByte(&ignored);
    }
    if (!stream.IsStoring()) {
        if (stream.HasError())
            return;
        // Sets made from here on (treasuries, incomes) follow the keys just read.
        BindKeysIfRunning();
    }

    // The recruitable count is read before any player because each player's counts and unit type
    // names are sized by it.
    stream.SerializeByte(&m_recruitableCount);
    uint8_t players = 0;
    // Reading keeps the records already there and makes only the missing ones, so LoadFromResource
    // clears the world first.
    if (!SerializeListCount(stream, m_players, players))
        return;
    for (int32_t i = 0; i < players && !stream.HasError(); ++i)
        SerializePlayer(stream, *m_players[i]);

    stream.SerializeDword(&secondHeaderValue);
    // The kind is kept as a dword but carried as one byte; only its low eight bits are written.
    uint8_t kind = uint8_t(firstConditionKind);
    if (stream.SerializeByte(&kind) && !stream.IsStoring())
        firstConditionKind = kind;
    // The switch runs on the byte just moved, which both ways matches the stream; for example kind
    // 2 carries one dword per recruitable type, then two bytes, and any kind above 4 carries
    // nothing.
    switch (kind) {
    case 0:
        stream.SerializeByte(&firstCondition.byteA);
        break;
    case 1:
        stream.SerializeByte(&firstCondition.byteB);
        break;
    case 2:
        // A failed resize fails the stream and leaves the remaining fields of the world unread.
        if (!ResizeForRead(stream, firstCondition.army.savedCounts, m_recruitableCount))
            return;
        for (int32_t i = 0; i < m_recruitableCount && !stream.HasError(); ++i)
            SerializeCount(stream, firstCondition.army.savedCounts, i);
        stream.SerializeByte(&firstCondition.byteC);
        stream.SerializeByte(&firstCondition.byteD);
        break;
    case 3:
        if (!ResizeForRead(stream, firstCondition.bytes, m_resourceCount))
            return;
        for (int32_t i = 0; i < m_resourceCount && !stream.HasError(); ++i)
            SerializeListByte(stream, firstCondition.bytes, i);
        stream.SerializeByte(&firstCondition.byteE);
        stream.SerializeByte(&firstCondition.byteF);
        break;
    case 4:
        stream.SerializeByte(&firstCondition.byteG);
        break;
    default:
        break;
    }
    kind = uint8_t(secondConditionKind);
    if (stream.SerializeByte(&kind) && !stream.IsStoring())
        secondConditionKind = kind;
    // The second condition carries a byte for kind 1, a word for kind 2 and nothing for any other
    // kind.
    if (kind == 1)
        stream.SerializeByte(&secondConditionByte);
    else if (kind == 2)
        stream.SerializeWord(&secondConditionValue);

    // Provinces come after players; extras after provinces, and each extra is sized by the player
    // count just read.
    uint8_t provinces = 0;
    if (!SerializeListCount(stream, m_provinces, provinces))
        return;
    for (int32_t i = 0; i < provinces && !stream.HasError(); ++i)
        SerializeProvince(stream, *m_provinces[i]);

    uint8_t extras = 0;
    if (!SerializeListCount(stream, m_extras, extras))
        return;
    for (int32_t i = 0; i < extras && !stream.HasError(); ++i)
        SerializeExtra(stream, *m_extras[i]);
}

void CMap::SerializePlayer(CStream& stream, CPlayer& player)
{
    stream.SerializeByte(&player.id);
    stream.SerializeByte(&player.capital);
    for (uint8_t& skill : player.savedSkills)
        stream.SerializeByte(&skill);
    stream.SerializeByte(&player.computer);
    // Only the low eight bits of the hero value survive a round trip.
    uint8_t heroValue = uint8_t(player.savedHeroValue); // carried as one byte
    if (stream.SerializeByte(&heroValue) && !stream.IsStoring())
        player.savedHeroValue = heroValue;
    // Both per-type lists are sized before the loop, because it interleaves them: one dword count,
    // then one name string per type.
    if (!ResizeForRead(stream, player.army.savedCounts, m_recruitableCount) ||
        !ResizeForRead(stream, player.unitTypes, m_recruitableCount))
        return;
    for (int32_t i = 0; i < m_recruitableCount && !stream.HasError(); ++i) {
        SerializeCount(stream, player.army.savedCounts, i);
        // The name is copied out so that the same call writes it or reads into it.
        CString name = i < player.unitTypes.GetSize() ? player.unitTypes[i] : CString();
        if (stream.SerializeString(&name) && !stream.IsStoring())
            player.unitTypes[i] = name;
    }
    // The treasury carries one word per resource key, in key order.
    if (!ResizeForRead(stream, player.savedTreasury, m_resourceCount))
        return;
    for (int32_t i = 0; i < m_resourceCount && !stream.HasError(); ++i) {
        uint16_t amount = i < player.savedTreasury.GetSize() ? player.savedTreasury[i] : 0;
        if (stream.SerializeWord(&amount) && !stream.IsStoring())
            player.savedTreasury[i] = amount;
    }
}

void CMap::SerializeProvince(CStream& stream, CProvince& province)
{
    if (!ResizeForRead(stream, province.savedResources, m_resourceCount))
        return;
    for (int32_t i = 0; i < m_resourceCount && !stream.HasError(); ++i)
        SerializeListByte(stream, province.savedResources, i);
    stream.SerializeByte(&province.ownerId);
    stream.SerializeByte(&province.castled);
    // The castle bytes are present only for a castled province; when reading, the castled byte
    // just read decides.
    if (province.castled) {
        stream.SerializeByte(&province.castle.packedFlags);
        stream.SerializeByte(&province.castle.buildings);
        stream.SerializeByte(&province.castle.condition);
    }
    // Each raw word goes through the coordinate helper and is written back; when writing the
    // helper leaves it unchanged.
    for (int i = 0; i < 4; ++i) {
        uint16_t word = province.mapRect.Raw(i);
        SerializeCoord(stream, word);
        province.mapRect.SetRaw(i, word);
    }
    for (uint16_t& word : province.coords)
        SerializeCoord(stream, word);
    stream.SerializeByte(&province.garrisoned);
    // The count list has its size whether or not counts follow.
    if (!ResizeForRead(stream, province.garrison.savedCounts, m_recruitableCount))
        return;
    if (province.garrisoned) {
        for (int32_t i = 0; i < m_recruitableCount && !stream.HasError(); ++i)
            SerializeCount(stream, province.garrison.savedCounts, i);
    }
    // The neighbour count travels as one byte, and neighbourCount mirrors it both ways.
    uint8_t neighbours = uint8_t(province.neighbours.GetSize());
    if (!stream.SerializeByte(&neighbours))
        return;
    if (!ResizeForRead(stream, province.neighbours, neighbours))
        return;
    province.neighbourCount = neighbours;
    for (int32_t i = 0; i < neighbours && !stream.HasError(); ++i)
        SerializeListByte(stream, province.neighbours, i);
}

void CMap::SerializeExtra(CStream& stream, MapExtraRecord& extra)
{
    stream.SerializeWord(&extra.value);
    // The player list must already hold its final size, as Serialize reads players before extras.
    const int32_t players = m_players.GetSize();
    if (!ResizeForRead(stream, extra.playerBytes, players))
        return;
    for (int32_t i = 0; i < players && !stream.HasError(); ++i)
        SerializeListByte(stream, extra.playerBytes, i);
    stream.SerializeByte(&extra.kind);
    // Kind 0 carries firstResources and kind 1 secondResources; any other kind carries neither,
    // and the list not carried is left as it was.
    if (extra.kind == 0 || extra.kind == 1) {
        CGrowArray<uint8_t>& bytes = extra.kind == 0 ? extra.firstResources : extra.secondResources;
        if (!ResizeForRead(stream, bytes, m_resourceCount))
            return;
        for (int32_t i = 0; i < m_resourceCount && !stream.HasError(); ++i)
            SerializeListByte(stream, bytes, i);
    }
}

bool CMap::LoadFromResource(const CString& path)
{
    // Clearing first means no record from an earlier world is mixed with the one read.
    Clear();
    RawData raw;
    if (!LoadRawRes(path, kTagData, raw) || raw.IsEmpty())
        return false;
    CMemReader reader(raw.data, raw.size);
    Serialize(reader);
    // A stream that ran short or holds indices that do not fit leaves the world empty rather than
    // half read.
    if (reader.HasError() || !CheckIndices()) {
        Clear();
        return false;
    }
    return true;
}

bool CMap::PrepareSave()
{
    // The result is always true.
    for (int32_t i = 0; i < m_players.GetSize(); ++i)
        m_players[i]->PrepareSave();
    for (int32_t i = 0; i < m_provinces.GetSize(); ++i)
        m_provinces[i]->PrepareSave();
    return true;
}

bool CMap::CheckIndices() const
{
    const int32_t provinces = m_provinces.GetSize();
    const int32_t players = m_players.GetSize();
    // With no players the current index must be 0; otherwise it must name a player.
    if (players > 0 ? m_currentPlayer >= players : m_currentPlayer != 0)
        return false;
    for (int32_t i = 0; i < players; ++i) {
        const CPlayer* player = m_players[i];
        // The capital may be the no-province marker; any other value must be a province index.
        if (player->capital != CPlayer::kNoProvince && player->capital >= provinces)
            return false;
        // Each id is compared with every earlier player, so a duplicate anywhere is found.
        for (int32_t j = 0; j < i; ++j)
            if (m_players[j]->id == player->id)
                return false;
    }
    for (int32_t i = 0; i < provinces; ++i) {
        const CProvince* province = m_provinces[i];
        // Owners are matched by player id, not by list index.
        if (province->ownerId != CProvince::kNoOwner && !FindPlayerById(province->ownerId))
            return false;
        for (int32_t j = 0; j < province->neighbours.GetSize(); ++j)
            if (province->neighbours[j] >= provinces)
                return false;
    }
    return true;
}

bool CMap::RestoreAfterLoad()
{
    if (!CheckIndices())
        return false;
    bool ok = true;
    // The restore call comes first in the expression so that a failure earlier in the list does
    // not skip later players.
    for (int32_t i = 0; i < m_players.GetSize(); ++i)
        ok = m_players[i]->RestoreAfterLoad() && ok;
    for (int32_t i = 0; i < m_provinces.GetSize(); ++i) {
        // Each province learns its list position before its own restore, which receives the map.
        m_provinces[i]->index = uint8_t(i);
        ok = m_provinces[i]->RestoreAfterLoad(*this) && ok;
    }
    return ok;
}

bool CMap::SerializeState(CStream& stream)
{
    const int32_t provinces = m_provinces.GetSize();
    bool ok = true;
    for (int32_t i = 0; i < m_players.GetSize() && !stream.HasError(); ++i) {
        CPlayer& player = *m_players[i];
        player.Serialize(stream);
        // The indices are checked after each player's own Serialize, so when reading they are the
        // values just read.
        if (player.capital != CPlayer::kNoProvince && player.capital >= provinces)
            ok = false;
        if (player.armyLocation != CPlayer::kNoProvince &&
            (player.armyLocation < 0 || player.armyLocation >= provinces))
            ok = false;
    }
    for (int32_t i = 0; i < provinces && !stream.HasError(); ++i)
        m_provinces[i]->Serialize(stream);
    // Only a read fails the stream; when writing, bad indices only make the result false.
    if (!stream.IsStoring() && !ok)
        stream.Fail();
    return ok && !stream.HasError();
}

CPlayer* CMap::GetPlayer(int32_t i) const
{
    return (i >= 0 && i < m_players.GetSize()) ? m_players[i] : nullptr;
}

CProvince* CMap::GetProvince(int32_t i) const
{
    return (i >= 0 && i < m_provinces.GetSize()) ? m_provinces[i] : nullptr;
}

MapExtraRecord* CMap::GetExtra(int32_t i) const
{
    return (i >= 0 && i < m_extras.GetSize()) ? m_extras[i] : nullptr;
}

CPlayer* CMap::FindPlayerById(uint8_t id) const
{
    for (int32_t i = 0; i < m_players.GetSize(); ++i)
        if (m_players[i]->id == id)
            return m_players[i];
    return nullptr;
}

uint8_t CMap::GetProvinceOwnerId(int32_t index) const
{
    const CProvince* province = GetProvince(index);
    return province ? province->ownerId : CProvince::kNoOwner;
}

uint8_t CMap::OwnerColour(int32_t index) const
{
    const uint8_t owner = GetProvinceOwnerId(index);
    // The owner id is used directly as a player list index.
    const CPlayer* player = owner < m_players.GetSize() ? m_players[owner] : nullptr;
    if (!player || player->colour > 5)
        return 6;
    return player->colour;
}

int32_t CMap::GetMaxHumanPlayers() const
{
    int32_t count = 0;
    for (int32_t i = 0; i < m_players.GetSize(); ++i)
        if (m_players[i]->computer == 0)
            ++count;
    // At least 1 is returned, even when every player is a computer.
    return count == 0 ? 1 : count;
}

int32_t CMap::CountSelectablePlayers() const
{
    int32_t count = 0;
    // A player counts when its computer byte is 0 or has its high bit set.
    for (int32_t i = 0; i < m_players.GetSize(); ++i)
        if (m_players[i]->computer == 0 || (m_players[i]->computer & 0x80))
            ++count;
    return count;
}

void CMap::SetResourceKeys(const uint32_t* keys, int32_t count)
{
    // The count is clamped to 0..255 so that it fits the one-byte resource count.
    if (count < 0)
        count = 0;
    if (count > 255)
        count = 255;
    m_keys.SetSize(0);
    if (keys && count > 0)
        m_keys.Append(keys, count);
    // The count is taken from the list itself, so it matches whatever Append managed to add.
    m_resourceCount = uint8_t(m_keys.GetSize());
    BindKeysIfRunning();
}

bool CMap::SetPlayerCount(int32_t count)
{
    if (!ResizeOwned(m_players, count))
        return false;
    // A current index that no longer names a player falls back to 0, which also meets CheckIndices
    // when no players remain.
    if (m_currentPlayer >= m_players.GetSize())
        m_currentPlayer = 0;
    return true;
}

bool CMap::SetProvinceCount(int32_t count)
{
    return ResizeOwned(m_provinces, count);
}

bool CMap::SetExtraCount(int32_t count)
{
    return ResizeOwned(m_extras, count);
}

bool CMap::SetCurrentPlayerIndex(int32_t index)
{
    if (index < 0 || index >= m_players.GetSize())
        return false;
    m_currentPlayer = uint8_t(index);
    return true;
}

void MapBlock::Clear()
{
    DeleteAll(entries);
    count = 0;
}

void MapBlockColumn::Clear()
{
    DeleteAll(blocks);
    count = 0;
}

void MapBlockList::Clear()
{
    DeleteAll(columns);
    count = 0;
}

void MapBlockList::Serialize(CStream& stream)
{
    // Three levels, columns, blocks and entries, each open with a one-byte count; when reading,
    // each level is cleared, resized and filled with new records before its contents are read.
    const bool reading = !stream.IsStoring();
    stream.SerializeWord(&firstValue);
    stream.SerializeWord(&secondValue);
    uint8_t columnCount = uint8_t(columns.GetSize());
    if (!stream.SerializeByte(&columnCount))
        return;
    if (reading) {
        Clear();
        if (!columns.SetSize(columnCount)) {
            stream.Fail();
            return;
        }
        count = columnCount;
    }
    for (int32_t c = 0; c < columnCount && !stream.HasError(); ++c) {
        // A failed allocation leaves the slot null, which the check below turns into a stream
        // failure; a null slot also fails a write.
        if (reading)
            columns[c] = new (std::nothrow) MapBlockColumn;
        MapBlockColumn* column = columns[c];
        if (!column) {
            stream.Fail();
            break;
        }
        uint8_t blockCount = uint8_t(column->blocks.GetSize());
        if (!stream.SerializeByte(&blockCount))
            break;
        if (reading) {
            // A fresh column has no blocks, so this Clear only resets its count.
            column->Clear();
            if (!column->blocks.SetSize(blockCount)) {
                stream.Fail();
                break;
            }
            column->count = blockCount;
        }
        // The inner breaks leave one level; the outer loops stop on the HasError test.
        for (int32_t b = 0; b < blockCount && !stream.HasError(); ++b) {
            if (reading)
                column->blocks[b] = new (std::nothrow) MapBlock;
            MapBlock* block = column->blocks[b];
            if (!block) {
                stream.Fail();
                break;
            }
            uint8_t entryCount = uint8_t(block->entries.GetSize());
            if (!stream.SerializeByte(&entryCount))
                break;
            if (reading) {
                block->Clear();
                if (!block->entries.SetSize(entryCount)) {
                    stream.Fail();
                    break;
                }
                block->count = entryCount;
            }
            for (int32_t e = 0; e < entryCount && !stream.HasError(); ++e) {
                if (reading)
                    block->entries[e] = new (std::nothrow) MapBlockEntry;
                MapBlockEntry* entry = block->entries[e];
                if (!entry) {
                    stream.Fail();
                    break;
                }
                // Each entry is its region byte, then its province byte.
                stream.SerializeByte(&entry->region);
                stream.SerializeByte(&entry->province);
            }
        }
    }
    // A list read short is dropped whole rather than left with missing columns.
    if (reading && stream.HasError())
        Clear();
}

bool MapBlockList::CheckIndices(int32_t provinceCount) const
{
    for (int32_t c = 0; c < columns.GetSize(); ++c) {
        const MapBlockColumn* column = columns[c];
        for (int32_t b = 0; column && b < column->blocks.GetSize(); ++b) {
            const MapBlock* block = column->blocks[b];
            for (int32_t e = 0; block && e < block->entries.GetSize(); ++e) {
                const MapBlockEntry* entry = block->entries[e];
                // An entry whose low five region bits are 31 names no province and is not checked;
                // null slots are skipped.
                if (entry && (entry->region & 0x1F) != 31 && entry->province >= provinceCount)
                    return false;
            }
        }
    }
    return true;
}
