#pragma once
// A player's hero. Only what the castle records read so far; experience, standing and the
// stream form come with the world container.

#include <cstdint>

#include "core/CString.h"

class CPlayer;

class CHero {
public:
    CString name;
    CPlayer* owner = nullptr;
    uint8_t battle = 2;
    uint8_t builder = 2;
    uint8_t stealth = 2;
    uint8_t level = 1;
    int32_t heroValue = 0;
    int32_t experience = 0;
};
