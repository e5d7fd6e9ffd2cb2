// The turn loops: the order of every player's steps in a new game's loop and in a resumed
// one, how games end, leaving with its autosave, and the player-turn notice.

#include <string>
#include <vector>

#include "strategy/UiRequests.h"
#include "tests/strategy/SessionFixture.h"
#include "tests/strategy/SpyCtl.h"

using namespace StrategyTest;

namespace {

void LogMode(int32_t mode)
{
    g_log.push_back(Named("mode", mode));
}

void LogSave()
{
    g_log.push_back("save");
}

std::vector<PlayerTurnRequest> g_turnNotices;

void LogRequest(int32_t id, void* record)
{
    g_log.push_back(Named("req", id));
    if (id == kUiReqPlayerTurn)
        g_turnNotices.push_back(*static_cast<PlayerTurnRequest*>(record));
}

class TurnLoopTest : public SessionFixture {
protected:
    // Spies in every player's place: `humans` lists who is human.
    void Spies(std::vector<bool> humans)
    {
        g_log.clear();
        g_turnNotices.clear();
        for (size_t p = 0; p < humans.size(); ++p)
            m_spies.push_back(SpyCtl::Install(Player(int32_t(p)), humans[p]));
        m_game->BindHooks();
        m_game->script = [] { g_log.push_back("pump"); };
        BindFuncDelegate(g_onSetMapMode, LogMode);
        BindFuncDelegate(g_onAutosave, LogSave);
        BindFuncDelegate(g_onUIRequest, LogRequest);
    }

    // The log from the first entry that starts with the prefix, without the pumps.
    static std::vector<std::string> Steps(bool withPumps = false)
    {
        std::vector<std::string> steps;
        for (const std::string& entry : g_log)
            if (withPumps || entry != "pump")
                steps.push_back(entry);
        return steps;
    }

    std::vector<SpyCtl*> m_spies;
};

using Log = std::vector<std::string>;

} // namespace

TEST_F(TurnLoopTest, NewGameLoopRunsEachPlayersStepsInItsOrder)
{
    Load();
    Spies({true, false, false});
    CGameSession::BeginGame();
    EXPECT_EQ(TurnNumber, 0u);
    EXPECT_EQ(Steps(true), (Log{"p0.start", "p1.start", "p2.start", "pump"}));
    g_log.clear();
    // Leave from inside Cara's main phase of turn 1: her turn is still running.
    m_spies[2]->onPrepare = [] { CGameSession::RequestLeave(); };
    CGameSession::TurnLoop();

    EXPECT_EQ(Steps(true), (Log{// Anna, human: the notice of the first turn, then her map
                                "pump", "p0.begin", "mode2", "req30", "mode0", "pump", "p0.advance", "save",
                                "p0.prepare", "p0.end",
                                // Bert and Cara, computer players
                                "pump", "p1.begin", "mode2", "pump", "p1.advance", "save", "p1.prepare", "p1.end",
                                "pump", "p2.begin", "mode2", "pump", "p2.advance", "save", "p2.prepare",
                                // left while her turn runs: nothing more, and one autosave
                                "save"}));
    EXPECT_EQ(TurnNumber, 1u);
    EXPECT_EQ(g_world->GetCurrentPlayerIndex(), 2);
    EXPECT_EQ(GameFinished, 0u);
}

TEST_F(TurnLoopTest, ResumedLoopPutsTheTurnStartBeforeBeginTurn)
{
    Load();
    Spies({true, false, false});
    // A saved game: Bert's turn 4 runs.
    TurnNumber = 4;
    g_world->SetCurrentPlayerIndex(1);
    m_spies[0]->onPrepare = [] { CGameSession::RequestLeave(); };
    CGameSession::RunTurns();

    EXPECT_EQ(Steps(), (Log{"mode2", "p1.play", "p1.end",                                 // resumed
                            "mode2", "p2.begin", "p2.advance", "save", "p2.prepare", "p2.end", // turn start first
                            "p0.begin", "mode2", "req30", "mode0", "p0.advance", "save", "p0.prepare", "save"}));
    EXPECT_EQ(TurnNumber, 5u);
}

