// The help window: title from the body's first line, pages and the page selector, a new run
// starting at page 1, help by key and by text resource (also a missing one), the help button's
// place and click, the close button, quitting during a run, the start-up step and calls
// without a window.

#include <gtest/gtest.h>

#include <string>

#include "core/Core.h"
#include "core/Log.h"
#include "tests/widgets/standard/StandardFixture.h"
#include "ui/FrameWnd.h"
#include "ui/HelpText.h"
#include "widgets/standard/HelpWnd.h"
#include "widgets/Button.h"
#include "widgets/RichTextView.h"
#include "widgets/ValueScroller.h"

using namespace TestSupport;
using namespace StandardTest;

namespace {

std::string g_viewText, g_title;
int g_runs = 0;
void Capture(CWindow* w)
{
    auto* help = static_cast<CHelpWnd*>(w);
    g_viewText = help->GetView()->GetText().c_str();
    g_title = help->GetText().c_str();
    ++g_runs;
}

class HelpTest : public Fixture {
protected:
    std::string Description() const override
    {
        return "Main()\n"
               "\tHelpWnd(0, 11, 0, 0, 200, 100, \"\", \"Scroll\", 15)\n"
               "\t\tHelpText(1, 4, 0, 0, 0, 40, \"\")\n"
               "\t\tPageScroller(1, 9, 4, -4, 120, 20, \"%d\", 1, 1, 1, 1, 1)\n"
               "\t\tBtnClose(1, 10, -4, -4, 60, 24, \"Btn\", \"Cancel\", \"\", 0)\n"
               "\tDlg(1, 0, 10, 10, 150, 80, \"ABCDEFGHIJ\", \"Scroll\", 7)\n"
               "\t\tHelp_(\"/Texts/help\", \"Ignored\")\n";
    }
    void SetUp() override
    {
        Fixture::SetUp();
        g_runs = 0;
        help = CHelpMgr::GetHelpWnd();
        ASSERT_NE(help, nullptr);
        BindFuncDelegate(help->showDelegate, &Capture);
    }
    // Closes the help with its close button once it is up.
    void PlayClose()
    {
        const Rect& r = help->GetCloseButton()->GetNode()->screenRect;
        Play({Wait(1), Tap(r.GetLeft() + 2, r.GetTop() + 2)});
    }

    CHelpWnd* help = nullptr;
};

} // namespace

TEST_F(HelpTest, ManagerBuildsTheWindowWithItsChildren)
{
    EXPECT_EQ(help->GetPath(), "/Main/HelpWnd");
    EXPECT_EQ(help->GetSkin()->Name, "Scroll");
    EXPECT_FALSE(help->IsVisible());
    ASSERT_NE(help->GetView(), nullptr);
    ASSERT_NE(help->GetPageSelector(), nullptr);
    ASSERT_NE(help->GetCloseButton(), nullptr);
    EXPECT_EQ(help->GetView()->GetParent(), help);
    EXPECT_EQ(help->GetView()->GetVAlign(), 1);
    EXPECT_EQ(help->GetPageSelector()->GetMin(), 1);
    EXPECT_EQ(help->GetPageSelector()->flags & CValueScroller::kAccelerated, 0);
    EXPECT_EQ(help->GetCloseButton()->GetSkin()->Name, "Btn");
    EXPECT_EQ(help->GetWindowRect(), Rect(20, 110, 219, 209)); // centred on the 240 x 320 screen

    CHelpMgr::Done();
    CHintMgr::Done();
    LogInit();
    ASSERT_TRUE(CHintMgr::Init());
    ASSERT_TRUE(CHelpMgr::Init());
    LogDisable();
    const std::string log = m_dir.Read("trvlog.sav");
    EXPECT_NE(log.find("HELP_MGR: Creating help window..."), std::string::npos);
}

TEST_F(HelpTest, FirstLineIsTheTitleAndPagesShowTheSelector)
{
    help->SetHelp(CHelpText("First\r\nSecond", "Unused"), false);
    EXPECT_EQ(help->GetText(), "First");
    EXPECT_EQ(help->GetView()->GetText(), "\r\nSecond");
    EXPECT_EQ(help->GetView()->GetPageCount(), 1);
    EXPECT_FALSE(help->GetPageSelector()->IsVisible());

    // No CR LF: no title. Three pages: the selector goes 1 to 3; its value picks the page.
    help->SetHelp(CHelpText("One{ff}Two{ff}Three", ""), false);
    EXPECT_EQ(help->GetText(), "");
    EXPECT_EQ(help->GetView()->GetPageCount(), 3);
    EXPECT_TRUE(help->GetPageSelector()->IsVisible());
    EXPECT_EQ(help->GetPageSelector()->GetMin(), 1);
    EXPECT_EQ(help->GetPageSelector()->GetMax(), 3);
    help->GetPageSelector()->SetValue(2, false, true);
    EXPECT_EQ(help->GetView()->GetCurrentPage(), 1);

    help->Clear(CString(), false);
    EXPECT_EQ(help->GetPageSelector()->GetValue(), 1);
    EXPECT_EQ(help->GetView()->GetText(), "");
}

