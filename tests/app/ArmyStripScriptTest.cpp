// A new game in portrait in the headless program: two pikemen of the army moved into the
// capital's garrison with the transfer window. The army strip at the bottom shows the new
// count on its own; when the next turn begins and the screen is drawn afresh, the strip's
// band is the same picture, so nothing of the old count stayed under the new one. Each step
// is checked to reach its screen by the windows the program lists beside its shots.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/HeadlessRun.h"
#include "tests/support/Shots.h"
#include "tests/support/ShownWindows.h"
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
    auto shot = [&](const char* name) { return "shot " + work.File(name) + "\n"; };
    const std::string script = "frames 5\ntap 120 118\nframes 6\n" // New game
                               "tap 186 306\nframes 10\n" +        // Start
                               shot("setup.png") +
                               "tap 197 302\nframes 10\n" +        // the set-up's Ok
                               shot("first.png") +
                               "tap 120 160\nframes 10\n" +        // the turn's message away
                               shot("before.png") +
                               "tap 200 277\nframes 10\n" +        // transfer, in the capital
                               "tap 210 76\nframes 3\ntap 210 76\nframes 3\n" + // two pikemen to the garrison
                               shot("transfer.png") +
                               "tap 57 301\nframes 10\n" +         // Ok
                               shot("moved.png") +
                               "tap 180 12\nframes 6\n" +          // End turn
                               shot("ask.png") +
                               "tap 75 201\nframes 60\n" +         // yes
                               shot("report.png") +
                               "tap 190 272\nframes 10\n" +        // the report's Ok: the next turn
                               shot("next.png");
    ASSERT_EQ(TestSupport::RunHeadless(data, work, script), 0) << work.Read("err.txt");
    EXPECT_EQ(work.Read("out.txt").find("box:"), std::string::npos) << work.Read("out.txt");

    // Each step reached its screen: the map with nothing over it where the strip is compared.
    auto shown = [&](const char* name) { return TestSupport::ReadShownWindows(work.File(name)); };
    auto onTheMap = [](const TestSupport::ShownWindows& w) {
        return w.Shows("/Map/MapWnd") && w.Shows("ArmyCtrl") && !w.Shows("CMessageWnd") &&
               !w.Shows("TransferWnd") && !w.Shows("ReportWnd");
    };
    const TestSupport::ShownWindows setUp = shown("setup.png"), first = shown("first.png"),
                                    atFirst = shown("before.png"), transfer = shown("transfer.png"),
                                    moved = shown("moved.png"), ask = shown("ask.png"), report = shown("report.png"),
                                    atNext = shown("next.png");
    EXPECT_TRUE(setUp.Shows("/Map/MapWnd/CustPlrWnd")) << setUp.listing;
    const TestSupport::ShownWindow* message = first.Find("CMessageWnd");
    EXPECT_TRUE(message && message->text == "Player 1") << first.listing;
    EXPECT_TRUE(onTheMap(atFirst)) << atFirst.listing;
    // Each tap moved one: the army's 20 pikemen and the garrison's 10 became 18 and 12.
    const TestSupport::ShownWindow *army = transfer.Find("BtnSquadL1"), *garrison = transfer.Find("BtnSquadR1");
    EXPECT_TRUE(transfer.Shows("TransferWnd") && army && army->detail == "18" && garrison && garrison->detail == "12")
        << transfer.listing;
    EXPECT_TRUE(onTheMap(moved)) << moved.listing;
    // The strip's counts: the army as it stood, then with two pikemen fewer, through the next turn.
    auto strip = [](const TestSupport::ShownWindows& w) {
        const TestSupport::ShownWindow* found = w.Find("ArmyCtrl");
        return found ? found->detail : "(no strip)";
    };
    EXPECT_EQ(strip(atFirst), "Pikeman 20, Swordsman 10, Archer 10");
    EXPECT_EQ(strip(moved), "Pikeman 18, Swordsman 10, Archer 10");
    EXPECT_EQ(strip(atNext), "Pikeman 18, Swordsman 10, Archer 10");
    const TestSupport::ShownWindow* question = ask.Find("CMessageWnd");
    EXPECT_TRUE(question && question->text == "End turn") << ask.listing;
    EXPECT_TRUE(report.Shows("ReportWnd")) << report.listing;
    EXPECT_TRUE(onTheMap(atNext)) << atNext.listing;

    // The army panel: the bottom 64 rows of the portrait screen.
    auto band = [&](const char* name) { return Band(TestSupport::ReadShot(work.File(name)), 256, 319); };
    const TestSupport::Picture before = band("before.png"), afterMove = band("moved.png"), next = band("next.png");
    ASSERT_GT(before.height, 0);
    const TestSupport::ShotArea changed = TestSupport::DifferenceSize(before, afterMove);
    EXPECT_TRUE(changed.width > 0 && changed.width <= 20 && changed.height <= 10)
        << "the count changed in " << changed.width << " x " << changed.height;
    const TestSupport::ShotArea after = TestSupport::DifferenceSize(afterMove, next);
    EXPECT_TRUE(after.width == 0 && after.height == 0) << "the strip changed in " << after.width << " x " << after.height;
}
