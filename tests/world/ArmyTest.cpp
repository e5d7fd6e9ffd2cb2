// Armies over a fixture unit database: split, join, merge, add, subtract, force and the
// stream by unit-type name.

#include <string>
#include <utility>
#include <vector>

#include "core/Stream.h"
#include "tests/support/Serialized.h"
#include "tests/world/WorldFixture.h"
#include "world/Army.h"
#include "world/Missile.h"
#include "world/Squad.h"
#include "world/UnitType.h"

namespace {

using Counts = std::vector<std::pair<std::string, int32_t>>;

// Every test here relies on two unit types: Archer, with a whole front unit of 8 and force 3, and
// Pikeman, with 10 and force 2. The strength and force checks below show these numbers.
class ArmyTest : public WorldTest::PackFixture {
protected:
    void SetUp() override
    {
        PackFixture::SetUp();
        std::vector<PackBuilder::Item> items;
        WorldTest::AddUnit(items, "Archer", 8, 3, 2);
        WorldTest::AddUnit(items, "Pikeman", 10, 2);
        MountUnits(items);
        // Both types must be registered before the tests run, because Fill looks each one up by
        // name and asserts that the squad accepted it.
        ASSERT_EQ(CUnitMgr::GetCount(), 2);
    }

    // Appends one squad per pair, in order, through AddSquadCopy. Repeated names give separate
    // squads, which MergeSameTypes and AddArmy rely on. A failed ASSERT here ends only this
    // helper, not the calling test.
    static void Fill(CArmy& army, const Counts& counts)
    {
        for (const auto& [name, n] : counts) {
            CSquad squad;
            ASSERT_TRUE(squad.SetUnitType(CUnitMgr::FindByName(name.c_str())));
            squad.count = n;
            ASSERT_TRUE(army.AddSquadCopy(squad));
        }
    }

    // Snapshots the army as (internal name, count) pairs in army order. Every squad must have a
    // unit type, because the type is dereferenced.
    static Counts Read(const CArmy& army)
    {
        Counts out;
        for (int32_t i = 0; i < army.GetCount(); ++i)
            out.emplace_back(army.GetAt(i)->GetUnitType()->GetInternalName().GetText(), army.GetAt(i)->count);
        return out;
    }
};

} // namespace

TEST_F(ArmyTest, SplitMovesOnlyAPositivePartOfTheSquad)
{
    CArmy army;
    Fill(army, {{"Pikeman", 10}});
    CSquad* squad = army.GetAt(0);
    squad->strength = 4; // hurt front unit
    // Only 1 to count − 1 units may split off. Zero, the whole count of 10, more than the count,
    // and negatives down to INT32_MIN all return null and leave the army as it was.
    for (int32_t n : {0, 10, 11, -3, INT32_MIN}) {
        EXPECT_EQ(army.SplitSquad(squad, n), nullptr) << n;
        EXPECT_EQ(Read(army), (Counts{{"Pikeman", 10}})) << n;
    }

    // A battle state with a missile and a facing lets the test show that the split part gets a
    // copy of the state with its own missile object, not the source's pointer.
    ASSERT_TRUE(squad->CreateBattleState());
    squad->GetBattleState()->missile = new CMissile;
    squad->GetBattleState()->facing = 2;
    // Splitting 3 of 10 leaves 7 in the source, which keeps its hurt front unit of 4. The part is
    // appended at the end with a whole front unit of 10.
    CSquad* part = army.SplitSquad(squad, 3);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(Read(army), (Counts{{"Pikeman", 7}, {"Pikeman", 3}}));
    EXPECT_EQ(army.GetAt(1), part);
    EXPECT_EQ(squad->strength, 4);
    EXPECT_EQ(part->strength, 10);
    ASSERT_NE(part->GetBattleState(), nullptr);
    EXPECT_EQ(part->GetBattleState()->facing, 2);
    EXPECT_NE(part->GetBattleState()->missile, squad->GetBattleState()->missile);
    EXPECT_NE(part->GetBattleState()->missile, nullptr);

    // Orders are cleared where a battle state exists; a squad without one is passed over.
    part->GetBattleState()->action = 1;
    part->GetBattleState()->targetCell = 40;
    part->GetBattleState()->targetSquad = squad;
    // This Archer squad has no battle state, so ResetBattleStates must skip it.
    Fill(army, {{"Archer", 2}});
    army.ResetBattleStates();
    // Only the orders (action, target cell, target squad) are cleared; the facing of 2 survives.
    EXPECT_EQ(part->GetBattleState()->action, 0);
    EXPECT_EQ(part->GetBattleState()->targetCell, 0);
    EXPECT_EQ(part->GetBattleState()->targetSquad, nullptr);
    EXPECT_EQ(part->GetBattleState()->facing, 2);
}

