#pragma once
// The world of one game: resource keys, players, provinces, the mission's condition and
// extra records. One routine reads and writes the world stream, the format of a mission's
// "mission" data and of the world part of every save.
//
// A mission starts (and a save loads) in this order: Serialize over the bytes, a new
// province graph, CMapRules::Load, then RestoreAfterLoad, which refuses a world whose
// stored indices do not fit it. Saving runs PrepareSave before each Serialize.

#include <cstddef>
#include <cstdint>

#include "core/CString.h"
#include "core/GrowArray.h"
#include "world/Army.h"

class CPlayer;
class CProvince;
class CStream;
class CMap;

// Makes the world the running one (null for none) and binds its resource keys for every
// resource set made from now on.
void SetRunningWorld(CMap* world);

// The first condition record of a mission; only the mission data reads it. Which of its
// parts are in the stream depends on the condition kind.
struct MapConditionRecord {
    uint8_t byteA = 0;
    uint8_t byteB = 255;
    CArmy army; // only its saved counts take part
    uint8_t byteC = 0;
    uint8_t byteD = 0;
    CGrowArray<uint8_t> bytes; // one per resource
    uint8_t byteE = 0;
    uint8_t byteF = 0;
    uint8_t byteG = 255;
};

struct MapExtraRecord {
    uint16_t value = 0;
    CGrowArray<uint8_t> playerBytes; // one per player
    uint8_t kind = 0;                // 0 or 1 select the resource list in the stream
    CGrowArray<uint8_t> firstResources;
    CGrowArray<uint8_t> secondResources;
};

class CMap {
public:
    CMap();
    ~CMap();
    CMap(const CMap&) = delete;
    CMap& operator=(const CMap&) = delete;

    // Empties every list and resets every count; the title and condition kinds stay.
    void Clear();
    // The world stream, both ways. Reports nothing: callers check the stream. When reading,
    // counts resize the lists before their elements are read; players and provinces keep
    // their addresses for as long as they exist.
    void Serialize(CStream& stream);
    // Clear, then the world stream of the "dat" resource at the path (a mission path and
    // "/mission"). False when it is missing, runs short or holds indices that do not fit.
    // Nothing is restored: the result serves previews.
    bool LoadFromResource(const CString& path);
    bool PrepareSave();
    // Checks the world's indices, then rebuilds every player and province. False for a
    // world that fails the check (nothing is restored then) or names an unknown unit type.
    bool RestoreAfterLoad();
    // Every player's state, then every province's. False when it read a capital or army
    // location that is not a province of the world, or the stream failed.
    bool SerializeState(CStream& stream);

    // Whether every index the world stream carried fits this world: capitals, province
    // owners, neighbours, unique player ids.
    bool CheckIndices() const;

    int32_t GetResourceCount() const { return m_resourceCount; }
    uint32_t GetResourceKey(int32_t i) const { return (i >= 0 && i < m_keys.GetSize()) ? m_keys[i] : 0; }
    int32_t GetRecruitableCount() const { return m_recruitableCount; }
    int32_t GetPlayerCount() const { return m_players.GetSize(); }
    int32_t GetProvinceCount() const { return m_provinces.GetSize(); }
    int32_t GetExtraCount() const { return m_extras.GetSize(); }
    // Null outside the lists.
    CPlayer* GetPlayer(int32_t i) const;
    CProvince* GetProvince(int32_t i) const;
    MapExtraRecord* GetExtra(int32_t i) const;

    // The first player whose id is the value, or null.
    CPlayer* FindPlayerById(uint8_t id) const;
    // 255 (no owner) for an index that is not a province.
    uint8_t GetProvinceOwnerId(int32_t index) const;
    // The flag colour 0..5 a province is drawn in; 6 for no owner: an owner id of 255 or
    // not below the player count, an index that is not a province, or a colour above 5.
    uint8_t OwnerColour(int32_t index) const;
    int32_t GetMaxHumanPlayers() const;
    int32_t CountSelectablePlayers() const;

    // Sizing the lists, for whoever builds a world by hand (the mission compiler, tests).
    // Every new record is default-constructed; the per-resource and per-type lists of the
    // records are not touched.
    void SetResourceKeys(const uint32_t* keys, int32_t count);
    void SetRecruitableCount(uint8_t count) { m_recruitableCount = count; }
    bool SetPlayerCount(int32_t count);
    bool SetProvinceCount(int32_t count);
    bool SetExtraCount(int32_t count);

    uint8_t GetCurrentPlayerIndex() const { return m_currentPlayer; }
    // Refused (false) for an index that is not a player.
    bool SetCurrentPlayerIndex(int32_t index);

    CString title;
    uint32_t headerValue = 0;
    uint32_t secondHeaderValue = 0;
    uint32_t firstConditionKind = 0;
    MapConditionRecord firstCondition;
    uint32_t secondConditionKind = 0;
    uint8_t secondConditionByte = 255;
    uint16_t secondConditionValue = 20;

private:
    friend void SetRunningWorld(CMap* world);

    void SerializePlayer(CStream& stream, CPlayer& player);
    void SerializeProvince(CStream& stream, CProvince& province);
    void SerializeExtra(CStream& stream, MapExtraRecord& extra);
    void BindKeysIfRunning();

    uint8_t m_resourceCount = 0;
    CGrowArray<uint32_t> m_keys;
    uint8_t m_recruitableCount = 0;
    // Records are held by pointer so that heroes, castles and garrisons pointing into them
    // stay valid while the lists grow.
    CGrowArray<CPlayer*> m_players;     // owned
    uint8_t m_currentPlayer = 0;
    CGrowArray<CProvince*> m_provinces; // owned
    CGrowArray<MapExtraRecord*> m_extras; // owned
};

// The running game's world, null between games.
extern CMap* g_world;

// The map picture's province lookup ("map" of a mission folder): per vertical strip of the
// picture, its blocks from top to bottom, and in each block the region codes of the strip
// picture's pixels with their provinces.
struct MapBlockEntry {
    uint8_t region = 31; // low five bits of a strip pixel; 31 = no province
    uint8_t province = 0;
};

class MapBlock {
public:
    MapBlock() = default;
    ~MapBlock() { Clear(); }
    MapBlock(const MapBlock&) = delete;
    MapBlock& operator=(const MapBlock&) = delete;
    void Clear(); // deletes every entry, last first

    uint8_t count = 0;
    CGrowArray<MapBlockEntry*> entries; // owned
};

class MapBlockColumn {
public:
    MapBlockColumn() = default;
    ~MapBlockColumn() { Clear(); }
    MapBlockColumn(const MapBlockColumn&) = delete;
    MapBlockColumn& operator=(const MapBlockColumn&) = delete;
    void Clear(); // deletes every block, last first

    uint8_t count = 0;
    CGrowArray<MapBlock*> blocks; // owned
};

class MapBlockList {
public:
    MapBlockList() = default;
    ~MapBlockList() { Clear(); }
    MapBlockList(const MapBlockList&) = delete;
    MapBlockList& operator=(const MapBlockList&) = delete;

    void Clear();
    // Both ways; reading replaces every column. Stops at the first failed transfer.
    void Serialize(CStream& stream);
    // Whether every entry that names a province names one of a world of that many.
    bool CheckIndices(int32_t provinceCount) const;

    uint16_t firstValue = 0;
    uint16_t secondValue = 0;
    uint8_t count = 0;
    CGrowArray<MapBlockColumn*> columns; // owned
};
