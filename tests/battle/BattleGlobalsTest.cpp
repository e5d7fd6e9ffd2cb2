/*
 * Tests the battle globals: which records BattleSetup frees, how each command-word operation
 * changes its word and reports the changed bits to g_onBattleCommandFlags, which hooks
 * ReleaseBattleHooks deletes, and when the battle counts as aborted. The fixtures keep the core
 * and battle globals for restoring after each test and release the hooks in TearDown, so a
 * delegate or a flag set by one test does not reach the next. CountingDelegate and BindCounting
 * let a test count how many bound delegates were destroyed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "battle/BattleCommandFlags.h"
#include "battle/BattleGlobals.h"
#include "battle/BattleSetup.h"
#include "battle/BattleUiHooks.h"
#include "core/Core.h"
#include "tests/battle/KeptBattleGlobals.h"
#include "world/Castle.h"
#include "world/Player.h"

namespace {

// Counts its own deletions, so a test can tell a released slot from a kept one.
template <typename... Args>
class CountingDelegate : public CDelegate<Args...> {
public:
    // m_deleted points at a counter shared by every delegate of a test; each destruction adds one
    // to it.
    explicit CountingDelegate(int* deleted) : m_deleted(deleted) {}
    ~CountingDelegate() override { ++*m_deleted; }
    int32_t Invoke(Args...) override { return 0; }

private:
    int* m_deleted;
};

// Binds a new counting delegate to the slot, so deleting the delegate through the slot shows in
// the counter.
template <typename... Args>
void BindCounting(CDelegate<Args...>*& slot, int* deleted)
{
    BindDelegate(slot, new CountingDelegate<Args...>(deleted));
}

// The command words, the abort and quit flags and the hooks put back after each test.
class BattleGlobals : public ::testing::Test {
    TestSupport::KeptCoreGlobals m_keptCore;
    BattleTest::KeptBattleGlobals m_keptBattle;

protected:
    // Releasing the hooks after every test unbinds whatever a test bound, such as the lambda on
    // g_onBattleCommandFlags.
    void TearDown() override { ReleaseBattleHooks(); }
};

// Adds nothing to BattleGlobals; it only groups the command-word tests under their own name.
class BattleCommandWords : public BattleGlobals {};

} // namespace

TEST(BattleSetup, DeletesPlayersAndCastleOnlyWhenItOwnsThem)
{
    CPlayer attacker;
    CPlayer defender;
    CCastle castle;
    {
        // Without ownsRecords, Release only clears the pointers; deleting these stack objects
        // would be undefined behaviour.
        BattleSetup setup;
        setup.attacker = &attacker;
        setup.defender = &defender;
        setup.castle = &castle;
        setup.Release();
        EXPECT_EQ(setup.attacker, nullptr);
        EXPECT_EQ(setup.castle, nullptr);
        // Points the setup at a stack player again, so the destructor also has to leave records
        // alone that it does not own.
        setup.attacker = &attacker; // the destructor must leave the game's records alone too
    }

    // An owning record frees its records (the sanitizer reports a leak otherwise).
    BattleSetup owning;
    // With ownsRecords set, both Release and the destructor delete the heap records they point at.
    owning.ownsRecords = 1;
    owning.attacker = new CPlayer;
    owning.defender = new CPlayer;
    owning.castle = new CCastle;
    owning.Release();
    EXPECT_EQ(owning.defender, nullptr);
    owning.attacker = new CPlayer; // and so does its destructor
}

TEST_F(BattleCommandWords, EachOperationChangesItsWordAndReportsTheBits)
{
    struct Seen {
        BattleCommandFlags words;
        uint32_t bits;
    };
    // The lambda converts to a plain function pointer only without captures, so it records into
    // static storage.
    static std::vector<Seen> seen;
    seen.clear();
    BindFuncDelegate(g_onBattleCommandFlags, +[](const BattleCommandFlags& words, uint32_t bits) {
        seen.push_back({words, bits});
    });
    // The words start from zero, so every expected value below follows from these six calls alone.
    g_battleCommandFlags = {};

    ShowCommand(kBattleCmdQuit | kBattleCmdSplit);
    EnableCommand(kBattleCmdQuit);
    SetCommandPressed(kBattleCmdAuto, true);
    HideCommand(kBattleCmdSplit);
    DisableCommand(kBattleCmdQuit);
    SetCommandPressed(kBattleCmdAuto, false);

    // Each operation reports once: Quit|Split shows 3 with bits 3, Auto pressed is 512, and hiding
    // Split leaves 1 with bit 2 reported.
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen[0].words.visible, 3u);
    EXPECT_EQ(seen[0].bits, 3u);
    EXPECT_EQ(seen[1].words.enabled, 1u);
    EXPECT_EQ(seen[2].words.pressed, 512u);
    EXPECT_EQ(seen[3].words.visible, 1u);
    EXPECT_EQ(seen[3].bits, 2u);
    EXPECT_EQ(seen[4].words.enabled, 0u);
    EXPECT_EQ(seen[5].words.pressed, 0u);
}

TEST(BattleUiHooks, ReleaseClearsAllButInputModeAndHumanTurn)
{
    // Binds 22 hooks; the release must delete 20 of them and keep the input-mode and human-turn
    // hooks bound.
    int deleted = 0;
    BindCounting(g_onBattlePumpFrame, &deleted);
    BindCounting(g_onBattleCommandFlags, &deleted);
    BindCounting(g_onAskSplitCount, &deleted);
    BindCounting(g_onBattleViewReset, &deleted);
    BindCounting(g_onSquadInspected, &deleted);
    BindCounting(g_onSquadHit, &deleted);
    BindCounting(g_onAttackModeChanged, &deleted);
    BindCounting(g_onSideTurnBegins, &deleted);
    BindCounting(g_onBattleObjectAdded, &deleted);
    BindCounting(g_onBattleObjectRemoved, &deleted);
    BindCounting(g_onBattleObjectShown, &deleted);
    BindCounting(g_onBattleObjectAnimate, &deleted);
    BindCounting(g_onBattleObjectMoved, &deleted);
    BindCounting(g_onBattleCellsRedraw, &deleted);
    BindCounting(g_onBattleCursor, &deleted);
    BindCounting(g_onBattleObjectRedraw, &deleted);
    BindCounting(g_onBattleSideHighlight, &deleted);
    BindCounting(g_onBattleMarkersChanged, &deleted);
    BindCounting(g_onBattleMarkersCleared, &deleted);
    BindCounting(g_onBattleCaption, &deleted);
    BindCounting(g_onBattleInputMode, &deleted);
    BindCounting(g_onHumanTurnBegins, &deleted);

    ReleaseBattleHooks();
    EXPECT_EQ(deleted, 20);
    EXPECT_EQ(g_onBattlePumpFrame, nullptr);
    EXPECT_EQ(g_onBattleObjectShown, nullptr);
    EXPECT_EQ(g_onBattleObjectAnimate, nullptr);
    EXPECT_EQ(g_onBattleCaption, nullptr);
    EXPECT_NE(g_onBattleInputMode, nullptr);
    EXPECT_NE(g_onHumanTurnBegins, nullptr);

    // Releasing the two kept hooks separately deletes their delegates and brings the count to 22.
    ReleaseDelegate(g_onBattleInputMode);
    ReleaseDelegate(g_onHumanTurnBegins);
    EXPECT_EQ(deleted, 22);
}

TEST_F(BattleGlobals, AbortedByFlagOrApplicationQuit)
{
    // Because the fixture restores the globals, each test starts with no cell size, a running end
    // state and no abort.
    EXPECT_TRUE(g_battleCellSize.IsZero()); // nothing published before a view exists
    EXPECT_EQ(g_battleEndState, kBattleRunning);
    EXPECT_FALSE(IsBattleAborted());
    g_battleAborted = 1;
    EXPECT_TRUE(IsBattleAborted());
    g_battleAborted = 0;
    // QuitFlag alone also aborts the battle with g_battleAborted clear; the kept core globals
    // restore it after the test.
    QuitFlag = 1;
    EXPECT_TRUE(IsBattleAborted());
}
