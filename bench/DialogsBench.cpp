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

#include "bench/BenchUi.h"
#include "dialogs/AddBuildingWnd.h"
#include "dialogs/CastleInfoWnd.h"
#include "dialogs/TradingWnd.h"
#include "dialogs/TransferWnd.h"
#include "widgets/ScrollBar.h"
#include "strategy/GameSession.h"
#include "strategy/UiRequests.h"
#include "widgets/standard/HintMgr.h"
#include "widgets/WidgetRegistry.h"
#include "world/Castle.h"
#include "world/Map.h"
#include "world/Player.h"
#include "world/Province.h"
#include "world/Squad.h"

namespace {

const char* const kMission = "/Scenarios/scenario01/Mission001";

// The packs, the screen, the widgets and a running game.
class Setup {
public:
    explicit Setup(benchmark::State& state) : ui(state)
    {
        if (!ui.ok)
            return;
        RegisterWidgets();
        ok = CHintMgr::Init() && game.NewGame(CString(kMission), 1, 1) && g_world->SetCurrentPlayerIndex(0);
        if (!ok)
            state.SkipWithError("the mission did not load (build the content target)");
    }
    ~Setup()
    {
        game.EndGame();
        CHintMgr::Done();
    }

    BenchUi ui;
    bool ok = false;
    GameHarness::CHeadlessGame game;
};

// Each iteration builds the window, fills it and paints it the first time; deleting it is
// not measured.
template <class Open>
void OpenEachTime(benchmark::State& state, Open open)
{
    for (auto _ : state) {
        CWindow* wnd = open();
        wnd->Show(true, false);
        CWindowMgr::Pump();
        state.PauseTiming();
        delete wnd;
        CWindowMgr::Pump();
        state.ResumeTiming();
    }
}

// Each iteration moves the slider one step, back and forth between a and b, and paints.
void SlideEachTime(benchmark::State& state, CScrollBar* slider, int32_t a, int32_t b)
{
    int32_t pos = a;
    for (auto _ : state) {
        pos = pos == a ? b : a;
        slider->SetPos(pos, true, true);
        CWindowMgr::Pump();
    }
}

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
    OpenEachTime(state, [&] {
        auto* wnd = new CCastleInfoWnd(nullptr, "/Map/MapWnd/CastleInfoWnd");
        wnd->Fill(&request);
        return wnd;
    });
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
    OpenEachTime(state, [&] {
        auto* wnd = new CAddBuildingWnd(nullptr, "/Map/MapWnd/AddBuildingWnd");
        wnd->Fill(&request);
        return wnd;
    });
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
    SlideEachTime(state, slider, 2, 1);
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
    SlideEachTime(state, slider, 5, 4);
    delete wnd;
    CWindowMgr::Pump();
}
BENCHMARK(TransferRowChange)->Unit(benchmark::kMillisecond);

} // namespace

CWindow* CreateScreenWnd() { return new (std::nothrow) CBenchScreenWnd; }
