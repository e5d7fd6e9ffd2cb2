// The battle's spine: set-up, deployment and round order, end states, input while paused,
// tear-down, the round guard, retreat paths and the battle stream.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "battle/Catapult.h"
#include "battle/FieldObjectCodes.h"
#include "battle/Gates.h"
#include "battle/Tower.h"
#include "battle/Trebuchet.h"
#include "battle/Wall.h"
#include "battle/BattleInput.h"
#include "battle/BattleSideFactory.h"
#include "battle/SiegeBattleField.h"
#include "core/Stream.h"
#include "tests/battle/BattleSpineFixture.h"
#include "tests/battle/FakeBattleView.h"
#include "world/Map.h"
#include "world/Province.h"

using namespace BattleTest;

namespace {

// Runs whole battles through BattleFixture and CScriptedSide, whose shared log records each side's
// calls as "A ..." or "D ..." lines. The tests check the order of deployment and turns, the end
// states, where input goes, what EndBattle clears, the round guard, retreat checks, and saving and
// resuming through SerializeBattle. Most tests either call Play or call StartBattle, RunDeployment
// and RunBattle in that order, with a round limit from SetBattleRoundLimit, and finish with
// EndBattle. Each side's turn runs the static NextTurnScript the test sets. Without drops every
// log line that contains the given text anywhere, not only at its start.
std::vector<std::string> Without(const std::vector<std::string>& log, const std::string& prefix)
{
    std::vector<std::string> out;
    for (const std::string& line : log)
        if (line.find(prefix) == std::string::npos)
            out.push_back(line);
    return out;
}

// A turn script that sends nothing, so such battles go on until the round limit stops them.
void DoNothing(CScriptedSide&) {}

} // namespace

class BattleRunTest : public BattleFixture {
protected:
    void SetUp() override
    {
        BattleFixture::SetUp();
        // Each side starts with one squad of 5 pikes; tests that need more add them or rebuild the
        // armies.
        AddSquad(attacker, pike.get(), 5);
        AddSquad(defender, pike.get(), 5);
    }
};

TEST_F(BattleRunTest, DeploymentAndTurnsFollowTheFieldKind)
{
    CScriptedSide::NextTurnScript() = DoNothing;
    // The limit of 2 stops the idle battle after two rounds, and Play reports that as
    // kBattleAborted.
    SetBattleRoundLimit(2);
    EXPECT_EQ(Play(), kBattleAborted);
    const std::vector<std::string> open = Without(Log(), "PrepareTurn");
    EXPECT_EQ(open, (std::vector<std::string>{"A Init", "D Init", "A Deploy", "D Deploy", "A BeginTurn 1",
                                              "D BeginTurn 1", "A BeginTurn 2", "D BeginTurn 2"}));
    EndBattle();

    CScriptedSide::Log().clear();
    // At a siege the defender deploys first and takes the first turn of each round.
    UseSiege();
    EXPECT_EQ(Play(), kBattleAborted);
    const std::vector<std::string> siege = Without(Log(), "PrepareTurn");
    EXPECT_EQ(siege, (std::vector<std::string>{"A Init", "D Init", "D Deploy", "A Deploy", "D BeginTurn 1",
                                               "A BeginTurn 1", "D BeginTurn 2", "A BeginTurn 2"}));
    // Every turn's empty step comes right before it.
    EXPECT_EQ(Log()[4], "D PrepareTurn");
}

TEST_F(BattleRunTest, TheRoundStepComesBeforeTheTurns)
{
    // A destroyed trebuchet with its countdown at 0 is whole when the round's first turn runs.
    UseSiege();
    int32_t seen = -1;
    CScriptedSide::NextTurnScript() = [&seen](CScriptedSide& side) {
        // Records the trebuchet's strength only at the defender's first turn, the first turn of a
        // siege round.
        if (!side.IsAttacker() && seen < 0)
            seen = GetSiegeField()->GetTrebuchet()->strength;
    };
    SetBattleRoundLimit(1);
    StartBattle(setup);
    CTrebuchet* trebuchet = GetSiegeField()->GetTrebuchet();
    const int32_t full = trebuchet->strength;
    // Set between StartBattle and RunDeployment, so only the round's own step can have restored
    // the trebuchet before the defender's turn.
    trebuchet->strength = 0;
    trebuchet->repairCountdown = 0;
    RunDeployment();
    RunBattle();
    EXPECT_EQ(seen, full);
}

