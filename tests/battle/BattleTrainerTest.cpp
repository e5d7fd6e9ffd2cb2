// The training battle's set-up: default players and armies, the trainer window's answer,
// and the stale save file.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BattleSetup.h"
#include "battle/BattleTrainer.h"
#include "core/File.h"
#include "tests/world/WorldFixture.h"
#include "world/Castle.h"
#include "world/Player.h"
#include "world/Squad.h"
#include "world/UnitType.h"

namespace {

// What the window answers; only 1 makes it fill in the setup.
int32_t g_result = 1;
// The field kind the window writes when it accepts.
int32_t g_fieldKind = 0;
// The setup and parent of the last call, kept for the tests to compare.
BattleSetup* g_seenSetup = nullptr;
CWindow* g_seenParent = nullptr;
// Calls since the last reset.
int32_t g_runs = 0;

// Acts as the trainer window: every call is counted and its arguments kept, and only an answer of
// 1 writes the field kind, difficulty 1 and a moat into the setup's castle, so the castle must
// exist by then.
int32_t RunTrainerWindow(BattleSetup& setup, CWindow* parent)
{
    ++g_runs;
    g_seenSetup = &setup;
    g_seenParent = parent;
    if (g_result == 1) {
        setup.fieldKind = g_fieldKind;
        setup.difficulty = 1;
        setup.castle->moat = 1;
    }
    return g_result;
}

class TrainerTest : public WorldTest::PackFixture {
protected:
    void SetUp() override
    {
        PackFixture::SetUp();
        // The answer and counters go back to an accepting window with field kind 0 for every test.
        g_result = 1;
        g_fieldKind = 0;
        g_runs = 0;
        SetTrainerWindowRunner(&RunTrainerWindow);
    }
    void TearDown() override
    {
        // Releases the set-up before the runner and the pack go away.
        setup.Release();
        SetTrainerWindowRunner(nullptr);
        PackFixture::TearDown();
    }

    // Unit folders "U0" .. and the gates' and walls' descriptions.
    void MountTypes(int count)
    {
        // Names run U0, U1 and so on, in the order the types are mounted.
        std::vector<PackBuilder::Item> items;
        for (int i = 0; i < count; ++i) {
            std::string name = "U";
            name += std::to_string(i);
            WorldTest::AddUnit(items, name, 5);
        }
        // The gates' description gives 50 and the walls' 40, the values the accepted castle is
        // expected to show.
        items.push_back({"Objects/Battle/Gates/descr.trtd", "50\r\n"});
        items.push_back({"Objects/Battle/Wall/descr.trtd", "40\r\n"});
        MountUnits(items);
        // Stops the test if not every unit folder was mounted.
        ASSERT_EQ(CUnitMgr::GetCount(), count);
    }

    static std::vector<std::string> ArmyTypes(const CPlayer* player)
    {
        std::vector<std::string> out;
        for (int32_t i = 0; i < player->army.GetCount(); ++i) {
            const CSquad* squad = player->army.GetAt(i);
            // Every default squad is expected to hold 10 units.
            EXPECT_EQ(squad->count, 10);
            out.push_back(squad->GetUnitType()->GetInternalName().GetText());
        }
        return out;
    }
    static std::vector<std::string> Names(const CPlayer* player)
    {
        std::vector<std::string> out;
        // The player's list of unit type names, apart from its army.
        for (const CString& name : player->unitTypes)
            out.push_back(name.GetText());
        return out;
    }

