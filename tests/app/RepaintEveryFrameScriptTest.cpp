// Every frame of scripted runs held against a full repaint, and the screen against what each
// frame presented (the runner's --check-repaint-frames), in portrait and in landscape:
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
//   besieged, the drawbridge lowered and raised again, defended with Auto (the computer's
//   trebuchet against the raised drawbridge) and won, the map after it;
//   recruiting: the defence's new game, its recruit panel, the pikemen's slider dragged to its
//   end (+12, the widest count the map shows on the army's province);
//   a building finished at a turn's start: a metal mine ordered in Tarnford's castle window
//   from the province panel's castle tab, the turn ended, the next turn's notice and report
//   over the panel whose castle row gains the mine;
//   a hot seat of two humans: Aldric takes Greywater, then attacks Morwen's Hollowmere and
//   the two fight it out on the battle screen with Auto; every new turn's banner up to the
//   third turn over the panel that names whose turn it is;
//   orders paid one after another: Tarnford's metal mine, then from Greywater Hollowmere
//   scouted and its guards assassinated, a catapult for Tarnford and a robbery of
//   Ravenspire, the top panel's treasury held against the treasury at each of them;
//   the new game's set-up: its start province switched to the next slot's and back, the
//   set-up's map in the owners' colours at once;
//   a training siege between two people: the banners of both deployments and of the first
//   turn over the moving field;
//   a window opened and closed during a training battle's deployment, then Start, as the
//   computer's squads leave their start cells: the battle menu closed by a tap beside it in
//   the open field, the unit information in a siege the person defends;
//   in portrait, the keys under the turn's message and under the end-turn question: the map
//   scrolls beneath them, Cancel, and no window's pixels scroll with the map;
//   every switch between whole screens (a new game's map, the battle screen, the map after
//   the battle, a resumed game's map), a shot at each of its frames: none is one colour.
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
#include "tests/support/ReplaceEvery.h"
#include "tests/support/ShotScreen.h"
#include "tests/support/Shots.h"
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
// Tarnford's castle), siege, lowered and raised (Bridge tapped twice: the Auto play's trebuchet
// meets a raised drawbridge), auto-raised, victory, won (three frames after the victory window
// closed: the map with the next turn's report, which the second frame shows and only the third
// paints).
const char* const kDefendedSiegePortrait = R"(shot DIR/besieged.png
tap 120 252          # Ok, no quick battle: the battle screen
frames 20
shot DIR/siege.png
tap 132 192          # Start
frames 10
tap 58 220           # Bridge: the drawbridge lowered
frames 10
shot DIR/lowered.png
tap 58 220           # Bridge: raised again, for the trebuchet
frames 10
shot DIR/raised.png
tap 20 220           # Auto: Bridge disabled, up
frames 10
shot DIR/auto-raised.png
frames 2090
shot DIR/victory.png
tap 120 160          # the victory window away
frames 3
shot DIR/won.png
)";

const char* const kDefendedSiegeLandscape = R"(shot DIR/besieged.png
tap 160 217          # Ok, no quick battle: the battle screen
frames 20
shot DIR/siege.png
tap 102 192          # Start
frames 10
tap 160 192          # Bridge: the drawbridge lowered
frames 10
shot DIR/lowered.png
tap 160 192          # Bridge: raised again, for the trebuchet
frames 10
shot DIR/raised.png
tap 131 192          # Auto: Bridge disabled, up
frames 10
shot DIR/auto-raised.png
frames 2090
shot DIR/victory.png
tap 160 120          # the victory window away
frames 3
shot DIR/won.png
)";

// Played on from the defence's start. Shots: recruit (the slider at its end, the count on
// the map).
const char* const kRecruitPortrait = R"(tap 206 12           # Recruit
frames 10
tap 26 222           # the pikemen
frames 6
down 30 270          # the slider's thumb
frames 2
move 80 270
frames 2
move 170 270         # past the slider's end
frames 2
up 170 270
frames 10
shot DIR/recruit.png
)";

