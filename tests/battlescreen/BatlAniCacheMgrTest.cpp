/*
 * Checks the battle animation cache against the fixed slot tables of the four animation set kinds.
 * Init preloads every unit folder once, with absent files left as empty slots. Later loads find a
 * cached set by kind and by folder regardless of case, and drawables that ask for the same set
 * share its anim and sound arrays. A folder that is absent is cached with all slots empty. Remove
 * drops one set by its anims array, and Done empties the cache.
 */
#include <gtest/gtest.h>

#include "tests/battlescreen/BattleViewFixture.h"

namespace BattleViewTest {
namespace {

class BatlAniCacheMgrTest : public Fixture {};

TEST_F(BatlAniCacheMgrTest, SlotTablesOfTheFourKinds)
{
    struct Case {
        int32_t kind, anims, sounds;
        int32_t slot;
        const char* anim;
        const char* sound;
    };
    // Slot 8 of a squad set has an animation but no sound. Kind 7 is no kind: both counts are 0
    // and every name is null.
    const Case cases[] = {
        {kAnimSetSquad, 34, 10, 0, "idle_lf", "idle"},
        {kAnimSetSquad, 34, 10, 8, "melatk_beg_rtup", nullptr}, // the silent death slot
        {kAnimSetSquad, 34, 10, 9, "melatk_beg_rtdn", "dth"},
        {kAnimSetSquad, 34, 10, 33, "dth_rt", nullptr},
        {kAnimSetSiege, 8, 8, 4, "destr", "destr"},
        {kAnimSetSiege, 8, 8, 7, nullptr, nullptr},
        {kAnimSetMissile, 8, 3, 1, "miss_lfup", "miss_expl"},
        {kAnimSetMissile, 8, 3, 6, "miss_expl", nullptr},
        {kAnimSetStatic, 1, 1, 0, "idle", "idle"},
        {7, 0, 0, 0, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.slot));
        EXPECT_EQ(AnimSlotCount(c.kind), c.anims);
        EXPECT_EQ(SoundSlotCount(c.kind), c.sounds);
        // EXPECT_STREQ treats two null names as equal, so the slots without a name are checked
        // too.
        EXPECT_STREQ(AnimSlotName(c.kind, c.slot), c.anim);
        EXPECT_STREQ(SoundSlotName(c.kind, c.slot), c.sound);
    }
}

TEST_F(BatlAniCacheMgrTest, StartUpLoadsEveryUnitOnceWithMissingFilesAsEmptySlots)
{
    CBatlAniCacheMgr::Init();
    ASSERT_EQ(CBatlAniCacheMgr::GetCount(), 2); // Foot and Ghost
    AniCacheEntry* foot = CBatlAniCacheMgr::Find(kAnimSetSquad, "/Objects/Units/Foot");
    AniCacheEntry* ghost = CBatlAniCacheMgr::Find(kAnimSetSquad, "/Objects/Units/Ghost");
    ASSERT_NE(foot, nullptr);
    ASSERT_NE(ghost, nullptr);
    ASSERT_EQ(foot->anims->GetSize(), 34);
    ASSERT_EQ(foot->sounds->GetSize(), 10);
    EXPECT_FALSE((*foot->anims)[0].IsEmpty());
    EXPECT_FALSE((*foot->anims)[32].IsEmpty());
    // Foot lacks slot 16's animation and the silent slot 8's sound. Ghost has only its first
    // animation.
    EXPECT_TRUE((*foot->anims)[16].IsEmpty());
    EXPECT_FALSE((*foot->sounds)[9].IsEmpty());
    EXPECT_TRUE((*foot->sounds)[8].IsEmpty());
    EXPECT_FALSE((*ghost->anims)[0].IsEmpty());
    for (int i = 1; i < 34; ++i)
        EXPECT_TRUE((*ghost->anims)[i].IsEmpty()) << i;

    // Battle time: a folder differing in case finds the preloaded set; nothing is loaded.
    CBattleDrawable d(nullptr);
    // Folder case is ignored in lookups, so this load shares Foot's arrays and adds no entry.
    LoadSquadAnimSet(d, "/objects/units/FOOT");
    EXPECT_EQ(CBatlAniCacheMgr::GetCount(), 2);
    EXPECT_EQ(d.anims, foot->anims);
    EXPECT_EQ(d.sounds, foot->sounds);
    EXPECT_EQ(d.animCount, 34);
    EXPECT_EQ(d.soundCount, 10);
    // The same folder as a missile set is a set of its own.
    CBattleDrawable m(nullptr);
    // The kind is part of the key, so the same folder as a missile set adds a third entry, with 8
    // and 3 slots.
    LoadMissileAnimSet(m, "/Objects/Units/Foot");
    EXPECT_EQ(CBatlAniCacheMgr::GetCount(), 3);
    EXPECT_NE(m.anims, foot->anims);
    EXPECT_EQ(m.animCount, 8);
    EXPECT_EQ(m.soundCount, 3);

    CBatlAniCacheMgr::Remove(m.anims);
    EXPECT_EQ(CBatlAniCacheMgr::GetCount(), 2);
    EXPECT_EQ(CBatlAniCacheMgr::Find(kAnimSetMissile, "/Objects/Units/Foot"), nullptr);
    CBatlAniCacheMgr::Done();
    EXPECT_EQ(CBatlAniCacheMgr::GetCount(), 0);
}

TEST_F(BatlAniCacheMgrTest, SetsAreLoadedOnceAndSharedDnAndUpApart)
{
    CBattleDrawable a(nullptr), b(nullptr), c(nullptr), missing(nullptr), again(nullptr);
    LoadSiegeAnimSet(a, "/Objects/Battle/Wall/Dn");
    LoadSiegeAnimSet(b, "/Objects/Battle/Wall/Up");
    LoadSiegeAnimSet(c, "/Objects/Battle/Wall/Dn");
    // Dn and Up are two sets, and the second Dn load reuses the first.
    EXPECT_EQ(CBatlAniCacheMgr::GetCount(), 2);
    EXPECT_NE(a.anims, b.anims);
    EXPECT_EQ(a.anims, c.anims);
    // Slot 4 is destr, the one the wall folder provides.
    EXPECT_NE(a.Animation(4), nullptr); // destr
    EXPECT_EQ(a.Animation(5), nullptr);
    EXPECT_NE(a.Sound(4), nullptr);
    // A folder that is not there: cached with empty slots, never tried again.
    LoadSiegeAnimSet(missing, "/Objects/Battle/Nothing");
    LoadSiegeAnimSet(again, "/Objects/Battle/NOTHING");
    // Both spellings of the absent folder share one entry, so the count is 3.
    EXPECT_EQ(CBatlAniCacheMgr::GetCount(), 3);
    EXPECT_EQ(missing.anims, again.anims);
    for (uint32_t i = 0; i < 8; ++i)
        EXPECT_EQ(missing.Animation(i), nullptr);
}

TEST_F(BatlAniCacheMgrTest, AnEmptyUnitsFolderLeavesTheCacheEmpty)
{
    Items items;
    AddViewItems(items);
    items.push_back({"Objects/Units/", ""});
    Remount(items);
    // With the units folder empty, Init caches nothing.
    CBatlAniCacheMgr::Init();
    EXPECT_EQ(CBatlAniCacheMgr::GetCount(), 0);
    CBattleDrawable d(nullptr);
    // A squad set asked for at battle time is still added, as one entry.
    LoadSquadAnimSet(d, "/Objects/Units/Foot");
    EXPECT_EQ(CBatlAniCacheMgr::GetCount(), 1);
}

} // namespace
} // namespace BattleViewTest
