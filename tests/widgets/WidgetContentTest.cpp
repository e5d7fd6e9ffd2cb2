// The shipped base pack holds what the widgets name: the check box's pictures, the resource
// icons (one piece and piles) and the units' icons as the markup spells them.

#include <gtest/gtest.h>

#include <string>

#include "core/ResourceLoads.h"
#include "tests/support/ui/ShippedBaseUiTest.h"
#include "widgets/CheckBox.h"
#include "widgets/IconItem.h"
#include "widgets/IconValueList.h"

namespace {

class WidgetContent : public TestSupport::ShippedBaseUiTest {};

} // namespace

TEST_F(WidgetContent, CheckBoxSkinHoldsBothPictures)
{
    auto* cb = new CCheckBox(nullptr, CString(), false);
    cb->SetSkin("CheckBox", false);
    ASSERT_FALSE(cb->GetCheckedPicture().IsEmpty());
    ASSERT_FALSE(cb->GetUncheckedPicture().IsEmpty());
    EXPECT_EQ(cb->GetCheckedPicture().header->Width(), cb->GetUncheckedPicture().header->Width());
    CButtonSkin* skin = GetButtonSkin("CheckBox");
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->Normal.GetLoaded(), 0u); // no button pieces: the frame is not drawn
}

TEST_F(WidgetContent, ResourceIconsAndUnitIcons)
{
    auto* list = new CIconValueList(nullptr, CString(), false);
    for (const char* name : {"golds", "metls", "stons"})
        list->AddNumberRow(CString("/Images/Icons/") + name, 1, false);
    ASSERT_EQ(list->GetRowCount(), 3);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_FALSE(list->GetRowIcon(i).GetImage().IsEmpty()) << i;
    for (const char* name : {"gold", "metl", "ston"}) {
        ImageData icon;
        EXPECT_TRUE(LoadImageRes(CString("/Images/Icons/") + name, icon)) << name;
    }
    CIconItem item;
    item.SetIcon("/Objects/Units/Knight/icon_l");
    EXPECT_FALSE(item.GetIcon().GetImage().IsEmpty());
    for (const char* unit : {"Archer", "Crossbowman", "Knight", "Pikeman", "Swordsman"})
        for (const char* side : {"/Icon_l", "/Icon_r"}) {
            ImageData icon;
            EXPECT_TRUE(LoadImageRes(CString("/Objects/Units/") + unit + side, icon)) << unit << side;
        }
}
