// The shipped base pack holds what the range and input controls name: both orientations of
// the "ScrollBar" family (and the map view's corner button), the value scroller's arrows,
// the keyboard's keys and its Latin layout. Built as the program builds them, and used by
// queued pen input.

#include <gtest/gtest.h>

#include <string>

#include "core/TaskMgr.h"
#include "platform/headless/Headless.h"
#include "tests/support/ui/ShippedBaseUiTest.h"
#include "widgets/Button.h"
#include "widgets/KeyboardWnd.h"
#include "widgets/ScrollBar.h"
#include "widgets/SimpleBtn.h"
#include "widgets/ValueScroller.h"

using namespace TestSupport;

namespace {

// Checks the range and input controls against the shipped base pack inside a headless UI fixture.
// Scroll bars in both orientations, their corner button, the value scroller and the Latin keyboard
// are set up step by step, and the tests confirm that every face loaded and that the sizes come
// out right. Two tests then play queued pen input through Play and RunScript: one drags a thumb
// and one types a word. File-level globals collect what the callbacks report, and each test clears
// its own before use.
class RangeContent : public TestSupport::ShippedBaseUiTest {};

// Counts posChangedDelegate calls; the drag test zeroes it before binding because globals outlive
// a single test.
int g_moves = 0;
void OnPos(CScrollBar*) { ++g_moves; }

} // namespace

TEST_F(RangeContent, ScrollBarsOfBothOrientations)
{
    // Per the rects and checks below, 1 runs along the bottom strip (horizontal) and 2 down the
    // right side (vertical).
    for (int32_t orientation : {1, 2}) {
        SCOPED_TRACE(orientation);
        // As the map view builds them: the skin, the orientation, both pairs, then a place.
        auto* bar = new CScrollBar(nullptr, CString(), false);
        bar->SetSkin("ScrollBar", false);
        bar->LoadSkin(orientation);
        bar->SetButtons(3, false);
        // Rect bounds are inclusive, so either bar is 200 pixels long and 20 thick.
        bar->SetRect(orientation == 1 ? Rect(0, 300, 199, 319) : Rect(220, 0, 239, 199), false);
        bar->SetMax(1000, false);
        bar->SetPageSize(100, false);
        bar->Show(true, false);
        EXPECT_FALSE(bar->GetTrackImage().IsEmpty());
        EXPECT_FALSE(bar->GetTickImage().IsEmpty());
        for (CButton* b : {bar->GetOuterStart(), bar->GetInnerStart(), bar->GetInnerEnd(), bar->GetOuterEnd(),
                           bar->GetThumb()}) {
            ASSERT_NE(b->GetSkin(), nullptr);
            EXPECT_TRUE(b->GetSkin()->Loaded);
            EXPECT_NE(b->GetSkin()->Normal.GetLoaded(), 0u);
            EXPECT_NE(b->GetSkin()->Pushed.GetLoaded(), 0u);
        }
        // The bar is as thick as its thumb and its arrows; the thumb fits the track.
        const Rect& w = bar->GetWindowRect();
        const Rect& arrow = bar->GetOuterStart()->GetWindowRect();
        const Rect& thumb = bar->GetThumb()->GetWindowRect();
        if (orientation == 1) {
            EXPECT_EQ(w.Height(), arrow.Height());
            EXPECT_EQ(thumb.Height(), w.Height());
            // The track is whatever the 200-pixel length leaves after four arrows, so 10-wide
            // arrows would leave 160.
            EXPECT_EQ(bar->GetTrack().Width(), 200 - 4 * arrow.Width());
        } else {
            EXPECT_EQ(w.Width(), arrow.Width());
            EXPECT_EQ(thumb.Width(), w.Width());
            EXPECT_EQ(bar->GetTrack().Height(), 200 - 4 * arrow.Height());
        }
        // Each orientation gets a fresh bar, so nothing carries over from the previous pass.
        delete bar;
    }
    // The corner button between the two bars.
    auto* corner = new CSimpleBtn(nullptr, CString(), false);
    corner->SetSkin("ScrollBar/Btn_DR", false);
    // Whatever rect is asked for, the test only expects the button to come out square.
    corner->SetRect(Rect(0, 0, 0, 0), false);
    EXPECT_TRUE(corner->GetSkin()->Loaded);
    EXPECT_EQ(corner->GetWindowRect().Width(), corner->GetWindowRect().Height());
}

TEST_F(RangeContent, ValueScrollerArrows)
{
    auto* s = new CValueScroller(nullptr, CString(), false);
    s->SetRect(Rect(20, 100, 139, 130), false);
    for (CSimpleBtn* b : {s->GetOuterDown(), s->GetInnerDown(), s->GetInnerUp(), s->GetOuterUp()}) {
        ASSERT_NE(b->GetSkin(), nullptr);
        EXPECT_NE(b->GetSkin()->Normal.GetLoaded(), 0u);
        EXPECT_NE(b->GetSkin()->Pushed.GetLoaded(), 0u);
        EXPECT_NE(b->GetSkin()->Disabled.GetLoaded(), 0u);
        // Each arrow must fill the scroller's full height, 31 rows from 100 to 130.
        EXPECT_EQ(b->GetWindowRect().Height(), s->GetWindowRect().Height());
    }
}