TEST_F(BattleRunTest, EndStates)
{
    struct Case {
        const char* name;
        int32_t attackerKind, defenderKind;
        bool emptyDefender;
        uint32_t command;   // sent in the turn below (0: none)
        bool inAttackerTurn;
        bool quitApplication;
        uint8_t silent; // commands reach a battle with a screen only
        BattleEndState expected;
    };
    // With a human on one side, a retreat is that human's whichever side is active; between two
    // computers it belongs to the active side; a retreat still holds when the application quits
    // after it.
    const Case cases[] = {
        // Decided before the castle entered the field: the castle stays as it was.
        {"army empty at start", 1, 1, true, 0, false, false, 1, kBattleFinished},
        {"army empty at start, shown", 1, 1, true, 0, false, false, 0, kBattleFinished},
        {"quit in the defender's turn", 1, 1, false, kBattleCmdQuit, false, false, 0, kBattleAborted},
        {"human attacker retreats", 0, 1, false, kBattleCmdRetreat, true, false, 0, kBattleAttackerRetreated},
        {"human defender retreats", 1, 0, false, kBattleCmdRetreat, false, false, 0, kBattleDefenderRetreated},
        {"computer attacker active, human defender", 1, 0, false, kBattleCmdRetreat, true, false, 0,
         kBattleDefenderRetreated},
        {"computer defender active, human attacker", 0, 1, false, kBattleCmdRetreat, false, false, 0,
         kBattleAttackerRetreated},
        {"two computers, attacker active", 1, 2, false, kBattleCmdRetreat, true, false, 0, kBattleAttackerRetreated},
        {"two computers, defender active", 2, 1, false, kBattleCmdRetreat, false, false, 0, kBattleDefenderRetreated},
        {"application quits", 1, 1, false, 0, true, true, 1, kBattleAborted},
        {"retreat, then the application quits", 0, 1, false, kBattleCmdRetreat, true, true, 0,
         kBattleAttackerRetreated},
    };
    // Every case runs on both field kinds; only the siege brings the castle in.
    for (int32_t kind : {kOpenField, kSiegeField}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (kind == kSiegeField ? " (siege)" : " (open field)"));
            CScriptedSide::Log().clear();
            setup.fieldKind = kind;
            setup.castle = kind == kSiegeField ? &castle : nullptr;
            setup.silent = c.silent;
            CFakeBattleView view;
            // The defender's count is set again each case, since the empty-army cases set it to 0.
            defender.army.GetAt(0)->count = c.emptyDefender ? 0 : 5;
            // A condition of 7 makes any write by the battle into the castle visible.
            castle.condition = 7;
            setup.attackerControl = c.attackerKind;
            setup.defenderControl = c.defenderKind;
            // The script acts only in the chosen side's turn: it sends the command, then raises
            // QuitFlag if the case asks for it.
            CScriptedSide::NextTurnScript() = [&c](CScriptedSide& side) {
                if (side.IsAttacker() != c.inAttackerTurn)
                    return;
                if (c.command)
                    BattleCommand(c.command);
                if (c.quitApplication)
                    QuitFlag = 1;
            };
            SetBattleRoundLimit(3);
            EXPECT_EQ(Play(), c.expected);
            EXPECT_FALSE(BattleStoppedByRoundGuard());
            EXPECT_EQ(g_battleRound, c.emptyDefender ? 0 : 1); // stopped before the next round
            // None of these battles writes into the castle: aborted, or decided before it entered.
            EXPECT_EQ(castle.condition, 7);
            if (c.emptyDefender) {
                EXPECT_EQ(std::count(Log().begin(), Log().end(), "A Deploy"), 0);
            }
            EndBattle();
            // Cleared, so the next case does not start with the application quitting.
            QuitFlag = 0;
            EXPECT_EQ(g_battleEndState, c.expected); // kept after the tear-down
        }
    }
}

