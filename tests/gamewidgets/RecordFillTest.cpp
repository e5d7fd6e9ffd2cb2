// Squads into icon items and resource sets into icon value lists.

#include <gtest/gtest.h>

#include <string>

#include "core/ResourceMgr.h"
#include "gamewidgets/RecordFill.h"
#include "tests/support/ui/ShippedBaseUiTest.h"
#include "tests/widgets/WidgetFixture.h"
#include "world/ResourceSet.h"
#include "world/Squad.h"
#include "world/UnitType.h"

using namespace TestSupport;
using namespace WidgetTest;

namespace {

// Each test gets this fixture; TearDown unbinds the resource world so that the two-kind world
// bound in one test does not reach the next.
class RecordFill : public Fixture {
protected:
    void TearDown() override
    {
        ResourceWorld::Unbind();
        Fixture::TearDown();
    }

    // Fills the set's first three slots, which these tests read as gold, metal and stone.
    static CResourceSet Amounts(int32_t gold, int32_t metal, int32_t stone)
    {
        CResourceSet set;
        set[0] = gold;
        set[1] = metal;
        set[2] = stone;
        return set;
    }
    // Joins a row's value text with its icon's width, 0 when no picture loaded, e.g. "120@12".
    static std::string Row(CIconValueList& list, int32_t i)
    {
        return std::string(list.GetRowValue(i).GetText().c_str()) + "@" +
               std::to_string(list.GetRowIcon(i).GetImage().IsEmpty() ? 0 : list.GetRowIcon(i).GetWidth());
    }
};

} // namespace

TEST_F(RecordFill, SquadIconsAndNumbers)
{
    CUnitType knight;
    knight.internalName = "Knight";
    CSquad squad;
    ASSERT_TRUE(squad.SetUnitType(&knight));
    squad.count = 5;
    squad.recruits = 3;
    CIconItem item;
    // The last argument picks the picture: true gives the 14-wide one, false the 15-wide one.
    SetSquad(item, &squad, true);
    EXPECT_EQ(item.GetIcon().GetWidth(), 14); // Icon_l
    EXPECT_EQ(item.GetTopText().GetText(), CString("5"));
    EXPECT_EQ(item.GetBottomText().GetText(), CString("+3"));
    squad.recruits = 0;
    SetSquad(item, &squad, false);
    EXPECT_EQ(item.GetIcon().GetWidth(), 15); // Icon_r
    EXPECT_EQ(item.GetBottomText().GetText(), CString("+0"));
    // The signs can be switched after filling: a signed zero reads "+0", and an unsigned bottom
    // still shows "-4" with its own minus.
    item.SetTopSigned(true);
    item.SetTopNumber(0);
    EXPECT_EQ(item.GetTopText().GetText(), CString("+0"));
    item.SetBottomSigned(false);
    item.SetBottomNumber(-4);
    EXPECT_EQ(item.GetBottomText().GetText(), CString("-4"));

    // A squad without a unit type gets no picture; the top stays signed from the switch above, so
    // its count reads "+2".
    CSquad untyped;
    untyped.count = 2;
    SetSquad(item, &untyped, true);
    EXPECT_TRUE(item.GetIcon().GetImage().IsEmpty());
    EXPECT_EQ(item.GetTopText().GetText(), CString("+2"));
    EXPECT_EQ(item.GetWidth(), 18 + 8); // the icon counts 0 wide; "+0" indented by half a digit
}

TEST_F(RecordFill, ResourcesFilteredByAmountAndKinds)
{
    const CString folder = CResourceMgr::GetCurrentDir();
    auto* list = new CIconValueList(nullptr, CString(), false);
    // Without flags only positive amounts get a row, so the zero metal is dropped and two rows
    // remain.
    SetResources(*list, Amounts(120, 0, 35), false);
    ASSERT_EQ(list->GetRowCount(), 2);
    EXPECT_EQ(Row(*list, 0), "120@12"); // "golds"
    EXPECT_EQ(Row(*list, 1), "35@12");  // "stons"
    list->flags |= CIconValueList::kShowAll;
    SetResources(*list, Amounts(120, 0, 35), false);
    ASSERT_EQ(list->GetRowCount(), 3);
    EXPECT_EQ(Row(*list, 1), "0@12");
    // Negative amounts only with show-all; singular names without the plural flag.
    list->flags = 0;
    // Here the -5 gold is dropped.
    SetResources(*list, Amounts(-5, 40000, 7), false);
    ASSERT_EQ(list->GetRowCount(), 2);
    EXPECT_EQ(Row(*list, 0), "40000@0"); // no singular "metl" picture: counts 0 wide
    EXPECT_EQ(Row(*list, 1), "7@0");
    // A world of two kinds lists two, however many the set holds.
    const uint32_t keys[] = {kResGold, kResStone};
    ResourceWorld::Bind(keys, 2);
    list->flags = CIconValueList::kShowAll | CIconValueList::kPlural;
    // Amounts(1, 2, 3) holds 2 at index 1, and row 1 shows it, so the set is indexed by the bound
    // world's kinds, not by fixed kinds.
    SetResources(*list, Amounts(1, 2, 3), false);
    ASSERT_EQ(list->GetRowCount(), 2);
    EXPECT_EQ(Row(*list, 1), "2@12"); // kind 1 of this world is stone
    // The icon folder was only borrowed.
    EXPECT_EQ(CResourceMgr::GetCurrentDir(), folder);
}

namespace {

// Runs on the shipped packs, so the icons come from real pictures.
class RecordFillShipped : public TestSupport::ShippedBaseUiTest {};

} // namespace

TEST_F(RecordFillShipped, ResourceIconsOfEveryKind)
{
    auto* list = new CIconValueList(nullptr, CString(), false);
    list->flags = CIconValueList::kShowAll | CIconValueList::kPlural;
    // An empty set with show-all still lists every kind, three here, each with a picture.
    SetResources(*list, CResourceSet(), false);
    ASSERT_EQ(list->GetRowCount(), 3);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_FALSE(list->GetRowIcon(i).GetImage().IsEmpty()) << i;
}