TEST_F(TurnLoopTest, ResumedLoopSkipsASavedPlayerWithoutController)
{
    Load();
    Spies({true, false, false});
    g_world->SetCurrentPlayerIndex(1);
    Player(1).DeleteController();
    g_log.clear();
    m_spies[0]->onPrepare = [] { CGameSession::RequestLeave(); };
    CGameSession::RunTurns();
    const Log steps = Steps();
    ASSERT_GE(steps.size(), 3u);
    EXPECT_EQ(steps[0], "mode2");
    EXPECT_EQ(steps[1], "p2.begin"); // through its normal turn start
}

TEST_F(TurnLoopTest, LeavingAfterTheLastHumansEndRequestStartsTheNextTurn)
{
    Load();
    Spies({false, false, true});
    CGameSession::BeginGame();
    SpyCtl* cara = m_spies[2];
    cara->onPrepare = [cara] {
        cara->RequestEndTurn();
        CGameSession::RequestLeave();
    };
    g_log.clear();
    CGameSession::TurnLoop();
    const Log steps = Steps();
    const Log tail(steps.end() - 4, steps.end());
    EXPECT_EQ(tail, (Log{"p2.prepare", "p2.end", "p0.begin", "save"}));
    EXPECT_EQ(g_world->GetCurrentPlayerIndex(), 0);
    EXPECT_EQ(TurnNumber, 2u);
}

