// The human side: the command layouts its states show, how input reaches the current state,
// the Bridge command, retreat, the split question, and what it stores of its state.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/BattleGrid.h"
#include "battle/DeployState.h"
#include "battle/Gates.h"
#include "battle/SiegeBattleField.h"
#include "core/Stream.h"
#include "tests/battle/HumanSideFixture.h"
#include "tests/support/Serialized.h"
#include "world/Army.h"

using namespace BattleTest;

namespace {

// Every call adds ten-unit squads to what is already there, so the multi-case tests clear both
// armies between cases.
class HumanSideTest : public HumanFixture {
protected:
    void TwoSquadsEach()
    {
        AddSquad(attacker, pike.get(), 10);
        AddSquad(attacker, archer.get(), 10);
        AddSquad(defender, sword.get(), 10);
        AddSquad(defender, pike.get(), 10);
    }
};

// Collects each input mode reported through g_onBattleInputMode; every case clears it before its
// layout runs.
std::vector<int32_t> g_modes;

void RecordMode(int32_t mode)
{
    g_modes.push_back(mode);
}

// Every state command; the checks mask the words with kAll, so bits outside it do not matter.
constexpr uint32_t kAll = kBattleCmdSplit | kBattleCmdJoin | kBattleCmdStart | kBattleCmdGuard | kBattleCmdTurn |
                          kBattleCmdAuto | kBattleCmdBridge;

TEST_F(HumanSideTest, EachLayoutShowsItsCommandsAndInputMode)
{
    TwoSquadsEach();
    UseSiege();
    setup.defenderControl = kSideHuman;
    Start();
    // A strength of 20 makes the drawbridge a standing one that can be raised.
    GetSiegeField()->GetBridge()->strength = 20; // a drawbridge that can be raised
    BindFuncDelegate(g_onBattleInputMode, &RecordMode);
    CDeployState attackerDeploy(Human(true));
    CDeployState defenderDeploy(Human(false));
    struct Case {
        const char* name;
        uint8_t allowSplit;
        std::function<void()> layout;
        int32_t mode;
        uint32_t visible, enabled; // of every state command, starting from all shown and enabled
    };
    const uint32_t noBridge = kAll & ~kBattleCmdBridge;
    // Each case starts with everything shown and enabled, and with Split and Join pressed; it
    // expects exactly one input mode and the resulting words. For example, deploying without
    // splitting hides Split and Join.
    const Case cases[] = {
        {"deploy, splitting allowed", 1, ShowDeployCommands, 0xFFFF, kAll, kAll},
        {"deploy, no splitting", 0, ShowDeployCommands, 0xFFFF, kAll & ~(kBattleCmdSplit | kBattleCmdJoin), kAll},
        {"trebuchet", 0, ShowTrebuchetCommands, 0xFFFF, kAll, kAll},
        {"catapult", 0, ShowCatapultCommands, 0x2001, kAll, kAll},
        {"turn, attacker", 0, [&] { attackerDeploy.ShowTurnCommands(); }, 0x2001, noBridge, kAll},
        {"turn, siege defender, gate free", 0, [&] { defenderDeploy.ShowTurnCommands(); }, 0x2001, kAll, kAll},
        {"auto, attacker", 0, [&] { attackerDeploy.ShowAutoCommands(); }, 0x2001,
         noBridge & ~(kBattleCmdGuard | kBattleCmdTurn), kAll},
        {"auto, siege defender", 0, [&] { defenderDeploy.ShowAutoCommands(); }, 0x2001,
         kAll & ~(kBattleCmdGuard | kBattleCmdTurn), noBridge},
        {"hidden", 0, HideStateCommands, 0xFFFF, 0, kAll},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The deploy layout reads this preference to decide whether Split and Join stay visible.
        Prefs.AllowSplit = c.allowSplit;
        g_battleCommandFlags.visible = kAll;
        g_battleCommandFlags.enabled = kAll;
        g_battleCommandFlags.pressed = kBattleCmdSplit | kBattleCmdJoin;
        g_modes.clear();
        c.layout();
        EXPECT_EQ(g_modes, std::vector<int32_t>{c.mode});
        EXPECT_EQ(g_battleCommandFlags.visible & kAll, c.visible);
        EXPECT_EQ(g_battleCommandFlags.enabled & kAll, c.enabled);
    }
    // The deploy layout releases Split and Join.
    g_battleCommandFlags.pressed = kBattleCmdSplit | kBattleCmdJoin | kBattleCmdAuto;
    ShowDeployCommands();
    EXPECT_EQ(g_battleCommandFlags.pressed, kBattleCmdAuto);

    // A squad in the drawbridge's way, or on the cell behind it, disables Bridge.
    for (uint8_t blocked : {g_battleRules.gateCell, uint8_t(g_battleRules.gateCell + 1)}) {
        SCOPED_TRACE(int(blocked));
        CSquad* squad = defender.army.GetAt(0);
        CBattleObjectBase* before = CellOccupant(blocked);
        SetCellOccupant(blocked, squad);
        g_battleCommandFlags.enabled = kAll;
        defenderDeploy.ShowTurnCommands();
        // A blocked way only disables Bridge: the command stays visible.
        EXPECT_EQ(g_battleCommandFlags.enabled & kBattleCmdBridge, 0u);
        EXPECT_NE(g_battleCommandFlags.visible & kBattleCmdBridge, 0u);
        SetCellOccupant(blocked, before);
    }
}

TEST_F(HumanSideTest, AnOpenFieldDefenderLeavesBridgeAlone)
{
    TwoSquadsEach();
    setup.defenderControl = kSideHuman;
    Start();
    CDeployState state(Human(false));
    // An open-field defender has neither a trebuchet state nor a catapult state.
    EXPECT_EQ(Human(false)->GetTrebuchetState(), nullptr);
    EXPECT_EQ(Human(false)->GetCatapultState(), nullptr);
    // With Bridge's bits clear and with them set, the open-field turn and auto layouts leave them
    // exactly as they were.
    for (uint32_t words : {0u, kBattleCmdBridge}) {
        g_battleCommandFlags.visible = words;
        g_battleCommandFlags.enabled = words;
        state.ShowTurnCommands();
        state.ShowAutoCommands();
        EXPECT_EQ(g_battleCommandFlags.visible & kBattleCmdBridge, words);
        EXPECT_EQ(g_battleCommandFlags.enabled & kBattleCmdBridge, words);
    }
}

TEST_F(HumanSideTest, TheSplitQuestionPresetsHalfAndTheScreenAnswers)
{
    // The preset is half rounded up: 7 gives 4, 8 gives 4, 0 gives 0.
    EXPECT_EQ(AskSplitCount(7), 4) << "no screen: the preset comes back";
    EXPECT_EQ(AskSplitCount(8), 4);
    EXPECT_EQ(AskSplitCount(0), 0);
    // A hook's answer replaces the preset; this one answers the largest count, so 7 comes back for
    // 7.
    BindFuncDelegate(g_onAskSplitCount, +[](SplitCountRequest& request) { request.answer = request.largest; });
    EXPECT_EQ(AskSplitCount(7), 7);
    ReleaseDelegate(g_onAskSplitCount);
}

TEST_F(HumanSideTest, PressingAndReleasingRestoresTheWordAndReportsTheBitTwice)
{
    // Static, because the captureless lambda that converts to a function pointer can reach only
    // static storage.
    static std::vector<uint32_t> s_bits;
    s_bits.clear();
    BindFuncDelegate(g_onBattleCommandFlags, +[](const BattleCommandFlags&, uint32_t bits) { s_bits.push_back(bits); });
    g_battleCommandFlags.pressed = kBattleCmdSplit;
    // Pressing adds Auto next to Split, releasing removes only Auto, and each change reports just
    // Auto's bit.
    SetCommandPressed(kBattleCmdAuto, true);
    EXPECT_EQ(g_battleCommandFlags.pressed, kBattleCmdSplit | kBattleCmdAuto);
    SetCommandPressed(kBattleCmdAuto, false);
    EXPECT_EQ(g_battleCommandFlags.pressed, kBattleCmdSplit);
    EXPECT_EQ(s_bits, (std::vector<uint32_t>{kBattleCmdAuto, kBattleCmdAuto}));
    ReleaseDelegate(g_onBattleCommandFlags);
}

TEST_F(HumanSideTest, InputBeforeAnyStateOrOffTheGridIsIgnored)
{
    TwoSquadsEach();
    Start();
    CBattleHumanSide* side = Human(true);
    // Before the deployment there is no current state: taps, refresh, special input and commands
    // change nothing and draw no markers.
    ASSERT_EQ(side->GetCurrentState(), nullptr);
    side->OnCellTap(12);
    side->OnCellDoubleTap(12);
    side->RefreshState();
    side->OnSpecialInput(1);
    side->OnCommand(kBattleCmdTurn);
    EXPECT_EQ(side->GetCurrentState(), nullptr);
    EXPECT_EQ(view->CountLog("markers"), 0);

    // During the deployment: off-grid taps go nowhere, taps on the grid reach the state.
    script.Tap(121).Tap(255).Do([&] { EXPECT_EQ(side->GetDeployState()->selected, 0); });
    // Cell 12 is an inner cell, so its tap reaches the deploy state and selects.
    script.Tap(12).Do([&] { EXPECT_EQ(side->GetDeployState()->selected, 1); });
    script.Command(kBattleCmdStart);
    RunDeployment();
    // RunDeployment must consume every scripted step, the closing Start included.
    EXPECT_TRUE(script.steps.empty());
}

TEST_F(HumanSideTest, WhileAnimationsPlayOnlyAutoGetsThrough)
{
    TwoSquadsEach();
    Start();
    CBattleHumanSide* side = Human(true);
    script.Do([&] {
        // While g_battleAnimWaiting is set, the tap and Start are dropped but the Auto toggle
        // still acts; the flag is cleared before the checks.
        g_battleAnimWaiting = 1;
        BattleTapCell(12);
        BattleCommand(kBattleCmdStart);
        CHumanScript::PressToggle(kBattleCmdAuto, true);
        g_battleAnimWaiting = 0;
        EXPECT_EQ(side->GetDeployState()->selected, 0) << "the tap was dropped";
        EXPECT_EQ(side->GetDeployState()->done, 0) << "Start was dropped";
        EXPECT_EQ(side->autoPlay, 1) << "Auto took effect";
    });
    // With no animation waiting, switching Auto off takes effect again.
    script.Toggle(kBattleCmdAuto, false).Do([&] { EXPECT_EQ(side->autoPlay, 0); });
    script.Command(kBattleCmdStart);
    RunDeployment();
    EXPECT_TRUE(script.steps.empty());
}

TEST_F(HumanSideTest, BridgeTogglesOnlyAStandingDrawbridgeOfASiege)
{
    struct Case {
        const char* name;
        bool siege;
        int32_t bridgeStrength;
        bool toggles;
    };
    const Case cases[] = {
        {"siege, drawbridge standing", true, 20, true},
        {"siege, drawbridge destroyed", true, 0, false},
        {"open field", false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case builds a fresh battle and tears it down at the end, clearing the armies and
        // the castle for the next case.
        TwoSquadsEach();
        if (c.siege)
            UseSiege();
        else
            setup.fieldKind = kOpenField;
        setup.attackerControl = kSideComputer;
        setup.defenderControl = kSideHuman;
        Start();
        CBridge* bridge = c.siege ? GetSiegeField()->GetBridge() : nullptr;
        if (bridge)
            bridge->strength = c.bridgeStrength;
        // With no bridge, before is false, and the expectation below reduces to c.toggles being
        // false.
        const bool before = bridge && bridge->IsLowered();
        g_attackerActive = 0;
        g_battleCommandFlags.enabled = kAll;
        BattleCommand(kBattleCmdBridge);
        // Only a standing drawbridge of a siege changes: a destroyed one (strength 0) and an open
        // field do not toggle.
        EXPECT_EQ(bridge && bridge->IsLowered() != before, c.toggles);
        EXPECT_EQ(g_battleCommandFlags.enabled, kAll) << "the commands locked meanwhile are free again";
        EndBattle();
        attacker.army.Clear();
        defender.army.Clear();
        setup.castle = nullptr;
    }
}

// The Bridge command's words against the drawbridge after each way it changes, two sieges
// running: the pressed bit, as the screen hears it, says whether the drawbridge is lowered,
// also after a tap the engine did not carry out; the turn's layout enables Bridge only while
// the drawbridge can be raised and nobody stands in its way.
TEST_F(HumanSideTest, TheBridgeWordsSayWhatTheDrawbridgeIs)
{
    // Static for the captureless hook lambda; each case resets it to -1, so the check can tell
    // silence from a report.
    static int32_t heard; // -1: nothing said of Bridge
    const auto tap = [](bool lowers) { CHumanScript::PressToggle(kBattleCmdBridge, lowers); };
    const uint8_t gate = g_battleRules.gateCell;
    CBattleObjectBase* standing = nullptr;
    // Ends any running battle, rebuilds the armies, starts a siege with a human defender, rebinds
    // the flags hook, makes the drawbridge standing and runs the deployment to its scripted Start.
    const auto newSiege = [&] {
        if (g_battleGrid)
            EndBattle();
        attacker.army.Clear();
        defender.army.Clear();
        TwoSquadsEach();
        UseSiege();
        setup.attackerControl = kSideComputer;
        setup.defenderControl = kSideHuman;
        Start(); // binds the hooks anew: the end of a battle released them
        BindFuncDelegate(g_onBattleCommandFlags, +[](const BattleCommandFlags& flags, uint32_t changed) {
            if (changed & kBattleCmdBridge)
                heard = (flags.pressed & kBattleCmdBridge) ? 1 : 0;
        });
        GetSiegeField()->GetBridge()->strength = 20;
        script.Command(kBattleCmdStart);
        RunDeployment();
        g_attackerActive = 0;
    };
    // Deals 1000 damage on the gate cell; the cases after it expect the drawbridge fallen.
    const auto fall = [] { GetSiegeField()->DamageObjectsAt(g_battleRules.gateCell, 1000); };
    struct Case {
        const char* name;
        std::function<void()> act;
        bool lowered;
        bool enabled;     // by the turn's layout
        bool said = true; // the pressed bit said again; false: nothing to say
    };
    // The cases run in order on one battle between newSiege calls, so each starts from the
    // drawbridge the previous case left; "raised by a tap" raises the one the case before lowered.
    const Case cases[] = {
        {"a new siege after one that ended lowered", newSiege, false, true},
        {"lowered by a tap", [&] { tap(true); }, true, true},
        {"raised by a tap", [&] { tap(false); }, false, true},
        {"a tap while an animation plays",
         [&] {
             g_battleAnimWaiting = 1;
             tap(true);
             g_battleAnimWaiting = 0;
         },
         false, true},
        {"lowered by the computer", [] { GetSiegeField()->LowerBridge(); }, true, true},
        {"raising refused: a squad on the gate cell",
         [&] {
             standing = CellOccupant(gate);
             SetCellOccupant(gate, defender.army.GetAt(0));
             tap(false);
         },
         true, false},
        {"the squad gone", [&] { SetCellOccupant(gate, standing); }, true, true, false},
        {"resumed lowered", [] { GetSiegeField()->OnResume(); }, true, true},
        {"raised, resumed",
         [&] {
             tap(false);
             GetSiegeField()->OnResume();
         },
         false, true},
        {"fallen while raised", fall, true, false},
        {"a tap on the fallen drawbridge", [&] { tap(false); }, true, false},
        {"fallen, resumed", [] { GetSiegeField()->OnResume(); }, true, false},
        {"the next siege", newSiege, false, true},
        {"fallen while lowered",
         [&] {
             tap(true);
             fall();
         },
         true, false},
    };
    // A stale pressed Bridge bit before the first case lets "a new siege" check that starting a
    // siege clears it.
    g_battleCommandFlags.pressed = kBattleCmdBridge;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heard = -1;
        c.act();
        ASSERT_EQ(GetSiegeField()->GetBridge()->IsLowered(), c.lowered);
        // When the case says nothing is due, heard must still be -1; otherwise it must match the
        // drawbridge.
        EXPECT_EQ(heard, c.said ? (c.lowered ? 1 : 0) : -1)
            << "the screen heard a wrong pressed bit, or words where none were due";
        EXPECT_EQ((g_battleCommandFlags.pressed & kBattleCmdBridge) != 0, c.lowered);
        // A fresh deploy state's turn layout decides whether Bridge ends up enabled.
        CDeployState state(Human(false));
        state.ShowTurnCommands();
        EXPECT_EQ((g_battleCommandFlags.enabled & kBattleCmdBridge) != 0, c.enabled);
    }
    // The siege over with its drawbridge down, an open-field battle finds nothing lowered.
    EndBattle();
    // An open-field battle started after a siege that ended lowered must find Bridge not pressed.
    setup.fieldKind = kOpenField;
    setup.castle = nullptr;
    Start();
    EXPECT_EQ(g_battleCommandFlags.pressed & kBattleCmdBridge, 0u) << "an open field after a siege";
}

TEST_F(HumanSideTest, TheDefenderOfACapitalCannotRetreat)
{
    // With a world, the attacker's army stands in province 1 (next to the attacker's 0 and the
    // defender's 2) or in 3 (alone).
    CMap world;
    ASSERT_NO_FATAL_FAILURE(BuildRetreatWorld(world));
    // A location of kNoWorld leaves g_world null, so no world is consulted.
    constexpr int16_t kNoWorld = -1;
    struct Case {
        const char* name;
        bool siege;
        uint8_t capital;
        int16_t location;
        bool attackerMay, defenderMay;
    };
    const Case cases[] = {
        // Without a world every side has somewhere to go.
        {"capital siege", true, 1, kNoWorld, true, false},
        {"other siege", true, 0, kNoWorld, true, true},
        {"open field", false, 0, kNoWorld, true, true},
        {"capital siege, both sides next to their own provinces", true, 1, 1, true, false},
        {"other siege, no province of either side next to it", true, 0, 3, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TwoSquadsEach();
        // The castle's capital mark decides the capital sieges; only their defender loses retreat.
        castle.capital = c.capital;
        if (c.siege)
            UseSiege();
        setup.defenderControl = kSideHuman;
        attacker.armyLocation = c.location;
        // With a world, the attacker's army location picks the neighbourhood described above.
        g_world = c.location == kNoWorld ? nullptr : &world;
        Start();
        EXPECT_EQ(Human(true)->CanRetreat(), c.attackerMay);
        EXPECT_EQ(Human(false)->CanRetreat(), c.defenderMay);
        // Per-case cleanup: the battle ended, no world, empty armies and no castle, with the next
        // case back to an open field.
        EndBattle();
        g_world = nullptr;
        attacker.army.Clear();
        defender.army.Clear();
        setup.castle = nullptr;
        setup.fieldKind = kOpenField;
    }
}

TEST_F(HumanSideTest, ADeploymentIsNotStoredButRunsAgain)
{
    TwoSquadsEach();
    Start();
    CBattleHumanSide* side = Human(true);
    // The deploy kind is stored as the second-to-last byte, followed by a 0.
    side->stateKind = kStateDeploy;
    std::vector<uint8_t> bytes = TestSupport::Serialized(*side);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes[bytes.size() - 2], kStateDeploy);
    EXPECT_EQ(bytes[bytes.size() - 1], 0);

    // Clearing the kind shows that loading sets it back, while no state object is created.
    side->stateKind = kStateNone;
    CMemReader reader(bytes.data(), uint32_t(bytes.size()));
    ASSERT_TRUE(side->Serialize(reader));
    EXPECT_EQ(side->stateKind, kStateDeploy);
    EXPECT_EQ(side->GetCurrentState(), nullptr);
    script.Command(kBattleCmdStart);
    // With no state to resume, EndTurn runs the deployment again: the PrepareBtl caption appears
    // once and the scripted Start is consumed.
    side->EndTurn();
    EXPECT_EQ(view->CountLog("caption PrepareBtl"), 1);
    EXPECT_TRUE(script.steps.empty());

    // Engine states cannot be restored in an open field.
    for (uint8_t kind : {kStateTrebuchet, kStateCatapult}) {
        SCOPED_TRACE(int(kind));
        bytes[bytes.size() - 2] = kind;
        // The reader is reset to the edited bytes before each load.
        reader.SetBlock(bytes.data(), uint32_t(bytes.size()));
        EXPECT_FALSE(side->Serialize(reader));
    }
}

} // namespace
