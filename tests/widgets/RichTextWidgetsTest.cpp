// The widgets built on the rich-text view or a plain text item: the rich-text field with its
// presets, the rich-text button and the static text window, loaded from a UI description.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/widgets/RichTextDescribe.h"
#include "tests/widgets/WidgetFixture.h"
#include "widgets/RichTextBtn.h"
#include "widgets/RichTextWnd.h"
#include "widgets/StaticTextWnd.h"

using namespace TestSupport;
using namespace WidgetTest;
using RichTextTest::Describe;

namespace {

class RichWidgets : public Fixture {
protected:
    std::string Description() const override
    {
        return "Test()\n"
               "\tRt(1, 0, 0, 0, 60, 40, 5, \"Hello\", \"\", \"/Texts/Found\", \"/Texts/Missing\", \"~Intro\", 2, 9)\n"
               "\tRtNone(1, 0, 0, 0, 60, 40, 0, 3, 9)\n"
               "\tRtShort(1, 0, 0, 0, 60, 40, 9, \"Hello\")\n"
               "\tRtFirst(1, 0, 0, 0, 60, 40, 3, \"/Texts/Missing\", \"\", \"Plain\", 1, 4)\n"
               "\tView(1, 0, 0, 0, 60, 40, \"Hello\")\n"
               "\tBtn(1, 0, 0, 0, 40, 30, \"Nine\", \"Caption\")\n"
               "\tStatic(1, 0, 0, 0, 30, 10, \"Hello\", \"Other\", 1, 3, 6)\n";
    }
    void AddItems(Items& items) const override
    {
        items.push_back({"Texts/Found.txt", "found text"});
        items.push_back({"TestIntro.txt", "intro"});
    }
    void SetUp() override
    {
        Fixture::SetUp();
        ASSERT_TRUE(CUIMgr::UseLocale(reinterpret_cast<const uint8_t*>(m_locale.data()), uint16_t(m_locale.size())));
        UIReader.PushPos();
        UIReader.Enter("Test");
    }
    void TearDown() override
    {
        UIReader.PopPos();
        CUIMgr::Done();
        Fixture::TearDown();
    }

    static std::vector<std::string> Presets(const CRichTextWnd& w)
    {
        std::vector<std::string> out;
        for (int32_t i = 0; i < w.GetPresetCount(); ++i) {
            CString text;
            w.GetPreset(uint8_t(i), text);
            out.push_back(text.c_str());
        }
        return out;
    }

    const std::string m_locale = "Hello=World\r\nCaption=ab{br}cd\r\nOther=Else\r\n";
};

using Strings = std::vector<std::string>;

} // namespace

TEST_F(RichWidgets, RichTextWndReadsItsPresets)
{
    auto* w = new CRichTextWnd(nullptr, "Rt", true);
    // A locale key, the entry before again, a text resource, a missing one (the last found),
    // and "~" + name under the reader's current path.
    EXPECT_EQ(Presets(*w), (Strings{"World", "World", "found text", "found text", "intro"}));
    EXPECT_TRUE(w->IsVisible());
    EXPECT_EQ(w->GetText(), CString("World")); // preset 0 after the first load
    EXPECT_EQ(w->GetHAlign(), 2);
    EXPECT_EQ(w->GetNodeTextColour(), 9);
    EXPECT_EQ(Describe(*w), "0,8,0:\"World\"c9 | 0,0,0:");
    EXPECT_EQ(w->GetInterface(kIdRichTextWnd), static_cast<CWindow*>(w));
    EXPECT_EQ(w->GetInterface(kIdRichTextView), static_cast<CWindow*>(w));
    EXPECT_EQ(w->GetInterface(kIdLoadablePart), static_cast<CLoadablePart*>(w));

    auto* none = new CRichTextWnd(nullptr, "RtNone", true);
    EXPECT_EQ(none->GetPresetCount(), 0);
    EXPECT_EQ(none->GetPageCount(), 0);
    EXPECT_EQ(none->GetHAlign(), 3);
    none->ShowPreset(0, true);
    EXPECT_TRUE(none->GetText().IsEmpty());
    CString out("kept");
    none->GetPreset(0, out);
    EXPECT_EQ(out, CString("kept"));

    // A count above what the node holds reads only the presets there.
    auto* shortNode = new CRichTextWnd(nullptr, "RtShort", true);
    EXPECT_EQ(Presets(*shortNode), (Strings{"World"}));
    // A missing first resource gives an empty text, and so does the entry after it.
    auto* first = new CRichTextWnd(nullptr, "RtFirst", true);
    EXPECT_EQ(Presets(*first), (Strings{"", "", "Plain"}));
    EXPECT_EQ(first->GetPageCount(), 0);
}

