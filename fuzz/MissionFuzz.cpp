// Arbitrary bytes as a mission's world data: started through the session as the map screen
// starts a new game (the data packed as the mission's "mission" resource), then played for a
// few turns with every player's province actions asked for, army moves, an attack and a
// regrouping on the way, and a strategic AI turn for every computer player. Battles are
// settled by the forces, as when nobody fights them.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/ResourceMgr.h"
#include "fuzz/FuzzSupport.h"
#include "platform/headless/Headless.h"
#include "strategy/GameSession.h"
#include "strategy/MapAI.h"
#include "strategy/PlayerCtl.h"
#include "strategy/SessionHooks.h"
#include "world/Map.h"
#include "world/Player.h"
#include "world/Province.h"
#include "world/UnitMgr.h"

namespace {

std::string g_dir;
uint32_t g_frames = 0;

void Pump()
{
    Plat::HeadlessAdvance(50);
    // A few turns, and never more than a bounded number of frames.
    if (TurnNumber > 3 || ++g_frames > 2000)
        CGameSession::RequestLeave();
}

void Exercise(CPlayerCtl& ctl, uint8_t choice)
{
    const int32_t provinces = g_world->GetProvinceCount();
    for (int32_t v = 0; v < provinces; ++v) {
        const CProvince* province = g_world->GetProvince(v);
        ctl.ActionKindFor(province);
        ctl.IsProvinceDefended(*province);
    }
    if (provinces == 0)
        return;
    CProvince* target = g_world->GetProvince(choice % provinces);
    ctl.MoveArmyTowards(target);
    ctl.AttackProvince(target, 1, 0);
    CGameSession::RegroupArmy(ctl.GetPlayer(), ctl.GetPlayer()->army);
}

void Run(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> pack;
    std::string error;
    std::vector<PackBuilder::Item> items{
        {"Scenarios/fuzz/mission.dat", std::string(reinterpret_cast<const char*>(data), size)}};
    PackBuilder::Options options;
    options.key = 1;
    if (!PackBuilder::Build(items, options, pack, error))
        return; // the builder takes no data a mission cannot hold
    CUnitMgr::Release();
    CResourceMgr::DoneGeneric();
    if (!PackBuilder::WriteFile(g_dir + "mission.pak", pack, error) || !CResourceMgr::InitGeneric())
        abort();
    CUnitMgr::Load();

    g_frames = 0;
    Plat::HeadlessSetTicks(1000000);
    CGameSession::NewWorld(0);
    if (CGameSession::LoadMission(CString("/Scenarios/fuzz"))) {
        if (!g_world || g_world->GetPlayerCount() == 0)
            abort();
        NewGameOptions options;
        options.humans = size > 0 ? data[0] % 3 : 0;
        options.difficulty = size > 1 ? data[1] % 4 : 1;
        CGameSession::AssignControllers(options);
        BindFuncDelegate(g_onPumpFrame, Pump);
        CGameSession::BeginGame();
        CGameSession::TurnLoop();
        LeaveGameFlag = 0;
        for (int32_t p = 0; g_world && p < g_world->GetPlayerCount(); ++p) {
            g_world->SetCurrentPlayerIndex(p);
            if (CPlayerCtl* ctl = CPlayerCtl::Of(g_world->GetPlayer(p)))
                Exercise(*ctl, size > 2 ? data[2 + p % (size - 2)] : 0);
            CGameSession::DeleteRetiredControllers();
        }
        for (int32_t p = 0; g_world && p < g_world->GetPlayerCount(); ++p) {
            g_world->SetCurrentPlayerIndex(p);
            CPlayerCtl* ctl = CPlayerCtl::Of(g_world->GetPlayer(p));
            if (!ctl || ctl->IsHuman())
                continue;
            ctl->flags = 0;
            ctl->movePoints = 3;
            ctl->ComputeMoveRange();
            CMapAI::Turn();
            CGameSession::DeleteRetiredControllers();
        }
    }
    CGameSession::EndGame();
    ReleaseHook(g_onGameEnd);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_dir = FuzzSupport::MakeDataDir("tarnvale-missionfuzz");
    std::vector<PackBuilder::Item> items;
    for (const char* name : {"Archer", "Pikeman", "Swordsman", "Knight"})
        FuzzSupport::AddUnit(items, name, name);
    items.push_back({"Rules/Map/map.trtd", "[castle]\r\n5\r\n5\r\n[trading]\r\n[operations]\r\n1\r\ngold 10\r\n"
                                           "[battle]\r\n[common]\r\n1.50\r\n"});
    std::string text = "Fuzz\r\n";
    for (int i = 0; i < 520; ++i) {
        text += "Name";
        text += std::to_string(i);
        text += "\r\n";
    }
    items.push_back({"Scenarios/fuzz/mission.txt", text});
    FuzzSupport::MountPack(g_dir, "base.pak", items);
    atexit([] {
        CGameSession::EndGame();
        CUnitMgr::Release();
        CResourceMgr::DoneGeneric();
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Run(data, size);
    return 0;
}
