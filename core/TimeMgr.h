#pragma once
// The engine's clock: the system's millisecond tick count, which wraps at 2^32.

#include <cstdint>

inline constexpr uint32_t TicksPerSecond = 1000;

uint32_t GetTicks();
// Milliseconds from start to now; correct across one wrap of the counter.
uint32_t TicksSince(uint32_t start);
