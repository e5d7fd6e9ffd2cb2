// Every frame of scripted runs held against a full repaint (the runner's
// --check-repaint-frames), in portrait and in landscape:
//   a battle won on the battle screen: a new game, the army's move to Millbrook (its own), then
//   Greywater taken, quick battles off, Hollowmere attacked and fought with Auto; the victory
//   window closed, and two frames later the map while the computer player is on the move,
//   where the taken province's flag stood;
//   a training siege with the defaults, Start, Auto, played to its end, back to the menu and
//   Exit;
//   every mission picked in turn in the new game's chooser, whose portrait rows overlap;
//   a defence lost on the battle screen: quick battles off, turns ended until the computer
//   attacks Millbrook, the defence fought with Auto and lost, the map after it;
//   a siege defended on the battle screen: that game played on until Tarnford's castle is
//   besieged, defended with Auto and won, the map after it;
//   a building finished at a turn's start: a metal mine ordered in Tarnford's castle window
//   from the province panel's castle tab, the turn ended, the next turn's notice and report
//   over the panel whose castle row gains the mine;
//   a hot seat of two humans: Aldric takes Greywater, then attacks Morwen's Hollowmere and
//   the two fight it out on the battle screen with Auto; every new turn's banner up to the
//   third turn over the panel that names whose turn it is;
//   orders paid one after another: Tarnford's metal mine, then from Greywater Hollowmere
//   scouted and its guards assassinated, a catapult for Tarnford and a robbery of
//   Ravenspire, the top panel's treasury held against the treasury at each of them.
// Each shot's list of shown windows tells which screen it is. The shots stay in
// shots/repaint-frames/ under the tests' working folder.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "tests/support/Paths.h"
#include "tests/support/ShotScreen.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPack.h"

namespace {

// Shots: moved (the army in Millbrook), taken (the next turn, the army in Greywater), prefs,
// deploy, victory, after (two frames after the victory window closed), menu.
const char* const kBattlePortrait = R"(frames 5
tap 120 118          # New game
frames 6
tap 186 306          # Start
frames 10
tap 197 302          # the player's Ok: the game starts
frames 10
tap 120 160          # the turn's message away
frames 10
tap 84 125           # Millbrook
frames 6
tap 200 277          # the army moves there
frames 10
shot DIR/moved.png
tap 118 96           # Greywater, nobody's
frames 6
tap 200 277          # an attack ends the turn
frames 10
tap 75 201           # yes
frames 60
tap 190 272          # the report's Ok
frames 10
shot DIR/taken.png
tap 9 10             # the in-game menu
frames 6
tap 120 174          # Map preferences: quick battles are off
frames 6
shot DIR/prefs.png
tap 53 243           # Ok
frames 6
tap 118 96           # Greywater
frames 6
tap 188 109          # Hollowmere, the computer player's
frames 6
tap 200 277          # attack
frames 10
tap 55 252           # Ok, no quick battle
frames 6
tap 75 201           # yes: the battle screen
frames 20
shot DIR/deploy.png
tap 132 192          # Start
frames 10
tap 20 220           # Auto
frames 1650
shot DIR/victory.png
tap 120 160          # the victory window away
frames 2
shot DIR/after.png
frames 58
tap 190 272          # the report's Ok
frames 10
tap 9 10             # the in-game menu
frames 6
tap 120 223          # Quit game
frames 6
tap 75 201           # yes
frames 10
shot DIR/menu.png
)";

const char* const kBattleLandscape = R"(frames 5
tap 160 73           # New game
frames 6
tap 266 226          # Start
frames 10
tap 272 224          # the player's Ok: the game starts
frames 10
tap 160 120          # the turn's message away
frames 10
tap 84 72            # Millbrook
frames 6
tap 285 206          # the army moves there
frames 10
shot DIR/moved.png
tap 118 43           # Greywater, nobody's
frames 6
tap 285 206          # an attack ends the turn
frames 10
tap 62 118           # yes
frames 60
tap 270 222          # the report's Ok
frames 10
shot DIR/taken.png
tap 228 12           # the in-game menu
frames 6
tap 245 118          # Map preferences: quick battles are off
frames 6
shot DIR/prefs.png
tap 123 224           # Ok
frames 6
tap 118 43           # Greywater
frames 6
tap 188 56           # Hollowmere, the computer player's
frames 6
tap 285 206          # attack
frames 10
tap 86 220           # Ok, no quick battle
frames 6
tap 62 118           # yes: the battle screen
frames 20
shot DIR/deploy.png
tap 102 192          # Start
frames 10
tap 131 192          # Auto
frames 1650
shot DIR/victory.png
tap 160 120          # the victory window away
frames 2
shot DIR/after.png
frames 58
tap 270 222          # the report's Ok
frames 10
tap 228 12           # the in-game menu
frames 6
tap 245 162          # Quit game
frames 6
tap 62 118           # yes
frames 10
shot DIR/menu.png
)";

