// Feeds arbitrary bytes to the world stream in the mission-start order: the world read as
// the running world, a new province graph walked from every province, the map rules, the
// restore; what restores reads the rest as a save's state. A world read whole must write,
// read and write again to the same bytes, and the rules' formulas must run on whatever it
// holds. The same bytes are also read as a map block list.

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/ResourceMgr.h"
#include "core/Stream.h"
#include "fuzz/FuzzSupport.h"
#include "world/Map.h"
#include "world/MapRules.h"
#include "world/Player.h"
#include "world/PlayerCtlBase.h"
#include "world/ProvGraph.h"
#include "world/Province.h"
#include "world/UnitMgr.h"

namespace {

class FuzzCtl : public CPlayerCtlBase {
public:
    FuzzCtl(CPlayer* player, bool human) : CPlayerCtlBase(player), m_human(human) {}
    bool IsHuman() const override { return m_human; }

private:
    bool m_human;
};

CPlayerCtlBase* MakeCtl(CPlayer* player, bool human)
{
    return new FuzzCtl(player, human);
}

// Every province of a small world; of a large one the first, the last and about 16 between: a
// route or a formula for each province costs provinces squared and reaches nothing more.
std::vector<int32_t> SomeProvinces(int32_t count)
{
    std::vector<int32_t> some;
    const int32_t stride = count > 16 ? count / 16 : 1;
    for (int32_t v = 0; v < count; v += stride)
        some.push_back(v);
    if (count > 0 && some.back() != count - 1)
        some.push_back(count - 1);
    return some;
}

void WalkGraph(CMap& world)
{
    CProvGraph graph(&world);
    const int32_t count = world.GetProvinceCount();
    CGrowArray<uint8_t> route;
    // A few sources, as a level scan over a dense world costs provinces × neighbour entries.
    for (int32_t source : {-1, 0, count / 2, count - 1, count}) {
        const bool ok = graph.Distances(source, source & 3, (source & 1) != 0);
        if (ok != (source >= 0 && source < count))
            abort();
        graph.SaveState();
        graph.DistancesAll(source, 0);
        graph.RestoreState();
        std::vector<int32_t> targets = SomeProvinces(count);
        targets.push_back(-1);
        targets.push_back(count);
        for (int32_t target : targets) {
            graph.GetRoute(target, route, world.GetPlayer(0));
            for (int32_t i = 0; i < route.GetSize(); ++i)
                if (route[i] >= count)
                    abort();
            graph.CanReach(target, 3, nullptr);
            if (graph.GetDistance(target) > CProvGraph::kUnreached)
                abort();
        }
        for (CProvince* p = graph.FindFirst(source & 7); p; p = graph.FindNext()) {
        }
    }
}

void RunFormulas(CMap& world)
{
    CPlayer* player = world.GetPlayer(0);
    if (!player)
        return;
    delete g_provGraph;
    g_provGraph = new CProvGraph(&world);
    g_provGraph->Distances(player->capital, 0, false);
    for (int32_t v : SomeProvinces(world.GetProvinceCount())) {
        const CProvince& province = *world.GetProvince(v);
        const int32_t chance = CMapRules::GetRevoltChance(*player, province);
        if (chance < 0 || chance > 100)
            abort();
        CMapRules::GetRevoltChanceNoTransfer(*player, province, true, true);
        CMapRules::GetDeceaseChance(player->hero, player->hero, province);
        CMapRules::GetBattleExperience(province.garrison.GetForce(), 7, 0, 0, true, province);
    }
    int32_t a = 0;
    int32_t b = 0;
    CMapRules::GetExchangeRate(*player, 0, world.GetResourceCount() - 1, a, b);
    CMapRules::GetScoutChance(player->hero, player->hero);
    CMapRules::GetRobberyChance(player->hero, player->hero);
    player->hero.GetPendingLevelUps();
    player->hero.GetNextLevelExperience();
    delete g_provGraph;
    g_provGraph = nullptr;
}

void FuzzWorld(const uint8_t* data, size_t size)
{
    CMap world;
    SetRunningWorld(&world);
    CMemReader reader(data, uint32_t(size));
    world.Serialize(reader);
    WalkGraph(world);
    CMapRules::Load();
    if (world.RestoreAfterLoad()) {
        RunFormulas(world);
        world.SerializeState(reader);
        world.PrepareSave();
    }
    if (!reader.HasError()) {
        const std::vector<uint8_t> first = FuzzSupport::Serialized(world);
        CMap again;
        SetRunningWorld(&again);
        CMemReader rereader(first.data(), uint32_t(first.size()));
        again.Serialize(rereader);
        if (rereader.HasError() || rereader.Position() != first.size() || FuzzSupport::Serialized(again) != first)
            abort();
        if (world.CheckIndices() != again.CheckIndices())
            abort();
    }
    SetRunningWorld(nullptr);
}

void FuzzBlocks(const uint8_t* data, size_t size)
{
    MapBlockList list;
    CMemReader reader(data, uint32_t(size));
    list.Serialize(reader);
    if (reader.HasError() && list.columns.GetSize() != 0)
        abort();
    list.CheckIndices(int32_t(size & 0xFF));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const std::string dir = FuzzSupport::MakeDataDir("tarnvale-worldstreamfuzz");
    std::vector<PackBuilder::Item> items;
    for (const char* name : {"Archer", "Pikeman"})
        FuzzSupport::AddUnit(items, name, name);
    // Rules whose divisors and reward step are missing (0), as a broken rules text gives.
    items.push_back({"Rules/Map/map.trtd", "[castle]\r\n[trading]\r\n[operations]\r\n[battle]\r\n[common]\r\n1.50\r\n"});
    FuzzSupport::MountPack(dir, "world.pak", items);
    CUnitMgr::Load();
    SetPlayerCtlFactory(MakeCtl);
    // Unmounted before the exit's leak check looks at the packs.
    atexit([] {
        CUnitMgr::Release();
        CResourceMgr::DoneGeneric();
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    FuzzWorld(data, size);
    FuzzBlocks(data, size);
    return 0;
}