TEST_F(BattleRunTest, ASideThatCannotBeBuiltEndsTheBattleAtOnce)
{
    struct Case {
        const char* name;
        int32_t attackerKind;
        uint8_t silent;
        bool ownerless;
    };
    const Case cases[] = {
        {"no maker for the kind", 1, 1, false},
        {"unknown kind", 7, 1, false},
        {"human side in a silent battle", 0, 1, false},
        {"hero without an owner", 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScriptedSide::Log().clear();
        // Only the first case removes the maker for kind 1; the others keep CScriptedSide::Make
        // and fail on the kind itself, on a human in a silent battle, or on a hero without an
        // owner.
        BattleSideMaker old = SetBattleSideMaker(1, std::string(c.name) == "no maker for the kind" ? nullptr
                                                                                                   : &CScriptedSide::Make);
        setup.attackerControl = c.attackerKind;
        setup.silent = c.silent;
        attacker.hero.owner = c.ownerless ? nullptr : &attacker;
        EXPECT_EQ(Play(), kBattleAborted);
        // The sides are gone again and no deployment ran.
        EXPECT_EQ(g_attackerSide, nullptr);
        EXPECT_EQ(std::count(Log().begin(), Log().end(), "D Deploy"), 0);
        // Input reaches no side and nothing breaks.
        BattleTapCell(13);
        BattleCommand(kBattleCmdTurn);
        RefreshBattleState();
        EndBattle();
        // Restores the maker and the owner, so later cases and tests build their sides normally.
        SetBattleSideMaker(1, old);
        attacker.hero.owner = &attacker;
    }
}

TEST_F(BattleRunTest, OnePlayerOnBothSidesEndsTheBattleAtOnce)
{
    // Its army would fight itself for ever; the guard only keeps a fault from hanging the test.
    SetBattleRoundLimit(50);
    // The attacker's player is also given as the defender.
    setup.defender = &attacker;
    EXPECT_EQ(Play(), kBattleAborted);
    EXPECT_FALSE(BattleStoppedByRoundGuard());
    EXPECT_EQ(g_battleRound, 0);
    EXPECT_EQ(g_attackerSide, nullptr);
    EndBattle();
    // Clears the limit so later tests run without one.
    SetBattleRoundLimit(0);
}

TEST_F(BattleRunTest, AnotherSetUpOverABattleStillBuiltStartsClean)
{
    StartBattle(setup);
    CBattleGrid* first = g_battleGrid;
    ASSERT_NE(first, nullptr);
    // InitBattle called over a battle still built by StartBattle gives a running battle again,
    // with sides and the attacker's first squad back at cell 13.
    InitBattle(setup);
    EXPECT_NE(g_attackerSide, nullptr);
    EXPECT_EQ(g_battleEndState, kBattleRunning);
    EXPECT_EQ(SquadAtCell(13), attacker.army.GetAt(0));
}

TEST_F(BattleRunTest, PauseNestsAndOnlyReportsTaps)
{
    setup.silent = 0;
    CFakeBattleView view(1000);
    std::vector<std::string> inspected;
    std::vector<uint32_t> enabled;
    struct Recorder {
        std::vector<std::string>* inspected;
        std::vector<uint32_t>* enabled;
        void Inspect(CSquad* squad, uint8_t attacker)
        {
            inspected->push_back(std::to_string(squad->cell) + " " + std::to_string(attacker));
        }
        void Flags(const BattleCommandFlags& flags, uint32_t) { enabled->push_back(flags.enabled); }
    } recorder{&inspected, &enabled};
    BindEventDelegate(g_onSquadInspected, &recorder, &Recorder::Inspect);
    BindEventDelegate(g_onBattleCommandFlags, &recorder, &Recorder::Flags);
    int32_t pausedFrames = 0;
    view.context = &pausedFrames;
    // Counts only paused frames: the first one taps, double-taps and sends a key, and the third
    // sends pause again, which ends the pause.
    view.onFrame = [](CFakeBattleView& v) {
        int32_t& n = *static_cast<int32_t*>(v.context);
        if (!g_battlePaused)
            return;
        ++n;
        if (n == 1) {
            BattleTapCell(13);        // reported, not passed
            BattleDoubleTapCell(20);
            BattleKey(0x40B);         // ignored
        }
        if (n == 3)
            BattleCommand(kBattleCmdPause);
    };
    // The attacker pauses during its round-1 turn, so the run stays in paused frames until the
    // frame handler unpauses it.
    CScriptedSide::NextTurnScript() = [](CScriptedSide& side) {
        if (side.IsAttacker() && g_battleRound == 1)
            BattleCommand(kBattleCmdPause);
    };
    SetBattleRoundLimit(1);
    StartBattle(setup);
    view.Bind();
    // Bound again after StartBattle and view.Bind, so the recorder is the handler in place while
    // the battle runs.
    BindEventDelegate(g_onSquadInspected, &recorder, &Recorder::Inspect);
    BindEventDelegate(g_onBattleCommandFlags, &recorder, &Recorder::Flags);
    RunDeployment();
    RunBattle();
    EXPECT_EQ(pausedFrames, 3);
    EXPECT_EQ(g_battlePaused, 0);
    // Taps while paused come out as inspections of the squad on that cell, with whether it belongs
    // to the attacker: 13 is the attacker's, 20 the defender's.
    EXPECT_EQ(inspected, (std::vector<std::string>{"13 1", "20 0"}));
    // While paused, no side logs a tap or a key.
    for (const std::string& line : Log()) {
        EXPECT_EQ(line.find("Tap"), std::string::npos) << line;
        EXPECT_EQ(line.find("Key"), std::string::npos) << line;
    }
    // Pause disabled while it ran, enabled again after.
    ASSERT_GE(enabled.size(), 2u);
    EXPECT_TRUE(std::find_if(enabled.begin(), enabled.end(),
                             [](uint32_t e) { return (e & kBattleCmdPause) == 0; }) != enabled.end());
    EXPECT_NE(enabled.back() & kBattleCmdPause, 0u);
    ReleaseDelegate(g_onSquadInspected);
}

// A battle with a screen that does not pump frames: the pause still runs frames, so the
// frame handler can end it (before, the loop spun and no frame limit could stop it).
TEST_F(BattleRunTest, APauseWithoutAPumpStillRunsFrames)
{
    setup.silent = 0;
    // Static, because the lambda captures nothing and is turned into a plain function pointer by
    // the unary plus.
    static int32_t frames;
    frames = 0;
    BindFuncDelegate(FrameDelegate, +[] {
        if (++frames == 3)
            BattleCommand(kBattleCmdPause);
        // Past 1000 frames the battle is aborted, so the test still ends if the pause never stops.
        if (frames > 1000)
            g_battleAborted = 1;
    });
    CScriptedSide::NextTurnScript() = [](CScriptedSide& side) {
        if (side.IsAttacker() && g_battleRound == 1)
            BattleCommand(kBattleCmdPause);
    };
    SetBattleRoundLimit(1);
    StartBattle(setup);
    // With the pump delegate released, nothing outside runs frames during the pause; that is the
    // case this test covers.
    ReleaseDelegate(g_onBattlePumpFrame);
    RunDeployment();
    RunBattle();
    ReleaseDelegate(FrameDelegate);
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(g_battlePaused, 0);
    // The round limit of 1 stops the battle once the pause has ended, and the guard reports that
    // stop.
    EXPECT_TRUE(BattleStoppedByRoundGuard());
    EndBattle();
}

TEST_F(BattleRunTest, InputGoesToTheActiveSide)
{
    setup.silent = 0;
    StartBattle(setup);
    // The defender is active, so every input before the double tap goes to it.
    g_attackerActive = 0;
    BattleTapAt(Point(0, 0));    // outside the field
    BattleTapAt(Point(2000, 5)); // off the grid
    BattleTapCell(0);
    BattleCommand(kBattleCmdGuard);
    BattleKey(0x205);
    BattleSpecialInput(4);
    RefreshBattleState();
    g_attackerActive = 1;
    BattleDoubleTapCell(45);
    // A tap outside the field and a tap on cell 0 both reach the side as special input 1; a tap
    // off the grid arrives as a tap on cell 255; the key arrives as 517, the decimal of 0x205.
    EXPECT_EQ(Without(Log(), "Init"),
              (std::vector<std::string>{"D Special 1", "D Tap 255", "D Special 1", "D Command 128", "D Key 517",
                                        "D Special 4", "D Refresh", "A DoubleTap 45"}));
    EndBattle();

    // A silent battle takes no input at all.
    CScriptedSide::Log().clear();
    setup.silent = 1;
    StartBattle(setup);
    BattleTapCell(45);
    // In a silent battle even the quit command is ignored, so the battle keeps running.
    BattleCommand(kBattleCmdQuit);
    BattleKey(0x205);
    EXPECT_TRUE(Without(Log(), "Init").empty());
    EXPECT_EQ(g_battleEndState, kBattleRunning);
}

// Input that comes after the command that left the battle, in the same frame: the end state
// that command set holds, and no side takes a tap, key or command any more.
TEST_F(BattleRunTest, InputAfterTheBattleWasLeftReachesNoSide)
{
    setup.silent = 0;
    for (uint32_t first : {kBattleCmdQuit, kBattleCmdRetreat}) {
        SCOPED_TRACE(first == kBattleCmdQuit ? "quit first" : "retreat first");
        StartBattle(setup);
        g_attackerActive = 1;
        CScriptedSide::Log().clear();
        BattleCommand(first);
        const BattleEndState left = g_battleEndState;
        EXPECT_EQ(left, first == kBattleCmdQuit ? kBattleAborted : kBattleAttackerRetreated);
        // The other leaving command follows in the same frame and must not replace the end state
        // the first one set.
        BattleCommand(first == kBattleCmdQuit ? kBattleCmdRetreat : kBattleCmdQuit);
        BattleTapCell(45);
        BattleDoubleTapAt(Point(30, 30));
        BattleTapAt(Point(0, 0));
        BattleCommand(kBattleCmdGuard);
        BattleCommand(kBattleCmdBridge);
        BattleKey(0x205);
        BattleSpecialInput(4);
        RefreshBattleState();
        EXPECT_EQ(Without(Log(), "Init"), std::vector<std::string>());
        EXPECT_EQ(g_battleEndState, left);
        EndBattle();
    }
}

TEST_F(BattleRunTest, SideTurnsAreAnnouncedOnlyBetweenTwoHumans)
{
    struct Case {
        int32_t attackerKind, defenderKind;
        bool defenderAuto;
        std::vector<std::string> expected;
    };
    // Only two humans get announcements, with placement 1 for the deployment and 0 for the turn;
    // with the defender auto-playing, only the attacker's are announced.
    const Case cases[] = {
        {0, 0, false, {"A 1", "D 1", "A 0", "D 0"}},
        {0, 1, false, {}},
        {0, 0, true, {"A 1", "A 0"}},
    };
    setup.silent = 0;
    for (const Case& c : cases) {
        std::vector<std::string> seen;
        struct Recorder {
            std::vector<std::string>* seen;
            void Turn(CBattleSide* side, uint8_t placement)
            {
                seen->push_back(std::string(side == g_attackerSide ? "A " : "D ") + std::to_string(placement));
            }
        } recorder{&seen};
        setup.attackerControl = c.attackerKind;
        setup.defenderControl = c.defenderKind;
        CScriptedSide::NextTurnScript() = DoNothing;
        SetBattleRoundLimit(1);
        StartBattle(setup);
        BindEventDelegate(g_onSideTurnBegins, &recorder, &Recorder::Turn);
        // Side(false) is the defender.
        Side(false)->autoPlaying = c.defenderAuto;
        RunDeployment();
        RunBattle();
        EXPECT_EQ(seen, c.expected);
        EndBattle();
    }
}

TEST_F(BattleRunTest, EndBattleClearsTheBattleAndKeepsTheEndState)
{
    CScriptedSide::NextTurnScript() = DoNothing;
    AddSquad(attacker, archer.get(), 3);
    // With the defender's only squad empty, the siege is decided as kBattleFinished.
    defender.army.GetAt(0)->count = 0;
    UseSiege();
    EXPECT_EQ(Play(), kBattleFinished);
    // Gives the first squad a view key and an animation code, so the checks below show that
    // EndBattle clears them.
    attacker.army.GetAt(0)->viewKey = &castle;
    attacker.army.GetAt(0)->currentCode = 258;
    EndBattle();
    EXPECT_EQ(g_battleGrid, nullptr);
    EXPECT_EQ(g_battlePathFinder, nullptr);
    EXPECT_EQ(g_battleField, nullptr);
    EXPECT_EQ(g_attackerSide, nullptr);
    EXPECT_EQ(g_defenderSide, nullptr);
    EXPECT_EQ(g_attackerArmy, nullptr);
    EXPECT_EQ(g_defenderArmy, nullptr);
    EXPECT_EQ(g_attackerHero, nullptr);
    EXPECT_EQ(g_defenderHero, nullptr);
    EXPECT_EQ(g_battleCastle, nullptr);
    EXPECT_EQ(g_battleCellMarks, nullptr);
    EXPECT_EQ(g_battleCellCount, 0);
    EXPECT_EQ(g_battleRoundsStarted, 0);
    EXPECT_EQ(g_battleEndState, kBattleFinished);
    for (CPlayer* player : {&attacker, &defender}) {
        for (int32_t i = 0; i < player->army.GetCount(); ++i) {
            EXPECT_EQ(player->army.GetAt(i)->GetBattleState(), nullptr);
            EXPECT_EQ(player->army.GetAt(i)->viewKey, nullptr);
            EXPECT_EQ(player->army.GetAt(i)->currentCode, 0);
        }
    }
    // The next set-up starts from a running state again.
    InitBattle(setup);
    EXPECT_EQ(g_battleEndState, kBattleRunning);
}

TEST_F(BattleRunTest, TheRoundGuardStopsAStalemate)
{
    CScriptedSide::NextTurnScript() = DoNothing;
    SetBattleRoundLimit(3);
    EXPECT_EQ(Play(), kBattleAborted);
    EXPECT_TRUE(BattleStoppedByRoundGuard());
    // The guard stops the battle at round 3, the limit set.
    EXPECT_EQ(g_battleRound, 3);
    EndBattle();
    // Without a limit nothing stops a battle that ends by itself, and the query is clear.
    SetBattleRoundLimit(0);
    // With no script, the sides' own turns finish the battle, so it ends without the guard.
    CScriptedSide::NextTurnScript() = nullptr;
    EXPECT_EQ(Play(), kBattleFinished);
    EXPECT_FALSE(BattleStoppedByRoundGuard());
}

TEST_F(BattleRunTest, RetreatNeedsAProvinceOfTheSideNextToTheArmy)
{
    EXPECT_TRUE(CanRetreatToNeighbour(1)); // no world
    CMap world;
    ASSERT_NO_FATAL_FAILURE(BuildRetreatWorld(world));
    g_world = &world;
    StartBattle(setup);
    struct Case {
        int16_t location;
        uint8_t side;
        bool expected;
    };
    // Only location 1 is accepted, for either side; the other locations, including -1 and 200, are
    // refused.
    const Case cases[] = {
        {1, 1, true}, {1, 0, true}, {3, 1, false}, {0, 0, false}, {2, 1, false}, {-1, 1, false}, {200, 0, false},
    };
    for (const Case& c : cases) {
        attacker.armyLocation = c.location;
        EXPECT_EQ(CanRetreatToNeighbour(c.side), c.expected) << c.location << " " << int(c.side);
    }
}

namespace {

// A snapshot of a finished battle: end state, every squad's count, the seed left after the battle,
// the castle's state and the rounds played.
struct Outcome {
    BattleEndState end;
    std::vector<int32_t> counts; // attacker's squads, then the defender's
    uint32_t seed;
    uint8_t segments[4];
    uint8_t gate, catapults, condition;
    int32_t rounds;

    // Segments are compared element by element, since an array member has no == of its own.
    bool operator==(const Outcome& o) const
    {
        return end == o.end && counts == o.counts && seed == o.seed && gate == o.gate && catapults == o.catapults &&
               condition == o.condition && rounds == o.rounds && std::equal(segments, segments + 4, o.segments);
    }
};

// Writes the fields in the order the golden text in ScriptedBattlesPinTheirDraws expects.
std::ostream& operator<<(std::ostream& out, const Outcome& o)
{
    out << "end " << o.end << " seed " << o.seed << " rounds " << o.rounds << " counts";
    for (int32_t c : o.counts)
        out << " " << c;
    out << " castle " << int(o.segments[0]) << "," << int(o.segments[1]) << "," << int(o.segments[2]) << ","
        << int(o.segments[3]) << " gate " << int(o.gate) << " catapults " << int(o.catapults) << " condition "
        << int(o.condition);
    return out;
}

} // namespace

class WholeBattleTest : public BattleFixture {
protected:
    // Three squads a side, a built castle, rules with spreads and skill factors, and seed 777, so
    // every Run makes the same draws in the same order.
    void Arm()
    {
        attacker.army.Clear();
        defender.army.Clear();
        AddSquad(attacker, sword.get(), 8);
        AddSquad(attacker, archer.get(), 6);
        AddSquad(attacker, pike.get(), 12);
        AddSquad(defender, pike.get(), 10);
        AddSquad(defender, archer.get(), 5);
        AddSquad(defender, sword.get(), 4);
        BuildCastle();
        g_battleRules.meleeSpreadBase = 30;
        g_battleRules.meleeAttackerSkillFactor = 2;
        g_battleRules.meleeDefenderSkillFactor = 1;
        g_battleRules.rangedBase = 90;
        g_battleRules.rangedSpreadBase = 20;
        g_battleRules.trebuchetHitChance = 60;
        SetGameRandomSeed(777);
    }

    Outcome Run()
    {
        Arm();
        SetBattleRoundLimit(60);
        Play();
        // The segments are left empty here and filled by the copy below.
        Outcome o{g_battleEndState, {}, GetGameRandomSeed(), {}, castle.gate, castle.catapults, castle.condition,
                  g_battleRound};
        for (CPlayer* player : {&attacker, &defender})
            for (int32_t i = 0; i < player->army.GetCount(); ++i)
                o.counts.push_back(player->army.GetAt(i)->count);
        std::copy(castle.segments, castle.segments + 4, o.segments);
        // A golden outcome must come from a battle that ended by itself, not one stopped by the
        // limit of 60.
        EXPECT_FALSE(BattleStoppedByRoundGuard());
        return o;
    }
};

TEST_F(WholeBattleTest, ScriptedBattlesPinTheirDraws)
{
    const Outcome open = Run();
    EndBattle();
    UseSiege();
    const Outcome siege = Run();
    EndBattle();
    // Golden: any change in the order of draws shows here.
    std::ostringstream text;
    text << open << "\n" << siege;
    // In the open field every defender squad reaches 0 and the castle stays whole; at the siege
    // every attacker squad does, and two segments are damaged.
    EXPECT_EQ(text.str(), "end 2 seed 1617125527 rounds 4 counts 3 6 10 0 0 0 castle 20,20,20,20 gate 20 catapults 2 "
                          "condition 100\n"
                          "end 2 seed 4284712025 rounds 9 counts 0 0 0 7 5 0 castle 20,20,10,0 gate 20 catapults 2 "
                          "condition 100");
}

TEST_F(WholeBattleTest, ASilentRunAndAShownRunEndAlike)
{
    for (int32_t kind : {kOpenField, kSiegeField}) {
        SCOPED_TRACE(kind);
        setup.fieldKind = kind;
        setup.castle = kind == kSiegeField ? &castle : nullptr;
        setup.silent = 1;
        const Outcome silent = Run();
        EndBattle();

        setup.silent = 0;
        // The same battle again, now shown through a fake view.
        CFakeBattleView view(200000);
        const Outcome shown = Run();
        // The screen changes no draw and no result, so both runs must give equal outcomes.
        EXPECT_EQ(silent, shown);
        EXPECT_FALSE(view.frameLimitHit);
        EXPECT_GT(view.frames, 0);
        EXPECT_EQ(g_battleAnimQueue.GetSize(), 0);

        // Squads stand facing the enemy; their missiles wait unseen; engines bring theirs.
        for (size_t i = 0; i < view.added.size(); ++i) {
            const CFakeBattleView::Added& a = view.added[i];
            if (a.typeId == kTypeSquad) {
                const CSquad* squad = static_cast<const CSquad*>(static_cast<CBattleObjectBase*>(a.object));
                EXPECT_EQ(a.attacker, attacker.army.Contains(squad) ? 1 : 0);
                EXPECT_EQ(a.visible, 1);
                EXPECT_FALSE(a.pointUnset);
                EXPECT_EQ(a.path, std::string("/Objects/Units/") + squad->GetUnitType()->GetInternalName().GetText());
            } else if (a.typeId == kTypeMissile) {
                // A missile is checked against the object added just before it, which must be its
                // owner.
                ASSERT_GT(i, 0u);
                EXPECT_TRUE(a.pointUnset);
                EXPECT_EQ(a.visible, 0);
                const uint32_t owner = view.added[i - 1].typeId;
                EXPECT_TRUE(owner == kTypeSquad || owner == kTypeCatapult || owner == kTypeTrebuchet) << owner;
                // An engine's missile counts as the defender's, while a squad's missile takes its
                // squad's side.
                EXPECT_EQ(a.attacker, owner == kTypeSquad ? view.added[i - 1].attacker : 0);
            } else {
                EXPECT_EQ(a.path.rfind("/Objects/Battle/", 0), 0u) << a.path;
            }
        }
        // The first animations of the squads: 258 for the attacker's, 257 for the defender's.
        const CSquad* first = attacker.army.GetAt(0);
        const CSquad* firstDefender = defender.army.GetAt(0);
        bool sawAttacker = false, sawDefender = false;
        for (const CFakeBattleView::Animated& a : view.animated) {
            if (a.key == first->viewKey && !sawAttacker) {
                EXPECT_EQ(a.code, 258);
                sawAttacker = true;
            }
            if (a.key == firstDefender->viewKey && !sawDefender) {
                EXPECT_EQ(a.code, 257);
                sawDefender = true;
            }
        }
        EXPECT_TRUE(sawAttacker && sawDefender);
        if (kind == kSiegeField) {
            EXPECT_GT(view.CountLog("added 8201"), 3); // archers' and both engines' missiles
        }

        // Placed again, the dead lie down as bodies: death code, last frame.
        view.animated.clear();
        PlaceAllObjects();
        int32_t bodies = 0;
        for (CPlayer* player : {&attacker, &defender}) {
            for (int32_t i = 0; i < player->army.GetCount(); ++i) {
                const CSquad* squad = player->army.GetAt(i);
                // Only dead squads that got a view key can show a body.
                if (squad->count > 0 || !squad->viewKey)
                    continue;
                for (const CFakeBattleView::Animated& a : view.animated) {
                    if (a.key == squad->viewKey) {
                        EXPECT_EQ(a.code, player == &attacker ? 2338 : 2337);
                        EXPECT_EQ(a.startFrame, 2);
                        ++bodies;
                    }
                }
            }
        }
        EXPECT_GT(bodies, 0);
        EndBattle();
    }
}

TEST_F(BattleRunTest, AResumedBattleFinishesTheTurnUnderWay)
{
    struct Case {
        const char* name;
        int32_t fieldKind;
        int32_t phase;
        uint8_t attackerActive;
        std::vector<std::string> expected;
    };
    // A resumed battle finishes the turn or deployment under way and then plays round 4 in the
    // field kind's order. The open-field attacker's turn is followed by the defender's round-3
    // turn. A siege deployment resumed at the defender's step still lets the attacker deploy.
    const Case cases[] = {
        {"attacker's turn, open field", kOpenField, kPhaseAttackerTurn, 1,
         {"A EndTurn", "D BeginTurn 3", "A BeginTurn 4", "D BeginTurn 4"}},
        {"attacker's turn, siege", kSiegeField, kPhaseAttackerTurn, 1, {"A EndTurn", "D BeginTurn 4", "A BeginTurn 4"}},
        {"defender's turn, siege", kSiegeField, kPhaseDefenderTurn, 0,
         {"D EndTurn", "A BeginTurn 3", "D BeginTurn 4", "A BeginTurn 4"}},
        {"the first deployment", kSiegeField, kPhaseDeployment, 0,
         {"D EndTurn", "A Deploy", "D BeginTurn 4", "A BeginTurn 4"}},
        {"the second deployment", kOpenField, kPhaseDeployment, 0, {"D EndTurn", "A BeginTurn 4", "D BeginTurn 4"}},
    };
    // Wraps SerializeBattle, so the same call first measures the size with CStreamSizer and then
    // writes into a buffer of that size.
    struct WholeBattle {
        void Serialize(CStream& stream) { SerializeBattle(stream); }
    };
    setup.silent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setup.fieldKind = c.fieldKind;
        setup.castle = c.fieldKind == kSiegeField ? &castle : nullptr;
        CScriptedSide::NextTurnScript() = DoNothing;
        StartBattle(setup);
        // Round 3 and the phase are set before saving, so the stream holds a battle in the middle
        // of that step.
        g_battleRound = 3;
        g_battlePhase = c.phase;
        WholeBattle whole;
        CStreamSizer sizer;
        whole.Serialize(sizer);
        std::vector<uint8_t> bytes(sizer.Size());
        CMemWriter writer(bytes.data(), uint32_t(bytes.size()));
        whole.Serialize(writer);
        // Ended and built again before loading, so the round and phase the resumed battle uses
        // come only from the stream.
        EndBattle();

        std::vector<std::string> captions;
        struct Recorder {
            std::vector<std::string>* captions;
            void Caption(const CString& text) { captions->push_back(text.GetText()); }
        } recorder{&captions};
        BindEventDelegate(g_onBattleCaption, &recorder, &Recorder::Caption);
        StartBattle(setup);
        CMemReader reader(bytes.data(), uint32_t(bytes.size()));
        ASSERT_TRUE(SerializeBattle(reader));
        // The active side is set after the load to choose whose step is finished.
        g_attackerActive = c.attackerActive;
        CScriptedSide::Log().clear();
        // A limit of 1 lets the resumed battle play round 4 and then stop, which the guard
        // reports.
        SetBattleRoundLimit(1);
        ResumeBattle();
        EXPECT_EQ(Without(Log(), "PrepareTurn"), c.expected);
        EXPECT_TRUE(BattleStoppedByRoundGuard());
        // A resumed deployment shows "Prepare" and then clears the caption; a resumed turn only
        // clears it.
        EXPECT_EQ(captions, c.phase == kPhaseDeployment ? (std::vector<std::string>{"Prepare", ""})
                                                        : (std::vector<std::string>{""}));
        EndBattle();
    }
}
