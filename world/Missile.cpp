#include "world/Missile.h"

#include <new>

CMissile::CMissile()
{
    name = "missile";
}

CMissile* CMissile::Clone() const
{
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