TEST_F(RangeContent, DragAShippedScrollBarByPen)
{
    g_moves = 0;
    auto* bar = new CScrollBar(nullptr, CString(), false);
    bar->SetSkin("ScrollBar", false);
    bar->LoadSkin(1);
    bar->SetButtons(3, false);
    bar->SetRect(Rect(0, 300, 199, 319), false);
    bar->SetMax(100, false);
    // A zero page size lets the thumb reach the far end at the maximum of 100.
    bar->SetPageSize(0, false);
    bar->Show(true, false);
    BindFuncDelegate(bar->posChangedDelegate, OnPos);
    Settle();
    const Rect thumb = bar->GetThumb()->GetWindowRect();
    // The press lands at the thumb's centre, measured from the bar's top at 300.
    const int32_t y = 300 + thumb.Height() / 2;
    const int32_t x = thumb.GetLeft() + thumb.Width() / 2;
    // The drag totals 180 pixels, more than the track holds, so the position must clamp at 100;
    // the test expects exactly two changes, one per Move.
    Play({Down(x, y), Move(x + 40, y), Move(x + 180, y), Up(x + 180, y)});
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(bar->GetPos(), 100);
    EXPECT_EQ(g_moves, 2);
    // At the maximum, the thumb sits flush with the track's end.
    EXPECT_EQ(bar->GetThumb()->GetWindowRect().GetRight(), bar->GetTrack().GetRight());
}

TEST_F(RangeContent, ShippedKeyboardLayoutFitsTheScreen)
{
    auto* kb = new CKeyboardWnd(nullptr, CString(), false);
    kb->SetRect(Rect(0, 200, 239, 319), false);
    kb->SetSkin("Keyboard", false);
    ASSERT_TRUE(kb->LoadLayout("Latin", false));
    // The Latin layout's rows hold 46 keys in all.
    const int counts[5] = {11, 10, 10, 10, 5};
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(kb->GetKeyCount(row), counts[row]);
    for (int s = 0; s < 4; ++s)
        EXPECT_GT(kb->GetSectionStart(s), 0); // all four headers
    const Rect& block = kb->GetKeysPanel()->GetWindowRect();
    EXPECT_GE(block.GetLeft(), 0);
    EXPECT_LE(block.GetRight(), 239);
    // With the key expected disabled, its disabled face has to be loaded too.
    EXPECT_FALSE(kb->GetLayoutKey()->IsEnabled());
    EXPECT_NE(kb->GetLayoutKey()->GetSkin()->Disabled.GetLoaded(), 0u);
    EXPECT_NE(kb->GetCaps()->GetSkin()->Pushed.GetLoaded(), 0u);
}

namespace {

std::string g_typed;
void OnType(CKeyboardWnd*, int32_t c)
{
    // Code 8 is Backspace: it drops the last character, and does nothing when the buffer is empty.
    if (c == 8) {
        if (!g_typed.empty())
            g_typed.pop_back();
    } else {
        // Any other code is narrowed to a single byte.
        g_typed += char(c);
    }
}

} // namespace

TEST_F(RangeContent, TypeAWordOnTheShippedKeyboard)
{
    g_typed.clear();
    auto* kb = new CKeyboardWnd(nullptr, CString(), false);
    kb->SetRect(Rect(0, 200, 239, 319), false);
    kb->SetSkin("Keyboard", false);
    ASSERT_TRUE(kb->LoadLayout("Latin", false));
    kb->Show(true, false);
    BindFuncDelegate(kb->charDelegate, OnType);
    Settle();
    // Keys are found by their face text. A miss records a failure and returns the layout key, so
    // the tap still has a real button rather than null.
    auto key = [&](char c) -> CButton* {
        for (int row = 0; row < 5; ++row)
            for (int i = 0; i < kb->GetKeyCount(row); ++i)
                if (kb->GetKey(row, i)->GetText() == CString(c, 1))
                    return kb->GetKey(row, i);
        ADD_FAILURE() << "no key " << c;
        return kb->GetLayoutKey();
    };
    // Shift for the capital; then "arnx", Backspace, "vale" and a space.
    Play(TapOn(kb->GetShift()));
    ASSERT_TRUE(RunScript());
    Play(TapOn(key('T')));
    ASSERT_TRUE(RunScript());
    for (char c : std::string("arnx")) {
        Play(TapOn(key(c)));
        ASSERT_TRUE(RunScript());
    }
    // All lookups in this list run before any tap plays, so the labels must already be lowercase.
    // Backspace removes the "x", which leaves "Tarn" before "vale ".
    Play({TapOn(kb->GetBackspace()), TapOn(key('v')), TapOn(key('a')), TapOn(key('l')), TapOn(key('e')),
          TapOn(kb->GetSpace())});
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(g_typed, "Tarnvale ");
}
