// What a whole game costs with every screen drawn: the program in-process on the headless
// back end, from the main menu's "New game" through the new-game window ("The Border March"
// at Expert, one human player), the player's set-up windows and the map screen, where the
// human only ends turns until the computer conquers him, to the defeat window, its four
// statistics pages and the menu again. The map options are quick battles, no turn reports and
// no confirmations. The clock is virtual, so the frames' sleeps cost nothing: the CPU time is
// the program's own work.
//
// Counters: frames (engine frames that drew something; engine_frames all of them),
// mean_frame_ms (the run's CPU time over the drawn frames; target at most 1 ms, 2 % of the
// 50 ms frame), frame_share (that mean over 50 ms), max_frame_ms (the slowest frame: the CPU
// between two frame starts, so nested frames of long work split it), turns,
// turns_per_second and peak_rss_kb.

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "app/MainMenuWnd.h"
#include "app/NewGameWnd.h"
#include "app/SelScenarioWnd.h"
#include "battlescreen/BattleResultsWnd.h"
#include "core/Core.h"
#include "core/PreferencesMgr.h"
#include "core/TimerTask.h"
#include "dialogs/CustPlrWnd.h"
#include "dialogs/InvasionWnd.h"
#include "dialogs/VictoryDefeatWnd.h"
#include "mapscreen/MapView.h"
#include "mapscreen/MapWnd.h"
#include "platform/Platform.h"
#include "platform/headless/Headless.h"
#include "strategy/GameSession.h"
#include "strategy/HumanPlayerCtl.h"
#include "strategy/SessionHooks.h"
#include "tests/support/TempDir.h"
#include "tests/support/ui/QueuedTap.h"
#include "ui/FrameWnd.h"
#include "ui/WindowMgr.h"
#include "widgets/Button.h"
#include "widgets/MenuItemWnd.h"
#include "widgets/SimpleBtn.h"
#include "widgets/ValueScroller.h"
#include "widgets/standard/MessageWnd.h"
#include "world/SaveMgr.h"
#include "world/ScenarioMgr.h"

namespace {

constexpr int kFrameLimit = 400000; // far beyond any game: a run that never ends is stopped
constexpr int16_t kExpert = 3;
constexpr double kFrameMs = 50.0;

double CpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

long PeakResidentKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss; // kilobytes on Linux
}

// What one run met and measured.
struct Run {
    // Frames, split where the frame delegate starts one: a frame is drawn when the screen got
    // something in it. The delegate then does the application's own step.
    bool measuring = false;
    int frames = 0;
    int drawn = 0;
    double frameStart = 0;
    int presentsAtStart = 0;
    double maxFrame = 0;
    bool overLimit = false;
    // The player's side.
    int busy = 0; // frames left for a queued tap to arrive
    bool newGameSet = false;
    int mapTicks = 0;
    bool defeatSeen = false;
    bool defeat = false; // the only human's end window came while the game went on
    bool borderMarchExpert = false;
    int page = 0; // statistics pages shown
    bool exitTapped = false;
};
Run g;

void StartFrame()
{
    g.frameStart = CpuSeconds();
    g.presentsAtStart = Plat::HeadlessPresents();
}

void EndFrame()
{
    g.maxFrame = std::max(g.maxFrame, CpuSeconds() - g.frameStart);
    ++g.frames;
    if (Plat::HeadlessPresents() != g.presentsAtStart)
        ++g.drawn;
}

void OnFrame()
{
    if (g.measuring) {
        EndFrame();
        StartFrame();
        if (g.frames > kFrameLimit && !g.overLimit) {
            g.overLimit = true;
            CoreRequestQuit();
        }
    }
    TheGameApp->OnIdle();
}

// A tap in the middle of a window, through the device's queue (one message a frame).
void QueueTap(CWindow* w)
{
    TestSupport::QueueTapAt(TestSupport::ScreenMiddle(*w));
    g.busy = 3;
}

void Close(CWindow* w, uint16_t result)
{
    w->SetModalResult(result);
    w->EndModal();
}

