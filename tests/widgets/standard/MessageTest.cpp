// Message boxes: size from the text and the four numbers of "/Main/MessageWnd", centring,
// the button row (widths, gaps, the height without a skin height), the title's width, each
// mode's buttons and results through scripted taps, mode 4 ignoring taps, sounds, and the
// program quitting during a box.

#include <gtest/gtest.h>

#include <string>

#include "core/Core.h"
#include "tests/widgets/standard/StandardFixture.h"
#include "ui/UIMgr.h"
#include "widgets/standard/MessageWnd.h"
#include "widgets/RichTextView.h"
#include "widgets/SimpleBtn.h"

using namespace TestSupport;
using namespace StandardTest;
using FrameTest::Sounds;

namespace {

class MessageTest : public Fixture {
protected:
    std::string Description() const override
    {
        return "Main()\n"
               "\tMessageWnd(70, 120, 150, 50)\n";
    }
    static Point Inside(CWindow* w)
    {
        const Rect& r = w->GetNode()->screenRect;
        return Point(r.GetLeft() + 2, r.GetTop() + 2);
    }
};

} // namespace

TEST_F(MessageTest, ModeZeroBoxIsTheMinimumTextSizeAndATapAnywhereClosesIt)
{
    struct Case {
        const char* where;
        bool onText;
    };
    for (const Case& c : {Case{"text", true}, Case{"frame", false}}) {
        SCOPED_TRACE(c.where);
        auto* box = new CMessageWnd(nullptr);
        EXPECT_EQ(box->GetMinButtonWidth(), 70);
        EXPECT_EQ(box->GetMaxButtonWidth(), 120);
        EXPECT_EQ(box->GetMinTextWidth(), 150);
        EXPECT_EQ(box->GetMinTextHeight(), 50);
        box->Show("Short", "", 0, "", false);
        EXPECT_EQ(box->GetClientRect().Width(), 151 + 2 * CMessageWnd::kTextMargin);
        EXPECT_EQ(box->GetClientRect().Height(), 51);
        const Rect& r = box->GetWindowRect();
        EXPECT_EQ(r.Width(), 165); // the frame's borders 3 + 3 and 4 + 2
        EXPECT_EQ(r.Height(), 57);
        EXPECT_LE(std::abs(r.GetLeft() - (240 - r.GetRight() - 1)), 1); // centred
        EXPECT_FALSE(box->GetOkButton()->IsVisible());
        EXPECT_FALSE(box->GetCancelButton()->IsVisible());
        const Rect& s = box->GetNode()->screenRect;
        const Point at = c.onText ? Point(s.GetLeft() + 70, s.GetTop() + 30) : Point(s.GetLeft() + 1, s.GetTop() + 1);
        Play({Tap(at.GetX(), at.GetY())});
        EXPECT_EQ(box->DoModal(), 1);
        EXPECT_FALSE(box->IsVisible());
        delete box;
    }
}

TEST_F(MessageTest, ButtonsCloseWithTheirModesResults)
{
    struct Case {
        int32_t mode;
        bool ok;
        uint16_t result;
    };
    const Case cases[] = {{1, true, 1}, {2, true, 1}, {2, false, 2}, {3, true, 3}, {3, false, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode * 10 + c.ok);
        auto* box = new CMessageWnd(nullptr);
        box->Show("Question", "", c.mode, "", false); // laid out, so the taps know where
        EXPECT_TRUE(box->GetOkButton()->IsVisible());
        EXPECT_EQ(box->GetCancelButton()->IsVisible(), c.mode != 1);
        CWindow* target = c.ok ? static_cast<CWindow*>(box->GetOkButton()) : box->GetCancelButton();
        const Point p = Inside(target);
        Play({Tap(p.GetX(), p.GetY())});
        EXPECT_EQ(box->DoModal(), c.result);
        delete box;
    }
}