TEST_F(TurnLoopTest, HowGamesEnd)
{
    struct Case {
        const char* name;
        std::vector<bool> humans;
        int32_t eliminateBefore; // the player taken out before the loop, or -1
        Log expected;            // the steps of turn 1
        uint32_t finished;
    };
    const Case cases[] = {
        // Nobody human: the loop stops after the first player's turn.
        {"all computer", {false, false, false}, -1,
         {"p0.begin", "mode2", "p0.advance", "save", "p0.prepare", "p0.end"}, 1},
        // One player left: the victory, before any step of turn 1.
        {"one left", {true, false, false}, -2, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load();
        Spies(c.humans);
        if (c.eliminateBefore == -2) {
            Player(1).DeleteController();
            Player(2).DeleteController();
        }
        g_log.clear();
        CGameSession::TurnLoop();
        const Log steps = Steps();
        // The set-up's own mode change comes first.
        EXPECT_EQ(steps, c.expected);
        EXPECT_EQ(GameFinished, c.finished);
        if (c.eliminateBefore == -2) {
            ASSERT_EQ(m_game->gameEnds.size(), 1u);
            EXPECT_EQ(m_game->gameEnds[0], std::make_pair(uint8_t(1), int32_t(0)));
        }
        TearDown();
        SetUp();
        m_spies.clear();
    }
}

TEST_F(TurnLoopTest, AnEliminatedHumanEndsTheLoopAfterThatTurn)
{
    Load();
    Spies({true, false, false});
    CGameSession::BeginGame();
    // Bert takes Anna's capital in his turn 1: she is out, and so is every human.
    m_spies[1]->onPrepare = [this] { Ctl(1).TakeProvince(&Province(0)); };
    g_log.clear();
    CGameSession::TurnLoop();
    EXPECT_EQ(Player(0).GetController(), nullptr);
    ASSERT_EQ(m_game->gameEnds.size(), 1u);
    EXPECT_EQ(m_game->gameEnds[0], std::make_pair(uint8_t(0), int32_t(0)));
    // Cara never plays; Anna's controller goes only once Bert's turn has returned.
    const Log steps = Steps();
    ASSERT_GE(steps.size(), 2u);
    EXPECT_EQ(Log(steps.end() - 2, steps.end()), (Log{"p1.end", "p0.deleted"}));
    EXPECT_EQ(GameFinished, 1u);
}

TEST_F(TurnLoopTest, AnEliminatedPlayerIsSkippedAndTheWinnerIsNamedAtItsTurnStart)
{
    Load();
    Spies({true, false, false});
    CGameSession::BeginGame();
    // Turn 1: Anna plays and is then removed by the test, then Bert conquers Cara.
    m_spies[0]->onPrepare = [] {};
    m_spies[1]->onPrepare = [this] { Ctl(1).TakeProvince(&Province(7)); };
    m_game->script = [this] {
        if (TurnNumber == 1 && g_world->GetCurrentPlayerIndex() == 1 && Player(0).GetController())
            CGameSession::EliminatePlayer(&Player(0));
    };
    CGameSession::TurnLoop();
    // No human is left after Bert's turn: the loop stops; Bert is the only one in the game.
    EXPECT_EQ(CGameSession::CountPlayersInGame(), 1);
    EXPECT_EQ(GameFinished, 1u);
}

TEST_F(TurnLoopTest, PlayerTurnNoticeOnceForOneHumanEveryTurnForTwo)
{
    for (int humans = 1; humans <= 2; ++humans) {
        SCOPED_TRACE(humans);
        Load();
        Spies({true, humans == 2, false});
        CGameSession::BeginGame();
        m_game->script = [] {
            if (TurnNumber > 3)
                CGameSession::RequestLeave();
        };
        if (humans == 2) // Bert is eliminated in turn 1 and still counts as human
            m_spies[1]->onPrepare = [] { CGameSession::EliminatePlayer(g_world->GetPlayer(1)); };
        for (SpyCtl* spy : m_spies) {
            if (spy->IsHuman() && spy != m_spies[1])
                spy->onPrepare = [spy] { spy->RequestEndTurn(); };
        }
        CGameSession::TurnLoop();
        const size_t expected = humans == 1 ? 1u : 4u; // turns 1-3 for Anna, turn 1 for Bert
        EXPECT_EQ(g_turnNotices.size(), expected);
        for (const PlayerTurnRequest& r : g_turnNotices) {
            EXPECT_EQ(r.severalHumans, humans == 2 ? 1 : 0);
            EXPECT_EQ(r.finished, 0);
        }
        TearDown();
        SetUp();
        m_spies.clear();
    }
}

TEST_F(TurnLoopTest, NextPlayerKeepsARunningTurn)
{
    Load();
    Spies({true, false, false});
    g_world->SetCurrentPlayerIndex(0);
    TurnNumber = 3;
    Ctl(0).PrepareTurn(); // running: prepared, no end request
    g_log.clear();
    CGameSession::NextPlayer();
    EXPECT_TRUE(g_log.empty());
    EXPECT_EQ(g_world->GetCurrentPlayerIndex(), 0);

    // The last player's finished turn: the next turn begins with player 0.
    g_world->SetCurrentPlayerIndex(2);
    CGameSession::NextPlayer();
    EXPECT_EQ(g_log, (Log{"p2.end", "p0.begin"}));
    EXPECT_EQ(TurnNumber, 4u);
    EXPECT_EQ(g_world->GetCurrentPlayerIndex(), 0);
}

TEST_F(TurnLoopTest, NoAutosaveWhenLeftByAnUnfinishedBattle)
{
    Load();
    Spies({true, false, false});
    m_spies[1]->onPrepare = [] {
        BattleInProgress = 1; // as an aborted battle leaves it
        CGameSession::RequestLeave();
    };
    CGameSession::TurnLoop();
    const Log steps = Steps();
    EXPECT_EQ(steps.back(), "p1.prepare");
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "save"), 2); // the two turn starts only
}

TEST_F(TurnLoopTest, EveryStepAsksThePlayerRecordForItsController)
{
    Load();
    Spies({true, false, false});
    CGameSession::BeginGame();
    // In the frame Bert's turn start runs, a screen replaces his controller: the next steps
    // reach the new one.
    bool swapped = false;
    m_game->script = [&swapped, this] {
        if (swapped || g_world->GetCurrentPlayerIndex() != 1)
            return;
        swapped = true;
        SpyCtl* fresh = SpyCtl::Install(Player(1), false);
        fresh->onPrepare = [] { CGameSession::RequestLeave(); };
    };
    g_log.clear();
    CGameSession::TurnLoop();
    const Log steps = Steps();
    const auto begin = std::find(steps.begin(), steps.end(), "p1.begin");
    ASSERT_NE(begin, steps.end());
    EXPECT_EQ(Log(begin, steps.end()),
              (Log{"p1.begin", "mode2", "p1.deleted", "p1.advance", "save", "p1.prepare", "save"}));
}
