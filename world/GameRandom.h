#pragma once
// The program's one pseudo-random generator, shared by the battle and the strategic game.
// Only the strategic game reseeds it, so a battle's rolls follow from every draw before it.

#include <cstdint>

// Next number, 0..65535.
uint16_t GameRandom();
void SetGameRandomSeed(uint32_t seed);
uint32_t GetGameRandomSeed();
