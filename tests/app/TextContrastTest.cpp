// Texts a player must read, on the shipped packs in both sizes, against what they are drawn on:
// the button skins with their caption colours in each state, the mission chooser's rows (the
// picked one too), the help window's pages with the battle help's styles, and the text pages
// over the title's wallpaper. Every dialog's shot checks its own texts as well.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/NewGameWnd.h"
#include "app/PageWnd.h"
#include "app/SelScenarioWnd.h"
#include "core/ResourceMgr.h"
#include "tests/dialogs/ShippedDialogFixture.h"
#include "tests/support/ui/TextContrast.h"
#include "tests/support/ui/UiHarness.h"
#include "ui/FrameWnd.h"
#include "ui/HelpText.h"
#include "widgets/Button.h"
#include "widgets/LabelWnd.h"
#include "widgets/RichTextBtn.h"
#include "widgets/RichTextView.h"
#include "widgets/SimpleBtn.h"
#include "widgets/ValueScroller.h"
#include "widgets/standard/HelpMgr.h"
#include "widgets/standard/HelpWnd.h"
#include "world/ScenarioMgr.h"

namespace {

using TestSupport::TapOn;

const std::pair<int, int> kSizes[] = {{240, 320}, {320, 240}};

class TextContrastTest : public DialogTest::ShippedDialogs {
protected:
    void ExpectReadable(CWindow* w, const std::string& where)
    {
        RunFrames(2);
        TestSupport::ExpectReadableTexts(w, where + "-" + m_size, [&] { RunFrames(2); });
    }
    // Every page of a rich-text view shown in `w`.
    void ExpectPagesReadable(CWindow* w, CRichTextView* view, const std::string& where)
    {
        ASSERT_GT(view->GetPageCount(), 0) << where;
        for (int32_t page = 0; page < view->GetPageCount(); ++page) {
            view->SetPage(page, true);
            ExpectReadable(w, where + " page " + std::to_string(page + 1));
        }
    }
};

// The check itself, on a plain fill: a text in the fill's own colour is the least readable of
// all, and forcing a control's states to measure them must not reach its owner's delegates.
TEST_F(TextContrastTest, CheckFindsTextOnItsOwnColourAndLeavesDelegatesAlone)
{
    ASSERT_NO_FATAL_FAILURE(UseSize(240, 320));
    const struct {
        char fill;
        uint8_t text;
        bool readable;
    } rows[] = {{'F', 0, true}, {'F', 15, false}, {'0', 8, false}, {'0', 15, true}};
    for (const auto& row : rows) {
        auto* host = new TestSupport::CTestWnd(Screen(), Rect(0, 0, 239, 319), row.fill, false, "host");
        auto* label = new CLabelWnd(host, CString(), false);
        label->SetRect(Rect(10, 10, 109, 29), false);
        label->SetText("Ready 1234", false);
        label->SetTextColour(row.text);
        label->Show(true, false);
        auto* button = new CButton(host, CString(), false);
        ASSERT_TRUE(button->SetSkin("Btn", false));
        button->GetCaption().SetTextColour(0);
        button->SetRect(Rect(10, 40, 109, 67), false);
        button->SetText("Ready", false);
        button->Show(true, false);
        int stateCalls = 0;
        BindFuncDataDelegate(button->stateDelegate, &stateCalls, +[](int* calls, CClickable*, bool) {
            ++*calls;
            return 0;
        });
        host->Show(true, true);
        RunFrames(2);
        const auto faults = TestSupport::TextContrastFaults(host);
        EXPECT_EQ(faults.empty(), row.readable) << row.fill << " " << int(row.text) << ": " << faults.size();
        EXPECT_TRUE(TestSupport::ControlStateContrastFaults(host, [&] { RunFrames(2); }).empty());
        EXPECT_EQ(stateCalls, 0);
        EXPECT_FALSE(button->IsChecked());
        delete host;
    }
}

// Only what shows of a text is measured: a window above it hides what it covers (its pixels
// in the text's colour are no letters), a decorative frame round it only its border.
TEST_F(TextContrastTest, WindowsAboveHideTextsAndFramesOnlyByTheirBorder)
{
    ASSERT_NO_FATAL_FAILURE(UseSize(240, 320));
    for (bool frame : {true, false}) {
        auto* host = new TestSupport::CTestWnd(Screen(), Rect(0, 0, 239, 319), '0', false, "host");
        auto* label = new CLabelWnd(host, CString(), false);
        label->SetRect(Rect(20, 20, 119, 39), false);
        label->SetText("Ready 1234", false);
        label->SetTextColour(8); // dark grey on black
        label->Show(true, false);
        if (frame) {
            auto* around = new CFrameWnd(host, CString(), false);
            ASSERT_TRUE(around->SetSkin("MapFrame", false));
            around->SetRect(Rect(10, 10, 129, 49), false);
            around->Show(true, false);
        } else {
            new TestSupport::CTestWnd(host, Rect(10, 10, 129, 49), '8', true, "over");
        }
        host->Show(true, true);
        RunFrames(2);
        EXPECT_EQ(TestSupport::TextContrastFaults(host).empty(), !frame) << (frame ? "frame" : "window");
        delete host;
    }
}

// The shipped button skins that carry captions, each with the caption colour the UI descriptions
// give its buttons, in each state: at rest, pressed (or picked), disabled.
TEST_F(TextContrastTest, ButtonSkinsReadInEveryStateWithTheirCaptionColours)
{
    const struct {
        const char* skin;
        uint8_t colour;
    } rows[] = {{"Btn", 0}, {"CastleBtn", 8}};
    for (auto [w, h] : kSizes) {
        ASSERT_NO_FATAL_FAILURE(UseSize(w, h));
        auto* host = new TestSupport::CTestWnd(Screen(), Rect(0, 0, w - 1, h - 1), '0', false, "host");
        int32_t top = 4;
        for (const auto& row : rows) {
            auto* button = new CButton(host, CString(), false);
            ASSERT_TRUE(button->SetSkin(row.skin, false));
            button->GetCaption().SetTextColour(row.colour);
            button->SetRect(Rect(4, top, 103, top + 27), false);
            button->SetText("Ready 1234", false);
            button->Show(true, false);
            top += 32;
        }
        host->Show(true, true);
        ExpectReadable(host, "button skins");
        delete host;
    }
}

TEST_F(TextContrastTest, MissionChooserRowsReadPickedAndInEveryState)
{
    ASSERT_TRUE(Map::CSrenarionMgr::Init());
    for (auto [w, h] : kSizes) {
        ASSERT_NO_FATAL_FAILURE(UseSize(w, h));
        auto* window = new CNewGameWnd(Screen(), "/Map/NewGameWnd");
        window->Show(true, true);
        CSelScenarioWnd* chooser = window->GetSelection();
        chooser->Show(true, true);
        // The second row picked, so picked and plain rows stand one above the other.
        chooser->SelectMission(1);
        ASSERT_TRUE(chooser->GetButton(1)->IsChecked());
        ExpectReadable(chooser, "chooser");
        ShootScreen("contrast-chooser");
        delete window;
    }
    Map::CSrenarionMgr::Clear();
}

TEST_F(TextContrastTest, HelpPagesReadOnTheHelpSheet)
{
    for (auto [w, h] : kSizes) {
        ASSERT_NO_FATAL_FAILURE(UseSize(w, h));
        ASSERT_TRUE(CHelpMgr::Init());
        CHelpWnd* help = CHelpMgr::GetHelpWnd();
        ASSERT_NE(help, nullptr);
        // As the battle menu shows it: the text's first line is the title, the rest its pages
        // (one for each of deployment, commands, attacks, sieges and siege engines).
        help->SetHelp(CHelpText(CUIMgr::GetText("/locale/battlehelp"), CUIMgr::Translate(CString())), false);
        EXPECT_LT(help->GetText().Find("{"), 0) << help->GetText().c_str();
        CRichTextView* view = help->GetView();
        CValueScroller* selector = help->GetPageSelector();
        EXPECT_EQ(view->GetPageCount(), 5);
        help->Show(true, true);
        RunFrames(2);
        // Turned as a player turns them: the selector's arrow, its counter telling the page.
        for (int32_t page = 0; page < view->GetPageCount(); ++page) {
            const std::string where = "battle help page " + std::to_string(page + 1);
            if (page > 0) {
                Play({TapOn(selector->GetInnerUp())});
                ASSERT_TRUE(RunScript()) << where;
            }
            EXPECT_EQ(view->GetCurrentPage(), page) << where;
            EXPECT_EQ(std::string(selector->GetLabel()->GetText().c_str()), std::to_string(page + 1)) << where;
            ExpectReadable(help, where);
        }
        ShootScreen("contrast-help");
        help->Clear(CString(), false);
        help->Show(false, false);
    }
}

TEST_F(TextContrastTest, TextPagesReadOnTheTitleWallpaper)
{
    for (auto [w, h] : kSizes) {
        ASSERT_NO_FATAL_FAILURE(UseSize(w, h));
        ASSERT_TRUE(CResourceMgr::AddMapping(CString(), CString(("/Size" + m_size).c_str())));
        for (const char* name : {"CreditsWnd", "IntroHelpWnd"}) {
            auto* wnd = new CPageWnd(Screen(), CString("/Main/") + name);
            wnd->Show(true, true);
            ExpectPagesReadable(wnd, wnd->GetTextView(), name);
            delete wnd;
        }
    }
}

} // namespace
