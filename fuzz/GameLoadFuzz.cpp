// Feeds arbitrary bytes to the game loader as a saved game: the first byte picks the file's
// version word (6 to 9), the rest is the body, closed with a check byte that holds. A load
// that succeeds is played on with the harness's doubles (every question answered yes, the
// human's turns ended, battles fought to the end) for a bounded number of frames, with its
// autosaves written; then the game is released.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/ResourceMgr.h"
#include "fuzz/FuzzSupport.h"
#include "strategy/GameSession.h"
#include "strategy/GameSessionSave.h"
#include "strategy/SessionHooks.h"
#include "strategy/UiRequests.h"
#include "tests/harness/GameHarness.h"
#include "tests/harness/UiRequestDouble.h"
#include "world/Map.h"
#include "world/SaveMgr.h"
#include "world/UnitMgr.h"

namespace {

std::string g_dir;

void PlayLoaded()
{
    GameHarness::CHeadlessGame game;
    GameHarness::CUiRequestDouble ui;
    for (int32_t id = 0; id < kUiRequestCount; ++id)
        ui.agree.insert(id);
    ui.Attach(game);
    game.frameLimit = 300;
    CGameSession::NewWorld(0);
    if (CGameSession::LoadGame(CString("fuzz"))) {
        game.BindHooks();
        GameHarness::BindAutosave(CString("auto"), nullptr);
        game.script = GameHarness::PassiveHumanScript(TurnNumber + 3);
        CGameSession::RunTurns();
    }
    CGameSession::EndGame();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_dir = FuzzSupport::MakeDataDir("tarnvale-gameloadfuzz");
    std::vector<PackBuilder::Item> items;
    for (const char* name : {"Archer", "Pikeman"})
        FuzzSupport::AddUnit(items, name, name);
    items.push_back({"Rules/Map/map.trtd", "[castle]\r\n5\r\n5\r\n[trading]\r\n[operations]\r\n[battle]\r\n[common]\r\n1.00\r\n"});
    items.push_back({"Rules/Map/events.trtd", "100\r\n0\r\n40\r\n100\r\n0\r\n0\r\n"});
    // Enough lines for the title, the players and the provinces of any small world.
    std::string text = "Fuzz\r\n";
    for (int32_t i = 0; i < 64; ++i)
        text += "Name" + std::to_string(i) + "\r\n";
    items.push_back({"Scenarios/test/Mission001/mission.txt", text});
    FuzzSupport::MountPack(g_dir, "game.pak", items);
    CUnitMgr::Load();
    atexit([] {
        CGameSession::EndGame();
        ReleaseHook(g_onGameEnd);
        CUnitMgr::Release();
        CResourceMgr::DoneGeneric();
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 1 << 16)
        return 0;
    std::vector<uint8_t> file;
    file.push_back(uint8_t(6 + data[0] % 4));
    file.push_back(0);
    file.insert(file.end(), data + 1, data + size);
    file.push_back(0);
    SetSaveIntegrity(file.data() + 2, uint32_t(file.size() - 2));
    FuzzSupport::WriteFile(g_dir + "fuzz.sav", file.data(), file.size());
    PlayLoaded();
    return 0;
}
