// The icon item's layout and drawing, and the icon value list's rows, widths and fonts.

#include <gtest/gtest.h>

#include "core/Display.h"
#include "core/ResourceMgr.h"
#include "tests/widgets/WidgetFixture.h"
#include "widgets/IconItem.h"
#include "widgets/IconValueList.h"

using namespace TestSupport;
using namespace WidgetTest;

namespace {

class IconWidgets : public Fixture {
protected:
    CCanvas& ScreenCanvas() { return *g_display->GetScreenCanvas(); }
};

} // namespace

TEST_F(IconWidgets, BottomIndentByDigits)
{
    CIconItem item;
    EXPECT_EQ(item.GetGap(), 2); // a quarter of "0" in font 1
    struct Case {
        const char* bottom;
        int32_t indent;
    } cases[] = {{"+3", 4}, {"+12", 0}, {"", 12}, {"+123", 0}};
    for (const Case& c : cases) {
        item.SetBottomText(c.bottom);
        EXPECT_EQ(item.GetBottomIndent(), c.indent) << c.bottom;
    }
    item.SetDisplayFlags(true, false);
    EXPECT_EQ(item.GetBottomIndent(), 0);
}

TEST_F(IconWidgets, LayoutOfIconAndTwoTexts)
{
    CIconItem item;
    item.SetIcon("/Objects/Units/Knight/Icon_l"); // 14 x 20
    item.SetTopText("5");                          // 8 wide
    item.SetBottomText("+12");                     // 24 wide
    EXPECT_EQ(item.GetHeight(), 20);               // max(8 + 8, 20)
    EXPECT_EQ(item.GetTopText().GetAreaHeight(), 9);
    EXPECT_EQ(item.GetBottomText().GetAreaHeight(), 9);
    EXPECT_EQ(item.GetTopText().GetAreaWidth(), 24); // one column as wide as the wider
    EXPECT_EQ(item.GetBottomText().GetAreaWidth(), 24);
    EXPECT_EQ(item.GetWidth(), 24 + 2 + 14);
    EXPECT_EQ(item.GetIcon().GetAreaHeight(), 20);

    // Only the top text: the column is its width.
    item.SetDisplayFlags(true, false);
    EXPECT_EQ(item.GetWidth(), 8 + 2 + 14);
    // No icon: the texts decide the height.
    CIconItem bare;
    bare.SetTopText("1");
    bare.SetBottomText("2");
    EXPECT_EQ(bare.GetHeight(), 16);
    EXPECT_EQ(bare.GetWidth(), 8 + 2 + 8); // "2" indented by two half digits
}

TEST_F(IconWidgets, UnitIconsAndNumbers)
{
    CIconItem item;
    item.SetUnitIcon("Knight", true);
    item.SetTopNumber(5);
    item.SetBottomNumber(3);
    EXPECT_EQ(item.GetIcon().GetWidth(), 14); // Icon_l
    EXPECT_EQ(item.GetTopText().GetText(), CString("5"));
    EXPECT_EQ(item.GetBottomText().GetText(), CString("+3"));
    item.SetUnitIcon("Knight", false);
    EXPECT_EQ(item.GetIcon().GetWidth(), 15); // Icon_r
    item.SetTopSigned(true);
    item.SetTopNumber(0);
    EXPECT_EQ(item.GetTopText().GetText(), CString("+0"));
    item.SetBottomSigned(false);
    item.SetBottomNumber(-4);
    EXPECT_EQ(item.GetBottomText().GetText(), CString("-4"));
    // No folder: no icon, and the icon counts 0 wide.
    item.SetUnitIcon(CString(), true);
    EXPECT_TRUE(item.GetIcon().GetImage().IsEmpty());
    EXPECT_EQ(item.GetWidth(), 16 + 2 + 4);
}

TEST_F(IconWidgets, AttributesLayOutOnceAllThreeArrived)
{
    CIconItem item;
    EXPECT_TRUE(item.SetAttribute("TopText", "7"));
    EXPECT_TRUE(item.SetAttribute("bottomtext", "+1"));
    EXPECT_FALSE(item.HasWidth()); // no layout before the icon
    EXPECT_FALSE(item.SetAttribute("icon", "/Objects/Units/Nobody/Icon_l"));
    EXPECT_EQ(item.GetFlags() & CIconItem::kIconGiven, 0);
    EXPECT_FALSE(item.HasWidth());
    EXPECT_FALSE(item.SetAttribute("src", "/Objects/Units/Knight/Icon_l"));
    EXPECT_TRUE(item.SetAttribute("icon", "/Objects/Units/Knight/Icon_l"));
    EXPECT_EQ(item.GetWidth(), 16 + 2 + 14 + 4); // the column of "+1", indented
    EXPECT_TRUE(item.SetAttribute("toptext", "777"));
    EXPECT_EQ(item.GetWidth(), 24 + 2 + 14 + 4); // every text after the icon lays out again
}

