// A game of the first mission in the headless program, driven by a script on every screen
// shape. The first run plays a turn: the map with its panels, the end of the turn, the
// computer player's move, the next turn, Quit game from the in-game menu and Resume back
// to the same turn. The second run takes the free province beside the player's own, loses
// it to the computer player and attacks it the turn after: the invasion question, then the
// battle screen at deployment, left with the battle menu's Quit game.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "tests/support/Paths.h"
#include "tests/support/Shots.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPack.h"

namespace {

struct Point2 {
    int x, y;
};

// Taps in the game's coordinates. Every yes/no question and the end-of-turn question share
// one Ok place.
struct Taps {
    Point2 newGame, start, setUpOk, turnMessage, endTurn, questionOk, reportOk, menu, quitGame, resume;
    Point2 millbrook, greywater, action, defenceCancel, resultClose, attackOk, battleMenu, battleQuit;
};

const Taps kPortrait{{120, 118}, {186, 306}, {195, 300}, {120, 160}, {180, 12},  {75, 201},
                     {180, 272}, {9, 10},    {120, 223}, {120, 142}, {84, 125},  {118, 96},
                     {200, 277}, {180, 293}, {170, 100}, {60, 293},  {19, 192},  {120, 217}};
const Taps kLandscape{{160, 73},  {266, 226}, {270, 222}, {160, 120}, {268, 32},  {115, 161},
                      {260, 215}, {228, 12},  {160, 172}, {160, 91},  {84, 72},   {118, 43},
                      {201, 200}, {232, 220}, {160, 120}, {88, 218},  {18, 193},  {160, 177}};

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
    std::string Shot(const std::string& name)
    {
        m_shots.push_back(name);
        return "shot " + work.File(name + ".png") + "\n";
    }
    // Main menu, New game, the set-up's Ok, the turn message tapped away.
    std::string IntoGame() const
    {
        const Taps& t = GetShape().taps;
        return "frames 5\n" + Tap(t.newGame) + Tap(t.start, 10) + Tap(t.setUpOk, 10) + Tap(t.turnMessage, 10);
    }

    // Runs the script on fresh data; the exit code, no message box, each shot a new picture.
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
        for (size_t i = 0; i < m_shots.size(); ++i) {
            const std::string shot = work.Read(m_shots[i] + ".png");
            ASSERT_GT(shot.size(), 1000u) << m_shots[i];
            if (i > 0) {
                EXPECT_NE(shot, work.Read(m_shots[i - 1] + ".png")) << m_shots[i] << " shows nothing new";
            }
        }
    }

    TestSupport::TempDir work; // the shots stay here for people to look at while the test runs
    std::vector<std::string> m_shots;
};

TEST_P(MapScreenScript, ATurnAndItsResume)
{
    const Taps& t = GetShape().taps;
    std::string s = IntoGame() + Shot("map");
    s += Tap(t.endTurn) + Tap(t.questionOk, 3) + Shot("computer");
    s += "frames 20\n" + Tap(t.reportOk, 10) + Shot("next");
    s += Tap(t.menu) + Shot("menu");
    s += Tap(t.quitGame) + Tap(t.questionOk, 10) + Shot("main");
    s += Tap(t.resume, 10) + Shot("resumed") + Tap(t.turnMessage, 10) + Shot("same");
    Run(s);
    // The same turn, panels and map as they were; only the selected province may have blinked
    // to another shade (the land's largest province is 57 x 62 at half scale).
    const TestSupport::ShotArea d =
        TestSupport::DifferenceSize(TestSupport::ReadShot(work.File("same.png")), TestSupport::ReadShot(work.File("next.png")));
    EXPECT_TRUE(d.width >= 0 && d.width <= 62 && d.height <= 62)
        << "Resume did not give the same turn back: " << d.width << " x " << d.height;
}

TEST_P(MapScreenScript, AnAttackReachesTheBattleScreen)
{
    const Taps& t = GetShape().taps;
    // Turn 1: to Millbrook, into the free Greywater (the turn ends); the computer player takes
    // it back and the defence is declined.
    std::string s = IntoGame() + Shot("map");
    s += Tap(t.millbrook) + Tap(t.action, 10) + Tap(t.greywater) + Tap(t.action, 10) + Tap(t.questionOk, 30);
    s += Shot("defence") + Tap(t.defenceCancel, 10) + Tap(t.resultClose, 10) + Tap(t.reportOk, 10);
    // Turn 2: the army back home attacks the defended Greywater from Millbrook.
    s += Tap(t.millbrook) + Tap(t.action, 10) + Tap(t.greywater) + Tap(t.action, 10) + Shot("attack");
    s += Tap(t.attackOk) + Tap(t.questionOk, 10) + Shot("battle");
    s += Tap(t.battleMenu) + Tap(t.battleQuit) + Tap(t.questionOk, 10);
    Run(s);
}

INSTANTIATE_TEST_SUITE_P(Shapes, MapScreenScript, ::testing::Values(0, 1, 2));

} // namespace
