/*
 * Checks CCanvas storage, views attached to a parent canvas, the clip and origin stacks, blits and
 * invalidation, and CCanvasHolder attachment, all against an in-memory display. Each test gets the
 * fixture's open display and its screen canvas, draws through canvases, then reads raw surface
 * bytes with PixelOf and the display's queue of dirty rects. Pixels are one byte each, and rects
 * are inclusive on all four sides, so Rect(0, 0, 15, 31) is 16 by 32.
 */
#include <gtest/gtest.h>

#include "core/Canvas.h"
#include "core/CanvasHolder.h"
#include "tests/core/MemoryScreen.h"
#include "tests/support/SameRect.h"

namespace {

// A 240 by 320 screen whose canvas is the back buffer; canvases get their pixels from it.
class CanvasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The invalidation checks read this fixture's display, so it must be the one the global
        // g_display points at.
        ASSERT_EQ(g_display, &display);
        ASSERT_TRUE(display.Open());
        screen = display.GetScreenCanvas();
        // Flushing here lets every test count dirty rects from an empty queue.
        display.Flush();
    }

    // Walks the surface extent with inclusive bounds, which for an overhanging view may start
    // above zero, as at (10, 5) below.
    static void Fill(CCanvas& c, uint8_t value)
    {
        const Rect& e = c.GetSurface().extent;
        for (int y = e.GetTop(); y <= e.GetBottom(); ++y)
            for (int x = e.GetLeft(); x <= e.GetRight(); ++x)
                *c.GetSurface().At(x, y) = value;
    }
    // Reads surface coordinates directly, with no clip or origin applied.
    static uint8_t PixelOf(const CCanvas& c, int x, int y) { return *c.GetSurface().At(x, y); }

    // Width 240 and height 320; the overhang test below cuts a view at 240 - 200 = 40 columns and
    // 320 - 300 = 20 rows.
    MemoryScreenDisplay display{240, 320};
    CCanvas* screen = nullptr;
};

using TestSupport::SameRect;

} // namespace

TEST_F(CanvasTest, CreateGivesPixelsOnlyForANonEmptySize)
{
    CCanvas a;
    EXPECT_TRUE(a.Create(16, 32, kScreenPixelFormat));
    EXPECT_TRUE(a.HasPixels());
    EXPECT_TRUE(a.OwnsSurface());
    // One byte per pixel, so 16 pixels make 16 bytes per row.
    EXPECT_EQ(a.GetSurface().bytesPerRow, 16);
    EXPECT_TRUE(SameRect(a.GetClipRect(), Rect(0, 0, 15, 31)));

    CCanvas b;
    // A zero width leaves no pixels, even though the height is 10.
    b.Create(0, 10, kScreenPixelFormat);
    EXPECT_FALSE(b.HasPixels());
    EXPECT_FALSE(b.GetClipRect().IsSet()); // nothing can be drawn into it

    // Re-created smaller: a pushed clip stays, cut to the new base clip.
    ASSERT_TRUE(a.PushClip(Rect(4, 4, 12, 30)));
    a.Create(8, 8, kScreenPixelFormat);
    // Depth 2 is the base clip plus the pushed one; (4, 4, 12, 30) cut to the new (0, 0, 7, 7)
    // gives (4, 4, 7, 7).
    EXPECT_EQ(a.GetClipDepth(), 2);
    EXPECT_TRUE(SameRect(a.GetClip(), Rect(4, 4, 7, 7)));
}

TEST_F(CanvasTest, ViewsCoverTheirRectButOnlyDrawWhereTheParentHasPixels)
{
    CCanvas inside, overhanging, nested;
    inside.AttachTo(screen, Rect(100, 50, 199, 149));
    // The extent is in the view's own coordinates, so a 100 by 100 view starts at (0, 0).
    EXPECT_TRUE(SameRect(inside.GetSurface().extent, Rect(0, 0, 99, 99)));
    EXPECT_EQ(inside.GetRoot(), screen);

    overhanging.AttachTo(screen, Rect(200, 300, 299, 399));
    EXPECT_TRUE(SameRect(overhanging.GetSurface().extent, Rect(0, 0, 39, 19)));
    // The base clip keeps the full 100 by 100 size even where the extent is cut.
    EXPECT_TRUE(SameRect(overhanging.GetBaseClip(), Rect(0, 0, 99, 99)));

    nested.AttachTo(&inside, Rect(10, 20, 19, 29));
    EXPECT_EQ(nested.GetRoot(), screen);
    // Offsets add through the chain: 100 + 10 = 110 and 50 + 20 = 70.
    EXPECT_EQ(nested.GetPosition(), Point(110, 70));
    Fill(nested, 9);
    EXPECT_EQ(PixelOf(*screen, 110, 70), 9);
    EXPECT_EQ(PixelOf(*screen, 119, 79), 9);
    // The nested view spans screen columns 110 to 119, so column 120 stays untouched.
    EXPECT_EQ(PixelOf(*screen, 120, 79), 0);
}