const char* const kRecruitLandscape = R"(tap 294 32           # Recruit
frames 10
tap 25 194           # the pikemen
frames 6
down 20 225          # the slider's thumb
frames 2
move 60 225
frames 2
move 170 225         # past the slider's end
frames 2
up 170 225
frames 10
shot DIR/recruit.png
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

// Where the game's own turns are played, in the order a game needs them: its start (as one
// human or two), moves, battles, the castle window and the covert operations.
struct GameTaps {
    Tap newGame;      // on the main menu
    Tap secondHuman;  // the new game's human players one up
    Tap start;        // the new game's Start
    Tap playerOk;     // the player set-up's Ok
    Tap middle;       // a message or window a tap closes
    Tap bannerOk;     // a hot seat turn's banner
    Tap millbrook;    // the map as the game starts
    Tap greywater;
    Tap hollowmere;   // once Greywater is taken
    Tap armyAction;   // move or attack
    Tap noQuick;      // the attack question's Ok, no quick battle
    Tap battleStart;
    Tap battleAuto;
    Tap castleTab;    // the province panel's tab for its garrison and castle
    Tap tabClosed;    // the same tab where it stands while open
    Tap castleAction; // the castle window, or a robbery
    Tap metalMine;    // in the castle window
    Tap catapult;
    Tap confirmOk;    // a castle order's confirmation
    Tap castleExit;
    Tap operation;    // the garrison's scouting or assassination
    Tap scoutOk;
    Tap raidersOk;    // an assassination's or a robbery's Ok
    Tap yesBeside;    // a question's yes while the tab is open
    Tap tarnford;     // the map at the third turn, from Greywater
    Tap ravenspire;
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
    TurnTaps turn;
    GameTaps game;
};

const Shape kShapes[] = {{"Portrait", "240x320", kBattlePortrait, kSiegePortrait, kChooserPortrait,
                          kDefenceStartPortrait, kDefenceBattlePortrait, kDefendedSiegePortrait,
                          {{180, 12}, {75, 201}, {190, 272}},
                          {{120, 118}, {224, 220}, {186, 306}, {197, 302}, {120, 160}, {120, 200}, {84, 125},
                           {118, 96}, {188, 109}, {200, 277}, {55, 252}, {132, 192}, {20, 220}, {155, 218},
                           {155, 137}, {203, 224}, {117, 235}, {117, 130}, {64, 260}, {120, 298}, {203, 180},
                           {64, 232}, {50, 268}, {75, 201}, {40, 75}, {213, 85}}},
                         {"Landscape", "320x240", kBattleLandscape, kSiegeLandscape, kChooserLandscape,
                          kDefenceStartLandscape, kDefenceBattleLandscape, kDefendedSiegeLandscape,
                          {{268, 32}, {62, 118}, {270, 222}},
                          {{160, 73}, {228, 172}, {266, 226}, {272, 224}, {160, 120}, {160, 160}, {84, 72},
                           {118, 43}, {188, 56}, {285, 206}, {86, 220}, {102, 192}, {131, 192}, {268, 166},
                           {268, 108}, {285, 175}, {186, 170}, {97, 120}, {86, 217}, {160, 217}, {285, 134},
                           {125, 177}, {86, 217}, {170, 108}, {25, 45}, {199, 50}}}};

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
           EndTurns(shape.turn, 9, "yes: the computer besieges Tarnford's castle") + shape.defendedSiege;
}

// A tap and the frames let pass after it.
struct Step {
    Tap at;
    const char* what;
    int frames;
};

std::string Steps(std::initializer_list<Step> steps)
{
    std::string script;
    for (const Step& step : steps)
        script += TapLine(step.at, step.what) + "frames " + std::to_string(step.frames) + "\n";
    return script;
}

std::string ShotLine(const char* name) { return std::string("shot DIR/") + name + ".png\n"; }

// A new game of one human, on the map at the first turn.
std::string OneHumansGame(const GameTaps& t)
{
    return "frames 5\n" + Steps({{t.newGame, "New game", 6},
                                 {t.start, "Start", 10},
                                 {t.playerOk, "the player's Ok: the game starts", 10},
                                 {t.middle, "the turn's message away", 10}});
}

