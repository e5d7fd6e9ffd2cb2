// A game of the first mission in the headless program, driven by a script on every screen
// shape. The first run plays a turn: the map with its panels, the end of the turn, the
// computer player's move, the next turn, To the main menu from the in-game menu and Resume back
// to the same turn. The second run takes the free Greywater beside the player's Millbrook
// and attacks the computer player's Hollowmere from it the turn after: the attack question,
// the end of the turn, then the battle screen at deployment, left with the battle menu's
// Quit program. Each shot is recognised from the windows the program lists beside it, so a tap
// that misses its button fails the test.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

#include "platform/Platform.h"
#include "tests/support/Paths.h"
#include "tests/support/ResumeCheck.h"
#include "tests/support/Shots.h"
#include "tests/support/ShotScreen.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPack.h"

namespace {

struct Point2 {
    int x, y;
};

// Taps in the game's coordinates. Every yes/no question and the end-of-turn question over
// the map share one Ok place; over the battle screen they have theirs (in landscape the map's
// boxes keep left of the side column).
struct Taps {
    Point2 newGame, start, setUpOk, turnMessage, endTurn, questionOk, reportOk, menu, quitGame, resume;
    Point2 millbrook, greywater, hollowmere, action, attackOk, battleMenu, battleQuit, battleQuestionOk;
};

const Taps kPortrait{{120, 118}, {186, 306}, {197, 302}, {120, 160}, {180, 12}, {75, 201},
                     {190, 272}, {9, 10},    {120, 223}, {120, 142}, {84, 125}, {118, 96},
                     {188, 109}, {200, 277}, {55, 252},  {19, 192},  {120, 217}, {75, 201}};
const Taps kLandscape{{160, 73},  {266, 226}, {272, 224}, {160, 120}, {268, 32}, {62, 118},
                      {270, 222}, {228, 12},  {245, 162}, {160, 91},  {84, 72},  {118, 43},
                      {188, 56},  {285, 206}, {86, 220},  {18, 193},  {160, 177}, {115, 161}};

using TestSupport::Screen;

const Screen kMainMenu{"/Main/MainMenu"};
const Screen kMap{"CMapView", "MapTopPanel"}; // the human's turn, nothing over the map
const Screen kEndTurnQuestion{"CMessageWnd", nullptr, "End turn"};
const Screen kComputerMoves{.onTop = "CMapView", .text = " is on the move", .textPanel = "AIInfoPanel"};
const Screen kInGameMenu{"CMenuWnd"};
const Screen kSecondTurnMessage{"CMessageWnd", nullptr, "Turn 2 begins."};
const Screen kAttackQuestion{"MapBtlAttackWnd", nullptr, "Attack {s1}Hollowmere{/s1}?"};
const Screen kBattleMenu{"CMenuWnd", "MapBattleWnd"};
const Screen kQuitQuestion{"CMessageWnd", nullptr, "Do you really want to stop playing now?"};
const Screen kDeployment{"MapBattleWnd", "Start"}; // Start goes once the troops are placed

struct Shape {
    const char* options;
    const Taps& taps;
    bool turned; // the portrait device turned: the game is 320x240, taps turn with it
};

class MapScreenScript : public ::testing::TestWithParam<int> {
protected:
    const Shape& GetShape() const
    {
        static const Shape shapes[] = {
            {"", kPortrait, false}, {"--screen 320x240", kLandscape, false}, {"--orientation 1", kLandscape, true}};
        return shapes[GetParam()];
    }

    std::string Tap(Point2 p, int frames = 6) const
    {
        const Point2 q = GetShape().turned ? Point2{239 - p.y, p.x} : p;
        return "tap " + std::to_string(q.x) + " " + std::to_string(q.y) + "\nframes " + std::to_string(frames) + "\n";
    }
    // The shots are checked in the script's order, which need not be the order of the calls
    // within one expression.
    std::string Shot(const std::string& name, const Screen& screen)
    {
        m_screens.emplace(name, screen);
        return "shot " + work.File(name + ".png") + "\n";
    }
    // Main menu, New game, the set-up's Ok, the turn message tapped away.
    std::string IntoGame() const
    {
        const Taps& t = GetShape().taps;
        return "frames 5\n" + Tap(t.newGame) + Tap(t.start, 10) + Tap(t.setUpOk, 10) + Tap(t.turnMessage, 10);
    }

