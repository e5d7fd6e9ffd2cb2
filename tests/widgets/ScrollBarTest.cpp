// The scroll bar: clamping and notification, thumb geometry (page sizes, empty and huge
// ranges), dragging and track taps by pen, the arrows' repeat schedule on the virtual clock,
// ticks, and what the first load and a reload read.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "core/TaskMgr.h"
#include "platform/headless/Headless.h"
#include "tests/widgets/RangeFixture.h"
#include "ui/UIReader.h"
#include "widgets/Button.h"
#include "widgets/ScrollBar.h"

using namespace TestSupport;
using namespace WidgetTest;

namespace {

struct Heard {
    std::vector<int32_t> positions; // at each position-changed call
    std::vector<uint32_t> times;    // the clock at each position-changed call
    int done = 0;
};
Heard g_heard;

void OnPos(CScrollBar* bar)
{
    g_heard.positions.push_back(bar->GetPos());
    g_heard.times.push_back(Plat::TickCount());
}
void OnDone(CScrollBar*) { ++g_heard.done; }

class ScrollBarTest : public Fixture {
protected:
    std::string Description() const override
    {
        return "Test()\n"
               "\tBar(1, 0, 10, 50, 113, 30, \"Bar\", 1, 3, 1, 100, 200, 7, 10)\n"
               "\tHigh(1, 0, 10, 50, 113, 30, \"Bar\", 1, 0, 0, 40000, 50000, 1, 0)\n"
               "\tNodeBar(1, 0, 10, 50, 113, 30, \"Bar\", 0, 3, 0, 0, 100, 1, 0)\n";
    }
    void AddItems(Items& items) const override { AddRangeSkins(items); }

    void SetUp() override
    {
        Fixture::SetUp();
        g_heard = Heard();
    }

    // A bar in code as the map view builds one: skin, orientation, buttons, then its place.
    CScrollBar* MakeBar(int32_t orientation, int32_t mask, const Rect& r, int32_t min, int32_t max, int32_t page)
    {
        auto* bar = new CScrollBar(nullptr, CString(), false);
        bar->SetSkin("Bar", false);
        bar->LoadSkin(orientation);
        bar->SetButtons(mask, false);
        bar->SetRect(r, false);
        bar->SetMax(max, false);
        bar->SetMin(min, false);
        bar->SetPageSize(page, false);
        bar->Show(true, false);
        BindFuncDelegate(bar->posChangedDelegate, OnPos);
        BindFuncDelegate(bar->changeDoneDelegate, OnDone);
        Settle();
        return bar;
    }
};

Rect ThumbRect(CScrollBar* bar) { return bar->GetThumb()->GetRequestedRect(); }

} // namespace

TEST_F(ScrollBarTest, ClampsAndNotifiesOnlyChanges)
{
    CScrollBar* bar = MakeBar(1, 1, Rect(10, 50, 122, 59), 10, 20, 0);
    bar->SetPos(5, false, true);
    EXPECT_EQ(bar->GetPos(), 10);
    bar->SetPos(25, false, true);
    EXPECT_EQ(bar->GetPos(), 20);
    bar->SetPos(20, false, true); // the position last reported: nothing
    EXPECT_EQ(g_heard.positions, (std::vector<int32_t>{10, 20}));
    bar->SetPos(15, false, false); // not notified: the next report compares with 20
    bar->SetPos(20, false, true);
    EXPECT_EQ(g_heard.positions.size(), 2u);

    bar->SetMin(18, false); // raises the position silently
    bar->SetPos(16, false, true);
    EXPECT_EQ(bar->GetPos(), 18);
    bar->SetMax(12, false); // below the minimum: the maximum wins
    EXPECT_EQ(bar->GetPos(), 12);
    bar->SetPos(30, false, true);
    EXPECT_EQ(bar->GetPos(), 12);
    EXPECT_EQ(g_heard.positions, (std::vector<int32_t>{10, 20, 18, 12}));
}

