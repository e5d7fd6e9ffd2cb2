// What the screen costs per frame: presenting the whole 240x320 screen in each display
// mode (8-bit canvas through the colour table into the 16-bit frame buffer) against a
// plain copy of as many bytes, and one idle engine frame without its 50 ms sleep.

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/Core.h"
#include "core/Display.h"
#include "core/TimerTask.h"
#include "platform/Platform.h"
#include "platform/headless/Headless.h"
#include "tests/core/MemoryScreen.h"
#include "tests/support/TempDir.h"

namespace {

const int kWidth = 240;
const int kHeight = 320;
const size_t kScreenBytes = size_t(kWidth) * kHeight * 2;

const DisplayMode kModes[] = {{kWidth, kHeight}, {kHeight, kWidth}, {-kWidth, -kHeight}, {-kHeight, -kWidth}};

void FullScreenPresent(benchmark::State& state)
{
    MemoryScreenDisplay display(kWidth, kHeight);
    if (!display.Open() || !display.SetMode(kModes[state.range(0)])) {
        state.SkipWithError("the display did not open");
        return;
    }
    PaletteEntry rgb[256];
    for (int i = 0; i < 256; ++i)
        rgb[i][0] = rgb[i][1] = rgb[i][2] = uint8_t(i);
    display.SetPalette(0, 256, rgb);
    CCanvas* canvas = display.GetScreenCanvas();
    for (int y = 0; y < display.GetHeight(); ++y)
        for (int x = 0; x < display.GetWidth(); ++x)
            *canvas->GetSurface().At(x, y) = uint8_t(x ^ y);
    const Rect screen = display.GetScreenRect();
    for (auto _ : state) {
        display.Present(screen);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kScreenBytes));
    state.SetLabel(std::to_string(kModes[state.range(0)].GetWidth()) + "x" +
                   std::to_string(kModes[state.range(0)].GetHeight()));
}
BENCHMARK(FullScreenPresent)->DenseRange(0, 3);

void PlainCopyOfTheScreensBytes(benchmark::State& state)
{
    std::vector<uint8_t> from(kScreenBytes, 1), to(kScreenBytes);
    for (auto _ : state) {
        memcpy(to.data(), from.data(), kScreenBytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kScreenBytes));
}
BENCHMARK(PlainCopyOfTheScreensBytes);

// The core started on the headless device (whose frame sleep moves a virtual clock and
// costs no time), with a number of running timers; each iteration is one frame with
// nothing to draw.
void IdleFrame(benchmark::State& state)
{
    TestSupport::TempDir dir;
    Plat::HeadlessReset();
    dir.UseAsDataDir();
    if (!CoreStartup()) {
        state.SkipWithError("the core did not start");
    } else {
        std::vector<CTimerTask*> timers;
        for (int64_t i = 0; i < state.range(0); ++i)
            timers.push_back(new CTimerTask(uint16_t(10 + i % 190)));
        CoreFrame();
        for (auto _ : state)
            CoreFrame();
        for (CTimerTask* t : timers)
            delete t;
    }
    CoreShutdown();
    ReleaseCoreDelegates();
    Plat::HeadlessReset();
}
BENCHMARK(IdleFrame)->Arg(0)->Arg(20);

} // namespace