// Shots: deploy, end (the menu again after the battle's end), then Exit: a shot after it is
// never taken.
const char* const kSiegePortrait = R"(frames 10
tap 120 166          # Training battle
frames 10
tap 170 280          # Start: the defaults, a siege
frames 40
shot DIR/deploy.png
tap 140 190          # the battle's Start
frames 20
tap 20 219           # Auto
frames 6000
shot DIR/end.png
tap 120 286          # Exit
frames 5
shot DIR/exit.png
)";

const char* const kSiegeLandscape = R"(frames 10
tap 160 111          # Training battle
frames 10
tap 245 195          # Start: the defaults, a siege
frames 40
shot DIR/deploy.png
tap 104 190          # the battle's Start
frames 20
tap 133 190          # Auto
frames 6000
shot DIR/end.png
tap 160 206          # Exit
frames 5
shot DIR/exit.png
)";

// Shots: chooser (the mission the preferences hold), then each mission picked: three, four,
// border. The portrait rows are 20 pixels tall 17 apart, each over the foot of the one above.
const char* const kChooserPortrait = R"(frames 5
tap 120 118          # New game
frames 6
tap 208 150          # the mission chooser
frames 6
shot DIR/chooser.png
tap 80 252           # Three Crowns
frames 6
shot DIR/three.png
tap 80 270           # Four Banners
frames 6
shot DIR/four.png
tap 80 236           # The Border March
frames 6
shot DIR/border.png
)";

const char* const kChooserLandscape = R"(frames 5
tap 160 73           # New game
frames 6
tap 260 94           # the mission chooser
frames 6
shot DIR/chooser.png
tap 60 70            # Three Crowns
frames 6
shot DIR/three.png
tap 60 96            # Four Banners
frames 6
shot DIR/four.png
tap 60 44            # The Border March
frames 6
shot DIR/border.png
)";

// Shots: attacked (the computer's attack on Millbrook), deploy, defeat, after (two frames
// after the defeat window closed). Nothing is done but ending turns: DefenceScript puts them
// between the start and the battle.
const char* const kDefenceStartPortrait = R"(frames 5
tap 120 118          # New game
frames 6
tap 186 306          # Start
frames 10
tap 197 302          # the player's Ok: the game starts
frames 10
tap 120 160          # the turn's message away
frames 10
tap 9 10             # the in-game menu
frames 6
tap 120 174          # Map preferences: quick battles are off
frames 6
tap 53 243           # Ok
frames 6
)";

const char* const kDefenceBattlePortrait = R"(shot DIR/attacked.png
tap 55 252           # Ok, no quick battle: the battle screen
frames 20
shot DIR/deploy.png
tap 132 192          # Start
frames 10
tap 20 220           # Auto
frames 300
shot DIR/defeat.png
tap 120 160          # the defeat window away
frames 2
shot DIR/after.png
)";

const char* const kDefenceStartLandscape = R"(frames 5
tap 160 73           # New game
frames 6
tap 266 226          # Start
frames 10
tap 272 224          # the player's Ok: the game starts
frames 10
tap 160 120          # the turn's message away
frames 10
tap 228 12           # the in-game menu
frames 6
tap 245 118          # Map preferences: quick battles are off
frames 6
tap 123 224          # Ok
frames 6
)";

const char* const kDefenceBattleLandscape = R"(shot DIR/attacked.png
tap 86 220           # Ok, no quick battle: the battle screen
frames 20
shot DIR/deploy.png
tap 102 192          # Start
frames 10
tap 131 192          # Auto
frames 300
shot DIR/defeat.png
tap 160 120          # the defeat window away
frames 2
shot DIR/after.png
)";

// Played on from the end of the defence's script. Shots: besieged (the computer's siege of
// Tarnford's castle), siege, victory, won (two frames after the victory window closed: the map
// with the next turn's report).
const char* const kDefendedSiegePortrait = R"(shot DIR/besieged.png
tap 120 252          # Ok, no quick battle: the battle screen
frames 20
shot DIR/siege.png
tap 132 192          # Start
frames 10
tap 20 220           # Auto
frames 1680
shot DIR/victory.png
tap 120 160          # the victory window away
frames 2
shot DIR/won.png
)";

