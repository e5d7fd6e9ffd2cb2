// What drawing the strategic map costs, over the largest shipped mission (Mission003) in the
// packs the build makes: a full repaint of a map frame's viewport (240x224 and 320x176) at
// full and half scale, and the map view's repaint after a 30-pixel key scroll, which moves
// the shown pixels and draws only the exposed strip. A frame is 50 ms: the full repaints
// should stay under 0.5 ms, the scroll repaint under 0.1 ms.

#include <benchmark/benchmark.h>

#include <new>

#include "core/CanvasHolder.h"
#include "core/Core.h"
#include "core/DeviceMgr.h"
#include "core/Display.h"
#include "core/PathMgr.h"
#include "core/ResourceMgr.h"
#include "core/TaskMgr.h"
#include "mapscreen/MapView.h"
#include "platform/Platform.h"
#include "platform/headless/Headless.h"
#include "ui/UIMgr.h"
#include "ui/UIReader.h"
#include "ui/WindowMgr.h"

namespace {

constexpr const char* kMission = "/Scenarios/scenario01/Mission003";

class BenchScreen : public CWindow, public CCanvasHolder {
public:
    ~BenchScreen() override { Teardown(); }
    void* GetInterface(int id) override
    {
        if (id == kIdCanvasHolder)
            return static_cast<CCanvasHolder*>(this);
        return CWindow::GetInterface(id);
    }
    void Paint(const Rect&) override {}
    void OnLayout() override
    {
        CWindow::OnLayout();
        Attach(GetWindowRect());
    }
};

struct Session {
    bool ok = false;
    Session()
    {
        Plat::HeadlessReset();
        Plat::SetDataDirOverride(TARNVALE_DATA_DIR_DEFAULT);
        ok = CDeviceMgr::Init() && CTaskMgr::Init();
        CPathMgr::Init();
        ok = ok && CResourceMgr::Init() && CUIMgr::Init() && CWindowMgr::Create();
    }
    ~Session()
    {
        CWindowMgr::Destroy();
        UIReader.Unload();
        CUIMgr::Done();
        CResourceMgr::Done();
        CTaskMgr::Done();
        CDeviceMgr::Done();
    }
};

void FullRepaint(benchmark::State& state)
{
    Session session;
    const int32_t w = int32_t(state.range(0)), h = int32_t(state.range(1));
    CMapRenderer renderer{CString()};
    if (!session.ok || !renderer.LoadMap(kMission)) {
        state.SkipWithError("no map (build the content target)");
        return;
    }
    renderer.SetHalfScale(state.range(2) != 0);
    CCanvas canvas;
    canvas.Create(w, h, kScreenPixelFormat);
    // A viewport in the middle of the map.
    canvas.PushOrigin(Point(-(renderer.GetMapSize().GetX() - w) / 2, -(renderer.GetMapSize().GetY() - h) / 2));
    for (auto _ : state) {
        renderer.Draw(canvas);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(FullRepaint)
    ->ArgNames({"w", "h", "half"})
    ->Args({240, 224, 0})
    ->Args({240, 224, 1})
    ->Args({320, 176, 0})
    ->Args({320, 176, 1})
    ->Unit(benchmark::kMicrosecond);

void KeyScrollRepaint(benchmark::State& state)
{
    Session session;
    const int32_t w = int32_t(state.range(0)), h = int32_t(state.range(1));
    if (!session.ok || !CUIMgr::SelectUISet("240x320") || !UIReader.Enter("/Map/MapWnd")) {
        state.SkipWithError("no UI set (build the content target)");
        return;
    }
    auto* view = new (std::nothrow) CMapView(nullptr, CString());
    if (!view || !view->LoadMap(kMission)) {
        delete view;
        state.SkipWithError("no map (build the content target)");
        return;
    }
    view->LoadFrameSkin("MapFrame", false);
    view->SetRect(Rect(0, 0, w - 1, h - 1), false);
    view->Show(true, false);
    view->ScrollTo(Point(-200, -100), false);
    CWindowMgr::Pump();
    const Rect all(0, 0, w - 1, h - 1);
    view->Paint(all);
    int32_t step = 30;
    for (auto _ : state) {
        view->OnKey(step > 0 ? 0x409 : 0x40A);
        step = -step;
        view->Paint(all);
        state.PauseTiming();
        CWindowMgr::Pump(); // the bars' and the view's queued repaints, outside the measure
        state.ResumeTiming();
    }
    delete view;
}
BENCHMARK(KeyScrollRepaint)->ArgNames({"w", "h"})->Args({240, 224})->Args({320, 176})->Unit(benchmark::kMicrosecond);

} // namespace

CWindow* CreateScreenWnd()
{
    return new (std::nothrow) BenchScreen;
}