// Tarnford's metal mine ordered through the castle tab: `asked` is the shot of its
// confirmation, `ordered` the castle window after it.
std::string OrderTheMine(const GameTaps& t, const char* asked, const char* ordered)
{
    return Steps({{t.castleTab, "the castle tab: Tarnford's garrison and castle", 6},
                  {t.castleAction, "the castle window", 6},
                  {t.metalMine, "the metal mine", 6}}) +
           (asked ? ShotLine(asked) : std::string()) + Steps({{t.confirmOk, "Ok: it takes one turn", 6}}) +
           ShotLine(ordered);
}

// The army to Millbrook, then its attack on Greywater, nobody's, which ends the turn.
std::string TakeGreywater(const Shape& s)
{
    const GameTaps& t = s.game;
    return Steps({{t.millbrook, "Millbrook", 6},
                  {t.armyAction, "the army moves there", 10},
                  {t.greywater, "Greywater, nobody's", 6},
                  {t.armyAction, "an attack ends the turn", 10},
                  {s.turn.yes, "yes", 60}});
}

// Shots: ordered (the castle window after the mine's confirmation), notice (the next turn's
// "Work finished"), report (the turn report after it).
std::string BuildingScript(const Shape& s)
{
    const GameTaps& t = s.game;
    return OneHumansGame(t) + OrderTheMine(t, nullptr, "ordered") +
           Steps({{t.castleExit, "the castle window away", 6},
                  {s.turn.endTurn, "End turn", 6},
                  {t.yesBeside, "yes", 60}}) +
           ShotLine("notice") + Steps({{t.middle, "the notice away", 10}}) + ShotLine("report");
}

// Two humans in a hot seat: Aldric takes Greywater and attacks Morwen's Hollowmere from it,
// and both fight with Auto on the battle screen. Shots: the banner of each turn, p1t1
// (Player 1, turn 1) to p2t3, and victory.
std::string HotSeatScript(const Shape& s)
{
    const GameTaps& t = s.game;
    const Step endTurn[] = {{t.bannerOk, "the banner's Ok", 10},
                            {s.turn.reportOk, "the report's Ok", 10},
                            {s.turn.endTurn, "End turn", 6},
                            {s.turn.yes, "yes", 60}};
    const std::string nextTurn = Steps({endTurn[0], endTurn[1], endTurn[2], endTurn[3]});
    return "frames 5\n" +
           Steps({{t.newGame, "New game", 6},
                  {t.secondHuman, "a second human", 6},
                  {t.start, "Start", 10},
                  {t.playerOk, "Player 1's Ok", 10},
                  {t.playerOk, "Player 2's Ok: the game starts", 10}}) +
           ShotLine("p1t1") + Steps({{t.bannerOk, "the banner's Ok", 10}}) + TakeGreywater(s) + ShotLine("p2t1") +
           Steps({endTurn[0], endTurn[2], endTurn[3]}) + ShotLine("p1t2") +
           Steps({endTurn[0],
                  endTurn[1],
                  {t.greywater, "Greywater, taken", 6},
                  {t.hollowmere, "Hollowmere, Morwen's", 6},
                  {t.armyAction, "attack", 10},
                  {t.noQuick, "Ok, no quick battle", 6},
                  {s.turn.yes, "yes: the battle screen", 20},
                  {t.middle, "the attacker's deployment message away", 10},
                  {t.battleStart, "Start", 10},
                  {t.middle, "the defender's deployment message away", 10},
                  {t.battleStart, "Start", 10},
                  {t.middle, "the attacker's turn message away", 10},
                  {t.battleAuto, "Auto", 600},
                  {t.middle, "the defender's turn message away", 10},
                  {t.battleAuto, "Auto", 600}}) +
           ShotLine("victory") + Steps({{t.middle, "the victory window away", 60}}) + ShotLine("p2t2") + nextTurn +
           ShotLine("p1t3") + nextTurn + ShotLine("p2t3");
}

