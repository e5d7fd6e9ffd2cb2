#pragma once
// A province of the world. Only what the castle records read so far; the rest of the record
// comes with the world container.

#include <cstdint>

#include "core/CString.h"
#include "world/Castle.h"

class CPlayer;

class CProvince {
public:
    CProvince() { castle.province = this; }
    CProvince(const CProvince&) = delete;
    CProvince& operator=(const CProvince&) = delete;

    uint8_t index = 0;
    uint8_t castled = 0;
    CPlayer* owner = nullptr;
    CCastle castle; // points back to this record
    CString name;
};
