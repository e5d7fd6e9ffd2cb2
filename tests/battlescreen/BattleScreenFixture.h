#pragma once
// The battle windows over the shipped base pack: the UI set of a screen size, the locale,
// the unit database and the widget classes.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "battle/BattleRun.h"
#include "battle/BattleSetup.h"
#include "battlescreen/BatlAniCacheMgr.h"
#include "core/Stream.h"
#include "tests/battle/KeptBattleGlobals.h"
#include "tests/support/ui/OnScreen.h"
#include "tests/support/ui/ShippedBaseUiTest.h"
#include "ui/UIMgr.h"
#include "ui/Window.h"
#include "widgets/WidgetRegistry.h"
#include "world/LocaleText.h"
#include "world/UnitMgr.h"

namespace BattleScreenTest {

// A battle of the set-up run until the round guard stops it after `rounds` rounds, ended, and
// built anew from the set-up with what it saved restored: a battle for the screen to resume.
// The guard then allows `roundsAfter` more.
inline ::testing::AssertionResult StopAndRestore(BattleSetup& setup, int32_t rounds, int32_t roundsAfter)
{
    SetBattleRoundLimit(rounds);
    StartBattle(setup);
    RunDeployment();
    RunBattle();
    if (!BattleStoppedByRoundGuard())
        return ::testing::AssertionFailure() << "the battle ended before the round guard";
    CStreamSizer sizer;
    SerializeBattle(sizer);
    std::vector<uint8_t> bytes(sizer.Size());
    CMemWriter writer(bytes.data(), uint32_t(bytes.size()));
    SerializeBattle(writer);
    EndBattle();
    SetBattleRoundLimit(roundsAfter);
    StartBattle(setup);
    CMemReader reader(bytes.data(), uint32_t(bytes.size()));
    if (!SerializeBattle(reader))
        return ::testing::AssertionFailure() << "the saved battle did not read back";
    return ::testing::AssertionSuccess();
}

class Fixture : public TestSupport::ShippedBaseUiTest {
    BattleTest::KeptBattleGlobals m_keptBattle;

protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ShippedBaseUiTest::SetUp());
        RegisterWidgets();
        ASSERT_TRUE(CUIMgr::Init());
        ASSERT_TRUE(CUIMgr::SelectUISet("240x320"));
        SetLocaleTextProvider(&CUIMgr::Translate);
        CUnitMgr::Load();
        ASSERT_GT(CUnitMgr::GetCount(), 4);
        SetFrameLimit(2000);
    }
    void TearDown() override
    {
        CBatlAniCacheMgr::Done(); // its sets point into the pack
        ReleaseDelegate(g_onBattleAnimWait); // bound by a battle's start
        ShippedBaseUiTest::TearDown();
        CUnitMgr::Release();
        SetLocaleTextProvider(nullptr);
    }

    static std::string Text(const CString& s) { return std::string(s.c_str()); }
    static std::string Tr(const char* key) { return Text(CUIMgr::Translate(key)); }
};

} // namespace BattleScreenTest
