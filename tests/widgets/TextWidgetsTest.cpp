// Text items with and without shadow, and the menu item's looks by state.

#include <gtest/gtest.h>

#include "core/Display.h"
#include "tests/widgets/WidgetFixture.h"
#include "widgets/MenuItemWnd.h"
#include "widgets/TextItem.h"

using namespace TestSupport;
using namespace WidgetTest;

namespace {

class TextWidgets : public Fixture {
protected:
    // Draw in these tests paints into the display's screen canvas, so ScreenMatches can compare
    // what a widget drew with the expected rows.
    CCanvas& ScreenCanvas() { return *g_display->GetScreenCanvas(); }
};

// Has the plain signature a window delegate takes, so it can be bound to an item's enable or
// disable delegate and delete that item from inside its own handler.
void DeleteWindow(CWindow* w) { delete w; }

} // namespace

TEST_F(TextWidgets, TextItemMeasuresByItsFont)
{
    // The width 15 is three glyphs 5 wide and the height 8 one line, as fixture font 0 measures
    // them.
    CTextItem item("abc", Coord::kUnset, Coord::kUnset, 1, 0, true, 0);
    EXPECT_EQ(item.GetWidth(), 15);
    EXPECT_EQ(item.GetHeight(), 8);
    item.SetText("", false);
    EXPECT_EQ(item.GetWidth(), 0); // empty: no width, one font height
    EXPECT_EQ(item.GetHeight(), 8);
    item.SetText("a b", false);
    // Font 2 makes every glyph 1 wide, the space too, and 6 high, so "a b" measures 3 x 6.
    item.SetFont(2, false);
    EXPECT_EQ(item.GetWidth(), 3);
    EXPECT_EQ(item.GetHeight(), 6);
    item.SetFont(9, false); // no such font: nothing to measure
    EXPECT_EQ(item.GetWidth(), 0);
    EXPECT_EQ(item.GetHeight(), 0);
    // A plain text item accepts no "src" attribute and reports that by returning false.
    EXPECT_FALSE(item.SetAttribute("src", "x"));
}

// Each shadow side adds the size to one dimension and may move the shadow. For "ab" (10 x 8):
// sides 8 at size 2 give height 10 and dy 2; sides 3 at size 2 give width 14 and dx 2; sides 11 at
// size 3 give 16 x 11 with dx and dy 3; size 0 adds nothing.
TEST_F(TextWidgets, ShadowSidesGrowAndOffset)
{
    struct Case {
        uint32_t sides;
        uint8_t size;
        int32_t width, height, dx, dy; // text "ab" is 10 x 8
    } cases[] = {
        {8, 2, 10, 10, 0, 2},  {3, 2, 14, 8, 2, 0},  {11, 3, 16, 11, 3, 3}, {1, 2, 12, 8, -2, 0},
        {4, 1, 10, 9, 0, -1},  {12, 2, 10, 12, 0, 2}, {15, 0, 10, 8, 0, 0},
    };
    for (const Case& c : cases) {
        CShadowTextItem item("ab", Coord::kUnset, Coord::kUnset, 5, 7, true, 0);
        item.SetShadowSizeValue(c.size);
        item.SetShadowSides(c.sides | 0x300, false); // only the low 8 bits are kept
        EXPECT_EQ(item.GetShadowSides(), c.sides);
        EXPECT_EQ(item.GetWidth(), c.width) << c.sides << "/" << int(c.size);
        EXPECT_EQ(item.GetHeight(), c.height) << c.sides << "/" << int(c.size);
        EXPECT_EQ(item.GetShadowX(), c.dx) << c.sides << "/" << int(c.size);
        EXPECT_EQ(item.GetShadowY(), c.dy) << c.sides << "/" << int(c.size);
    }
}

