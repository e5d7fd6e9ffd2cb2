#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Core.h"
#include "tests/support/ui/UiHarness.h"
#include "ui/Window.h"
#include "ui/WindowMgr.h"

using TestSupport::CTestWnd;
using TestSupport::UiEvents;
using TestSupport::UiEventsOf;

namespace {

class Modal : public TestSupport::UiTest {
protected:
    // A dialog with a button that closes it with its code.
    static CTestWnd* MakeDialog(CWindow* parent, const Rect& r, const char* name, uint16_t code)
    {
        auto* dlg = new CTestWnd(parent, r, '1', false, name);
        auto* ok = new CTestWnd(dlg, Rect(0, 0, 9, 9), '2', true, (std::string(name) + ".ok").c_str());
        static_assert(sizeof(uint16_t) <= sizeof(intptr_t));
        BindFuncDataDelegate(ok->clickDelegate, intptr_t(code), +[](intptr_t result, CWindow* self, Point) {
            CWindow* dialog = self->GetParent();
            dialog->SetModalResult(uint16_t(result));
            dialog->EndModal();
        });
        return dlg;
    }
};

TEST_F(Modal, ARunShowsTheWindowConfinesTheStylusAndReturnsTheResultItSet)
{
    auto* under = new CTestWnd(nullptr, Rect(0, 0, 239, 319), '3', true, "under");
    CTestWnd* dlg = MakeDialog(nullptr, Rect(100, 100, 149, 149), "dlg", 1);
    Settle();
    Play({TestSupport::Tap(5, 5), TestSupport::Tap(102, 102)});
    EXPECT_EQ(dlg->DoModal(), 1);
    for (const std::string& e : UiEventsOf("under"))
        EXPECT_EQ(e.rfind("paint", 0), 0u) << e;
    EXPECT_EQ(UiEventsOf("dlg")[0], "show");
    EXPECT_EQ(UiEventsOf("dlg")[1], "paint 0,0,49,49");
    EXPECT_EQ(UiEventsOf("dlg")[2], "down -95,-95"); // the tap outside went to the dialog
    EXPECT_FALSE(dlg->IsVisible());
    EXPECT_FALSE(dlg->IsModal());
    EXPECT_EQ(CWindowMgr::ModalCount(), 0);
    EXPECT_EQ(Screen()->GetNode()->modalChild, nullptr);
    // Once the run is over the stylus reaches the window below again.
    Play({TestSupport::Tap(5, 5)});
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(UiEventsOf("under").back(), "click 5,5");
    (void)under;
}

TEST_F(Modal, ASecondRunUnderTheSameParentIsRefusedAndAWindowWithoutParentToo)
{
    CTestWnd* first = MakeDialog(nullptr, Rect(0, 0, 49, 49), "first", 7);
    CTestWnd* second = MakeDialog(nullptr, Rect(100, 0, 149, 49), "second", 8);
    static CTestWnd* s_second;
    static uint16_t s_refused;
    s_second = second;
    s_refused = 99;
    BindFuncDelegate(first->showDelegate, +[](CWindow*) { s_refused = s_second->DoModal(); });
    Play({TestSupport::Tap(2, 2)});
    EXPECT_EQ(first->DoModal(), 7);
    EXPECT_EQ(s_refused, 0);
    EXPECT_FALSE(second->IsVisible());
    EXPECT_FALSE(second->IsModal());
    EXPECT_EQ(Screen()->DoModal(), 0);
}

// Nothing of a window under a hidden one is seen: its run would wait for an answer nobody can
// give. Refused at once, under a hidden parent or with the screen hidden, and run as soon as
// they are shown. While the program quits, the run ends at its first test anyway: it goes as
// any other, so that the window's show does its work (a new game's map keeps the mission
// chosen), and reports the quit.
TEST_F(Modal, ARunUnderAHiddenWindowIsRefusedUnlessTheProgramQuits)
{
    auto* panel = new CTestWnd(nullptr, Rect(0, 0, 119, 119), '3', false, "panel");
    CTestWnd* dlg = MakeDialog(panel, Rect(10, 10, 59, 59), "dlg", 5);
    Play({TestSupport::Tap(12, 12)});
    const struct {
        const char* hidden;
        bool quitting;
    } rows[] = {{"panel", false}, {"screen", false}, {"panel", true}, {"screen", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.hidden) + (row.quitting ? ", quitting" : ""));
        const bool screenHidden = std::string(row.hidden) == "screen";
        panel->Show(screenHidden, false);
        Screen()->Show(!screenHidden, false);
        QuitFlag = row.quitting ? 1 : 0;
        const size_t seen = UiEventsOf("dlg").size();
        const int frames = Frames();
        const uint16_t result = dlg->DoModal();
        const std::vector<std::string> events = UiEventsOf("dlg");
        EXPECT_EQ(Frames(), frames);
        if (!row.quitting) {
            EXPECT_EQ(result, 0);
            EXPECT_FALSE(dlg->IsVisible());
            EXPECT_FALSE(dlg->IsModal());
            EXPECT_EQ(CWindowMgr::ModalCount(), 0);
            EXPECT_EQ(panel->GetNode()->modalChild, nullptr);
            EXPECT_EQ(events.size(), seen) << "the dialog ran";
            continue;
        }
        EXPECT_EQ(result, 255);
        ASSERT_GT(events.size(), seen) << "the dialog was not shown";
        EXPECT_EQ(events[seen], "show");
        EXPECT_EQ(CWindowMgr::ModalCount(), 0);
        dlg->EndModal();
        QuitFlag = 0;
    }
    panel->Show(true, false);
    Screen()->Show(true, false);
    EXPECT_EQ(dlg->DoModal(), 5);
}

