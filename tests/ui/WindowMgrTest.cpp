#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "core/Core.h"
#include "core/Display.h"
#include "tests/support/SameRect.h"
#include "tests/support/ui/UiHarness.h"
#include "ui/Window.h"
#include "ui/WindowMgr.h"

using TestSupport::CTestWnd;
using TestSupport::SameRect;
using TestSupport::UiEvents;
using TestSupport::UiEventsOf;

namespace {

class WindowMgr : public TestSupport::UiTest {
protected:
    // The rects of the paint messages queued now, as "window-colour: l,t,r,b".
    static std::vector<std::string> QueuedPaints()
    {
        std::vector<std::string> out;
        for (int i = 0; i < CWindowMgr::QueuedCount(); ++i) {
            const WindowMsg& m = CWindowMgr::QueuedAt(i);
            if (m.id != kMsgPaint)
                continue;
            const Rect r = m.GetRect();
            out.push_back(std::string(1, static_cast<CTestWnd*>(m.window)->colour) + ": " +
                          std::to_string(r.GetLeft()) + "," + std::to_string(r.GetTop()) + "," +
                          std::to_string(r.GetRight()) + "," + std::to_string(r.GetBottom()));
        }
        return out;
    }
};

// ---- the ring ----

TEST_F(WindowMgr, TheRingHoldsThreeHundredInOrderAndLosesTheNextWhileReportingSuccess)
{
    auto* w = new CTestWnd(nullptr, Rect(0, 0, 9, 9), '1', true, "w");
    Pump();
    UiEvents().clear();
    for (int i = 0; i < 301; ++i)
        EXPECT_TRUE(CWindowMgr::Post(WindowMsg::Pen(w, kMsgPenMove, Point(i, 0)))) << i;
    EXPECT_EQ(CWindowMgr::QueuedCount(), 300);
    EXPECT_EQ(CWindowMgr::LostMessages(), 1u);
    EXPECT_FALSE(CWindowMgr::PushMessage(WindowMsg::Pen(w, kMsgPenMove, Point(0, 0))));
    Pump();
    const std::vector<std::string> events = UiEventsOf("w");
    ASSERT_EQ(events.size(), 300u);
    for (int i = 0; i < 300; ++i)
        EXPECT_EQ(events[i], "move " + std::to_string(i) + ",0");
    // Unaddressed messages with unknown ids, and ids below 1, are refused.
    EXPECT_FALSE(CWindowMgr::Post(WindowMsg::Plain(nullptr, 0)));
    EXPECT_FALSE(CWindowMgr::Post(WindowMsg::Plain(nullptr, 99)));
}

// A frame that re-lays a screen many times fills the ring with paints a later paint of the
// same window repeats whole; the paint that finds the ring full takes their room rather than
// being lost, and what stays keeps its order. A paint repeated only in part stays: dropping it
// would leave the rest of its rectangle stale.
TEST_F(WindowMgr, AFullRingMakesRoomForAPaintByThePaintsALaterOneRepeats)
{
    auto* a = new CTestWnd(nullptr, Rect(0, 0, 9, 9), '1', true, "a");
    auto* b = new CTestWnd(nullptr, Rect(10, 0, 19, 9), '2', true, "b");
    auto* c = new CTestWnd(nullptr, Rect(20, 0, 29, 9), '3', true, "c");
    auto* d = new CTestWnd(nullptr, Rect(30, 0, 59, 9), '4', true, "d");
    // Later paints of d that each miss one edge of its first one.
    const Rect partly[] = {{11, 0, 29, 9}, {0, 3, 29, 9}, {0, 0, 18, 9}, {0, 0, 29, 6}};
    const int after = 2 * int(std::size(partly)) - 1;
    Pump();
    UiEvents().clear();
    CWindowMgr::Post(WindowMsg::Pen(a, kMsgPenMove, Point(1, 1)));
    b->Invalidate(Rect(0, 0, 4, 4), true);
    d->Invalidate(Rect(10, 2, 19, 7), true);
    for (int i = 0; CWindowMgr::QueuedCount() < CWindowMgr::kRingSize - after; ++i)
        (i % 2 ? b : a)->Invalidate(UnsetRect, true); // alternating: no two merge
    for (const Rect& r : partly) {
        if (&r != partly)
            CWindowMgr::Post(WindowMsg::Pen(a, kMsgPenMove, Point(1, 1))); // keeps them apart
        d->Invalidate(r, true);
    }
    ASSERT_EQ(CWindowMgr::QueuedCount(), CWindowMgr::kRingSize);
    c->Invalidate(UnsetRect, true);
    EXPECT_EQ(CWindowMgr::LostMessages(), 0u);
    EXPECT_EQ(QueuedPaints(), (std::vector<std::string>{"4: 10,2,19,7", "1: 0,0,9,9", "2: 0,0,9,9", "4: 11,0,29,9",
                                                        "4: 0,3,29,9", "4: 0,0,18,9", "4: 0,0,29,6", "3: 0,0,9,9"}));
    ASSERT_GE(CWindowMgr::QueuedCount(), 1);
    EXPECT_EQ(CWindowMgr::QueuedAt(0).id, kMsgPenMove); // never dropped
    Pump();
    EXPECT_EQ(UiEventsOf("c").size(), 1u);
    EXPECT_EQ(UiEventsOf("d"), (std::vector<std::string>{"paint 10,2,19,7", "paint 11,0,29,9", "paint 0,3,29,9",
                                                         "paint 0,0,18,9", "paint 0,0,29,6"}));
}

// ---- paint merging ----

TEST_F(WindowMgr, PaintRequestsMergeWhenTheUnionWastesLessThanAnEighth)
{
    auto* w = new CTestWnd(nullptr, Rect(0, 0, 99, 99), '1');
    struct Case {
        Rect first, second;
        std::vector<std::string> queued;
    } cases[] = {
        {{0, 0, 9, 9}, {10, 0, 19, 9}, {"1: 0,0,19,9"}},                 // 200 < 200 + 25
        {{0, 0, 9, 9}, {30, 30, 39, 39}, {"1: 0,0,9,9", "1: 30,30,39,39"}}, // apart
        {{0, 0, 9, 9}, {0, 11, 9, 20}, {"1: 0,0,9,9", "1: 0,11,9,20"}},     // a row between
        {{0, 0, 9, 9}, {10, 10, 19, 19}, {"1: 0,0,9,9", "1: 10,10,19,19"}}, // 400 not below 225
        {{0, 0, 9, 9}, {2, 2, 5, 5}, {"1: 0,0,9,9"}},                       // inside
        {{0, 0, 7, 7}, {0, 0, 8, 7}, {"1: 0,0,8,7"}},                       // 72 < 136 + 17
    };
    for (const Case& c : cases) {
        Pump();
        w->Invalidate(c.first, true);
        w->Invalidate(c.second, true);
        EXPECT_EQ(QueuedPaints(), c.queued);
    }
    // Without merging the second request stays apart, and merging is back on after it.
    Pump();
    w->Invalidate(Rect(0, 0, 9, 9), true);
    w->Invalidate(Rect(10, 0, 19, 9), false);
    EXPECT_EQ(QueuedPaints(), (std::vector<std::string>{"1: 0,0,9,9", "1: 10,0,19,9"}));
    EXPECT_TRUE(CWindowMgr::IsPaintMerging());
    // The unset rect is the whole window.
    Pump();
    w->Invalidate(UnsetRect, true);
    EXPECT_EQ(QueuedPaints(), (std::vector<std::string>{"1: 0,0,99,99"}));
}

TEST_F(WindowMgr, MergingLooksOnlyAtTheTrailingRunOfTheSameWindowsPaints)
{
    auto* a = new CTestWnd(nullptr, Rect(0, 0, 99, 99), '1');
    auto* b = new CTestWnd(nullptr, Rect(100, 0, 199, 99), '2');
    a->SetFlag2(CWindow::kAcceptsKeys, true);
    Pump();
    a->Invalidate(Rect(0, 0, 9, 9), true);
    a->Invalidate(Rect(20, 0, 29, 9), true);
    a->Invalidate(Rect(10, 0, 19, 9), true); // merges into the newest one it fits
    EXPECT_EQ(QueuedPaints(), (std::vector<std::string>{"1: 0,0,9,9", "1: 10,0,29,9"}));
    b->Invalidate(Rect(0, 0, 9, 9), true);
    a->Invalidate(Rect(0, 0, 9, 9), true); // another window's paint ends the run
    CWindowMgr::Post(WindowMsg::Key(a, 'k'));
    a->Invalidate(Rect(0, 0, 9, 9), true); // so does any other message
    EXPECT_EQ(QueuedPaints(), (std::vector<std::string>{"1: 0,0,9,9", "1: 10,0,29,9", "2: 0,0,9,9",
                                                        "1: 0,0,9,9", "1: 0,0,9,9"}));
}

// The slots already taken hold old paints of the same window: the scan must not reach them.
TEST_F(WindowMgr, MergingStopsAtTheOldestQueuedMessage)
{
    auto* w = new CTestWnd(nullptr, Rect(0, 0, 99, 99), '1');
    Pump();
    w->Invalidate(Rect(0, 0, 9, 9), true);
    w->Invalidate(Rect(50, 50, 59, 59), true);
    CWindowMgr::PopMessage(); // the first slot is taken, its bytes stay
    w->Invalidate(Rect(10, 0, 19, 9), true);
    EXPECT_EQ(QueuedPaints(), (std::vector<std::string>{"1: 50,50,59,59", "1: 10,0,19,9"}));
}

// ---- paint routing, checked on the screen ----

TEST_F(WindowMgr, ATransparentChildIsRepaintedByItsOpaqueAncestorFirst)
{
    auto* back = new CTestWnd(nullptr, Rect(0, 0, 7, 5), '1', true, "back");
    auto* glass = new CTestWnd(back, Rect(2, 1, 5, 4), '2', true, "glass");
    glass->SetFlag(CWindow::kTransparent, true);
    glass->outlineOnly = true; // draws its edge and lets the parent show through
    RunFrames(2);
    // Stale pixels where the glass is; only a repaint through the parent clears them.
    g_display->GetScreenCanvas()->FillRect(Rect(2, 1, 5, 4), 9);
    UiEvents().clear();
    glass->Invalidate(Rect(1, 1, 2, 2), true);
    RunFrames(1);
    EXPECT_EQ(UiEvents(), (std::vector<std::string>{"back paint 3,2,4,3", "glass paint 1,1,2,2"}));
    EXPECT_TRUE(ScreenMatches(Rect(0, 0, 7, 5), "11111111"
                                                "11999911"
                                                "11911911"
                                                "11911911"
                                                "11999911"
                                                "11111111"));
    glass->Invalidate(UnsetRect, true);
    RunFrames(1);
    EXPECT_TRUE(ScreenMatches(Rect(0, 0, 7, 5), "11111111"
                                                "11222211"
                                                "11211211"
                                                "11211211"
                                                "11222211"
                                                "11111111"));
}

TEST_F(WindowMgr, AnOverlappedWindowRepaintsWithTheSiblingsAboveItAfterIt)
{
    auto* low = new CTestWnd(nullptr, Rect(0, 0, 5, 3), '1', true, "low");
    auto* high = new CTestWnd(nullptr, Rect(3, 2, 7, 5), '2', true, "high");
    RunFrames(2);
    EXPECT_EQ(low->GetNode()->overlapped, 1);
    EXPECT_EQ(high->GetNode()->overlapped, 0);
    g_display->GetScreenCanvas()->FillRect(Rect(0, 0, 7, 5), 9);
    UiEvents().clear();
    low->Invalidate(UnsetRect, true);
    RunFrames(1);
    EXPECT_EQ(UiEvents(), (std::vector<std::string>{"low paint 0,0,5,3", "high paint 0,0,2,1"}));
    EXPECT_TRUE(ScreenMatches(Rect(0, 0, 7, 5), "11111199"
                                                "11111199"
                                                "11122299"
                                                "11122299"
                                                "99999999"
                                                "99999999"));
}

// Two requests that meet no window above merge into their bounds, which may: the window
// above is then repainted over the whole merged area, a child as well as a sibling.
TEST_F(WindowMgr, AMergedRequestRepaintsTheWindowsAboveItsWholeArea)
{
    // 18 x 20 beside 2 x 18: 400 pixels merged from 396, and only the corner is new.
    const Rect left(0, 0, 17, 19), top(18, 0, 19, 17);
    for (bool sibling : {false, true}) {
        SCOPED_TRACE(sibling ? "a sibling above" : "a child");
        auto* low = new CTestWnd(nullptr, Rect(0, 0, 19, 19), '1', true, "low");
        auto* high = new CTestWnd(sibling ? nullptr : low, Rect(18, 18, 21, 21), '2', true, "high");
        RunFrames(2);
        g_display->GetScreenCanvas()->FillRect(Rect(0, 0, 21, 21), 9);
        UiEvents().clear();
        low->Invalidate(left, true);
        low->Invalidate(top, true);
        RunFrames(1);
        EXPECT_EQ(UiEvents(), (std::vector<std::string>{"low paint 0,0,19,19", "high paint 0,0,1,1"}));
        EXPECT_TRUE(ScreenMatches(Rect(16, 16, 21, 21), "111199"
                                                        "111199"
                                                        "112299"
                                                        "112299"
                                                        "999999"
                                                        "999999"));
        delete high;
        delete low;
    }
}

// A transparent window paints through its nearest opaque ancestor; when that ancestor lies under
// a window, a merge there may reach it, uncovered glass or glass covered inside a transparent pane.
TEST_F(WindowMgr, AMergedPaintThroughTransparentWindowsRepaintsTheWindowsAboveTheOpaqueOne)
{
    for (bool inPane : {false, true}) {
        SCOPED_TRACE(inPane ? "covered glass in a pane" : "uncovered glass");
        auto* low = new CTestWnd(nullptr, Rect(0, 0, 19, 19), '1', true, "low");
        CWindow* holder = low;
        if (inPane) {
            holder = new CTestWnd(low, Rect(0, 0, 17, 19), '3', true, "pane");
            holder->SetFlag(CWindow::kTransparent, true);
        }
        auto* glass = new CTestWnd(holder, Rect(0, 0, 17, 19), '3', true, "glass");
        glass->SetFlag(CWindow::kTransparent, true);
        glass->outlineOnly = true;
        if (inPane)
            new CTestWnd(holder, Rect(0, 0, 3, 3), '4', true, "cap");
        auto* high = new CTestWnd(nullptr, Rect(18, 18, 21, 21), '2', true, "high");
        RunFrames(2);
        g_display->GetScreenCanvas()->FillRect(Rect(0, 0, 21, 21), 9);
        UiEvents().clear();
        low->Invalidate(Rect(18, 0, 19, 17), true);
        glass->Invalidate(UnsetRect, true); // 18 x 20 beside 2 x 18: merged on the low window
        RunFrames(1);
        EXPECT_EQ(UiEventsOf("low"), (std::vector<std::string>{"paint 0,0,19,19"}));
        EXPECT_EQ(UiEventsOf("high"), (std::vector<std::string>{"paint 0,0,1,1"}));
        EXPECT_TRUE(ScreenMatches(Rect(18, 16, 21, 21), "1199"
                                                        "1199"
                                                        "2299"
                                                        "2299"
                                                        "9999"
                                                        "9999"));
        delete high;
        delete low;
    }
}

// A shown window moved over a sibling below it: that sibling now repaints with it on top.
TEST_F(WindowMgr, AWindowMovedOverASiblingMarksThatSiblingOverlapped)
{
    auto* low = new CTestWnd(nullptr, Rect(0, 0, 5, 3), '1', true, "low");
    auto* high = new CTestWnd(nullptr, Rect(20, 20, 24, 23), '2', true, "high");
    RunFrames(2);
    EXPECT_EQ(low->GetNode()->overlapped, 0);
    high->SetRect(Rect(3, 2, 7, 5), true);
    EXPECT_EQ(low->GetNode()->overlapped, 1);
    RunFrames(1);
    UiEvents().clear();
    low->Invalidate(UnsetRect, true);
    RunFrames(1);
    EXPECT_EQ(UiEvents(), (std::vector<std::string>{"low paint 0,0,5,3", "high paint 0,0,2,1"}));
}

// A shown window moved off a sibling below it: that sibling paints alone again.
TEST_F(WindowMgr, AWindowMovedOffASiblingLeavesThatSiblingUnmarked)
{
    auto* low = new CTestWnd(nullptr, Rect(0, 0, 5, 3), '1', true, "low");
    auto* high = new CTestWnd(nullptr, Rect(3, 2, 7, 5), '2', true, "high");
    RunFrames(2);
    ASSERT_EQ(low->GetNode()->overlapped, 1);
    high->SetRect(Rect(20, 20, 24, 23), true);
    EXPECT_EQ(low->GetNode()->overlapped, 0);
    RunFrames(1);
    UiEvents().clear();
    low->Invalidate(UnsetRect, true);
    RunFrames(1);
    EXPECT_EQ(UiEvents(), (std::vector<std::string>{"low paint 0,0,5,3"}));
}

// Whether a shown window above the node, or above one of its ancestors, lies over a pixel of
// it that can be seen (the node cut by its ancestors): a window so covered must be marked,
// or it repaints over what lies on it.
bool CoveredWhereSeen(const WindowNode* node)
{
    Rect seen = node->screenRect;
    for (const WindowNode* a = node->parent; a && a->parent; a = a->parent)
        seen.Intersect(a->screenRect);
    for (const WindowNode* a = node; a->parent; a = a->parent)
        for (const WindowNode* s = a->prevSibling; s; s = s->prevSibling) {
            Rect in = seen;
            in.Intersect(s->screenRect);
            if (s->window->IsVisible() && in.IsSet())
                return true;
        }
    return false;
}

// The name of a shown window that is covered where seen and not marked; empty when none.
std::string CoveredUnmarked(const std::vector<CTestWnd*>& windows)
{
    for (CTestWnd* w : windows)
        if (w->IsShownChain() && CoveredWhereSeen(w->GetNode()) && !w->GetNode()->overlapped)
            return w->name;
    return "";
}

// Windows of two levels placed, shown, hidden, raised, re-anchored and given new insets in a
// fixed random order: after every step each covered window is marked, whether the window
// placed covered it before, covers it now, was placed hidden, or moved it with its parent.
TEST_F(WindowMgr, EveryCoveredWindowStaysMarkedThroughPlacementsOfItsSiblingsAndAncestors)
{
    std::vector<CTestWnd*> tops, all;
    for (int t = 0; t < 5; ++t) {
        tops.push_back(new CTestWnd(nullptr, Rect(t * 9, t * 7, t * 9 + 20, t * 7 + 20), '1', true,
                                    (std::string("t") + std::to_string(t)).c_str()));
        all.push_back(tops.back());
        for (int c = 0; c < 3; ++c)
            all.push_back(new CTestWnd(tops.back(), Rect(c * 5, c * 4, c * 5 + 6, c * 4 + 6), '2', true,
                                       (std::string("t") + std::to_string(t) + "c" + std::to_string(c)).c_str()));
    }
    std::mt19937 random(57);
    auto pick = [&](int n) { return int(random() % uint32_t(n)); };
    const int32_t anchors[] = {CWindow::kAnchorNone, CWindow::kAnchorRight, CWindow::kAnchorBottom,
                               CWindow::kAnchorBottomRight, CWindow::kAnchorCentre};
    for (int step = 0; step < 2000; ++step) {
        CTestWnd* w = all[size_t(pick(int(all.size())))];
        const bool top = w->GetParent() == CWindowMgr::GetRoot()->window;
        std::string done;
        switch (pick(6)) {
        case 0:
        case 1: {
            const int x = pick(top ? 50 : 20), y = pick(top ? 50 : 20), width = 2 + pick(top ? 30 : 12),
                      height = 2 + pick(top ? 30 : 12);
            w->SetRect(Rect(x, y, x + width - 1, y + height - 1), pick(2) == 0);
            done = "placed";
            break;
        }
        case 2:
            w->Show(pick(3) != 0, false);
            done = "shown or hidden";
            break;
        case 3:
            w->BringToFront(false);
            done = "raised";
            break;
        case 4:
            if (!top)
                w->Reanchor(anchors[pick(5)], false);
            done = "re-anchored";
            break;
        default:
            if (top)
                w->SetClientInsets(Rect(pick(5), pick(5), pick(5), pick(5)), false);
            done = "given insets";
            break;
        }
        ASSERT_EQ(CoveredUnmarked(all), "") << "step " << step << ": " << w->name << " " << done;
        Pump();
        UiEvents().clear();
    }
}

// Siblings only placed, shown and raised keep exact marks: one left marked after the window
// over it moved away repaints those above it for nothing.
TEST_F(WindowMgr, SiblingsPlacedShownAndRaisedAreMarkedExactlyWhenCovered)
{
    std::vector<CTestWnd*> windows;
    for (int i = 0; i < 8; ++i)
        windows.push_back(new CTestWnd(nullptr, Rect(i * 12, 0, i * 12 + 9, 9), '1', i % 3 != 0,
                                       (std::string("w") + std::to_string(i)).c_str()));
    std::mt19937 random(12);
    auto pick = [&](int n) { return int(random() % uint32_t(n)); };
    for (int step = 0; step < 1000; ++step) {
        CTestWnd* w = windows[size_t(pick(8))];
        switch (pick(4)) {
        case 0:
            w->Show(true, false);
            break;
        case 1:
            w->BringToFront(false);
            break;
        default: {
            const int x = pick(90), y = pick(30);
            w->SetRect(Rect(x, y, x + 3 + pick(15), y + 3 + pick(15)), false);
            break;
        }
        }
        for (CTestWnd* v : windows) {
            if (!v->IsVisible())
                continue;
            ASSERT_EQ(v->GetNode()->overlapped, CoveredWhereSeen(v->GetNode()) ? 1 : 0)
                << "step " << step << ": " << v->name << " after " << w->name;
        }
        Pump();
        UiEvents().clear();
    }
}

TEST_F(WindowMgr, InvalidatingThroughAWindowHasItsOpaqueAncestorRepaintFirst)
{
    auto* back = new CTestWnd(nullptr, Rect(0, 0, 7, 5), '1', true, "back");
    auto* image = new CTestWnd(back, Rect(2, 1, 5, 4), '2', true, "image");
    Settle();
    image->InvalidateThrough(UnsetRect);
    EXPECT_FALSE(image->IsTransparent());
    Pump();
    EXPECT_EQ(UiEvents(), (std::vector<std::string>{"back paint 2,1,5,4", "image paint 0,0,3,3"}));
    image->SetFlag(CWindow::kTransparent, true);
    image->InvalidateThrough(Rect(0, 0, 0, 0));
    EXPECT_TRUE(image->IsTransparent());
}

TEST_F(WindowMgr, PaintRequestsOfAHiddenChainAreDroppedAtPosting)
{
    auto* parent = new CTestWnd(nullptr, Rect(0, 0, 9, 9), '1', false);
    auto* child = new CTestWnd(parent, Rect(0, 0, 4, 4), '2', true);
    Pump();
    EXPECT_FALSE(CWindowMgr::Post(WindowMsg::Paint(child, Rect(0, 0, 1, 1))));
    EXPECT_EQ(CWindowMgr::QueuedCount(), 0);
    // A paint queued while shown is not delivered once the window is hidden.
    parent->Show(true, false);
    child->Invalidate(UnsetRect, true);
    child->SetFlag(CWindow::kVisible, false);
    UiEvents().clear();
    Pump();
    EXPECT_EQ(child->paints, 0);
}

// ---- pen routing ----

TEST_F(WindowMgr, PenMessagesGoToTheTopmostVisibleEnabledWindowInItsOwnCoordinates)
{
    auto* dlg = new CTestWnd(nullptr, Rect(50, 50, 149, 149), '1', true, "dlg");
    auto* btn = new CTestWnd(dlg, Rect(10, 10, 29, 19), '2', true, "btn");
    auto* hiddenTop = new CTestWnd(dlg, Rect(10, 10, 29, 19), '3', false, "hidden");
    (void)hiddenTop;
    Settle();
    Play({TestSupport::Tap(62, 63)});
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(UiEventsOf("btn"), (std::vector<std::string>{"down 2,3", "up 2,3", "click 2,3"}));

    // A disabled button hands the tap to its parent; a child hanging out of its parent is
    // not hit outside it.
    btn->Enable(false, false);
    auto* outside = new CTestWnd(dlg, Rect(95, 0, 114, 9), '4', true, "outside");
    (void)outside;
    Settle();
    Play({TestSupport::Tap(62, 63), TestSupport::Tap(155, 52)});
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(UiEventsOf("dlg"), (std::vector<std::string>{"down 12,13", "up 12,13", "click 12,13"}));
    EXPECT_EQ(UiEventsOf("btn"), std::vector<std::string>());
    EXPECT_EQ(UiEventsOf("outside"), std::vector<std::string>());
}

TEST_F(WindowMgr, AModalWindowTakesTapsOutsideItInItsOwnNegativeCoordinates)
{
    auto* under = new CTestWnd(nullptr, Rect(0, 0, 239, 319), '1', true, "under");
    auto* dlg = new CTestWnd(nullptr, Rect(50, 50, 149, 149), '2', true, "dlg");
    auto* off = new CTestWnd(dlg, Rect(0, 0, 9, 9), '3', true, "off");
    off->Enable(false, false);
    (void)under;
    ASSERT_EQ(CWindowMgr::PushModal(dlg), 0);
    Settle();
    Play({TestSupport::Tap(45, 47), TestSupport::Down(52, 52)});
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(UiEventsOf("dlg"), (std::vector<std::string>{"down -5,-3", "up -5,-3", "click -5,-3", "down 2,2"}));
    EXPECT_TRUE(UiEventsOf("under").empty());
    EXPECT_TRUE(UiEventsOf("off").empty());

    // The top of the stack takes the stylus even while disabled.
    dlg->Enable(false, false);
    auto* top = new CTestWnd(nullptr, Rect(0, 0, 9, 9), '4', true, "top");
    ASSERT_EQ(CWindowMgr::PushModal(top), 1);
    CWindowMgr::RemoveModal(under); // not on the stack: nothing changes
    CWindowMgr::RemoveModal(nullptr);
    EXPECT_EQ(CWindowMgr::ModalCount(), 2);
    CWindowMgr::RemoveModal(top);
    EXPECT_EQ(CWindowMgr::ModalCount(), 1);
    EXPECT_TRUE(CWindowMgr::Post(WindowMsg::Pen(nullptr, kMsgPenMove, Point(60, 60))));
    Pump();
    EXPECT_EQ(UiEventsOf("dlg").back(), "move 10,10");
}

TEST_F(WindowMgr, ASiblingsModalChildBlocksTheStylus)
{
    auto* parent = new CTestWnd(nullptr, Rect(0, 0, 99, 99), '1', true, "parent");
    auto* other = new CTestWnd(parent, Rect(0, 0, 19, 19), '2', true, "other");
    auto* modal = new CTestWnd(parent, Rect(50, 50, 69, 69), '3', true, "modal");
    (void)other;
    parent->GetNode()->modalChild = modal->GetNode();
    EXPECT_EQ(CWindowMgr::WindowAt(Point(5, 5)), nullptr);
    EXPECT_EQ(CWindowMgr::WindowAt(Point(55, 55)), modal->GetNode());
    EXPECT_EQ(CWindowMgr::WindowAt(Point(80, 80)), parent->GetNode()); // no child hit
    parent->GetNode()->modalChild = nullptr;
}

// A pressed control puts itself on the modal stack until the pen is lifted, and so gets
// every pen message wherever the pen goes.
TEST_F(WindowMgr, APressedControlOnTopOfTheModalStackGetsEveryPenMessage)
{
    auto* other = new CTestWnd(nullptr, Rect(100, 100, 199, 199), '1', true, "other");
    auto* btn = new CTestWnd(nullptr, Rect(10, 10, 29, 29), '2', true, "btn");
    (void)other;
    BindFuncDelegate(btn->penDownDelegate, +[](CWindow* self, Point) { CWindowMgr::PushModal(self); });
    BindFuncDelegate(btn->penUpDelegate, +[](CWindow* self, Point) { CWindowMgr::RemoveModal(self); });
    Settle();
    Play({TestSupport::Down(15, 15), TestSupport::Move(150, 150), TestSupport::Up(150, 150),
          TestSupport::Tap(150, 150)});
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(UiEventsOf("btn"), (std::vector<std::string>{"down 5,5", "move 140,140", "up 140,140", "click 140,140"}));
    EXPECT_EQ(UiEventsOf("other"), (std::vector<std::string>{"down 50,50", "up 50,50", "click 50,50"}));
    EXPECT_EQ(CWindowMgr::ModalCount(), 0);
}

// ---- key routing ----

TEST_F(WindowMgr, CharactersClimbFromTheKeyTargetToTheFirstWindowThatAcceptsKeys)
{
    auto* form = new CTestWnd(nullptr, Rect(0, 0, 99, 99), '1', true, "form");
    auto* field = new CTestWnd(form, Rect(0, 0, 49, 9), '2', true, "field");
    auto* label = new CTestWnd(field, Rect(0, 0, 9, 9), '3', true, "label");
    form->SetFlag2(CWindow::kAcceptsKeys, true);
    EXPECT_EQ(CWindowMgr::KeyTarget(), label->GetNode());
    Settle();
    Play({TestSupport::Char('a'), TestSupport::Char(0xE9)});
    ASSERT_TRUE(RunScript());
    // A character past 0x7F arrives as a signed byte widened to 16 bits.
    EXPECT_EQ(UiEventsOf("form"), (std::vector<std::string>{"key 97", "key 65513"}));

    // A key scope moves the start below itself; a modal window without keys stops the climb.
    field->SetFlag2(CWindow::kAcceptsKeys, true);
    auto* pane = new CTestWnd(nullptr, Rect(100, 0, 199, 99), '4', true, "pane");
    auto* paneChild = new CTestWnd(pane, Rect(0, 0, 9, 9), '5', true, "paneChild");
    ASSERT_EQ(CWindowMgr::PushKeyScope(pane), 0);
    EXPECT_EQ(CWindowMgr::KeyTarget(), paneChild->GetNode());
    EXPECT_FALSE(CWindowMgr::Post(WindowMsg::Key(nullptr, 'b'))); // runs off the root
    pane->SetFlag2(CWindow::kAcceptsKeys, true);
    Settle();
    EXPECT_TRUE(CWindowMgr::Post(WindowMsg::Key(nullptr, 'c')));
    pane->SetFlag2(CWindow::kAcceptsKeys, false);
    pane->SetFlag(CWindow::kModal, true);
    Screen()->SetFlag2(CWindow::kAcceptsKeys, true);
    EXPECT_FALSE(CWindowMgr::Post(WindowMsg::Key(nullptr, 'd'))); // stopped at the keyless modal window
    pane->SetFlag(CWindow::kModal, false);
    CWindowMgr::PopKeyScope(paneChild); // pops the top, whichever it is
    EXPECT_EQ(CWindowMgr::KeyScopeCount(), 0);
    EXPECT_EQ(CWindowMgr::KeyTarget(), label->GetNode());
    Pump();
    EXPECT_EQ(UiEvents(), (std::vector<std::string>{"pane key 99"}));
}

// ---- stacks, activation and the manager's life ----

TEST_F(WindowMgr, BothStacksRefuseASixteenthEntry)
{
    auto* w = new CTestWnd(nullptr, Rect(0, 0, 9, 9), '1');
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(CWindowMgr::PushModal(w), i);
        EXPECT_EQ(CWindowMgr::PushKeyScope(w), i);
    }
    EXPECT_EQ(CWindowMgr::PushModal(w), -1);
    EXPECT_EQ(CWindowMgr::PushKeyScope(w), -1);
    EXPECT_EQ(CWindowMgr::ModalCount(), 15);
    CWindowMgr::RemoveModal(w);
    EXPECT_EQ(CWindowMgr::ModalCount(), 0);
    // A window that dies leaves both stacks wherever it stands.
    auto* v = new CTestWnd(nullptr, Rect(0, 0, 9, 9), '2');
    CWindowMgr::PopKeyScope(w);
    EXPECT_EQ(CWindowMgr::PushKeyScope(v), 14);
    delete w;
    EXPECT_EQ(CWindowMgr::KeyScopeCount(), 1);
    EXPECT_EQ(CWindowMgr::KeyScopeAt(0), v->GetNode());
}

