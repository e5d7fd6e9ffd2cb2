// The rich-text view: the layout's state machine read back from pages, lines and elements,
// elements made by tags, page geometry, pixels on the screen, and the view's lifecycle
// (sizes, pages, animations).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Display.h"
#include "tests/widgets/RichTextDescribe.h"
#include "tests/widgets/WidgetFixture.h"
#include "ui/AnimItem.h"
#include "widgets/RichLayoutState.h"

using namespace TestSupport;
using namespace WidgetTest;
using RichTextTest::Describe;

namespace {

// Frames of w by h, frame i in colour i + 1, looping.
std::string Anim(int frames, int w, int h)
{
    std::vector<Sprites::Picture> pictures;
    for (int i = 0; i < frames; ++i) {
        Sprites::Picture p;
        p.width = w;
        p.height = h;
        p.index.assign(size_t(w * h), uint8_t(i + 1));
        p.opaque.assign(size_t(w * h), 1);
        pictures.push_back(p);
    }
    Sprites::AnimOptions options;
    options.palette = 0xFE;
    options.rate = 100;
    options.loopFrame = 0;
    std::string out, error;
    EXPECT_TRUE(Sprites::BuildAnimation(pictures, options, out, error)) << error;
    return out;
}

class RichText : public Fixture {
protected:
    void AddItems(Items& items) const override
    {
        items.push_back({"Ani/Spin.ani", Anim(3, 6, 6)});
        items.push_back({"Texts/Two.txt", "a{br}b"});
    }

    // Font 0 throughout: letters 5 wide, the blank 4, lines 8 high.
    CRichTextView* View(int w, int h, const char* text, bool show = true)
    {
        auto* v = new CRichTextView(nullptr, CString(), false);
        v->SetRect(Rect(0, 0, w - 1, h - 1), false);
        if (show)
            v->Show(true, false);
        v->SetText(text, false);
        return v;
    }

    // Frames of 50 ms on the virtual clock.
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            Plat::HeadlessAdvance(50);
            RunFrames(1);
        }
    }

    static CAnimItem* AnimOn(CRichTextView& v, int32_t page)
    {
        CRichTextLine* line = v.GetPage(page)->GetLine(0);
        return static_cast<CAnimItem*>(line->GetElement(0)->GetInterface(kIdAnimItem));
    }
};

} // namespace

