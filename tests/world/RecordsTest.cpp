// Hero, player and province records: the trait, owners and capital flags, controllers made
// through the factory, spending, saved forms clamped where they would wrap, experience and
// level-up notices, the hero's 16 bytes and skills capped when they come from data.

#include <vector>

#include "tests/world/MapFixture.h"
#include "world/Squad.h"

namespace {

using WorldTest::FakeCtl;

// Two players and two provinces, indexed as 0 and 1 by the tests below.
class RecordsTest : public WorldTest::MapFixture {
protected:
    void SetUp() override
    {
        MapFixture::SetUp();
        ASSERT_TRUE(WorldTest::SizeWorld(m_world, 2, 2));
    }
};

} // namespace

TEST_F(RecordsTest, TraitTable)
{
    // Each row is battle skill, builder skill and the expected trait. Equal non-zero skills give
    // 128, more battle gives 192 and more builder gives 64. One skill at zero gives 0, and both at
    // zero give 128.
    const struct {
        uint8_t battle, builder, trait;
    } table[] = {{3, 3, 128}, {6, 3, 192}, {4, 2, 192}, {2, 4, 64}, {5, 0, 0}, {0, 5, 0}, {0, 0, 128}};
    CPlayer& player = *m_world.GetPlayer(0);
    for (const auto& row : table) {
        player.hero.battle = row.battle;
        player.hero.builder = row.builder;
        player.UpdateTrait();
        EXPECT_EQ(player.trait, row.trait) << int(row.battle) << "/" << int(row.builder);
    }
    player.trait = 192;
    // GetTrait scales the stored trait by its argument: 192 with 10 gives 2, and 127 with 100
    // gives -1.
    EXPECT_EQ(player.GetTrait(10), 2);
    player.trait = 127;
    EXPECT_EQ(player.GetTrait(100), -1);
}

TEST_F(RecordsTest, SetOwnerGivesEmptySquadsAndKeepsTheCapitalFlag)
{
    CProvince& home = *m_world.GetProvince(0);
    home.castled = 1;
    home.castle.StartConstruction(CCastle::kMoat, 1, 0);
    // SetOwner stores the owner id and marks the province garrisoned. With castled set, the
    // castle's capital flag ends at 1 and pending construction is cancelled. It adds one empty
    // squad per recruitable type, here two, the second a Pikeman.
    home.SetOwner(m_world.GetPlayer(0));
    EXPECT_EQ(home.ownerId, 0);
    EXPECT_EQ(home.garrisoned, 1);
    EXPECT_EQ(home.castle.capital, 1);
    EXPECT_EQ(home.castle.pending, CCastle::kNone);
    ASSERT_EQ(home.garrison.GetCount(), 2);
    EXPECT_EQ(home.garrison.GetAt(1)->GetUnitType(), CUnitMgr::FindByName("Pikeman"));
    EXPECT_EQ(home.garrison.GetAt(1)->count, 0);

    home.garrison.GetAt(0)->count = 9;
    // A new owner zeroes the existing squad counts but leaves the capital flag.
    home.SetOwner(m_world.GetPlayer(1));
    EXPECT_EQ(home.ownerId, 1);
    EXPECT_EQ(home.castle.capital, 1); // only the capture clears it
    EXPECT_EQ(home.garrison.GetAt(0)->count, 0);

    // With no owner the id becomes 255, and the garrison and its saved counts are emptied.
    home.SetOwner(nullptr);
    EXPECT_EQ(home.ownerId, 255);
    EXPECT_EQ(home.garrisoned, 0);
    EXPECT_EQ(home.garrison.GetCount(), 0);
    EXPECT_EQ(home.garrison.savedCounts.GetSize(), 0);
}

