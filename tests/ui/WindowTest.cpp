#include <gtest/gtest.h>

#include "tests/support/SameRect.h"
#include "tests/support/ui/UiHarness.h"
#include "ui/Window.h"
#include "ui/WindowMgr.h"

using TestSupport::CTestWnd;
using TestSupport::SameRect;

namespace {

class Window : public TestSupport::UiTest {};

TEST(Anchor, EveryCodePlacesTheRequestedRectInTheParentClientArea)
{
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
    for (int32_t code : {0, 3, 5, 7, 13, 100, -1})
        EXPECT_TRUE(SameRect(CWindow::ApplyAnchor(code, Rect(3, 4, 42, 23), client), Rect(3, 4, 42, 23))) << code;
}

TEST(Anchor, CentringHalvesRoundTowardMinusInfinityAndSumsWrapAtTwelveBits)
{
    // 41 wide in 100: 59 >> 1 = 29; 103 wide in 100: -3 >> 1 = -2.
    EXPECT_EQ(CWindow::ApplyAnchor(11, Rect(0, 0, 40, 9), Rect(0, 0, 99, 9)).GetLeft(), 29);
    EXPECT_EQ(CWindow::ApplyAnchor(11, Rect(0, 0, 102, 9), Rect(0, 0, 99, 9)).GetLeft(), -2);
    // Right-anchoring far out wraps: 2000 + 240 - 40 = 2200, stored as 2200 - 4096.
    const Rect wrapped = CWindow::ApplyAnchor(6, Rect(2000, 0, 2039, 9), Rect(0, 0, 239, 9));
    EXPECT_EQ(wrapped.GetLeft(), 2200 - 4096);
    EXPECT_EQ(wrapped.GetRight(), 2239 - 4096);
}

TEST_F(Window, PlacementAddsTheParentClientOriginForEveryCode)
{
    auto* parent = new CTestWnd(nullptr, Rect(10, 10, 109, 109), '1');
    parent->SetClientInsets(Rect(3, 4, 5, 6), false); // client 92 x 90 at (3, 4)
    for (int32_t code : {0, 3, 5, 7, 10, 12}) {
        SCOPED_TRACE(code);
        auto* child = new CTestWnd(parent, UnsetRect, '2', false);
        child->SetAnchor(code);
        child->SetRect(Rect(1, 2, 10, 11), false);
        Rect expected = CWindow::ApplyAnchor(code, Rect(1, 2, 10, 11), parent->GetClientRect());
        expected.Offset(3, 4);
        EXPECT_TRUE(SameRect(child->GetWindowRect(), expected));
        Rect screen = expected;
        screen.Offset(10, 10);
        EXPECT_TRUE(SameRect(child->GetNode()->screenRect, screen));
        delete child;
    }
    // The screen window has no parent: its rect is taken as it is.
    EXPECT_TRUE(SameRect(Screen()->GetWindowRect(), Rect(0, 0, 239, 319)));
}

} // namespace
