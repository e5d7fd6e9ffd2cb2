// Every widget read from one fixture UI description: the values in their order, faces and
// folders, what a reload keeps, OnLoaded once per load; labels made for frame windows; the
// hint button's own hint.

#include <gtest/gtest.h>

#include <string>

#include "tests/widgets/WidgetFixture.h"
#include "ui/LoadablePartHooks.h"
#include "ui/PanelWnd.h"
#include "widgets/Button.h"
#include "widgets/CheckBox.h"
#include "widgets/HintTextBtn.h"
#include "widgets/IconTextBtn.h"
#include "widgets/IconValueList.h"
#include "widgets/IconWnd.h"
#include "widgets/ImageBtn.h"
#include "widgets/LabelWnd.h"
#include "widgets/MenuItemWnd.h"
#include "widgets/SimpleBtn.h"

using namespace TestSupport;
using namespace WidgetTest;

namespace {

int g_loaded = 0;
// Bound to LoadedDelegate by CountLoads, so g_loaded counts how many loads ran to completion;
// SetUp sets it back to zero for each test.
void OnLoadedFn(CNamedPart*) { ++g_loaded; }

std::string g_hintShown;
int g_hintCalls = 0;
// Installed as the hint pen-down hook; it counts its calls and copies the text held in the
// window's hint part at the moment of the call, so the test can see what the part held while the
// hint was showing.
void HintPenDown(CWindow* w, Point)
{
    ++g_hintCalls;
    auto* part = static_cast<CLoadablePart*>(w->GetInterface(kIdLoadablePart));
    g_hintShown = part->GetHintPart()->Text.c_str();
}

class WidgetLoad : public Fixture {
protected:
    // Each node gives a widget's values in the order that widget reads them; the tests build
    // widgets by these node names, and Frame's two Label children are read when the frame makes
    // its children.
    std::string Description() const override
    {
        return "Test()\n"
               "\tBtn(1, 0, 10, 20, 40, 30, \"Row\", \"Ok\", \"Caption\", 7)\n"
               "\tAbsFace(1, 0, 0, 0, 40, 30, \"Row\", \"/Images/Other/Face\", \"\", 0)\n"
               "\tNoFace(0, 0, 0, 0, 40, 30, \"\", \"\", \"\", 0)\n"
               "\tSimple(1, 0, 0, 0, 20, 20, \"Col\")\n"
               "\tTextBtn(1, 0, 0, 0, 40, 20, \"Ok\", \"Row\")\n"
               "\tHintBtn(1, 0, 0, 0, 40, 20, \"Ok\", \"Row\")\n"
               "\t\tHint_(\"HintKey\")\n"
               "\tIconBtn(1, 0, 0, 0, 60, 20, \"Gold\", \"Second\", \"Row\")\n"
               "\tImageBtn(1, 0, 0, 0, 30, 20, \"Ok\", \"Row\")\n"
               "\tCb(1, 0, 0, 0, 60, 10, \"Box\", \"Expert\", 3, 12)\n"
               "\tLbl(1, 0, 0, 0, 60, 10, \"Fame\", 3, 1, 6)\n"
               "\tMenu(1, 0, 0, 0, 60, 12, \"NewGame\", 14, 13, 9, 2, 2, 8)\n"
               "\tIco(1, 0, 0, 0, 30, 30, \"Row\")\n"
               "\tRes(1, 0, 0, 0, 100, 12, \"Cost\", 3, 2, 5, 1)\n"
               "\tFrame(1, 0, 0, 0, 100, 100)\n"
               "\t\tLabel(1, 0, 0, 0, 50, 10, \"First\", 2, 2, 4)\n"
               "\t\tLabel(1, 0, 0, 10, 50, 10, \"Second\", 2, 2, 5)\n";
    }

    // Clears the hook so a hook set by an earlier test cannot fire here, then enters "Test" so the
    // named constructors find their nodes. TearDown pops that position again in reverse order.
    void SetUp() override
    {
        Fixture::SetUp();
        g_loaded = 0;
        g_hintShown.clear();
        g_hintCalls = 0;
        PartHooks.hintPenDown = nullptr;
        UIReader.PushPos();
        UIReader.Enter("Test");
    }
    void TearDown() override
    {
        UIReader.PopPos();
        PartHooks.hintPenDown = nullptr;
        Fixture::TearDown();
    }

    template <class W>
    void CountLoads(W* w)
    {
        BindFuncDelegate(static_cast<CNamedPart*>(w)->LoadedDelegate, OnLoadedFn);
    }
};

} // namespace

