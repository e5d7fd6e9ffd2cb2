// What opening a dialog costs, on the packs the build makes with the first shipped mission
// running (one human player): building the window from its UI description, filling it from
// a record and painting it the first time (the window manager's pump), at 240x320.
// - CastleInfoWnd: the castle window of the human player's capital, idle and whole (every
//   upgrade offered);
// - AddBuildingWnd: the building confirmation of a bank the player cannot pay.
// Both should stay far inside one frame (50 ms): a dialog opens within the tap's frame.
// - TradingSliderStep: one step of the market's slider, its texts and treasury repainted;
// - TransferRowChange: one step of a transfer row's slider with its captions and revolt mark.
// A drag moves the slider every frame, so each should take at most 1 ms (2 % of a frame).

#include <benchmark/benchmark.h>

#include <new>

#include "core/CanvasHolder.h"
#include "core/DeviceMgr.h"
#include "core/Drawing.h"
#include "core/FontList.h"
#include "core/PaletteList.h"
#include "core/PathMgr.h"
#include "core/ResourceLoads.h"
#include "dialogs/AddBuildingWnd.h"
#include "dialogs/CastleInfoWnd.h"
#include "dialogs/TradingWnd.h"
#include "dialogs/TransferWnd.h"
#include "widgets/ScrollBar.h"
#include "platform/headless/Headless.h"
#include "strategy/GameSession.h"
#include "strategy/UiRequests.h"
#include "tests/harness/GameHarness.h"
#include "ui/SkinMgr.h"
#include "ui/UIMgr.h"
#include "ui/UIReader.h"
#include "ui/WindowMgr.h"
#include "widgets/standard/HintMgr.h"
#include "widgets/WidgetRegistry.h"
#include "world/Castle.h"
#include "world/Map.h"
#include "world/Player.h"
#include "world/Province.h"
#include "world/Squad.h"

namespace {

const char* const kMission = "/Scenarios/scenario01/Mission001";

// The screen window under the dialogs: it draws nothing of its own.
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

// The packs, the screen, the locale, fonts, palettes, widgets and a running game.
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
        if (ok) {
            RegisterWidgets();
            SelectPalette(0);
            ok = CHintMgr::Init() && game.NewGame(CString(kMission), 1, 1) && g_world->SetCurrentPlayerIndex(0);
        }
        if (!ok)
            state.SkipWithError("the packs or the mission did not load (build the content target)");
    }
    ~Setup()
    {
        game.EndGame();
        CHintMgr::Done();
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
    GameHarness::CHeadlessGame game;
};

void CastleInfoWnd(benchmark::State& state)
{
    Setup setup(state);
    if (!setup.ok)
        return;
    CPlayer& human = *g_world->GetPlayer(0);
    CProvince& capital = *g_world->GetProvince(human.capital);
    capital.castled = 1;
    capital.castle.pending = CCastle::kNone;
    capital.castle.condition = 100;
    capital.castle.province = &capital;
    CastleInfoRequest request;
    request.province = &capital;
    request.index = capital.index;
    request.castle = &capital.castle;
    CGameSession::SelectProvinceIndex(capital.index, 0);
    for (auto _ : state) {
        auto* wnd = new CCastleInfoWnd(nullptr, "/Map/MapWnd/CastleInfoWnd");
        wnd->Fill(&request);
        wnd->Show(true, false);
        CWindowMgr::Pump();
        state.PauseTiming();
        delete wnd;
        CWindowMgr::Pump();
        state.ResumeTiming();
    }
}
BENCHMARK(CastleInfoWnd)->Unit(benchmark::kMillisecond);

void AddBuildingWnd(benchmark::State& state)
{
    Setup setup(state);
    if (!setup.ok)
        return;
    CostConfirmRequest request;
    request.value1 = 1;
    request.value3 = CCastle::kHasBank;
    request.cost[0] = 400;
    request.cost[2] = 20;
    for (auto _ : state) {
        auto* wnd = new CAddBuildingWnd(nullptr, "/Map/MapWnd/AddBuildingWnd");
        wnd->Fill(&request);
        wnd->Show(true, false);
        CWindowMgr::Pump();
        state.PauseTiming();
        delete wnd;
        CWindowMgr::Pump();
        state.ResumeTiming();
    }
}
BENCHMARK(AddBuildingWnd)->Unit(benchmark::kMillisecond);

void TradingSliderStep(benchmark::State& state)
{
    Setup setup(state);
    if (!setup.ok)
        return;
    CPlayer& human = *g_world->GetPlayer(0);
    for (int32_t i = 0; i < g_world->GetProvinceCount(); ++i) {
        CProvince* p = g_world->GetProvince(i);
        if (p->owner == &human && p->resources.GetSize() >= 3) {
            p->resources[0] = 30;
            p->resources[1] = 10;
            p->resources[2] = 5;
        }
    }
    TradingRequest request;
    request.resources[0] = 5000;
    request.resources[1] = 300;
    request.player = &human;
    auto* wnd = new CTradingWnd(nullptr, "/Map/MapWnd/TradingWnd");
    wnd->Fill(&request);
    wnd->Show(true, false);
    CWindowMgr::Pump();
    CScrollBar* slider = wnd->GetSlider();
    if (!slider || slider->GetMax() < 2) {
        state.SkipWithError("the market offers no trade");
        delete wnd;
        return;
    }
    int32_t pos = 0;
    for (auto _ : state) {
        pos = pos == 1 ? 2 : 1;
        slider->SetPos(pos, true, true);
        CWindowMgr::Pump();
    }
    delete wnd;
    CWindowMgr::Pump();
}
BENCHMARK(TradingSliderStep)->Unit(benchmark::kMillisecond);

void TransferRowChange(benchmark::State& state)
{
    Setup setup(state);
    if (!setup.ok)
        return;
    CPlayer& human = *g_world->GetPlayer(0);
    CProvince& capital = *g_world->GetProvince(human.capital);
    for (int32_t i = 0; i < human.army.GetCount(); ++i)
        human.army.GetAt(i)->count = 10;
    for (int32_t i = 0; i < capital.garrison.GetCount(); ++i)
        capital.garrison.GetAt(i)->count = 10;
    TransferRequest request;
    request.army = &human.army;
    request.garrison = &capital.garrison;
    request.province = &capital;
    request.changes.SetSize(human.army.GetCount());
    auto* wnd = new CTransferWnd(nullptr, "/Map/MapWnd/TransferWnd");
    wnd->Fill(&request);
    wnd->Show(true, false);
    CWindowMgr::Pump();
    CScrollBar* slider = wnd->GetSlider(0);
    if (!slider || !slider->IsVisible()) {
        state.SkipWithError("no transfer row");
        delete wnd;
        return;
    }
    int32_t pos = 0;
    for (auto _ : state) {
        pos = pos == 4 ? 5 : 4;
        slider->SetPos(pos, true, true);
        CWindowMgr::Pump();
    }
    delete wnd;
    CWindowMgr::Pump();
}
BENCHMARK(TransferRowChange)->Unit(benchmark::kMillisecond);

} // namespace

CWindow* CreateScreenWnd() { return new (std::nothrow) CBenchScreenWnd; }
