/*
 * Checks that the harness's root is the application's screen window: it answers only its own and
 * the window interfaces, holds the screen canvas, covers all 240 by 320 pixels, and lets a child
 * draw at its own offset.
 */
#include <gtest/gtest.h>

#include <typeinfo>

#include "app/ScreenWnd.h"
#include "core/Display.h"
#include "tests/support/SameRect.h"
#include "tests/support/ui/UiHarness.h"
#include "ui/WindowMgr.h"

namespace {

// The application's screen window takes the harness's place at the root.
class ScreenWnd : public TestSupport::UiTest {};

TEST_F(ScreenWnd, TheRootIsTheApplicationsScreenWindowOverTheWholeScreenCanvas)
{
    CWindow* screen = Screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(typeid(*screen), typeid(CScreenWnd));
    EXPECT_EQ(screen->GetInterface(kIdScreenWnd), screen);
    EXPECT_EQ(screen->GetInterface(kIdWindow), screen);
    // A screen window is no panel, so this query yields null.
    EXPECT_EQ(screen->GetInterface(kIdPanelWnd), nullptr);
    auto* holder = static_cast<CCanvasHolder*>(screen->GetInterface(kIdCanvasHolder));
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->GetCanvas().GetRoot(), g_display->GetScreenCanvas());
    EXPECT_TRUE(TestSupport::SameRect(screen->GetWindowRect(), Rect(0, 0, 239, 319)));
    EXPECT_TRUE(screen->IsVisible());
    EXPECT_TRUE(screen->IsActive());

    // It draws nothing; its children draw into views of its canvas.
    auto* w = new TestSupport::CTestWnd(nullptr, Rect(1, 1, 2, 2), '5');
    screen->Invalidate(UnsetRect, true);
    RunFrames(1);
    // The child's canvas is a view placed at its window's top-left corner.
    EXPECT_EQ(w->GetCanvas().GetPosition(), Point(1, 1));
    // Rows are four cells each: the 2x2 child at (1,1) shows its '5' fill, ringed by undrawn
    // cells.
    EXPECT_TRUE(ScreenMatches(Rect(0, 0, 3, 3), ".... .55. .55. ...."));
}

} // namespace
