#pragma once
// The nine save slots "trvsave00" .. "trvsave08" of the data folder: which one the running
// game uses, the state of each for the slot chooser, deleting, and moving a save of the
// earlier single-file layout ("trvsave") into slot 0 at start-up.
//
// A slot file is the version word, the body (CSaveSlotHeader, the mission path, the world,
// the session's block) and a check byte. The game session writes and reads the body.

#include <cstdint>

#include "core/CString.h"

enum SaveSlotState : int32_t {
    kSlotUnreadable = 0, // a read error, or no slot
    kSlotEmpty = 1,      // no file, too short or too old, or nothing after the version word
    kSlotDamaged = 2,    // check byte wrong, mission data missing or changed since the save
    kSlotValid = 3,
};

class CSaveMgr {
public:
    static constexpr int32_t kSlots = 9;

    // No slot selected; the earlier layout migrated; the valid slots counted.
    static void Init();
    static void Done();
    static void CountValid();
    static int32_t ProbeSlot(int32_t slot);
    // False, selection unchanged, for a slot outside 0..8.
    static bool SelectSlot(int32_t slot);
    static void DeselectSlot();
    static void DeleteSlot(int32_t slot); // slots outside 0..8 are left alone
    static int32_t FindFirstEmpty();      // 0 when none
    static int32_t FindFirstValid();      // 0 when none

    static int32_t GetSelectedSlot() { return s_selected; } // -1: none
    static int32_t GetSelectedState() { return s_selectedState; }
    static int32_t GetValidCount() { return s_validCount; }

private:
    static int16_t s_selected;
    static int32_t s_selectedState;
    static int16_t s_validCount;
};

CString GetSaveSlotFileName(int32_t slot);

// The identity of a mission's data: a sum over the bytes of "<path>/mission" (dat) in
// groups of four, each byte offset by its place in the group. 0 when the data is missing.
uint32_t MissionChecksum(const CString& missionPath);
constexpr uint8_t kMissionHashAddends[4] = {0x3B, 0x71, 0x0D, 0xA6};

// The check byte closing a save body of n bytes: the squares of every fourth byte, summed
// with the last byte modulo 256, give the check constant. Bodies under 2 bytes never hold.
bool CheckSaveIntegrity(const uint8_t* body, uint32_t n);
void SetSaveIntegrity(uint8_t* body, uint32_t n);
constexpr uint8_t kSaveCheckConstant = 0x5C;
