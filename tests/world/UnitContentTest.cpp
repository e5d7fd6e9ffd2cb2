// The unit types the game ships: the base pack built from content/ loads every one of them
// without a message, with costs, attacks and bonuses that name each other.

#include "tests/world/WorldFixture.h"
#include "world/ResourceSet.h"
#include "world/UnitType.h"

namespace {

class UnitContentTest : public WorldTest::PackFixture {};

} // namespace

TEST_F(UnitContentTest, ShippedUnitTypesLoad)
{
    ASSERT_NO_FATAL_FAILURE(MountShippedBase());
    CUnitMgr::Load();

    EXPECT_TRUE(Boxes().empty());
    ASSERT_GE(CUnitMgr::GetCount(), 5);
    int melee = 0;
    int ranged = 0;
    for (int32_t i = 0; i < CUnitMgr::GetCount(); ++i) {
        const CUnitType* type = CUnitMgr::GetAt(i);
        SCOPED_TRACE(type->GetInternalName().GetText());
        EXPECT_STRNE(type->GetDisplayName().GetText(), "Unknown squad");
        EXPECT_GT(type->GetCost().GetAmount(kResGold), 0);
        EXPECT_GT(type->GetHitPoints(), 0);
        if (type->GetRangedAttack() > 0)
            ++ranged;
        else
            ++melee;
    }
    EXPECT_GE(melee, 2);
    EXPECT_GE(ranged, 2);

    const CUnitType* pikeman = CUnitMgr::FindByName("pikeman");
    const CUnitType* knight = CUnitMgr::FindByName("KNIGHT");
    const CUnitType* crossbowman = CUnitMgr::FindByName("Crossbowman");
    ASSERT_TRUE(pikeman && knight && crossbowman);
    EXPECT_GT(pikeman->GetMeleeBonus(knight), 0);
    EXPECT_GT(crossbowman->GetRangedBonus(knight), 0);
    EXPECT_GT(knight->meleeDefence, 0);
    EXPECT_GT(knight->GetCost().GetAmount(kResMetal), 0);
}
