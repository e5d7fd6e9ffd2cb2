// Feeds arbitrary bytes to the save and hall-of-fame readers: as a save header, as a whole
// slot file for the slot probe, and as a hall-of-fame table file. A header read whole must
// write back and read again to the same fields; a table, once loaded, must save, load and
// save again to the same bytes.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/File.h"
#include "core/ResourceMgr.h"
#include "core/Stream.h"
#include "fuzz/FuzzSupport.h"
#include "world/HallOfFame.h"
#include "world/SaveMgr.h"
#include "world/SaveSlotHeader.h"
#include "world/UnitMgr.h"

namespace {

std::string DataDirPath;

void WriteDataFile(const char* name, const uint8_t* data, size_t size)
{
    FuzzSupport::WriteFile(DataDirPath + name, data, size);
}

std::string ReadDataFile(const char* name) { return FuzzSupport::ReadFile(DataDirPath + name); }

bool SameHeader(const CSaveSlotHeader& a, const CSaveSlotHeader& b)
{
    return a.missionId == b.missionId && a.title == b.title && a.difficulty == b.difficulty && a.turn == b.turn &&
           a.players == b.players && a.singleHuman == b.singleHuman && a.humanName == b.humanName &&
           std::memcmp(a.skills, b.skills, sizeof a.skills) == 0;
}

void FuzzHeader(const uint8_t* data, size_t size)
{
    CSaveSlotHeader header;
    CMemReader reader(data, uint32_t(size));
    if (!CSaveSlotHeader::Read(reader, header))
        return;
    const std::vector<uint8_t> bytes = FuzzSupport::Serialized(header);
    if (header.headerSize != bytes.size())
        abort();
    CSaveSlotHeader again;
    CMemReader rereader(bytes.data(), uint32_t(bytes.size()));
    if (!CSaveSlotHeader::Read(rereader, again) || !SameHeader(header, again) || rereader.Remaining() != 0)
        abort();
}

void FuzzSlot(const uint8_t* data, size_t size)
{
    WriteDataFile("trvsave04.sav", data, size);
    const int32_t state = CSaveMgr::ProbeSlot(4);
    if (state < kSlotUnreadable || state > kSlotValid)
        abort();
    if (size >= 3 && CheckSaveIntegrity(data + 2, uint32_t(size - 2)) == false && state == kSlotValid)
        abort();
}

void FuzzTable(const uint8_t* data, size_t size)
{
    WriteDataFile("trvhof1.sav", data, size);
    CHallOfFame::LoadTable(1);
    const int32_t count = CHallOfFame::GetTable(1).GetSize();
    CHallOfFame::SaveTable(1);
    const std::string first = ReadDataFile("trvhof1.sav");
    CHallOfFame::LoadTable(1);
    if (CHallOfFame::GetTable(1).GetSize() != count)
        abort();
    CHallOfFame::SaveTable(1);
    if (ReadDataFile("trvhof1.sav") != first)
        abort();
    for (const CHofEntry* e : CHallOfFame::GetTable(1))
        if (e->score < 0)
            abort();
    CHallOfFame::ClearTable(1);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    DataDirPath = FuzzSupport::MakeDataDir("tarnvale-savefuzz");
    std::vector<PackBuilder::Item> items;
    FuzzSupport::AddUnit(items, "Archer", "Archers");
    items.push_back({"Scenarios/scenario01/Mission001/mission.dat", "world"});
    FuzzSupport::MountPack(DataDirPath, "base.pak", items);
    CUnitMgr::Load();
    // Whatever the start-up holds goes at exit, so that the leak check sees only the runs.
    atexit([] {
        CHallOfFame::Release();
        CUnitMgr::Release();
        CResourceMgr::DoneGeneric();
    });
    HofRow& row = CHallOfFame::GetRow(1);
    row.base = 1000;
    for (int i = 0; i < HofRow::kWeights; ++i)
        row.w[i] = int16_t(7 * i - 20);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    FuzzHeader(data, size);
    FuzzSlot(data, size);
    FuzzTable(data, size);
    return 0;
}
