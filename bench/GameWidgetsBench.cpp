// What the game widgets cost to paint, on the base pack the build makes at 240x320:
// - CastleRow: a full castle row (a capital with a moat, catapults, fortified walls and
//   every building) painted by the castle view of the province panel. The map screen
//   repaints it on every refresh of the panel, so it should stay under 0.25 ms (0.5 % of
//   the 50 ms frame).

#include <benchmark/benchmark.h>

#include <new>

#include "bench/BenchUi.h"
#include "gamewidgets/CastleView.h"
#include "world/Castle.h"

namespace {

void CastleRow(benchmark::State& state)
{
    BenchUi ui(state); // no game is needed
    if (!ui.ok)
        return;
    UIReader.PushPos();
    UIReader.Enter("/Map/MapWnd");
    auto* view = new CCastleView(nullptr, "CastleCtrl", true);
    UIReader.PopPos();
    view->Show(true, true);
    CCastle castle;
    castle.condition = 100;
    castle.capital = 1;
    castle.moat = 1;
    castle.fortifiedWalls = 1;
    castle.catapults = 4;
    castle.buildings = 0x3F;
    view->SetCastle(&castle);
    CWindowMgr::Pump();
    const Rect all(0, 0, view->GetWindowRect().Width() - 1, view->GetWindowRect().Height() - 1);
    for (auto _ : state)
        view->Paint(all);
    view->ClearCastle();
    delete view;
}
BENCHMARK(CastleRow)->Unit(benchmark::kMicrosecond);

} // namespace

CWindow* CreateScreenWnd() { return new (std::nothrow) CBenchScreenWnd; }
