#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Application.h"
#include "core/Canvas.h"
#include "core/DeviceMgr.h"
#include "core/PreferencesMgr.h"
#include "core/Stream.h"
#include "platform/Platform.h"
#include "platform/headless/Headless.h"
#include "tests/support/Paths.h"
#include "tests/support/ShownWindows.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPack.h"
#include "tests/support/ui/KeptUiGlobals.h"
#include "tools/PackBuilder.h"

namespace {

// The desktop program's command line leader: no display for it to open.
const char* const kNoDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ";

struct Outcome {
    int code = -1;
    std::string out;
    std::string err;
};

// Runs the built program (tarnvale-headless unless named) with the options, the command line
// led by `prefix` when given; standard output and error apart.
Outcome RunProgram(const TestSupport::TempDir& dir, const std::string& options,
                   const std::string& name = "tarnvale-headless", const std::string& prefix = "")
{
    // The programs' folder: TARNVALE_BIN_DIR, else bin/ beside this test's folder.
    std::string program = TestSupport::BinDir() + "/" + name;
    Outcome run;
    if (!Plat::FileExists(program.c_str())) {
        ADD_FAILURE() << program << " is not built";
        return run;
    }
    std::string command =
        prefix + program + " " + options + " >" + dir.File("out.txt") + " 2>" + dir.File("err.txt");
    int status = std::system(command.c_str());
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = dir.Read("out.txt");
    run.err = dir.Read("err.txt");
    return run;
}

// The default pack built from the sources into the folder: start-up needs its palette
// list and fonts.
void PutBasePack(const TestSupport::TempDir& dir)
{
    std::string error;
    ASSERT_TRUE(PackBuilder::BuildFromDir(TestSupport::SourceDir() + "/content/base", dir.File("base.pak"), {}, error))
        << error;
}

// A preferences file of the defaults but for the screen orientation.
std::string PrefsFile(uint8_t orientation)
{
    const TestSupport::KeptGlobal<PrefsRecord> kept{Prefs};
    Prefs = PrefsRecord();
    Prefs.ScreenMode = orientation;
    uint8_t body[CPreferencesMgr::kBodySize] = {};
    CMemWriter writer(body, sizeof body);
    CPreferencesMgr::Serialize(writer);
    return std::string("\x09\x00", 2) + std::string(reinterpret_cast<const char*>(body), sizeof body);
}

class HeadlessProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        PutBasePack(data);
        options = "--data " + data.Path();
    }

    TestSupport::TempDir data; // the program's data folder
    TestSupport::TempDir work; // scripts, outputs, shots
    std::string options;
};

TEST_F(HeadlessProgram, FirstRunClosesCleanlyAndLeavesNothingBehind)
{
    Outcome run = RunProgram(work, options);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(Plat::FileExists(data.File("trvInitTest.sav").c_str()));
    EXPECT_EQ(data.Read("trvlog.sav"), "");
}

TEST_F(HeadlessProgram, LeftoverMarkerShowsItsBoxAndLogsTheStartUp)
{
    data.Write("trvInitTest.sav", "Error");
    Outcome run = RunProgram(work, options);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "box: Error!: Previous load was failed. Log enabled, press 'OK' to continue.\n");
    std::string log = data.Read("trvlog.sav");
    EXPECT_EQ(log.rfind("MAIN: Starting core...\r\n\tMAIN: Memory info: Free: 0; Max chunk: 0 \r\n", 0), 0u) << log;
    EXPECT_NE(log.find("\tMAIN: CTaskMgr initialization ok.\r\nMAIN: Core initialized.\r\n"), std::string::npos);
    EXPECT_NE(log.find("\tMAIN: Initializing CUIMgr...\r\n\t\tUI_MGR: Getting locale file...\r\n"
                       "\t\tUI_MGR: Sorting locale...\r\n\tMAIN: CUIMgr initialization ok.\r\n"
                       "\tMAIN: Initializing CSkinMgr...\r\n\tMAIN: CSkinMgr initialization ok.\r\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("MAIN: All main initialization complete.\r\n"), std::string::npos);
    EXPECT_NE(log.find("\tMAIN: Initializing CWindowMgr...\r\n\t\tWINDOW_MGR: Creating screen window...\r\n"
                       "\tMAIN: CWindowMgr initialization ok.\r\n"
                       "\tMAIN: Initializing CHintMgr...\r\n\t\tHINT_MGR: Creating hint window...\r\n"),
              std::string::npos)
        << log;
    // The skins the bubble and the help window load log between.
    const size_t help = log.find("\tMAIN: CHintMgr initialization ok.\r\n"
                                 "\tMAIN: Initializing CHelpMgr...\r\n\t\tHELP_MGR: Creating help window...\r\n");
    EXPECT_NE(help, std::string::npos) << log;
    EXPECT_NE(log.find("\tMAIN: CHelpMgr initialization ok.\r\n", help), std::string::npos);
    EXPECT_FALSE(Plat::FileExists(data.File("trvInitTest.sav").c_str()));
}

TEST_F(HeadlessProgram, ScriptRunsAndShotWritesAPng)
{
    work.Write("s.txt", "frames 5\ntap 10 20\nkey action\nchar x\ndeactivate\nframes 2\nactivate\nshot " +
                            work.File("screen.png") + "\nclose\n");
    Outcome run = RunProgram(work, options + " --screen 320x240 --orientation 1 --check-repaint --script " + work.File("s.txt"));
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "");
    std::string png = work.Read("screen.png");
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(png.substr(16, 8), std::string("\0\0\x01\x40\0\0\0\xF0", 8)); // 320 x 240, as the screen is shown
    // Beside it, the shown windows from the screen window down: the menu, nothing over it.
    const TestSupport::ShownWindows shown = TestSupport::ReadShownWindows(work.File("screen.png"));
    EXPECT_EQ(shown.listing.rfind("CScreenWnd\n", 0), 0u) << shown.listing;
    EXPECT_TRUE(shown.OnTop("/Main/MainMenu")) << shown.listing;
}