TEST_F(RecordsTest, ControllersFollowTheHumanFlag)
{
    CPlayer& player = *m_world.GetPlayer(0);
    // The first SetHuman(1) makes one controller through the factory. Repeating it keeps that
    // controller, and SetHuman(0) replaces it with a non-human one, deleting the first.
    player.SetHuman(1);
    CPlayerCtlBase* first = player.GetController();
    ASSERT_NE(first, nullptr);
    player.SetHuman(1);
    EXPECT_EQ(player.GetController(), first); // already human: kept
    EXPECT_EQ(FakeCtl::made, 1);
    player.SetHuman(0);
    ASSERT_NE(player.GetController(), nullptr);
    EXPECT_FALSE(player.GetController()->IsHuman());
    EXPECT_EQ(FakeCtl::deleted, 1);
    player.DeleteController();
    EXPECT_EQ(player.GetController(), nullptr);

    SetRunningWorld(nullptr); // outside a game only the flag changes
    player.SetHuman(1);
    EXPECT_EQ(player.human, 1);
    EXPECT_EQ(player.GetController(), nullptr);
    // The running world is restored because the fixture's other checks rely on it.
    SetRunningWorld(&m_world);
}

TEST_F(RecordsTest, SpendingIncomeAndSavedFormsThatWouldWrap)
{
    CPlayer& player = *m_world.GetPlayer(0);
    player.treasury.SetAmount(kResGold, 30);
    CResourceSet cost;
    cost.SetAmount(kResGold, 100);
    // With only 30 gold, spending 100 floors the treasury at 0, while the spent statistic records
    // the full 100. Income adds to both the treasury and the taxes statistic.
    player.Spend(cost);
    EXPECT_EQ(player.treasury.GetAmount(kResGold), 0);
    EXPECT_EQ(player.stats.spent.GetAmount(kResGold), 100);
    player.AddIncome(cost);
    EXPECT_EQ(player.treasury.GetAmount(kResGold), 100);
    EXPECT_EQ(player.stats.taxes.GetAmount(kResGold), 100);

    player.savedTreasury.SetSize(3);
    player.treasury.SetAmount(kResGold, 70000);
    player.treasury.SetAmount(kResMetal, -5);
    player.treasury.SetAmount(kResStone, 65535);
    // PrepareSave clamps each treasury amount to 0..65535, so 70000 becomes 65535 and -5 becomes
    // 0. savedTreasury was sized to three first.
    player.PrepareSave();
    EXPECT_EQ(player.savedTreasury[0], 65535);
    EXPECT_EQ(player.savedTreasury[1], 0);
    EXPECT_EQ(player.savedTreasury[2], 65535);

    CProvince& province = *m_world.GetProvince(1);
    province.savedResources.SetSize(3);
    province.resources.SetAmount(kResGold, 300);
    province.resources.SetAmount(kResMetal, -1);
    province.resources.SetAmount(kResStone, 255);
    province.SetOwner(&player);
    province.garrison.GetAt(1)->count = 12;
    // Province resources clamp to 0..255 instead: 300 becomes 255 and -1 becomes 0. Garrison
    // counts are copied into savedCounts, and ownerId is refreshed from the owner.
    province.PrepareSave();
    EXPECT_EQ(province.savedResources[0], 255);
    EXPECT_EQ(province.savedResources[1], 0);
    EXPECT_EQ(province.savedResources[2], 255);
    ASSERT_EQ(province.garrison.savedCounts.GetSize(), 2);
    EXPECT_EQ(province.garrison.savedCounts[1], 12);
    EXPECT_EQ(province.ownerId, 0);
}

TEST_F(RecordsTest, ExperienceAndLevelUps)
{
    CPlayer& player = *m_world.GetPlayer(0);
    player.hero.AddExperience(249);
    EXPECT_EQ(FakeCtl::levelCalls, 0);
    player.hero.AddExperience(1); // 250 reached, but no controller to tell
    EXPECT_EQ(FakeCtl::levelCalls, 0);
    player.SetHuman(1);
    // Reaching 250 without a controller sends no notice. Once a controller exists, even adding 0
    // experience delivers one.
    player.hero.AddExperience(0);
    EXPECT_EQ(FakeCtl::levelCalls, 1);
    // Adding INT32_MAX saturates instead of wrapping.
    player.hero.AddExperience(INT32_MAX);
    EXPECT_EQ(player.hero.experience, INT32_MAX); // stops at the limit
}