TEST_F(HelpTest, ShowHelpRunsUntilClosedAndStartsAgainAtPageOne)
{
    PlayClose();
    CHelpMgr::ShowHelp("", "/Texts/help");
    EXPECT_EQ(g_runs, 1);
    EXPECT_EQ(g_title, "Help title");
    EXPECT_EQ(g_viewText, "\r\nFirst page");
    EXPECT_FALSE(help->IsVisible());
    EXPECT_EQ(help->GetView()->GetText(), ""); // cleared after the run

    // Stepped to page 2 in one run, the next starts at page 1.
    help->SetHelp(CHelpText("A{ff}B{ff}C", ""), false);
    help->GetPageSelector()->SetValue(2, false, true);
    PlayClose();
    CHelpMgr::ShowHelp("", "A{ff}B{ff}C");
    EXPECT_EQ(help->GetPageSelector()->GetValue(), 1);
    EXPECT_EQ(help->GetView()->GetCurrentPage(), -1);

    // A "/..." key naming no resource shows the path itself, without a title.
    PlayClose();
    CHelpMgr::ShowHelp("Title", "/Texts/missing");
    EXPECT_EQ(g_viewText, "/Texts/missing");
    EXPECT_EQ(g_title, "");
}

TEST_F(HelpTest, HelpButtonSitsAboveTheClientAreaAndShowsTheWindowsHelp)
{
    auto* dlg = new CFrameWnd(nullptr, "/Main/Dlg", true); // top inset 4 + 16 = 20
    ASSERT_EQ(dlg->GetClientInsets().GetTop(), 20);
    CWindow* button = dlg->GetFirstChild();
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->GetInterface(kIdImageBtn), nullptr);
    EXPECT_TRUE(button->IsVisible());
    // Window (10, 10) to (159, 89): its client area runs from (3, 20) to (146, 87).
    EXPECT_EQ(button->GetWindowRect(), Rect(139, 0, 146, 7));
    EXPECT_EQ(button->GetWindowRect().GetRight(), dlg->GetClientRect().GetRight());

    // A reload adds no second button.
    ASSERT_TRUE(dlg->Load(true));
    int buttons = 0;
    for (CWindow* c = dlg->GetFirstChild(); c; c = c->GetNextSibling())
        buttons += c->GetInterface(kIdImageBtn) != nullptr;
    EXPECT_EQ(buttons, 1);

    dlg->Show(true, false);
    Settle();
    const Rect& b = button->GetNode()->screenRect;
    Play({Tap(b.GetLeft() + 1, b.GetTop() + 1)});
    const Rect& c = help->GetCloseButton()->GetNode()->screenRect;
    Play({Wait(1), Tap(c.GetLeft() + 2, c.GetTop() + 2)});
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(g_runs, 1);
    EXPECT_EQ(g_title, "Help title");
    EXPECT_FALSE(help->IsVisible());
}

TEST_F(HelpTest, QuitEndsTheRunAndCallsWithoutAWindowDoNothing)
{
    Play({Wait(1), Close()});
    CHelpMgr::ShowHelp("", "Text");
    EXPECT_EQ(g_runs, 1);
    EXPECT_TRUE(QuitFlag);
    EXPECT_FALSE(help->IsVisible());
    QuitFlag = 0;

    // A window without a loadable part has no help; a null window gets no button.
    auto* plain = new CTestWnd(nullptr, Rect(0, 0, 9, 9), '1');
    CHelpMgr::AddHelpButton(nullptr);
    CHelpMgr::OnHelpButton(plain, Point(0, 0));
    auto* child = new CTestWnd(plain, Rect(0, 0, 1, 1), '2');
    CHelpMgr::OnHelpButton(child, Point(0, 0));
    EXPECT_EQ(g_runs, 1);

    delete help;
    EXPECT_EQ(CHelpMgr::GetHelpWnd(), nullptr);
    const int frames = Frames();
    CHelpMgr::ShowHelp("", "Text");
    EXPECT_EQ(Frames(), frames);
}

TEST_F(HelpTest, WindowDeletedDuringItsHelpRunIsLeftAlone)
{
    static CFrameWnd* victim;
    victim = new CFrameWnd(nullptr, "/Main/Dlg", true);
    victim->Show(true, false);
    Settle();
    const Rect b = victim->GetFirstChild()->GetNode()->screenRect;
    BindFuncDelegate(help->showDelegate, +[](CWindow*) {
        delete victim; // the help button goes with it
        victim = nullptr;
    });
    Play({Tap(b.GetLeft() + 1, b.GetTop() + 1)});
    const Rect& c = help->GetCloseButton()->GetNode()->screenRect;
    Play({Wait(1), Tap(c.GetLeft() + 2, c.GetTop() + 2)});
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(victim, nullptr);
    EXPECT_FALSE(help->IsVisible());
    EXPECT_EQ(help->GetView()->GetText(), "");
}