// The new-game window: the first mission (The Border March), Expert, one human, Start.
void AnswerNewGame(CNewGameWnd* w)
{
    if (!g.newGameSet) {
        g.newGameSet = true;
        if (CSelScenarioWnd* chooser = w->GetSelection())
            chooser->SelectMission(0);
        w->UpdateFromSelection();
        if (CValueScroller* d = w->GetDifficultyScroller())
            d->SetValue(kExpert, true, true);
        if (CValueScroller* h = w->GetHumansScroller())
            h->SetValue(1, true, true);
        g.busy = 2;
        return;
    }
    QueueTap(w->GetStart());
}

// The defeat window: a tap for the statistics, each page in turn, then its exit button.
void AnswerEnd(CVictoryDefeatWnd* w)
{
    if (!g.defeatSeen) {
        g.defeatSeen = true;
        // A victory window comes once one player is left; a defeat while others still play.
        g.defeat = CGameSession::CountHumanPlayers() == 1 && !CGameSession::IsGameOver();
        g.borderMarchExpert = Difficulty == uint32_t(kExpert) && MissionPath == Map::CSrenarionMgr::GetMissionPath(0, 0);
        QueueTap(w);
        return;
    }
    if (!w->IsStatisticsMode()) {
        QueueTap(w);
        return;
    }
    if (g.page < 4) {
        ++g.page;
        if (g.page > 1 && w->GetSelector())
            w->GetSelector()->SetValue(g.page, true, true);
        g.busy = 3;
        return;
    }
    g.exitTapped = true;
    if (w->GetExit())
        QueueTap(w->GetExit());
    else
        Close(w, CFrameWnd::kResultOk);
}

// Every tick: the top modal window is answered. On the map the human only ends his turns.
void Drive(CTimerTask*)
{
    if (g.busy > 0) {
        --g.busy;
        return;
    }
    const int count = CWindowMgr::ModalCount();
    CWindow* top = count > 0 ? CWindowMgr::ModalAt(count - 1)->window : nullptr;
    if (top == nullptr)
        return;
    // The map view takes the modal place while it animates an army's move.
    if (CMapWnd* map = TheGameApp->GetMapWnd(); map != nullptr && (top == map || top == map->GetMapFrame())) {
        if (top != map)
            return;
        // A player would look a moment; the map's own frames are cheap, so the wait is short.
        if ((g_sessionState[0] & CHumanPlayerCtl::kStateWaiting) && ++g.mapTicks % 4 == 0)
            map->OnEndTurn(nullptr, Point(0, 0));
        return;
    }
    if (auto* w = dynamic_cast<CNewGameWnd*>(top)) {
        AnswerNewGame(w);
        return;
    }
    if (auto* w = dynamic_cast<CVictoryDefeatWnd*>(top)) {
        AnswerEnd(w);
        return;
    }
    if (auto* box = dynamic_cast<CMessageWnd*>(top)) {
        // A question gets No: the passive player agrees to nothing.
        Close(box, box->GetMode() == 3 ? CFrameWnd::kResultNo : CFrameWnd::kResultOk);
        return;
    }
    // The player's set-up, the defence question (declined where it may be, the quick battle
    // checked from the options) and the battle's result, each with its own tap.
    if (auto* w = dynamic_cast<CCustPlrWnd*>(top); w && w->GetStart()) {
        QueueTap(w->GetStart());
        return;
    }
    if (auto* w = dynamic_cast<CInvasionWnd*>(top); w && w->GetOk()) {
        QueueTap(w->GetCancel() && w->GetCancel()->IsVisible() ? w->GetCancel() : w->GetOk());
        return;
    }
    if (dynamic_cast<CBattleResultsWnd*>(top)) {
        QueueTap(top);
        return;
    }
    // Anything else as it stands.
    Close(top, CFrameWnd::kResultOk);
}

