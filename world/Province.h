#pragma once
// A province of the world: owner, resources, garrison, castle, neighbours and its place on
// the map. Like the player it has a compact saved form for the mission data
// (PrepareSave, RestoreAfterLoad) and a state part for saves (Serialize).

#include <cstddef>
#include <cstdint>

#include "core/CString.h"
#include "core/GrowArray.h"
#include "core/Point.h"
#include "core/Rect.h"
#include "world/Army.h"
#include "world/Castle.h"
#include "world/ResourceSet.h"

class CMap;
class CPlayer;
class CStream;

class CProvince {
public:
    static constexpr uint8_t kNoOwner = 255;

    CProvince();
    ~CProvince() = default;
    CProvince(const CProvince&) = delete;
    CProvince& operator=(const CProvince&) = delete;

    // Gives the province to the player (or to nobody): empty garrison squads of the new
    // owner's unit types, no construction pending, the capital flag set for the owner's
    // capital (never cleared here).
    void SetOwner(CPlayer* player);
    // Owner id, packed castle flags, resources and garrison counts into the saved form.
    // Resources that do not fit the saved form's byte are clamped to 0..255.
    bool PrepareSave();
    // Owner (found by id in the world), screen rectangle, castle and garrison from the saved
    // form. False when the owner's unit types are not all in the unit database (the garrison
    // is then empty).
    bool RestoreAfterLoad(const CMap& world);
    // The part of a saved game that the mission does not carry.
    void Serialize(CStream& stream);

    // The two map points of the province's further coordinates: where its castle is drawn,
    // and where an army standing in it is drawn.
    Point GetCastlePoint() const;
    Point GetArmyPoint() const;
    void SetCastlePoint(int32_t x, int32_t y);
    void SetArmyPoint(int32_t x, int32_t y);

    bool HasNeighbour(uint8_t index) const;

    CGrowArray<uint8_t> savedResources;
    uint8_t ownerId = kNoOwner;
    uint8_t castled = 0;
    uint8_t garrisoned = 0;
    Rect mapRect;
    uint16_t coords[4] = {Coord::kUnsetBits, Coord::kUnsetBits, Coord::kUnsetBits, Coord::kUnsetBits};
    uint8_t neighbourCount = 0;
    CGrowArray<uint8_t> neighbours;
    Rect screenRect;
    uint8_t index = 0;
    CPlayer* owner = nullptr;
    CCastle castle; // points back to this record
    CArmy garrison; // savedCounts hold the saved form
    uint8_t battleSeed = 0;
    CResourceSet resources;
    CString name;
};
