// Arbitrary bytes as a player controller's saved state (move points, scouted provinces, a
// pending robbery, the turn report) inside a running game. What reads whole must write the
// same way twice; whatever was read then goes through a turn's steps.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/ResourceMgr.h"
#include "fuzz/FuzzSupport.h"
#include "strategy/AIPlayerCtl.h"
#include "strategy/GameSession.h"
#include "tools/MissionCompiler.h"
#include "world/Map.h"
#include "world/Player.h"
#include "world/UnitMgr.h"

namespace {

const char* const kMission = "title Fuzz\nresources gold metl ston\nunits Archer Pikeman\n"
                             "player 0\n name A\n capital 0\n army 5 5\n treasury 100 10 10\n"
                             "player 1\n name B\n capital 2\n computer 1\n army 5 5\n treasury 100 10 10\n"
                             "province 0\n name P0\n owner 0\n income 3 1 1\n garrison 2 2\n neighbours 1\n"
                             "province 1\n name P1\n owner none\n neighbours 0 2\n"
                             "province 2\n name P2\n owner 1\n castle 100\n garrison 2 2\n neighbours 1\n";

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const std::string dir = FuzzSupport::MakeDataDir("tarnvale-controllerfuzz");
    std::vector<uint8_t> stream;
    std::string text;
    std::string error;
    if (!MissionCompiler::Compile(kMission, stream, text, error))
        abort();
    std::vector<PackBuilder::Item> items;
    for (const char* name : {"Archer", "Pikeman"})
        FuzzSupport::AddUnit(items, name, name);
    items.push_back({"Rules/Map/map.trtd", "[castle]\r\n[trading]\r\n[operations]\r\n[battle]\r\n[common]\r\n"});
    items.push_back({"Scenarios/fuzz/mission.dat", std::string(stream.begin(), stream.end())});
    items.push_back({"Scenarios/fuzz/mission.txt", text});
    FuzzSupport::MountPack(dir, "fuzz.pak", items);
    CUnitMgr::Load();
    CGameSession::NewWorld(0);
    if (!CGameSession::LoadMission(CString("/Scenarios/fuzz")))
        abort();
    atexit([] {
        CGameSession::EndGame();
        CUnitMgr::Release();
        CResourceMgr::DoneGeneric();
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    CPlayer* player = g_world->GetPlayer(1);
    CAIPlayerCtl ctl(player);
    CMemReader reader(data, uint32_t(size));
    const bool read = ctl.Serialize(reader);
    if (read != !reader.HasError())
        abort();
    if (read) {
        const std::vector<uint8_t> first = FuzzSupport::Serialized(ctl);
        CAIPlayerCtl again(player);
        CMemReader rereader(first.data(), uint32_t(first.size()));
        if (!again.Serialize(rereader) || rereader.Position() != first.size() ||
            FuzzSupport::Serialized(again) != first)
            abort();
        if (ctl.GetReports().shownCount < 0 || ctl.GetReports().shownCount > ctl.GetReports().GetCount())
            abort();
        // The state read goes through the steps that use it; the treasuries are put back so
        // that every input starts from the same world.
        const CResourceSet first0(g_world->GetPlayer(0)->treasury);
        const CResourceSet first1(player->treasury);
        for (uint8_t index : ctl.scouted)
            ctl.OperationActionCode(g_world->GetProvince(index % g_world->GetProvinceCount()));
        ctl.ProcessPendingTheft();
        ctl.GetReports().Compact();
        g_world->GetPlayer(0)->treasury.Assign(first0);
        player->treasury.Assign(first1);
    }
    return 0;
}
