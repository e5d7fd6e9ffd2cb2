// What a game turn costs without a screen: the four computer players of the shipped
// four-player mission played by the headless harness, ten turns a game, from mission load
// to release.

#include <benchmark/benchmark.h>

#include "platform/headless/Headless.h"
#include "strategy/GameSession.h"
#include "tests/harness/GameHarness.h"

namespace {

void TenTurnsOfFourComputerPlayers(benchmark::State& state)
{
    Plat::HeadlessReset();
    if (!GameHarness::MountData(TARNVALE_DATA_DIR_DEFAULT)) {
        state.SkipWithError("the packs did not mount (build the content target)");
        return;
    }
    for (auto _ : state) {
        GameHarness::CHeadlessGame game;
        if (!game.NewGame(CString("/Scenarios/scenario01/Mission003"), 0, 1)) {
            state.SkipWithError("the mission did not load");
            break;
        }
        benchmark::DoNotOptimize(game.PlayWayB(10));
    }
    GameHarness::UnmountData();
}
BENCHMARK(TenTurnsOfFourComputerPlayers)->Unit(benchmark::kMillisecond);

} // namespace
