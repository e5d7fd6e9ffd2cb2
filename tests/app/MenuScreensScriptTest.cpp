// The main menu's preferences and hall of fame in the headless program, driven by a script
// on every screen shape: each opens, shows what it should, and gives the menu back as it
// was. The hall of fame holds one stored result of the first mission. Each shot is checked
// to show its screen by the windows the program lists beside it, so that a tap that misses
// fails the run.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/PathMgr.h"
#include "platform/Platform.h"
#include "platform/headless/Headless.h"
#include "tests/support/Paths.h"
#include "tests/support/ShownWindows.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPack.h"
#include "world/HallOfFame.h"

namespace {

// Runs the built tarnvale-headless; its exit code.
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

// One result of "The Border March" at Normal, in the table file the program reads.
void StoreResult(const TestSupport::TempDir& data)
{
    data.UseAsDataDir();
    auto* e = new CHofEntry;
    e->missionPath = "/Scenarios/scenario01/Mission001";
    e->missionTitle = "The Border March";
    e->name = "Aldric";
    e->secondName = "Aldric";
    e->difficulty = 1;
    e->turn = 23;
    e->mapProvinces = 10;
    e->owned = 10;
    e->victories = 5;
    e->battleSkill = 3;
    e->experience = 900;
    CHallOfFame::GetTable(1).Append(e);
    CHallOfFame::SaveTable(1);
    CHallOfFame::Release();
    Plat::SetDataDirOverride(nullptr);
}

struct Shape {
    const char* options;
    // Taps in the system's screen coordinates.
    const char *preferences, *cancel, *hallOfFame, *details, *nextPage, *exit, *back;
};

class MenuScreensScript : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TestSupport::CopyBuiltPacks(data));
        StoreResult(data);
        ASSERT_FALSE(data.Read("trvhof1.sav").empty());
    }
    TestSupport::TempDir data;
    TestSupport::TempDir work;
};

} // namespace

TEST_F(MenuScreensScript, PreferencesAndHallOfFameOnEveryShape)
{
    const Shape shapes[] = {
        {"", "120 262", "172 297", "120 238", "222 59", "124 300", "188 300", "191 300"},
        {"--screen 320x240", "160 187", "246 217", "160 168", "298 50", "124 230", "268 228", "269 224"},
        // The portrait device turned: the game is 320x240, taps turn with it.
        {"--orientation 1", "52 160", "22 246", "71 160", "189 298", "9 124", "11 268", "15 269"},
    };
    int n = 0;
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.options);
        const std::string tag = std::to_string(n++);
        auto shot = [&](const std::string& name) { return "shot " + work.File(name + tag + ".png") + "\n"; };
        std::string script = "frames 5\n" + shot("menu");
        script += std::string("tap ") + s.preferences + "\nframes 5\n" + shot("prefs");
        script += std::string("tap ") + s.cancel + "\nframes 5\n" + shot("back");
        script += std::string("tap ") + s.hallOfFame + "\nframes 5\n" + shot("hof");
        script += std::string("tap ") + s.details + "\nframes 5\n" + shot("details");
        for (int i = 0; i < 3; ++i)
            script += std::string("tap ") + s.nextPage + "\nframes 3\n";
        script += "frames 2\n" + shot("page4");
        script += std::string("tap ") + s.exit + "\nframes 5\n" + shot("closed");
        script += std::string("tap ") + s.back + "\nframes 5\n" + shot("end");
        work.Write("s.txt", script);
        EXPECT_EQ(RunProgram(work, "--data " + data.Path() + " " + s.options + " --check-repaint --script " + work.File("s.txt")), 0)
            << work.Read("err.txt");
        const std::string menu = work.Read("menu" + tag + ".png");
        ASSERT_GT(menu.size(), 1000u);
        for (const char* name : {"prefs", "hof", "details", "page4"})
            EXPECT_TRUE(work.Read(name + tag + ".png") != menu) << name << " did not show";
        EXPECT_TRUE(work.Read("details" + tag + ".png") != work.Read("hof" + tag + ".png"));
        EXPECT_TRUE(work.Read("page4" + tag + ".png") != work.Read("details" + tag + ".png"));
        EXPECT_TRUE(work.Read("back" + tag + ".png") == menu) << "the preferences did not give the menu back";
        EXPECT_TRUE(work.Read("end" + tag + ".png") == menu) << "the hall of fame did not give the menu back";
        auto shown = [&](const char* name) { return TestSupport::ReadShownWindows(work.File(name + tag + ".png")); };
        for (const char* name : {"menu", "back", "end"}) {
            const TestSupport::ShownWindows w = shown(name);
            EXPECT_TRUE(w.OnTop("/Main/MainMenu")) << name << ":\n" << w.listing;
        }
        const TestSupport::ShownWindows prefs = shown("prefs"), hof = shown("hof"), details = shown("details"),
                                        page4 = shown("page4"), closed = shown("closed");
        EXPECT_TRUE(prefs.OnTop("/Map/MapWnd/GamePrefsWnd") && !prefs.Shows("/Main/MainMenu")) << prefs.listing;
        // The stored result in the first row; its details on their first page, then the last.
        auto says = [](const TestSupport::ShownWindows& w, const char* name, const char* text) {
            for (const TestSupport::ShownWindow& one : w.windows)
                if ((one.path == name || one.className == name) && one.text == text)
                    return true;
            return false;
        };
        EXPECT_TRUE(hof.OnTop("/Main/HallOfFameWnd") && !hof.Shows("/Map/MapWnd/VictoryWnd") &&
                    says(hof, "EPlrName", "1. Aldric"))
            << hof.listing;
        EXPECT_TRUE(details.OnTop("/Map/MapWnd/VictoryWnd") && says(details, "ScrStat", "1 / 4") &&
                    says(details, "RtTurns", "Turns played: 23"))
            << details.listing;
        // The statistics name whose game they show, on their title tab, as after the game.
        EXPECT_TRUE(says(details, "CGameStatsWnd", "Aldric")) << details.listing;
        EXPECT_TRUE(page4.OnTop("/Map/MapWnd/VictoryWnd") && says(page4, "ScrStat", "4 / 4") &&
                    says(page4, "RtVictNum", "Victories: 5"))
            << page4.listing;
        EXPECT_TRUE(closed.OnTop("/Main/HallOfFameWnd") && !closed.Shows("/Map/MapWnd/VictoryWnd")) << closed.listing;
        // For people to look at.
        std::filesystem::create_directories("shots");
        for (const char* name : {"menu", "prefs", "hof", "details", "page4", "end"})
            std::filesystem::copy_file(work.File(name + tag + ".png"), std::string("shots/app-") + name + tag + ".png",
                                       std::filesystem::copy_options::overwrite_existing);
    }
}
