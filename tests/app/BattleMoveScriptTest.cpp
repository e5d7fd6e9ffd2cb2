// A squad moved on the battle screen, held against a full repaint at every frame, in portrait
// and in landscape: "Four Banners", Greywater's attack on Marrowgate fought on the battle
// screen, the archers of the field's third row moved down-left in the deployment, Start (the
// computer's squads take their places), Auto to the victory. The shots stay in
// shots/battle-move/ under the tests' working folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/HeadlessRun.h"
#include "tests/support/ReplaceEvery.h"
#include "tests/support/ShotScreen.h"
#include "tests/support/Shots.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPack.h"

namespace {

const char* const kPortrait = R"(frames 5
tap 120 118          # New game
frames 6
tap 208 150          # the mission chooser
frames 6
tap 80 270           # Four Banners
frames 6
tap 204 242          # Ok
frames 6
tap 186 306          # Start
frames 10
tap 197 302          # the player's Ok: the game starts
frames 10
tap 120 160          # the turn's message away
frames 10
tap 9 10             # the in-game menu
frames 6
tap 120 174          # Map preferences: quick battles are off
frames 6
tap 53 243           # Ok
frames 6
tap 25 140           # Greywater
frames 6
tap 40 175           # Marrowgate
frames 6
tap 200 277          # attack
frames 10
tap 55 252           # Ok, no quick battle
frames 6
tap 75 201           # yes: the battle screen
frames 20
shot DIR/deploy.png
tap 52 95            # the archers
frames 6
tap 22 128           # the cell below-left
frames 6
tap 22 128           # moved there
frames 10
shot DIR/moved.png
tap 132 192          # Start
frames 10
shot DIR/started.png
tap 20 220           # Auto
frames 1500
shot DIR/end.png
)";

const char* const kLandscape = R"(frames 5
tap 160 73           # New game
frames 6
tap 260 94           # the mission chooser
frames 6
tap 60 96            # Four Banners
frames 6
tap 74 174           # Ok
frames 6
tap 266 226          # Start
frames 10
tap 272 224          # the player's Ok: the game starts
frames 10
tap 160 120          # the turn's message away
frames 10
tap 228 12           # the in-game menu
frames 6
tap 245 118          # Map preferences: quick battles are off
frames 6
tap 123 224          # Ok
frames 6
tap 25 110           # Greywater
frames 6
tap 20 136           # Marrowgate
frames 6
tap 285 206          # attack
frames 10
tap 86 220           # Ok, no quick battle
frames 6
tap 62 118           # yes: the battle screen
frames 20
shot DIR/deploy.png
tap 52 95            # the archers
frames 6
tap 22 128           # the cell below-left
frames 6
tap 22 128           # moved there
frames 10
shot DIR/moved.png
tap 102 192          # Start
frames 10
shot DIR/started.png
tap 131 192          # Auto
frames 1500
shot DIR/end.png
)";

class BattleMove : public ::testing::TestWithParam<int> {};

TEST_P(BattleMove, TheArchersMovedLeaveNothingOfTheirCount)
{
    const bool portrait = GetParam() == 0;
    TestSupport::TempDir data, work;
    ASSERT_TRUE(TestSupport::CopyBuiltPacks(data));
    const std::string shots =
        std::filesystem::absolute(std::string("shots/battle-move/") + (portrait ? "portrait" : "landscape"))
            .lexically_normal()
            .string();
    std::filesystem::remove_all(shots);
    std::filesystem::create_directories(shots);
    const std::string script = TestSupport::ReplaceEvery(portrait ? kPortrait : kLandscape, "DIR", shots);
    const int code = TestSupport::RunHeadless(data, work, script,
                                              std::string("--screen ") + (portrait ? "240x320" : "320x240") +
                                                  " --check-repaint-frames");
    EXPECT_EQ(code, 0) << work.Read("err.txt");
    EXPECT_EQ(work.Read("out.txt").find("box:"), std::string::npos) << work.Read("out.txt");
    for (const char* shot : {"deploy", "moved", "started"})
        EXPECT_TRUE(TestSupport::ShotShows(shots + "/" + shot + ".png", {"CMapBattleWnd"})) << shot;
    EXPECT_TRUE(TestSupport::ShotShows(shots + "/end.png", {"CBattleResultsWnd", nullptr, "Victory!"}));
    // The archers left the third row's cell (their frame from (49, 83)) for the fourth row's at
    // the left edge (their frame to (24, 107)).
    TestSupport::ShotRect moved;
    ASSERT_TRUE(TestSupport::DifferenceRect(TestSupport::ReadShot(shots + "/deploy.png"),
                                            TestSupport::ReadShot(shots + "/moved.png"), &moved));
    EXPECT_TRUE((TestSupport::ShotRect{13, 83, 49, 107}).Inside(moved))
        << moved.left << "," << moved.top << "-" << moved.right << "," << moved.bottom;
}

INSTANTIATE_TEST_SUITE_P(BothScreens, BattleMove, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "Portrait" : "Landscape"; });

} // namespace
