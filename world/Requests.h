#pragma once
// Records the game logic hands to dialogs and reports. The logic presets the answers; a
// dialog writes its answer back into the record.

#include <cstddef>
#include <cstdint>

#include "core/CString.h"
#include "world/Army.h"
#include "world/ResourceSet.h"

class CHero;
class CProvince;

// A covert operation (assassination, robbery) put to the acting player.
struct OperationRequest {
    CString provinceName;
    CString ownerName;
    CHero* actor = nullptr;
    CHero* target = nullptr;
    CProvince* province = nullptr;
    int32_t value = 0;
    CResourceSet treasury; // a copy of the acting player's
    int16_t raiders = 0;   // answer
    uint8_t confirmed = 0; // answer
};

// A message box; construction notices use button code 0.
struct MessageRequest {
    CString text;
    CString title;
    uint32_t buttons = 0;
    CString sound; // resource path, such as "/Sounds/msg_info"
    uint32_t answer = 0;
};

// A battle's entry for the turn reports.
struct BattleReport {
    int32_t outcome = 0;
    CArmy losses;
    CString provinceName;
};