    BattleSetup setup;
};

using TypeNames = std::vector<std::string>;

TEST_F(TrainerTest, DefaultArmiesTakeTheFirstFourTypesLastFirstAndTheDefenderTheFifthForTheFourth)
{
    struct Case {
        int types;
        TypeNames attackerArmy, defenderArmy, attackerNames, defenderNames;
    };
    // With six types the defender's army and names have U4 where the attacker has U3; with four or
    // fewer both sides are the same.
    const Case cases[] = {
        {6, {"U3", "U2", "U1", "U0"}, {"U4", "U2", "U1", "U0"}, {"U0", "U1", "U2", "U3"}, {"U0", "U1", "U2", "U4"}},
        {4, {"U3", "U2", "U1", "U0"}, {"U3", "U2", "U1", "U0"}, {"U0", "U1", "U2", "U3"}, {"U0", "U1", "U2", "U3"}},
        {2, {"U1", "U0"}, {"U1", "U0"}, {"U0", "U1"}, {"U0", "U1"}},
        {0, {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.types);
        MountTypes(c.types);
        // Reset per case, so the check below counts only this case's call.
        g_runs = 0;
        ASSERT_TRUE(CBattleTrainer::SetupBattle(setup, nullptr));
        EXPECT_EQ(g_runs, 1) << "the window runs also without squads";
        EXPECT_EQ(ArmyTypes(setup.attacker), c.attackerArmy);
        EXPECT_EQ(ArmyTypes(setup.defender), c.defenderArmy);
        EXPECT_EQ(Names(setup.attacker), c.attackerNames);
        EXPECT_EQ(Names(setup.defender), c.defenderNames);
        // Default names Player1 and Player2, with ids and colours 2 and 5.
        EXPECT_EQ(std::string(setup.attacker->name.GetText()), "Player1");
        EXPECT_EQ(std::string(setup.defender->name.GetText()), "Player2");
        EXPECT_EQ(setup.attacker->id, 2);
        EXPECT_EQ(setup.attacker->colour, 2);
        EXPECT_EQ(setup.defender->id, 5);
        EXPECT_EQ(setup.defender->colour, 5);
        EXPECT_EQ(setup.silent, 0);
        // The set-up owns its records, so Release frees the players and castle it made.
        EXPECT_EQ(setup.ownsRecords, 1);
        setup.Release();
        // Tearing down the pack lets the next case mount a different number of types.
        PackFixture::TearDown();
    }
}

TEST_F(TrainerTest, AcceptedLeavesAWholeCastleForEitherField)
{
    MountTypes(2);
    // The pointer is only passed on and compared, never used as a window.
    CWindow* parent = reinterpret_cast<CWindow*>(uintptr_t(0x40));
    for (int32_t kind : {1, 0}) {
        SCOPED_TRACE(kind);
        g_fieldKind = kind;
        ASSERT_TRUE(CBattleTrainer::SetupBattle(setup, parent));
        EXPECT_EQ(g_seenSetup, &setup);
        EXPECT_EQ(g_seenParent, parent);
        // The field kind the window chose is kept as it is.
        EXPECT_EQ(setup.fieldKind, kind);
        ASSERT_NE(setup.castle, nullptr);
        EXPECT_EQ(setup.castle->condition, 100);
        EXPECT_EQ(setup.castle->moat, 1) << "what the window chose stays";
        // Gate and segments come from the descriptions MountTypes adds: 50 and 40.
        EXPECT_EQ(setup.castle->gate, 50);
        for (uint8_t segment : setup.castle->segments)
            EXPECT_EQ(segment, 40);
    }
}

TEST_F(TrainerTest, AnythingButAcceptanceReleasesTheSetUp)
{
    MountTypes(2);
    struct Case {
        const char* name;
        bool bound;
        int32_t result;
    };
    // 2 is a cancel, 255 a quit, and without a runner even an answer of 1 does not accept.
    for (const Case& c : {Case{"cancelled", true, 2}, Case{"application quits", true, 255}, Case{"no window", false, 1}}) {
        SCOPED_TRACE(c.name);
        SetTrainerWindowRunner(c.bound ? &RunTrainerWindow : nullptr);
        // Whatever an earlier training battle left goes first.
        g_result = 1;
        if (c.bound) {
            // A successful set-up first, so the failing call below has players and a castle to
            // release.
            ASSERT_TRUE(CBattleTrainer::SetupBattle(setup, nullptr));
        }
        g_result = c.result;
        EXPECT_FALSE(CBattleTrainer::SetupBattle(setup, nullptr));
        EXPECT_EQ(setup.attacker, nullptr);
        EXPECT_EQ(setup.defender, nullptr);
        EXPECT_EQ(setup.castle, nullptr);
    }
}

TEST_F(TrainerTest, OnlyDeletingAnExistingFileSucceedsAndNothingIsEverSaved)
{
    MountTypes(0);
    const CString name(kTrainerSaveName);
    // Nothing to delete yet, so the delete fails.
    EXPECT_FALSE(CBattleTrainer::DeleteSavedBattle(setup, name));
    // Makes the save file exist so the later delete can succeed.
    FileHandle f = FileOpen(name, 1);
    ASSERT_NE(f, nullptr);
    FileClose(f);
    // Loading still fails though the file now exists.
    EXPECT_FALSE(CBattleTrainer::LoadSavedBattle(setup, name));
    EXPECT_FALSE(CBattleTrainer::SaveBattle(setup));
    EXPECT_TRUE(CBattleTrainer::DeleteSavedBattle(setup, name));
    // The first delete removed the file, so a second one fails.
    EXPECT_FALSE(CBattleTrainer::DeleteSavedBattle(setup, name));
}

} // namespace
