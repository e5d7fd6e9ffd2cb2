#include <gtest/gtest.h>

#include "world/GameRandom.h"

TEST(GameRandom, SequenceFromSeedZero)
{
    SetGameRandomSeed(0);
    EXPECT_EQ(GameRandom(), 16838);
    EXPECT_EQ(GetGameRandomSeed(), 1103527590u);
    EXPECT_EQ(GameRandom(), 55364);
}

TEST(GameRandom, SameSeedSameSequenceAndWrapsModulo32Bits)
{
    // A seed sign-extended from 16 bits, as the game reseeds it from the tick count.
    const uint32_t seed = uint32_t(int32_t(int16_t(0x9ABC)));
    SetGameRandomSeed(seed);
    uint16_t first[8];
    for (uint16_t& value : first)
        value = GameRandom();

    SetGameRandomSeed(seed);
    uint32_t expected = seed;
    for (uint16_t value : first) {
        expected = uint32_t((uint64_t(expected) + 1) * 1103515245u + 12345u);
        EXPECT_EQ(value, uint16_t(expected >> 16));
        EXPECT_EQ(GameRandom(), value);
    }
}