TEST_F(CanvasTest, AViewHangingOverTheLeftAndTopEdgesAddressesOnlyItsRootsPixels)
{
    CCanvas view;
    view.AttachTo(screen, Rect(-10, -5, 29, 14));
    // View (10, 5) is screen (0, 0), and the extent ends at (29 + 10, 14 + 5) = (39, 19).
    EXPECT_TRUE(SameRect(view.GetSurface().extent, Rect(10, 5, 39, 19)));
    Fill(view, 4); // every pixel of the extent lies inside the root
    EXPECT_EQ(PixelOf(*screen, 0, 0), 4);
    EXPECT_EQ(PixelOf(*screen, 29, 14), 4);
    EXPECT_EQ(PixelOf(*screen, 30, 0), 0);

    // Copying from the view's hanging part takes only what exists, at the matching place.
    CCanvas target;
    target.Create(40, 20, kScreenPixelFormat);
    // Target pixels left of column 10 or above row 5 have no source pixel, so they stay 0.
    target.BlitAt(Point(0, 0), view, Rect(0, 0, 39, 19));
    EXPECT_EQ(PixelOf(target, 9, 4), 0);
    EXPECT_EQ(PixelOf(target, 10, 5), 4);
    EXPECT_EQ(PixelOf(target, 39, 19), 4);
}

TEST_F(CanvasTest, ClipStackNarrowsRestoresAndRefusesToOverflow)
{
    CCanvas c;
    c.Create(100, 100, kScreenPixelFormat);
    const Rect pushes[] = {{10, 10, 80, 80}, {0, 20, 50, 99}, {30, 0, 99, 40}};
    // Each expected clip is the push intersected with the one before, e.g. (0, 20, 50, 99) with
    // (10, 10, 80, 80) gives (10, 20, 50, 80).
    const Rect clips[] = {{10, 10, 80, 80}, {10, 20, 50, 80}, {30, 20, 50, 40}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(c.PushClip(pushes[i]));
        EXPECT_TRUE(SameRect(c.GetClipRect(), clips[i]));
    }
    EXPECT_FALSE(c.PushClip(Rect(0, 0, 1, 1)));
    // Three pushes on top of the base clip fill the stack, so kClipDepth is 4 here.
    EXPECT_EQ(c.GetClipDepth(), CCanvas::kClipDepth);
    EXPECT_TRUE(SameRect(c.GetClipRect(), clips[2]));

    for (int i = 2; i >= 0; --i) {
        // PopClip returns the clip that was in force before the pop.
        EXPECT_TRUE(SameRect(c.PopClip(), clips[i]));
        EXPECT_TRUE(SameRect(c.GetClipRect(), i ? clips[i - 1] : Rect(0, 0, 99, 99)));
    }
    EXPECT_FALSE(c.PopClip().IsSet()); // the base clip stays
    EXPECT_EQ(c.GetClipDepth(), 1);
    EXPECT_TRUE(SameRect(c.GetClipRect(), Rect(0, 0, 99, 99)));
}

TEST_F(CanvasTest, OriginStackHoldsOnePushedOrigin)
{
    CCanvas c;
    c.Create(50, 50, kScreenPixelFormat);
    EXPECT_TRUE(c.PushOrigin(Point(5, 5)));
    EXPECT_FALSE(c.PushOrigin(Point(1, 1)));
    int x = 0, y = 0;
    // ToSurface adds the pushed origin: (0, 0) becomes (5, 5).
    c.ToSurface(x, y);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 5);
    EXPECT_EQ(c.PopOrigin(), Point(5, 5));
    EXPECT_FALSE(c.PopOrigin().IsSet());
    EXPECT_EQ(c.GetOriginDepth(), 1);
    EXPECT_EQ(c.GetOrigin(), Point(0, 0));
}

TEST_F(CanvasTest, InvalidateQueuesOnlyWhatLiesOnTheScreenCanvas)
{
    CCanvas offScreen, view, viewOfOffScreen;
    offScreen.Create(100, 100, kScreenPixelFormat);
    offScreen.Invalidate(Rect(0, 0, 9, 9));
    viewOfOffScreen.AttachTo(&offScreen, Rect(10, 10, 50, 50));
    viewOfOffScreen.Invalidate(Rect(0, 0, 9, 9));
    // Neither canvas has the screen as its root, so nothing is queued.
    EXPECT_EQ(display.GetDirtyCount(), 0);

    view.AttachTo(screen, Rect(20, 30, 119, 129));
    view.Invalidate(Rect(0, 0, 9, 9));
    ASSERT_EQ(display.GetDirtyCount(), 1);
    // The rect is moved into screen coordinates: (0, 0, 9, 9) plus the view's (20, 30).
    EXPECT_TRUE(SameRect(display.GetDirtyRect(0), Rect(20, 30, 29, 39)));

    screen->Invalidate(Rect(200, 300, 210, 310));
    EXPECT_EQ(display.GetDirtyCount(), 2);
}