TEST_F(ArmyTest, JoinMergeAddAndSubtract)
{
    CArmy army;
    Fill(army, {{"Archer", 5}, {"Pikeman", 3}, {"Archer", 2}, {"Archer", 1}});
    army.GetAt(0)->recruits = 4;
    army.GetAt(2)->recruits = 6;
    // Same-type squads fold into the first of their type: 5 + 2 + 1 = 8 archers. The first squad's
    // recruits of 4 stay and the third's 6 are not added. The Pikeman squad keeps its place after
    // them.
    army.MergeSameTypes();
    EXPECT_EQ(Read(army), (Counts{{"Archer", 8}, {"Pikeman", 3}}));
    EXPECT_EQ(army.GetAt(0)->recruits, 4);

    CArmy target;
    Fill(target, {{"Archer", 5}, {"Pikeman", 3}, {"Archer", 2}});
    target.GetAt(2)->strength = 1;
    CArmy reinforcements;
    Fill(reinforcements, {{"Archer", 4}});
    // The 4 reinforcements join the last Archer squad (2 + 4 = 6), not the first. Its front unit
    // is reset to the whole 8. The reinforcements army itself is not emptied.
    target.AddArmy(reinforcements);
    EXPECT_EQ(Read(target), (Counts{{"Archer", 5}, {"Pikeman", 3}, {"Archer", 6}}));
    EXPECT_EQ(target.GetAt(2)->strength, 8); // the last archers' front unit is whole again
    EXPECT_EQ(Read(reinforcements), (Counts{{"Archer", 4}}));

    // Join: counts only; the source goes, the target keeps its front unit.
    CSquad* first = target.GetAt(0);
    CSquad* last = target.GetAt(2);
    first->strength = 2;
    EXPECT_FALSE(target.JoinSquads(first, first)); // never into itself
    // The second argument is the source, and it must belong to this army. Here it stands in the
    // reinforcements, so nothing changes.
    EXPECT_FALSE(target.JoinSquads(first, reinforcements.GetAt(0)));
    EXPECT_EQ(Read(target), (Counts{{"Archer", 5}, {"Pikeman", 3}, {"Archer", 6}}));
    // The source's 6 are added to the target's 5, giving 11. The source squad is removed from the
    // army.
    EXPECT_TRUE(target.JoinSquads(first, last));
    EXPECT_EQ(Read(target), (Counts{{"Archer", 11}, {"Pikeman", 3}}));
    EXPECT_EQ(first->strength, 2);
    EXPECT_FALSE(target.Contains(last));

    CArmy losses;
    Fill(losses, {{"Archer", 4}, {"Pikeman", 9}});
    // Counts are subtracted by unit type. Archer gives 11 − 4 = 7. Pikeman's 3 − 9 stops at 0, and
    // the squad stays in the army with count 0.
    target.SubtractCounts(losses);
    EXPECT_EQ(Read(target), (Counts{{"Archer", 7}, {"Pikeman", 0}}));

    // Only the source has to belong to the army; the target may stand anywhere.
    EXPECT_TRUE(target.JoinSquads(reinforcements.GetAt(0), target.GetAt(0)));
    EXPECT_EQ(Read(target), (Counts{{"Pikeman", 0}}));
    EXPECT_EQ(Read(reinforcements), (Counts{{"Archer", 11}}));
}