const char* const kDefendedSiegeLandscape = R"(shot DIR/besieged.png
tap 160 217          # Ok, no quick battle: the battle screen
frames 20
shot DIR/siege.png
tap 102 192          # Start
frames 10
tap 131 192          # Auto
frames 1680
shot DIR/victory.png
tap 160 120          # the victory window away
frames 2
shot DIR/won.png
)";

// Shots: ordered (the castle window after the mine's confirmation), notice (the next turn's
// "Work finished"), report (the turn report after it).
const char* const kBuildingPortrait = R"(frames 5
tap 120 118          # New game
frames 6
tap 186 306          # Start
frames 10
tap 197 302          # the player's Ok: the game starts
frames 10
tap 120 160          # the turn's message away
frames 10
tap 155 218          # the castle tab: Tarnford's garrison and castle
frames 6
tap 203 224          # the castle window
frames 6
tap 117 235          # the metal mine
frames 6
tap 64 260           # Ok: it takes one turn
frames 6
shot DIR/ordered.png
tap 120 298          # the castle window away
frames 6
tap 180 12           # End turn
frames 6
tap 75 201           # yes
frames 60
shot DIR/notice.png
tap 120 160          # the notice away
frames 10
shot DIR/report.png
)";

const char* const kBuildingLandscape = R"(frames 5
tap 160 73           # New game
frames 6
tap 266 226          # Start
frames 10
tap 272 224          # the player's Ok: the game starts
frames 10
tap 160 120          # the turn's message away
frames 10
tap 268 166          # the castle tab: Tarnford's garrison and castle
frames 6
tap 285 175          # the castle window
frames 6
tap 186 170          # the metal mine
frames 6
tap 86 217           # Ok: it takes one turn
frames 6
shot DIR/ordered.png
tap 160 217          # the castle window away
frames 6
tap 268 32           # End turn
frames 6
tap 170 223          # yes
frames 60
shot DIR/notice.png
tap 160 120          # the notice away
frames 10
shot DIR/report.png
)";

// Shots: the banner of each player's turn, p1t1 (Player 1, turn 1) to p2t3, and victory.
const char* const kHotSeatPortrait = R"(frames 5
tap 120 118          # New game
frames 6
tap 224 220          # a second human
frames 6
tap 186 306          # Start
frames 10
tap 197 302          # Player 1's Ok
frames 10
tap 197 302          # Player 2's Ok: the game starts
frames 10
shot DIR/p1t1.png
tap 120 200          # the banner's Ok
frames 10
tap 84 125           # Millbrook
frames 6
tap 200 277          # the army moves there
frames 10
tap 118 96           # Greywater, nobody's
frames 6
tap 200 277          # an attack ends the turn
frames 10
tap 75 201           # yes
frames 60
shot DIR/p2t1.png
tap 120 200          # the banner's Ok
frames 10
tap 180 12           # End turn
frames 6
tap 75 201           # yes
frames 60
shot DIR/p1t2.png
tap 120 200          # the banner's Ok
frames 10
tap 190 272          # the report's Ok
frames 10
tap 118 96           # Greywater, taken
frames 6
tap 188 109          # Hollowmere, Morwen's
frames 6
tap 200 277          # attack
frames 10
tap 55 252           # Ok, no quick battle
frames 6
tap 75 201           # yes: the battle screen
frames 20
tap 120 160          # the attacker's deployment message away
frames 10
tap 132 192          # Start
frames 10
tap 120 160          # the defender's deployment message away
frames 10
tap 132 192          # Start
frames 10
tap 120 160          # the attacker's turn message away
frames 10
tap 20 220           # Auto
frames 600
tap 120 160          # the defender's turn message away
frames 10
tap 20 220           # Auto
frames 600
shot DIR/victory.png
tap 120 160          # the victory window away
frames 60
shot DIR/p2t2.png
tap 120 200          # the banner's Ok
frames 10
tap 190 272          # the report's Ok
frames 10
tap 180 12           # End turn
frames 6
tap 75 201           # yes
frames 60
shot DIR/p1t3.png
tap 120 200          # the banner's Ok
frames 10
tap 190 272          # the report's Ok
frames 10
tap 180 12           # End turn
frames 6
tap 75 201           # yes
frames 60
shot DIR/p2t3.png
)";

