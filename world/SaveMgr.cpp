/*
 * Tracks the nine save slot files in static state: the selected slot, its probed state and the
 * number of valid slots. ProbeSlot classifies a slot by reading the whole file and checking the
 * body's check byte. It then compares the header's stored mission identity with a checksum of the
 * mission data now in the packs. CountValid reruns the probe over all slots after Init,
 * deselection and deletion. Init must run first: it resets the state and moves an earlier-layout
 * save into slot 0 before counting.
 */
#include "world/SaveMgr.h"

#include <cstdlib>

#include "core/File.h"
#include "core/ResourceLoads.h"
#include "core/Stream.h"
#include "world/StreamUtil.h"

int16_t CSaveMgr::s_selected = -1;
int32_t CSaveMgr::s_selectedState = kSlotUnreadable;
int16_t CSaveMgr::s_validCount = 0;

namespace {

// Saves are a few kilobytes; a file far beyond this is no save and is never read whole.
constexpr int32_t kMaxSaveFile = 16 * 1024 * 1024;

const char* const kOldSaveName = "trvsave";

bool IsSlot(int32_t slot)
{
    return slot >= 0 && slot < CSaveMgr::kSlots;
}

// Squares bytes 0, 4, 8 and so on below n - 1, so the check byte at n - 1 is never squared and
// writing it leaves the sum unchanged. For n = 5, only byte 0 counts. Callers pass an n of at
// least 2.
uint8_t SquareSum(const uint8_t* body, uint32_t n)
{
    uint32_t s = 0;
    for (uint32_t i = 0; i < n - 1; i += 4)
        s += uint32_t(body[i]) * body[i];
    return uint8_t(s);
}

// The sum MissionChecksum describes, over mission data already loaded.
uint32_t ChecksumOf(const RawData& data)
{
    CMemReader reader(data.data, data.size);
    uint32_t sum = 0;
    uint8_t last = 0;
    // The error is checked only between groups of four. The group in which reading fails is still
    // summed whole, with each missing byte taking the last byte read, or 0 for empty data.
    while (!reader.HasError()) {
        for (uint8_t addend : kMissionHashAddends) {
            uint8_t byte;
            if (reader.SerializeByte(&byte))
                last = byte;
            // The byte and its addend wrap within 8 bits before joining the 32-bit sum.
            sum += uint8_t(last + addend);
        }
    }
    return sum;
}

// The single save of the earlier layout becomes slot 0; the old file goes only once the
// slot holds every byte of it.
void MigrateOldSave()
{
    FileHandle f = FileOpen(CString(kOldSaveName), kFileRead);
    if (!f)
        return;
    uint8_t* bytes = nullptr;
    uint32_t size = 0;
    const bool read = ReadFileRestWithin(f, kMaxSaveFile, &bytes, &size);
    FileClose(f);
    // The write comes before the delete, so if the write fails the old file stays and the next
    // Init tries again.
    if (read && size > 0 && FileWriteWhole(GetSaveSlotFileName(0), bytes, size, false))
        FileDelete(CString(kOldSaveName));
    std::free(bytes);
}

} // namespace

CString GetSaveSlotFileName(int32_t slot)
{
    CString name;
    // Slot 3 gives "trvsave03"; the slot is not range-checked here.
    name.Format("trvsave%02ld", long(slot));
    return name;
}

void CSaveMgr::Init()
{
    s_selected = -1;
    s_selectedState = kSlotUnreadable;
    s_validCount = 0;
    // Migration runs before counting, so a save moved into slot 0 is counted.
    MigrateOldSave();
    CountValid();
}

void CSaveMgr::Done()
{
    if (s_selected != -1)
        DeselectSlot();
}

void CSaveMgr::CountValid()
{
    int16_t count = 0;
    for (int32_t slot = 0; slot < kSlots; ++slot)
        count += ProbeSlot(slot) == kSlotValid;
    s_validCount = count;
}