TEST_F(WindowMgr, ActivatingAWindowDeactivatesTheOldChainAndActivatesTheNewOneDownwards)
{
    auto* a = new CTestWnd(nullptr, Rect(0, 0, 9, 9), '1', true, "a");
    auto* b = new CTestWnd(nullptr, Rect(0, 0, 9, 9), '2', true, "b");
    auto* b1 = new CTestWnd(b, Rect(0, 0, 9, 9), '3', true, "b1");
    auto* b1x = new CTestWnd(b1, Rect(0, 0, 9, 9), '4', true, "b1x");
    auto* b2 = new CTestWnd(b, Rect(0, 0, 9, 9), '5', true, "b2");
    EXPECT_EQ(Screen()->GetActiveChild(), a);
    Pump();
    UiEvents().clear();
    CWindowMgr::ActivateChain(b1); // already its parent's active child
    EXPECT_EQ(CWindowMgr::QueuedCount(), 0);
    CWindowMgr::ActivateChain(b2);
    Pump();
    EXPECT_EQ(UiEvents(), (std::vector<std::string>{"b1 deactivate", "a deactivate", "b activate", "b2 activate"}));
    EXPECT_EQ(Screen()->GetActiveChild(), b);
    EXPECT_EQ(b->GetActiveChild(), b2);
    EXPECT_FALSE(b1->IsActive());
    EXPECT_TRUE(b1x->IsActive());
    // Already active or disabled: nothing.
    a->Enable(false, false);
    Settle();
    CWindowMgr::ActivateChain(b2);
    CWindowMgr::ActivateChain(a);
    EXPECT_EQ(CWindowMgr::QueuedCount(), 0);
    // An activation message for a disabled (or hidden) window is refused at posting.
    EXPECT_FALSE(CWindowMgr::Post(WindowMsg::Plain(a, kMsgActivate)));
}

TEST_F(WindowMgr, AfterDestroyThereIsNoRootAndEveryInputIsDropped)
{
    new CTestWnd(nullptr, Rect(0, 0, 9, 9), '1', true, "w");
    Settle();
    CWindowMgr::Destroy();
    EXPECT_EQ(CWindowMgr::GetRoot(), nullptr);
    EXPECT_EQ(CWindowMgr::WindowAt(Point(1, 1)), nullptr);
    EXPECT_EQ(CWindowMgr::KeyTarget(), nullptr);
    Play({TestSupport::Tap(1, 1), TestSupport::Char('a')});
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(CWindowMgr::QueuedCount(), 0);
    EXPECT_EQ(UiEvents(), (std::vector<std::string>{"w destroyed"}));
    // A second manager starts over.
    ASSERT_TRUE(CWindowMgr::Create());
    EXPECT_FALSE(CWindowMgr::Create());
    EXPECT_TRUE(SameRect(CWindowMgr::GetRoot()->screenRect, Rect(0, 0, 239, 319)));
}

} // namespace