const char* const kHotSeatLandscape = R"(frames 5
tap 160 73           # New game
frames 6
tap 228 172          # a second human
frames 6
tap 266 226          # Start
frames 10
tap 272 224          # Player 1's Ok
frames 10
tap 272 224          # Player 2's Ok: the game starts
frames 10
shot DIR/p1t1.png
tap 160 160          # the banner's Ok
frames 10
tap 84 72            # Millbrook
frames 6
tap 285 206          # the army moves there
frames 10
tap 118 43           # Greywater, nobody's
frames 6
tap 285 206          # an attack ends the turn
frames 10
tap 62 118           # yes
frames 60
shot DIR/p2t1.png
tap 160 160          # the banner's Ok
frames 10
tap 268 32           # End turn
frames 6
tap 62 118           # yes
frames 60
shot DIR/p1t2.png
tap 160 160          # the banner's Ok
frames 10
tap 270 222          # the report's Ok
frames 10
tap 118 43           # Greywater, taken
frames 6
tap 188 56           # Hollowmere, Morwen's
frames 6
tap 285 206          # attack
frames 10
tap 86 220           # Ok, no quick battle
frames 6
tap 62 118           # yes: the battle screen
frames 20
tap 160 120          # the attacker's deployment message away
frames 10
tap 102 192          # Start
frames 10
tap 160 120          # the defender's deployment message away
frames 10
tap 102 192          # Start
frames 10
tap 160 120          # the attacker's turn message away
frames 10
tap 131 192          # Auto
frames 600
tap 160 120          # the defender's turn message away
frames 10
tap 131 192          # Auto
frames 600
shot DIR/victory.png
tap 160 120          # the victory window away
frames 60
shot DIR/p2t2.png
tap 160 160          # the banner's Ok
frames 10
tap 270 222          # the report's Ok
frames 10
tap 268 32           # End turn
frames 6
tap 62 118           # yes
frames 60
shot DIR/p1t3.png
tap 160 160          # the banner's Ok
frames 10
tap 270 222          # the report's Ok
frames 10
tap 268 32           # End turn
frames 6
tap 62 118           # yes
frames 60
shot DIR/p2t3.png
)";

// Shots: mine and catapult (the castle window after each order), scouted and assassinated
// (each result window), each of them with the order's window before its Ok (NAME-asked),
// robbery (the end-turn question it asks before it is paid), robbed (its result at the next
// turn).
const char* const kOrdersPortrait = R"(frames 5
tap 120 118          # New game
frames 6
tap 186 306          # Start
frames 10
tap 197 302          # the player's Ok: the game starts
frames 10
tap 120 160          # the turn's message away
frames 10
tap 155 218          # the castle tab: Tarnford's garrison and castle
frames 6
tap 203 224          # the castle window
frames 6
tap 117 235          # the metal mine
frames 6
shot DIR/mine-asked.png
tap 64 260           # Ok
frames 6
shot DIR/mine.png
tap 120 298          # the castle window away
frames 6
tap 155 137          # the castle tab closed
frames 6
tap 84 125           # Millbrook
frames 6
tap 200 277          # the army moves there
frames 10
tap 118 96           # Greywater, nobody's
frames 6
tap 200 277          # an attack ends the turn
frames 10
tap 75 201           # yes
frames 60
tap 120 160          # the mine's notice away
frames 10
tap 190 272          # the report's Ok
frames 10
tap 188 109          # Hollowmere, Morwen's
frames 6
tap 155 218          # the castle tab
frames 6
tap 203 180          # Scout
frames 6
shot DIR/scout-asked.png
tap 64 232           # Ok
frames 10
shot DIR/scouted.png
tap 120 160          # the scouts' report away
frames 10
tap 203 180          # Assassinate
frames 6
shot DIR/assassinate-asked.png
tap 50 268           # Ok: one raider
frames 6
tap 75 201           # yes, the turn ends with it
frames 10
shot DIR/assassinated.png
tap 120 160          # the result away
frames 60
tap 190 272          # the report's Ok
frames 10
tap 40 75            # Tarnford
frames 6
tap 203 224          # the castle window
frames 6
tap 117 130          # a catapult
frames 6
shot DIR/catapult-asked.png
tap 64 260           # Ok
frames 6
shot DIR/catapult.png
tap 120 298          # the castle window away
frames 6
tap 213 85           # Ravenspire, Morwen's capital
frames 6
tap 203 224          # Robbery
frames 6
tap 50 268           # Ok: one raider
frames 6
shot DIR/robbery.png
tap 75 201           # yes, the turn ends with it
frames 60
shot DIR/robbed.png
)";