TEST_F(ScrollBarTest, ThumbLengthAndPlace)
{
    // Track 103 pixels (5..107) between the outer arrows.
    struct Case {
        int32_t min, max, page, pos;
        int32_t left, right;
    } cases[] = {
        {0, 100, 0, 0, 5, 29},                   // page 0: a quarter, 25
        {0, 100, 0, 100, 83, 107},               // at the end: 5 + 78
        {0, 100, 0, 50, 44, 68},                 // 50 * 78 / 100 = 39
        {0, 30, 10, 0, 5, 29},                   // 103 * 10 / 40 = 25
        {0, 93, 10, 93, 98, 107},                // 10 pixels at the end
        {5, 5, 0, 5, 5, 29},                     // no range: the start
        {5, 5, 40, 5, 5, 107},                   // page over no range: the whole track
        {10, 0, 5, 10, 5, 107},                  // page + range <= 0: the whole track, no division
        {INT32_MIN, INT32_MAX, 0, 0, 44, 68},    // the whole 32-bit span: 2^31 * 78 / (2^32 - 1)
        {INT32_MIN, INT32_MAX, 0, INT32_MAX, 83, 107},
        {0, INT32_MAX, INT32_MAX, 0, 5, 55},     // 103 * P / 2P, no overflow
        {10, 0, 20, 0, 5, 107},                  // 103 * 20 / 10 is longer than the track: clamped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " page " << c.page << " pos " << c.pos);
        CScrollBar* bar = MakeBar(1, 1, Rect(10, 50, 122, 59), c.min, c.max, c.page);
        bar->SetPos(c.pos, false, false);
        EXPECT_EQ(bar->GetTrack(), Rect(5, 0, 107, 9));
        EXPECT_EQ(ThumbRect(bar), Rect(c.left, 0, c.right, 9));
        delete bar;
    }
}

// A page of one over hundreds of values comes to no pixel by the page rule: the thumb keeps
// the bar's thickness, can be taken, and reaches both ends of the range by dragging.
TEST_F(ScrollBarTest, SmallPageOverAWideRangeKeepsAThumbThatReachesBothEnds)
{
    struct Case {
        int32_t orientation, min, max, page;
        Rect bar;
    } cases[] = {
        {1, 0, 1776, 1, Rect(10, 50, 122, 59)}, // 103 * 1 / 1777 = 0
        {1, 0, 889, 1, Rect(10, 50, 122, 59)},
        {1, -500, 500, 3, Rect(10, 50, 122, 59)},
        {2, 0, 1000, 1, Rect(200, 10, 209, 122)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " page " << c.page);
        g_heard = Heard();
        CScrollBar* bar = MakeBar(c.orientation, 1, c.bar, c.min, c.max, c.page);
        const bool h = c.orientation == 1;
        auto length = [h](const Rect& r) { return h ? r.Width() : r.Height(); };
        EXPECT_EQ(length(ThumbRect(bar)), 10); // as long as the bar is thick
        bar->SetPos(c.max, false, false);
        const Rect& track = bar->GetTrack();
        EXPECT_EQ(h ? ThumbRect(bar).GetRight() : ThumbRect(bar).GetBottom(), h ? track.GetRight() : track.GetBottom());
        bar->SetPos(c.min, false, false);
        EXPECT_EQ(h ? ThumbRect(bar).GetLeft() : ThumbRect(bar).GetTop(), h ? track.GetLeft() : track.GetTop());

        // Take the thumb by its middle and drag it past either end.
        const Rect& w = bar->GetWindowRect();
        const Rect t = ThumbRect(bar);
        const int32_t x = w.GetLeft() + ((t.GetLeft() + t.GetRight()) >> 1);
        const int32_t y = w.GetTop() + ((t.GetTop() + t.GetBottom()) >> 1);
        Play({Down(x, y), Move(h ? 235 : x, h ? y : 300)});
        ASSERT_TRUE(RunScript());
        EXPECT_EQ(bar->GetPos(), c.max);
        Play({Move(h ? 0 : x, h ? y : 0), Up(h ? 0 : x, h ? y : 0)});
        ASSERT_TRUE(RunScript());
        EXPECT_EQ(bar->GetPos(), c.min);
        EXPECT_EQ(g_heard.positions, (std::vector<int32_t>{c.max, c.min}));
        delete bar;
    }
}

TEST_F(ScrollBarTest, DragRoundsToTheNearestPosition)
{
    CScrollBar* bar = MakeBar(1, 1, Rect(10, 50, 122, 59), 0, 3, 0);
    bar->GetThumb()->SetRect(Rect(5, 0, 14, 9), false); // a 10-pixel thumb on the 103-pixel track
    Play({Down(17, 55), Move(63, 55)});
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(ThumbRect(bar).GetLeft(), 51);
    EXPECT_EQ(bar->GetPos(), 1); // 46 * 10 * 3 / 93 = 14, (14 + 5) / 10 = 1
    Play({Move(235, 55)}); // far past the end: the thumb stops at the track's end
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(ThumbRect(bar), Rect(98, 0, 107, 9));
    EXPECT_EQ(bar->GetPos(), 3);
    EXPECT_EQ(g_heard.done, 0);
    Play({Up(235, 55)}); // released outside: still a finished gesture
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(g_heard.done, 1);
    EXPECT_EQ(g_heard.positions, (std::vector<int32_t>{1, 3}));
}

