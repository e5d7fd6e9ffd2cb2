/*
 * Builds a missile from its folder's description and copies it by name, play mode and speed; when
 * the description cannot be opened, both values fall back to 1.
 */
#include "world/Missile.h"

#include <new>

#include "core/TextReader.h"

CMissile::CMissile()
{
    name = "missile";
}

CMissile::CMissile(const CString& folder) : CMissile()
{
    ReadDescr(folder);
}

void CMissile::ReadDescr(const CString& folder)
{
    CTextReader reader;
    // A failed open resets both values to 1, even on a missile that had read other values before.
    if (!reader.Open(folder + "/missile", kTagGameData, CTextReader::kAllFilters)) {
        playMode = 1;
        speed = 1;
        return;
    }
    playMode = uint8_t(reader.ReadInt(1));
    speed = uint8_t(reader.ReadInt(1));
}

CMissile* CMissile::Clone() const
{
    // The clone starts with the default name and values, and CopyFrom then overwrites all three.
    CMissile* copy = new (std::nothrow) CMissile;
    if (copy)
        copy->CopyFrom(*this);
    return copy;
}

void CMissile::CopyFrom(const CMissile& other)
{
    name = other.name;
    playMode = other.playMode;
    speed = other.speed;
}
