// What the game widgets cost to paint, on the base pack the build makes at 240x320:
// - CastleRow: a full castle row (a capital with a moat, catapults, fortified walls and
//   every building) painted by the castle view of the province panel. The map screen
//   repaints it on every refresh of the panel, so it should stay under 0.25 ms (0.5 % of
//   the 50 ms frame).

#include <benchmark/benchmark.h>

#include "core/DeviceMgr.h"
#include "core/Drawing.h"
#include "core/FontList.h"
#include "core/PaletteList.h"
#include "core/PathMgr.h"
#include "core/ResourceLoads.h"
#include "gamewidgets/CastleView.h"
#include "platform/headless/Headless.h"
#include "tests/harness/GameHarness.h"
#include "ui/SkinMgr.h"
#include "ui/UIMgr.h"
#include "ui/UIReader.h"
#include "ui/WindowMgr.h"
#include "world/Castle.h"

namespace {

// The packs, the screen, the UI set, fonts and palettes; no game is needed.
class Setup {
public:
    explicit Setup(benchmark::State& state)
    {
        Plat::HeadlessReset();
        Plat::HeadlessSetScreen(240, 320);
        ok = GameHarness::MountData(TARNVALE_DATA_DIR_DEFAULT) && CDeviceMgr::Init() && CWindowMgr::Create() &&
             CUIMgr::Init() && CUIMgr::SelectUISet("240x320");
        PaletteListData list;
        ok = ok && LoadPaletteListRes(PathTable[kPathPalettes] + "pallist", list);
        PaletteList = list;
        for (const char* name : {"font", "smallnum", "smallestnum"}) {
            FontData font;
            ok = ok && LoadFontRes(PathTable[kPathLocaleFonts] + name, font) && FontList.Append(font);
        }
        if (ok)
            SelectPalette(0);
        if (!ok)
            state.SkipWithError("the packs did not load (build the content target)");
    }
    ~Setup()
    {
        CWindowMgr::Destroy();
        CSkinMgr::Done();
        UIReader.Unload();
        FontList.RemoveAll();
        PaletteList = PaletteListData();
        CurrentPalette = 255;
        CUIMgr::Done();
        CDeviceMgr::Done();
        GameHarness::UnmountData();
    }

    bool ok = false;
};

void CastleRow(benchmark::State& state)
{
    Setup setup(state);
    if (!setup.ok)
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
