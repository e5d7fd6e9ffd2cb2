/*
 * Runs one seeded siege between two computer sides twice. The first run uses a fake view; the
 * second uses the real CBattleView, with the archers' squad animation set replaced by empty slots.
 * Both runs must give the same Outcome. During the second run CountFrame counts frames and aborts
 * the battle past a limit, so a run that never ends can't hang the test. TearDown releases the
 * hooks and delegates the battle and view bound.
 */
#include <gtest/gtest.h>

#include "battle/BattleRun.h"
#include "battle/BattleSetup.h"
#include "battlescreen/BatlAniCacheMgr.h"
#include "battlescreen/BattleView.h"
#include "core/Core.h"
#include "platform/headless/Headless.h"
#include "tests/battle/BattleHarness.h"
#include "tests/battle/FakeBattleView.h"
#include "tests/battle/KeptBattleGlobals.h"
#include "tests/support/Paths.h"

namespace {

using BattleHarness::CHeadlessBattle;
using BattleHarness::Outcome;

// Counted by CountFrame. Once the count passes s_frameLimit, g_battleAborted is set and the battle
// stops early.
int32_t s_frames = 0;
int32_t s_frameLimit = 0;

void CountFrame()
{
    if (++s_frames > s_frameLimit)
        g_battleAborted = 1;
}

class BattleViewBattleTest : public ::testing::Test {
    TestSupport::KeptCoreGlobals m_keptCore;
    BattleTest::KeptBattleGlobals m_keptBattle;

protected:
    void SetUp() override
    {
        Plat::HeadlessReset();
        // The shipped content pack must have been built into the binary directory.
        ASSERT_TRUE(BattleHarness::MountData(TestSupport::BinDir() + "/Data/")) << "build the content target";
    }
    void TearDown() override
    {
        ReleaseBattleHooks();
        ReleaseDelegate(g_onBattleInputMode);
        ReleaseDelegate(FrameDelegate);
        ReleaseDelegate(g_onBattleAnimWait);
        CBatlAniCacheMgr::Done();
        BattleHarness::UnmountData();
        Plat::HeadlessReset();
    }
};

// Two computer sides besiege a castle on the real view, one unit's squad set empty, so that
// none of its events can play: the battle ends as it does on the fake view.
TEST_F(BattleViewBattleTest, AShownSiegeWithAMissingSetEndsAsOnTheFakeView)
{
    CHeadlessBattle b;
    ASSERT_TRUE(BattleHarness::AddSixAgainstSix(b));
    b.UseSiege(BattleHarness::FullCastle());
    b.silent = 0;
    b.attackerControl = kSideComputer;
    b.defenderControl = kSideComputer;
    Outcome onFake;
    {
        CFakeBattleView fake(1000000);
        onFake = b.Run(555);
        // The fake run must have ended by itself, not through its frame limit, or the two outcomes
        // would not be comparable.
        ASSERT_FALSE(fake.frameLimitHit);
    }

    CBatlAniCacheMgr::Init();
    const CString archers("/Objects/Units/Archer");
    AniCacheEntry* shipped = CBatlAniCacheMgr::Find(kAnimSetSquad, archers);
    ASSERT_NE(shipped, nullptr);
    // The shipped archer entry is removed and an empty set is added under the same key, so no
    // archer squad event has an animation or sound to play.
    CBatlAniCacheMgr::Remove(shipped->anims);
    ASSERT_TRUE(CBatlAniCacheMgr::Add(kAnimSetSquad, archers, new AnimSlots(), new SoundSlots()));

    CBattleView view;
    ASSERT_TRUE(view.IsComplete());
    // The unary + makes the lambda a plain function pointer, and each reset of the battle then
    // resets the view's field.
    BindFuncDataDelegate(g_onBattleViewReset, &view, +[](CBattleView* v) { v->ResetField(); });
    s_frames = 0;
    s_frameLimit = 200000;
    BindFuncDelegate(FrameDelegate, &CountFrame);
    // The same seed, 555, as the fake run, so any difference in outcome can only come from the
    // view.
    const Outcome shown = b.Run(555);
    EXPECT_LT(s_frames, s_frameLimit);
    EXPECT_GT(s_frames, 0);
    EXPECT_EQ(shown, onFake) << shown.Describe() << "\n" << onFake.Describe();
    // No animation may be left waiting in the queue once the battle is over.
    EXPECT_TRUE(g_battleAnimQueue.IsEmpty());
    EXPECT_GT(view.GetDrawableCount(), 12);
    view.Stop();
}

} // namespace