TEST_F(CanvasTest, CopiesAreClippedAtTheDestinationAndInvalidateWhatTheyDraw)
{
    // Each source pixel's value comes from its coordinates, so a read pixel shows where it was
    // copied from.
    auto Src = [](int x, int y) { return uint8_t(y * 20 + x); };
    CCanvas source;
    source.Create(20, 20, kScreenPixelFormat);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            *source.GetSurface().At(x, y) = Src(x, y);

    CCanvas view;
    view.AttachTo(screen, Rect(100, 100, 149, 149));
    view.PushClip(Rect(10, 10, 49, 49));

    // Left of and above the clip: shifted to the clip's corner, the source cut alike.
    view.BlitAt(Point(5, 7), source, Rect(0, 0, 19, 19));
    // Clip starts at (10, 10), so 5 columns and 3 rows are cut off and view (10, 10) gets source
    // (5, 3); the last pixel lands at (5 + 19, 7 + 19) = (24, 26).
    EXPECT_EQ(PixelOf(view, 10, 10), Src(5, 3));
    EXPECT_EQ(PixelOf(view, 24, 26), Src(19, 19));
    EXPECT_EQ(PixelOf(view, 9, 10), 0);
    ASSERT_EQ(display.GetDirtyCount(), 1);
    // Dirty rect is the drawn area moved by the view's (100, 100).
    EXPECT_TRUE(SameRect(display.GetDirtyRect(0), Rect(110, 110, 124, 126)));

    // A drawing origin moves the destination; a source rect larger than the source is cut.
    display.Flush();
    view.PushOrigin(Point(30, 30));
    // The source rect is cut to (0, 15, 19, 19); the 5 cut columns move the destination from x =
    // 30 to 35, and the clip at 49 keeps 15 columns.
    view.BlitAt(Point(0, 0), source, Rect(-5, 15, 40, 40));
    EXPECT_EQ(PixelOf(view, 35, 30), Src(0, 15));
    EXPECT_EQ(PixelOf(view, 49, 34), Src(14, 19));
    EXPECT_TRUE(SameRect(display.GetDirtyRect(0), Rect(135, 130, 149, 134)));

    // Wholly outside the clip: nothing drawn, nothing queued.
    display.Flush();
    // With the origin at 30 this lands at (130, 130), beyond the clip's 49.
    view.BlitAt(Point(100, 100), source, Rect(0, 0, 19, 19));
    EXPECT_EQ(display.GetDirtyCount(), 0);

    // Blit takes the smaller of both sizes.
    view.PopOrigin();
    CCanvas small;
    small.Create(8, 8, kScreenPixelFormat);
    // Destination is 4 wide, source is 3 tall (rows 2 to 4), so a 4 by 3 block is copied; (3, 2)
    // gets source (2 + 3, 2 + 2).
    small.Blit(Rect(0, 0, 3, 100), source, Rect(2, 2, 100, 4));
    EXPECT_EQ(PixelOf(small, 0, 0), Src(2, 2));
    EXPECT_EQ(PixelOf(small, 3, 2), Src(5, 4));
    EXPECT_EQ(PixelOf(small, 4, 0), 0);
    EXPECT_EQ(PixelOf(small, 0, 3), 0);
}

TEST_F(CanvasTest, CopiesWithinOneSurfaceMoveEveryRowIntact)
{
    // The block moves down and up by three rows and right by one column, so source and destination
    // overlap either way and the copy order must not read pixels already overwritten.
    for (int shift : {+3, -3}) {
        CCanvas c;
        c.Create(10, 10, kScreenPixelFormat);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                *c.GetSurface().At(x, y) = uint8_t(10 * y + x);
        c.BlitAt(Point(1, 3 + shift), c, Rect(0, 3, 4, 6)); // four rows of five
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(PixelOf(c, 1 + x, 3 + shift + y), 10 * (3 + y) + x) << "shift " << shift;
    }
}

namespace {
// Supplies a chosen parent holder; the plain CCanvasHolder in the test below has none and attaches
// to the screen.
class ChildHolder : public CCanvasHolder {
public:
    explicit ChildHolder(CCanvasHolder* parent) : m_parent(parent) {}

protected:
    CCanvasHolder* GetParentCanvasHolder() override { return m_parent; }

private:
    CCanvasHolder* m_parent;
};
} // namespace

TEST_F(CanvasTest, HoldersAttachToTheirParentsCanvasOrToTheScreen)
{
    CCanvasHolder top;
    EXPECT_EQ(top.GetInterface(CCanvasHolder::kInterfaceId), &top);
    // Only kInterfaceId is answered; any other id gives null.
    EXPECT_EQ(top.GetInterface(9), nullptr);
    top.Attach(Rect(10, 20, 109, 119));
    EXPECT_EQ(top.GetCanvas().GetRoot(), screen);

    ChildHolder child(&top);
    child.Attach(Rect(5, 5, 14, 14));
    EXPECT_EQ(child.GetCanvas().GetRoot(), screen);
    // The child's rect is placed inside the parent's canvas: (10 + 5, 20 + 5).
    EXPECT_EQ(child.GetCanvas().GetPosition(), Point(15, 25));
    child.GetCanvas().Invalidate(Rect(0, 0, 9, 9));
    EXPECT_TRUE(SameRect(display.GetDirtyRect(0), Rect(15, 25, 24, 34)));
}
