// The new game's front end in the headless program, driven by a script on every screen shape:
// the menu's New game, the scenario selection, another mission, its author's page, two human
// players, and Menu back to the main menu as it was. Each shot is checked to show its screen
// by the windows the program lists beside it, so that a tap that misses fails the run.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/Platform.h"
#include "tests/support/Paths.h"
#include "tests/support/ShownWindows.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPack.h"

namespace {

int RunProgram(const TestSupport::TempDir& work, const std::string& options)
{
    const std::string program = TestSupport::BinDir() + "/tarnvale-headless";
    if (!Plat::FileExists(program.c_str())) {
        ADD_FAILURE() << program << " is not built";
        return -1;
    }
    const std::string command = program + " " + options + " >" + work.File("out.txt") + " 2>" + work.File("err.txt");
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Point2 {
    int x, y;
};

// Taps in the game's coordinates, in the order the script makes them.
struct Taps {
    Point2 newGame, select, fourBanners, author, close, ok, moreHumans, menu;
};

const Taps kPortrait{{120, 118}, {208, 150}, {80, 269}, {186, 171}, {188, 287}, {196, 241}, {224, 220}, {59, 299}};
const Taps kLandscape{{160, 73}, {260, 94}, {60, 96}, {270, 155}, {265, 206}, {70, 175}, {228, 172}, {57, 219}};

} // namespace

TEST(NewGameScript, FromTheMenuThroughTheChooserAndBackOnEveryShape)
{
    struct Shape {
        const char* options;
        const Taps& taps;
        bool turned; // the portrait device turned: the game is 320x240, taps turn with it
    } shapes[] = {
        {"", kPortrait, false}, {"--screen 320x240", kLandscape, false}, {"--orientation 1", kLandscape, true}};
    TestSupport::TempDir data, work;
    ASSERT_TRUE(TestSupport::CopyBuiltPacks(data));
    int n = 0;
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.options);
        const std::string tag = std::to_string(n++);
        auto tap = [&](Point2 p) {
            const Point2 q = s.turned ? Point2{239 - p.y, p.x} : p;
            return "tap " + std::to_string(q.x) + " " + std::to_string(q.y) + "\nframes 6\n";
        };
        auto shot = [&](const std::string& name) { return "shot " + work.File(name + tag + ".png") + "\n"; };
        std::string script = "frames 5\n" + shot("menu");
        script += tap(s.taps.newGame) + shot("newgame");
        script += tap(s.taps.select) + shot("select");
        script += tap(s.taps.fourBanners) + shot("four");
        script += tap(s.taps.author) + shot("author");
        script += tap(s.taps.close) + tap(s.taps.ok) + tap(s.taps.moreHumans) + shot("hotseat");
        script += tap(s.taps.menu) + shot("end");
        work.Write("s.txt", script);
        EXPECT_EQ(RunProgram(work, "--data " + data.Path() + " " + s.options + " --check-repaint --script " + work.File("s.txt")), 0)
            << work.Read("err.txt");
        const std::string menu = work.Read("menu" + tag + ".png");
        ASSERT_GT(menu.size(), 1000u);
        auto shown = [&](const char* name) { return TestSupport::ReadShownWindows(work.File(name + tag + ".png")); };
        // The window of that path or class shows the text.
        auto says = [](const TestSupport::ShownWindows& w, const char* name, const char* text) {
            const TestSupport::ShownWindow* found = w.Find(name);
            return found && found->text == text;
        };
        const TestSupport::ShownWindows atMenu = shown("menu"), newGame = shown("newgame"), select = shown("select"),
                                        four = shown("four"), author = shown("author"), hotseat = shown("hotseat"),
                                        end = shown("end");
        EXPECT_TRUE(atMenu.OnTop("/Main/MainMenu")) << atMenu.listing;
        EXPECT_TRUE(newGame.OnTop("/Map/NewGameWnd") && !newGame.Shows("/Map/NewGameWnd/SelScenarioWnd") &&
                    says(newGame, "RtMissionName", "The Border March"))
            << newGame.listing;
        EXPECT_TRUE(select.OnTop("/Map/NewGameWnd/SelScenarioWnd") && says(select, "RtMission", "The Border March"))
            << select.listing;
        EXPECT_TRUE(four.OnTop("/Map/NewGameWnd/SelScenarioWnd") && says(four, "RtMission", "Four Banners") &&
                    says(four, "RtPlayers", "Players: 4"))
            << four.listing;
        EXPECT_TRUE(author.OnTop("/Map/NewGameWnd/SelScenarioWnd/MissionDescrWnd")) << author.listing;
        // The author's page closed, the mission taken, then a second human and the hot seat mode.
        EXPECT_TRUE(hotseat.OnTop("/Map/NewGameWnd") && !hotseat.Shows("/Map/NewGameWnd/SelScenarioWnd") &&
                    says(hotseat, "RtMissionName", "Four Banners") && says(hotseat, "ScrHumans", "2") &&
                    says(hotseat, "ScrMPMode", "Hotseat"))
            << hotseat.listing;
        EXPECT_TRUE(end.OnTop("/Main/MainMenu") && !end.Shows("/Map/NewGameWnd")) << end.listing;
        const char* const steps[] = {"menu", "newgame", "select", "four", "author", "hotseat"};
        for (int i = 1; i < 6; ++i)
            EXPECT_TRUE(work.Read(steps[i] + tag + ".png") != work.Read(steps[i - 1] + tag + ".png"))
                << steps[i] << " did not show";
        EXPECT_TRUE(work.Read("hotseat" + tag + ".png") != work.Read("newgame" + tag + ".png"));
        EXPECT_TRUE(work.Read("end" + tag + ".png") == menu) << "Menu did not give the menu back";
        // For people to look at.
        std::filesystem::create_directories("shots");
        for (const char* name : {"newgame", "select", "four", "author", "hotseat"})
            std::filesystem::copy_file(work.File(name + tag + ".png"),
                                       std::string("shots/app-newgame-") + name + tag + ".png",
                                       std::filesystem::copy_options::overwrite_existing);
    }
}
