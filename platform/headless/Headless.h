#pragma once
// Controls of the headless back end: the virtual device that tests and scripts drive.

#include <cstdint>

namespace Plat {

// Back to a fresh device: clock at 0, no data-folder override.
void HeadlessReset();

// The virtual clock: TickCount() reads it, Sleep() advances it without waiting.
void HeadlessSetTicks(uint32_t ticks);
void HeadlessAdvance(uint32_t ms);

} // namespace Plat
