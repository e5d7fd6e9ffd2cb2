// Games played to their end in the headless program, driven by scripts, in portrait and in
// landscape. The defeat is real: a human who only ends turns on the first mission at Expert,
// with quick battles and neither confirmations nor turn reports, declining every defence and
// every offer of volunteers, holds out until the computer player besieges the last castle on
// its 95th turn; the lost siege ends the turn loop: the defeat window, its statistics, the
// slot's save gone, the menu. A won game cannot be scripted in a sensible length, so the
// victory comes from the map screen's test key: a game left and resumed, 'F', the victory
// window and its statistics, a name typed on the keyboard, the hall of fame with it, the menu.
// Each shot must be the screen it stands for, told from the windows listed beside it.
// The shots stay in shots/game-end/ under the tests' working folder for people to look at.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/Platform.h"
#include "tests/support/Paths.h"
#include "tests/support/ShotScreen.h"
#include "tests/support/Shots.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPack.h"

namespace {

struct Point2 {
    int x, y;
};

// Taps in screen pixels. Defence Cancel and the result's close are tapped after every
// ended turn: the first also declines volunteers (their window's No lies under it in both
// sizes); with no such window up they fall on the map and its panels, where they only select.
struct Taps {
    Point2 newGame, difficultyUp, start, setUpOk, turnMessage, menu, mapPrefs, quickBattles, confirmations, reports,
        prefsOk, endTurn, defenceCancel, resultClose, defenceOk, endMessage, nextPage, endExit, clear, keyV, keyE,
        keyR, keyA, nameOk, fameOk, quitGame, questionOk, resume;
};

const Taps kPortrait{{120, 118}, {224, 196}, {186, 306}, {197, 302}, {120, 160}, {9, 10},    {120, 169},
                     {27, 95},   {27, 143},  {27, 191},  {40, 240},  {180, 12},  {155, 248}, {170, 100},
                     {120, 252}, {120, 160}, {124, 300}, {188, 300}, {190, 117}, {92, 210},  {51, 176},
                     {69, 176},  {31, 193},  {56, 300},  {188, 300}, {120, 223}, {75, 201},  {120, 142}};
const Taps kLandscape{{160, 73},  {228, 147}, {266, 226}, {272, 224}, {160, 120}, {228, 12},  {245, 117},
                      {97, 34},   {97, 82},   {97, 130},  {137, 221}, {268, 32},  {234, 222}, {160, 120},
                      {160, 220}, {160, 120}, {124, 220}, {268, 220}, {268, 79},  {132, 169}, {98, 134},
                      {115, 134}, {74, 152},  {56, 222},  {268, 220}, {245, 162}, {62, 118},  {160, 91}};

using TestSupport::Screen;

const Screen kMainMenu{"/Main/MainMenu"};
const Screen kMap{"CMapView", "MapTopPanel"}; // the human's turn, nothing over the map
const char* const kDefeat = "/Map/MapWnd/DefeatWnd";
const char* const kVictory = "/Map/MapWnd/VictoryWnd";

struct Shape {
    const char* name;
    const char* screen;
    const Taps& taps;
};
const Shape kShapes[] = {{"Portrait", "240x320", kPortrait}, {"Landscape", "320x240", kLandscape}};

// The turns the passive human ends before the siege of the last castle comes.
constexpr int kTurnsBeforeSiege = 94;
const char* const kSave = "trvsave00.sav";
const char* const kTypedName = "vera";

class GameEndScript : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TestSupport::CopyBuiltPacks(m_data));
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_shots = std::filesystem::absolute("shots/game-end/" + std::string(info->name())).lexically_normal();
        std::filesystem::remove_all(m_shots);
        std::filesystem::create_directories(m_shots);
    }

    const Taps& T() const { return kShapes[GetParam()].taps; }

    // The script is written in the order of these calls.
    void Tap(Point2 p, int frames = 6)
    {
        m_script += "tap " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
        Frames(frames);
    }
    void Frames(int n) { m_script += "frames " + std::to_string(n) + "\n"; }
    void Shot(const std::string& name, const Screen& screen)
    {
        char number[8];
        std::snprintf(number, sizeof number, "%02zu-", m_names.size() + 1);
        m_names.push_back(m_shots / (number + name + ".png"));
        m_screens.push_back(screen);
        m_script += "shot " + m_names.back() + "\n";
    }
    bool Saved(const char* file) const { return Plat::FileExists(m_data.File(file).c_str()); }

    // Runs the script so far on this test's data folder: exit code 0 and no message box.
    void Run(const std::string& options = "")
    {
        m_data.Write("script.txt", m_script);
        m_script.clear();
        const std::string program = TestSupport::BinDir() + "/tarnvale-headless";
        ASSERT_TRUE(Plat::FileExists(program.c_str())) << program << " is not built";
        const std::string command = program + " --data " + m_data.Path() + " --screen " + kShapes[GetParam()].screen +
                                    " " + options + " --check-repaint-frames --script " + m_data.File("script.txt") + " >" +
                                    m_data.File("out.txt") + " 2>" + m_data.File("err.txt");
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << m_data.Read("err.txt");
        EXPECT_EQ(m_data.Read("out.txt").find("box:"), std::string::npos) << m_data.Read("out.txt");
    }

    // Every shot was written, shows something the one before did not and is the screen it
    // stands for; the first screen not reached ends the check.
    void CheckShots() const
    {
        std::string before;
        for (size_t i = 0; i < m_names.size(); ++i) {
            const std::string& name = m_names[i];
            const std::string shot = ReadFile(name);
            ASSERT_GT(shot.size(), 1000u) << name;
            EXPECT_TRUE(shot != before) << name << " shows nothing new";
            before = shot;
            ASSERT_TRUE(TestSupport::ShotShows(name, m_screens[i]));
        }
    }
    // How much of the screen changed between two of the shots (numbered from 1).
    TestSupport::ShotArea Changed(size_t a, size_t b) const
    {
        return TestSupport::DifferenceSize(TestSupport::ReadShot(m_names.at(a - 1)),
                                           TestSupport::ReadShot(m_names.at(b - 1)));
    }
    static std::string ReadFile(const std::string& path)
    {
        std::string bytes;
        if (FILE* f = std::fopen(path.c_str(), "rb")) {
            char buffer[4096];
            for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
                bytes.append(buffer, n);
            std::fclose(f);
        }
        return bytes;
    }

    // The end window (`window`): its text, statistics pages 1 to 4 (the first names the
    // game's difficulty), Exit.
    void EndPages(const char* window, const char* difficulty)
    {
        static const char* const pageTexts[] = {nullptr, "Treasury at the end", "Army at the end", "Units lost"};
        Tap(T().endMessage);
        Shot("statistics-1", {window, nullptr, difficulty});
        for (int page = 2; page <= 4; ++page) {
            Tap(T().nextPage);
            Shot("statistics-" + std::to_string(page), {window, nullptr, pageTexts[page - 1]});
        }
        Tap(T().endExit, 10);
    }

    TestSupport::TempDir m_data;
    std::filesystem::path m_shots;
    std::vector<std::string> m_names;
    std::vector<Screen> m_screens; // what each of m_names must show
    std::string m_script;
};