TEST_F(HeadlessProgram, BadScriptsAndOptionsStopWithCodeTwo)
{
    work.Write("bad.txt", "frames 1\ntap 1\n");
    struct Case {
        std::string options;
        std::string message;
    } cases[] = {
        {"--script " + work.File("bad.txt"), "line 2: tap takes 2 arguments"},
        {"--script " + work.File("none.txt"), "cannot read the script"},
        {"--screen 240", "--screen takes WxH"},
        {"--orientation 3", "--orientation takes 0, 1, 2 or 4"},
        {"--colour red", "unknown option --colour"},
        {"--data", "missing value after --data"},
    };
    for (const Case& c : cases) {
        Outcome run = RunProgram(work, options + " " + c.options);
        EXPECT_EQ(run.code, 2) << c.options;
        EXPECT_EQ(run.out, "") << c.options;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.options << ": " << run.err;
        EXPECT_FALSE(Plat::FileExists(data.File("trvInitTest.sav").c_str())) << "the program must not start";
    }
}

// A word neither program knows is named unknown, also last on the line, where no value
// follows it; the desktop program answers before it looks for a display.
TEST_F(HeadlessProgram, AnUnknownWordLastIsNamedUnknownInBothPrograms)
{
    for (const char* name : {"tarnvale-headless", "tarnvale"}) {
        if (std::string(name) == "tarnvale" && !Plat::FileExists((TestSupport::BinDir() + "/tarnvale").c_str()))
            continue; // built without SDL
        for (const char* word : {"--bogus", "-h", "help"}) {
            SCOPED_TRACE(std::string(name) + " " + word);
            const Outcome run = RunProgram(work, options + " " + word, name, kNoDisplay);
            EXPECT_EQ(run.code, 2);
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err.rfind(std::string(name) + ": unknown option " + word + "\nusage: " + name + " ", 0), 0u)
                << run.err;
        }
    }
}

// --help, wherever it stands, prints the usage and every option to standard output and ends
// the program with 0 before it starts: the desktop program too, without a display to open.
TEST_F(HeadlessProgram, HelpPrintsTheUsageAndExitsWithZeroInBothPrograms)
{
    const struct {
        const char* name;
        std::vector<const char*> options; // as the README lists them
    } programs[] = {
        {"tarnvale-headless",
         {"--data DIR", "--screen WxH", "--orientation 0|1|2|4", "--script FILE", "--debug-keys", "--check-repaint ",
          "--check-repaint-frames", "--help"}},
        {"tarnvale", {"--data DIR", "--screen WxH", "--orientation 0|1|2|4", "--debug-keys", "--help"}},
    };
    for (const auto& program : programs) {
        if (std::string(program.name) == "tarnvale" &&
            !Plat::FileExists((TestSupport::BinDir() + "/tarnvale").c_str()))
            continue; // built without SDL
        for (const std::string& line : {std::string("--help"), options + " --screen 320x240 --help --colour"}) {
            SCOPED_TRACE(std::string(program.name) + " " + line);
            const Outcome run = RunProgram(work, line, program.name, kNoDisplay);
            EXPECT_EQ(run.code, 0) << run.err;
            EXPECT_EQ(run.err, "");
            EXPECT_EQ(run.out.rfind(std::string("usage: ") + program.name + " [--data DIR]", 0), 0u) << run.out;
            for (const char* option : program.options)
                EXPECT_NE(run.out.find(option), std::string::npos) << option << " missing:\n" << run.out;
            EXPECT_FALSE(Plat::FileExists(data.File("trvInitTest.sav").c_str())) << "the program must not start";
        }
    }
}

// The application's start changes the windows' and the core's globals; they come back after.
class Application : public ::testing::Test {
    TestSupport::KeptUiGlobals m_keptUi;
};