const char* const kOrdersLandscape = R"(frames 5
tap 160 73           # New game
frames 6
tap 266 226          # Start
frames 10
tap 272 224          # the player's Ok: the game starts
frames 10
tap 160 120          # the turn's message away
frames 10
tap 268 166          # the castle tab: Tarnford's garrison and castle
frames 6
tap 285 175          # the castle window
frames 6
tap 186 170          # the metal mine
frames 6
shot DIR/mine-asked.png
tap 86 217           # Ok
frames 6
shot DIR/mine.png
tap 160 217          # the castle window away
frames 6
tap 268 108          # the castle tab closed
frames 6
tap 84 72            # Millbrook
frames 6
tap 285 206          # the army moves there
frames 10
tap 118 43           # Greywater, nobody's
frames 6
tap 285 206          # an attack ends the turn
frames 10
tap 62 118           # yes
frames 60
tap 160 120          # the mine's notice away
frames 10
tap 270 222          # the report's Ok
frames 10
tap 188 56           # Hollowmere, Morwen's
frames 6
tap 268 166          # the castle tab
frames 6
tap 285 134          # Scout
frames 6
shot DIR/scout-asked.png
tap 125 177          # Ok
frames 10
shot DIR/scouted.png
tap 160 120          # the scouts' report away
frames 10
tap 285 134          # Assassinate
frames 6
shot DIR/assassinate-asked.png
tap 86 217           # Ok: one raider
frames 6
tap 170 223          # yes, the turn ends with it
frames 10
shot DIR/assassinated.png
tap 160 120          # the result away
frames 60
tap 270 222          # the report's Ok
frames 10
tap 25 45            # Tarnford
frames 6
tap 285 175          # the castle window
frames 6
tap 97 120           # a catapult
frames 6
shot DIR/catapult-asked.png
tap 86 217           # Ok
frames 6
shot DIR/catapult.png
tap 160 217          # the castle window away
frames 6
tap 199 50           # Ravenspire, Morwen's capital
frames 6
tap 285 175          # Robbery
frames 6
tap 86 217           # Ok: one raider
frames 6
shot DIR/robbery.png
tap 170 223          # yes, the turn ends with it
frames 60
shot DIR/robbed.png
)";

struct Tap {
    int x;
    int y;
};

// Where a turn is ended on the map: End turn, its question's yes, the next turn's report's Ok.
struct TurnTaps {
    Tap endTurn;
    Tap yes;
    Tap reportOk;
};

struct Shape {
    const char* name;
    const char* screen;
    const char* battle; // the scripts, DIR standing for the shots' folder
    const char* siege;
    const char* chooser;
    const char* defenceStart;
    const char* defenceBattle;
    const char* defendedSiege;
    const char* building;
    const char* hotSeat;
    const char* orders;
    TurnTaps turn;
};

const Shape kShapes[] = {{"Portrait", "240x320", kBattlePortrait, kSiegePortrait, kChooserPortrait,
                          kDefenceStartPortrait, kDefenceBattlePortrait, kDefendedSiegePortrait, kBuildingPortrait,
                          kHotSeatPortrait, kOrdersPortrait, {{180, 12}, {75, 201}, {190, 272}}},
                         {"Landscape", "320x240", kBattleLandscape, kSiegeLandscape, kChooserLandscape,
                          kDefenceStartLandscape, kDefenceBattleLandscape, kDefendedSiegeLandscape,
                          kBuildingLandscape, kHotSeatLandscape, kOrdersLandscape, {{268, 32}, {62, 118}, {270, 222}}}};

std::string TapLine(Tap at, const std::string& what)
{
    std::string line = "tap " + std::to_string(at.x) + " " + std::to_string(at.y);
    // The notes line up; a longer tap keeps its whole text and a blank before its note.
    line.resize(std::max<size_t>(line.size() + 1, 21), ' ');
    return line + "# " + what + "\n";
}

// Turns ended without acting, each next turn's report let come up and closed but the last:
// the script stops 60 frames after that turn's yes, `last` telling what it brings.
std::string EndTurns(const TurnTaps& taps, int turns, const std::string& last)
{
    std::string script;
    for (int turn = 1; turn <= turns; ++turn) {
        if (turn > 1)
            script += TapLine(taps.reportOk, "the report's Ok") + "frames 10\n";
        script += TapLine(taps.endTurn, "End turn") + "frames 6\n" + TapLine(taps.yes, turn < turns ? "yes" : last) +
                  "frames 60\n";
    }
    return script;
}

std::string DefenceScript(const Shape& shape)
{
    return shape.defenceStart + EndTurns(shape.turn, 4, "yes: the computer attacks Millbrook") + shape.defenceBattle;
}