TEST_F(MessageTest, ModeFourIgnoresTapsUntilTheCallerRemovesTheBox)
{
    auto* box = new CMessageWnd(nullptr);
    box->Show("Working", "", 4, "", false);
    EXPECT_TRUE(box->IsVisible());
    const Rect& s = box->GetNode()->screenRect;
    Play({Tap(s.GetLeft() + 70, s.GetTop() + 30), Tap(s.GetLeft() + 1, s.GetTop() + 1)});
    ASSERT_TRUE(RunScript());
    EXPECT_TRUE(box->IsVisible());
    EXPECT_EQ(box->GetModalResult(), 0);
    box->OnOk(nullptr, Point(0, 0));
    box->OnCancel(nullptr, Point(0, 0));
    EXPECT_TRUE(box->IsVisible());
    EXPECT_EQ(box->GetClientRect().Height(), 51 + 30); // room for a button row all the same
    delete box;
}

TEST_F(MessageTest, ButtonRowWidthsGapsAndHeight)
{
    // Client 151 wide with the text's margins 159: 159 / 3 = 53 is raised to 70; g = (159 -
    // 140) / 3 = 6. The Ok button has no rectangle yet at the first show: the row counts 30
    // high.
    auto* box = new CMessageWnd(nullptr);
    box->Show("Text", "", 2, "", false);
    const Rect& client = box->GetClientRect();
    EXPECT_EQ(client.Width(), 159);
    EXPECT_EQ(client.Height(), 51 + 30);
    const Rect& ok = box->GetOkButton()->GetWindowRect();
    const Rect& cancel = box->GetCancelButton()->GetWindowRect();
    EXPECT_EQ(ok.Width(), 70);
    EXPECT_EQ(cancel.Width(), 70);
    EXPECT_EQ(ok.GetLeft() - client.GetLeft(), 6);
    EXPECT_EQ(client.GetRight() - cancel.GetRight(), 6);
    EXPECT_EQ(ok.Height(), 12); // the skin's height
    EXPECT_EQ(ok.GetBottom(), client.GetBottom() + 5);
    EXPECT_EQ(box->GetView()->GetWindowRect().Height(), 51);
    // Shown again, the row takes the button's height.
    box->Show("Text", "", 1, "", false);
    EXPECT_EQ(box->GetClientRect().Height(), 51 + 12);
    EXPECT_FALSE(box->GetCancelButton()->IsVisible());
    EXPECT_EQ(box->GetOkButton()->GetWindowRect().GetLeft() - box->GetClientRect().GetLeft(), (159 - 70) >> 1);
    delete box;

    // Client 248 wide asked for, the box cut to the 240 of the screen: client 234, buttons 78
    // wide (between 70 and 120), g = (234 - 156) / 3 = 26.
    ASSERT_TRUE(UseDescription("Main()\n\tMessageWnd(70, 120, 239, 50)\n"));
    auto* wide = new CMessageWnd(nullptr);
    wide->Show("Text", "", 3, "", false);
    const Rect& wc = wide->GetClientRect();
    EXPECT_EQ(wide->GetWindowRect().GetLeft(), 0);
    EXPECT_EQ(wide->GetWindowRect().Width(), 240);
    EXPECT_EQ(wc.Width(), 234);
    EXPECT_EQ(wide->GetOkButton()->GetWindowRect().Width(), 78);
    EXPECT_EQ(wide->GetOkButton()->GetWindowRect().GetLeft() - wc.GetLeft(), 26);
    EXPECT_EQ(wc.GetRight() - wide->GetCancelButton()->GetWindowRect().GetRight(), 26);
    delete wide;

    // Without the node: the defaults.
    ASSERT_TRUE(UseDescription("Other()\n"));
    auto* plain = new CMessageWnd(nullptr);
    EXPECT_EQ(plain->GetMinTextWidth(), 150);
    EXPECT_EQ(plain->GetMinTextHeight(), 50);
    delete plain;
}

