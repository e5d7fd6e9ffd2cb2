// The shipped missions played by the headless harness: some turns through the session's turn
// loop (one passive human) and through the per-player steps alone (computer players only),
// each twice from one clock start, to byte-identical worlds.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/Headless.h"
#include "strategy/GameSession.h"
#include "tests/harness/GameHarness.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPack.h"
#include "world/Map.h"
#include "world/Player.h"

namespace {

class ShippedMissionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Plat::HeadlessReset();
        ASSERT_TRUE(TestSupport::CopyBuiltPacks(m_dir));
        ASSERT_TRUE(GameHarness::MountData(m_dir.Path()));
    }
    void TearDown() override { GameHarness::UnmountData(); }

    struct Result {
        std::vector<uint8_t> world;
        uint32_t turn = 0;
        int32_t gold0 = 0;
    };

    static Result Play(const char* mission, bool wayB, uint32_t turns)
    {
        Result result;
        GameHarness::CHeadlessGame game;
        EXPECT_TRUE(game.NewGame(CString(mission), wayB ? 0 : 1, 2));
        if (!g_world)
            return result;
        const int32_t goldBefore = g_world->GetPlayer(0)->treasury[0];
        result.turn = wayB ? game.PlayWayB(turns) : game.PlayTurnLoop(turns);
        EXPECT_FALSE(game.frameLimitReached);
        result.gold0 = g_world->GetPlayer(0)->treasury[0] - goldBefore;
        result.world = game.WorldBytes();
        return result;
    }

    TestSupport::TempDir m_dir;
};

} // namespace

TEST_F(ShippedMissionsTest, EveryMissionPlaysTheSameTwice)
{
    const char* const missions[] = {"/Scenarios/scenario01/Mission001", "/Scenarios/scenario01/Mission002",
                                    "/Scenarios/scenario01/Mission003"};
    for (const char* mission : missions) {
        for (bool wayB : {false, true}) {
            SCOPED_TRACE(std::string(mission) + (wayB ? " by the per-player steps" : " by the turn loop"));
            const Result first = Play(mission, wayB, 6);
            const Result second = Play(mission, wayB, 6);
            ASSERT_FALSE(first.world.empty());
            EXPECT_EQ(first.world, second.world);
            // Left in turn 7 by the loop, or 6 turns played by the steps; taxes came in.
            EXPECT_EQ(first.turn, wayB ? 6u : 7u);
            EXPECT_GT(first.gold0, 0);
        }
    }
}