// Orders paid one after another. Shots: mine and catapult (the castle window after each
// order), scouted and assassinated (each result window), each of them with the order's
// window before its Ok (NAME-asked), robbery (the end-turn question it asks before it is
// paid), robbed (its result at the next turn).
std::string OrdersScript(const Shape& s)
{
    const GameTaps& t = s.game;
    return OneHumansGame(t) + OrderTheMine(t, "mine-asked", "mine") +
           Steps({{t.castleExit, "the castle window away", 6}, {t.tabClosed, "the castle tab closed", 6}}) +
           TakeGreywater(s) +
           Steps({{t.middle, "the mine's notice away", 10},
                  {s.turn.reportOk, "the report's Ok", 10},
                  {t.hollowmere, "Hollowmere, Morwen's", 6},
                  {t.castleTab, "the castle tab", 6},
                  {t.operation, "Scout", 6}}) +
           ShotLine("scout-asked") + Steps({{t.scoutOk, "Ok", 10}}) + ShotLine("scouted") +
           Steps({{t.middle, "the scouts' report away", 10}, {t.operation, "Assassinate", 6}}) +
           ShotLine("assassinate-asked") +
           Steps({{t.raidersOk, "Ok: one raider", 6}, {t.yesBeside, "yes, the turn ends with it", 10}}) +
           ShotLine("assassinated") +
           Steps({{t.middle, "the result away", 60},
                  {s.turn.reportOk, "the report's Ok", 10},
                  {t.tarnford, "Tarnford", 6},
                  {t.castleAction, "the castle window", 6},
                  {t.catapult, "a catapult", 6}}) +
           ShotLine("catapult-asked") + Steps({{t.confirmOk, "Ok", 6}}) + ShotLine("catapult") +
           Steps({{t.castleExit, "the castle window away", 6},
                  {t.ravenspire, "Ravenspire, Morwen's capital", 6},
                  {t.castleAction, "Robbery", 6},
                  {t.raidersOk, "Ok: one raider", 6}}) +
           ShotLine("robbery") + Steps({{t.yesBeside, "yes, the turn ends with it", 60}}) + ShotLine("robbed");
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
        m_data.Write("script.txt", TestSupport::ReplaceEvery(script, "DIR", m_shots));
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
    EXPECT_TRUE(TestSupport::ReadShownWindows(Shot("victory")).Says("BattleResultsWnd", "Victory!"))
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
    // Each tap reached its toggle: Bridge lowered, raised again, then Auto with Bridge up.
    const struct {
        const char* shot;
        const char* button;
        const char* state;
    } toggles[] = {{"lowered", "Bridge", "down"},
                   {"raised", "Bridge", "up"},
                   {"auto-raised", "Auto", "down"},
                   {"auto-raised", "Bridge", "up"}};
    for (const auto& t : toggles) {
        SCOPED_TRACE(std::string(t.shot) + ", " + t.button);
        const TestSupport::ShownWindows shown = TestSupport::ReadShownWindows(Shot(t.shot));
        const TestSupport::ShownWindow* button = shown.Find(t.button);
        ASSERT_NE(button, nullptr) << shown.listing;
        EXPECT_EQ(button->detail, t.state) << shown.listing;
    }
    EXPECT_TRUE(TestSupport::ShotShows(Shot("victory"), {"CBattleResultsWnd", nullptr, "Victory!"}));
    // The siege ended the computer's turn: the map shows the player's turn report at once.
    EXPECT_TRUE(TestSupport::ShotShows(
        Shot("won"), {"CReportWnd", "CMapView", "The battle for Tarnford is won.", "CBattleResultsWnd"}));
}

TEST_P(RepaintEveryFrame, RecruitingToTheSlidersEnd)
{
    const char* const recruit[] = {kRecruitPortrait, kRecruitLandscape}; // in the order of kShapes
    ExpectCleanRun(Run("recruit", kShapes[GetParam()].defenceStart + std::string(recruit[GetParam()])));
    // The map with nothing over it, the recruit panels beside it, every pikeman the treasury
    // pays for ordered.
    EXPECT_TRUE(TestSupport::ShotShows(
        Shot("recruit"), {"CMapView", "RecruitTopPanel", "+12/12", nullptr, "RecruitActionPanel", "LblRecrVal"}));
}