TEST_F(MessageTest, WideTitleWidensTheBox)
{
    auto* box = new CMessageWnd(nullptr);
    // 34 letters and 2 blanks: 178 wide; with the title pieces 10 + 12 the bar is 200.
    box->Show("Text", "AAAAAAAAAAA AAAAAAAAAAA AAAAAAAAAAAA", 0, "", false);
    EXPECT_EQ(box->GetText(), "AAAAAAAAAAA AAAAAAAAAAA AAAAAAAAAAAA");
    EXPECT_EQ(box->GetTitleColour(), 15);
    EXPECT_EQ(box->GetTitleRect().Width(), 200);
    EXPECT_EQ(box->GetClientRect().Width(), 219); // content (0, 0, 210 + 2 * 4, ch)
    EXPECT_EQ(box->GetClientInsets().GetTop(), 20);
    delete box;
}

TEST_F(MessageTest, LongTextWrapsInsideTheParentWithTheBordersAround)
{
    auto* box = new CMessageWnd(nullptr);
    std::string text;
    for (int i = 0; i < 30; ++i)
        text += "word ";
    box->Show(text.c_str(), "", 1, "", false);
    const Rect& r = box->GetWindowRect();
    EXPECT_GE(r.GetLeft(), 0);
    EXPECT_LE(r.GetRight(), 239); // laid out in the whole screen width, it stood out by the borders
    EXPECT_GT(box->GetView()->PageHeight(), 8); // wrapped
    // The text keeps its margin from the frame on either side.
    const Rect& view = box->GetView()->GetNode()->screenRect;
    const Rect& frame = box->GetNode()->screenRect;
    const Rect& insets = box->GetClientInsets();
    EXPECT_EQ(view.GetLeft() - frame.GetLeft(), insets.GetLeft() + CMessageWnd::kTextMargin);
    EXPECT_EQ(frame.GetRight() - view.GetRight(), insets.GetRight() + CMessageWnd::kTextMargin);
    EXPECT_LE(box->GetView()->PageWidth(), view.Width());
    delete box;
}

TEST_F(MessageTest, SoundIsResolvedAndPlayedWhenShown)
{
    struct Case {
        const char* sound;
        const char* path;
        bool plays;
    };
    const Case cases[] = {{"msg_qst", "/Sounds/msg_qst", true},
                          {"/Sounds/msg_qst", "/Sounds/msg_qst", true},
                          {"nothing", "/Sounds/nothing", false},
                          {"", "", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sound);
        auto* box = new CMessageWnd(nullptr);
        ForgetSounds();
        box->Show("Text", "", 4, c.sound, false);
        EXPECT_EQ(box->GetSoundPath(), c.path);
        EXPECT_EQ(Sounds(), c.plays ? std::vector<uint32_t>{kQuestion} : std::vector<uint32_t>{});
        delete box;
    }
}

TEST_F(MessageTest, QuitDuringTheBoxGives255)
{
    auto* box = new CMessageWnd(nullptr);
    Play({Wait(1), Close()});
    box->Show("Text", "", 3, "", true);
    EXPECT_EQ(box->GetModalResult(), 255);
    delete box;
}

// The title is looked up once: a key is translated, a text already translated is shown as it
// stands even where it is itself a key.
TEST_F(MessageTest, TheTitleIsTranslatedOnlyFromAKey)
{
    const std::string locale = "QuitT=Quit\r\nQuit=Leave\r\n";
    ASSERT_TRUE(CUIMgr::UseLocale(reinterpret_cast<const uint8_t*>(locale.data()), uint16_t(locale.size())));
    auto* box = new CMessageWnd(nullptr);
    box->Show("Text", "QuitT", 0, "", false);
    EXPECT_EQ(box->GetText(), "Quit");
    box->ShowLocalized("Text", CUIMgr::Translate("QuitT"), 0, "", false);
    EXPECT_EQ(box->GetText(), "Quit");
    delete box;
    CUIMgr::Done();
}