std::string DefendedSiegeScript(const Shape& shape)
{
    // The defence's script stops 2 frames after its window closed: 58 more make a turn's usual 60.
    return DefenceScript(shape) + "frames 58\n" + TapLine(shape.turn.reportOk, "the report's Ok") + "frames 10\n" +
           EndTurns(shape.turn, 4, "yes: the computer besieges Tarnford's castle") + shape.defendedSiege;
}

class RepaintEveryFrame : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { ASSERT_TRUE(TestSupport::CopyBuiltPacks(m_data)); }

    // Runs the script with DIR standing for the shots' folder: the exit code.
    int Run(const std::string& name, std::string script)
    {
        m_shots = std::filesystem::absolute("shots/repaint-frames/" + name + "-" + kShapes[GetParam()].name)
                      .lexically_normal()
                      .string();
        std::filesystem::remove_all(m_shots);
        std::filesystem::create_directories(m_shots);
        for (size_t at; (at = script.find("DIR")) != std::string::npos;)
            script.replace(at, 3, m_shots);
        m_data.Write("script.txt", script);
        const std::string program = TestSupport::BinDir() + "/tarnvale-headless";
        if (!Plat::FileExists(program.c_str())) {
            ADD_FAILURE() << program << " is not built";
            return -1;
        }
        const std::string command = program + " --data " + m_data.Path() + " --screen " + kShapes[GetParam()].screen +
                                    " --check-repaint-frames --script " + m_data.File("script.txt") + " >" +
                                    m_data.File("out.txt") + " 2>" + m_data.File("err.txt");
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Err() const { return m_data.Read("err.txt"); }
    // The windows a shot showed, one a line (class, node path, text), topmost first.
    std::string Shown(const std::string& shot) const
    {
        std::string text;
        if (FILE* f = std::fopen((m_shots + "/" + shot + ".txt").c_str(), "rb")) {
            char buffer[4096];
            for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
                text.append(buffer, n);
            std::fclose(f);
        }
        return text;
    }
    static bool Has(const std::string& shown, const std::string& what) { return shown.find(what) != std::string::npos; }
    std::string Shot(const std::string& shot) const { return m_shots + "/" + shot + ".png"; }
    // The run ended well: no difference from a full repaint, no message box.
    void ExpectCleanRun(int code) const
    {
        EXPECT_EQ(code, 0) << Err();
        EXPECT_EQ(m_data.Read("out.txt").find("box:"), std::string::npos) << m_data.Read("out.txt");
    }

    TestSupport::TempDir m_data;
    std::string m_shots;
};

TEST_P(RepaintEveryFrame, ABattleWonOnTheBattleScreen)
{
    ExpectCleanRun(Run("battle", kShapes[GetParam()].battle));
    // The map view's line tells where the player's army stands.
    EXPECT_TRUE(Has(Shown("moved"), ", army in Millbrook]") && Has(Shown("moved"), "LblTurns \"2\""))
        << "the army did not move to Millbrook:\n" << Shown("moved");
    EXPECT_TRUE(Has(Shown("taken"), ", army in Greywater]") && Has(Shown("taken"), "LblTurns \"3\""))
        << "Greywater not taken by the next turn:\n" << Shown("taken");
    EXPECT_TRUE(Has(Shown("prefs"), "CCheckBox CbQuickBtls [unchecked]"))
        << "not the map preferences with quick battles off:\n" << Shown("prefs");
    EXPECT_TRUE(Has(Shown("deploy"), "CMapBattleWnd")) << "not on the battle screen:\n" << Shown("deploy");
    EXPECT_TRUE(Has(Shown("victory"), "CBattleResultsWnd BattleResultsWnd \"Victory!\""))
        << "no victory window:\n" << Shown("victory");
    const std::string after = Shown("after");
    EXPECT_FALSE(Has(after, "CBattleResultsWnd")) << "the victory window did not close";
    EXPECT_TRUE(Has(after, "CMapView") && Has(after, "is on the move\""))
        << "not the map while the computer moves:\n" << after;
    EXPECT_TRUE(Has(Shown("menu"), "CMainMenuWnd")) << Shown("menu");
}

TEST_P(RepaintEveryFrame, ATrainingSiegePlayedToItsEnd)
{
    ExpectCleanRun(Run("siege", kShapes[GetParam()].siege));
    EXPECT_TRUE(Has(Shown("deploy"), "CMapBattleWnd")) << "the siege did not start:\n" << Shown("deploy");
    const std::string end = Shown("end");
    EXPECT_FALSE(Has(end, "CMapBattleWnd")) << "the siege did not end:\n" << end;
    EXPECT_TRUE(Has(end, "CMainMenuWnd")) << "not back on the menu:\n" << end;
    EXPECT_FALSE(std::filesystem::exists(m_shots + "/exit.png")) << "the program did not end on Exit";
}

