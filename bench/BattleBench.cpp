// What a battle costs without a screen: seeded silent battles of two computer sides over the
// shipped content, one battle an iteration (items per second = battles per second). Each run
// also reports the mean rounds a battle took and how many battles the round guard stopped.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "platform/headless/Headless.h"
#include "tests/battle/BattleHarness.h"

namespace {

using BattleHarness::CHeadlessBattle;

void Battles(benchmark::State& state, bool siege)
{
    Plat::HeadlessReset();
    if (!BattleHarness::MountData(TARNVALE_DATA_DIR_DEFAULT)) {
        state.SkipWithError("the packs did not mount (build the content target)");
        return;
    }
    {
        CHeadlessBattle battle;
        if (!BattleHarness::AddSixAgainstSix(battle)) {
            state.SkipWithError("a shipped unit type is missing");
            BattleHarness::UnmountData();
            return;
        }
        if (siege) // the attacker brings its trebuchet
            battle.UseSiege(BattleHarness::FullCastle());
        int64_t battles = 0, rounds = 0, guarded = 0;
        uint32_t seed = 1;
        for (auto _ : state) {
            battle.obstacleSeed = uint8_t(seed % 8);
            const BattleHarness::Outcome o = battle.Run(seed++);
            ++battles;
            rounds += o.rounds;
            guarded += o.stoppedByGuard ? 1 : 0;
        }
        state.SetItemsProcessed(battles);
        state.counters["mean_rounds"] = battles ? double(rounds) / double(battles) : 0.0;
        state.counters["guard_stops"] = double(guarded);
    }
    BattleHarness::UnmountData();
}

void OpenField(benchmark::State& state)
{
    Battles(state, false);
}
BENCHMARK(OpenField)->Unit(benchmark::kMicrosecond);

void Siege(benchmark::State& state)
{
    Battles(state, true);
}
BENCHMARK(Siege)->Unit(benchmark::kMicrosecond);

} // namespace