TEST_F(ScrollBarTest, TrackTapJumpsThenTheThumbDrags)
{
    CScrollBar* bar = MakeBar(1, 1, Rect(10, 50, 122, 59), 0, 100, 0);
    Play({Down(90, 55), Move(100, 55), Up(100, 55)});
    ASSERT_TRUE(RunScript());
    // Centre (5 + 29) >> 1 = 17 moved under 80: left 68, 63 * 1000 / 78 = 807 -> 81. The thumb
    // then holds the pen: 10 further to 78, 73 * 1000 / 78 = 935 -> 94.
    EXPECT_EQ(g_heard.positions, (std::vector<int32_t>{81, 94}));
    EXPECT_EQ(ThumbRect(bar).GetLeft(), 78);
    EXPECT_EQ(g_heard.done, 1);
    EXPECT_EQ(CWindowMgr::ModalCount(), 0);
}

TEST_F(ScrollBarTest, VerticalBarFromCode)
{
    CScrollBar* bar = MakeBar(2, 3, Rect(200, 10, 230, 122), 0, 100, 0);
    EXPECT_EQ(bar->GetWindowRect(), Rect(200, 10, 209, 122)); // as wide as the column thumb
    EXPECT_EQ(bar->GetTrack(), Rect(0, 10, 9, 102));           // two 5-pixel arrows each end
    EXPECT_EQ(bar->GetOuterEnd()->GetWindowRect(), Rect(0, 108, 9, 112));
    EXPECT_EQ(bar->GetInnerEnd()->GetWindowRect(), Rect(0, 103, 9, 107));
    EXPECT_EQ(ThumbRect(bar), Rect(0, 10, 9, 32)); // 93 / 4 = 23
    Play({Down(205, 115), Up(205, 115)}); // the inner end arrow steps; the step is 0 from code
    ASSERT_TRUE(RunScript());
    Play({Tap(205, 120)}); // the outer end arrow jumps
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(bar->GetPos(), 100);
    EXPECT_EQ(ThumbRect(bar), Rect(0, 80, 9, 102));
}

TEST_F(ScrollBarTest, RepeatScheduleAndAcceleration)
{
    CScrollBar* bar = MakeBar(1, 3, Rect(10, 50, 122, 59), 0, 1000, 0);
    bar->SetArrowStep(1);
    Plat::HeadlessSetTicks(10000);
    Pen(kMsgPenDown, 10 + 113 - 8, 55); // the inner end arrow, held
    RunClockTo(10000 + 833 + 16 * 125);
    // One at once, one 833 ms later, then one every 125 ms; six of 1, six of 2, then 3s.
    std::vector<int32_t> expected;
    std::vector<uint32_t> times;
    int32_t pos = 0;
    for (int i = 0; i < 18; ++i) {
        pos += i / 6 + 1;
        expected.push_back(pos);
        times.push_back(i == 0 ? 10000 : 10000 + 833 + uint32_t(i - 1) * 125);
    }
    EXPECT_EQ(g_heard.positions, expected);
    EXPECT_EQ(g_heard.times, times);
    EXPECT_EQ(g_heard.done, 18); // change-done on every step

    // Released: the timer pauses. Held again 20 ms later: the first step waits until 66 ms
    // have passed since the last firing.
    const uint32_t last = g_heard.times.back();
    Pen(kMsgPenUp, 10 + 113 - 8, 55);
    RunClockTo(last + 10);
    Pen(kMsgPenDown, 10 + 113 - 8, 55);
    g_heard = Heard();
    RunClockTo(last + 66 - 1);
    EXPECT_TRUE(g_heard.positions.empty());
    RunClockTo(last + 66);
    EXPECT_EQ(g_heard.positions, (std::vector<int32_t>{pos + 1}));
    Pen(kMsgPenUp, 10 + 113 - 8, 55);
    RunClockTo(last + 3000);
    EXPECT_EQ(g_heard.positions.size(), 1u);

    // Without acceleration every step is one step; the start arrow steps down.
    bar->flags &= uint8_t(~CScrollBar::kAccelerated);
    bar->SetPos(100, false, true);
    g_heard = Heard();
    Pen(kMsgPenDown, 10 + 8, 55);
    RunClockTo(Plat::TickCount() + 833 + 10 * 125);
    Pen(kMsgPenUp, 10 + 8, 55);
    EXPECT_EQ(g_heard.positions, (std::vector<int32_t>{99, 98, 97, 96, 95, 94, 93, 92, 91, 90, 89, 88}));
}

