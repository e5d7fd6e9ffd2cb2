#pragma once
// Seeds that make a test's random draws come out as the test needs them.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "world/GameRandom.h"

namespace TestSupport {

// Seeds tried, from 1: plenty for a few draws of some percent each, and a search for draws
// that no seed gives (a chance of 0 after a rules change) still ends in seconds.
inline constexpr uint32_t kSeedsSearched = 1000000;

// The first seed whose draws `wanted` accepts (called with the game's generator seeded, it
// draws what it needs), or none after a failure that says what no seed gives (`what`, e.g.
// "a roll below 30"); the caller stops then.
template <typename Wanted>
std::optional<uint32_t> SeedSearch(const std::string& what, Wanted&& wanted)
{
    for (uint32_t seed = 1; seed <= kSeedsSearched; ++seed) {
        SetGameRandomSeed(seed);
        if (wanted())
            return seed;
    }
    ADD_FAILURE() << "none of the first " << kSeedsSearched << " seeds gives " << what;
    return std::nullopt;
}

// The game's generator seeded with that seed: false, after the failure, when there is none.
//   ASSERT_TRUE(TestSupport::SeedGameRandom("a hit at 30%", [] { return GameRandom() % 101 < 30; }));
template <typename Wanted>
bool SeedGameRandom(const std::string& what, Wanted&& wanted)
{
    const std::optional<uint32_t> seed = SeedSearch(what, wanted);
    if (seed)
        SetGameRandomSeed(*seed);
    return seed.has_value();
}

} // namespace TestSupport
