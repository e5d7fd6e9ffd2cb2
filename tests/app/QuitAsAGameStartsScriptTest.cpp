// The program asked to quit while a game is being started, in the headless program, in portrait
// and in landscape: in the player's set-up after "Three Crowns" was chosen, over it in the hero's
// skills or a squad's description, in the frame that loads the mission, in the set-up of a game
// that replaces a save, in the frame that loads a save. Each run must end at once and cleanly
// (exit code 0, no message box), leave the save as it was, and keep what the player chose: the
// next start's New game offers the mission last started. Once a quit in the set-up lost that
// choice: the map window, never shown while quitting, did not store it.

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/HeadlessRun.h"
#include "tests/support/ShotScreen.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPack.h"

namespace {

struct Point2 {
    int x, y;
};

// Taps in screen pixels.
struct Shape {
    const char* name;
    const char* screen;
    Point2 newGame, chooser, threeCrowns, chooserOk, start, heroSkills, squad, slotBack, slotOk, overwriteOk, setUpOk,
        turnMessage, menu, toMainMenu, questionOk, resume;
};

const Shape kShapes[] = {
    {"Portrait", "240x320", {120, 118}, {208, 150}, {80, 252}, {196, 241}, {186, 306}, {197, 212}, {60, 240},
     {128, 233}, {60, 281}, {75, 229}, {197, 302}, {120, 160}, {9, 10}, {120, 227}, {75, 201}, {120, 142}},
    {"Landscape", "320x240", {160, 73}, {260, 94}, {74, 68}, {74, 174}, {266, 226}, {286, 134}, {72, 158},
     {196, 143}, {70, 201}, {103, 159}, {272, 224}, {160, 120}, {228, 12}, {245, 167}, {66, 117}, {160, 92}},
};

using Taps = std::vector<Point2 Shape::*>;

const Taps kThreeCrownsStarted{&Shape::newGame, &Shape::chooser, &Shape::threeCrowns, &Shape::chooserOk, &Shape::start};

Taps Then(Taps taps, const Taps& more)
{
    taps.insert(taps.end(), more.begin(), more.end());
    return taps;
}

struct Case {
    const char* name;
    bool saved; // a game of "The Border March" is started and left first, in a run of its own
    Taps taps;  // from the main menu
    // What the taps reach. With `loading` the quit comes in the frame after the last tap, as
    // the game loads: a run of the same taps without it, on a copy of the data, must reach this.
    TestSupport::Screen reached;
    bool loading;
    const char* quit;    // the script command
    const char* offered; // the mission the next start's New game offers
    // What shows before the last tap, where the end does not tell that every tap hit.
    TestSupport::Screen beforeLast = {};
};

const char* const kSetUp = "/Map/MapWnd/CustPlrWnd";

const Case kCases[] = {
    {"PlayerSetUpClosed", false, kThreeCrownsStarted, {kSetUp}, false, "close", "Three Crowns"},
    {"HeroSkillsExitKeyHeld", false, Then(kThreeCrownsStarted, {&Shape::heroSkills}),
     {"/Map/MapWnd/CustPlrWnd/CustSkillsWnd"}, false, "hold action", "Three Crowns"},
    {"SquadDescriptionClosed", false, Then(kThreeCrownsStarted, {&Shape::squad}),
     {"/Map/MapWnd/RecruitWnd/SquadDescrWnd"}, false, "close", "Three Crowns"},
    {"MissionLoadingClosed", false, kThreeCrownsStarted, {kSetUp}, true, "close", "Three Crowns"},
    {"ReplacingASaveClosedInTheSetUp", true,
     Then(kThreeCrownsStarted, {&Shape::slotBack, &Shape::slotOk, &Shape::overwriteOk}), {kSetUp}, false, "close",
     "Three Crowns", {.onTop = "CMessageWnd", .text = "Replace it with the new game?"}},
    {"SaveLoadingClosed", true, {&Shape::resume},
     {.onTop = "CMessageWnd", .alsoShown = "CMapView", .text = "Turn 1 begins."}, true, "close", "The Border March"},
};

const char* const kSave = "trvsave00.sav";
const char* const kPrefs = "trvprefs.sav";

class QuitAsAGameStarts : public ::testing::TestWithParam<std::tuple<int, int>> {
protected:
    const Shape& S() const { return kShapes[std::get<0>(GetParam())]; }
    const Case& C() const { return kCases[std::get<1>(GetParam())]; }