TEST_F(IconWidgets, DrawFullSingleRowAndHiddenTop)
{
    // Icon 14 x 20 (colour 22, 'M'), top "5" in colour 4, bottom "+3" in colour 6, each 8
    // high and centred in a half of 9 rows.
    CIconItem item;
    item.SetIcon("/Objects/Units/Knight/Icon_l");
    item.SetTopText("5");
    item.SetBottomText("+3");
    item.FitAreaToSize();
    // Column x = 14 + 2 = 16, 16 wide: "5" at 16..23, "+3" end-aligned at 16 + 4 (indent).
    ClearScreen();
    item.Draw(ScreenCanvas(), 0, 0);
    EXPECT_TRUE(ScreenMatches(Rect(13, 0, 36, 0), "M..44444444............."));
    EXPECT_TRUE(ScreenMatches(Rect(13, 9, 36, 9), "M......6666666666666666."));
    // The indented "+3" ends at 35: the item's width covers it, so no neighbour is laid over it.
    EXPECT_EQ(item.GetWidth(), 36);

    ClearScreen();
    item.DrawSingleRow(ScreenCanvas(), 0, 0);
    // The top text centred on the icon: (20 - 9) >> 1 = 5 down, then 0 in its half.
    EXPECT_TRUE(ScreenMatches(Rect(16, 4, 16, 13), ". 4 4 4 4 4 4 4 4 ."));
    EXPECT_TRUE(ScreenMatches(Rect(20, 14, 30, 19), "........... ........... ........... ........... ........... ..........."));

    // Top hidden: the bottom text takes the lower half, (20 - 1) / 2 = 9 down.
    item.SetDisplayFlags(false, true);
    ClearScreen();
    item.Draw(ScreenCanvas(), 0, 0);
    EXPECT_TRUE(ScreenMatches(Rect(20, 8, 20, 18), ". 6 6 6 6 6 6 6 6 . ."));

    // Bottom hidden: only the icon and the top text are drawn.
    item.SetDisplayFlags(true, false);
    ClearScreen();
    item.Draw(ScreenCanvas(), 0, 0);
    EXPECT_TRUE(ScreenMatches(Rect(13, 0, 36, 0), "M..44444444............."));
    EXPECT_TRUE(ScreenMatches(Rect(13, 12, 36, 12), "M......................."));
}

TEST_F(IconWidgets, WidthGapsAndShrinkingFonts)
{
    auto* list = new CIconValueList(nullptr, CString(), false);
    list->GetCaption().SetText("abcdef", false); // 30
    list->GetCaption().FitAreaToSize();
    list->AddRow("/Images/Icons/golds", "ab", false); // icon 12, value 10
    list->AddRow("/Images/Icons/stons", "abcd", false); // value 20
    EXPECT_EQ(CIconValueList::HalfGap(), 2);
    EXPECT_EQ(CIconValueList::FullGap(), 4);
    EXPECT_EQ(list->MeasureWidth(), 94);

    struct Case {
        int32_t windowWidth;
        uint8_t font;
        int32_t width;
    } cases[] = {{94, 0, 94}, {90, 1, 82}, {80, 2, 70}, {40, 2, 70}};
    for (const Case& c : cases) {
        list->SetRect(Rect(0, 0, c.windowWidth - 1, 9), false); // lays out
        EXPECT_EQ(list->GetRowValue(0).GetFont(), c.font) << c.windowWidth;
        EXPECT_EQ(list->GetWidth(), c.width) << c.windowWidth;
        EXPECT_EQ(list->GetHeight(), 10) << c.windowWidth; // the icons' height
    }
    // Too long for one line even in the smallest font: a window tall enough for two takes the
    // pairs on two lines in the largest font that fits, the first line as full as it fits.
    for (const int32_t height : {19, 20}) {
        list->SetRect(Rect(0, 0, 59, height - 1), false);
        const bool wraps = height == 20;
        EXPECT_EQ(list->GetWrapRow(), wraps ? 1 : -1) << height;
        EXPECT_EQ(list->GetRowValue(0).GetFont(), wraps ? 0 : 2) << height;
        EXPECT_EQ(list->GetWidth(), wraps ? 30 + 2 + 12 + 2 + 10 : 70) << height;
        EXPECT_EQ(list->GetHeight(), wraps ? 20 : 10) << height;
    }
    // Room for two lines and one line would need smaller digits: the pairs wrap in the large
    // ones, so a list keeps one size whatever its amounts.
    list->SetRect(Rect(0, 0, 89, 19), false);
    EXPECT_EQ(list->GetWrapRow(), 1);
    EXPECT_EQ(list->GetRowValue(0).GetFont(), 0);
    EXPECT_EQ(list->GetWidth(), 30 + 2 + 12 + 2 + 10);
    EXPECT_EQ(list->GetHeight(), 20);
    // A missing icon counts 0 wide; numbers keep 32 bits.
    list->Clear(false);
    list->GetCaption().SetText("", false);
    list->AddNumberRow("/Images/Icons/none", 40000, false);
    EXPECT_EQ(list->GetRowValue(0).GetText(), CString("40000"));
    list->SetRect(Rect(0, 0, 99, 9), false);
    EXPECT_EQ(list->MeasureWidth(), 0 + 2 + 25);
    list->Show(true, false);
    ASSERT_TRUE(RunScript()); // paints without the icon
}
