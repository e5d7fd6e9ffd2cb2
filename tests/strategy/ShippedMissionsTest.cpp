// The shipped missions played by the headless harness: some turns through the session's turn
// loop (one passive human) and through the per-player steps alone (computer players only),
// and whole games of computer players to a victory, each twice from one clock start, to
// byte-identical worlds.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "battle/BattleGlobals.h"
#include "battle/BattleSetup.h"
#include "platform/headless/Headless.h"
#include "strategy/GameSession.h"
#include "tests/harness/GameHarness.h"
#include "tests/strategy/ShippedGameFixture.h"
#include "world/Map.h"
#include "world/Player.h"

namespace {

class ShippedMissionsTest : public StrategyTest::ShippedGameFixture {
protected:
    struct Result {
        std::vector<uint8_t> world;
        uint32_t turn = 0;
        int32_t gold0 = 0;
        std::vector<std::pair<uint8_t, int32_t>> ends;
        size_t battles = 0;
    };

    // Whole games fight their battles with the engine (when it has computer sides).
    static Result Play(const char* mission, bool wayB, uint32_t turns, bool wholeGame = false)
    {
        Result result;
        GameHarness::CHeadlessGame game;
        if (wholeGame) {
            game.engineBattles = true;
            game.frameLimit = 1000000;
        }
        EXPECT_TRUE(game.NewGame(CString(mission), wayB ? 0 : 1, wholeGame ? 1 : 2));
        if (!g_world)
            return result;
        const int32_t goldBefore = g_world->GetPlayer(0)->treasury[0];
        result.turn = wayB ? game.PlayWayB(turns) : game.PlayTurnLoop(turns);
        EXPECT_FALSE(game.frameLimitReached);
        result.gold0 = g_world->GetPlayer(0)->treasury[0] - goldBefore;
        result.world = game.WorldBytes();
        result.ends = game.gameEnds;
        result.battles = game.battles.size();
        return result;
    }
};

} // namespace

const char* const kMissions[] = {"/Scenarios/scenario01/Mission001", "/Scenarios/scenario01/Mission002",
                                 "/Scenarios/scenario01/Mission003"};

TEST_F(ShippedMissionsTest, EveryMissionPlaysTheSameTwice)
{
    for (const char* mission : kMissions) {
        for (bool wayB : {false, true}) {
            SCOPED_TRACE(std::string(mission) + (wayB ? " by the per-player steps" : " by the turn loop"));
            const Result first = Play(mission, wayB, 6);
            const Result second = Play(mission, wayB, 6);
            ASSERT_FALSE(first.world.empty());
            EXPECT_EQ(first.world, second.world);
            // Left in turn 7 by the loop, or 6 turns played by the steps; the passive human's
            // taxes came in (a computer player spends its own).
            EXPECT_EQ(first.turn, wayB ? 6u : 7u);
            if (!wayB) {
                EXPECT_GT(first.gold0, 0);
            }
        }
    }
}

TEST_F(ShippedMissionsTest, EveryMissionEndsInAComputerPlayersVictoryTheSameTwice)
{
    constexpr uint32_t kTurnCap = 400;
    for (const char* mission : kMissions) {
        SCOPED_TRACE(mission);
        const Result first = Play(mission, true, kTurnCap, true);
        const Result second = Play(mission, true, kTurnCap, true);
        ASSERT_EQ(first.ends.size(), 1u) << "no victory within " << kTurnCap << " turns";
        EXPECT_EQ(first.ends[0].first, 1);
        EXPECT_LT(first.turn, kTurnCap);
        EXPECT_GT(first.battles, 0u);
        EXPECT_EQ(second.ends, first.ends);
        EXPECT_EQ(second.turn, first.turn);
        EXPECT_EQ(second.world, first.world);
        std::printf("%s: player %d wins in turn %u after %zu battles\n", mission, first.ends[0].second, first.turn,
                    first.battles);
    }
}

TEST_F(ShippedMissionsTest, TheEngineFightsSilentlyWithComputerSidesWhateverTheRequest)
{
    if (!GameHarness::EngineCanFight())
        GTEST_SKIP() << "no computer battle sides are built in";
    GameHarness::CHeadlessGame game;
    ASSERT_TRUE(game.NewGame(CString(kMissions[2]), 0, 1));
    CPlayer& attacker = *g_world->GetPlayer(0);
    CPlayer& defender = *g_world->GetPlayer(1);
    const int32_t forces = attacker.army.GetForce() + defender.army.GetForce();
    BattleSetup setup;
    setup.attacker = &attacker;
    setup.attackerControl = kSideHuman; // as a computer's attack on a human arrives
    setup.defender = &defender;
    setup.defenderControl = kSideComputer;
    g_battleEndState = kBattleRunning;
    ASSERT_TRUE(GameHarness::FightWithEngine(setup));
    EXPECT_EQ(setup.silent, 1);
    EXPECT_EQ(setup.attackerControl, kSideQuickComputer);
    EXPECT_EQ(setup.defenderControl, kSideQuickComputer);
    EXPECT_NE(g_battleEndState, kBattleRunning);
    EXPECT_LT(attacker.army.GetForce() + defender.army.GetForce(), forces) << "nobody fell";
    EXPECT_FALSE(game.frameLimitReached);
}
