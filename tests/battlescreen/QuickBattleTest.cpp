/*
 * Checks that CQuickBattle resolves a battle without drawing anything. SetUp gives each side three
 * squads and fills a BattleSetup. Each test then binds OnComplete to the setup's completion
 * delegate and calls Run. OnComplete copies the global battle state at the moment of completion
 * into a Seen record. The tests compare that record with the state after Run returns and after the
 * CQuickBattle is destroyed. They cover the close veto, the 21 UI hook slots, the end state, and
 * the restored setup record and battle field.
 */
#include <gtest/gtest.h>

#include <vector>

#include "battle/BattleGlobals.h"
#include "battle/BattleRun.h"
#include "battle/BattleSetup.h"
#include "battle/BattleUiHooks.h"
#include "battlescreen/MapBattleWnd.h"
#include "battlescreen/QuickBattle.h"
#include "core/DeviceMgr.h"
#include "tests/battlescreen/BattleScreenFixture.h"
#include "world/Castle.h"
#include "world/GameRandom.h"
#include "world/Player.h"
#include "world/Squad.h"

namespace {

// The hook slots a quick battle must leave empty: all but g_onHumanTurnBegins.
std::vector<bool> BoundSlots()
{
    // Yields 21 flags. The tests compare them against std::vector<bool>(21, false), so a slot
    // added here must also change that count.
    return {g_onBattlePumpFrame != nullptr,      g_onBattleCommandFlags != nullptr,  g_onAskSplitCount != nullptr,
            g_onBattleViewReset != nullptr,      g_onSquadInspected != nullptr,      g_onSquadHit != nullptr,
            g_onAttackModeChanged != nullptr,    g_onSideTurnBegins != nullptr,      g_onBattleObjectAdded != nullptr,
            g_onBattleObjectRemoved != nullptr,  g_onBattleObjectShown != nullptr,   g_onBattleObjectAnimate != nullptr,
            g_onBattleObjectMoved != nullptr,    g_onBattleCellsRedraw != nullptr,   g_onBattleCursor != nullptr,
            g_onBattleObjectRedraw != nullptr,   g_onBattleSideHighlight != nullptr, g_onBattleMarkersChanged != nullptr,
            g_onBattleMarkersCleared != nullptr, g_onBattleCaption != nullptr,       g_onBattleInputMode != nullptr};
}

uint8_t CloseAllowed()
{
    // A listener that vetoes closing writes 0 through the pointer. With no such listener the
    // starting 1 comes back.
    uint8_t allow = 1;
    CloseSignal.Fire(&allow);
    return allow;
}

class QuickBattleTest : public BattleScreenTest::Fixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Fixture::SetUp());
        // Both armies get squads of unit types 0, 1 and 2 holding 8, 9 and 10 units.
        for (CPlayer* p : {&m_attacker, &m_defender})
            for (int32_t type : {0, 1, 2}) {
                CSquad squad;
                squad.SetUnitType(CUnitMgr::GetAt(type));
                squad.count = 8 + type;
                p->army.AddSquadCopy(squad);
            }
        m_attacker.colour = 2;
        m_defender.colour = 5;
        // The castle is used only by the siege case of the first test, which points m_setup.castle
        // here.
        m_castle.Reset();
        m_castle.condition = 100;
        m_castle.RebuildStructures();
        m_setup.attacker = &m_attacker;
        m_setup.defender = &m_defender;
        m_setup.attackerControl = kSideQuickComputer;
        m_setup.defenderControl = kSideHuman; // played as a computer side
        m_setup.difficulty = 1;
        // Bounds each battle at 300 rounds. The first test asserts BattleStoppedByRoundGuard is
        // false, so its battles must end before that limit. TearDown puts the limit back to 0.
        SetBattleRoundLimit(300);
        // A fixed seed makes the battle outcomes repeat from run to run.
        SetGameRandomSeed(11);
    }
    void TearDown() override
    {
        EndBattle(); // nothing left pointing at this test's players
        SetBattleRoundLimit(0);
        Fixture::TearDown();
    }

    // Filled inside the completion callback, while the battle's globals are still live. If the
    // callback never fires, completions stays 0.
    struct Seen {
        int completions = 0;
        bool fieldBuilt = false;
        uint8_t closeAllowed = 1;
        std::vector<bool> slots;
        int32_t endState = 0;
    };
    static int OnComplete(Seen* seen)
    {
        ++seen->completions;
        // Expected true here but nullptr after Run, so the field must be torn down only after the
        // callback returns.
        seen->fieldBuilt = g_battleField != nullptr;
        seen->closeAllowed = CloseAllowed();
        seen->slots = BoundSlots();
        seen->endState = g_battleEndState;
        return 0;
    }

    CPlayer m_attacker, m_defender;
    CCastle m_castle;
    BattleSetup m_setup;
};