TEST_P(RepaintEveryFrame, ABuildingFinishedAtATurnStart)
{
    // The castle row gains the mine under the notice: the panel must show it in that frame.
    ExpectCleanRun(Run("building", BuildingScript(kShapes[GetParam()])));
    const char* const built = "The metal mine in Tarnford is built.";
    EXPECT_TRUE(TestSupport::ShotShows(Shot("ordered"), {"CCastleInfoWnd"}));
    EXPECT_TRUE(TestSupport::ShotShows(Shot("notice"), {"CMessageWnd", nullptr, built}));
    const TestSupport::ShownWindows notice = TestSupport::ReadShownWindows(Shot("notice"));
    EXPECT_TRUE(notice.Says("CMessageWnd", "Work finished")) << notice.listing;
    EXPECT_TRUE(TestSupport::ShotShows(Shot("report"), {"ReportWnd", nullptr, built}));
}

TEST_P(RepaintEveryFrame, TheComputerPlayersPanelNamesWhoseTurnItIs)
{
    // The panel under each banner names that banner's player, before and after a battle in
    // which the first player's army changed last.
    ExpectCleanRun(Run("hot-seat", HotSeatScript(kShapes[GetParam()])));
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
    ExpectCleanRun(Run("orders", OrdersScript(kShapes[GetParam()])));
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

TEST_P(RepaintEveryFrame, TheSetUpsMapFollowsTheStartProvince)
{
    // The start's arrows: the next slot's start, then back to the player's own.
    const Tap arrows[][2] = {{{216, 170}, {84, 170}}, {{298, 78}, {191, 78}}}; // in the order of kShapes
    const GameTaps& t = kShapes[GetParam()].game;
    const Tap* arrow = arrows[GetParam()];
    ExpectCleanRun(Run("start-province", "frames 5\n" + Steps({{t.newGame, "New game", 6}, {t.start, "Start", 10}}) +
                                             ShotLine("setup") + Steps({{arrow[0], "the start's next", 6}}) +
                                             ShotLine("next") + Steps({{arrow[1], "the start's previous", 6}}) +
                                             ShotLine("back")));
    const struct {
        const char* shot;
        const char* province;
        const char* ruler;
    } starts[] = {{"setup", "Tarnford", "Aldric"}, {"next", "Ravenspire", "Morwen"}, {"back", "Tarnford", "Aldric"}};
    for (const auto& start : starts) {
        SCOPED_TRACE(start.shot);
        const TestSupport::ShownWindows shown = TestSupport::ReadShownWindows(Shot(start.shot));
        EXPECT_TRUE(shown.OnTop("/Map/MapWnd/CustPlrWnd") && shown.Says("ScrCapital", start.province) &&
                    shown.Says("LblHeroName", start.ruler))
            << shown.listing;
    }
}

// The map view's scroll origin in a shot ("-16, 0"); empty when no map is listed.
std::string MapOrigin(const std::string& shot)
{
    const TestSupport::ShownWindows shown = TestSupport::ReadShownWindows(shot);
    const TestSupport::ShownWindow* view = shown.Find("CMapView");
    const size_t at = view ? view->detail.find("origin (") : std::string::npos;
    return at == std::string::npos ? std::string() : view->detail.substr(at + 8, view->detail.find(')', at) - at - 8);
}

// Where a training battle is set up and started: the main menu's Training battle, the set-up's
// battlefield (a step back from the siege: the open field), its attacker and defender (a step
// each: the computer attacking, the defender a person), its Start; then on the battle screen
// the battle menu's opener, a tap beside the menu, the unit information button, a banner's
// middle, the battle's Start, and the menu's Quit program with its question's yes.
struct TrainingTaps {
    Tap training, openField, attackerComputer, defenderHuman, setUpStart;
    Tap menu, besideMenu, info, banner, start, quit, yes;
};
const TrainingTaps kTraining[] = {
    {{120, 166}, {110, 45}, {212, 148}, {110, 170}, {170, 280}, {20, 195}, {120, 60}, {20, 295}, {120, 160}, {140, 190},
     {120, 215}, {70, 200}},
    {{160, 111}, {157, 33}, {278, 117}, {157, 137}, {245, 195}, {18, 193}, {5, 5}, {222, 218}, {160, 120}, {104, 190},
     {160, 175}, {100, 160}},
};

// The program left from the battle screen.
std::string QuitFromTheBattle(const TrainingTaps& t)
{
    return Steps({{t.menu, "the battle menu", 10}, {t.quit, "Quit program", 10}, {t.yes, "yes", 10}});
}

// A siege between two people: each side's deployment and the first turn open with a banner
// over the field, whose gate and squads go on moving under it. Shots: each banner 40 frames
// after it came up.
TEST_P(RepaintEveryFrame, TheBannersOfASiegeBetweenTwoPeople)
{
    const TrainingTaps& t = kTraining[GetParam()];
    ExpectCleanRun(Run("banners", "frames 10\n" +
                                      Steps({{t.training, "Training battle", 10},
                                             {t.defenderHuman, "the defender a person", 4},
                                             {t.setUpStart, "Start: a siege", 40}}) +
                                      ShotLine("defender") +
                                      Steps({{t.banner, "the banner away", 20}, {t.start, "the defender's Start", 40}}) +
                                      ShotLine("attacker") +
                                      Steps({{t.banner, "the banner away", 20}, {t.start, "the attacker's Start", 40}}) +
                                      ShotLine("turn") + Steps({{t.banner, "the banner away", 20}}) +
                                      QuitFromTheBattle(t)));
    const struct {
        const char* shot;
        const char* title;
    } banners[] = {{"defender", "Defender's deployment"}, {"attacker", "Attacker's deployment"},
                   {"turn", "Defender's turn"}};
    for (const auto& banner : banners)
        EXPECT_TRUE(TestSupport::ShotShows(Shot(banner.shot), {"CMessageWnd", "CMapBattleWnd", banner.title}));
}

// A window opened and closed during the person's deployment, then Start: the computer's squads
// leave their start cells on that frame. The battle menu closed by a tap beside it in the open
// field; the unit information in a siege the person defends. Shots: each window open, and the
// field 40 frames after Start.
TEST_P(RepaintEveryFrame, AWindowOpenedDuringTheDeploymentThenStart)
{
    const TrainingTaps& t = kTraining[GetParam()];
    ExpectCleanRun(Run("deployment-menu", "frames 10\n" +
                                              Steps({{t.training, "Training battle", 10},
                                                     {t.openField, "the open field", 4},
                                                     {t.setUpStart, "Start", 40},
                                                     {t.menu, "the battle menu", 10}}) +
                                              ShotLine("menu") +
                                              Steps({{t.besideMenu, "a tap beside it", 10},
                                                     {t.start, "the battle's Start", 40}}) +
                                              ShotLine("started") + QuitFromTheBattle(t)));
    EXPECT_TRUE(TestSupport::ShotShows(Shot("menu"), {"BattleMenu", "CMapBattleWnd"}));
    EXPECT_TRUE(TestSupport::ShotShows(Shot("started"), {"CMapBattleWnd", nullptr, nullptr, "BattleMenu"}));

    ExpectCleanRun(Run("deployment-info", "frames 10\n" +
                                              Steps({{t.training, "Training battle", 10},
                                                     {t.attackerComputer, "the computer attacking", 4},
                                                     {t.defenderHuman, "the person defending", 4},
                                                     {t.setUpStart, "Start: a siege", 40},
                                                     {t.info, "the squad's information", 10}}) +
                                              ShotLine("info") +
                                              Steps({{t.besideMenu, "a tap closes it", 10},
                                                     {t.start, "the battle's Start", 40}}) +
                                              ShotLine("started") + QuitFromTheBattle(t)));
    EXPECT_TRUE(TestSupport::ShotShows(Shot("info"), {"CSquadDescrWnd", "CMapBattleWnd"}));
    EXPECT_TRUE(TestSupport::ShotShows(Shot("started"), {"CMapBattleWnd", nullptr, nullptr, "CSquadDescrWnd"}));
}

// A shot at each of `frames` frames: DIR/NAME-0.png, DIR/NAME-1.png, ...
std::string ShotEveryFrame(const std::string& name, int frames)
{
    std::string script;
    for (int i = 0; i < frames; ++i)
        script += "shot DIR/" + name + "-" + std::to_string(i) + ".png\nframes 1\n";
    return script;
}

bool OneColour(const TestSupport::Picture& picture)
{
    for (size_t i = 3; i < picture.rgb.size(); ++i)
        if (picture.rgb[i] != picture.rgb[i % 3])
            return false;
    return true;
}

// Where the game is left and taken up again: the in-game menu, its map preferences and
// their Ok, its Quit game; the main menu's Resume game.
struct SwitchTaps {
    Tap menu, mapPrefs, prefsOk, quitGame, resume;
};
const SwitchTaps kSwitchTaps[] = {{{9, 10}, {120, 174}, {53, 243}, {120, 223}, {120, 142}},
                                  {{228, 12}, {245, 118}, {123, 224}, {245, 162}, {160, 92}}}; // in the order of kShapes

// Every switch between whole screens, a shot at each of its frames: a new game's map after
// the set-up (start), the battle screen after the attack's question (battle), the map after
// the battle with Auto (end: the battle ends within those frames) and the map of the game
// resumed from the main menu after Quit game (resume). Each screen installs its
// palette as it is shown; no frame may show anything but a whole screen, the old one or the
// new one: never one colour over the whole screen, and (the per-frame check) never a picture
// that no frame presented.
TEST_P(RepaintEveryFrame, EveryScreenSwitchShowsAWholeScreen)
{
    const Shape& s = kShapes[GetParam()];
    const GameTaps& t = s.game;
    const SwitchTaps& w = kSwitchTaps[GetParam()];
    const struct {
        const char* name;
        int frames;
        const char* before; // a window the first shot lists and the last does not
        const char* after;  // and one the last lists and the first does not
    } switches[] = {{"start", 4, "/Main/ScreenWnd", "CMapView"},
                    {"battle", 8, "CMapView", "CMapBattleWnd"},
                    {"end", 200, "CMapBattleWnd", "CMapView"},
                    {"resume", 6, "/Main/ScreenWnd", "CMapView"}};
    const std::string script =
        "frames 5\n" + Steps({{t.newGame, "New game", 6}, {t.start, "Start", 10}}) +
        TapLine(t.playerOk, "the player's Ok: the game starts") + ShotEveryFrame("start", 4) + "frames 6\n" +
        Steps({{t.middle, "the turn's message away", 10}}) + TakeGreywater(s) +
        Steps({{s.turn.reportOk, "the report's Ok", 10},
               {w.menu, "the in-game menu", 6},
               {w.mapPrefs, "Map preferences: quick battles are off", 6},
               {w.prefsOk, "Ok", 6},
               {t.greywater, "Greywater", 6},
               {t.hollowmere, "Hollowmere, the computer player's", 6},
               {t.armyAction, "attack", 10},
               {t.noQuick, "Ok, no quick battle", 6}}) +
        TapLine(s.turn.yes, "yes: the battle screen") + ShotEveryFrame("battle", 8) + "frames 12\n" +
        Steps({{t.battleStart, "Start", 10}}) + TapLine(t.battleAuto, "Auto") + ShotEveryFrame("end", 200) +
        "frames 1450\n" +
        Steps({{t.middle, "the victory window away", 60},
               {s.turn.reportOk, "the report's Ok", 10},
               {w.menu, "the in-game menu", 6},
               {w.quitGame, "Quit game", 6}}) +
        Steps({{s.turn.yes, "yes: the main menu", 10}}) + TapLine(w.resume, "Resume game") + ShotEveryFrame("resume", 6);
    ExpectCleanRun(Run("switches", script));
    for (const auto& change : switches) {
        SCOPED_TRACE(change.name);
        const std::string first = Shown(std::string(change.name) + "-0");
        const std::string last = Shown(std::string(change.name) + "-" + std::to_string(change.frames - 1));
        EXPECT_TRUE(Has(first, change.before) && !Has(first, change.after)) << "not before the switch:\n" << first;
        EXPECT_TRUE(Has(last, change.after) && !Has(last, change.before)) << "not after the switch:\n" << last;
        for (int i = 0; i < change.frames; ++i) {
            const std::string shot = std::string(change.name) + "-" + std::to_string(i);
            const TestSupport::Picture picture = TestSupport::ReadShot(Shot(shot));
            ASSERT_FALSE(picture.rgb.empty()) << Shot(shot);
            EXPECT_FALSE(OneColour(picture)) << shot << " is one colour over the whole screen:\n" << Shown(shot);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, RepaintEveryFrame, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) { return kShapes[info.param].name; });

// Portrait only: the landscape map panels' places are not fixed here (the map screen's own
// test finds the end-turn button by name in both sizes, MapWndPlay).
class RepaintEveryFramePortrait : public RepaintEveryFrame {};

// The keys scroll the map under the turn's message and under the end-turn question (the
// hardware keys go to the map view whatever is open over it): the map scrolls away under the
// message and the action key brings it back to the hero; after the message, the map
// scrolled again, the end-turn question asked and the action key pressed under it, then
// Cancel. No scroll may carry a pixel of the window over the map.
TEST_P(RepaintEveryFramePortrait, KeysUnderAWindowScrollTheMapAlone)
{
    const Shape& shape = kShapes[GetParam()];
    const GameTaps& t = shape.game;
    const Tap cancel{165, 201};
    ExpectCleanRun(Run("keys-under-windows",
                       "frames 5\n" +
                           Steps({{t.newGame, "New game", 6},
                                  {t.start, "Start", 10},
                                  {t.playerOk, "the player's Ok: the game starts", 10}}) +
                           ShotLine("message") + "key right\nframes 3\n" + ShotLine("scrolled") +
                           "key action\nframes 3\n" + ShotLine("centred") +
                           Steps({{t.middle, "the turn's message away", 10}}) + ShotLine("map") +
                           "key right\nframes 3\n" + ShotLine("away") +
                           Steps({{shape.turn.endTurn, "End turn", 6}}) + "key action\nframes 3\n" +
                           ShotLine("asked") + Steps({{cancel, "Cancel", 10}}) + ShotLine("cancelled")));
    const TestSupport::Screen message{"CMessageWnd", "CMapView", "Turn 1"};
    const TestSupport::Screen question{"CMessageWnd", "CMapView", "Do you want to end your turn?"};
    const TestSupport::Screen map{"CMapView", "MapTopPanel"};
    const struct {
        const char* shot;
        const TestSupport::Screen& screen;
        const char* sameOrigin; // the shot whose map origin this one keeps; null: another
    } steps[] = {{"scrolled", message, nullptr}, {"centred", message, "message"}, {"away", map, nullptr},
                 {"asked", question, "map"},     {"cancelled", map, "map"}};
    EXPECT_TRUE(TestSupport::ShotShows(Shot("message"), message));
    EXPECT_TRUE(TestSupport::ShotShows(Shot("map"), map));
    for (const auto& step : steps) {
        SCOPED_TRACE(step.shot);
        EXPECT_TRUE(TestSupport::ShotShows(Shot(step.shot), step.screen));
        const std::string origin = MapOrigin(Shot(step.shot));
        ASSERT_FALSE(origin.empty());
        if (step.sameOrigin) {
            EXPECT_EQ(origin, MapOrigin(Shot(step.sameOrigin)));
        } else {
            // Scrolled from the shot before it: the hero's place, centred.
            EXPECT_NE(origin, MapOrigin(Shot(&step == &steps[0] ? "message" : "map")));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, RepaintEveryFramePortrait, ::testing::Values(0),
                         [](const ::testing::TestParamInfo<int>& info) { return kShapes[info.param].name; });

} // namespace