TEST_F(RichText, LinesFromWordsTagsAndStyles)
{
    struct Case {
        int w, h;
        const char* text;
        const char* pages;
    } cases[] = {
        // One item per style run, one blank between words whatever separated them.
        {40, 40, "ab cd", "8,8,0:\"ab cd\" | 20,0,0:"},
        {40, 40, "ab\r\ncd\t\tef", "1,8,0:\"ab cd ef\" | 20,0,0:"},
        {40, 40, "ab    cd", "8,8,0:\"ab cd\" | 20,0,0:"},
        // A word that does not fit wraps without its blank; one wider than the view overflows.
        {40, 40, "abcd efgh", "10,8,0:\"abcd\" | 10,8,0:\"efgh\" | 20,0,0:"},
        {40, 40, "abcdefghij k", "-5,8,0:\"abcdefghij\" | 17,8,0:\"k\" | 20,0,0:"},
        // The second break closes an empty line: a blank line of the font's height.
        {40, 40, "ab{br}{br}cd", "15,8,0:\"ab\" | 20,8,0: | 15,8,0:\"cd\" | 20,0,0:"},
        // A paragraph's alignment stays until another paragraph changes it; "p" closes the
        // line before it with the alignment in force then.
        {40, 40, "{p align=left}ab{p}cd", "0,8,0:\"ab\" | 0,8,0:\"cd\" | 0,0,0:"},
        {40, 40, "ab{p align=right}cd", "15,8,0:\"ab\" | 30,8,0:\"cd\" | 40,0,0:"},
        {40, 40, "{p align=middle}ab", "15,8,0:\"ab\" | 20,0,0:"}, // not a horizontal keyword
        // Colours: "s1" and back, numbers cut to 8 bits after the 32-bit clamp.
        {40, 40, "a{s1}b{/s1}c", "12,8,0:\"a\" \"b\"c12 \"c\""
                                 " | 20,0,0:"},
        {40, 40, "{span fcolor=259}a{span fcolor=x}b{span FColor=99999999999}c",
         "12,8,0:\"a\"c3 \"b\"c0 \"c\"c255 | 20,0,0:"},
        {40, 40, "{s1}a{s1}b{/s1}c", "12,8,0:\"a\"c12 \"b\"c12 \"c\"c12 | 20,0,0:"}, // one saved colour
        // An unknown tag goes on as the tag before it in the same text.
        {40, 40, "{p align=right}ab{zz align=left}cd", "0,8,0:\"ab\" | 15,8,0:\"cd\" | 20,0,0:"},
        {40, 40, "{img src=/Images/Btn/Ok}{zz src=/Images/Btn/Ok}", "15,4,0:img10x4 | 20,0,0:"},
        // Elements: gaps, margins, icons, and those dropped.
        {40, 40, "a {img src=/Images/Btn/Ok hspace=2}", "8,8,0:\"a\" +4img14x8 | 20,0,0:"},
        {40, 40, "{ico src=gold}", "16,10,0:img7x10 | 20,0,0:"},
        {40, 40, "a {img src=nope} b", "13,8,0:\"a\" +4\"b\" | 20,0,0:"},
        {40, 40, "a {img src=/Images/Btn/Ok foo=1} b", "13,8,0:\"a\" +4\"b\" | 20,0,0:"},
        {40, 40, "{img hspace=2}a", "17,8,0:\"a\" | 20,0,0:"},
        {40, 40, "{ani}a", "17,8,0:\"a\" | 20,0,0:"},
        {40, 40, "{obj name=tree icon=/Images/Icons/gold}a", "17,8,0:\"a\" | 20,0,0:"},
        {40, 40, "{obj name=squad toptext=1 bottomtext=2}a", "17,8,0:\"a\" | 20,0,0:"}, // no icon
        // An "obj" ending the text gets no tag end, so it is never fitted: no element.
        {40, 40, "{obj name=squad icon=/Images/Icons/gold toptext=1 bottomtext=2}", "20,0,0:"},
        // Pages: a line that would pass the bottom of a page holding lines starts a new one.
        {40, 20, "a{br}b{br}c", "17,8,0:\"a\" | 17,8,0:\"b\" || 17,8,0:\"c\" | 20,0,0:"},
        {40, 16, "a{br}b", "17,8,0:\"a\" | 17,8,0:\"b\" | 20,0,0:"},
        {40, 5, "ab{br}cd", "15,8,0:\"ab\" || 15,8,0:\"cd\" || 20,0,0:"}, // taller than a page
        {40, 20, "{ff}a{ff}b", "17,8,0:\"a\" || 17,8,0:\"b\" | 20,0,0:"},
        {40, 40, "{noff}a{br}{ff}b{/noff} ", "17,8,0:\"a\" | 17,8,0:\"b\" | 20,0,0:"},
        // A block moves whole; its last line stays after the others.
        {40, 20, "a{br}{noff}b{br}c{/noff} ", "17,8,0:\"a\" || 17,8,0:\"b\" | 17,8,0:\"c\" | 20,0,0:"},
        // A block the text never closes (a final tag gets no end) shows nothing.
        {40, 40, "a{noff}b{/noff}", "17,8,0:\"a\" | 20,0,0:"},
        {40, 40, "a{noff}b{/noff} ", "17,8,0:\"a\" | 17,8,0:\"b\" | 20,0,0:"},
        // The closing line's offset can start a last, empty page.
        {40, 16, "{p lineoffset=5}a{br}b", "17,8,5:\"a\" || 17,8,5:\"b\" || 20,0,5:"},
        {40, 40, "{p lineoffset=-3}a", "17,8,-3:\"a\" | 20,0,-3:"},
    };
    for (const Case& c : cases) {
        CRichTextView* v = View(c.w, c.h, c.text);
        EXPECT_EQ(Describe(*v), c.pages) << c.text;
        EXPECT_EQ(v->GetCurrentPage(), 0) << c.text;
        delete v;
    }
}