    // Runs the script on fresh data; the exit code, no message box, each shot a new picture
    // and the screen it stands for.
    void Run(const std::string& script)
    {
        TestSupport::TempDir data;
        ASSERT_TRUE(TestSupport::CopyBuiltPacks(data));
        work.Write("s.txt", script);
        const std::string program = TestSupport::BinDir() + "/tarnvale-headless";
        ASSERT_TRUE(Plat::FileExists(program.c_str())) << program << " is not built";
        const std::string command = program + " --data " + data.Path() + " " + GetShape().options + " --check-repaint --script " +
                                    work.File("s.txt") + " >" + work.File("out.txt") + " 2>" + work.File("err.txt");
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << work.Read("err.txt");
        EXPECT_EQ(work.Read("out.txt").find("box:"), std::string::npos) << work.Read("out.txt");
        std::istringstream lines(script);
        std::string before;
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("shot ", 0) != 0)
                continue;
            const std::string file = line.substr(5);
            const auto screen = m_screens.find(file.substr(work.Path().size(), file.size() - work.Path().size() - 4));
            if (screen == m_screens.end())
                continue;
            const std::string& name = screen->first;
            const std::string shot = work.Read(name + ".png");
            ASSERT_GT(shot.size(), 1000u) << name;
            EXPECT_NE(shot, before) << name << " shows nothing new";
            before = shot;
            // The screens after one not reached would only repeat the failure.
            const ::testing::AssertionResult reached = TestSupport::ShotShows(file, screen->second);
            EXPECT_TRUE(reached);
            if (!reached)
                break;
        }
    }

    TestSupport::TempDir work; // the shots stay here for people to look at while the test runs
    std::map<std::string, Screen> m_screens; // by shot name
};

TEST_P(MapScreenScript, ATurnAndItsResume)
{
    const Taps& t = GetShape().taps;
    std::string s = IntoGame() + Shot("map", kMap);
    s += Tap(t.endTurn) + Tap(t.questionOk, 3) + Shot("computer", kComputerMoves);
    s += "frames 20\n" + Tap(t.reportOk, 10) + Shot("next", kMap);
    s += Tap(t.menu) + Shot("menu", kInGameMenu);
    s += Tap(t.quitGame) + Tap(t.questionOk, 10) + Shot("main", kMainMenu);
    s += Tap(t.resume, 10) + Shot("resumed", kSecondTurnMessage) + Tap(t.turnMessage, 10) + Shot("same", kMap);
    Run(s);
    // The same turn, panels and map as they were; only the selected province may have blinked
    // to another shade.
    EXPECT_TRUE(TestSupport::SameMapBack(work.File("next.png"), work.File("same.png"), GetShape().turned));
}

TEST_P(MapScreenScript, AnAttackReachesTheBattleScreen)
{
    const Taps& t = GetShape().taps;
    // Turn 1: to Millbrook, into the free Greywater; the move ends the turn.
    std::string s = IntoGame() + Shot("map", kMap);
    s += Tap(t.millbrook) + Tap(t.action, 10) + Tap(t.greywater) + Tap(t.action, 10) + Shot("move", kEndTurnQuestion);
    s += Tap(t.questionOk, 60) + Tap(t.reportOk, 10) + Shot("turn2", kMap);
    // Turn 2: from Greywater into the computer player's Hollowmere, on the battle screen
    // (quick battles are off by default).
    s += Tap(t.greywater) + Tap(t.hollowmere) + Tap(t.action, 10) + Shot("attack", kAttackQuestion);
    s += Tap(t.attackOk) + Shot("endturn", kEndTurnQuestion) + Tap(t.questionOk, 20) + Shot("battle", kDeployment);
    s += Tap(t.battleMenu) + Shot("battlemenu", kBattleMenu) + Tap(t.battleQuit) + Shot("quit", kQuitQuestion);
    // Yes ends the program: a shot after it is never taken.
    s += Tap(t.battleQuestionOk, 10) + "shot " + work.File("after.png") + "\n";
    Run(s);
    EXPECT_TRUE(work.Read("after.png").empty()) << "the program did not quit from the battle screen";
}

INSTANTIATE_TEST_SUITE_P(Shapes, MapScreenScript, ::testing::Values(0, 1, 2));

} // namespace
