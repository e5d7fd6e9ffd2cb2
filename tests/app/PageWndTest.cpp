// Page windows: the text named by the node laid out in pages, a tap anywhere turning the
// page, the last page (or no text at all) closing the window.

#include <gtest/gtest.h>

#include <string>

#include "app/PageWnd.h"
#include "core/Core.h"
#include "tests/ui/FrameFixture.h"
#include "widgets/RichTextView.h"

using namespace TestSupport;
using namespace FrameTest;

namespace {

class PageWndTest : public Fixture {
protected:
    std::string Description() const override
    {
        return "Main()\n"
               "\tOne(0, 0, 0, 0, 240, 320, \"\", \"\", 15, \"/Texts/one\")\n"
               "\tThree(0, 0, 0, 0, 240, 320, \"\", \"\", 15, \"/Texts/three\")\n"
               "\tEmpty(0, 0, 0, 0, 240, 320, \"\", \"\", 15, \"/Texts/empty\")\n"
               "\tMissing(0, 0, 0, 0, 240, 320, \"\", \"\", 15, \"/Texts/none\")\n";
    }
    void AddItems(Items& items) const override
    {
        items.push_back({"Texts/one.txt", "Only page"});
        items.push_back({"Texts/three.txt", "First{ff}Second{ff}Third"});
        items.push_back({"Texts/empty.txt", ""});
    }
};

} // namespace

TEST_F(PageWndTest, TapsTurnThePagesAndTheLastOneCloses)
{
    auto* w = new CPageWnd(nullptr, "/Main/Three");
    CRichTextView* text = w->GetTextView();
    ASSERT_NE(text, nullptr);
    w->Show(true, true);
    Settle();
    ASSERT_EQ(text->GetPageCount(), 3); // laid out in the place the window gave it
    // The text fills the window but for its margin.
    EXPECT_EQ(text->GetWindowRect(), Rect(5, 5, 230, 310));
    EXPECT_TRUE(text->IsVisible());
    EXPECT_EQ(text->GetCurrentPage(), 0);

    // A tap on the text and one on the margin each turn one page.
    Play({Tap(120, 160)});
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(text->GetCurrentPage(), 1);
    Play({Tap(2, 2)});
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(text->GetCurrentPage(), 2);
    EXPECT_TRUE(w->IsVisible());
    Play({Tap(120, 160)});
    ASSERT_TRUE(RunScript());
    EXPECT_FALSE(w->IsVisible());
    delete w;
}

TEST_F(PageWndTest, AModalRunEndsAtTheTapOnItsLastPage)
{
    struct Case {
        const char* node;
        int pages;
        int taps;
    } cases[] = {{"/Main/One", 1, 1}, {"/Main/Three", 3, 3}, {"/Main/Empty", 0, 1}, {"/Main/Missing", 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        auto* w = new CPageWnd(nullptr, c.node);
        for (int i = 0; i < c.taps; ++i)
            Play({Tap(120, 160)});
        Play({Tap(120, 160)}); // left over when the run ends in time
        SetFrameLimit(200);
        w->DoModal();
        EXPECT_EQ(w->GetTextView()->GetPageCount(), c.pages);
        EXPECT_FALSE(w->IsVisible());
        EXPECT_EQ(QuitFlag, 0);
        delete w;
        RunFrames(5);
    }
}
