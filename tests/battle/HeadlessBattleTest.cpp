// Whole battles of two computer sides over the shipped content, without a screen: seeded
// golden battles on both field kinds, the same outcome every time (also after other battles
// and with the animated computer side on a fake view), the round guard on a stalemate, and a
// battle stored at a round boundary that resumes to the uninterrupted end.

#include <gtest/gtest.h>

#include <string>

#include "battle/BattleRun.h"
#include "core/Core.h"
#include "platform/headless/Headless.h"
#include "tests/battle/BattleHarness.h"
#include "tests/battle/FakeBattleView.h"
#include "tests/battle/KeptBattleGlobals.h"
#include "tests/support/Paths.h"

using BattleHarness::CHeadlessBattle;
using BattleHarness::Outcome;

namespace {

class HeadlessBattleTest : public ::testing::Test {
    TestSupport::KeptCoreGlobals m_keptCore;
    BattleTest::KeptBattleGlobals m_keptBattle;

protected:
    void SetUp() override
    {
        Plat::HeadlessReset();
        QuitFlag = 0;
        ASSERT_TRUE(BattleHarness::MountData(TestSupport::BinDir() + "/Data/"));
    }
    void TearDown() override
    {
        ReleaseBattleHooks();
        ReleaseDelegate(g_onBattleAnimWait); // bound by the battle's start
        BattleHarness::UnmountData();
    }

    static void OpenField(CHeadlessBattle& b) { ASSERT_TRUE(BattleHarness::AddSixAgainstSix(b)); }
};

} // namespace

TEST_F(HeadlessBattleTest, SeededBattlesEndAsTheyAlwaysDid)
{
    struct Case {
        bool siege;
        uint32_t seed;
        uint8_t obstacles;
        const char* outcome;
    };
    const Case cases[] = {
        {false, 1, 0, "end 2 rounds 7 seed 3394218395 attackers 0 5 2 1 5 13 defenders 0 0 0 0 0 0"},
        {false, 4242, 5, "end 2 rounds 7 seed 2205219518 attackers 0 10 3 0 4 12 defenders 0 0 0 0 0 0"},
        {true, 7, 0,
         "end 2 rounds 7 seed 3350108027 attackers 0 0 0 0 0 0 defenders 14 18 6 12 7 14 castle 60 60 0 40 50 4 66"},
        {true, 90210, 0,
         "end 2 rounds 9 seed 4241679046 attackers 0 0 0 0 0 0 defenders 15 18 7 12 7 14 castle 40 60 60 60 50 4 76"},
    };
    for (const Case& c : cases) {
        CHeadlessBattle b;
        OpenField(b);
        b.obstacleSeed = c.obstacles;
        if (c.siege)
            b.UseSiege(BattleHarness::FullCastle());
        const Outcome o = b.Run(c.seed);
        EXPECT_EQ(o.Describe(), c.outcome) << c.siege << " " << c.seed;
        EXPECT_FALSE(o.stoppedByGuard);
    }
}

TEST_F(HeadlessBattleTest, TheSameSeedGivesTheSameBattle)
{
    for (bool siege : {false, true}) {
        SCOPED_TRACE(siege);
        CHeadlessBattle b;
        OpenField(b);
        b.obstacleSeed = 3;
        if (siege)
            b.UseSiege(BattleHarness::FullCastle());
        const Outcome first = b.Run(555);
        EXPECT_EQ(b.Run(555), first);
        b.Run(556);
        b.Run(557);
        EXPECT_EQ(b.Run(555), first);

        // The animated computer side on a fake view plays the very same battle.
        b.silent = 0;
        b.attackerControl = kSideComputer;
        b.defenderControl = kSideComputer;
        CFakeBattleView view(1000000);
        const Outcome shown = b.Run(555);
        EXPECT_EQ(shown, first) << shown.Describe() << "\n" << first.Describe();
        EXPECT_FALSE(view.frameLimitHit);
        EXPECT_GT(view.animated.size(), 0u);
    }
}

TEST_F(HeadlessBattleTest, TheRoundGuardReportsAStalemate)
{
    // Melee attackers without a trebuchet before whole walls and a raised drawbridge, and
    // defenders that never come out: nobody can reach anybody.
    CHeadlessBattle b;
    ASSERT_TRUE(b.AddSquad(true, "Pikeman", 20));
    ASSERT_TRUE(b.AddSquad(true, "Swordsman", 20));
    ASSERT_TRUE(b.AddSquad(false, "Knight", 10));
    b.attackers.trebuchet = 0;
    CCastle castle = BattleHarness::FullCastle();
    castle.catapults = 0;
    b.UseSiege(castle);
    b.roundLimit = 40;
    const Outcome o = b.Run(11);
    EXPECT_TRUE(o.stoppedByGuard) << o.Describe();
    EXPECT_EQ(o.endState, kBattleAborted);
    EXPECT_EQ(o.rounds, 40);
    EXPECT_EQ(o.attackerCounts, (std::vector<int32_t>{20, 20}));
    EXPECT_EQ(o.defenderCounts, (std::vector<int32_t>{10}));
    // An aborted siege writes nothing back into the castle.
    EXPECT_EQ(o.castle[0], castle.segments[0]);
}

TEST_F(HeadlessBattleTest, AStoredBattleResumesToTheSameEnd)
{
    for (bool siege : {false, true}) {
        CHeadlessBattle b;
        OpenField(b);
        b.obstacleSeed = 6;
        if (siege)
            b.UseSiege(BattleHarness::FullCastle());
        const Outcome whole = b.Run(31337);
        ASSERT_GT(whole.rounds, 3) << whole.Describe();
        for (int32_t stop : {1, 3}) {
            SCOPED_TRACE(testing::Message() << siege << " stopped after " << stop);
            bool loaded = false;
            const Outcome resumed = b.RunStoredAndResumed(31337, stop, &loaded);
            EXPECT_TRUE(loaded);
            EXPECT_EQ(resumed, whole) << resumed.Describe() << "\n" << whole.Describe();
        }
    }
}