TEST_F(RichText, ShadowedWordsTakeTheRoomOfTheirText)
{
    CRichTextView* v = View(60, 40, "{span shadowsize=2 shadowcolor=5}ab{span shadowpos=bottomright}cd ef");
    const CRichTextLine* line = v->GetPage(0)->GetLine(0);
    ASSERT_EQ(line->GetElementCount(), 2);
    auto* plain = static_cast<CShadowTextItem*>(line->GetElement(0)->GetInterface(kIdShadowTextItem));
    auto* right = static_cast<CShadowTextItem*>(line->GetElement(1)->GetInterface(kIdShadowTextItem));
    ASSERT_TRUE(plain && right);
    // Without "shadowpos" the shadow lies exactly under the text.
    EXPECT_EQ(plain->GetShadowSides(), 0u);
    EXPECT_EQ(plain->GetShadowSize(), 2);
    EXPECT_EQ(plain->GetShadowColour(), 5);
    EXPECT_EQ(plain->GetTextColour(), 8);
    EXPECT_EQ(plain->GetAreaWidth(), 10);
    // A new item is fitted before its shadow is set: the line counts the text alone.
    EXPECT_EQ(right->GetText(), CString("cd ef"));
    EXPECT_EQ(right->GetShadowSides(), 10u);
    EXPECT_EQ(right->GetWidth(), 26);
    // A join fits the item to its whole size, the shadow included.
    EXPECT_EQ(right->GetAreaWidth(), 26);
    EXPECT_EQ(line->GetWidth(), 10 + 26);
    EXPECT_EQ(line->GetAreaHeight(), 10);
}

TEST_F(RichText, SquadObjectsAndUnknownTagsAcrossTexts)
{
    const char* squad = "{obj name=Squad icon=/Objects/Units/Knight/Icon_l toptext=12 bottomtext=+3} ";
    CRichTextView* v = View(60, 40, squad);
    ASSERT_EQ(v->GetPage(0)->GetLineCount(), 2);
    CDrawItem* e = v->GetPage(0)->GetLine(0)->GetElement(0);
    auto* icon = static_cast<CIconItem*>(e->GetInterface(kIdIconItem));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetTopText().GetText(), CString("12"));
    EXPECT_EQ(icon->GetBottomText().GetText(), CString("+3"));
    EXPECT_EQ(icon->GetIcon().GetWidth(), 14);
    EXPECT_EQ(e->GetAreaWidth(), e->GetWidth()); // fitted to its size at the tag's end
    EXPECT_EQ(v->GetPage(0)->GetLine(0)->GetAreaHeight(), 20);

    // Within one text an unknown tag acts as the "obj" before it...
    CRichTextView* same = View(60, 40, "{obj}{zz name=squad icon=/Objects/Units/Knight/Icon_l toptext=1 bottomtext=2} ");
    EXPECT_EQ(Describe(*same), "14,20,0:squad | 30,0,0:");
    // ...but a text starting with one owes nothing to the layout before it.
    CRichTextView* next = View(60, 40, "{zz name=squad icon=/Objects/Units/Knight/Icon_l toptext=1 bottomtext=2}a");
    EXPECT_EQ(Describe(*next), "27,8,0:\"a\" | 30,0,0:");
    CRichTextView* colour = View(60, 40, "{/s1}a");
    EXPECT_EQ(Describe(*colour), "27,8,0:\"a\" | 30,0,0:"); // the view's colour, not the last "s1"'s

    EXPECT_EQ(CreateRichTextObject("tree"), nullptr);
    CDrawItem* made = CreateRichTextObject("SQUAD");
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made->GetInterface(kIdIconItem), nullptr);
    delete made;
}

