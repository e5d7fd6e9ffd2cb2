// The whole game from the main menu in the headless program, on the portrait and on the
// landscape screen: the scripts beside this file play three roads in turn over one fresh data
// folder, each a run of the program of its own.
//   road 1: a new game in the first slot, two turns, Quit game, Resume game now offered;
//   road 2: a new game in the second slot picked on the chooser, an attack won on the battle
//           screen, the turn after it, Quit game;
//   road 3: Resume game, the second game picked on the chooser, its map as it was left.
// Every frame is held against a full repaint of the same state (the runner's --check-repaint-frames)
// and must be the screen it stands for, told from the windows listed beside it, so that a
// tap that misses its button fails the road.
// The shots stay in playthrough/<size>/ of the tests' folder, the data folder in data/ there.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/Paths.h"
#include "tests/support/ResumeCheck.h"
#include "tests/support/ShotScreen.h"
#include "tests/support/Shots.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The files a script's shot lines write, in order.
std::vector<std::string> ShotsOf(const std::string& script)
{
    std::vector<std::string> shots;
    std::istringstream in(script);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string command, file;
        if (words >> command >> file && command == "shot")
            shots.push_back(file);
    }
    return shots;
}

using TestSupport::Screen;

const Screen kMainMenu{"/Main/MainMenu"};
const Screen kNewGame{"/Map/NewGameWnd"};
const Screen kMap{"CMapView", "MapTopPanel"}; // the human's turn, nothing over the map
const Screen kEndTurnQuestion{"CMessageWnd", nullptr, "End turn"};
const Screen kReport{"ReportWnd"};

// The screen each shot of the roads stands for, on both screens; the texts name what the
// taps before it chose (the ruler's skills, the slot, the province attacked).
const std::map<std::string, Screen> kScreens{
    {"r1-01-menu", kMainMenu},
    {"r1-02-newgame", kNewGame},
    {"r1-03-player", {"/Map/MapWnd/CustPlrWnd", nullptr, "2 2 2"}},
    {"r1-04-skills", {"/Map/MapWnd/CustPlrWnd/CustSkillsWnd", nullptr, "Points left: 0"}},
    {"r1-05-player", {"/Map/MapWnd/CustPlrWnd", nullptr, "3 1 2"}},
    {"r1-06-turn1", {"CMessageWnd", nullptr, "Battle 3, builder 1, stealth 2.{br}Turn 1 begins."}},
    {"r1-07-map", kMap},
    {"r1-08-endturn", kEndTurnQuestion},
    {"r1-09-report", kReport},
    {"r1-10-turn2", kMap},
    {"r1-11-endturn", kEndTurnQuestion},
    {"r1-12-report", kReport},
    {"r1-13-turn3", kMap},
    {"r1-14-gamemenu", {"CMenuWnd", "/Map/MapWnd"}},
    {"r1-15-quit", {"CMessageWnd", nullptr, "Do you really want to stop playing now?"}},
    {"r1-16-menu", kMainMenu},
    {"r2-01-newgame", kNewGame},
    {"r2-02-chooser", {"/Main/PickSlotWnd", nullptr, "Slot 2"}},
    {"r2-03-player", {"/Map/MapWnd/CustPlrWnd", nullptr, "2 2 2"}},
    {"r2-04-map", kMap},
    {"r2-05-endturn", kEndTurnQuestion},
    {"r2-06-report", kReport},
    {"r2-07-mapprefs", {"/Map/MapWnd/MapPrefsWnd"}},
    {"r2-08-attack", {"MapBtlAttackWnd", nullptr, "Attack {s1}Hollowmere{/s1}?"}},
    {"r2-09-endturn", kEndTurnQuestion},
    {"r2-10-deploy", {"MapBattleWnd", "Start"}}, // Start goes once the troops are placed
    {"r2-11-round", {"MapBattleWnd", nullptr, nullptr, "Start"}},
    {"r2-12-results", {"BattleResultsWnd", nullptr, "Victory!"}},
    {"r2-13-report", kReport},
    {"r2-14-turn3", kMap},
    {"r2-15-menu", kMainMenu},
    {"r3-01-slot1", {"/Main/PickSlotWnd", nullptr, "Battle 3, builder 1, stealth 2"}},
    {"r3-02-slot2", {"/Main/PickSlotWnd", nullptr, "Battle 2, builder 2, stealth 2"}},
    {"r3-03-turn3", {"CMessageWnd", nullptr, "Battle 2, builder 2, stealth 2.{br}Turn 3 begins."}},
    {"r3-04-map", kMap},
};

