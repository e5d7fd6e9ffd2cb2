// What a tap on a mission in the new-game window's chooser costs: SelectMission of each
// shipped mission, which loads its world into the preview, its preview picture and its short
// description and fills the chooser's texts (target: 5 ms, 10 % of a 50 ms frame). The
// application runs up to its main menu on the headless back end with the packs the build
// makes; the window is built and shown outside the measured time.

#include <benchmark/benchmark.h>

#include "app/GameApp.h"
#include "app/NewGameWnd.h"
#include "app/SelScenarioWnd.h"
#include "core/Core.h"
#include "core/DeviceMgr.h"
#include "core/File.h"
#include "core/SoundMgr.h"
#include "core/TaskMgr.h"
#include "platform/Platform.h"
#include "platform/headless/Headless.h"
#include "ui/FullScreenWnd.h"
#include "world/ScenarioMgr.h"

namespace {

void SelectMission(benchmark::State& state)
{
    Plat::HeadlessReset();
    Plat::HeadlessSetTicks(600000);
    Plat::SetDataDirOverride(TARNVALE_DATA_DIR_DEFAULT);
    QuitFlag = 0;
    const bool up = InitDataDir() && CDeviceMgr::Init() && CSoundMgr::Init() && CTaskMgr::Init() && InitApplication();
    const int16_t mission = int16_t(state.range(0));
    CNewGameWnd* window = up ? new CNewGameWnd(TheGameApp->GetMainScreen(), "/Map/NewGameWnd") : nullptr;
    if (!window || Map::CSrenarionMgr::GetTotalMissions() <= mission) {
        state.SkipWithError("no mission to select (build the content target)");
    } else {
        window->Show(true, true);
        CSelScenarioWnd* chooser = window->GetSelection();
        for (auto _ : state) {
            chooser->SelectMission(mission);
            benchmark::DoNotOptimize(chooser->GetHighlighted());
        }
        if (chooser->GetHighlighted() != mission)
            state.SkipWithError("the mission did not load");
    }
    delete window;
    if (up)
        DoneApplication();
    CTaskMgr::Done();
    CSoundMgr::Done();
    CDeviceMgr::Done();
}
BENCHMARK(SelectMission)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
