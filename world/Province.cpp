/*
 * Keeps a province's live state in step with its owner and with its saved form. SetOwner rebuilds
 * the garrison for a new owner. PrepareSave packs the owner id, castle flags, resources and
 * garrison counts before saving, and RestoreAfterLoad unpacks them. On load, RestoreAfterLoad must
 * run before Serialize, which handles the recruits only for an owned province.
 */
#include "world/Province.h"

#include "core/Stream.h"
#include "world/Map.h"
#include "world/Player.h"

CProvince::CProvince()
{
    // The back pointer stays valid because the record cannot be copied.
    castle.province = this;
}

void CProvince::SetOwner(CPlayer* player)
{
    owner = player;
    garrison.Clear();
    if (castled)
        castle.StartConstruction(CCastle::kNone, 0, 0);
    // Without an owner the capital flag is left as it was.
    if (!player) {
        ownerId = kNoOwner;
        garrisoned = 0;
        garrison.savedCounts.SetSize(0);
        return;
    }
    ownerId = player->id;
    if (player->capital == index)
        castle.capital = 1;
    garrison.savedCounts.SetSize(0);
    garrison.savedCounts.SetSize(player->unitTypes.GetSize());
    RebuildArmyFromNames(garrison, player->unitTypes, nullptr);
    garrisoned = 1;
}

bool CProvince::PrepareSave()
{
    ownerId = owner ? owner->id : kNoOwner;
    castle.PackFlags();
    for (int32_t i = 0; i < savedResources.GetSize(); ++i) {
        // The saved form's length decides: missing live values save as 0, 300 saves as 255 and -5
        // as 0.
        const int32_t amount = i < resources.GetSize() ? resources[i] : 0;
        savedResources[i] = uint8_t(amount < 0 ? 0 : amount > 0xFF ? 0xFF : amount);
    }
    if (owner) {
        garrison.SaveCounts(owner->unitTypes.GetSize());
        garrisoned = 1;
    } else {
        garrison.savedCounts.SetSize(0);
        garrisoned = 0;
    }
    return true;
}

bool CProvince::RestoreAfterLoad(const CMap& world)
{
    owner = world.FindPlayerById(ownerId);
    for (int i = 0; i < 4; ++i)
        screenRect.SetRaw(i, Coord::Write(screenRect.Raw(i), Coord::Read(mapRect.Raw(i)) >> 1));
    castle.UnpackFlags();
    resources.SetSize(savedResources.GetSize());
    for (int32_t i = 0; i < savedResources.GetSize(); ++i)
        resources[i] = savedResources[i];
    garrison.Clear();
    if (!owner) {
        garrisoned = 0;
        castle.capital = 0;
        garrison.savedCounts.SetSize(0);
        return true;
    }
    if (owner->capital == index)
        castle.capital = 1;
    garrisoned = 1;
    return RebuildArmyFromNames(garrison, owner->unitTypes, &garrison.savedCounts);
}

void CProvince::Serialize(CStream& stream)
{
    if (castled)
        castle.Serialize(stream);
    stream.SerializeByte(&battleSeed);
    // The reader must see the same owner as the writer did, or recruits are read where none were
    // written.
    if (!owner)
        return;
    if (owner->capital == index)
        castle.capital = 1;
    garrison.SerializeRecruits(stream);
}

Point CProvince::GetCastlePoint() const
{
    Point p;
    p.SetRawX(coords[0]);
    p.SetRawY(coords[1]);
    return p;
}

Point CProvince::GetArmyPoint() const
{
    Point p;
    p.SetRawX(coords[2]);
    p.SetRawY(coords[3]);
    return p;
}

void CProvince::SetCastlePoint(int32_t x, int32_t y)
{
    coords[0] = Coord::Write(coords[0], x);
    coords[1] = Coord::Write(coords[1], y);
}

void CProvince::SetArmyPoint(int32_t x, int32_t y)
{
    coords[2] = Coord::Write(coords[2], x);
    coords[3] = Coord::Write(coords[3], y);
}

bool CProvince::HasNeighbour(uint8_t other) const
{
    for (int32_t i = neighbours.GetSize() - 1; i >= 0; --i)
        if (neighbours[i] == other)
            return true;
    return false;
}
