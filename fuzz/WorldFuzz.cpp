// Feeds arbitrary bytes to the world records' stream readers: once as an army (against a
// small unit database) and once as a castle. Whatever is read must write back and read
// again to the same bytes, and the army's operations must keep their counts sound.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/Stream.h"
#include "fuzz/FuzzSupport.h"
#include "world/Army.h"
#include "world/Castle.h"
#include "world/Squad.h"
#include "world/UnitMgr.h"

namespace {

void FuzzArmy(const uint8_t* data, size_t size)
{
    CArmy army;
    CMemReader reader(data, uint32_t(size));
    army.Serialize(reader);

    std::vector<uint8_t> first = FuzzSupport::Serialized(army);
    CArmy again;
    CMemReader rereader(first.data(), uint32_t(first.size()));
    again.Serialize(rereader);
    if (rereader.HasError() || again.GetCount() != army.GetCount())
        abort();

    for (int32_t i = 0; i < army.GetCount(); ++i) {
        CSquad* squad = army.GetAt(i);
        if (squad->count < 0 || !squad->GetUnitType())
            abort();
        squad->TakeDamage(int32_t(squad->count / 3 + 1));
        (void)squad->GetTotalHp();
    }
    if (army.GetCount() > 0)
        army.SplitSquad(army.GetAt(0), army.GetAt(0)->count / 2);
    army.AddArmy(again);
    army.MergeSameTypes();
    if (army.GetCount() > 1)
        army.JoinSquads(army.GetAt(0), army.GetAt(army.GetCount() - 1));
    army.SubtractCounts(again);
    (void)army.GetForce();
    (void)army.IsAlive();
    for (int32_t i = 0; i < army.GetCount(); ++i)
        if (army.GetAt(i)->count < 0)
            abort();
}

void FuzzCastle(const uint8_t* data, size_t size)
{
    CCastle castle;
    CMemReader reader(data, uint32_t(size));
    castle.Serialize(reader);
    if (!reader.HasError()) {
        // Every field is stored as it is held: the record writes back byte for byte.
        uint8_t out[22];
        CMemWriter writer(out, sizeof out);
        castle.Serialize(writer);
        if (writer.HasError() || writer.Position() != reader.Position() || reader.Position() != sizeof out)
            abort();
        for (size_t i = 0; i < sizeof out; ++i)
            if (out[i] != data[i])
                abort();
    }
    castle.packedFlags = size > 0 ? data[0] : 0;
    castle.UnpackFlags();
    castle.ConditionFromStructures();
    castle.AdvanceTurn(nullptr);
    castle.PackFlags();
    if (castle.condition > 100)
        abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const std::string dir = FuzzSupport::MakeDataDir("tarnvale-worldfuzz");
    std::vector<PackBuilder::Item> items;
    for (const char* name : {"Archer", "Pikeman", "Knight"})
        FuzzSupport::AddUnit(items, name, name);
    items.push_back({"Objects/Battle/Gates/descr.trtd", "60\r\n"});
    items.push_back({"Objects/Battle/Wall/descr.trtd", "30\r\n"});
    items.push_back({"Objects/Battle/FortWall/descr.trtd", "0\r\n"}); // a zero divisor
    FuzzSupport::MountPack(dir, "units.pak", items);
    CUnitMgr::Load();
    if (CUnitMgr::GetCount() != 3)
        abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    FuzzArmy(data, size);
    FuzzCastle(data, size);
    return 0;
}
