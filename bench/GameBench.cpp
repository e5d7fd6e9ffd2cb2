// What computer players cost without a screen, on the shipped four-player mission played by
// the headless harness (battles fought by the engine when it has computer sides):
// - ComputerTurn: one computer player's whole turn from a mid-game position, the players in
//   contact (the game up to that position is set up untimed);
// - WholeGame: a whole game from mission load to a victory;
// - TenTurnsOfFourComputerPlayers: ten turns a game, from mission load to release.

#include <benchmark/benchmark.h>

#include "platform/headless/Headless.h"
#include "strategy/GameSession.h"
#include "strategy/PlayerCtl.h"
#include "tests/harness/GameHarness.h"
#include "world/Map.h"

namespace {

const char* const kMission = "/Scenarios/scenario01/Mission003";
constexpr uint32_t kMidGameTurns = 20;
constexpr uint32_t kTurnCap = 1000;

bool Mount(benchmark::State& state)
{
    Plat::HeadlessReset();
    if (GameHarness::MountData(TARNVALE_DATA_DIR_DEFAULT))
        return true;
    state.SkipWithError("the packs did not mount (build the content target)");
    return false;
}

void ComputerTurn(benchmark::State& state)
{
    if (!Mount(state))
        return;
    int32_t next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        GameHarness::CHeadlessGame game;
        game.engineBattles = true;
        if (!game.NewGame(CString(kMission), 0, 1)) {
            state.SkipWithError("the mission did not load");
            break;
        }
        game.PlayWayB(kMidGameTurns);
        // The players still in the game take the timed turn in rotation.
        int32_t player = -1;
        for (int32_t k = 0; k < g_world->GetPlayerCount() && player < 0; ++k) {
            const int32_t p = (next + k) % g_world->GetPlayerCount();
            if (CPlayerCtl::Of(g_world->GetPlayer(p)))
                player = p;
        }
        next = player + 1;
        state.ResumeTiming();
        benchmark::DoNotOptimize(game.PlayPlayerTurn(player));
        state.PauseTiming();
        game.EndGame();
        state.ResumeTiming();
    }
    GameHarness::UnmountData();
}
BENCHMARK(ComputerTurn)->Unit(benchmark::kMillisecond)->Iterations(40);

void WholeGame(benchmark::State& state)
{
    if (!Mount(state))
        return;
    uint32_t turns = 0;
    for (auto _ : state) {
        GameHarness::CHeadlessGame game;
        game.engineBattles = true;
        game.frameLimit = 1000000;
        if (!game.NewGame(CString(kMission), 0, 1)) {
            state.SkipWithError("the mission did not load");
            break;
        }
        turns = game.PlayWayB(kTurnCap);
        if (game.gameEnds.empty()) {
            state.SkipWithError("the game reached no victory");
            break;
        }
    }
    state.counters["turns"] = double(turns);
    GameHarness::UnmountData();
}
BENCHMARK(WholeGame)->Unit(benchmark::kMillisecond);

void TenTurnsOfFourComputerPlayers(benchmark::State& state)
{
    if (!Mount(state))
        return;
    for (auto _ : state) {
        GameHarness::CHeadlessGame game;
        if (!game.NewGame(CString(kMission), 0, 1)) {
            state.SkipWithError("the mission did not load");
            break;
        }
        benchmark::DoNotOptimize(game.PlayWayB(10));
    }
    GameHarness::UnmountData();
}
BENCHMARK(TenTurnsOfFourComputerPlayers)->Unit(benchmark::kMillisecond);

} // namespace