TEST_P(GameEndScript, APassiveHumanIsConquered)
{
    const Taps& t = T();
    Frames(5);
    Shot("menu-start", kMainMenu);
    Tap(t.newGame);
    Tap(t.difficultyUp);
    Tap(t.difficultyUp);
    Shot("expert", {"/Map/NewGameWnd", nullptr, "Expert"});
    Tap(t.start, 10);
    Tap(t.setUpOk, 10);
    Tap(t.turnMessage, 10);
    Tap(t.menu);
    Tap(t.mapPrefs, 10);
    for (Point2 option : {t.quickBattles, t.confirmations, t.reports})
        Tap(option, 3);
    Shot("map-preferences", {"/Map/MapWnd/MapPrefsWnd"});
    const std::string prefsShot = m_names.back();
    Tap(t.prefsOk, 10);
    Shot("turn-1", kMap);
    for (int turn = 1; turn <= kTurnsBeforeSiege; ++turn) {
        Tap(t.endTurn, 40);
        Tap(t.defenceCancel, 10);
        Tap(t.resultClose, 10);
        if (turn % 35 == 0)
            Shot("turn-" + std::to_string(turn + 1), kMap);
    }
    Tap(t.endTurn, 40);
    Shot("siege", {"MapBtlDefendWnd"});
    Tap(t.defenceOk, 10);
    Shot("siege-lost", {"BattleResultsWnd", nullptr, "Defeat"});
    Tap(t.resultClose, 10);
    Shot("defeat", {kDefeat, nullptr, "The border march is lost."});
    EndPages(kDefeat, "Difficulty: Expert");
    Shot("menu", kMainMenu);
    Run();
    // The options as their taps set them: the blind taps after each turn would close a
    // report or a confirmation left on.
    const TestSupport::ShownWindows prefs = TestSupport::ReadShownWindows(prefsShot);
    for (const auto& [box, state] : {std::pair{"CbQuickBtls", "checked"}, {"CbConfirms", "unchecked"},
                                     {"CbReport", "unchecked"}}) {
        const TestSupport::ShownWindow* w = prefs.Find(box);
        EXPECT_TRUE(w && w->detail == state) << box << " is not " << state << ":\n" << prefs.listing;
    }
    EXPECT_FALSE(Saved(kSave)) << "the save of a lost game stays";
    CheckShots();
    // The menu as the program started: nothing left to resume.
    const TestSupport::ShotArea menu = Changed(1, m_names.size());
    EXPECT_TRUE(menu.width == 0 && menu.height == 0) << "the menu changed in " << menu.width << " x " << menu.height;
}