TEST_F(TextWidgets, ShadowDrawsBehindTextOnAnOpaqueBackground)
{
    // Text colour 5 over shadow colour 3 over background 7; '.' is the untouched screen.
    struct Case {
        uint32_t sides;
        uint8_t size;
        int32_t areaWidth; // centred in it
        const char* rows;  // rows 0..10, columns 0..19
    } cases[] = {
        {8, 2, 0,
         "5555555555.......... 5555555555.......... 5555555555.......... 5555555555.......... "
         "5555555555.......... 5555555555.......... 5555555555.......... 5555555555.......... "
         "3333333333.......... 3333333333.......... ...................."},
        // Centred in 20: the background starts at the area's origin, the text at 3.
        {3, 2, 20,
         "777555555555533..... 777555555555533..... 777555555555533..... 777555555555533..... "
         "777555555555533..... 777555555555533..... 777555555555533..... 777555555555533..... "
         ".................... .................... ...................."},
        // The centred shadow is measured but not drawn.
        {11, 3, 0,
         "5555555555777777.... 5555555555777777.... 5555555555777777.... 5555555555777777.... "
         "5555555555777777.... 5555555555777777.... 5555555555777777.... 5555555555777777.... "
         "7777777777777777.... 7777777777777777.... 7777777777777777...."},
    };
    for (const Case& c : cases) {
        // Resets every pixel to '.', so only what this case draws differs from the untouched
        // screen.
        ClearScreen();
        CShadowTextItem item("ab", Coord::kUnset, Coord::kUnset, 5, 7, false, 0);
        item.SetShadowColour(3);
        item.SetShadowSizeValue(c.size);
        item.SetShadowSides(c.sides, false);
        // A fixed area lets centring move the text. For sides 3 at size 2 the item is 14 wide, so
        // in an area 20 wide it starts at (20 - 14) / 2 = 3.
        if (c.areaWidth)
            item.SetArea(c.areaWidth, item.GetHeight());
        else
            item.FitAreaToSize();
        // Centred across and at the start down, so any slack in the area goes to both sides and
        // never above the text.
        item.SetAlign(CLayoutItem::kCentre, CLayoutItem::kStart);
        item.Draw(ScreenCanvas(), 0, 0);
        // Compares the 20 x 11 block that holds the widest item, 16 x 11, so drawing past the
        // item's own size shows up as wrong pixels.
        EXPECT_TRUE(ScreenMatches(Rect(0, 0, 19, 10), c.rows)) << c.sides << "/" << int(c.size);
    }
}

TEST_F(TextWidgets, MenuItemLooksFollowTheState)
{
    auto* m = new CMenuItemWnd(nullptr, CString(), false);
    m->SetRect(Rect(10, 10, 49, 29), false);
    m->SetText("ab", false);
    m->upColour = 15;
    m->downColour = 12;
    m->SetShadowColour(3);
    // One shadow side below, 3 deep, so the item grows by 3 in height but not in width.
    m->SetShadowSides(CShadowTextItem::kDown, false);
    m->SetShadowSize(3, false);
    // Applies the up colour before anything is shown, since setting the colour fields alone does
    // not change the drawn text.
    m->UpdateTextColour();
    m->Show(true, false);
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(m->CTextItem::GetText(), CString("ab"));
    EXPECT_EQ(m->GetTextColour(), 15);
    EXPECT_EQ(m->GetShadowSize(), 3);
    // The height is the 8 of the font plus the 3 of the shadow below.
    EXPECT_EQ(m->GetHeight(), 11);
    // Centred in 40 x 20: text at (15, 4), shadow 3 below it.
    EXPECT_TRUE(ScreenMatches(Rect(25, 14, 25, 25), "F F F F F F F F 3 3 3 0"));

    // A press inside the item's rect (10..49, 10..29) switches to the pressed look: the down
    // colour and no shadow, so the height drops back to the bare 8.
    Play(Down(30, 20));
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(m->GetTextColour(), 12); // down colour, no shadow
    EXPECT_EQ(m->GetShadowSize(), 0);
    EXPECT_EQ(m->GetHeight(), 8);
    // Dragging away while the pen is still down brings back the up colour and the 3-deep shadow.
    Play(Move(200, 200));
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(m->GetTextColour(), 15);
    EXPECT_EQ(m->GetShadowSize(), 3);
    Play(Up(200, 200));
    ASSERT_TRUE(RunScript());

    // Disabling with notification switches the text to colour 7, though only the up and down
    // colours were set here.
    m->Enable(false, true);
    EXPECT_EQ(m->GetTextColour(), 7);
    EXPECT_TRUE(Sounds().empty()); // menu items play nothing

    // An enable or disable handler may delete its item.
    for (bool enable : {false, true}) {
        auto* gone = new CMenuItemWnd(nullptr, CString(), false);
        // When enabling is tested, the item is disabled first without notification, so the
        // notified call below is a real change.
        if (enable)
            gone->Enable(false, false);
        BindFuncDelegate(enable ? gone->enableDelegate : gone->disableDelegate, DeleteWindow);
        gone->Enable(enable, true);
        // After each self-deleting handler the first item must still be the screen's first child.
        EXPECT_EQ(Screen()->GetFirstChild(), m) << enable;
    }
}