TEST_F(WidgetLoad, ButtonReadsSkinFaceCaptionColour)
{
    auto* b = new CButton(nullptr, "Btn", true);
    EXPECT_TRUE(b->IsVisible());
    EXPECT_EQ(b->GetSkin(), GetButtonSkin("Row"));
    // The node asks for 40 x 30 at (10, 20); the width is kept, but the height becomes 4, the
    // height of the "Row" skin's pieces.
    EXPECT_EQ(b->GetWindowRect(), Rect(10, 20, 49, 23)); // fitted to the row
    // The face is looked up under "/Images/Btn/", and Ok.img is 10 wide.
    EXPECT_EQ(b->GetImageItem().GetWidth(), 10);          // "/Images/Btn/Ok"
    EXPECT_EQ(b->GetText(), CString("Caption"));
    EXPECT_EQ(b->GetCaption().GetText(), CString("Caption"));
    EXPECT_EQ(b->GetCaption().GetTextColour(), 7);

    auto* abs = new CButton(nullptr, "AbsFace", true);
    // Face.img under "/Images/Other/" is 6 wide, so the absolute name was not put under
    // "/Images/Btn/".
    EXPECT_EQ(abs->GetImageItem().GetWidth(), 6); // "/" names are taken as they stand
    auto* none = new CButton(nullptr, "NoFace", true);
    // The node's first value is 0, so the button stays hidden and, with an empty face name, holds
    // no picture.
    EXPECT_FALSE(none->IsVisible());
    EXPECT_TRUE(none->GetImageItem().GetImage().IsEmpty());
    EXPECT_EQ(none->GetSkin(), &DefaultButtonSkin()); // an empty skin name keeps the skin

    // A node that is not there: nothing read, no OnLoaded.
    auto* lost = new CButton(nullptr, "Nowhere", false);
    // Made without loading, so the only load is the explicit one below, which finds no node and
    // returns false.
    CountLoads(lost);
    EXPECT_FALSE(lost->Load(false));
    EXPECT_EQ(g_loaded, 0);
    EXPECT_TRUE(lost->GetNotify());
}

TEST_F(WidgetLoad, VariantsReadTheirOwnValuesOnly)
{
    auto* simple = new CSimpleBtn(nullptr, "Simple", true);
    EXPECT_EQ(simple->GetSkin(), GetButtonSkin("Col"));
    // Both ids give the same window, so code asking for either kind of button finds a simple
    // button.
    EXPECT_EQ(simple->GetInterface(kIdImageBtn), static_cast<CWindow*>(simple));
    EXPECT_EQ(simple->GetInterface(kIdButton), static_cast<CWindow*>(simple));

    auto* text = new CTextBtn(nullptr, "TextBtn", true);
    EXPECT_EQ(text->GetImageItem().GetWidth(), 10); // "Ok" under "/Images/Btn/"
    EXPECT_EQ(text->GetSkin(), GetButtonSkin("Row"));
    EXPECT_TRUE(text->GetText().IsEmpty()); // the caption only from code

    auto* icon = new CIconTextBtn(nullptr, "IconBtn");
    // The icon is Gold.img, 16 wide.
    EXPECT_EQ(icon->GetIcon().header->Width(), 16);
    EXPECT_EQ(icon->GetSecondCaption().GetText(), CString("Second"));
    EXPECT_EQ(icon->GetSecondCaption().GetAreaWidth(), 30);
    EXPECT_EQ(icon->GetSkin(), GetButtonSkin("Row"));
    EXPECT_TRUE(icon->IsTransparent());
    icon->SetCaption("x", false);
    // Setting the first caption to "x", 5 wide in font 0, changes the second caption's area width
    // from 30 to 5.
    EXPECT_EQ(icon->GetSecondCaption().GetAreaWidth(), 5);

    auto* image = new CImageBtn(nullptr, "ImageBtn", true);
    EXPECT_EQ(image->GetOverlay().GetWidth(), 10);
    // The overlay's picture is Ok.img, 10 wide, but its area is the whole 30-wide button.
    EXPECT_EQ(image->GetOverlay().GetAreaWidth(), 30); // the whole button
    EXPECT_EQ(image->GetSkin(), GetButtonSkin("Row"));
    EXPECT_FALSE(image->SetPicture("", false));
    // A picture that cannot be found still returns true while one is held, and the held picture
    // stays; the bare button below holds none, so the same call returns false.
    EXPECT_TRUE(image->SetPicture("Missing", false)); // the picture held stays
    EXPECT_EQ(image->GetOverlay().GetWidth(), 10);
    auto* bare = new CImageBtn(nullptr, CString(), false);
    EXPECT_FALSE(bare->SetPicture("Missing", false));

    auto* ico = new CIconWnd(nullptr, "Ico", true);
    EXPECT_EQ(ico->GetSkin(), GetButtonSkin("Row"));
    // The icon-item id gives the embedded item, not the window.
    EXPECT_EQ(ico->GetInterface(kIdIconItem), static_cast<void*>(&ico->GetIconItem()));
    EXPECT_EQ(ico->GetIconItem().GetAreaWidth(), 30);

    // The check box, the label and the menu item are found through their part ids.
    auto* cb = new CCheckBox(nullptr, "Cb", true);
    EXPECT_EQ(cb->GetInterface(kIdCheckBox), static_cast<CWindow*>(cb));
    EXPECT_EQ(cb->GetInterface(kIdSkinnable), static_cast<CSkinnable*>(cb));
    // A check box gives no text-button interface.
    EXPECT_EQ(cb->GetInterface(kIdTextBtn), nullptr);
}

