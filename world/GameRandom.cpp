#include "world/GameRandom.h"

namespace {
uint32_t g_gameRandomSeed = 0;
}

uint16_t GameRandom()
{
    // Unsigned arithmetic wraps modulo 2^32 as the generator needs.
    g_gameRandomSeed = (g_gameRandomSeed + 1u) * 1103515245u + 12345u;
    return uint16_t(g_gameRandomSeed >> 16);
}

void SetGameRandomSeed(uint32_t seed)
{
    g_gameRandomSeed = seed;
}

uint32_t GetGameRandomSeed()
{
    return g_gameRandomSeed;
}
