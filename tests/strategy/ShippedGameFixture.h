#pragma once
// Games over the packs the build made: both packs in a fresh data folder, mounted by the
// headless game harness with the unit types loaded.

#include <gtest/gtest.h>

#include "platform/headless/Headless.h"
#include "tests/battle/KeptBattleGlobals.h"
#include "tests/harness/GameHarness.h"
#include "tests/strategy/KeptSessionGlobals.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPack.h"
#include "world/BattleEvent.h"

namespace StrategyTest {

class ShippedGameFixture : public ::testing::Test {
    TestSupport::KeptCoreGlobals m_keptCore;
    KeptSessionGlobals m_keptSession;
    BattleTest::KeptBattleGlobals m_keptBattle;

protected:
    void SetUp() override
    {
        Plat::HeadlessReset();
        ASSERT_TRUE(TestSupport::CopyBuiltPacks(m_dir));
        ASSERT_TRUE(GameHarness::MountData(m_dir.Path()));
    }
    void TearDown() override
    {
        ReleaseDelegate(g_onBattleAnimWait); // bound by the first battle the engine fights
        GameHarness::UnmountData();
    }

    TestSupport::TempDir m_dir;
};

} // namespace StrategyTest