TEST_F(WidgetLoad, CheckBoxReloadKeepsOnlyItsCaption)
{
    auto* cb = new CCheckBox(nullptr, "Cb", false);
    CountLoads(cb);
    // Built with false, so this explicit load is the first one, and it fires OnLoaded once.
    ASSERT_TRUE(cb->Load(false));
    EXPECT_EQ(g_loaded, 1);
    EXPECT_EQ(cb->mode, CClickable::kToggle);
    EXPECT_EQ(cb->drawFrame, 0);
    EXPECT_EQ(cb->GetText(), CString("Expert"));
    EXPECT_EQ(cb->GetCaption().GetAlignModes() & 0x0F, 3);
    EXPECT_EQ(cb->GetCaption().GetTextColour(), 12);
    // Unchecked at first, so the unchecked picture is the face.
    EXPECT_EQ(cb->GetImageItem().GetImage().header, cb->GetUncheckedPicture().header);

    cb->SetText("Changed", false);
    cb->SetTextAlign(1, false);
    cb->SetTextColour(2, false);
    cb->SetChecked(true, false);
    // The reload keeps the caption text set from code but reads alignment 3 and colour 12 from the
    // node again; the face follows the checked state.
    ASSERT_TRUE(cb->Load(true));
    EXPECT_EQ(g_loaded, 2); // once per load
    EXPECT_EQ(cb->GetText(), CString("Changed"));
    EXPECT_EQ(cb->GetCaption().GetAlignModes() & 0x0F, 3);
    EXPECT_EQ(cb->GetCaption().GetTextColour(), 12);
    EXPECT_EQ(cb->GetImageItem().GetImage().header, cb->GetCheckedPicture().header);
}

TEST_F(WidgetLoad, LabelAndMenuItemReloadRules)
{
    auto* lbl = new CLabelWnd(nullptr, "Lbl", true);
    EXPECT_EQ(lbl->GetText(), CString("Fame"));
    EXPECT_EQ(lbl->CTextItem::GetText(), CString("Fame"));
    EXPECT_EQ(lbl->GetAlignModes(), 0x13);
    EXPECT_EQ(lbl->GetTextColour(), 6);
    // The node's shadow value makes the shadow centred, which the drawing test shows is measured
    // but not drawn.
    EXPECT_EQ(lbl->GetShadowSides(), CShadowTextItem::kCentred);
    EXPECT_TRUE(lbl->IsTransparent());
    EXPECT_EQ(lbl->GetInterface(kIdLayoutItem), static_cast<CLayoutItem*>(lbl));
    // The label's layout-item id gives the label, but asking for the shadow text item gives null.
    EXPECT_EQ(lbl->GetInterface(kIdShadowTextItem), nullptr);
    lbl->SetText("Other", false);
    lbl->SetAlign(2, 2);
    lbl->SetTextColour(1);
    // As with the check box, the reload keeps the text but restores alignment 0x13 and colour 6.
    ASSERT_TRUE(lbl->Load(true));
    EXPECT_EQ(lbl->GetText(), CString("Other"));
    EXPECT_EQ(lbl->GetAlignModes(), 0x13);
    EXPECT_EQ(lbl->GetTextColour(), 6);

    auto* menu = new CMenuItemWnd(nullptr, "Menu", true);
    EXPECT_EQ(menu->GetText(), CString("NewGame"));
    EXPECT_EQ(menu->upColour, 14);
    EXPECT_EQ(menu->downColour, 13);
    EXPECT_EQ(menu->disabledColour, 9);
    // The text colour starts as the up colour.
    EXPECT_EQ(menu->GetTextColour(), 14);
    EXPECT_EQ(menu->GetShadowColour(), 2);
    EXPECT_EQ(menu->shadowSizeSetting, 2);
    EXPECT_EQ(menu->GetShadowSize(), 2);
    EXPECT_EQ(menu->GetShadowSides(), CShadowTextItem::kDown);
    menu->itemId = 0x1234; // the owner's, not the node's
    menu->SetText("Other", false);
    // Unlike the label, the menu item reads its caption again, while itemId is left as set.
    ASSERT_TRUE(menu->Load(true));
    EXPECT_EQ(menu->GetText(), CString("NewGame")); // the caption is read again
    EXPECT_EQ(menu->itemId, 0x1234);
}

