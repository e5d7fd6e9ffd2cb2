/*
 * Tests for Point and Rect, whose coordinates each sit in a raw word: the low twelve bits hold a
 * signed value and the bits above them are left alone by every write. The tests first check that
 * contract through raw reads and writes, then the rectangle algebra: intersect, union, subtract,
 * offset, inflate and deflate, containment and touching. Rects are compared with
 * TestSupport::SameRect. Unset rects are fed to most operations to show which ones let them pass
 * through and which ones produce them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/Rect.h"
#include "tests/support/SameRect.h"

using TestSupport::SameRect;

// 0xF123 keeps only 0x123, which is 291, and the F above it is ignored. 0x0FFF sign-extends to -1.
// 0x7800 keeps 0x800, which reads as -2048, and with Y at -2048 the point reports itself not set.
TEST(Coordinates, ReadSignExtendsTwelveBitsAndIgnoresTheUpperFour)
{
    Point p;
    p.SetRawX(0xF123);
    p.SetRawY(0x0FFF);
    EXPECT_EQ(p.GetX(), 291);
    EXPECT_EQ(p.GetY(), -1);
    p.SetRawY(0x7800);
    EXPECT_EQ(p.GetY(), -2048);
    EXPECT_FALSE(p.IsSet());
}

TEST(Coordinates, EveryWriteKeepsTheUpperBits)
{
    // Each write, given a rect or point whose words all carry 0xA in their upper bits.
    std::vector<std::function<void(Rect&)>> rectWrites = {
        [](Rect& r) { r.Set(1, 2, 3, 4); },
        [](Rect& r) { r.Unset(); },
        [](Rect& r) { r.Copy(Rect(5, 6, 7, 8)); },
        [](Rect& r) { r.Offset(3, -3); },
        [](Rect& r) { r.MoveToOrigin(); },
        [](Rect& r) { r.Inflate(Rect(1, 1, 1, 1)); },
        [](Rect& r) { r.Deflate(Rect(1, 2, 3, 4)); },
        [](Rect& r) { r.Union(Rect(-50, -50, 50, 50)); },
        [](Rect& r) { r.Intersect(Rect(12, 12, 13, 13)); },
        [](Rect& r) { r.Intersect(Rect(500, 500, 501, 501)); }, // becomes unset
        [](Rect& r) { r.SetLeft(-7); r.SetTop(-7); r.SetRight(2047); r.SetBottom(-2048); },
    };
    // Each case starts from a fresh rect whose four words carry 0xA in the upper bits. After the
    // write, only those upper bits are checked.
    for (size_t i = 0; i < rectWrites.size(); ++i) {
        Rect r;
        for (int w = 0; w < 4; ++w)
            r.SetRaw(w, 0xA000);
        // Set runs first so that Offset, Inflate and the others act on a set rect. The check is
        // only meaningful if Set itself also keeps the 0xA bits.
        r.Set(10, 10, 20, 20);
        rectWrites[i](r);
        for (int w = 0; w < 4; ++w)
            EXPECT_EQ(r.Raw(w) & 0xF000, 0xA000) << "rect write " << i << ", word " << w;
    }

    std::vector<std::function<void(Point&)>> pointWrites = {
        [](Point& p) { p.Set(-3, 2047); },
        [](Point& p) { p.Add(Point(2000, 2000)); },
        [](Point& p) { p.Subtract(Point(1, 1)); },
        [](Point& p) { p.Offset(-4000, 4000); },
        [](Point& p) { p.ShiftRight(40); },
        [](Point& p) { p = p.Negate(); },
    };
    // The same check for points, using 0x5000 as the upper pattern.
    for (size_t i = 0; i < pointWrites.size(); ++i) {
        Point p;
        p.SetRawX(0x5000);
        p.SetRawY(0x5000);
        p.Set(-100, 100);
        pointWrites[i](p);
        EXPECT_EQ(p.RawX() & 0xF000, 0x5000) << "point write " << i;
        EXPECT_EQ(p.RawY() & 0xF000, 0x5000) << "point write " << i;
    }
}

// 2047 + 1 = 2048 wraps to -2048, and -2047 - 2 = -2049 wraps to 2047. On the rect, 2040 + 10 =
// 2050 becomes 2050 - 4096 = -2046.
TEST(Coordinates, ArithmeticWrapsWithinTwelveBits)
{
    Point p(2047, -2047);
    p.Offset(1, -2);
    EXPECT_EQ(p.GetX(), -2048);
    EXPECT_EQ(p.GetY(), 2047);

    Rect r(2040, 0, 2047, 0);
    r.Offset(10, 0);
    EXPECT_EQ(r.GetLeft(), 2050 - 4096);
    EXPECT_EQ(r.GetRight(), 2057 - 4096);

    Point q(-100, 100);
    q.ShiftRight(3);
    EXPECT_EQ(q.GetX(), -13); // arithmetic: rounds towards minus infinity
    EXPECT_EQ(q.GetY(), 12);
    // Shifting by 31 leaves only the sign: -13 becomes -1 and 12 becomes 0.
    q.ShiftRight(99); // counts as 31
    EXPECT_EQ(q.GetX(), -1);
    EXPECT_EQ(q.GetY(), 0);
    EXPECT_TRUE(q.Negate().IsSet());
}

TEST(RectAlgebra, Intersect)
{
    struct Case {
        Rect a, b, expected;
    } cases[] = {
        {{0, 0, 9, 9}, {10, 0, 19, 9}, UnsetRect},
        {{0, 0, 9, 9}, {5, 5, 20, 20}, {5, 5, 9, 9}},
        {{0, 0, 9, 9}, {9, 9, 9, 9}, {9, 9, 9, 9}},
        {UnsetRect, {0, 0, 9, 9}, UnsetRect},
        {{0, 0, 9, 9}, UnsetRect, UnsetRect},
        {{-5, -5, 5, 5}, {-10, 0, 0, 10}, {-5, 0, 0, 5}},
        {{5, 0, 4, 9}, {0, 0, 9, 9}, UnsetRect}, // no columns: nothing in common
        {{0, 0, 9, 9}, {0, 5, 9, 4}, UnsetRect}, // no rows
    };
    // Overlaps must agree with whether Intersect leaves a set rect, so both are checked for each
    // case, including reversed and empty inputs.
    for (const Case& c : cases) {
        Rect r(c.a);
        r.Intersect(c.b);
        EXPECT_TRUE(SameRect(r, c.expected));
        EXPECT_EQ(c.a.Overlaps(c.b), c.expected.IsSet());
    }
}

TEST(RectAlgebra, UnionIgnoresWhatIsNotSet)
{
    Rect r;
    r.Union(Rect(1, 2, 3, 4));
    EXPECT_TRUE(SameRect(r, Rect(1, 2, 3, 4)));
    r.Union(UnsetRect);
    EXPECT_TRUE(SameRect(r, Rect(1, 2, 3, 4)));
    // (1,2,3,4) united with (-1,3,2,10) takes the smaller left and top and the larger right and
    // bottom, giving (-1,2,3,10).
    r.Union(Rect(-1, 3, 2, 10));
    EXPECT_TRUE(SameRect(r, Rect(-1, 2, 3, 10)));
    Rect none;
    none.Union(UnsetRect);
    EXPECT_FALSE(none.IsSet());
}

TEST(RectAlgebra, SubtractCutsFourPiecesThatTileTheRest)
{
    Rect l, r, t, b;
    // The left and right pieces span only the hole's rows, 3..5, while the top and bottom pieces
    // span the full width, so the four pieces never overlap.
    Rect(0, 0, 9, 9).Subtract(Rect(3, 3, 5, 5), l, r, t, b);
    EXPECT_TRUE(SameRect(l, Rect(0, 3, 2, 5)));
    EXPECT_TRUE(SameRect(r, Rect(6, 3, 9, 5)));
    EXPECT_TRUE(SameRect(t, Rect(0, 0, 9, 2)));
    EXPECT_TRUE(SameRect(b, Rect(0, 6, 9, 9)));

    Rect(0, 0, 9, 9).Subtract(Rect(0, 5, 20, 20), l, r, t, b); // only a top band is left
    EXPECT_FALSE(l.IsSet());
    EXPECT_FALSE(r.IsSet());
    EXPECT_TRUE(SameRect(t, Rect(0, 0, 9, 4)));
    EXPECT_FALSE(b.IsSet());

    // A fully covering rect, a disjoint one and an unset one all leave the four pieces unset.
    for (const Rect& other : {Rect(-1, -1, 10, 10), Rect(20, 20, 30, 30), UnsetRect}) {
        Rect(0, 0, 9, 9).Subtract(other, l, r, t, b);
        EXPECT_FALSE(l.IsSet() || r.IsSet() || t.IsSet() || b.IsSet());
    }
}

TEST(RectAlgebra, OffsetAndFriendsLeaveAnUnsetRectUnset)
{
    Rect r;
    r.Offset(5, 5);
    r.MoveToOrigin();
    r.OffsetByPoint(Point(1, 1));
    EXPECT_FALSE(r.IsSet());
    EXPECT_FALSE(Rect().OffsetNeg(Point(3, 3)).IsSet());

    Rect s(10, 20, 29, 39);
    // Right and bottom are inclusive, so 10..29 spans 20 pixels.
    EXPECT_EQ(s.Width(), 20);
    EXPECT_EQ(s.Height(), 20);
    EXPECT_TRUE(SameRect(s.OffsetNeg(Point(10, 20)), Rect(0, 0, 19, 19)));
    s.MoveToOrigin();
    EXPECT_TRUE(SameRect(s, Rect(0, 0, 19, 19)));
    EXPECT_TRUE(s.ContainsPoint(Point(19, 0)));
    EXPECT_FALSE(s.ContainsPoint(Point(20, 0)));
    EXPECT_TRUE(s.ContainsXY(0, 19));
    EXPECT_FALSE(s.ContainsXY(-1, 19));

    // Deflate undoes Inflate, side by side; an inset past the middle leaves an empty rect.
    Rect d(0, 0, 99, 49);
    // Each side of the argument moves its own edge inward: left +2, top +3, right -4, bottom -5.
    d.Deflate(Rect(2, 3, 4, 5));
    EXPECT_TRUE(SameRect(d, Rect(2, 3, 95, 44)));
    d.Inflate(Rect(2, 3, 4, 5));
    EXPECT_TRUE(SameRect(d, Rect(0, 0, 99, 49)));
    // Taking 60 from each side puts left at 62 and right at 39, so the width drops below 1.
    d.Deflate(Rect(60, 0, 60, 0));
    EXPECT_LT(d.Width(), 1);
}

TEST(RectAlgebra, TouchesAcrossEdgesAndCornersButNotAcrossAGap)
{
    const Rect a(10, 10, 20, 20);
    struct Case {
        Rect b;
        bool touches;
    } cases[] = {
        {{21, 10, 30, 20}, true},  // shares the right edge
        {{22, 10, 30, 20}, false}, // one pixel apart
        {{21, 21, 30, 30}, true},  // only a corner
        {{0, 0, 9, 9}, true},
        {{0, 0, 8, 9}, false},
        {{12, 12, 14, 14}, true}, // inside
        {{10, 22, 20, 30}, false},
    };
    // Touching is checked in both directions because the relation must be symmetric.
    for (const Case& c : cases) {
        EXPECT_EQ(a.Touches(c.b), c.touches) << c.b.GetLeft() << "," << c.b.GetTop();
        EXPECT_EQ(c.b.Touches(a), c.touches);
    }
}