TEST_F(ScrollBarTest, HeldAtTheEndStillReportsChangeDone)
{
    CScrollBar* bar = MakeBar(1, 3, Rect(10, 50, 122, 59), 0, 3, 0);
    bar->SetArrowStep(1);
    Plat::HeadlessSetTicks(10000);
    Pen(kMsgPenDown, 10 + 113 - 8, 55);
    RunClockTo(10000 + 833 + 4 * 125);
    Pen(kMsgPenUp, 10 + 113 - 8, 55);
    EXPECT_EQ(g_heard.positions, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(g_heard.done, 6);
    EXPECT_EQ(bar->GetPos(), 3);
}

TEST_F(ScrollBarTest, TicksSpacingAndSnap)
{
    // Track 103 pixels at 5; the thumb is a quarter (25), so the ticks span 78 pixels.
    CScrollBar* bar = MakeBar(1, 1, Rect(10, 50, 122, 59), 0, 3, 0);
    bar->SetTicks(true, true);
    Settle();
    // Ticks at 5 + i * 78 / 3: 5, 31, 57, 83 (the thumb covers the first).
    EXPECT_TRUE(ScreenMatches(Rect(40, 50, 44, 51), "UVVVU UVVVU")); // 41 = 10 + 31
    EXPECT_TRUE(ScreenMatches(Rect(66, 50, 70, 51), "UVVVU UVVVU"));
    EXPECT_TRUE(ScreenMatches(Rect(92, 50, 96, 51), "UVVVU UVVVU"));
    // A range wider than the track draws no tick closer than the tick's width to the last.
    bar->SetMax(100000, false);
    bar->Invalidate(UnsetRect, true);
    Settle();
    EXPECT_TRUE(ScreenMatches(Rect(40, 50, 47, 50), "VVVVVVVV"));
    // No range: no ticks.
    bar->SetMax(0, false);
    bar->Invalidate(UnsetRect, true);
    Settle();
    EXPECT_TRUE(ScreenMatches(Rect(40, 50, 47, 50), "UUUUUUUU"));

    // Snapping on release only with ticks: dropped at 46 from the start (position 2 of 0..3).
    for (bool ticks : {true, false}) {
        SCOPED_TRACE(ticks);
        bar->SetMax(3, false);
        bar->SetPos(0, false, false);
        bar->SetTicks(ticks, false);
        Play({Down(20, 55), Move(66, 55), Up(66, 55)});
        ASSERT_TRUE(RunScript());
        EXPECT_EQ(bar->GetPos(), 2); // 46 * 30 / 78 = 17 -> 2
        EXPECT_EQ(ThumbRect(bar).GetLeft(), ticks ? 5 + 52 : 5 + 46);
    }
}

TEST_F(ScrollBarTest, FirstLoadAndReload)
{
    UIReader.PushPos();
    UIReader.Enter("Test");
    auto* bar = new CScrollBar(nullptr, "Bar", true);
    EXPECT_EQ(bar->GetSkinName(), CString("Bar"));
    EXPECT_EQ(bar->GetOrientation(), 1);
    EXPECT_EQ(bar->GetButtonMask(), 3);
    EXPECT_TRUE(bar->flags & CScrollBar::kTicks);
    EXPECT_EQ(bar->GetMin(), 100);
    EXPECT_EQ(bar->GetMax(), 200);
    EXPECT_EQ(bar->GetArrowStep(), 7);
    EXPECT_EQ(bar->GetPageSize(), 10);
    EXPECT_EQ(bar->GetPos(), 100);
    EXPECT_EQ(bar->GetWindowRect(), Rect(10, 50, 122, 59));
    EXPECT_FALSE(bar->GetTrackImage().IsEmpty());

    bar->SetMax(500, false);
    bar->SetMin(-5, false);
    bar->SetPageSize(3, false);
    bar->SetArrowStep(2);
    bar->SetPos(300, false, false);
    ASSERT_TRUE(bar->Load(true));
    EXPECT_EQ(bar->GetMin(), -5);
    EXPECT_EQ(bar->GetMax(), 500);
    EXPECT_EQ(bar->GetPageSize(), 3);
    EXPECT_EQ(bar->GetArrowStep(), 2);
    EXPECT_EQ(bar->GetPos(), 300);

    // A range above the widening maximum still loads whole.
    auto* high = new CScrollBar(nullptr, "High", true);
    EXPECT_EQ(high->GetMin(), 40000);
    EXPECT_EQ(high->GetMax(), 50000);
    EXPECT_EQ(high->GetPos(), 40000);
    EXPECT_EQ(high->GetButtonMask(), 0);

    // The map view's other form: a node without an orientation, then the skin's kind.
    auto* fromNode = new CScrollBar(nullptr, "NodeBar", true);
    EXPECT_EQ(fromNode->GetOrientation(), 0);
    EXPECT_EQ(fromNode->GetWindowRect(), Rect(10, 50, 122, 79)); // nothing fitted yet
    fromNode->LoadSkin(2);
    EXPECT_EQ(fromNode->GetWindowRect(), Rect(10, 50, 19, 79));
    EXPECT_EQ(fromNode->GetTrack(), Rect(0, 10, 9, 19));
    EXPECT_EQ(ThumbRect(fromNode), Rect(0, 10, 9, 19)); // a quarter of 10 is less than the bar is thick

    auto* absent = new CScrollBar(nullptr, "Nowhere", false);
    EXPECT_FALSE(absent->Load(false));
    EXPECT_EQ(absent->GetOrientation(), 0);
    UIReader.PopPos();
}

namespace {
CScrollBar* g_doomed = nullptr;
void DeleteBar(CScrollBar* bar)
{
    if (bar == g_doomed) {
        g_doomed = nullptr;
        delete bar;
    }
}
} // namespace

// An owner may delete the bar from either notification, wherever it comes from.
TEST_F(ScrollBarTest, OwnerDeletesTheBarFromANotification)
{
    struct Case {
        const char* what;
        bool onDone;
        int32_t step;
        std::vector<UiEvent> input; // empty: hold the inner end arrow
    };
    const std::vector<Case> cases = {
        {"repeat step, position", false, 1, {}},
        {"repeat step, change done", true, 1, {}},
        {"repeat step at the end, change done", true, 0, {}},
        {"track tap", false, 1, Then({Down(90, 55), Move(100, 55), Up(100, 55)})},
        {"thumb release", true, 1, Then({Down(90, 55), Move(100, 55), Up(100, 55)})},
        {"outer end arrow, position", false, 1, Tap(120, 55)},
        {"outer end arrow, change done", true, 1, Tap(120, 55)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CScrollBar* bar = MakeBar(1, 3, Rect(10, 50, 122, 59), 0, 100, 0);
        bar->SetArrowStep(c.step);
        g_doomed = bar;
        if (c.onDone)
            BindFuncDelegate(bar->changeDoneDelegate, DeleteBar);
        else
            BindFuncDelegate(bar->posChangedDelegate, DeleteBar);
        if (c.input.empty()) {
            Pen(kMsgPenDown, 10 + 113 - 8, 55);
            RunClockTo(Plat::TickCount() + 1000);
            Pen(kMsgPenUp, 10 + 113 - 8, 55);
        } else {
            Play(c.input);
            ASSERT_TRUE(RunScript());
        }
        EXPECT_EQ(g_doomed, nullptr);
        EXPECT_EQ(CWindowMgr::ModalCount(), 0);
        delete g_doomed;
    }
}

// The most negative arrow step: the start arrow, which negates it, moves up without wrapping,
// the end arrow down.
TEST_F(ScrollBarTest, MostNegativeArrowStepReachesTheEnds)
{
    CScrollBar* bar = MakeBar(1, 3, Rect(10, 50, 122, 59), INT32_MIN, INT32_MAX, 0);
    bar->SetArrowStep(INT32_MIN);
    bar->SetPos(0, false, false);
    Pen(kMsgPenDown, 10 + 8, 55);
    RunClockTo(Plat::TickCount() + 1000);
    Pen(kMsgPenUp, 10 + 8, 55);
    EXPECT_EQ(bar->GetPos(), INT32_MAX);
    Pen(kMsgPenDown, 10 + 113 - 8, 55);
    RunClockTo(Plat::TickCount() + 1000);
    Pen(kMsgPenUp, 10 + 113 - 8, 55);
    EXPECT_EQ(bar->GetPos(), INT32_MIN);
}
