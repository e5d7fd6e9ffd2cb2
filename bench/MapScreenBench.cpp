// What the map screen costs, on the packs the build makes with the first shipped mission
// running (one human player), at 240x320 and 320x240, the map palette on:
// - ModeSwitch: from a computer player's turn (mode 2) back to the map (mode 0): the panels
//   of one group hidden, the other's shown, the view laid out again and the screen painted
//   and sent out. It happens inside a frame: at most 1 ms (2 % of the 50 ms frame).
// - RebuildAfterBattle: the map screen coming back after a battle: panels, map view and map
//   blocks made again from the description, mode 0 restored and left for mode 2, the whole
//   screen painted and sent out. At most one frame (50 ms).
// lost_messages counts window messages dropped by a full queue meanwhile: a paint lost there
// leaves stale pixels on the screen, so it should stay 0.

#include <benchmark/benchmark.h>

#include <new>
#include <string>

#include "bench/BenchUi.h"
#include "core/Display.h"
#include "mapscreen/MapView.h"
#include "mapscreen/MapWnd.h"
#include "strategy/GameSession.h"
#include "widgets/SimpleBtn.h"
#include "widgets/WidgetRegistry.h"
#include "widgets/standard/HintMgr.h"
#include "world/Map.h"
#include "world/Player.h"

namespace {

const char* const kMission = "/Scenarios/scenario01/Mission001";

// The packs, the screen of that size, the widgets, a running game and the map screen over
// the whole screen in map mode.
class Setup {
public:
    Setup(benchmark::State& state, int w, int h) : ui(state)
    {
        if (!ui.ok)
            return;
        if (w != 240) {
            // The window manager goes with the device it was made for.
            CWindowMgr::Destroy();
            CDeviceMgr::Done();
            Plat::HeadlessSetScreen(w, h);
            const std::string set = std::to_string(w) + "x" + std::to_string(h);
            if (!CDeviceMgr::Init() || !CWindowMgr::Create() || !CUIMgr::SelectUISet(CString(set.c_str()))) {
                state.SkipWithError("no screen of that size");
                return;
            }
            CurrentPalette = 255;
            SelectPalette(0);
        }
        RegisterWidgets();
        ok = CHintMgr::Init() && game.NewGame(CString(kMission), 1, 1) && g_world->SetCurrentPlayerIndex(0);
        if (ok) {
            wnd = new (std::nothrow) CMapWnd(nullptr, "/Map/MapWnd");
            ok = wnd != nullptr && wnd->GetMapFrame() != nullptr && wnd->GetMapFrame()->LoadMap(CString(kMission));
        }
        if (!ok) {
            state.SkipWithError("the mission or the map screen did not load (build the content target)");
            return;
        }
        wnd->SetRect(Rect(0, 0, w - 1, h - 1), false);
        wnd->GetMapFrame()->SetMapPalette(true);
        wnd->Show(true, false);
        wnd->SetMode(CMapWnd::kModeMap, true);
        wnd->GetMapFrame()->Show(true, false);
        // The player's capital selected, as at the start of the player's turn.
        CGameSession::SelectProvinceIndex(g_world->GetPlayer(0)->capital, 0);
        Frame();
    }
    ~Setup()
    {
        delete wnd; // ends the game
        game.EndGame();
        CHintMgr::Done();
    }
    Setup(const Setup&) = delete;
    Setup& operator=(const Setup&) = delete;

    // The screen painted and sent out, as a frame does.
    static void Frame()
    {
        CWindowMgr::Pump();
        if (g_display != nullptr)
            g_display->Flush();
    }

    BenchUi ui;
    bool ok = false;
    GameHarness::CHeadlessGame game;
    CMapWnd* wnd = nullptr;
};

void ModeSwitch(benchmark::State& state)
{
    Setup setup(state, int(state.range(0)), int(state.range(1)));
    if (!setup.ok)
        return;
    const uint32_t lost = CWindowMgr::LostMessages();
    for (auto _ : state) {
        state.PauseTiming();
        setup.wnd->SetMode(CMapWnd::kModeAIInfo, false);
        Setup::Frame();
        state.ResumeTiming();
        setup.wnd->SetMode(CMapWnd::kModeMap, false);
        Setup::Frame();
    }
    state.counters["lost_messages"] = double(CWindowMgr::LostMessages() - lost);
}
BENCHMARK(ModeSwitch)->ArgNames({"w", "h"})->Args({240, 320})->Args({320, 240})->Unit(benchmark::kMicrosecond);

// The part of a map battle after the battle screen: what the map screen does once the
// battle is over (the teardown before it is not measured).
void RebuildAfterBattle(benchmark::State& state)
{
    Setup setup(state, int(state.range(0)), int(state.range(1)));
    if (!setup.ok)
        return;
    CMapWnd& wnd = *setup.wnd;
    const uint32_t lost = CWindowMgr::LostMessages();
    for (auto _ : state) {
        state.PauseTiming();
        wnd.SetMode(CMapWnd::kModeMap, false);
        Setup::Frame();
        const bool palette = wnd.TeardownMapInterface();
        Setup::Frame();
        state.ResumeTiming();
        wnd.RebuildMapInterface(palette);
        if (wnd.GetProvArmyButton() != nullptr && !wnd.GetProvArmyButton()->IsVisible())
            wnd.LayoutInfoPanel();
        wnd.SetMode(CMapWnd::kModeAIInfo, false);
        if (wnd.GetMapFrame() == nullptr) {
            state.SkipWithError("the map view was not made again");
            break;
        }
        wnd.GetMapFrame()->Show(true, false);
        wnd.GetMapFrame()->Invalidate(UnsetRect, true);
        Setup::Frame();
    }
    state.counters["lost_messages"] = double(CWindowMgr::LostMessages() - lost);
}
BENCHMARK(RebuildAfterBattle)
    ->ArgNames({"w", "h"})
    ->Args({240, 320})
    ->Args({320, 240})
    ->Unit(benchmark::kMillisecond);

} // namespace

CWindow* CreateScreenWnd() { return new (std::nothrow) CBenchScreenWnd; }