TEST_F(Modal, NestedRunsEndInnermostFirst)
{
    CTestWnd* outer = MakeDialog(nullptr, Rect(0, 0, 99, 99), "outer", 1);
    CTestWnd* inner = MakeDialog(outer, Rect(50, 50, 79, 79), "inner", 2);
    static CTestWnd* s_inner;
    static std::vector<std::string>* s_log;
    std::vector<std::string> log;
    s_inner = inner;
    s_log = &log;
    BindFuncDelegate(outer->penDownDelegate, +[](CWindow*, Point) {
        s_log->push_back("inner returned " + std::to_string(s_inner->DoModal()));
    });
    // A tap on the outer dialog opens the inner one; its button, then the outer one's.
    Play({TestSupport::Tap(30, 30), TestSupport::Tap(52, 52), TestSupport::Tap(2, 2)});
    log.push_back("outer returned " + std::to_string(outer->DoModal()));
    EXPECT_EQ(log, (std::vector<std::string>{"inner returned 2", "outer returned 1"}));
}

TEST_F(Modal, QuittingEndsTheRunWith255OrTheResultAlreadySet)
{
    CTestWnd* dlg = MakeDialog(nullptr, Rect(0, 0, 49, 49), "dlg", 1);
    Play({TestSupport::Close()});
    EXPECT_EQ(dlg->DoModal(), 255);
    EXPECT_EQ(QuitFlag, 1);

    // A run started after the quit request returns at once.
    QuitFlag = 0;
    CTestWnd* other = MakeDialog(nullptr, Rect(0, 0, 49, 49), "other", 1);
    BindFuncDelegate(other->showDelegate, +[](CWindow* self) { self->SetModalResult(4); });
    QuitFlag = 1;
    const int frames = Frames();
    delete dlg; // ends its leftover run state
    EXPECT_EQ(other->DoModal(), 4);
    EXPECT_EQ(Frames(), frames);
}

TEST_F(Modal, TheHarnessEndsARunThatNothingEndsAndFailsTheTest)
{
    static CTestWnd* s_dlg;
    s_dlg = MakeDialog(nullptr, Rect(0, 0, 49, 49), "dlg", 1);
    SetFrameLimit(20);
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(s_dlg->DoModal(), 255), "frame limit of");
    EXPECT_EQ(QuitFlag, 1);
}