    static std::string Tap(Point2 p) { return "tap " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n"; }
    std::string Shot(const std::string& name) const { return "shot " + work.File(name + ".png") + "\n"; }

    // Runs the script on a data folder: exit code 0 and no message box.
    void Run(const TestSupport::TempDir& on, const std::string& script)
    {
        EXPECT_EQ(TestSupport::RunHeadless(on, work, script, std::string("--screen ") + S().screen), 0)
            << work.Read("err.txt");
        EXPECT_EQ(work.Read("out.txt").find("box:"), std::string::npos) << work.Read("out.txt");
    }

    TestSupport::TempDir data, work;
};

TEST_P(QuitAsAGameStarts, EndsAtOnceKeepsTheSaveAndTheMissionChosen)
{
    ASSERT_TRUE(TestSupport::CopyBuiltPacks(data));
    const Shape& s = S();
    if (C().saved) {
        Run(data, "frames 5\n" + Tap(s.newGame) + "frames 6\n" + Tap(s.start) + "frames 10\n" + Tap(s.setUpOk) +
                      "frames 10\n" + Tap(s.turnMessage) + "frames 10\n" + Tap(s.menu) + "frames 6\n" +
                      Tap(s.toMainMenu) + "frames 6\n" + Tap(s.questionOk) + "frames 10\n" + Shot("left"));
        ASSERT_FALSE(data.Read(kSave).empty()) << "no game was saved";
        const TestSupport::ShownWindows left = TestSupport::ReadShownWindows(work.File("left.png"));
        ASSERT_TRUE(left.OnTop("CMainMenuWnd")) << "the game saved first was not left:\n" << left.listing;
    }
    const std::string save = data.Read(kSave);

    std::string script = "frames 5\n";
    for (size_t i = 0; i < C().taps.size(); ++i) {
        const bool last = i + 1 == C().taps.size();
        if (last && C().beforeLast.onTop)
            script += Shot("before-last");
        script += Tap(s.*C().taps[i]) + (last && C().loading ? "" : "frames 10\n");
    }
    if (C().loading) {
        TestSupport::TempDir copy;
        ASSERT_TRUE(TestSupport::CopyBuiltPacks(copy));
        for (const char* file : {kSave, kPrefs})
            if (const std::string bytes = data.Read(file); !bytes.empty())
                copy.Write(file, bytes);
        Run(copy, script + "frames 10\n" + Shot("reached"));
    } else {
        script += Shot("reached");
    }
    // The program must be gone well before its runner would ask it to close.
    Run(data, script + C().quit + "\nframes 120\n" + Shot("after"));
    if (C().beforeLast.onTop) {
        EXPECT_TRUE(TestSupport::ShotShows(work.File("before-last.png"), C().beforeLast));
    }
    EXPECT_TRUE(TestSupport::ShotShows(work.File("reached.png"), C().reached));
    EXPECT_TRUE(work.Read("after.png").empty()) << "the program did not end:\n" << work.Read("after.txt");
    EXPECT_TRUE(data.Read(kSave) == save) << "the save changed";

    Run(data, "frames 5\n" + Tap(s.newGame) + "frames 6\n" + Shot("next"));
    const TestSupport::ShownWindows next = TestSupport::ReadShownWindows(work.File("next.png"));
    EXPECT_TRUE(next.OnTop("/Map/NewGameWnd") && next.Says("RtMissionName", C().offered))
        << "New game does not offer " << C().offered << ":\n" << next.listing;
}

INSTANTIATE_TEST_SUITE_P(Cases, QuitAsAGameStarts,
                         ::testing::Combine(::testing::Range(0, 2), ::testing::Range(0, int(std::size(kCases)))),
                         [](const ::testing::TestParamInfo<QuitAsAGameStarts::ParamType>& info) {
                             return std::string(kShapes[std::get<0>(info.param)].name) +
                                    kCases[std::get<1>(info.param)].name;
                         });

} // namespace