TEST_P(RepaintEveryFrame, EveryMissionPickedInTurnInTheChooser)
{
    ExpectCleanRun(Run("chooser", kShapes[GetParam()].chooser));
    const struct {
        const char* shot;
        const char* title;
    } picks[] = {{"chooser", "The Border March"}, {"three", "Three Crowns"}, {"four", "Four Banners"},
                 {"border", "The Border March"}};
    for (const auto& pick : picks) {
        SCOPED_TRACE(pick.shot);
        EXPECT_TRUE(TestSupport::ShotShows(Shot(pick.shot), {"CSelScenarioWnd"}));
        const TestSupport::ShownWindows shown = TestSupport::ReadShownWindows(Shot(pick.shot));
        const TestSupport::ShownWindow* title = shown.Find("RtMission");
        ASSERT_NE(title, nullptr) << shown.listing;
        EXPECT_EQ(title->text, pick.title);
    }
}

TEST_P(RepaintEveryFrame, ADefenceLostOnTheBattleScreen)
{
    ExpectCleanRun(Run("defence", DefenceScript(kShapes[GetParam()])));
    EXPECT_TRUE(TestSupport::ShotShows(Shot("attacked"), {"CInvasionWnd", nullptr, "Millbrook{/s1} is attacked!"}));
    EXPECT_TRUE(TestSupport::ShotShows(Shot("deploy"), {"CMapBattleWnd"}));
    EXPECT_TRUE(TestSupport::ShotShows(Shot("defeat"), {"CBattleResultsWnd", nullptr, "Defeat"}));
    EXPECT_TRUE(TestSupport::ShotShows(Shot("after"), {"CMapView", nullptr, nullptr, "CBattleResultsWnd"}));
}

TEST_P(RepaintEveryFrame, ASiegeDefendedOnTheBattleScreen)
{
    ExpectCleanRun(Run("defended-siege", DefendedSiegeScript(kShapes[GetParam()])));
    EXPECT_TRUE(TestSupport::ShotShows(Shot("besieged"),
                                       {"CInvasionWnd", nullptr, "The castle of {s1}Tarnford{/s1} is besieged!"}));
    EXPECT_TRUE(TestSupport::ShotShows(Shot("siege"), {"CMapBattleWnd"}));
    EXPECT_TRUE(TestSupport::ShotShows(Shot("victory"), {"CBattleResultsWnd", nullptr, "Victory!"}));
    // The siege ended the computer's turn: the map shows the player's turn report at once.
    EXPECT_TRUE(TestSupport::ShotShows(
        Shot("won"), {"CReportWnd", "CMapView", "The battle for Tarnford is won.", "CBattleResultsWnd"}));
}

TEST_P(RepaintEveryFrame, ABuildingFinishedAtATurnStart)
{
    // The castle row gains the mine under the notice: the panel must show it in that frame.
    ExpectCleanRun(Run("building", kShapes[GetParam()].building));
    const char* const built = "The metal mine in Tarnford is built.";
    EXPECT_TRUE(TestSupport::ShotShows(Shot("ordered"), {"CCastleInfoWnd"}));
    EXPECT_TRUE(TestSupport::ShotShows(Shot("notice"), {"CMessageWnd", nullptr, built}));
    const TestSupport::ShownWindows notice = TestSupport::ReadShownWindows(Shot("notice"));
    EXPECT_TRUE(notice.Says("CMessageWnd", "Work finished")) << notice.listing;
    EXPECT_TRUE(notice.Says("LblTurns", "3")) << "not the new turn's move points:\n" << notice.listing;
    EXPECT_TRUE(TestSupport::ShotShows(Shot("report"), {"ReportWnd", nullptr, built}));
}