TEST_F(ArmyTest, ForceLifeAndCopies)
{
    CArmy army;
    // An army is alive only when some squad has a positive count, so both an empty army and
    // zero-count squads fail.
    EXPECT_FALSE(army.IsAlive());
    Fill(army, {{"Archer", 0}, {"Pikeman", 0}});
    EXPECT_FALSE(army.IsAlive());
    army.GetAt(1)->count = 4;
    EXPECT_TRUE(army.IsAlive());
    army.GetAt(0)->count = 5;
    // Force is the sum of count times per-unit force: 5 × 3 + 4 × 2 = 23.
    EXPECT_EQ(army.GetForce(), 5 * 3 + 4 * 2);
    army.GetAt(0)->count = INT32_MAX;
    // INT32_MAX archers times force 3 exceeds 32 bits, and the sum stops at INT32_MAX instead of
    // wrapping.
    EXPECT_EQ(army.GetForce(), INT32_MAX);

    army.attacker = 1;
    army.trebuchet = 0;
    army.GetAt(1)->recruits = 3;
    CArmy copy;
    // Assign copies the squads together with the attacker and trebuchet fields and each squad's
    // recruits.
    copy.Assign(army);
    EXPECT_EQ(Read(copy), Read(army));
    EXPECT_EQ(copy.attacker, 1);
    EXPECT_EQ(copy.trebuchet, 0);
    EXPECT_EQ(copy.GetAt(1)->recruits, 3);
    copy.Assign(copy); // self-assignment keeps the army
    EXPECT_EQ(Read(copy), Read(army));

    CSquad typeless;
    typeless.count = 5;
    // A squad without a unit type is refused, and the count stays at 2.
    EXPECT_FALSE(copy.AddSquadCopy(typeless));
    EXPECT_EQ(copy.GetCount(), 2);
    // Clear removes only the squads; the attacker field set above survives.
    copy.Clear();
    EXPECT_EQ(copy.GetCount(), 0);
    EXPECT_EQ(copy.attacker, 1);
}

TEST_F(ArmyTest, StreamByUnitTypeName)
{
    CArmy army;
    Fill(army, {{"Archer", 5}});
    army.GetAt(0)->strength = 3;
    // The record holds a 32-bit little-endian squad count. Each squad follows as its internal name
    // with a terminating zero, then its count and its front-unit strength as 32-bit little-endian
    // values.
    EXPECT_EQ(TestSupport::Serialized(army), (std::vector<uint8_t>{1, 0, 0, 0, 'A', 'r', 'c', 'h', 'e', 'r', 0, 5, 0, 0, 0, 3, 0, 0, 0}));

    // An unknown type is skipped and the next squad still lines up; names match in any
    // case, negative counts become 0, and loaded squads start with a whole front unit.
    const uint8_t stored[] = {3, 0, 0, 0,
                              'G', 'h', 'o', 's', 't', 0, 9, 0, 0, 0, 1, 0, 0, 0,
                              'P', 'I', 'K', 'E', 'M', 'A', 'N', 0, 7, 0, 0, 0, 2, 0, 0, 0,
                              'a', 'r', 'c', 'h', 'e', 'r', 0, 0xFE, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0};
    CArmy read;
    // The army is filled first to show that loading replaces its squads instead of appending to
    // them.
    Fill(read, {{"Archer", 1}});
    CMemReader reader(stored, sizeof stored);
    read.Serialize(reader);
    EXPECT_FALSE(reader.HasError());
    // Ghost matches no type and is dropped. PIKEMAN matches Pikeman despite the case. The archer
    // count of −2 becomes 0.
    EXPECT_EQ(Read(read), (Counts{{"Pikeman", 7}, {"Archer", 0}}));
    // The stored strength of 2 is not used: the loaded Pikeman front unit is whole at 10.
    EXPECT_EQ(read.GetAt(0)->strength, 10);

    // A damaged count stops at the first failed transfer with the squads read so far.
    std::vector<uint8_t> damaged(stored, stored + sizeof stored);
    // The squad count becomes 0xFFFFFFFF, far more records than the data holds.
    damaged[0] = 0xFF;
    damaged[1] = damaged[2] = damaged[3] = 0xFF;
    CMemReader damagedReader(damaged.data(), uint32_t(damaged.size()));
    read.Serialize(damagedReader);
    EXPECT_TRUE(damagedReader.HasError());
    // The same three records are read as before, and the failure comes only when the data runs
    // out. So the army again holds just the Pikeman and Archer squads.
    EXPECT_EQ(Read(read), (Counts{{"Pikeman", 7}, {"Archer", 0}}));
}
