// The paged text window: the selector only for more than one page, paging, and a missing
// text that keeps the one shown.

#include <gtest/gtest.h>

#include "dialogs/TextPagesWnd.h"
#include "tests/dialogs/InfoWindowsFixture.h"
#include "widgets/Button.h"
#include "widgets/RichTextView.h"
#include "widgets/ValueScroller.h"

namespace {

using TestSupport::TapOn;

class TextPagesWndTest : public TestSupport::InfoWindowsTest {};

const char kPath[] = "/Map/MapWnd/GameInfoWnd/MissionInfoWnd";

} // namespace

TEST_F(TextPagesWndTest, SelectorOnlyForSeveralPages)
{
    ASSERT_TRUE(UseSize(240, 320));
    auto* w = new CTextPagesWnd(Screen(), kPath);
    w->Show(true, true);
    w->SetText(CString());
    EXPECT_FALSE(w->GetSelector()->IsVisible());
    w->SetText("One short page.");
    EXPECT_EQ(w->GetTextView()->GetPageCount(), 1);
    EXPECT_FALSE(w->GetSelector()->IsVisible());
    w->SetText("First page.{ff}Second page.");
    ASSERT_EQ(w->GetTextView()->GetPageCount(), 2);
    EXPECT_TRUE(w->GetSelector()->IsVisible());
    EXPECT_EQ(w->GetSelector()->GetMin(), 1);
    EXPECT_EQ(w->GetSelector()->GetMax(), 2);
    EXPECT_EQ(w->GetSelector()->GetValue(), 1);
    w->GetSelector()->SetValue(2, true, true);
    EXPECT_EQ(w->GetTextView()->GetCurrentPage(), 1);
    Shot("TextPagesWnd_240x320");
    // A text that is missing keeps what is shown.
    w->LoadText("/Scenarios/scenario01/NoSuchMission/shortdescr");
    EXPECT_EQ(w->GetTextView()->GetText(), "First page.{ff}Second page.");
    EXPECT_TRUE(w->GetSelector()->IsVisible());
    // A mission's description.
    w->LoadText("/Scenarios/scenario01/Mission001/shortdescr");
    EXPECT_GE(w->GetTextView()->GetPageCount(), 1);
    Play({TapOn(w->GetClose())});
    EXPECT_EQ(w->DoModal(), 0);
    delete w;
}