TEST_P(RepaintEveryFrame, TheComputerPlayersPanelNamesWhoseTurnItIs)
{
    // The panel under each banner names that banner's player, before and after a battle in
    // which the first player's army changed last.
    ExpectCleanRun(Run("hot-seat", kShapes[GetParam()].hotSeat));
    EXPECT_TRUE(TestSupport::ShotShows(Shot("victory"), {"CBattleResultsWnd", nullptr, "Victory!"}));
    const struct {
        const char* shot;
        const char* banner;
        const char* moving;
    } turns[] = {{"p1t1", "Player 1", "Aldric is on the move"}, {"p2t1", "Player 2", "Morwen is on the move"},
                 {"p1t2", "Player 1", "Aldric is on the move"}, {"p2t2", "Player 2", "Morwen is on the move"},
                 {"p1t3", "Player 1", "Aldric is on the move"}, {"p2t3", "Player 2", "Morwen is on the move"}};
    for (const auto& turn : turns) {
        SCOPED_TRACE(turn.shot);
        const TestSupport::ShownWindows shown = TestSupport::ReadShownWindows(Shot(turn.shot));
        EXPECT_TRUE(shown.OnTop("CMessageWnd") && shown.Says("CMessageWnd", turn.banner)) << shown.listing;
        const TestSupport::ShownWindow* panel = shown.Find("AIInfoPanel");
        EXPECT_TRUE(panel && shown.Says("RtPlayer", turn.moving, panel)) << shown.listing;
    }
}

// The amounts the map view's line gives the current player's treasury ("treasury 570 50 80").
std::vector<std::string> HeldTreasury(const TestSupport::ShownWindows& shown)
{
    std::vector<std::string> amounts;
    const TestSupport::ShownWindow* view = shown.Find("CMapView");
    const size_t at = view ? view->detail.find("treasury ") : std::string::npos;
    if (at == std::string::npos)
        return amounts;
    std::istringstream in(view->detail.substr(at + 9, view->detail.find(',', at) - at - 9));
    for (std::string amount; in >> amount;)
        amounts.push_back(amount);
    return amounts;
}

// The values an icon value list shows, from its line ("570 50 80"); none when it is not shown.
std::vector<std::string> ListValues(const TestSupport::ShownWindows& shown, const std::string& name,
                                    const TestSupport::ShownWindow* inside = nullptr)
{
    std::vector<std::string> values;
    if (const TestSupport::ShownWindow* list = shown.Find(name, inside)) {
        std::istringstream in(list->detail);
        for (std::string value; in >> value;)
            values.push_back(value);
    }
    return values;
}

TEST_P(RepaintEveryFrame, EveryOrderShowsTheTreasuryItLeaves)
{
    ExpectCleanRun(Run("orders", kShapes[GetParam()].orders));
    const struct {
        const char* shot;
        TestSupport::Screen screen;
        const char* asked;   // the order's window before its Ok; null: not paid yet
        const char* preview; // the list there that shows what paying leaves; null: none
    } orders[] = {{"mine", {"CCastleInfoWnd"}, "mine-asked", "ResLeft"},
                  {"scouted", {"ScoutSuccessWnd"}, "scout-asked", nullptr},
                  {"assassinated", {"DeceaseSuccessWnd"}, "assassinate-asked", "ResTreasury"},
                  {"catapult", {"CCastleInfoWnd"}, "catapult-asked", "ResLeft"},
                  // A robbery is paid once the turn's end is agreed.
                  {"robbery", {"CMessageWnd", nullptr, "Do you want to end your turn?"}, nullptr, nullptr},
                  {"robbed", {"RobberySuccessWnd"}, nullptr, nullptr}};
    for (const auto& order : orders) {
        SCOPED_TRACE(order.shot);
        EXPECT_TRUE(TestSupport::ShotShows(Shot(order.shot), order.screen));
        const TestSupport::ShownWindows shown = TestSupport::ReadShownWindows(Shot(order.shot));
        const TestSupport::ShownWindow* top = shown.Find("MapTopPanel");
        ASSERT_NE(top, nullptr) << shown.listing;
        const std::vector<std::string> values = ListValues(shown, "ResTreasury", top);
        std::vector<std::string> held = HeldTreasury(shown);
        ASSERT_FALSE(held.empty()) << shown.listing;
        // The list leaves out amounts of 0.
        if (values.size() != held.size())
            held.erase(std::remove_if(held.begin(), held.end(), [](const std::string& a) { return std::stol(a) <= 0; }),
                       held.end());
        EXPECT_EQ(values, held) << shown.listing;
        if (!order.asked)
            continue;
        const TestSupport::ShownWindows asked = TestSupport::ReadShownWindows(Shot(order.asked));
        if (order.preview) {
            EXPECT_EQ(values, ListValues(asked, order.preview)) << "not what the order said it leaves:\n"
                                                               << asked.listing;
        } else {
            EXPECT_NE(values, ListValues(asked, "ResTreasury", asked.Find("MapTopPanel"))) << "nothing was paid";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, RepaintEveryFrame, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) { return kShapes[info.param].name; });

} // namespace
