// The shipped base pack holds what the standard windows name: for each screen size the help
// window's node with its three children and the message box's four numbers, and every piece
// of the skins "Scroll", "Btn", "Hint" and "BtnHelp" and the faces "Ok" and "Cancel".

#include <gtest/gtest.h>

#include <string>

#include "core/ResourceLoads.h"
#include "tests/support/ui/ShippedBaseUiTest.h"
#include "ui/UIMgr.h"
#include "widgets/standard/HelpMgr.h"
#include "widgets/standard/HelpWnd.h"
#include "widgets/standard/HintMgr.h"
#include "widgets/standard/HintWnd.h"
#include "widgets/standard/MessageWnd.h"
#include "widgets/Button.h"
#include "widgets/RichTextView.h"
#include "widgets/SimpleBtn.h"
#include "widgets/ValueScroller.h"
#include "widgets/WidgetRegistry.h"

namespace {

class StandardContent : public TestSupport::ShippedBaseUiTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ShippedBaseUiTest::SetUp());
        // Widgets are registered after the base set-up and before any test builds the help window
        // or a message box from the pack's descriptions.
        RegisterWidgets();
    }
    void TearDown() override
    {
        // Both managers are stopped here as well as at the end of each loop pass, so a failed
        // ASSERT that leaves the loop early still stops them. They are stopped in the reverse of
        // the order the test starts them: hint, then help.
        CHelpMgr::Done();
        CHintMgr::Done();
        ShippedBaseUiTest::TearDown();
    }
};

} // namespace

TEST_F(StandardContent, EachScreenSizeDescribesTheHelpWindowAndTheMessageBox)
{
    // Each screen size is selected in turn, and both managers are started afresh for it and
    // stopped again at the end of the pass.
    for (const char* size : {"240x320", "320x240"}) {
        SCOPED_TRACE(size);
        ASSERT_TRUE(CUIMgr::SelectUISet(size));
        ASSERT_TRUE(CHintMgr::Init());
        ASSERT_TRUE(CHelpMgr::Init());
        CHelpWnd* help = CHelpMgr::GetHelpWnd();
        ASSERT_NE(help, nullptr);
        // IsSet shows that the pack's node gave the window a rectangle, not that it has any
        // particular size.
        EXPECT_TRUE(help->GetWindowRect().IsSet());
        EXPECT_FALSE(help->IsVisible());
        EXPECT_EQ(help->GetSkin()->Name, "Scroll");
        EXPECT_EQ(help->GetSkin()->Loaded, 1);
        EXPECT_TRUE(help->GetView()->GetWindowRect().IsSet());
        EXPECT_TRUE(help->GetView()->IsVisible());
        EXPECT_EQ(help->GetPageSelector()->GetFormat(), "%d");
        EXPECT_EQ(help->GetCloseButton()->GetSkin()->Name, "Btn");
        EXPECT_FALSE(help->GetCloseButton()->GetImageItem().GetImage().IsEmpty());
        // Every child lies inside the window's client area.
        const Rect& client = help->GetClientRect();
        // The three children are cast to CWindow* because a braced list needs one element type.
        for (CWindow* c : {static_cast<CWindow*>(help->GetView()), static_cast<CWindow*>(help->GetPageSelector()),
                           static_cast<CWindow*>(help->GetCloseButton())}) {
            const Rect& r = c->GetWindowRect();
            EXPECT_GE(r.GetLeft(), client.GetLeft());
            EXPECT_LE(r.GetRight(), client.GetRight());
            EXPECT_GE(r.GetTop(), client.GetTop());
            EXPECT_LE(r.GetBottom(), client.GetBottom());
        }
        auto* box = new CMessageWnd(nullptr);
        EXPECT_EQ(box->GetMinButtonWidth(), 70);
        EXPECT_EQ(box->GetMaxButtonWidth(), 120);
        EXPECT_EQ(box->GetMinTextWidth(), 150);
        EXPECT_EQ(box->GetMinTextHeight(), 50);
        EXPECT_EQ(box->GetSkin()->Loaded, 1);
        EXPECT_EQ(box->GetOkButton()->GetSkin()->Loaded, 1);
        delete box;
        CHelpMgr::Done();
        CHintMgr::Done();
        delete help;
    }
}

TEST_F(StandardContent, SkinsAndFacesAreComplete)
{
    // The list holds 9 frame pieces for each of Scroll and Hint (18), 3 title pieces, 9 button
    // pieces, 4 arrows and 4 single names: 38 images in all.
    std::vector<std::string> names;
    for (const char* piece : {"frame_ul", "frame_u", "frame_ur", "frame_l", "client", "frame_r", "frame_dl", "frame_d",
                              "frame_dr"}) {
        names.push_back(std::string("/Skin/Scroll/") + piece);
        names.push_back(std::string("/Skin/Hint/") + piece);
    }
    for (const char* piece : {"title_l", "title_c", "title_r"})
        names.push_back(std::string("/Skin/Scroll/") + piece);
    for (const char* piece : {"btn_l", "btn_c", "btn_r"})
        for (const char* state : {"", "_push", "_dis"})
            names.push_back(std::string("/Skin/Btn/") + piece + state);
    for (const char* arrow : {"arrow_ul", "arrow_ur", "arrow_dl", "arrow_dr"})
        names.push_back(std::string("/Skin/Hint/") + arrow);
    for (const char* n : {"/Skin/BtnHelp/btn_l", "/Skin/BtnHelp/btn_l_push", "/Images/Btn/Ok", "/Images/Btn/Cancel"})
        names.push_back(n);
    for (const std::string& name : names) {
        ImageData image;
        // EXPECT rather than ASSERT lets every missing image be reported in one run, each tagged
        // with its name.
        EXPECT_TRUE(LoadImageRes(name.c_str(), image)) << name;
    }
    // The arrows' hotspots are on their tips: at the corner each one is named after.
    for (const char* arrow : {"arrow_ul", "arrow_ur", "arrow_dl", "arrow_dr"}) {
        ImageData image;
        ASSERT_TRUE(LoadImageRes(CString("/Skin/Hint/") + arrow, image));
        const ImageHeader& h = *image.header;
        // "arrow_" is six characters, so index 6 holds u or d and index 7 holds l or r. For
        // "arrow_dr", down and right are both true.
        const bool right = arrow[7] == 'r', down = arrow[6] == 'd';
        // A right-pointing arrow's tip is its last column (Width - 1), a left one's is column 0,
        // and rows follow the same rule through Height - 1.
        EXPECT_EQ(h.HotspotX(), right ? h.Width() - 1 : 0) << arrow;
        EXPECT_EQ(h.HotspotY(), down ? h.Height() - 1 : 0) << arrow;
    }
}