// ---- re-entrancy ----

TEST_F(Modal, AClickThatDeletesItsDialogEndsTheRunAndLeavesNothingBehind)
{
    auto* under = new CTestWnd(nullptr, Rect(0, 0, 239, 319), '3', true, "under");
    auto* dlg = new CTestWnd(nullptr, Rect(100, 100, 149, 149), '1', false, "dlg");
    auto* close = new CTestWnd(dlg, Rect(0, 0, 9, 9), '2', true, "close");
    close->SetFlag2(CWindow::kDoubleClick, true);
    BindFuncDelegate(close->clickDelegate, +[](CWindow* self, Point) { delete self->GetParent(); });
    Play({TestSupport::Tap(102, 102)});
    EXPECT_EQ(dlg->DoModal(), 0);
    EXPECT_EQ(CWindowMgr::ModalCount(), 0);
    EXPECT_EQ(Screen()->GetNode()->modalChild, nullptr);
    EXPECT_EQ(UiEventsOf("dlg").back(), "destroyed");

    // Neither the stylus nor a later run is blocked.
    CTestWnd* next = MakeDialog(nullptr, Rect(0, 0, 49, 49), "next", 3);
    Play({TestSupport::Tap(200, 200), TestSupport::Tap(2, 2)});
    EXPECT_EQ(next->DoModal(), 3);
    EXPECT_EQ(UiEventsOf("next").at(2), "down 200,200");
    (void)under;
}

TEST_F(Modal, APressedControlDeletedWhileOnTheStackNoLongerHoldsTheStylus)
{
    auto* under = new CTestWnd(nullptr, Rect(0, 0, 239, 319), '3', true, "under");
    auto* btn = new CTestWnd(nullptr, Rect(10, 10, 29, 29), '2', true, "btn");
    BindFuncDelegate(btn->penDownDelegate, +[](CWindow* self, Point) {
        CWindowMgr::PushModal(self);
        CWindowMgr::Post(WindowMsg::Plain(self, kMsgDeactivate)); // still queued when it dies
        delete self;
    });
    Play({TestSupport::Down(15, 15), TestSupport::Up(15, 15), TestSupport::Tap(100, 100)});
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(CWindowMgr::ModalCount(), 0);
    EXPECT_EQ(UiEventsOf("btn"), (std::vector<std::string>{"show", "paint 0,0,19,19", "down 5,5", "hide", "destroyed"}));
    EXPECT_EQ(UiEventsOf("under").back(), "click 100,100");
    (void)under;
}

// The window's own handlers still run whole while its destructor ends the run.
TEST_F(Modal, DeletingAModalWindowEndsItsRunThroughItsOwnHideHandler)
{
    auto* owner = new CTestWnd(nullptr, Rect(0, 0, 99, 99), '1', true, "owner");
    static CTestWnd* s_dlg;
    s_dlg = new CTestWnd(owner, Rect(0, 0, 49, 49), '2', false, "dlg");
    BindFuncDelegate(s_dlg->showDelegate, +[](CWindow* self) {
        CWindowMgr::Post(WindowMsg::Pen(self->GetParent(), kMsgPenMove, Point(1, 1)));
    });
    BindFuncDelegate(owner->penMoveDelegate, +[](CWindow*, Point) { delete s_dlg; });
    UiEvents().clear();
    EXPECT_EQ(s_dlg->DoModal(), 0);
    EXPECT_EQ(UiEventsOf("dlg"), (std::vector<std::string>{"show", "paint 0,0,49,49", "hide", "destroyed"}));
    EXPECT_EQ(owner->GetNode()->modalChild, nullptr);
    EXPECT_EQ(owner->GetFirstChild(), nullptr);
    EXPECT_EQ(CWindowMgr::ModalCount(), 0);
}

} // namespace