TEST_F(WidgetLoad, ValueListReloadChangesNothing)
{
    auto* res = new CIconValueList(nullptr, "Res", true);
    EXPECT_EQ(res->GetCaption().GetText(), CString("Cost"));
    EXPECT_EQ(res->GetAlignModes(), 0x23);
    EXPECT_EQ(res->GetCaption().GetAlignModes(), 0x23);
    EXPECT_EQ(res->GetCaption().GetTextColour(), 5);
    // The flags are read from the node's last value.
    EXPECT_EQ(res->flags, CIconValueList::kShowAll | CIconValueList::kPlural);
    res->GetCaption().SetText("x", false);
    res->SetAlign(1, 1);
    res->flags = 0;
    // This reload leaves the caption, the alignment and the flags as code set them.
    ASSERT_TRUE(res->Load(true));
    EXPECT_EQ(res->GetCaption().GetText(), CString("x"));
    EXPECT_EQ(res->GetAlignModes(), 0x11);
    EXPECT_EQ(res->flags, 0);
}

TEST_F(WidgetLoad, FrameLabelsComeFromTheRegisteredFactory)
{
    auto* frame = new CPanelWnd(nullptr, "Frame", true);
    // The two Label nodes are made as label windows through the factory registered in the
    // fixture's SetUp.
    frame->CreateStaticChildren();
    int labels = 0;
    std::string texts;
    for (CWindow* c = frame->GetFirstChild(); c; c = c->GetNextSibling())
        if (auto* lbl = static_cast<CLabelWnd*>(c->GetInterface(kIdLabelWnd))) {
            ++labels;
            // Each text is put in front of the ones before it; the walk meets "Second" first and
            // then "First", so the result reads "First Second ".
            texts = std::string(lbl->GetText().c_str()) + " " + texts; // topmost is the last made
        }
    EXPECT_EQ(labels, 2);
    EXPECT_EQ(texts, "First Second ");
}

TEST_F(WidgetLoad, HintButtonLendsItsHintWhileShowing)
{
    // Not fixed: the text lives in the button and is lent only while the bubble shows.
    auto* b = new CHintTextBtn(nullptr, "HintBtn", false, true);
    EXPECT_EQ(b->GetHintText(), CString("HintKey"));
    EXPECT_TRUE(b->GetHintPart()->Text.IsEmpty());
    b->ShowHint(Point(3, 3)); // no hint manager yet: the swap alone
    EXPECT_TRUE(b->GetHintPart()->Text.IsEmpty());
    // Once the hook is set, ShowHint calls it once with the text in the hint part and empties the
    // part again afterwards.
    PartHooks.hintPenDown = HintPenDown;
    b->SetHintText("Upgrade");
    b->ShowHint(Point(3, 3));
    EXPECT_EQ(g_hintCalls, 1);
    EXPECT_EQ(g_hintShown, "Upgrade");
    EXPECT_TRUE(b->GetHintPart()->Text.IsEmpty());

    // Fixed: the hint part keeps the loaded text.
    auto* f = new CHintTextBtn(nullptr, "HintBtn", true, true);
    EXPECT_EQ(f->GetHintPart()->Text, CString("HintKey"));
    // With a fixed hint the new text is ignored, so the hook sees the loaded "HintKey" and the
    // part keeps it.
    f->SetHintText("Ignored");
    f->ShowHint(Point(3, 3));
    EXPECT_EQ(g_hintShown, "HintKey");
    EXPECT_EQ(f->GetHintPart()->Text, CString("HintKey"));
    // Turning the fixed hint off empties the hint part.
    f->SetFixedHint(false);
    EXPECT_TRUE(f->GetHintPart()->Text.IsEmpty());
}
