// A new game in portrait in the headless program: two swordsmen of the army moved into the
// capital's garrison with the transfer window. The army strip at the bottom shows the new
// count on its own; when the next turn begins and the screen is drawn afresh, the strip's
// band is the same picture, so nothing of the old count stayed under the new one.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/HeadlessRun.h"
#include "tests/support/Shots.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPack.h"

namespace {

// Rows top to bottom of a shot, whole width.
TestSupport::Picture Band(const TestSupport::Picture& p, int top, int bottom)
{
    TestSupport::Picture band;
    if (p.width <= 0 || bottom >= p.height)
        return band;
    band.width = p.width;
    band.height = bottom - top + 1;
    band.rgb.assign(p.rgb.begin() + top * p.width * 3, p.rgb.begin() + (bottom + 1) * p.width * 3);
    return band;
}

} // namespace

TEST(ArmyStripScript, TransferredCountIsDrawnAloneAndStaysThroughTheNextTurn)
{
    TestSupport::TempDir data, work;
    ASSERT_TRUE(TestSupport::CopyBuiltPacks(data));
    const std::string script = "frames 5\ntap 120 118\nframes 6\n" // New game
                               "tap 186 306\nframes 10\n"          // Start
                               "tap 195 300\nframes 10\n"          // the set-up's Ok
                               "tap 120 160\nframes 10\n"          // the turn's message away
                               "shot " + work.File("before.png") + "\n"
                               "tap 200 277\nframes 10\n"          // transfer, in the capital
                               "tap 207 76\nframes 3\ntap 207 76\nframes 3\n" // two swordsmen to the garrison
                               "tap 60 285\nframes 10\n"           // Ok
                               "shot " + work.File("moved.png") + "\n"
                               "tap 180 12\nframes 6\ntap 75 201\nframes 60\n" // End turn, yes
                               "tap 180 272\nframes 10\n"          // the report's Ok: the next turn
                               "shot " + work.File("next.png") + "\n";
    ASSERT_EQ(TestSupport::RunHeadless(data, work, script), 0) << work.Read("err.txt");
    EXPECT_EQ(work.Read("out.txt").find("box:"), std::string::npos) << work.Read("out.txt");

    // The army panel: the bottom 64 rows of the portrait screen.
    auto band = [&](const char* name) { return Band(TestSupport::ReadShot(work.File(name)), 256, 319); };
    const TestSupport::Picture before = band("before.png"), moved = band("moved.png"), next = band("next.png");
    ASSERT_GT(before.height, 0);
    const TestSupport::ShotArea changed = TestSupport::DifferenceSize(before, moved);
    EXPECT_TRUE(changed.width > 0 && changed.width <= 20 && changed.height <= 10)
        << "the count changed in " << changed.width << " x " << changed.height;
    const TestSupport::ShotArea after = TestSupport::DifferenceSize(moved, next);
    EXPECT_TRUE(after.width == 0 && after.height == 0) << "the strip changed in " << after.width << " x " << after.height;
}
