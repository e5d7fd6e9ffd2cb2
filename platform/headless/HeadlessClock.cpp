#include "platform/Platform.h"
#include "platform/headless/Headless.h"
#include "platform/headless/HeadlessInternal.h"

namespace Plat {

namespace {
uint32_t g_ticks = 0;
}

uint32_t TickCount() { return g_ticks; }

// Sleeping only moves the virtual clock, so a frame's pause costs no wall time.
void Sleep(uint32_t ms) { g_ticks += ms; }

void HeadlessSetTicks(uint32_t ticks) { g_ticks = ticks; }
void HeadlessAdvance(uint32_t ms) { g_ticks += ms; }

void HeadlessReset()
{
    g_ticks = 0;
    SetDataDirOverride(nullptr);
    HeadlessResetDevice();
    HeadlessResetScript();
    HeadlessResetAudio();
}

} // namespace Plat
