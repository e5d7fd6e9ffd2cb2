#include <gtest/gtest.h>

#include "tests/support/KeptGlobal.h"
#include "world/GameRandom.h"

namespace {

// The generator's state goes back as it was after each test.
class GameRandomTest : public ::testing::Test {
    TestSupport::KeptSetting<uint32_t> m_seed{GetGameRandomSeed, SetGameRandomSeed};
};

} // namespace

TEST_F(GameRandomTest, SequenceFromSeedZero)
{
    SetGameRandomSeed(0);
    EXPECT_EQ(GameRandom(), 16838);
    EXPECT_EQ(GetGameRandomSeed(), 1103527590u);
    EXPECT_EQ(GameRandom(), 55364);
}

TEST_F(GameRandomTest, SameSeedSameSequenceAndWrapsModulo32Bits)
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
