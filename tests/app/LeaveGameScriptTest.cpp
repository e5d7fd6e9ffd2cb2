// The game left while the province panel shows its garrison and castle sections, every frame
// held against a full repaint (the headless program's --check-repaint-frames), in portrait and
// in landscape: the in-game menu's To the main menu, End game and Quit program, each with its
// question's Ok, and the window closed. Every frame up to the main menu or the program's end
// must show a whole screen: the castle row once emptied itself under a map that still showed it.

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "tests/support/HeadlessRun.h"
#include "tests/support/ShotScreen.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPack.h"

namespace {

struct Point2 {
    int x, y;
};

struct Shape {
    const char* name;
    const char* screen;
    Point2 newGame, start, setUpOk, turnMessage, castleTab, menu, toMainMenu, endGame, quitProgram, questionOk;
};

const Shape kShapes[] = {
    {"Portrait", "240x320", {120, 118}, {186, 306}, {197, 302}, {120, 160}, {155, 218}, {9, 10}, {120, 227},
     {120, 207}, {120, 247}, {75, 201}},
    {"Landscape", "320x240", {160, 73}, {266, 226}, {272, 224}, {160, 120}, {268, 166}, {228, 12}, {245, 167},
     {245, 150}, {245, 184}, {172, 108}},
};

enum class Way { kToMainMenu, kEndGame, kQuitProgram, kClose };

struct Leaving {
    const char* name;
    Way way;
    const char* question; // the title of the menu item's question; none for a closed window
    bool quits;           // the program ends; otherwise the main menu comes back
};

const Leaving kWays[] = {{"ToTheMainMenu", Way::kToMainMenu, "Quit", false},
                         {"EndGame", Way::kEndGame, "End game", false},
                         {"QuitProgram", Way::kQuitProgram, "Quit", true},
                         {"WindowClosed", Way::kClose, nullptr, true}};

using TestSupport::Screen;

// Tarnford's garrison and castle under the map, the in-game menu closed.
const Screen kSectionsOpen{"CMapView", "CastleDetails", nullptr, "CMenuWnd"};
const Screen kMainMenu{"/Main/MainMenu"};

class LeaveGame : public ::testing::TestWithParam<std::tuple<int, int>> {
protected:
    const Shape& GetShape() const { return kShapes[std::get<0>(GetParam())]; }
    const Leaving& GetWay() const { return kWays[std::get<1>(GetParam())]; }

    static std::string Tap(Point2 p, int frames = 6)
    {
        return "tap " + std::to_string(p.x) + " " + std::to_string(p.y) + "\nframes " + std::to_string(frames) + "\n";
    }
    std::string Shot(const std::string& name) const { return "shot " + work.File(name + ".png") + "\n"; }
    std::string Listing(const std::string& name) const { return work.Read(name + ".txt"); }

    std::string Script() const
    {
        const Shape& s = GetShape();
        std::string script = "frames 5\n" + Tap(s.newGame) + Tap(s.start, 10) + Tap(s.setUpOk, 10) +
                             Tap(s.turnMessage, 10) + Tap(s.castleTab) + Shot("sections");
        switch (GetWay().way) {
        case Way::kToMainMenu: script += Tap(s.menu) + Tap(s.toMainMenu); break;
        case Way::kEndGame: script += Tap(s.menu) + Tap(s.endGame); break;
        case Way::kQuitProgram: script += Tap(s.menu) + Tap(s.quitProgram); break;
        case Way::kClose: return script + "close\nframes 10\n" + Shot("after");
        }
        return script + Shot("question") + Tap(s.questionOk, 10) + Shot("after");
    }

    // The exit code of the script's run on fresh data.
    int Run()
    {
        TestSupport::TempDir data;
        if (!TestSupport::CopyBuiltPacks(data)) {
            ADD_FAILURE() << "no packs";
            return -1;
        }
        return TestSupport::RunHeadless(data, work, Script(),
                                        std::string("--screen ") + GetShape().screen + " --check-repaint-frames");
    }

    TestSupport::TempDir work; // the script, its output and the shots
};

TEST_P(LeaveGame, WithTheGarrisonAndCastleSectionsShownEveryFrameIsWhole)
{
    EXPECT_EQ(Run(), 0) << work.Read("err.txt");
    EXPECT_EQ(work.Read("out.txt").find("box:"), std::string::npos) << work.Read("out.txt");

    // The sections were open, the castle drawn in its row, when the game was left.
    EXPECT_TRUE(TestSupport::ShotShows(work.File("sections.png"), kSectionsOpen));
    const std::string sections = Listing("sections");
    EXPECT_NE(sections.find("CCastleView CastleCtrl [castle 100%]"), std::string::npos)
        << "Tarnford's castle not shown:\n" << sections;
    EXPECT_NE(sections.find("CSquadStrip ArmyCtrl [Pikeman 10, Swordsman 5, Archer 5]"), std::string::npos)
        << "Tarnford's garrison not shown:\n" << sections;

    if (const char* question = GetWay().question) {
        const TestSupport::ShownWindows shown = TestSupport::ReadShownWindows(work.File("question.png"));
        EXPECT_TRUE(shown.OnTop("CMessageWnd") && shown.Says("CMessageWnd", question))
            << "not the question \"" << question << "\":\n" << Listing("question");
    }
    if (GetWay().quits)
        EXPECT_TRUE(work.Read("after.png").empty()) << "the program did not end:\n" << Listing("after");
    else
        EXPECT_TRUE(TestSupport::ShotShows(work.File("after.png"), kMainMenu));
}

INSTANTIATE_TEST_SUITE_P(Cases, LeaveGame, ::testing::Combine(::testing::Range(0, 2), ::testing::Range(0, 4)),
                         [](const ::testing::TestParamInfo<LeaveGame::ParamType>& info) {
                             return std::string(kShapes[std::get<0>(info.param)].name) +
                                    kWays[std::get<1>(info.param)].name;
                         });

} // namespace