TEST_F(RichWidgets, RichTextWndTextsColourAndReload)
{
    auto* w = new CRichTextWnd(nullptr, "Rt", true);
    w->SetTextColour(3);
    w->SetText("ab", false);
    EXPECT_EQ(w->GetTextColour(), 9);
    EXPECT_EQ(Describe(*w), "0,8,0:\"ab\"c9 | 0,0,0:");

    w->ShowPreset(5, false); // indexes at or above the count change nothing
    w->ShowPreset(-1, false);
    EXPECT_EQ(w->GetText(), CString("ab"));
    w->SetPreset(5, "x");
    EXPECT_EQ(w->GetPresetCount(), 5);
    w->SetPreset(1, "new");
    w->ShowPreset(1, true);
    EXPECT_EQ(w->GetText(), CString("new"));
    w->ShowPreset(4, false);
    EXPECT_EQ(w->GetText(), CString("intro"));

    // A reload reads the presets again and keeps the text shown.
    w->SetText("shown", false);
    EXPECT_TRUE(w->Load(true));
    EXPECT_EQ(w->GetText(), CString("shown"));
    EXPECT_EQ(Presets(*w), (Strings{"World", "World", "found text", "found text", "intro"}));

    // The plain view sets its node's text on every load, reloads too.
    auto* v = new CRichTextView(nullptr, "View", true);
    EXPECT_EQ(v->GetText(), CString("World"));
    v->SetText("other", false);
    EXPECT_TRUE(v->Load(true));
    EXPECT_EQ(v->GetText(), CString("World"));
    EXPECT_FALSE((new CRichTextView(nullptr, "Nowhere", false))->Load(false));
}

TEST_F(RichWidgets, RichTextBtnCentresItsCaption)
{
    auto* b = new CRichTextBtn(nullptr, "Btn", true);
    EXPECT_EQ(b->GetCaption(), CString("ab{br}cd"));
    EXPECT_EQ(b->GetInterface(kIdRichTextBtn), static_cast<CWindow*>(b));
    EXPECT_EQ(b->GetInterface(kIdButton), static_cast<CWindow*>(b));
    EXPECT_EQ(b->GetSkin(), GetButtonSkin("Nine"));
    ASSERT_EQ(b->GetWindowRect(), Rect(0, 0, 39, 29));
    CRichTextView* view = b->GetCaptionView();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->IsVisible());
    EXPECT_EQ(Describe(*view), "15,8,0:\"ab\" | 15,8,0:\"cd\" | 20,0,0:");
    EXPECT_EQ(view->GetPage(0)->GetPosition().GetY(), 7); // (30 - 16) / 2
    Settle();
    const char* abcd = "8888888888 8888888888 8888888888 8888888888 8888888888 8888888888 8888888888 8888888888";
    EXPECT_TRUE(ScreenMatches(Rect(15, 7, 24, 14), abcd));
    EXPECT_TRUE(ScreenMatches(Rect(15, 15, 24, 22), abcd));

    // Laid out at once; shown at the next repaint.
    b->SetCaption("x", false);
    EXPECT_EQ(b->GetCaption(), CString("x"));
    EXPECT_EQ(Describe(*view), "17,8,0:\"x\" | 20,0,0:");
    Settle();
    EXPECT_TRUE(ScreenMatches(Rect(15, 7, 24, 14), abcd));
    b->Invalidate(UnsetRect, true);
    Settle();
    EXPECT_TRUE(ScreenMatches(Rect(16, 11, 22, 11), "E88888E"));

    // A caption taller than the button: its first page only.
    b->SetCaption("a{br}b{br}c{br}d", true);
    EXPECT_EQ(view->GetPageCount(), 2);
    EXPECT_EQ(view->GetCurrentPage(), 0);
}

TEST_F(RichWidgets, StaticTextWndShowsItsFirstText)
{
    auto* s = new CStaticTextWnd(nullptr, "Static", 2, true);
    ASSERT_EQ(s->GetTexts().GetCount(), 2);
    EXPECT_EQ(s->GetTexts().GetAt(1), CString("Else"));
    EXPECT_EQ(s->GetText(), CString("World"));
    EXPECT_EQ(s->GetTextColour(), 6);
    EXPECT_TRUE(s->IsTransparent());
    EXPECT_TRUE(s->IsTransparentItem());
    EXPECT_EQ(s->GetInterface(kIdStaticTextWnd), static_cast<CWindow*>(s));
    EXPECT_EQ(s->GetInterface(kIdTextItem), static_cast<CTextItem*>(s));
    EXPECT_EQ(s->GetInterface(kIdCanvasHolder), static_cast<CCanvasHolder*>(s));
    Settle();
    // "World" is 25 wide: centred across, at the bottom.
    EXPECT_TRUE(ScreenMatches(Rect(0, 1, 29, 3), ".............................. "
                                                 "..6666666666666666666666666... "
                                                 "..6666666666666666666666666..."));

    s->SetText("x", false);
    EXPECT_TRUE(s->Load(true)); // the texts read again, not added twice; the text kept
    EXPECT_EQ(s->GetTexts().GetCount(), 2);
    EXPECT_EQ(s->GetText(), CString("x"));
    EXPECT_EQ(s->GetWidth(), 5);

    s->SetTransparent(false, false);
    EXPECT_FALSE(s->IsTransparent());
    EXPECT_FALSE(s->IsTransparentItem());
}
