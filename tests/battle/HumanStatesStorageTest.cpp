// What the human side keeps of its current state in a stored battle, and what a load of
// that part refuses.

#include <gtest/gtest.h>

#include <vector>

#include "battle/AutoState.h"
#include "battle/CatapultState.h"
#include "battle/SiegeBattleField.h"
#include "battle/TrebuchetState.h"
#include "battle/TurnState.h"
#include "core/Stream.h"
#include "tests/battle/HumanSideFixture.h"
#include "tests/support/Serialized.h"
#include "world/Army.h"

using namespace BattleTest;

namespace {

// Siege-battle fixture for what the human side stores of its current state. Each test writes the
// side with one state kind current, then reads the bytes back into the same side. That way what a
// load restores, and what it refuses, can be checked against known bytes.
class StorageTest : public HumanFixture {
protected:
    void StartSiege()
    {
        // Both sides are human here: HumanFixture sets the attacker and the line below sets the
        // defender. So each side is a CBattleHumanSide, and the cast in Human(true) and
        // Human(false) holds. The attacker's two squads, pike at 0 and archer at 1, set the range
        // of indices the turn and automatic states may load.
        UseSiege();
        // Three catapults give the defender one per tower index, 0 to 2.
        castle.catapults = 3;
        setup.defenderControl = kSideHuman;
        AddSquad(attacker, pike.get(), 10);
        AddSquad(attacker, archer.get(), 10);
        AddSquad(defender, sword.get(), 10);
        Start();
    }

    // The side stored with the state of the kind current, then loaded back.
    static std::vector<uint8_t> Stored(CBattleHumanSide* side, int32_t kind)
    {
        // The kind is set on the side itself, so it stays current after the call; a caller that
        // needs another kind sets it again.
        side->stateKind = kind;
        return TestSupport::Serialized(*side);
    }
    static bool Load(CBattleHumanSide* side, const std::vector<uint8_t>& bytes)
    {
        // Reads the whole side, base part included, from the first byte; the returned bool is the
        // load's verdict.
        CMemReader reader(bytes.data(), uint32_t(bytes.size()));
        return side->Serialize(reader);
    }
    // The bytes after the base side's part (the kind word and the state's own).
    static size_t StatePart(CBattleHumanSide* side)
    {
        const int32_t kind = side->stateKind;
        // With no state current, nothing follows the kind word. So the stored size less two is the
        // base part's length, and callers add 2 to reach the state's first byte. The kind is put
        // back, so the call leaves the side as it was.
        side->stateKind = kStateNone;
        const size_t base = TestSupport::Serialized(*side).size() - 2;
        side->stateKind = kind;
        return base;
    }
};

TEST_F(StorageTest, TheTurnStateKeepsItsSquadByIndexAndRefusesOneOutsideTheArmy)
{
    StartSiege();
    CBattleHumanSide* side = Human(true);
    CTurnState* turn = side->GetTurnState();
    // With done cleared and squad 1 picked, the part is five bytes. First a done byte 0, then the
    // squad's army index as a four-byte word with its low byte (1) first.
    turn->done = 0;
    turn->squad = attacker.army.GetAt(1);
    std::vector<uint8_t> bytes = Stored(side, kStateTurn);
    const size_t at = StatePart(side) + 2;
    ASSERT_EQ(bytes.size(), at + 5);
    EXPECT_EQ(bytes[at], 0);
    EXPECT_EQ(bytes[at + 1], 1);

    turn->squad = nullptr;
    // The kind is cleared first, so the load itself must make the turn state current.
    side->stateKind = kStateNone;
    ASSERT_TRUE(Load(side, bytes));
    EXPECT_EQ(side->GetCurrentState(), turn);
    EXPECT_EQ(turn->squad, attacker.army.GetAt(1));

    for (uint8_t index : {2, 0xFF}) {
        SCOPED_TRACE(int(index));
        std::vector<uint8_t> bad = bytes;
        // Each altered word lies outside the two-squad army, and both loads fail. With 2 it is far
        // past the end; with 0xFF it reads negative.
        bad[at + 1] = index;
        bad[at + 4] = index; // 0xFFFFFFFF: below 0
        EXPECT_FALSE(Load(side, bad));
    }

    // A turn state that has not picked a squad is kept as done.
    turn->squad = nullptr;
    bytes = Stored(side, kStateTurn);
    EXPECT_EQ(bytes.size(), at + 1);
    EXPECT_EQ(bytes[at], 1);
}

TEST_F(StorageTest, TheAutomaticPlayKeepsTheSquadItPlaysAlone)
{
    StartSiege();
    CBattleHumanSide* side = Human(true);
    CAutoState* autoState = side->GetAutoState();
    // The automatic state's part is one byte: the index of the squad it plays alone. The attacker
    // has two squads, so 1 loads while 2 and 200 fail. 255 also loads and is kept as stored.
    const size_t at = StatePart(side) + 2;
    struct Case {
        uint8_t index;
        bool loads;
    };
    for (const Case& c : {Case{255, true}, Case{1, true}, Case{2, false}, Case{200, false}}) {
        SCOPED_TRACE(int(c.index));
        // Each case stores with index 0 and then overwrites the byte, so it starts from a fresh
        // copy.
        autoState->squadIndex = 0;
        std::vector<uint8_t> bytes = Stored(side, kStateAuto);
        ASSERT_EQ(bytes.size(), at + 1);
        bytes[at] = c.index;
        EXPECT_EQ(Load(side, bytes), c.loads);
        if (c.loads) {
            EXPECT_EQ(autoState->squadIndex, c.index);
        }
    }
}

TEST_F(StorageTest, TheCatapultStateKeepsOneAimPerTowerIndex)
{
    StartSiege();
    CBattleHumanSide* side = Human(false);
    CCatapultState* state = side->GetCatapultState();
    CSiegeBattleField* field = GetSiegeField();
    ASSERT_EQ(field->GetCatapultListSize(), 3);
    state->done = 0;
    state->nextTower = 2;
    state->selected = 1;
    field->CatapultOfTower(0)->aimCell = 24;
    field->CatapultOfTower(1)->aimCell = 0;
    field->CatapultOfTower(2)->aimCell = 46;
    // The expected part {0, 2, 24, 0, 46, 1} reads as follows. Done is 0 and the next tower is 2.
    // Then come the aims of towers 0, 1 and 2, then the selected value 1.
    const std::vector<uint8_t> bytes = Stored(side, kStateCatapult);
    const size_t at = StatePart(side) + 2;
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + long(at), bytes.end()), (std::vector<uint8_t>{0, 2, 24, 0, 46, 1}));

    // Only the fields the load must restore are cleared; tower 1's aim is already 0.
    field->CatapultOfTower(0)->aimCell = 0;
    field->CatapultOfTower(2)->aimCell = 0;
    state->nextTower = 0;
    state->selected = 0;
    side->stateKind = kStateNone;
    ASSERT_TRUE(Load(side, bytes));
    EXPECT_EQ(side->GetCurrentState(), state);
    EXPECT_EQ(state->nextTower, 2);
    EXPECT_EQ(state->selected, 1);
    EXPECT_EQ(field->CatapultOfTower(0)->aimCell, 24);
    EXPECT_EQ(field->CatapultOfTower(2)->aimCell, 46);

    std::vector<uint8_t> bad = bytes;
    bad[at + 1] = 5;
    EXPECT_FALSE(Load(side, bad)) << "no fifth tower";
    bad = bytes;
    // Byte at+2 is tower 0's aim, and 200 is past the grid.
    bad[at + 2] = 200;
    EXPECT_FALSE(Load(side, bad)) << "an aim off the grid";
}

