// The check behind every shot: the screen as the windows' own repaints left it against a
// repaint of the whole tree. A widget that draws no background under what it shows leaves
// old pixels when it repaints itself alone, unless it is transparent (its repaint then starts
// at the nearest opaque ancestor); a change never repainted shows too.

#include <gtest/gtest.h>

#include "core/Canvas.h"
#include "tests/support/SameRect.h"
#include "tests/support/ui/UiHarness.h"
#include "ui/RepaintCheck.h"

using TestSupport::CTestWnd;
using TestSupport::FixtureIndex;

namespace {

// A bar of `length` pixels along its top row, nothing under it (as text or a count is drawn).
class CBarWnd : public CTestWnd {
public:
    CBarWnd(CWindow* parent, const Rect& r) : CTestWnd(parent, r, '7') {}
    ~CBarWnd() override { Teardown(); }
    void Paint(const Rect& dirty) override
    {
        Rect bar(0, 0, length - 1, 0);
        bar.Intersect(dirty);
        if (bar.IsSet())
            m_canvas.FillRect(bar, FixtureIndex(colour));
    }
    int32_t length = 8;
};

class FullRepaint : public TestSupport::UiTest {};

} // namespace

TEST_F(FullRepaint, FindsTheOldPixelsOfAnOpaqueWidgetThatDrawsNoBackground)
{
    struct Case {
        bool transparent;
        Rect expected; // unset: the same as a full repaint
    };
    for (const Case c : {Case{false, Rect(13, 10, 17, 10)}, Case{true, UnsetRect}}) {
        SCOPED_TRACE(c.transparent ? "transparent" : "opaque");
        auto* panel = new CTestWnd(nullptr, Rect(0, 0, 39, 19), '1');
        auto* bar = new CBarWnd(panel, Rect(10, 10, 29, 14));
        bar->SetFlag(CWindow::kTransparent, c.transparent);
        Pump();
        EXPECT_FALSE(CRepaintCheck::Run().IsSet()) << "shown once, all is painted";

        bar->length = 3; // "8" became "3"
        bar->Invalidate(UnsetRect, true);
        EXPECT_TRUE(TestSupport::SameRect(CRepaintCheck::Run(), c.expected));
        EXPECT_TRUE(ScreenMatches(Rect(10, 10, 19, 11), "7771111111 1111111111")) << "after the full repaint";
        delete panel;
    }
}

TEST_F(FullRepaint, FindsAChangeNeverRepaintedAndNamesItInTheHarness)
{
    auto* panel = new CTestWnd(nullptr, Rect(0, 0, 39, 19), '1');
    auto* child = new CTestWnd(panel, Rect(4, 4, 7, 5), '2');
    Pump();
    EXPECT_TRUE(SameAsFullRepaint());
    child->colour = '3';
    const ::testing::AssertionResult result = SameAsFullRepaint();
    EXPECT_FALSE(result);
    EXPECT_STREQ(result.message(), "the screen differs from a full repaint in (4, 4)-(7, 5)");
    EXPECT_TRUE(SameAsFullRepaint()) << "the full repaint is what is shown now";
    delete panel;
}
