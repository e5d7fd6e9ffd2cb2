// What the battle view costs a frame: a shown siege of six squads against six before a whole
// castle (walls, towers, gates, bridge, four catapults) and the attacker's trebuchet, after
// its first round, with 20 markers, the grid, the unit counts and a caption. One iteration is
// one frame's work of the view: a step of every drawable's frame timer and a paint of the
// whole view. frame_share is the time against the 50 ms frame (target: at most 0.02).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "battle/BattleGlobals.h"
#include "battle/BattleState.h"
#include "battle/BattleUiHooks.h"
#include "battlescreen/BatlAniCacheMgr.h"
#include "battlescreen/BattleDrawable.h"
#include "battlescreen/BattleView.h"
#include "core/Canvas.h"
#include "core/DeviceMgr.h"
#include "core/Display.h"
#include "core/FontList.h"
#include "core/PathMgr.h"
#include "core/PreferencesMgr.h"
#include "core/ResourceLoads.h"
#include "platform/headless/Headless.h"
#include "tests/battle/BattleHarness.h"

namespace {

using BattleHarness::CHeadlessBattle;

class ShownSiege {
public:
    bool Start(benchmark::State& state)
    {
        Plat::HeadlessReset();
        if (!CDeviceMgr::Init()) {
            state.SkipWithError("no display");
            return false;
        }
        if (!BattleHarness::MountData(TARNVALE_DATA_DIR_DEFAULT)) {
            state.SkipWithError("the packs did not mount (build the content target)");
            return false;
        }
        FontData font;
        if (LoadFontRes(PathTable[kPathLocaleFonts] + "font", font))
            FontList.Append(font);
        CBatlAniCacheMgr::Init();
        view = std::make_unique<CBattleView>();
        if (!view->IsComplete()) {
            state.SkipWithError("the battle pictures are incomplete");
            return false;
        }
        BindFuncDataDelegate(g_onBattleViewReset, view.get(), +[](CBattleView* v) { v->ResetField(); });
        BindFuncDataDelegate(g_onSquadHit, view.get(), +[](CBattleView* v, void* key, int32_t n) {
            v->SetUnitCount(key, n);
        });
        CHeadlessBattle battle;
        if (!BattleHarness::AddSixAgainstSix(battle)) {
            state.SkipWithError("a shipped unit type is missing");
            return false;
        }
        battle.UseSiege(BattleHarness::FullCastle());
        battle.silent = 0;
        battle.attackerControl = kSideComputer;
        battle.defenderControl = kSideComputer;
        battle.roundLimit = 1;
        battle.Run(555);
        // The view keeps its drawables after the battle's tear-down; the markers are its copy.
        for (uint8_t i = 0; i < 20; ++i) {
            CellMarker* m = new CellMarker();
            m->plain = uint8_t(i % 2);
            m->cell = uint8_t(12 + i * 4);
            m->code = uint32_t(2 + i % 14);
            m->point = Point(24 + (i % 9) * 24, 10 + (i / 9) * 45);
            markers.Append(m);
        }
        view->OnMarkersChanged(&markers);
        view->OnCaption("PrepareBtl");
        Prefs.ShowGrid = 1;
        Prefs.ShowNumbers = 1;
        canvas = g_display->GetScreenCanvas();
        return canvas != nullptr;
    }

    void Stop()
    {
        view.reset();
        markers.Clear();
        ReleaseBattleHooks();
        ReleaseDelegate(g_onBattleInputMode);
        CBatlAniCacheMgr::Done();
        FontList.RemoveAll();
        BattleHarness::UnmountData();
        CDeviceMgr::Done();
        Plat::HeadlessReset();
    }

    void StepAll()
    {
        for (int32_t i = 0; i < view->GetDrawableCount(); ++i) {
            CBattleDrawable* d = view->GetDrawable(i);
            if (d->anim.IsPlaying())
                d->anim.Step();
        }
    }

    std::unique_ptr<CBattleView> view;
    CCellMarkList markers;
    CCanvas* canvas = nullptr;
};

void FrameShare(benchmark::State& state)
{
    state.counters["frame_share"] =
        benchmark::Counter(double(state.iterations()) * 0.050, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void StepAndPaint(benchmark::State& state)
{
    ShownSiege s;
    if (s.Start(state)) {
        for (auto _ : state) {
            s.StepAll();
            s.view->Paint(*s.canvas);
        }
        state.counters["drawables"] = double(s.view->GetDrawableCount());
        FrameShare(state);
    }
    s.Stop();
}
BENCHMARK(StepAndPaint)->Unit(benchmark::kMicrosecond);

void PaintOnly(benchmark::State& state)
{
    ShownSiege s;
    if (s.Start(state)) {
        for (auto _ : state)
            s.view->Paint(*s.canvas);
        FrameShare(state);
    }
    s.Stop();
}
BENCHMARK(PaintOnly)->Unit(benchmark::kMicrosecond);

} // namespace