TEST_F(RichText, PageSizesAndPlacement)
{
    CRichTextView* v = View(40, 40, "{p lineoffset=3}ab cd{br}abc");
    EXPECT_EQ(v->PageWidth(), 24);
    EXPECT_EQ(v->PageHeight(), 16); // the lines' gaps do not count
    EXPECT_EQ(v->GetPage(0)->GetPosition().GetY(), 0); // top by default
    v->SetVAlign(3, false);
    EXPECT_EQ(v->GetPage(0)->GetPosition().GetY(), 24); // moved at once, no new layout
    v->SetVAlign(1, false);
    EXPECT_EQ(v->GetPage(0)->GetPosition().GetY(), 12);
    v->SetHAlign(3, false);
    EXPECT_EQ(v->GetPage(0)->GetPosition().GetX(), 0); // pages never move across...
    EXPECT_EQ(v->GetPage(0)->GetLine(0)->GetPosition().GetX(), 8);
    v->SetHAlign(3, true);
    EXPECT_EQ(v->GetPage(0)->GetLine(0)->GetPosition().GetX(), 16); // ...lines only by a new layout
    EXPECT_EQ(v->GetPage(0)->GetPosition().GetY(), 12);

    CRichTextView* empty = View(40, 40, "");
    EXPECT_EQ(empty->GetPageCount(), 0);
    EXPECT_EQ(empty->GetCurrentPage(), -1);
    EXPECT_EQ(empty->PageWidth(), 0);
    EXPECT_EQ(empty->PageHeight(), 0);
    empty->SetPage(0, true);
    EXPECT_EQ(empty->GetCurrentPage(), -1);
}

TEST_F(RichText, DrawsTheCurrentPageAtItsPlace)
{
    // Page 1: "ab" with a shadow one pixel down; page 2: a 10 x 4 picture of colour 13.
    CRichTextView* v = View(20, 12, "{span shadowsize=1 shadowpos=bottom shadowcolor=3}ab{ff}{img src=/Images/Btn/Ok}");
    v->SetVAlign(1, true);
    ASSERT_EQ(v->GetPageCount(), 2);
    Settle();
    EXPECT_TRUE(ScreenMatches(Rect(0, 0, 19, 11), "...................."
                                                  "...................."
                                                  ".....8888888888....."
                                                  ".....8888888888....."
                                                  ".....8888888888....."
                                                  ".....8888888888....."
                                                  ".....8888888888....."
                                                  ".....8888888888....."
                                                  ".....8888888888....."
                                                  ".....8888888888....."
                                                  ".....3333333333....."
                                                  "...................."));
    ClearScreen();
    v->SetPage(1, true);
    Settle();
    EXPECT_TRUE(ScreenMatches(Rect(0, 0, 19, 11), "...................."
                                                  "...................."
                                                  "...................."
                                                  "...................."
                                                  ".....DDDDDDDDDD....."
                                                  ".....DDDDDDDDDD....."
                                                  ".....DDDDDDDDDD....."
                                                  ".....DDDDDDDDDD....."
                                                  "...................."
                                                  "...................."
                                                  "...................."
                                                  "...................."));
    // Another canvas: the page's lines with the view's origin where asked.
    CCanvas& screen = *g_display->GetScreenCanvas();
    ClearScreen();
    v->DrawPage(screen, 30, 0);
    EXPECT_TRUE(ScreenMatches(Rect(30, 3, 49, 8), ".................... "
                                                  ".....DDDDDDDDDD..... "
                                                  ".....DDDDDDDDDD..... "
                                                  ".....DDDDDDDDDD..... "
                                                  ".....DDDDDDDDDD..... "
                                                  "...................."));
}

TEST_F(RichText, SizeChangesLayOutAgainMovesKeepThePage)
{
    CRichTextView* v = View(40, 20, "a{br}b{br}c");
    ASSERT_EQ(v->GetPageCount(), 2);
    v->SetPage(1, false);
    v->SetRect(Rect(5, 5, 44, 24), false);
    EXPECT_EQ(v->GetCurrentPage(), 1);
    v->SetPage(2, false); // outside the pages: nothing
    v->SetPage(-1, false);
    EXPECT_EQ(v->GetCurrentPage(), 1);
    v->SetRect(Rect(5, 5, 44, 34), false);
    EXPECT_EQ(v->GetCurrentPage(), 0);
    EXPECT_EQ(v->GetPageCount(), 1);

    // Texts from resources; a missing one keeps the text.
    EXPECT_TRUE(v->LoadText("/Texts/Two"));
    EXPECT_EQ(v->GetText(), CString("a{br}b"));
    EXPECT_FALSE(v->LoadText("/Texts/None"));
    EXPECT_EQ(v->GetText(), CString("a{br}b"));
    EXPECT_EQ(v->GetPage(0)->GetLineCount(), 3);

    // One layout at a time: a view asked to lay out meanwhile keeps its pages.
    CRichTextView* other = View(40, 40, "x");
    RichLayoutState.view = other;
    v->SetText("a b c d", false);
    RichLayoutState.view = nullptr;
    EXPECT_EQ(v->GetPage(0)->GetLineCount(), 3);
}

