// The whole game from the main menu in the headless program, on the portrait and on the
// landscape screen: the scripts beside this file play three roads in turn over one fresh data
// folder, each a run of the program of its own.
//   road 1: a new game in the first slot, two turns, Quit game, Resume game now offered;
//   road 2: a new game in the second slot picked on the chooser, an attack won on the battle
//           screen, the turn after it, Quit game;
//   road 3: Resume game, the second game picked on the chooser, its map as it was left.
// Every shot is held against a full repaint of the same state (the runner's --check-repaint).
// The shots stay in playthrough/<size>/ of the tests' folder, the data folder in data/ there.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/Paths.h"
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
        const TestSupport::ShotArea map = Difference("r2-14-turn3.png", "r3-04-map.png");
        EXPECT_TRUE(map.width >= 0 && map.width <= 62 && map.height <= 62)
            << "Resume did not give the same turn back: " << map.width << " x " << map.height;
    }

    // Runs the road's script in the output folder: exit code 0 (so no shot differed from its
    // full repaint), no message box, every shot written and each a new picture.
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
