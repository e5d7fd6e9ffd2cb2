// Every place a hot seat's game is resumed from: Four Banners with two, three and four people,
// in portrait and in landscape, each person's turn in the first round left for the main menu
// ("To the main menu") and resumed from it. After the resumed turn's banner is tapped away the
// map must show that person's army whole: its squads in the army strip, and every frame the
// same as a full repaint of it (the runner's --check-repaint-frames).

#include <gtest/gtest.h>

#include <string>

#include "tests/support/HeadlessRun.h"
#include "tests/support/ReplaceEvery.h"
#include "tests/support/ShownWindows.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPack.h"

namespace {

struct Tap {
    int x;
    int y;
};

struct Shape {
    const char* name;
    const char* screen;
    Tap newGame, chooser, fourBanners, chooserOk, humanUp, start, playerOk;
    Tap bannerOk, endTurn, yes, menu, toMainMenu, resume;
};

const Shape kShapes[] = {
    {"Portrait", "240x320", {120, 118}, {208, 150}, {80, 270}, {197, 243}, {224, 220}, {186, 306}, {197, 302},
     {120, 200}, {180, 12}, {75, 201}, {9, 10}, {120, 223}, {120, 142}},
    {"Landscape", "320x240", {160, 73}, {260, 94}, {60, 96}, {74, 175}, {228, 172}, {266, 226}, {272, 224},
     {160, 160}, {268, 32}, {62, 118}, {228, 12}, {245, 162}, {160, 92}},
};

std::string TapLine(Tap at, int frames)
{
    return "tap " + std::to_string(at.x) + " " + std::to_string(at.y) + "\nframes " + std::to_string(frames) + "\n";
}

// A new game of `people`, then each person's first turn: its banner tapped away, the game left
// for the main menu and resumed, the banner tapped away again (shot "pN"), the turn ended.
std::string Script(const Shape& s, int people)
{
    std::string script = "frames 5\n" + TapLine(s.newGame, 6) + TapLine(s.chooser, 6) + TapLine(s.fourBanners, 6) +
                         TapLine(s.chooserOk, 6);
    for (int i = 1; i < people; ++i)
        script += TapLine(s.humanUp, 4);
    script += TapLine(s.start, 10);
    for (int i = 0; i < people; ++i)
        script += TapLine(s.playerOk, 10);
    for (int p = 1; p <= people; ++p) {
        script += TapLine(s.bannerOk, 10) + TapLine(s.menu, 6) + TapLine(s.toMainMenu, 6) + TapLine(s.yes, 10) + TapLine(s.resume, 10) +
                  TapLine(s.bannerOk, 10) + "shot DIR/p" + std::to_string(p) + ".png\n" + TapLine(s.endTurn, 6) +
                  TapLine(s.yes, 60);
    }
    return script;
}

class HotSeatResume : public ::testing::TestWithParam<int> {};

TEST_P(HotSeatResume, EveryPersonsTurnResumesWithItsArmyShown)
{
    const Shape& shape = kShapes[GetParam()];
    for (int people = 2; people <= 4; ++people) {
        SCOPED_TRACE(std::to_string(people) + " people");
        TestSupport::TempDir data, work;
        ASSERT_TRUE(TestSupport::CopyBuiltPacks(data));
        const std::string script = TestSupport::ReplaceEvery(Script(shape, people), "DIR/", work.Path());
        const int code = TestSupport::RunHeadless(data, work, script,
                                                  std::string("--screen ") + shape.screen + " --check-repaint-frames");
        EXPECT_EQ(code, 0) << work.Read("err.txt");
        for (int p = 1; p <= people; ++p) {
            SCOPED_TRACE(std::string("person ") + std::to_string(p));
            const TestSupport::ShownWindows shown =
                TestSupport::ReadShownWindows(work.File(std::string("p") + std::to_string(p) + ".png"));
            // The map with nothing over it, the person's army (25 pikemen and more) in its strip.
            EXPECT_TRUE(shown.Shows("/Map/MapWnd") && !shown.Shows("CMessageWnd")) << shown.listing;
            const TestSupport::ShownWindow* strip = shown.Find("ArmyCtrl", shown.Find("MapCampArmy"));
            EXPECT_TRUE(strip && strip->detail.rfind("Pikeman 25", 0) == 0) << shown.listing;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, HotSeatResume, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) { return kShapes[info.param].name; });

} // namespace