TEST_F(RichText, AnimationsRunOnlyOnTheShownPageOfAVisibleView)
{
    const char* text = "{ani src=/Ani/Spin}{ff}{ani src=/Ani/Spin} ";
    CRichTextView* v = View(40, 20, text);
    ASSERT_EQ(v->GetPageCount(), 2);
    CAnimItem* first = AnimOn(*v, 0);
    CAnimItem* second = AnimOn(*v, 1);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(Describe(*v->GetPage(0)->GetLine(0)), "17,6,0:ani6x6");
    EXPECT_TRUE(first->IsRunning());
    EXPECT_FALSE(second->IsRunning());
    Frames(10);
    EXPECT_NE(first->GetCurrentFrame(), 0);

    v->SetPage(1, false);
    EXPECT_FALSE(first->IsRunning());
    EXPECT_EQ(first->GetCurrentFrame(), 0); // rewound
    EXPECT_TRUE(second->IsRunning());

    v->Show(false, false);
    EXPECT_FALSE(second->IsRunning());
    v->Show(true, false);
    EXPECT_TRUE(second->IsRunning());

    // A view never shown runs none.
    CRichTextView* hidden = View(40, 20, text, false);
    EXPECT_FALSE(AnimOn(*hidden, 0)->IsRunning());
    Frames(10);
    EXPECT_EQ(AnimOn(*hidden, 0)->GetCurrentFrame(), 0);
}

TEST_F(RichText, HostileMarkupStaysWithinItsSizes)
{
    // A word wider than any 12-bit size takes the widest room there is, not a wrapped one.
    CRichTextView* wide = View(40, 40, (std::string(500, 'a') + " b").c_str());
    const CRichTextLine* line = wide->GetPage(0)->GetLine(0);
    EXPECT_EQ(line->GetElement(0)->GetAreaWidth(), 2047);
    EXPECT_EQ(line->GetWidth(), 2047);
    EXPECT_EQ(line->GetPosition().GetX(), -1004);
    EXPECT_EQ(Describe(*wide->GetPage(0)->GetLine(1)), "17,8,0:\"b\"");

    // A block of 300 lines stays on one page, its height capped; never closed, it is dropped.
    std::string block = "{noff}";
    for (int i = 0; i < 300; ++i)
        block += "a{br}";
    CRichTextView* tall = View(40, 40, (block + "{/noff} ").c_str());
    EXPECT_EQ(tall->GetPage(0)->GetLineCount(), 300);
    EXPECT_EQ(tall->PageHeight(), 2047);
    EXPECT_EQ(tall->GetPageCount(), 2);
    CRichTextView* open = View(40, 40, block.c_str());
    EXPECT_EQ(Describe(*open), "20,0,0:");

    struct Case {
        const char* text;
        const char* pages;
    } cases[] = {
        {"}}}", "12,8,0:\"}}}\" | 20,0,0:"},
        {"{{{", "15,8,0:\"{{\" | 20,0,0:"}, // an unclosed tag's item ends the text as a word
        {"{= = =}a", "17,8,0:\"a\" | 20,0,0:"},
        {"{p lineoffset=200}a", "17,8,-56:\"a\" | 20,0,-56:"},
        {"{span shadowsize=300 shadowpos=nowhere}a", "17,8,0:\"a\" | 20,0,0:"},
        // Margins never wrap an element's width: the words after it still wrap at the view.
        {"{img src=/Images/Btn/Ok hspace=1020}a b c d e",
         "-1004,4,0:img2047x4 | 4,8,0:\"a b c d\" | 17,8,0:\"e\" | 20,0,0:"},
        {"{img src=/Images/Btn/Ok hspace=-20}a", "17,8,0:img0x8 \"a\" | 20,0,0:"},
    };
    for (const Case& c : cases) {
        CRichTextView* v = View(40, 40, c.text);
        EXPECT_EQ(Describe(*v), c.pages) << c.text;
        delete v;
    }
}