TEST_F(StorageTest, TheTrebuchetStateKeepsItsAimWhileAShotIsUnderWay)
{
    StartSiege();
    CBattleHumanSide* side = Human(true);
    CTrebuchetState* state = side->GetTrebuchetState();
    CTrebuchet* trebuchet = GetSiegeField()->GetTrebuchet();
    ASSERT_NE(trebuchet, nullptr);
    const size_t at = StatePart(side) + 2;
    struct Case {
        uint8_t done, selected;
        std::vector<uint8_t> part;
    };
    // The aim is written only while a shot is under way. Done 1 stores just {1}, and done 0 with
    // nothing selected stores {0, 0}. Done 0 with selected 1 adds the aim cell 40. A load sets the
    // aim only in that last case, so the aim is zeroed before each load and put back after.
    trebuchet->aimCell = 40;
    for (const Case& c : {Case{1, 1, {1}}, Case{0, 0, {0, 0}}, Case{0, 1, {0, 1, 40}}}) {
        state->done = c.done;
        state->selected = c.selected;
        const std::vector<uint8_t> bytes = Stored(side, kStateTrebuchet);
        EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + long(at), bytes.end()), c.part);
        trebuchet->aimCell = 0;
        ASSERT_TRUE(Load(side, bytes));
        EXPECT_EQ(trebuchet->aimCell, c.selected && !c.done ? 40 : 0);
        trebuchet->aimCell = 40;
    }

    state->done = 0;
    state->selected = 1;
    // Done 0 with selected 1 makes the aim the last byte. The aims 121 and 255 lie past the grid
    // and are refused. The check of 40 shows that a refused load leaves the trebuchet's aim
    // untouched.
    std::vector<uint8_t> bad = Stored(side, kStateTrebuchet);
    for (uint8_t aim : {121, 255}) {
        SCOPED_TRACE(int(aim));
        bad.back() = aim;
        EXPECT_FALSE(Load(side, bad)) << "an aim off the grid";
        EXPECT_EQ(trebuchet->aimCell, 40);
    }
}

TEST_F(StorageTest, AnEngineStateLoadsOnlyOnTheSideWithThatEngine)
{
    StartSiege();
    struct Case {
        const char* name;
        bool attackerSide;
        int32_t kind;
        bool loads;
    };
    // The trebuchet is the attacker's and the catapults are the defender's. So the same kind loads
    // on one side and is refused on the other.
    const Case cases[] = {
        {"the attacker's trebuchet", true, kStateTrebuchet, true},
        {"the defender's catapults", false, kStateCatapult, true},
        {"a trebuchet on the defender's side", false, kStateTrebuchet, false},
        {"catapults on the attacker's side", true, kStateCatapult, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBattleHumanSide* side = Human(c.attackerSide);
        // Done 1 keeps each engine state's part to one byte, so no aim is written or read.
        side->GetTrebuchetState()->done = 1;
        side->GetCatapultState()->done = 1;
        const std::vector<uint8_t> bytes = Stored(side, c.kind);
        // The kind is cleared after storing. A refused load must therefore leave it at kStateNone
        // and keep the current state found before the load.
        side->stateKind = kStateNone;
        const CBattleState* before = side->GetCurrentState();
        EXPECT_EQ(Load(side, bytes), c.loads);
        // A refused load leaves the side as it was.
        EXPECT_EQ(side->stateKind, c.loads ? c.kind : kStateNone);
        const CBattleState* engine = c.kind == kStateTrebuchet
                                         ? static_cast<const CBattleState*>(side->GetTrebuchetState())
                                         : side->GetCatapultState();
        EXPECT_EQ(side->GetCurrentState(), c.loads ? engine : before);
    }
}

} // namespace