TEST_F(QuickBattleTest, ResolvesOpenFieldAndSiegeWithoutAScreen)
{
    // Runs the same checks twice: an open field with no castle, then a siege on the fixture's
    // castle. SCOPED_TRACE names which one failed.
    for (bool siege : {false, true}) {
        SCOPED_TRACE(siege ? "siege" : "open field");
        m_setup.fieldKind = siege ? kSiegeField : kOpenField;
        m_setup.castle = siege ? &m_castle : nullptr;
        m_setup.obstacleSeed = 3;
        // The screen is cleared first, so the blank-screen check at the end catches any pixel the
        // battle drew.
        ClearScreen();
        Seen seen;
        {
            // Scoped so the destructor runs before the next close check. That check expects
            // closing to be allowed again once the quick battle is gone.
            CQuickBattle quick;
            BindFuncDataDelegate(quick.SetSetup(&m_setup)->completion, &seen, &OnComplete);
            quick.Run(0);
            EXPECT_EQ(CloseAllowed(), 0);
        }
        EXPECT_EQ(CloseAllowed(), 1);
        EXPECT_EQ(seen.completions, 1);
        EXPECT_TRUE(seen.fieldBuilt);
        EXPECT_EQ(seen.closeAllowed, 0);
        EXPECT_EQ(seen.slots, std::vector<bool>(21, false));
        EXPECT_TRUE(seen.endState >= kBattleFinished && seen.endState <= kBattleDefenderRetreated) << seen.endState;
        EXPECT_FALSE(BattleStoppedByRoundGuard());
        EXPECT_EQ(g_battleField, nullptr);
        // Run may change the control field while it works, but the record must read kSideHuman
        // again afterwards.
        EXPECT_EQ(m_setup.defenderControl, kSideHuman) << "the record is restored";
        std::string blank;
        // Builds 320 lines of 240 dots, one character for each pixel of Rect(0, 0, 239, 319).
        for (int row = 0; row < 320; ++row)
            blank += std::string(240, '.') + "\n";
        EXPECT_TRUE(ScreenMatches(Rect(0, 0, 239, 319), blank.c_str())) << "the screen was drawn on";
    }
}

TEST_F(QuickBattleTest, ResumesTheRestoredBattle)
{
    m_setup.fieldKind = kOpenField;
    m_setup.defenderControl = kSideQuickComputer;
    // Run(1) below continues this restored battle rather than starting a new one. g_battleRound
    // above 2 shows that play went on after the restore.
    ASSERT_TRUE(BattleScreenTest::StopAndRestore(m_setup, 2, 300));
    Seen seen;
    CQuickBattle quick;
    BindFuncDataDelegate(quick.SetSetup(&m_setup)->completion, &seen, &OnComplete);
    quick.Run(1);
    EXPECT_EQ(quick.GetResume(), 1);
    EXPECT_EQ(seen.completions, 1);
    EXPECT_GT(g_battleRound, 2);
    EXPECT_TRUE(seen.endState >= kBattleFinished && seen.endState <= kBattleDefenderRetreated) << seen.endState;
}

TEST_F(QuickBattleTest, RightAfterABattleScreenFindsNoneOfItsDelegates)
{
    // A full battle screen binds hook slots and vetoes closing. Deleting it must unbind all 21
    // slots and lift the veto before the quick battle runs.
    auto* screen = new CMapBattleWnd(nullptr, "/Map/MapWnd/MapBattleWnd");
    ASSERT_TRUE(screen->IsUsable());
    EXPECT_TRUE(g_onBattlePumpFrame != nullptr && g_onBattleObjectAdded != nullptr);
    EXPECT_EQ(CloseAllowed(), 0);
    delete screen;
    EXPECT_EQ(BoundSlots(), std::vector<bool>(21, false));
    EXPECT_EQ(CloseAllowed(), 1);

    m_setup.fieldKind = kOpenField;
    Seen seen;
    CQuickBattle quick;
    BindFuncDataDelegate(quick.SetSetup(&m_setup)->completion, &seen, &OnComplete);
    quick.Run(0);
    EXPECT_EQ(seen.completions, 1);
    // Nothing left over from the deleted screen is bound when the quick battle completes.
    EXPECT_EQ(seen.slots, std::vector<bool>(21, false));
}

TEST_F(QuickBattleTest, WithoutACompletionTheBattleStillRunsAndEnds)
{
    m_setup.fieldKind = kOpenField;
    CQuickBattle quick;
    // With no delegate bound, Run must still finish the battle, clear the field and leave an end
    // state other than running.
    quick.SetSetup(&m_setup)->Run(0);
    EXPECT_EQ(g_battleField, nullptr);
    EXPECT_NE(g_battleEndState, kBattleRunning);
}

} // namespace