TEST_P(GameEndScript, TheTestKeyWinsAResumedGame)
{
    const Taps& t = T();
    Frames(5);
    Tap(t.newGame);
    Tap(t.start, 10);
    Tap(t.setUpOk, 10);
    Tap(t.turnMessage, 10);
    Shot("turn-1", kMap);
    Tap(t.menu);
    Tap(t.quitGame);
    Tap(t.questionOk, 10);
    Shot("menu-with-resume", kMainMenu);
    Run();
    ASSERT_TRUE(Saved(kSave)) << "quitting the game lost its save";

    Frames(5);
    Tap(t.resume, 10);
    Tap(t.turnMessage, 10);
    Shot("resumed", kMap);
    m_script += "char F\n";
    Frames(10);
    Shot("victory", {kVictory, nullptr, "The border march has one lord."});
    EndPages(kVictory, "Difficulty: Normal");
    Shot("player-name", {"/Main/PlayerNameWnd"});
    for (Point2 key : {t.clear, t.keyV, t.keyE, t.keyR, t.keyA})
        Tap(key);
    // The whole name: the offered one cleared, not kept in front of the typed letters.
    Shot("name-typed", {.onTop = "/Main/PlayerNameWnd", .text = kTypedName, .textWindow = "Name"});
    Tap(t.nameOk, 10);
    Shot("hall-of-fame", {.onTop = "/Main/HallOfFameWnd", .text = "1. vera", .textWindow = "EPlrName"});
    Tap(t.fameOk, 10);
    Shot("menu", kMainMenu);
    Run("--debug-keys");
    EXPECT_FALSE(Saved(kSave)) << "the won game's save stays";
    bool named = false;
    for (const char* table : {"trvhof0.sav", "trvhof1.sav", "trvhof2.sav", "trvhof3.sav"})
        named = named || m_data.Read(table).find(kTypedName) != std::string::npos;
    EXPECT_TRUE(named) << "no hall-of-fame table holds the typed name";
    CheckShots();
    // Back on the menu, only Resume game's row changed: greyed again.
    const TestSupport::ShotArea menu = Changed(2, m_names.size());
    EXPECT_TRUE(menu.width > 0 && menu.height > 0 && menu.height <= 16)
        << "the menu changed in " << menu.width << " x " << menu.height;
}

INSTANTIATE_TEST_SUITE_P(Shapes, GameEndScript, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) { return kShapes[info.param].name; });

} // namespace
