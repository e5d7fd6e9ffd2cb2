/*
 * Tests for CWindow: anchoring, placement in the parent's client area, handlers that change their
 * own window, turning taps into clicks and double clicks, showing and enabling, the active child,
 * z-order and cover tests, and destruction. The two Anchor tests call the static
 * CWindow::ApplyAnchor on plain rects with no fixture. The fixture tests build CTestWnd trees that
 * log each event under the window's name. They clear that log before the step under test, run Pump
 * to deliver queued messages, and compare what UiEvents or UiEventsOf returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/Headless.h"
#include "tests/support/SameRect.h"
#include "tests/support/ui/UiHarness.h"
#include "ui/Window.h"
#include "ui/WindowMgr.h"

using TestSupport::CTestWnd;
using TestSupport::SameRect;

namespace {

// Adds nothing to the harness fixture: it only groups the window tests under their own suite name.
class Window : public TestSupport::UiTest {};

TEST(Anchor, EveryCodePlacesTheRequestedRectInTheParentClientArea)
{
    // All cases use this 240 x 300 client, so each expected rect can be checked by hand against
    // it.
    const Rect client(0, 0, 239, 299); // 240 x 300
    const Rect req(0, 0, 39, 19);
    struct Case {
        int32_t code;
        Rect requested;
        Rect expected;
    } cases[] = {
        {10, req, {200, 280, 239, 299}},
        {10, {-4, -4, 35, 15}, {196, 276, 235, 295}}, // negative offsets move inward
        {1, {5, 6, 44, 25}, {5, 0, 44, 299}},
        {2, {-5, 6, 34, 25}, {195, 0, 234, 299}},
        {4, {5, 6, 44, 25}, {0, 6, 239, 25}},
        {6, {-2, 6, 37, 25}, {198, 6, 237, 25}},
        {8, {5, -3, 44, 16}, {0, 277, 239, 296}},
        {9, {5, 0, 44, 19}, {5, 280, 44, 299}},
        {11, {0, 0, 40, 20}, {99, 139, 139, 159}}, // (240 - 41) >> 1 = 99, (300 - 21) >> 1 = 139
        {12, req, {0, 0, 239, 299}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_TRUE(SameRect(CWindow::ApplyAnchor(c.code, c.requested, client), c.expected));
    }
    // Codes not listed above, including negative ones and ones past the last, return the requested
    // rect untouched.
    for (int32_t code : {0, 3, 5, 7, 13, 100, -1})
        EXPECT_TRUE(SameRect(CWindow::ApplyAnchor(code, Rect(3, 4, 42, 23), client), Rect(3, 4, 42, 23))) << code;
}

TEST(Anchor, CentringHalvesRoundTowardMinusInfinityAndSumsWrapAtTwelveBits)
{
    // 41 wide in 100: 59 >> 1 = 29; 103 wide in 100: -3 >> 1 = -2.
    EXPECT_EQ(CWindow::ApplyAnchor(11, Rect(0, 0, 40, 9), Rect(0, 0, 99, 9)).GetLeft(), 29);
    // -3 >> 1 gives -2, not -1: the shift rounds down rather than toward zero.
    EXPECT_EQ(CWindow::ApplyAnchor(11, Rect(0, 0, 102, 9), Rect(0, 0, 99, 9)).GetLeft(), -2);
    // Right-anchoring far out wraps: 2000 + 240 - 40 = 2200, stored as 2200 - 4096.
    const Rect wrapped = CWindow::ApplyAnchor(6, Rect(2000, 0, 2039, 9), Rect(0, 0, 239, 9));
    EXPECT_EQ(wrapped.GetLeft(), 2200 - 4096);
    // The right edge wraps by the same 4096 as the left, so the rect keeps its width of 40.
    EXPECT_EQ(wrapped.GetRight(), 2239 - 4096);
}

TEST_F(Window, PlacementAddsTheParentClientOriginForEveryCode)
{
    auto* parent = new CTestWnd(nullptr, Rect(10, 10, 109, 109), '1');
    // The client is 100 - 3 - 5 = 92 wide and 100 - 4 - 6 = 90 high.
    parent->SetClientInsets(Rect(3, 4, 5, 6), false); // client 92 x 90 at (3, 4)
    for (int32_t code : {0, 3, 5, 7, 10, 12}) {
        SCOPED_TRACE(code);
        // Each child starts hidden with an unset rect. SetAnchor is called before SetRect, so the
        // first placement already uses the code.
        auto* child = new CTestWnd(parent, UnsetRect, '2', false);
        child->SetAnchor(code);
        child->SetRect(Rect(1, 2, 10, 11), false);
        Rect expected = CWindow::ApplyAnchor(code, Rect(1, 2, 10, 11), parent->GetClientRect());
        // The window rect is in the parent's window coordinates, so the client origin (3, 4) is
        // added to the anchored rect.
        expected.Offset(3, 4);
        EXPECT_TRUE(SameRect(child->GetWindowRect(), expected));
        Rect screen = expected;
        // The screen rect adds the parent's screen origin (10, 10) on top of that.
        screen.Offset(10, 10);
        EXPECT_TRUE(SameRect(child->GetNode()->screenRect, screen));
        delete child;
    }
    // The screen window has no parent: its rect is taken as it is.
    EXPECT_TRUE(SameRect(Screen()->GetWindowRect(), Rect(0, 0, 239, 319)));
}


// ---- placement ----

TEST_F(Window, ResizingAParentReanchorsItsChildrenAndRepaintsThem)
{
    auto* parent = new CTestWnd(nullptr, Rect(0, 0, 99, 99), '1', true, "p");
    auto* corner = new CTestWnd(parent, UnsetRect, '2', true, "c");
    corner->SetAnchor(CWindow::kAnchorBottomRight);
    // With a width of 10 in a 100-wide client, the right edge sits at 100 - 1 - 1 = 98, so the
    // left edge is 89.
    corner->SetRect(Rect(-1, -1, 8, 8), false);
    EXPECT_TRUE(SameRect(corner->GetWindowRect(), Rect(89, 89, 98, 98)));
    auto* grandchild = new CTestWnd(corner, Rect(1, 1, 2, 2), '3');
    Pump();
    TestSupport::UiEvents().clear();

    parent->SetRect(Rect(10, 20, 59, 69), false);
    // After the parent is resized to 50 x 50, the corner moves to 50 - 10 - 1 = 39. Its screen
    // rect adds the parent's origin (10, 20), giving 49, 59.
    EXPECT_TRUE(SameRect(corner->GetWindowRect(), Rect(39, 39, 48, 48)));
    EXPECT_TRUE(SameRect(corner->GetNode()->screenRect, Rect(49, 59, 58, 68)));
    // The grandchild moves with the corner without being placed again: 49 + 1, 59 + 1.
    EXPECT_TRUE(SameRect(grandchild->GetNode()->screenRect, Rect(50, 60, 51, 61)));
    Pump(); // the re-anchored child asked for its own repaint; the parent did not
    EXPECT_EQ(TestSupport::UiEventsOf("c"), (std::vector<std::string>{"paint 0,0,9,9"}));
    EXPECT_TRUE(TestSupport::UiEventsOf("p").empty());

    // An unset rect changes nothing and runs no layout.
    int layouts = 0;
    // A static is needed because the unary plus turns the lambda into a plain function pointer,
    // and such a lambda cannot capture the local counter.
    static int* s_layouts;
    s_layouts = &layouts;
    BindFuncDelegate(parent->layoutDelegate, +[](CWindow*) { ++*s_layouts; });
    parent->SetRect(UnsetRect, true);
    EXPECT_EQ(layouts, 0);
    // The requested rect stays the last real one, so an unset rect is never stored as a request.
    EXPECT_TRUE(SameRect(parent->GetRequestedRect(), Rect(10, 20, 59, 69)));
    parent->SetRect(Rect(0, 0, 9, 9), false);
    EXPECT_EQ(layouts, 1);
}

// Each handler changes its own window's value again; the value is stored, the handler does
// not run a second time.
TEST_F(Window, HandlersThatChangeTheirOwnWindowAgainAreNotReentered)
{
    auto* w = new CTestWnd(nullptr, Rect(0, 0, 9, 9), '1');
    static int s_calls[3];
    s_calls[0] = s_calls[1] = s_calls[2] = 0;
    // Inside layout, the handler sets a 20 x 20 rect while kInLayout is set. That rect is stored
    // without running layout again, and it replaces the 30 x 30 rect being laid out.
    BindFuncDelegate(w->layoutDelegate, +[](CWindow* self) {
        ++s_calls[0];
        self->SetRect(Rect(0, 0, 19, 19), true);
        EXPECT_TRUE(self->HasFlag(CWindow::kInLayout));
    });
    BindFuncDelegate(w->textChangedDelegate, +[](CWindow* self) {
        ++s_calls[1];
        self->SetText(CString("inner"), true);
    });
    BindFuncDelegate(w->insetsChangedDelegate, +[](CWindow* self) {
        ++s_calls[2];
        self->SetClientInsets(Rect(2, 2, 2, 2), true);
    });
    // This fill-anchored child shows that the child layout uses the rect the handler stored, not
    // the one the outer SetRect asked for.
    auto* child = new CTestWnd(w, UnsetRect, '2');
    child->SetAnchor(CWindow::kAnchorFill);
    child->SetRect(Rect(0, 0, 0, 0), false);

    w->SetRect(Rect(0, 0, 29, 29), false);
    EXPECT_EQ(s_calls[0], 1);
    EXPECT_TRUE(SameRect(w->GetWindowRect(), Rect(0, 0, 19, 19))); // the handler's rect stands
    EXPECT_FALSE(w->HasFlag(CWindow::kInLayout));
    EXPECT_TRUE(SameRect(child->GetWindowRect(), Rect(0, 0, 19, 19)));

    w->SetText(CString("outer"), false);
    EXPECT_EQ(s_calls[1], 1);
    EXPECT_EQ(w->GetText(), "inner");
    EXPECT_FALSE(w->HasFlag2(CWindow::kInTextChange));

    w->SetClientInsets(Rect(1, 1, 1, 1), false);
    EXPECT_EQ(s_calls[2], 1);
    // The 20 x 20 window less insets of 2 on each side gives a client of 2..17. The handler's
    // insets win over the 1s passed in.
    EXPECT_TRUE(SameRect(w->GetClientRect(), Rect(2, 2, 17, 17)));
    EXPECT_TRUE(SameRect(child->GetWindowRect(), Rect(2, 2, 17, 17))); // re-anchored in the new client area
    EXPECT_FALSE(w->HasFlag2(CWindow::kInInsetsChange));
}

// ---- taps ----

TEST_F(Window, TapsGiveClicksAndDoubleClicksByTimeAndDistance)
{
    struct Tap {
        uint32_t ticks;
        Point at;
    };
    struct Case {
        const char* name;
        bool doubleClick;
        std::vector<Tap> taps;
        std::vector<std::string> events;
    } cases[] = {
        {"400 ms and 3 px, a third 300 ms later", true,
         {{1000, {10, 10}}, {1400, {13, 13}}, {1700, {13, 13}}},
         {"click 10,10", "double 13,13", "click 13,13"}},
        {"exactly 500 ms", true, {{1000, {10, 10}}, {1500, {10, 10}}}, {"click 10,10", "double 10,10"}},
        {"501 ms", true, {{1000, {10, 10}}, {1501, {10, 10}}}, {"click 10,10", "click 10,10"}},
        {"5 px across", true, {{1000, {10, 10}}, {1100, {15, 10}}}, {"click 10,10", "click 15,10"}},
        {"5 px up", true, {{1000, {10, 10}}, {1100, {10, 5}}}, {"click 10,10", "click 10,5"}},
        {"across the tick wrap", true, {{0xFFFFFF00u, {4, 4}}, {0x50, {4, 4}}}, {"click 4,4", "double 4,4"}},
        {"the first tap at tick 0", true, {{0, {0, 0}}}, {"click 0,0"}},
        {"without the flag", false, {{1000, {10, 10}}, {1100, {10, 10}}}, {"click 10,10", "click 10,10"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* w = new CTestWnd(nullptr, Rect(0, 0, 49, 49), '1', true, "w");
        w->SetFlag2(CWindow::kDoubleClick, c.doubleClick);
        TestSupport::UiEvents().clear();
        for (const Tap& t : c.taps) {
            // Sets the headless clock that OnPenDown and OnPenUp read for this tap.
            Plat::HeadlessSetTicks(t.ticks);
            w->OnPenDown(t.at);
            w->OnPenUp(t.at);
        }
        std::vector<std::string> clicks;
        for (const std::string& e : TestSupport::UiEventsOf("w"))
            if (e.rfind("click", 0) == 0 || e.rfind("double", 0) == 0)
                clicks.push_back(e);
        EXPECT_EQ(clicks, c.events);
        // Every pen-up clears the pressed flag, whether it made a click, a double click or
        // neither.
        EXPECT_FALSE(w->HasFlag(CWindow::kPressed));
        delete w;
    }
}

TEST_F(Window, APenUpWithoutItsPenDownOnlyReachesTheDelegate)
{
    auto* w = new CTestWnd(nullptr, Rect(0, 0, 49, 49), '1', true, "w");
    static int s_ups;
    s_ups = 0;
    BindFuncDelegate(w->penUpDelegate, +[](CWindow*, Point) { ++s_ups; });
    TestSupport::UiEvents().clear();
    w->OnPenUp(Point(3, 3));
    EXPECT_EQ(s_ups, 1);
    // The up is recorded but no click follows, because no pen-down set the pressed state.
    EXPECT_EQ(TestSupport::UiEventsOf("w"), (std::vector<std::string>{"up 3,3"}));
}

// ---- visibility, input state and order ----

TEST_F(Window, ShowingAgainRunsTheShowStepsHidingOrEnablingAgainDoesNothing)
{
    auto* w = new CTestWnd(nullptr, Rect(0, 0, 9, 9), '1', false, "w");
    w->Show(true, false);
    w->Show(true, false);
    w->Show(false, false);
    w->Show(false, false);
    w->Enable(true, true);
    w->Enable(false, false);
    w->Enable(false, true);
    w->Enable(true, false);
    // A second Show(true) logs "show" again. A repeated hide, Enable(true) on an enabled window,
    // and Enable(false) on a disabled one log nothing.
    EXPECT_EQ(TestSupport::UiEventsOf("w"), (std::vector<std::string>{"show", "show", "hide", "disable", "enable"}));
}

TEST_F(Window, HidingOrDisablingTheActiveChildHandsItOnEvenToAHiddenOrDisabledSibling)
{
    // Children topmost first: c, b, a.
    auto* p = new CTestWnd(nullptr, Rect(0, 0, 99, 99), '1');
    auto* a = new CTestWnd(p, Rect(0, 0, 9, 9), '2', false);
    auto* b = new CTestWnd(p, Rect(10, 0, 19, 9), '3');
    auto* c = new CTestWnd(p, Rect(20, 0, 29, 9), '4', false);
    a->Enable(false, false);
    EXPECT_EQ(p->GetActiveChild(), b); // the first one shown
    b->Show(false, false);              // to the sibling below, though hidden and disabled
    EXPECT_EQ(p->GetActiveChild(), a);
    EXPECT_TRUE(a->IsActive());
    EXPECT_FALSE(b->IsActive());
    a->Show(true, false);
    a->Enable(true, false);
    a->Enable(false, false); // the bottom child hands it up
    EXPECT_EQ(p->GetActiveChild(), b);
    c->Show(true, false); // the parent has an active child: no change
    EXPECT_EQ(p->GetActiveChild(), b);
    c->MakeActive();
    EXPECT_EQ(p->GetActiveChild(), c);
    EXPECT_FALSE(b->IsActive());
    // The screen window is always active.
    EXPECT_TRUE(Screen()->IsActive());
}

TEST_F(Window, BringToFrontAndRaisingAncestorsThatRaiseOnClick)
{
    auto* low = new CTestWnd(nullptr, Rect(0, 0, 99, 99), '1', true, "low");
    auto* high = new CTestWnd(nullptr, Rect(50, 50, 149, 149), '2', true, "high");
    auto* inner1 = new CTestWnd(low, Rect(0, 0, 9, 9), '3', true, "inner1");
    auto* inner2 = new CTestWnd(low, Rect(0, 0, 9, 9), '4', true, "inner2");
    EXPECT_EQ(Screen()->GetFirstChild(), high);
    EXPECT_EQ(high->GetNextSibling(), low);
    EXPECT_EQ(low->GetPrevSibling(), high);
    EXPECT_EQ(low->GetFirstChild(), inner2);

    // Nothing on the way raises on click: nothing moves, no repaint.
    Pump();
    TestSupport::UiEvents().clear();
    // Returns false when no window moved, and nothing was queued for repaint.
    EXPECT_FALSE(inner1->RaiseAncestors(true));
    EXPECT_EQ(Screen()->GetFirstChild(), high);
    EXPECT_EQ(low->GetFirstChild(), inner2);

    // Only the windows that raise on click move; the outermost one not on top repaints.
    low->SetFlag(CWindow::kRaiseOnClick, true);
    EXPECT_TRUE(inner1->RaiseAncestors(true));
    EXPECT_EQ(Screen()->GetFirstChild(), low);
    EXPECT_EQ(low->GetFirstChild(), inner2);
    // Low is now above high and covers it, so only high is marked overlapped.
    EXPECT_EQ(low->GetNode()->overlapped, 0);
    EXPECT_EQ(high->GetNode()->overlapped, 1);
    Pump();
    EXPECT_EQ(TestSupport::UiEventsOf("low"), (std::vector<std::string>{"paint 0,0,99,99"}));

    // A pen-down on a window that raises on click raises it before its delegate.
    inner1->SetFlag(CWindow::kRaiseOnClick, true);
    // The raise happens inside OnPenDown, which also sets kPressed on the window.
    inner1->OnPenDown(Point(1, 1));
    EXPECT_EQ(low->GetFirstChild(), inner1);
    EXPECT_TRUE(inner1->HasFlag(CWindow::kPressed));

    EXPECT_FALSE(low->BringToFront(true)); // already on top
    EXPECT_TRUE(high->BringToFront(false));
    EXPECT_EQ(Screen()->GetFirstChild(), high);
    EXPECT_EQ(high->GetNextSibling(), low);
    EXPECT_EQ(low->GetNextSibling(), nullptr);
}

TEST_F(Window, CoveredByWhatIsPaintedAfterItOnly)
{
    // Each new window goes on top of its siblings: in `frame`, from the bottom, a sheet under
    // everything, `view` with a child, a panel; over the frame, `sheet`.
    auto* frame = new CTestWnd(nullptr, Rect(0, 0, 199, 199), '1', true, "frame");
    new CTestWnd(frame, Rect(0, 0, 199, 199), '2', true, "under");
    auto* view = new CTestWnd(frame, Rect(10, 10, 109, 109), '3', true, "view");
    auto* child = new CTestWnd(view, Rect(90, 90, 99, 99), '4', true, "child");
    // The panel starts at frame x 100 and the view at frame x 10, so the panel's left column is
    // the view's x 90. That is why x 89 in the cases below is not covered.
    auto* panel = new CTestWnd(frame, Rect(100, 0, 149, 29), '5', true, "panel"); // over the view's top right
    auto* sheet = new CTestWnd(nullptr, Rect(0, 150, 199, 199), '6', true, "sheet");
    const struct {
        const char* name;
        Rect r; // the view's own coordinates
        bool covered;
    } cases[] = {
        {"only the window under it there", Rect(0, 0, 49, 49), false},
        {"its own child", Rect(90, 90, 99, 99), true},
        {"beside the panel", Rect(89, 0, 89, 9), false},
        {"the panel's left column", Rect(90, 0, 90, 9), true},
        {"the whole view", UnsetRect, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The "under" sibling lies below the view in z-order, so it never counts, even where it
        // overlaps the view.
        EXPECT_EQ(view->IsCovered(c.r), c.covered);
    }
    // Hidden windows cover nothing; a window over the view's parent does.
    child->Show(false, false);
    panel->Show(false, false);
    EXPECT_FALSE(view->IsCovered(UnsetRect));
    sheet->SetRect(Rect(0, 100, 199, 199), false);
    // The view's y 90 is screen y 100, where the moved sheet now begins. Y 89 is one row above it.
    EXPECT_TRUE(view->IsCovered(Rect(0, 90, 0, 90)));
    EXPECT_FALSE(view->IsCovered(Rect(0, 89, 0, 89)));
}

TEST_F(Window, HidingTheTopWindowWithRaiseBringsTheOneBelowToTheFront)
{
    auto* a = new CTestWnd(nullptr, Rect(0, 0, 9, 9), '1');
    auto* b = new CTestWnd(nullptr, Rect(0, 0, 9, 9), '2');
    auto* c = new CTestWnd(nullptr, Rect(0, 0, 9, 9), '3');
    // The raise flag moves hidden c under b, the sibling that was below it, rather than to the
    // bottom of the stack.
    c->Show(false, true);
    EXPECT_EQ(Screen()->GetFirstChild(), b);
    EXPECT_EQ(b->GetNextSibling(), c);
    EXPECT_EQ(c->GetNextSibling(), a);
}

// ---- destruction ----

TEST_F(Window, DestructionHidesDeliversTheQueueDeletesChildrenTopmostFirstAndDropsItsMessages)
{
    auto* other = new CTestWnd(nullptr, Rect(100, 100, 109, 109), '5', true, "other");
    auto* p = new CTestWnd(nullptr, Rect(0, 0, 49, 49), '1', true, "p");
    auto* a = new CTestWnd(p, Rect(0, 0, 9, 9), '2', true, "a");
    auto* b = new CTestWnd(p, Rect(10, 0, 19, 9), '3', true, "b");
    new CTestWnd(b, Rect(0, 0, 4, 4), '4', true, "b1");
    Pump();
    // Queued for the dying window, so it must not be delivered.
    EXPECT_TRUE(CWindowMgr::Post(WindowMsg::Key(p, 'z')));
    EXPECT_TRUE(CWindowMgr::Post(WindowMsg::Key(a, 'x')));
    EXPECT_TRUE(CWindowMgr::Post(WindowMsg::Key(other, 'y')));
    TestSupport::UiEvents().clear();

    // b was created after a, so it sits above a and is destroyed first. Its child b1 goes before
    // a.
    delete p;
    // Hidden while whole; the queue delivered, but not to the dying window; then the
    // children, topmost first (each records before its own children go).
    EXPECT_EQ(TestSupport::UiEvents(), (std::vector<std::string>{"p hide", "a key 120", "other key 121", "p destroyed",
                                                                 "b destroyed", "b1 destroyed", "a destroyed"}));
    // The dying window's own message is dropped, not kept in the ring for later.
    EXPECT_EQ(CWindowMgr::QueuedCount(), 0);
    EXPECT_EQ(Screen()->GetFirstChild(), other);
    EXPECT_EQ(other->GetNextSibling(), nullptr);
}

} // namespace