bool CopyPack(const TestSupport::TempDir& dir, const char* name)
{
    std::ifstream in(std::string(TARNVALE_DATA_DIR_DEFAULT) + name, std::ios::binary);
    if (!in)
        return false;
    dir.Write(name, std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    return true;
}

void WholeGame(benchmark::State& state)
{
    double cpu = 0;
    double maxFrame = 0;
    long frames = 0;
    long drawn = 0;
    uint32_t turns = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TestSupport::TempDir data; // a fresh data folder: no save, default preferences
        Plat::HeadlessReset();
        Plat::HeadlessSetTicks(600000);
        const bool packs = CopyPack(data, "base.pak") && CopyPack(data, "scenarios.pak");
        data.UseAsDataDir();
        QuitFlag = 0;
        bool up = packs && CoreStartup();
        for (int i = 0; up && i < 2; ++i)
            CoreFrame();
        up = up && TheGameApp && TheGameApp->GetMainMenu() && TheGameApp->GetMainMenu()->IsShownChain() &&
             TheGameApp->GetMainMenu()->GetItem(0);
        if (!up) {
            CoreShutdown();
            state.SkipWithError("the program did not reach its menu (build the content target)");
            break;
        }
        // The map options as a player set them before.
        Prefs.QuickBattles = 1;
        Prefs.ShowReports = 0;
        Prefs.Confirmations = 0;
        g = Run{};
        BindFuncDelegate(FrameDelegate, &OnFrame);
        auto driver = std::make_unique<CTimerTask>(100);
        BindFuncDelegate(driver->Handler, &Drive);
        state.ResumeTiming();

        // The work before the first frame counts in it, the work after the last in that one.
        const double start = CpuSeconds();
        StartFrame();
        g.measuring = true;
        QueueTap(TheGameApp->GetMainMenu()->GetItem(0)); // "New game"
        // The game runs inside the frame that takes the tap; the menu comes back after.
        for (int i = 0; i <= kFrameLimit && !QuitFlag; ++i) {
            CoreFrame();
            if (g.exitTapped && TheGameApp->GetMainMenu()->IsShownChain())
                break;
            if (i == 100 && !g.newGameSet)
                break; // the tap opened nothing
        }
        g.measuring = false;
        EndFrame();
        cpu += CpuSeconds() - start;

        state.PauseTiming();
        frames += g.frames;
        drawn += g.drawn;
        maxFrame = std::max(maxFrame, g.maxFrame);
        turns += TurnNumber;
        driver.reset();
        const bool menuBack = !QuitFlag && TheGameApp->GetMainMenu()->IsShownChain();
        const bool slotGone = CSaveMgr::ProbeSlot(0) == kSlotEmpty;
        CoreShutdown();
        QuitFlag = 0;
        Plat::HeadlessReset();
        state.ResumeTiming();
        const char* error = !g.newGameSet ? "the menu's first item opened no new-game window"
                            : g.overLimit ? "the game never ended (frame limit)"
                            : !g.defeatSeen ? "no defeat window came"
                            : !g.borderMarchExpert ? "the game was not The Border March at Expert"
                            : !g.defeat     ? "the game did not end in the human's defeat"
                            : g.page < 4 || !g.exitTapped ? "the statistics pages were not all shown"
                            : !menuBack   ? "the menu did not come back"
                            : !slotGone   ? "the finished game's save was kept"
                                          : nullptr;
        if (error) {
            state.SkipWithError(error);
            break;
        }
    }
    const double iterations = double(state.iterations());
    if (drawn > 0 && iterations > 0) {
        const double meanMs = cpu * 1000.0 / double(drawn);
        state.counters["frames"] = double(drawn) / iterations;
        state.counters["engine_frames"] = double(frames) / iterations;
        state.counters["mean_frame_ms"] = meanMs;
        state.counters["frame_share"] = meanMs / kFrameMs;
        state.counters["max_frame_ms"] = maxFrame * 1000.0;
        state.counters["turns"] = turns / iterations;
        state.counters["turns_per_second"] = cpu > 0 ? turns / cpu : 0;
    }
    state.counters["peak_rss_kb"] = double(PeakResidentKb());
}
BENCHMARK(WholeGame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace
