// What the start-up costs: the application's start-up (managers, screen mode, palette list
// and fonts, window manager, game data, main screen and menu) up to the first frame of the
// menu presented, on the headless back end with the packs the build makes. Its clock is
// virtual, so the frames' sleeps cost nothing. The core's own managers are started and
// stopped outside the measured time. Also reports the process's peak resident memory with
// the menu up.

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include "app/GameApp.h"
#include "core/Core.h"
#include "core/DeviceMgr.h"
#include "core/File.h"
#include "core/SoundMgr.h"
#include "core/TaskMgr.h"
#include "platform/Platform.h"
#include "platform/headless/Headless.h"

namespace {

long PeakResidentKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss; // kilobytes on Linux
}

void StartUpToTheMainMenu(benchmark::State& state)
{
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Plat::HeadlessReset();
        Plat::HeadlessSetTicks(600000);
        Plat::SetDataDirOverride(TARNVALE_DATA_DIR_DEFAULT);
        QuitFlag = 0;
        const bool core = InitDataDir() && CDeviceMgr::Init() && CSoundMgr::Init() && CTaskMgr::Init();
        state.ResumeTiming();

        const bool ok = core && InitApplication();
        // The Loading label was presented during the start-up; the menu comes with the next.
        const int presentsBefore = Plat::HeadlessPresents();
        frames = 0;
        while (ok && Plat::HeadlessPresents() == presentsBefore && frames < 100) {
            CoreFrame();
            ++frames;
        }

        state.PauseTiming();
        const bool shown = ok && Plat::HeadlessPresents() > presentsBefore;
        DoneApplication();
        CTaskMgr::Done();
        CSoundMgr::Done();
        CDeviceMgr::Done();
        state.ResumeTiming();
        if (!shown) {
            state.SkipWithError("no menu was presented (build the content target)");
            break;
        }
    }
    state.counters["frames"] = frames;
    state.counters["peak_rss_kb"] = double(PeakResidentKb());
}
BENCHMARK(StartUpToTheMainMenu)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace
