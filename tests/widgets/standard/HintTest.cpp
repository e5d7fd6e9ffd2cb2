// Hint bubbles: placement and arrows for points in each half of the screen, the horizontal
// clamps, the three pointing modes, empty texts, the modal run closed by the next tap (which
// reaches no widget), quitting during a run, the start-up step, the installed calls and a
// handler without a bubble.

#include <gtest/gtest.h>

#include <string>

#include "core/Core.h"
#include "core/Log.h"
#include "tests/widgets/standard/StandardFixture.h"
#include "ui/PanelWnd.h"
#include "widgets/standard/HintWnd.h"
#include "widgets/RichTextView.h"

using namespace TestSupport;
using namespace StandardTest;

namespace {

int g_shown = 0;
void CountShow(CWindow*) { ++g_shown; }
int g_oldHandler = 0;
void OldHandler(CWindow*, Point) { ++g_oldHandler; }

class HintTest : public Fixture {
protected:
    std::string Description() const override
    {
        return "Main()\n"
               "\tSpot(1, 0, 40, 90, 40, 20)\n"
               "\t\tHint_(\"Hello\")\n"
               "\tLow(1, 0, 180, 240, 40, 20)\n"
               "\t\tHint_(\"Hello\")\n"
               "\tEmpty(1, 0, 100, 10, 20, 20)\n"
               "\t\tHint_(\"\")\n";
    }
    void SetUp() override
    {
        Fixture::SetUp();
        g_shown = g_oldHandler = 0;
        bubble = CHintMgr::GetHintWnd();
        ASSERT_NE(bubble, nullptr);
        BindFuncDelegate(bubble->showDelegate, &CountShow);
    }
    CPanelWnd* Widget(const char* path) { return new CPanelWnd(nullptr, path, true); }

    CHintWnd* bubble = nullptr;
};

} // namespace

TEST_F(HintTest, BubbleSitsBelowOrAboveThePointWithTheArrowOnIt)
{
    struct Case {
        const char* widget;
        Rect bubble;
        int arrow;
        Point arrowPos;
    };
    // "Hello" is 25 x 8; with the frame (3, 4, 3, 2), a margin of 4 either side and a band
    // above and below (the arrows' 6 rows less the frame's border there, and a clear row: 3
    // above, 5 below) the bubble is 39 x 22. Arrows 16 wide, tips at their hotspots (left or
    // right end).
    const Case cases[] = {
        {"/Main/Spot", Rect(49, 100, 87, 121), CHintWnd::kUpperLeft, Point(11, 0)},   // centre (60, 100)
        {"/Main/Low", Rect(174, 229, 212, 250), CHintWnd::kLowerRight, Point(26, 21)}, // centre (200, 250)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.widget);
        CPanelWnd* w = Widget(c.widget);
        g_shown = 0;
        Play({Wait(2), Tap(5, 300)});
        CHintMgr::OnPenDown(w, Point(0, 0));
        EXPECT_EQ(g_shown, 1);
        EXPECT_FALSE(bubble->IsVisible());
        EXPECT_EQ(bubble->GetView()->GetText(), "Hello");
        EXPECT_EQ(bubble->GetWindowRect(), c.bubble);
        EXPECT_EQ(bubble->GetArrow(), &bubble->GetArrowImage(c.arrow));
        EXPECT_TRUE(bubble->GetArrowPos().Equals(c.arrowPos));
        // A clear row between the arrow's rows and the text's.
        const ImageData& arrow = *bubble->GetArrow();
        const int32_t arrowTop = c.arrowPos.GetY() - arrow.header->HotspotY();
        const int32_t arrowBottom = arrowTop + arrow.header->Height() - 1;
        const Rect& text = bubble->GetView()->GetNode()->screenRect;
        const int32_t textTop = text.GetTop() - c.bubble.GetTop(), textBottom = text.GetBottom() - c.bubble.GetTop();
        EXPECT_TRUE(arrowBottom + 1 < textTop || arrowTop > textBottom + 1)
            << arrowTop << ".." << arrowBottom << " against " << textTop << ".." << textBottom;
        EXPECT_GE(text.GetLeft() - c.bubble.GetLeft(), 3 + CHintWnd::kTextMargin);
        delete w;
    }
}

TEST_F(HintTest, TextWrapsInTwoThirdsOfTheScreen)
{
    // The text area is 160 wide (two thirds of 240); the frame, margins and bands go around it.
    // "Hello" x 5 and "Hi" with their spaces are 155 wide: one line; the last "Hello" wraps.
    bubble->SetHintText("Hello Hello Hello Hello Hello Hi Hello", false);
    EXPECT_EQ(CHintWnd::TextArea(), Rect(0, 0, 159, 212));
    EXPECT_EQ(bubble->GetView()->PageWidth(), 155);
    EXPECT_EQ(bubble->GetView()->GetPageCount(), 1);
    EXPECT_EQ(bubble->GetWindowRect().Width(), 155 + 2 * CHintWnd::kTextMargin + 3 + 3);
}

TEST_F(HintTest, BubbleIsClampedSidewaysButNotVertically)
{
    struct Case {
        Point p;
        int32_t left;
        int32_t arrowX;
        int32_t bottom;
    };
    const Case cases[] = {
        {Point(10, 50), 0, 10, 79},      // 10 - 60 + 8 = -42: clamped to 0
        {Point(230, 50), 120, 110, 79},  // beyond 240 - 120
        {Point(120, 100), 53, 67, 399},  // right half: the tip at the right end; a tall bubble runs past the bottom
    };
    for (const Case& c : cases) {
        bubble->SetRect(Rect(0, 0, 119, c.bottom == 399 ? 299 : 29), false);
        bubble->Place(c.p);
        EXPECT_EQ(bubble->GetWindowRect().GetLeft(), c.left);
        EXPECT_EQ(bubble->GetWindowRect().GetTop(), c.p.GetY());
        EXPECT_EQ(bubble->GetWindowRect().GetBottom(), c.bottom);
        EXPECT_EQ(bubble->GetArrowPos().GetX(), c.arrowX);
    }
}

TEST_F(HintTest, ModeChoosesWhereTheBubblePoints)
{
    CPanelWnd* w = Widget("/Main/Spot"); // at (40, 90), 40 x 20
    CHintPart* hint = w->GetHintPart();
    struct Case {
        int32_t mode;
        Point top; // the bubble's top edge is at the point's y; its arrow tip at the point
    };
    const Case cases[] = {{1, Point(60, 100)}, {2, Point(45, 96)}, {7, Point(5, 6)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        hint->Mode = c.mode;
        Play({Tap(5, 300)});
        CHintMgr::OnPenDown(w, Point(5, 6));
        const Rect& r = bubble->GetWindowRect();
        EXPECT_EQ(r.GetTop(), c.top.GetY());
        EXPECT_EQ(r.GetLeft() + bubble->GetArrowPos().GetX(), c.top.GetX());
    }
}

TEST_F(HintTest, EmptyTextShowsNothing)
{
    CPanelWnd* w = Widget("/Main/Empty");
    const int frames = Frames();
    CHintMgr::OnPenDown(w, Point(1, 1));
    EXPECT_EQ(Frames(), frames);
    EXPECT_EQ(g_shown, 0);
    EXPECT_FALSE(bubble->IsVisible());
}

TEST_F(HintTest, NextTapAnywhereClosesTheBubbleAndReachesNoWidget)
{
    CPanelWnd* w = Widget("/Main/Spot");
    ASSERT_NE(w->penDownDelegate, nullptr); // attached when its hint loaded
    auto* under = new CTestWnd(nullptr, Rect(140, 190, 169, 219), '2', true, "under");
    static int clicks;
    clicks = 0;
    BindFuncDelegate(w->clickDelegate, +[](CWindow*, Point) { ++clicks; });
    Settle();
    Play({Tap(60, 100), Tap(150, 200)});
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(g_shown, 1);
    EXPECT_FALSE(bubble->IsVisible());
    EXPECT_EQ(clicks, 0); // the widget's own pen-up went to the bubble
    for (const std::string& e : UiEventsOf("under")) {
        EXPECT_EQ(e.rfind("down", 0), std::string::npos) << e;
        EXPECT_EQ(e.rfind("click", 0), std::string::npos) << e;
    }
    (void)under;
}

TEST_F(HintTest, QuitEndsTheRunAndLeavesNoBubble)
{
    CPanelWnd* w = Widget("/Main/Spot");
    Play({Wait(1), Close()});
    CHintMgr::OnPenDown(w, Point(0, 0));
    EXPECT_EQ(g_shown, 1);
    EXPECT_TRUE(QuitFlag);
    EXPECT_FALSE(bubble->IsVisible());
}

TEST_F(HintTest, StartUpInstallsTheCallsAndDoneClearsThem)
{
    EXPECT_EQ(PartHooks.attachHint, &CHintMgr::Attach);
    EXPECT_EQ(PartHooks.hintPenDown, &CHintMgr::OnPenDown);
    EXPECT_EQ(PartHooks.addHelpButton, &CHelpMgr::AddHelpButton);
    EXPECT_NE(PartHooks.makeLabel, nullptr);
    EXPECT_EQ(bubble->GetSkin()->Name, "Hint");
    EXPECT_FALSE(bubble->GetArrowImage(CHintWnd::kLowerLeft).IsEmpty());
    EXPECT_FALSE(bubble->GetView()->IsEnabled()); // taps on the text reach the bubble

    CHintMgr::Done();
    EXPECT_EQ(PartHooks.attachHint, nullptr);
    EXPECT_EQ(PartHooks.hintPenDown, nullptr);
    EXPECT_EQ(PartHooks.addHelpButton, nullptr);
    EXPECT_EQ(PartHooks.makeLabel, nullptr);
    EXPECT_EQ(CHintMgr::GetHintWnd(), nullptr);

    LogInit();
    ASSERT_TRUE(CHintMgr::Init());
    LogDisable();
    EXPECT_NE(m_dir.Read("trvlog.sav").find("HINT_MGR: Creating hint window..."), std::string::npos);
}

TEST_F(HintTest, AttachReplacesThePenDownHandlerAndNothingRunsWithoutABubble)
{
    auto* w = new CTestWnd(nullptr, Rect(0, 0, 9, 9), '1');
    BindFuncDelegate(w->penDownDelegate, &OldHandler);
    CHintMgr::Attach(w);
    CHintMgr::Attach(nullptr);
    Play({Tap(5, 5)});
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(g_oldHandler, 0);

    // Without a bubble (its window gone with the screen, or the manager stopped) the handler
    // does nothing.
    CPanelWnd* spot = Widget("/Main/Spot");
    delete bubble;
    EXPECT_EQ(CHintMgr::GetHintWnd(), nullptr);
    const int frames = Frames();
    CHintMgr::OnPenDown(spot, Point(0, 0));
    EXPECT_EQ(Frames(), frames);
}

TEST_F(HintTest, WidgetDeletedDuringTheRunIsLeftAlone)
{
    static CPanelWnd* victim;
    victim = Widget("/Main/Spot");
    BindFuncDelegate(bubble->showDelegate, +[](CWindow*) {
        delete victim;
        victim = nullptr;
    });
    Play({Tap(60, 100), Tap(5, 300)});
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(victim, nullptr);
    EXPECT_FALSE(bubble->IsVisible());
}
