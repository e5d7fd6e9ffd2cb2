// The training battle from the main menu, the whole program on the headless device: the set-up
// window, a siege deployment, automatic play to the battle's end and back to the menu, on each
// screen shape. A battle that never ends keeps refusing the close, and the run fails. Each
// shot is checked to show its screen by the windows the program lists beside it.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "platform/Platform.h"
#include "tests/support/Paths.h"
#include "tests/support/ShownWindows.h"
#include "tests/support/TempDir.h"
#include "tools/PackBuilder.h"

namespace {

struct Outcome {
    int code = -1;
    std::string out;
    std::string err;
};

Outcome RunProgram(const TestSupport::TempDir& dir, const std::string& options)
{
    const std::string program = TestSupport::BinDir() + "/tarnvale-headless";
    Outcome run;
    if (!Plat::FileExists(program.c_str())) {
        ADD_FAILURE() << program << " is not built";
        return run;
    }
    const std::string command = program + " " + options + " >" + dir.File("out.txt") + " 2>" + dir.File("err.txt");
    const int status = std::system(command.c_str());
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = dir.Read("out.txt");
    run.err = dir.Read("err.txt");
    return run;
}

// The base pack built from the sources into the data folder.
::testing::AssertionResult PackBase(const TestSupport::TempDir& data)
{
    std::string error;
    if (!PackBuilder::BuildFromDir(TestSupport::SourceDir() + "/content/base", data.File("base.pak"), {}, error))
        return ::testing::AssertionFailure() << error;
    return ::testing::AssertionSuccess();
}

// Script lines: a tap and the frames let pass after it; a shot into the work folder.
std::string TapThen(const char* at, int frames)
{
    return "tap " + std::string(at) + "\nframes " + std::to_string(frames) + "\n";
}
std::string ShotLine(const TestSupport::TempDir& work, const char* name)
{
    return "shot " + work.File(std::string(name) + ".png") + "\n";
}
TestSupport::ShownWindows Shown(const TestSupport::TempDir& work, const char* name)
{
    return TestSupport::ReadShownWindows(work.File(std::string(name) + ".png"));
}

// Taps in the system's screen coordinates: with orientation 1 the game's 320x240 layout is
// turned onto the portrait device, (x, y) of the game at (239 - y, x).
TEST(TrainerBattleProgram, SiegeFromTheMenuPlaysToItsEndOnEveryScreenShape)
{
    TestSupport::TempDir data, work;
    ASSERT_TRUE(PackBase(data));
    struct Case {
        const char* options;
        const char* battle; // the menu's item
        const char* start;  // the trainer's Start
        const char* begin;  // the command bar's Start, then Auto
        const char* autoPlay;
        const char* exit;
    } cases[] = {
        {"", "120 166", "170 280", "140 190", "20 219", "120 286"},
        {"--screen 320x240", "160 111", "245 195", "104 190", "133 190", "160 206"},
        {"--orientation 1", "128 160", "44 245", "49 104", "49 133", "33 160"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        auto shot = [&](const char* name) { return "shot " + work.File(std::string(name) + ".png") + "\n"; };
        work.Write("s.txt", "frames 10\n" + shot("menu") + "tap " + c.battle + "\nframes 10\n" + shot("trainer") +
                                "tap " + c.start + "\nframes 40\n" + shot("deploy") + "tap " + c.begin +
                                "\nframes 20\n" + shot("begun") + "tap " + c.autoPlay + "\nframes 30\n" + shot("round") +
                                "frames 6000\n" + shot("back") + "tap " + c.exit + "\nframes 5\n" + shot("after"));
        std::remove(work.File("after.png").c_str());
        const Outcome run = RunProgram(work, "--data " + data.Path() + " " + c.options + " --check-repaint --script " + work.File("s.txt"));
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.out, "");
        const std::string menu = work.Read("menu.png"), trainer = work.Read("trainer.png"),
                          deploy = work.Read("deploy.png"), round = work.Read("round.png");
        ASSERT_GT(menu.size(), 1000u);
        EXPECT_TRUE(trainer != menu) << "the trainer did not open";
        EXPECT_TRUE(deploy != trainer) << "the battle did not start";
        EXPECT_TRUE(round != deploy) << "the battle did not go on";
        EXPECT_TRUE(work.Read("back.png") == menu) << "the menu did not come back as it was";
        auto shown = [&](const char* name) { return TestSupport::ReadShownWindows(work.File(std::string(name) + ".png")); };
        const TestSupport::ShownWindows atMenu = shown("menu"), setUp = shown("trainer"), deployment = shown("deploy"),
                                        begun = shown("begun"), back = shown("back");
        EXPECT_TRUE(atMenu.OnTop("/Main/MainMenu")) << atMenu.listing;
        const TestSupport::ShownWindow* field = setUp.Find("ScrBtlType");
        EXPECT_TRUE(setUp.OnTop("/Battle/BattleTrainerWnd") && field && field->text == "Siege") << setUp.listing;
        // Deploying, the command bar offers Start; once the battle runs it does not.
        EXPECT_TRUE(deployment.Shows("/Map/MapWnd/MapBattleWnd") && deployment.Shows("Start") &&
                    !deployment.Shows("/Battle/BattleTrainerWnd"))
            << deployment.listing;
        EXPECT_TRUE(begun.Shows("/Map/MapWnd/MapBattleWnd") && begun.Shows("Auto") && !begun.Shows("Start"))
            << begun.listing;
        EXPECT_TRUE(back.OnTop("/Main/MainMenu") && !back.Shows("/Map/MapWnd/MapBattleWnd")) << back.listing;
        EXPECT_FALSE(Plat::FileExists(work.File("after.png").c_str())) << "the run went on after Exit";
    }
}

// The command bar during the first deployment of the default siege, the human attacker's:
// the buttons the battle's command words hold and no others, from the first frame. A tap
// where Turn or Bridge stands in a turn does nothing; splitting allowed in the battle options
// brings Split and Join. The battle menu's end of the battle asks, under the title "Quit",
// whether to leave it unfinished. Every frame is held against a full repaint.
TEST(TrainerBattleProgram, DeploymentOffersOnlyTheCommandsTheEngineShows)
{
    struct Case {
        const char* options;
        const char *battle, *start; // the main menu's item, the trainer's Start
        const char *turn, *bridge;  // where Turn and Bridge stand in a turn
        const char *menu, *settings, *split, *ok; // the battle menu, its options, Split squads, Ok
        const char *endBattle, *yes, *exit;
    } cases[] = {
        {"", "120 166", "170 280", "137 223", "61 223", "19 192", "120 135", "80 164", "52 230", "120 195", "73 201",
         "120 286"},
        {"--screen 320x240", "160 111", "245 195", "221 194", "163 194", "18 194", "160 95", "100 124", "88 189",
         "160 155", "100 161", "160 206"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        // The options chosen are kept in the data folder: each run starts from the defaults.
        TestSupport::TempDir data, work;
        ASSERT_TRUE(PackBase(data));
        auto shot = [&](const char* name) { return ShotLine(work, name); };
        const auto tap = TapThen;
        work.Write("s.txt", "frames 10\n" + tap(c.battle, 10) + tap(c.start, 40) + shot("deploy") + tap(c.turn, 10) +
                                tap(c.bridge, 40) + shot("tapped") + tap(c.menu, 10) + tap(c.settings, 10) +
                                tap(c.split, 5) + tap(c.ok, 10) + shot("split") + tap(c.menu, 10) + shot("menu") +
                                tap(c.endBattle, 10) + shot("question") + tap(c.yes, 40) + shot("back") +
                                tap(c.exit, 5) + shot("after"));
        const Outcome run = RunProgram(work, "--data " + data.Path() + " " + c.options +
                                                 " --check-repaint-frames --script " + work.File("s.txt"));
        EXPECT_EQ(run.code, 0) << run.err;
        auto shown = [&](const char* name) { return Shown(work, name); };
        // The command buttons the bar shows, by name, in the listing's order.
        auto commands = [](const TestSupport::ShownWindows& s) {
            std::string names;
            const TestSupport::ShownWindow* bar = s.Find("BottomPanel");
            for (const char* name : {"Menu", "Split", "Join", "Start", "Auto", "Bridge", "Guard", "Turn"})
                if (bar && s.Find(name, bar))
                    names += std::string(names.empty() ? "" : " ") + name;
            return names;
        };
        const TestSupport::ShownWindows deploy = shown("deploy"), tapped = shown("tapped"), split = shown("split");
        EXPECT_EQ(commands(deploy), "Menu Start") << deploy.listing;
        EXPECT_EQ(commands(tapped), "Menu Start") << "a tap on a hidden command acted:\n" << tapped.listing;
        EXPECT_EQ(commands(split), "Menu Split Join Start") << split.listing;
        const TestSupport::ShownWindows menu = shown("menu"), question = shown("question");
        const TestSupport::ShownWindow* box = question.Find("CMessageWnd");
        ASSERT_TRUE(box) << question.listing;
        EXPECT_TRUE(menu.Says("CMenuItemWnd", "Leave the battle")) << menu.listing;
        EXPECT_EQ(box->text, "Quit") << "the question's title";
        EXPECT_TRUE(question.Says("CRichTextView",
                                  "Leave the battle and go to the main menu? Battles are not saved, "
                                  "so this one cannot be resumed.",
                                  box))
            << question.listing;
        EXPECT_TRUE(shown("back").OnTop("/Main/MainMenu")) << shown("back").listing;
        EXPECT_FALSE(Plat::FileExists(work.File("after.png").c_str())) << "the run went on after Exit";
    }
}

// The attacker's army editor opened from the training window, its unit description opened and
// closed, the editor closed with Ok, the window cancelled: each frame held against a full
// repaint, so that nothing the editor drew stays behind it.
TEST(TrainerBattleProgram, TheArmyEditorOpensAndClosesInsideTheTrainingWindow)
{
    TestSupport::TempDir data, work;
    ASSERT_TRUE(PackBase(data));
    struct Case {
        const char* options;
        const char *battle, *army, *describe, *unit, *ok, *cancel, *exit;
    } cases[] = {
        {"", "120 166", "120 197", "201 147", "120 160", "50 219", "58 276", "120 286"},
        {"--screen 320x240", "160 111", "70 171", "262 113", "160 120", "102 190", "68 196", "160 206"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        auto shot = [&](const char* name) { return ShotLine(work, name); };
        const auto tap = TapThen;
        work.Write("s.txt", "frames 10\n" + tap(c.battle, 10) + tap(c.army, 10) + shot("editor") +
                                tap(c.describe, 10) + shot("unit") + tap(c.unit, 10) + tap(c.ok, 40) +
                                shot("closed") + tap(c.cancel, 10) + shot("menu") + tap(c.exit, 5) + shot("after"));
        std::remove(work.File("after.png").c_str());
        const Outcome run = RunProgram(work, "--data " + data.Path() + " " + c.options +
                                                 " --check-repaint-frames --script " + work.File("s.txt"));
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.out, "");
        auto shown = [&](const char* name) { return Shown(work, name); };
        const TestSupport::ShownWindows editor = shown("editor"), unit = shown("unit"), closed = shown("closed");
        const TestSupport::ShownWindow* trainer = editor.Find("/Battle/BattleTrainerWnd");
        const TestSupport::ShownWindow* army = trainer ? editor.Find("/Map/MapWnd/RecruitWnd", trainer) : nullptr;
        EXPECT_TRUE(editor.OnTop("/Map/MapWnd/RecruitWnd") && editor.Says("/Map/MapWnd/RecruitWnd", "Army") && army)
            << "not the army editor in the training window:\n" << editor.listing;
        EXPECT_TRUE(army && army->Inside(*trainer)) << "the army editor reaches out of the training window:\n"
                                                    << editor.listing;
        EXPECT_TRUE(unit.OnTop("/Map/MapWnd/RecruitWnd/SquadDescrWnd")) << unit.listing;
        EXPECT_TRUE(closed.OnTop("/Battle/BattleTrainerWnd") && !closed.Shows("/Map/MapWnd/RecruitWnd"))
            << closed.listing;
        EXPECT_TRUE(shown("menu").OnTop("/Main/MainMenu")) << shown("menu").listing;
        EXPECT_FALSE(Plat::FileExists(work.File("after.png").c_str())) << "the run went on after Exit";
    }
}

} // namespace