TEST_F(Application, ScreenCanvasStartsEmpty)
{
    CCanvas* canvas = CreateScreenCanvas();
    ASSERT_NE(canvas, nullptr);
    EXPECT_FALSE(canvas->GetClipRect().IsSet());
    delete canvas;
    TestSupport::TempDir data;
    PutBasePack(data);
    Plat::HeadlessReset();
    data.UseAsDataDir();
    ASSERT_TRUE(CDeviceMgr::Init()); // the screen mode is chosen among the display's
    EXPECT_TRUE(InitApplication());
    DoneApplication();
    CDeviceMgr::Done();
    Plat::HeadlessReset();
}

} // namespace

namespace {

TEST_F(HeadlessProgram, NoScreenLayoutForTheDisplayFailsWithTheGraphErrorBox)
{
    const std::string boxes = "box: Error!: This display's size is not among the screen layouts of the game's data.\n"
                              "box: Error!: Application initialization failed. See log file for details.\n";
    // A display size that no table lists.
    Outcome run = RunProgram(work, options + " --screen 480x640");
    EXPECT_EQ(run.code, 1) << run.err;
    EXPECT_EQ(run.out, boxes);

    // Packs without any size table.
    TestSupport::TempDir source;
    std::filesystem::copy(TestSupport::SourceDir() + "/content/base", source.Path(),
                          std::filesystem::copy_options::recursive);
    std::filesystem::remove(source.File("sizes.txt"));
    std::string error;
    ASSERT_TRUE(PackBuilder::BuildFromDir(source.Path(), data.File("base.pak"), {}, error)) << error;
    run = RunProgram(work, options);
    EXPECT_EQ(run.code, 1) << run.err;
    EXPECT_EQ(run.out, boxes);
}

} // namespace

namespace {

// The menu on each screen shape: Credits pages through and back, Exit ends the run at once.
// Taps are in the system's screen coordinates, turned against the game's with orientation 1.
TEST_F(HeadlessProgram, MenuCreditsAndExitOnEveryScreenShape)
{
    struct Case {
        const char* options;
        const char* credits;
        const char* exit;
        int stored; // the orientation in the preferences file; -1: no file
    } cases[] = {
        {"", "120 190", "120 286", -1},                 // portrait
        {"--screen 320x240", "160 130", "160 206", -1}, // landscape
        {"--orientation 1", "109 160", "33 160", -1},   // the portrait device turned: the game is 320x240
        {"", "131 160", "204 160", 1},                  // the player's choice: 320x240 on the mirrored mode
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.options) + " stored " + std::to_string(c.stored));
        std::remove(data.File("trvprefs.sav").c_str());
        if (c.stored >= 0)
            data.Write("trvprefs.sav", PrefsFile(uint8_t(c.stored)));
        work.Write("s.txt", "frames 5\nshot " + work.File("menu.png") + "\ntap " + c.credits + "\nframes 5\nshot " +
                                work.File("credits.png") +
                                "\ntap 100 100\nframes 2\ntap 100 100\nframes 2\ntap 100 100\nframes 5\nshot " +
                                work.File("back.png") + "\ntap " + c.exit + "\nframes 5\nshot " + work.File("after.png") +
                                "\n");
        std::remove(work.File("after.png").c_str());
        Outcome run = RunProgram(work, options + " " + c.options + " --check-repaint --script " + work.File("s.txt"));
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.out, "");
        const std::string menu = work.Read("menu.png");
        ASSERT_GT(menu.size(), 1000u);
        EXPECT_TRUE(work.Read("credits.png") != menu) << "the credits did not show";
        EXPECT_TRUE(work.Read("back.png") == menu) << "the menu did not come back as it was";
        const TestSupport::ShownWindows atMenu = TestSupport::ReadShownWindows(work.File("menu.png")),
                                        credits = TestSupport::ReadShownWindows(work.File("credits.png")),
                                        back = TestSupport::ReadShownWindows(work.File("back.png"));
        EXPECT_TRUE(atMenu.Shows("/Main/MainMenu")) << atMenu.listing;
        EXPECT_TRUE(credits.Shows("/Main/CreditsWnd") && !credits.Shows("/Main/MainMenu")) << credits.listing;
        EXPECT_TRUE(back.Shows("/Main/MainMenu") && !back.Shows("/Main/CreditsWnd")) << back.listing;
        EXPECT_FALSE(Plat::FileExists(work.File("after.png").c_str())) << "the run went on after Exit";
        if (c.stored >= 0) {
            EXPECT_EQ(data.Read("trvprefs.sav"), PrefsFile(uint8_t(c.stored))) << "the orientation was not kept";
        }
    }
}

} // namespace

namespace {

// The desktop program never runs unseen: without a display it says so and stops.
TEST_F(HeadlessProgram, DesktopProgramWithoutADisplaySaysSoAndExitsWithOne)
{
    const std::string program = TestSupport::BinDir() + "/tarnvale";
    if (!Plat::FileExists(program.c_str()))
        GTEST_SKIP() << "built without SDL";
    const Outcome run = RunProgram(work, options, "tarnvale", kNoDisplay);
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("no display"), std::string::npos) << run.err;
    EXPECT_FALSE(Plat::FileExists(data.File("trvInitTest.sav").c_str())) << "the program must not start";
}

} // namespace
