#pragma once
// What the window benchmarks share: the window manager's screen window, which paints nothing
// and whose canvas is the screen's, and the packs the build makes mounted for windows at
// 240x320 (device, window manager, UI set, palettes and the three fonts).

#include <benchmark/benchmark.h>

#include "core/CanvasHolder.h"
#include "core/DeviceMgr.h"
#include "core/Drawing.h"
#include "core/FontList.h"
#include "core/PaletteList.h"
#include "core/PathMgr.h"
#include "core/ResourceLoads.h"
#include "platform/headless/Headless.h"
#include "tests/harness/GameHarness.h"
#include "ui/SkinMgr.h"
#include "ui/UIMgr.h"
#include "ui/UIReader.h"
#include "ui/WindowMgr.h"

class CBenchScreenWnd : public CWindow, public CCanvasHolder {
public:
    ~CBenchScreenWnd() override { Teardown(); }
    void* GetInterface(int id) override
    {
        if (id == kIdScreenWnd || id == kIdWindow)
            return static_cast<CWindow*>(this);
        return id == kIdCanvasHolder ? static_cast<CCanvasHolder*>(this) : nullptr;
    }
    void Paint(const Rect&) override {}
    void OnLayout() override
    {
        CWindow::OnLayout();
        Attach(GetWindowRect());
    }
};

// The packs and the screen for windows; `ok` false (and the benchmark skipped) when they did
// not load.
class BenchUi {
public:
    explicit BenchUi(benchmark::State& state)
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
        else
            state.SkipWithError("the packs did not load (build the content target)");
    }
    ~BenchUi()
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
    BenchUi(const BenchUi&) = delete;
    BenchUi& operator=(const BenchUi&) = delete;

    bool ok = false;
};
