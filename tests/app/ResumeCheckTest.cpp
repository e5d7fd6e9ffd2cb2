// The resume check on made-up shots: a map left and resumed may differ only inside the
// selected province as the listed map view places it, so a difference of the province's
// size anywhere else, or a map placed otherwise, is caught.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/ResumeCheck.h"
#include "tests/support/Shots.h"
#include "tests/support/TempDir.h"

namespace {

using TestSupport::ShotRect;

// Millbrook at half scale is (56, 35)-(113, 96) on the map.
const char* const kPortraitView = "origin (-20, -10), viewport (4, 30)-(235, 290), half scale";
// Millbrook's map rectangle (56, 35)-(113, 96) moved by (-16, 20) gives (40, 55)-(97, 116): 56 -
// 16 = 40, 35 + 20 = 55, 113 - 16 = 97 and 96 + 20 = 116.
const ShotRect kPortraitMillbrook{40, 55, 97, 116}; // moved by (4 - 20, 30 - 10)
// The turned device: the game's 320x240 screen stands on its side in a 240x320 shot.
const char* const kTurnedView = "origin (0, 0), viewport (0, 7)-(215, 134), half scale";
// The game's rectangle is the map's (56, 35)-(113, 96) moved down by the viewport's 7. Turning it
// onto its side gives shot x = 239 - game y and shot y = game x, so game y 103..42 lands on x
// 136..197 and game x 56..113 becomes y.
const ShotRect kTurnedMillbrook{136, 56, 197, 113}; // the game's (56, 42)-(113, 103)

// Builds the window listing that is written beside each shot under the same name. The selected
// province is quoted, and the map view's placing sits in brackets after CMapView.
std::string Listing(const char* province, const char* view)
{
    return std::string("CScreenWnd\n  CMapWnd /Map/MapWnd\n    CPanelWnd ProvinceDetails\n") +
           "      CStatic RtProvince \"" + province + "\"\n    CMapView [" + view + "]\n";
}

// A 240x320 shot with every byte 90, so any painted pixel is the only difference between two
// shots.
TestSupport::Picture Plain()
{
    TestSupport::Picture p;
    p.width = 240;
    p.height = 320;
    p.rgb.assign(size_t(p.width) * size_t(p.height) * 3, 90);
    return p;
}

ShotRect Moved(ShotRect r, int dx, int dy) { return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

TEST(ResumeCheck, BoundsTheDifferenceToTheSelectedProvinceWhereTheMapShowsIt)
{
    // Right and bottom lie before left and top, so the painting loops below run zero times and the
    // shots stay equal.
    const ShotRect none{0, 0, -1, -1};
    struct Case {
        const char* what;
        bool turned;
        const char* resumedView;
        const char* resumedProvince;
        ShotRect changed;
        bool same;
    };
    const Case cases[] = {
        {"nothing changed", false, kPortraitView, "Millbrook", none, true},
        {"the province blinked", false, kPortraitView, "Millbrook", kPortraitMillbrook, true},
        {"a corner of it blinked", false, kPortraitView, "Millbrook", {90, 110, 97, 116}, true},
        {"its size three pixels to the right", false, kPortraitView, "Millbrook", Moved(kPortraitMillbrook, 3, 0), false},
        {"its size elsewhere on the map", false, kPortraitView, "Millbrook", Moved(kPortraitMillbrook, 120, 150), false},
        {"one pixel above it", false, kPortraitView, "Millbrook", {60, 54, 60, 54}, false},
        {"the map scrolled by three pixels", false, "origin (-20, -13), viewport (4, 30)-(235, 290), half scale",
         "Millbrook", none, false},
        {"the map at full scale", false, "origin (-20, -10), viewport (4, 30)-(235, 290), full scale", "Millbrook", none,
         false},
        {"another province selected", false, kPortraitView, "Greywater", none, false},
        {"turned, the province blinked", true, kTurnedView, "Millbrook", kTurnedMillbrook, true},
        {"turned, the game's rectangle taken unturned", true, kTurnedView, "Millbrook", {56, 42, 113, 103}, false},
    };
    TestSupport::TempDir work;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::Picture left = Plain(), resumed = Plain();
        // Only the red byte of each pixel in the inclusive rectangle becomes 200. One changed
        // channel is enough to count as a difference.
        for (int y = c.changed.top; y <= c.changed.bottom; ++y)
            for (int x = c.changed.left; x <= c.changed.right; ++x)
                resumed.rgb[(size_t(y) * size_t(resumed.width) + size_t(x)) * 3] = 200;
        // The left listing always uses the view that matches the orientation. Only the resumed
        // listing takes the case's view and province, so a scrolled, rescaled or reselected map
        // shows up on that side only.
        const char* view = c.turned ? kTurnedView : kPortraitView;
        ASSERT_TRUE(TestSupport::WriteShot(work.File("left.png"), left));
        ASSERT_TRUE(TestSupport::WriteShot(work.File("resumed.png"), resumed));
        work.Write("left.txt", Listing("Millbrook", view));
        work.Write("resumed.txt", Listing(c.resumedProvince, c.resumedView));
        const ::testing::AssertionResult same =
            TestSupport::SameMapBack(work.File("left.png"), work.File("resumed.png"), c.turned);
        // The assertion's message is printed so a wrong outcome shows the check's own reason.
        EXPECT_EQ(bool(same), c.same) << same.message();
    }
}

TEST(ResumeCheck, AMapViewWithoutItsPlacingFails)
{
    TestSupport::TempDir work;
    ASSERT_TRUE(TestSupport::WriteShot(work.File("a.png"), Plain()));
    // The listing names a CMapView with no bracketed placing. The shot is compared with itself, so
    // only that missing placing can make the check fail.
    work.Write("a.txt", "CScreenWnd\n  CPanelWnd ProvinceDetails\n    CStatic RtProvince \"Millbrook\"\n  CMapView\n");
    const ::testing::AssertionResult result = TestSupport::SameMapBack(work.File("a.png"), work.File("a.png"));
    EXPECT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find("lists no placed map view"), std::string::npos) << result.message();
}

} // namespace
