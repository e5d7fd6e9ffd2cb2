#pragma once
// The whole program in-process on the headless device: the packs the build made, the core's
// start-up (which runs the application's), frames with a limit, and the core's shutdown.
// Every frame the program runs counts against the test's frame limit, those of its own modal
// loops too (a training battle, a dialog): past it quit is requested, which ends every such
// loop, and the test fails, so that a game that never gets where a test waits fails the test
// instead of hanging it.

#include <gtest/gtest.h>

#include <string>

#include "app/GameApp.h"
#include "core/Core.h"
#include "core/Log.h"
#include "gamewidgets/MiniMap.h"
#include "platform/headless/Headless.h"
#include "tests/battle/KeptBattleGlobals.h"
#include "tests/strategy/KeptSessionGlobals.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPack.h"
#include "tests/support/ui/KeptUiGlobals.h"

namespace AppTest {

class AppFixture : public ::testing::Test {
    // The whole program runs: every layer's globals come back after the test.
    TestSupport::KeptUiGlobals m_keptUi;
    StrategyTest::KeptSessionGlobals m_keptSession;
    BattleTest::KeptBattleGlobals m_keptBattle;
    TestSupport::KeptGlobal<uint8_t> m_miniMapHighlight{MiniMapHighlight};

protected:
    void SetUp() override
    {
        Plat::HeadlessReset();
        Plat::HeadlessSetTicks(600000);
        s_frames = 0;
        s_limitHit = false;
        Plat::HeadlessSetFrameCheck(&CountFrame);
        ASSERT_TRUE(TestSupport::CopyBuiltPacks(data));
        data.UseAsDataDir();
    }
    void TearDown() override
    {
        if (started)
            CoreShutdown();
        ReleaseDelegate(g_onBattleAnimWait); // bound by the first battle fought
        Plat::HeadlessReset();
    }
    // The marker of a run that never got its core up: the start-up is logged.
    void KeepLog() const { data.Write("trvInitTest.sav", "Error"); }
    bool Start()
    {
        started = true;
        return CoreStartup();
    }
    // Frames until quit or the limit; true when quit came first.
    bool RunUntilQuit(int limit = 500)
    {
        for (int i = 0; i < limit && !QuitFlag; ++i)
            CoreFrame();
        return QuitFlag != 0;
    }
    void Frames(int n)
    {
        for (int i = 0; i < n && !QuitFlag; ++i)
            CoreFrame();
    }
    std::string Log() const { return data.Read("trvlog.sav"); }

    TestSupport::TempDir data;
    bool started = false;

private:
    // The longest test, the content audit's whole road, runs some 3,700 frames.
    static constexpr int kFrameLimit = 8000;
    static inline int s_frames = 0;
    static inline bool s_limitHit = false;
    // Run by the device at the start of every frame.
    static bool CountFrame(std::string*)
    {
        if (++s_frames > kFrameLimit) {
            if (!s_limitHit)
                ADD_FAILURE() << "frame limit of " << kFrameLimit << " frames reached: quit requested";
            s_limitHit = true;
            CoreRequestQuit();
        }
        return true;
    }
};

} // namespace AppTest