int32_t CSaveMgr::ProbeSlot(int32_t slot)
{
    if (!IsSlot(slot))
        return kSlotUnreadable;
    const CString name = GetSaveSlotFileName(slot);
    const uint16_t version = FileReadVersion(name);
    if (version == 0)
        return kSlotEmpty;
    FileHandle f = FileOpenVersioned(name, kFileRead);
    if (!f)
        return kSlotEmpty;
    // The position after the version word is where the body starts; the body runs from here to the
    // end of the file.
    const int32_t pos = FileTell(f);
    const int32_t end = FileSize(f);
    if (pos < 0 || end < pos) {
        FileClose(f);
        return kSlotUnreadable;
    }
    if (end == pos) {
        FileClose(f);
        return kSlotEmpty;
    }
    // A file this large cannot be a save, so it is marked damaged without being read.
    if (end - pos > kMaxSaveFile) {
        FileClose(f);
        return kSlotDamaged;
    }
    uint8_t* body = nullptr;
    uint32_t length = 0;
    const bool read = FileReadRest(f, &body, &length);
    FileClose(f);
    if (!read || length == 0) {
        std::free(body);
        // A successful read of zero bytes means empty; a failed read means unreadable.
        return read ? kSlotEmpty : kSlotUnreadable;
    }

    int32_t state = kSlotDamaged;
    // Only a body whose check byte holds is parsed further; any later failure leaves it damaged.
    if (CheckSaveIntegrity(body, length)) {
        CMemReader reader(body, length);
        reader.SetVersion(version);
        uint32_t headerSize = 0;
        uint32_t storedId = 0;
        CString missionPath;
        // The header size only moves the reader on; a size past the body fails it.
        reader.SerializeDword(&headerSize);
        reader.SerializeDword(&storedId);
        // Skipping to the stored header size passes over header fields this probe does not use;
        // the mission path follows the header.
        reader.SkipTo(headerSize);
        reader.SerializeString(&missionPath);
        // The path names a resource of the packs, never a file.
        RawData mission;
        if (!reader.HasError() && !missionPath.IsEmpty() &&
            LoadRawRes(missionPath + "/mission", kTagData, mission))
            state = ChecksumOf(mission) == storedId ? kSlotValid : kSlotDamaged;
    }
    std::free(body);
    return state;
}

bool CSaveMgr::SelectSlot(int32_t slot)
{
    if (!IsSlot(slot))
        return false;
    // Deselecting recounts the valid slots before the new slot is probed.
    if (s_selected != -1)
        DeselectSlot();
    s_selected = int16_t(slot);
    s_selectedState = ProbeSlot(slot);
    return true;
}

void CSaveMgr::DeselectSlot()
{
    s_selected = -1;
    s_selectedState = kSlotUnreadable;
    CountValid();
}

void CSaveMgr::DeleteSlot(int32_t slot)
{
    if (!IsSlot(slot))
        return;
    FileDelete(GetSaveSlotFileName(slot));
    CountValid();
}

int32_t CSaveMgr::FindFirstEmpty()
{
    for (int32_t slot = 0; slot < kSlots; ++slot)
        if (ProbeSlot(slot) == kSlotEmpty)
            return slot;
    // A result of 0 is also slot 0; probing slot 0 tells the two apart.
    return 0;
}

int32_t CSaveMgr::FindFirstValid()
{
    for (int32_t slot = 0; slot < kSlots; ++slot)
        if (ProbeSlot(slot) == kSlotValid)
            return slot;
    return 0;
}

uint32_t MissionChecksum(const CString& missionPath)
{
    RawData data;
    if (!LoadRawRes(missionPath + "/mission", kTagData, data))
        return 0;
    return ChecksumOf(data);
}

bool CheckSaveIntegrity(const uint8_t* body, uint32_t n)
{
    if (!body || n < 2)
        return false;
    return uint8_t(SquareSum(body, n) + body[n - 1]) == kSaveCheckConstant;
}

void SetSaveIntegrity(uint8_t* body, uint32_t n)
{
    if (!body || n < 2)
        return;
    // For example, squares summing to 0x10 modulo 256 give a check byte of kSaveCheckConstant -
    // 0x10. Because SquareSum skips this byte, the check then holds.
    body[n - 1] = uint8_t(kSaveCheckConstant - SquareSum(body, n));
}