TEST_F(RecordsTest, HeroStreamAndSkillCaps)
{
    CHero hero;
    hero.battle = 3;
    hero.builder = 4;
    hero.stealth = 5;
    hero.level = 6;
    hero.heroValue = 2;
    hero.standing = {7, 45, 50};
    hero.experience = -9;
    std::vector<uint8_t> bytes(16);
    CMemWriter writer(bytes.data(), 16);
    hero.Serialize(writer);
    ASSERT_FALSE(writer.HasError());
    // Bytes 0 to 4 hold battle, builder, stealth, level and hero value, followed by three zero
    // bytes. Two 16-bit standing fields come next. Experience is the last four bytes,
    // little-endian, with -9 written as F7 FF FF FF. The standing's third field is not written.
    EXPECT_EQ(bytes, (std::vector<uint8_t>{3, 4, 5, 6, 2, 0, 0, 0, 7, 0, 45, 0, 0xF7, 0xFF, 0xFF, 0xFF}));

    bytes[0] = 200; // a battle skill no hero could earn
    CHero back;
    CMemReader reader(bytes.data(), 16);
    back.Serialize(reader);
    // Reading caps a skill at kMaxSkill, and the unwritten standing denominator reads back as 100.
    EXPECT_EQ(back.battle, CHero::kMaxSkill);
    EXPECT_EQ(back.builder, 4);
    EXPECT_EQ(back.standing.denominator, 100);
    EXPECT_EQ(back.experience, -9);

    // Skills of the mission data are capped when the player is restored.
    CPlayer& player = *m_world.GetPlayer(0);
    player.savedSkills[1] = 255;
    player.savedTreasury.SetSize(3);
    // savedSkills[1] feeds the builder skill, capped on restore. The trait is then recomputed from
    // the capped skills.
    ASSERT_TRUE(player.RestoreAfterLoad());
    EXPECT_EQ(player.hero.builder, CHero::kMaxSkill);
    EXPECT_EQ(player.trait, uint8_t(128 + (2 - 47) * 128 / 47));
}

TEST_F(RecordsTest, AssignCopiesTheRecordButItsGameState)
{
    CPlayer& source = *m_world.GetPlayer(1);
    source.name = "Morwen";
    source.hero.name = "Morwen";
    source.hero.experience = 77;
    source.hero.level = 4;
    source.taxRate = 40;
    source.armyLocation = 1;
    source.stats.victories = 5;
    source.army.savedCounts.SetSize(2);
    source.army.savedCounts[0] = 3;
    ASSERT_TRUE(source.RestoreAfterLoad());
    CPlayer copy;
    // Assign copies the id, names, experience and army squads, and points the hero's owner at the
    // copy. The level resets to 1, the tax rate to 100 and the statistics to zero, and no
    // controller is made.
    copy.Assign(source);
    EXPECT_EQ(copy.id, 1);
    EXPECT_EQ(copy.name, "Morwen");
    EXPECT_EQ(copy.hero.name, "Morwen");
    EXPECT_EQ(copy.hero.owner, &copy);
    EXPECT_EQ(copy.hero.experience, 77);
    EXPECT_EQ(copy.hero.level, 1); // the level is not copied
    ASSERT_EQ(copy.army.GetCount(), 2);
    EXPECT_EQ(copy.army.GetAt(0)->count, 3);
    EXPECT_EQ(copy.taxRate, 100);
    EXPECT_EQ(copy.stats.victories, 0);
    EXPECT_EQ(copy.GetController(), nullptr);
}