class PlayThrough : public ::testing::Test {
protected:
    void Play(const std::string& size)
    {
        m_size = size;
        m_out = fs::current_path() / "playthrough" / size;
        fs::remove_all(m_out);
        fs::create_directories(m_out / "data");
        for (const char* pack : {"base.pak", "scenarios.pak"})
            ASSERT_TRUE(fs::copy_file(TestSupport::BinDir() + "/Data/" + pack, m_out / "data" / pack)) << pack;

        ASSERT_NO_FATAL_FAILURE(Road(1));
        EXPECT_TRUE(HasSlot(0)) << "the first game is saved in the first slot";
        EXPECT_FALSE(HasSlot(1));
        // Only Resume game's row of the menu changed: it can be chosen now.
        const TestSupport::ShotArea menu = Difference("r1-01-menu.png", "r1-16-menu.png");
        EXPECT_TRUE(menu.width > 0 && menu.height > 0 && menu.height <= 16)
            << "the menu changed in " << menu.width << " x " << menu.height;

        ASSERT_NO_FATAL_FAILURE(Road(2));
        EXPECT_TRUE(HasSlot(0)) << "the first game is kept";
        EXPECT_TRUE(HasSlot(1)) << "the second game is saved in the second slot";
        EXPECT_FALSE(HasSlot(2));

        ASSERT_NO_FATAL_FAILURE(Road(3));
        EXPECT_TRUE(HasSlot(0) && HasSlot(1)) << "resuming keeps both games";
        EXPECT_FALSE(HasSlot(2));
        // The same turn, panels and map as road 2 left them; only the selected province may
        // have blinked to another shade.
        EXPECT_TRUE(TestSupport::SameMapBack((m_out / "r2-14-turn3.png").string(), (m_out / "r3-04-map.png").string()));
    }

    // Runs the road's script in the output folder: exit code 0 (so no shot differed from its
    // full repaint), no message box, every shot written, each a new picture and the screen it
    // stands for; the road stops at the first screen not reached.
    void Road(int n)
    {
        SCOPED_TRACE("road " + std::to_string(n) + " on " + m_size);
        const std::string program = TestSupport::BinDir() + "/tarnvale-headless";
        ASSERT_TRUE(fs::exists(program)) << program << " is not built";
        const std::string script =
            TestSupport::SourceDir() + "/tests/playthrough/" + m_size + "/road" + std::to_string(n) + ".txt";
        const std::vector<std::string> shots = ShotsOf(ReadFile(script));
        ASSERT_FALSE(shots.empty()) << script;
        const std::string road = "road" + std::to_string(n);
        const std::string command = "cd '" + m_out.string() + "' && '" + program + "' --data data --screen " + m_size +
                                    " --check-repaint-frames --script '" + script + "' >" + road + ".out 2>" + road + ".err";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFile(m_out / (road + ".err"));
        const std::string out = ReadFile(m_out / (road + ".out"));
        EXPECT_EQ(out.find("box:"), std::string::npos) << out;
        for (const std::string& shot : shots) {
            const std::string picture = ReadFile(m_out / shot);
            ASSERT_GT(picture.size(), 1000u) << shot << " was not written";
            EXPECT_NE(picture, m_last) << shot << " shows nothing new";
            m_last = picture;
            const auto screen = kScreens.find(shot.substr(0, shot.rfind('.')));
            ASSERT_NE(screen, kScreens.end()) << shot << " stands for no known screen";
            ASSERT_TRUE(TestSupport::ShotShows((m_out / shot).string(), screen->second));
        }
    }

    bool HasSlot(int n) const
    {
        char name[32];
        std::snprintf(name, sizeof name, "trvsave%02d.sav", n);
        return fs::exists(m_out / "data" / name);
    }

    TestSupport::ShotArea Difference(const std::string& a, const std::string& b) const
    {
        return TestSupport::DifferenceSize(TestSupport::ReadShot((m_out / a).string()),
                                           TestSupport::ReadShot((m_out / b).string()));
    }

    std::string m_size;
    fs::path m_out;
    std::string m_last; // the road's shot before, across the roads
};

} // namespace

TEST_F(PlayThrough, Portrait240x320) { Play("240x320"); }

TEST_F(PlayThrough, Landscape320x240) { Play("320x240"); }
