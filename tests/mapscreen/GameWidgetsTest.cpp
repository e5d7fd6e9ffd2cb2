// The in-game menu, the mini-map and the squad strip on a fixture pack.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Display.h"
#include "gamewidgets/MenuWnd.h"
#include "gamewidgets/MiniMap.h"
#include "gamewidgets/SquadDescrWnd.h"
#include "gamewidgets/SquadStrip.h"
#include "ui/WindowMgr.h"
#include "tests/mapscreen/MapFixture.h"
#include "tests/support/ui/DrawnPictureCheck.h"
#include "ui/HintPart.h"
#include "widgets/IconItem.h"
#include "widgets/MenuItemWnd.h"
#include "world/Army.h"
#include "world/Squad.h"
#include "world/UnitType.h"

namespace {

using namespace MapTest;
using TestSupport::PackUi::Font;

// Fixture for the menu, mini-map and squad strip tests: it supplies the fonts, the pictures and
// the description tree that CMenuWnd, CMiniMap and CSquadStrip read under the /Test node, plus
// four unit types whose squads the strip tests build.
class GameWidgetsTest : public TestSupport::PackUiTest {
    // Held by the fixture because the mini-map tests write MiniMapHighlight directly, and the
    // blink timer changes it too.
    TestSupport::KeptGlobal<uint8_t> m_miniMapHighlight{MiniMapHighlight};

protected:
    // Fonts are indexed 0, 1 and 2 with heights 8, 5 and 4; the plain menu's item height of 8 is
    // font 0's, and the strip switches its counts between fonts 1 and 2.
    std::vector<std::string> FixtureFonts() const override
    {
        // Digits one pixel wide, so that an icon element is about as wide as its picture.
        auto advance = [](int c) { return c >= '0' && c <= '9' ? 1 : 4; };
        return {Font(8, advance), Font(5, advance), Font(4, advance)};
    }
    // Each picture gets a distinct colour index so tests can find what was drawn on screen: frame
    // pieces 5, unit icons 21 to 25, and a mini-map row of six chosen province codes.
    void AddFixtureItems(Items& items) const override
    {
        const char* nine[] = {"frame_ul", "frame_u", "frame_ur", "frame_l", "frame_r", "frame_dl", "frame_d", "frame_dr"};
        for (const char* n : nine)
            items.push_back({std::string("Skin/Frame/") + n + ".img", Img(Plain(2, 2, 5))});
        // One row of six pixels; each x picks one value, so the mini-map test can check the colour
        // rule per column.
        items.push_back({"Pics/mini.img", Img(Picture(6, 1, [](int x, int) {
                             const uint8_t v[] = {5, 99, 100, 250, 0, 7};
                             return v[x];
                         }))});
        items.push_back({"Images/Map/MapMiniCapital.img", Img(Plain(1, 1, 9))});
        // Icon widths 10, 10, 20 and 34 make items of about 15, 15, 25 and 39 pixels once the
        // one-pixel-wide digits are added, which the strip layout tests rely on.
        items.push_back({"Objects/Units/Narrow/Icon_l.img", Img(Plain(10, 10, 21))});
        items.push_back({"Objects/Units/Narrow2/Icon_l.img", Img(Plain(10, 10, 22))});
        items.push_back({"Objects/Units/Mid/Icon_l.img", Img(Plain(20, 10, 23))});
        items.push_back({"Objects/Units/Huge/Icon_l.img", Img(Plain(34, 10, 24))});
        // Four pixels high, lower than the two numbers, so the text sets a row's height in the
        // relayout test.
        items.push_back({"Objects/Units/Flat/Icon_l.img", Img(Plain(10, 4, 25))});
    }
    // PlainMenu has no MenuSettings, so it shows the defaults; it also holds an entry of an
    // unknown kind and two items sharing id 4. Mini is placed at 0 by 0 so it takes its picture's
    // size. CompactStrip differs from Strip only in its last argument, which sets the compact
    // flag, and only Strip has its own hint.
    std::string Description() const override
    {
        return "Test()\n"
               "\tMenu(0, 11, 0, 0, 100, 0, \"\", \"Frame\", 15)\n"
               "\t\tMenuSettings(15, 61, 21, 0, 1, 10, 20)\n"
               "\t\tMenuItem(1, 1, \"One\")\n"
               "\t\tMenuItem(1, 2, \"Two\")\n"
               "\t\tMenuItem(1, 3, \"Three\")\n"
               "\tPlainMenu(0, 11, 0, 0, 100, 0, \"\", \"Frame\", 15)\n"
               "\t\tMenuItem(1, 4, \"Four\")\n"
               "\t\tMenuItem(7, 1, \"Unknown\")\n"
               "\t\tMenuItem(1, 4, \"Again\")\n"
               "\tMini(1, 0, 10, 10, 0, 0, \"/Pics/mini\", 2, 2, \"Frame\")\n"
               "\tFramedMini(1, 0, 10, 10, 12, 7, \"/Pics/mini\", 2, 2, \"Frame\")\n"
               "\tNoPicture(1, 0, 10, 10, 20, 20, \"/Pics/none\", 2, 2, \"Frame\")\n"
               "\tStrip(1, 0, 0, 100, 100, 60, \"Nobody\", 1, 1, 30, 0)\n"
               "\t\tHint_(\"StripHint\")\n"
               "\tCompactStrip(1, 0, 0, 100, 100, 60, \"Nobody\", 1, 1, 30, 1)\n";
    }

    void SetUp() override
    {
        // The base SetUp must build the pack before the unit types are named, and a fatal failure
        // there stops the test.
        ASSERT_NO_FATAL_FAILURE(PackUiTest::SetUp());
        const char* names[] = {"Narrow", "Narrow2", "Mid", "Huge"};
        for (int i = 0; i < 4; ++i) {
            // The internal name picks Objects/Units/<name>/Icon_l.img, and the display name "Unit
            // <name>" is what the hint and description tests expect.
            m_types[i].internalName = names[i];
            m_types[i].displayName = CString("Unit ") + names[i];
        }
    }
    void TearDown() override
    {
        // Released before the base teardown so no test leaves the mini-map colour rule bound for
        // the next one.
        ReleaseDelegate(MiniMapColourDelegate);
        PackUiTest::TearDown();
    }

    // A squad of a type with its counts.
    void Add(CArmy& army, int type, int32_t count, int32_t recruits, uint8_t coefficient = 0)
    {
        // The coefficient lives on the shared unit type, so a second squad of the same type
        // overwrites it; the sort test sets the coefficients after adding its squads.
        m_types[type].forceCoefficient = coefficient;
        CSquad squad;
        squad.SetUnitType(&m_types[type]);
        squad.count = count;
        squad.recruits = recruits;
        army.AddSquad(squad);
    }

    // Indexed by the type argument of Add, from 0 to 3.
    CUnitType m_types[4];
};

// ---- the menu ----

TEST_F(GameWidgetsTest, MenuRowsItemsAndLeavesEmptyRowsAroundThem)
{
    CMenuWnd menu(nullptr, "/Test/Menu");
    ASSERT_EQ(menu.GetItemCount(), 3);
    // The height of 20 comes from MenuSettings; the three items plus an empty row above and one
    // below fill 5 × 20 = 100.
    EXPECT_EQ(menu.GetItemHeight(), 20);
    EXPECT_EQ(menu.GetClientRect().Height(), 100);
    for (int i = 0; i < 3; ++i) {
        const Rect& r = menu.GetItem(i).window->GetWindowRect();
        // Item i sits one row lower than its index, so the row above the first item stays empty.
        EXPECT_EQ(r.GetTop() - menu.GetClientRect().GetTop(), 20 * (i + 1));
        EXPECT_EQ(r.Height(), 20);
        EXPECT_EQ(r.Width(), menu.GetClientRect().Width());
    }
    menu.GetItem(1).window->Show(false, false);
    // A hidden item takes no row: the menu shrinks to 80 and the third item moves up into the
    // second row.
    menu.Layout(false);
    EXPECT_EQ(menu.GetClientRect().Height(), 80);
    EXPECT_EQ(menu.GetItem(2).window->GetWindowRect().GetTop() - menu.GetClientRect().GetTop(), 40);
    auto* item = static_cast<CMenuItemWnd*>(menu.GetItem(0).window);
    // The item colours are copied from the menu's MenuSettings: 15, 61 and 21.
    EXPECT_EQ(item->upColour, 15);
    EXPECT_EQ(item->downColour, 61);
    EXPECT_EQ(item->disabledColour, 21);
    EXPECT_EQ(item->itemId, 1);
}

TEST_F(GameWidgetsTest, MenuDefaultsSkipUnknownEntriesAndEnableTheLastOfAnId)
{
    CMenuWnd menu(nullptr, "/Test/PlainMenu");
    // The unknown MenuItem(7, ...) is skipped, leaving "Four" and "Again".
    ASSERT_EQ(menu.GetItemCount(), 2);
    EXPECT_EQ(menu.GetItemHeight(), 8); // font 0's height
    EXPECT_EQ(menu.GetUpColour(), 15);
    EXPECT_EQ(menu.GetDownColour(), 15);
    EXPECT_EQ(menu.GetDisabledColour(), 7);
    EXPECT_EQ(menu.GetShadowColour(), 7);
    EXPECT_EQ(menu.GetShadowSize(), 3);
    EXPECT_EQ(menu.GetShadowSides(), 10);
    // Only the last item with id 4 ("Again", index 1) is disabled; the first one stays enabled.
    menu.EnableItem(4, false);
    EXPECT_TRUE(menu.GetItem(0).window->IsEnabled());
    EXPECT_FALSE(menu.GetItem(1).window->IsEnabled());
    menu.EnableItem(99, false); // no such id: nothing
    EXPECT_TRUE(menu.GetItem(0).window->IsEnabled());
}

TEST_F(GameWidgetsTest, MenuEndsWithTheTappedIdOrZeroOutside)
{
    CMenuWnd menu(nullptr, "/Test/Menu");
    const Rect& r = menu.GetWindowRect();
    const Rect& c = menu.GetClientRect();
    // Screen point at x 50 inside the client area and at the middle of item i's row: the first
    // empty row is 20 pixels, plus 20 per item, plus 10 for half a row.
    auto itemPoint = [&](int i) { return Point(r.GetLeft() + c.GetLeft() + 50, r.GetTop() + c.GetTop() + 20 * (i + 1) + 10); };

    // The queued tap is consumed by the DoModal call that follows.
    Play(TestSupport::Tap(itemPoint(1).GetX(), itemPoint(1).GetY()));
    EXPECT_EQ(MenuCommandOf(menu.DoModal()), 2);
    EXPECT_FALSE(menu.IsVisible());

    Play(TestSupport::Tap(2, 2)); // outside the menu
    const uint16_t outside = menu.DoModal();
    EXPECT_EQ(outside, CMenuWnd::kDismissed);
    EXPECT_EQ(MenuCommandOf(outside), 0);

    menu.EnableItem(3, false); // a disabled item ends nothing; the tap outside then does
    // Both taps are queued: the tap on the disabled item does not end the loop, so the outside tap
    // ends it.
    Play({TestSupport::Tap(itemPoint(2).GetX(), itemPoint(2).GetY()), TestSupport::Tap(2, 2)});
    EXPECT_EQ(MenuCommandOf(menu.DoModal()), 0);

    // 255 lacks the 0x8000 bit and gives 0; with the bit set, the low bits below it are the
    // command, and bits above 16 are ignored (0x12348009 gives 9).
    EXPECT_EQ(MenuCommandOf(255), 0);
    EXPECT_EQ(MenuCommandOf(0x8000 + 20), 20);
    EXPECT_EQ(MenuCommandOf(0x12340000u + 0x8000 + 9), 9);
}

// ---- the mini-map ----

TEST_F(GameWidgetsTest, MiniMapColoursProvinceCodes)
{
    // With the delegate bound, a value v below 100 becomes (v % 6) - 10 wrapped to a byte; written
    // 246 + n below, that is n - 10. Without the delegate, 99 becomes 89. The value equal to the
    // highlight becomes 15.
    struct Row {
        uint8_t value;
        bool delegate;
        uint8_t highlight;
        uint8_t expected;
    } rows[] = {
        {99, false, 255, 89},  {99, true, 255, 246 + 3}, {0, false, 255, 246}, {100, true, 255, 100},
        {250, true, 255, 253}, {251, true, 255, 251},     {7, true, 7, 15},     {7, true, 8, 246 + 1},
    };
    for (const Row& r : rows) {
        // The unary plus turns the captureless lambda into the plain function pointer that the
        // delegate binds.
        if (r.delegate)
            BindFuncDelegate(MiniMapColourDelegate, +[](uint8_t* v) { *v = uint8_t(*v % 6); });
        else
            ReleaseDelegate(MiniMapColourDelegate);
        MiniMapHighlight = r.highlight;
        EXPECT_EQ(MiniMapPixel(r.value), r.expected) << int(r.value);
    }
}

TEST_F(GameWidgetsTest, MiniMapTakesThePicturesSizeAndDrawsThroughItsRule)
{
    BindFuncDelegate(MiniMapColourDelegate, +[](uint8_t* v) { *v = uint8_t(*v % 6); });
    auto* sized = new CMiniMap(nullptr, "/Test/Mini");
    // Corners are inclusive, so 10..15 by 10..10 is 6 by 1, the picture's own size.
    EXPECT_EQ(sized->GetWindowRect(), Rect(10, 10, 15, 10)); // placed 0 by 0: the picture's size
    delete sized;
    auto* mini = new CMiniMap(nullptr, "/Test/FramedMini");
    Settle();
    // 5 -> 5 - 10, 99 -> 3 - 10, 100, 250 -> 253, 0 -> -10, 7 -> 1 - 10.
    const Rect& c = mini->GetClientRect();
    const Surface& s = g_display->GetScreenCanvas()->GetSurface();
    // The values of mini.img traced through the rule: 5 % 6 = 5 gives 251, 99 % 6 = 3 gives 249,
    // 100 stays, 250 gives 253, 0 gives 246, 7 % 6 = 1 gives 247.
    const uint8_t expected[] = {251, 249, 100, 253, 246, 247};
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(*s.At(10 + c.GetLeft() + x, 10 + c.GetTop()), expected[x]) << x;
    // The window's top-left pixel belongs to the frame, whose pieces are filled with 5.
    EXPECT_EQ(*s.At(10, 10), 5); // the frame
    delete mini;
}

TEST_F(GameWidgetsTest, MiniMapBlinksAndStopsWhereItIs)
{
    auto* mini = new CMiniMap(nullptr, "/Test/Mini");
    // A new mini-map leaves the highlight at 255, matching no province.
    EXPECT_EQ(MiniMapHighlight, 255);
    CTimerTask* timer = mini->GetBlinkTimer();
    EXPECT_EQ(timer->GetRate(), 0);
    mini->SetBlinkProvince(7);
    // Choosing a province starts the timer at a rate of 100; the first tick switches it to 20 and
    // lights the province.
    EXPECT_EQ(timer->GetRate(), 100);
    mini->OnBlinkTimer(timer);
    EXPECT_EQ(timer->GetRate(), 20);
    EXPECT_EQ(MiniMapHighlight, 7);
    mini->OnBlinkTimer(timer);
    // Each further tick toggles the highlight between the province and 255.
    EXPECT_EQ(MiniMapHighlight, 255);
    mini->OnBlinkTimer(timer);
    mini->SetBlinkProvince(-1); // stopped while lit: stays lit
    EXPECT_EQ(timer->GetRate(), 0);
    EXPECT_EQ(MiniMapHighlight, 7);
    mini->Show(false, false);
    // Hiding the map pauses the blink timer and showing it resumes it.
    EXPECT_TRUE(timer->IsPaused());
    mini->Show(true, false);
    EXPECT_FALSE(timer->IsPaused());
    delete mini;
}

TEST_F(GameWidgetsTest, MiniMapWithoutPictureDrawsNothing)
{
    auto* mini = new CMiniMap(nullptr, "/Test/NoPicture");
    Settle();
    // The inclusive rectangle 8..31 is 24 by 24 and covers the 20 by 20 window at 10,10 with a
    // two-pixel margin; every pixel must match the dot pattern.
    EXPECT_TRUE(ScreenMatches(Rect(8, 8, 31, 31), std::string(24 * 24, '.').c_str()));
    delete mini;
}

// ---- the squad strip ----

TEST_F(GameWidgetsTest, StripShowsWhatItsFlagsAskFor)
{
    CArmy army;
    // Type 0 has soldiers, type 1 only recruits and type 2 neither; the strip shows both of the
    // first two, the compact strip only the one with soldiers, and the all flag shows all three.
    Add(army, 0, 5, 0);
    Add(army, 1, 0, 3);
    Add(army, 2, 0, 0);
    struct Row {
        const char* node;
        bool all;
        int32_t shown;
    } rows[] = {{"/Test/Strip", false, 2}, {"/Test/CompactStrip", false, 1}, {"/Test/Strip", true, 3}};
    for (const Row& r : rows) {
        auto* strip = new CSquadStrip(nullptr, r.node, true);
        strip->SetArmy(&army, true, false, r.all, false);
        EXPECT_EQ(strip->GetCount(), r.shown) << r.node << r.all;
        delete strip;
    }
}

TEST_F(GameWidgetsTest, StripSortsByForceCoefficient)
{
    CArmy army;
    Add(army, 0, 1, 0);
    Add(army, 1, 1, 0);
    Add(army, 3, 1, 0);
    // Sorted ascending by coefficient, 1, 2 and 3, the strip order is types 1, 3 and 0.
    m_types[0].forceCoefficient = 3;
    m_types[1].forceCoefficient = 1;
    m_types[3].forceCoefficient = 2;
    auto* strip = new CSquadStrip(nullptr, "/Test/Strip", true);
    strip->SetArmy(&army, true, false, false, true);
    ASSERT_EQ(strip->GetCount(), 3);
    EXPECT_EQ(strip->GetUnitType(0), &m_types[1]);
    EXPECT_EQ(strip->GetUnitType(1), &m_types[3]);
    EXPECT_EQ(strip->GetUnitType(2), &m_types[0]);
    delete strip;
}

TEST_F(GameWidgetsTest, StripFontsFollowIconWidths)
{
    CArmy army;
    Add(army, 0, 1, 0); // 15 wide
    Add(army, 2, 1, 0); // 25: wider than 4/5 of the 30-pixel cell
    Add(army, 3, 1, 0); // 39: wider than the cell
    auto* strip = new CSquadStrip(nullptr, "/Test/Strip", true);
    strip->SetArmy(&army, true, false, false, false);
    // Only the item wider than its 30-pixel cell drops to font 2; the 25-pixel item keeps font 1.
    EXPECT_EQ(strip->GetElement(0)->GetTopText().GetFont(), 1);
    EXPECT_EQ(strip->GetElement(1)->GetTopText().GetFont(), 1);
    EXPECT_EQ(strip->GetElement(2)->GetTopText().GetFont(), 2);
    delete strip;
}

TEST_F(GameWidgetsTest, StripCentresAShortSecondRowAndHitsWhatItDraws)
{
    CArmy army;
    Add(army, 0, 1, 0); // cells of 30, 30 and 30 fill the first row of the 100-pixel strip
    Add(army, 1, 2, 0);
    Add(army, 2, 3, 0);
    Add(army, 3, 4, 0); // 39 wide: the second row, centred under the first
    auto* strip = new CSquadStrip(nullptr, "/Test/Strip", true);
    strip->SetArmy(&army, true, true, false, false);
    ASSERT_EQ(strip->GetRowCount(), 2);
    EXPECT_EQ(strip->GetRowOffset(0), 0);
    // The second row's 39 pixels are centred under the first row's 90: (90 - 39) / 2 = 25.
    EXPECT_EQ(strip->GetRowOffset(1), (90 - 39) / 2);
    Settle();
    const Point block = strip->GetPosition();
    // The block of rows is centred in the 100-pixel strip: (100 - 90) / 2 = 5.
    EXPECT_EQ(block.GetX(), 5);
    const int32_t pitch = strip->GetPitch();
    const int32_t left = block.GetX() + 25;
    Point tap(left + 2, block.GetY() + pitch + pitch / 2);
    EXPECT_EQ(strip->ItemAt(tap), 3);
    // ItemAt moves the point to the centre of the item it hit: 19 is the middle column of a
    // 39-pixel item and (pitch - 1) / 2 its middle row.
    EXPECT_EQ(tap, Point(left + 19, block.GetY() + pitch + (pitch - 1) / 2));
    // The fourth icon is drawn in that cell.
    const Rect& w = strip->GetWindowRect();
    bool drawn = false;
    const Surface& s = g_display->GetScreenCanvas()->GetSurface();
    for (int32_t y = 0; y < pitch; ++y)
        for (int32_t x = 0; x < 39; ++x)
            drawn = drawn || *s.At(w.GetLeft() + left + x, w.GetTop() + block.GetY() + pitch + y) == 24;
    EXPECT_TRUE(drawn);
    // Three pixels left of the centred second row, where no item is, so nothing is hit.
    Point between(left - 3, block.GetY() + pitch + 2); // beside the short row
    EXPECT_EQ(strip->ItemAt(between), -1);
    delete strip;
}

// A row is as tall as what its items draw, one pixel apart: the picture and both numbers, or
// in a compact strip the picture and the count. Laid out again (a new size, a new army's
// relayout) the rows keep their step, and the drawn items stay whole inside the strip and apart.
TEST_F(GameWidgetsTest, StripRowsKeepTheirItemsHeightThroughRelayouts)
{
    // Pictures lower than the two numbers, so that the numbers set the rows' height.
    for (CUnitType& type : m_types)
        type.internalName = "Flat";
    CArmy army;
    Add(army, 0, 888, 5);
    Add(army, 1, 777, 5);
    Add(army, 2, 666, 5);
    Add(army, 3, 555, 5); // two rows in the 100-pixel strip
    for (const char* node : {"/Test/Strip", "/Test/CompactStrip"}) {
        SCOPED_TRACE(node);
        auto* strip = new CSquadStrip(nullptr, node, true);
        strip->SetArmy(&army, true, false, false, false);
        ASSERT_EQ(strip->GetCount(), 4);
        ASSERT_EQ(strip->GetRowCount(), 2);
        const bool compact = (strip->flags & CSquadStrip::kCompact) != 0;
        int32_t tallest = 0;
        for (int32_t i = 0; i < strip->GetCount(); ++i) {
            CIconItem& e = *strip->GetElement(i);
            // A compact strip draws only the top text, so the bottom text's height counts only in
            // the full strip.
            const int32_t texts = HeightOr0(e.GetTopText()) + (compact ? 0 : HeightOr0(e.GetBottomText()));
            tallest = std::max({tallest, HeightOr0(e.GetIcon()), texts});
        }
        // One pixel separates the rows, so the pitch is the tallest item's height plus 1.
        EXPECT_EQ(strip->GetPitch(), tallest + 1);
        strip->Layout();
        // A new size followed by a relayout must keep the same pitch.
        strip->SetRect(Rect(0, 100, 99, 159), false);
        strip->Layout();
        EXPECT_EQ(strip->GetPitch(), tallest + 1);
        Settle();
        // Every drawn picture that is cut off or overlaps another inside the strip is reported as
        // a separate failure.
        for (const std::string& f : TestSupport::DrawnPictureFaultsUnder(strip))
            ADD_FAILURE() << f;
        delete strip;
    }
}

// Digits as wide as the other characters: the icon items keep a gap of a quarter digit.
class WideDigitsStripTest : public GameWidgetsTest {
protected:
    std::vector<std::string> FixtureFonts() const override
    {
        auto advance = [](int) { return 8; };
        return {Font(8, advance), Font(5, advance), Font(4, advance)};
    }
    // The leftmost screen column in the strip's rows that shows the index; -1 when none.
    static int32_t FirstColumnOf(const CSquadStrip& strip, uint8_t index)
    {
        const Rect& w = strip.GetWindowRect();
        const Surface& s = g_display->GetScreenCanvas()->GetSurface();
        for (int32_t x = w.GetLeft(); x <= w.GetRight(); ++x)
            for (int32_t y = w.GetTop(); y <= w.GetBottom(); ++y)
                if (*s.At(x, y) == index)
                    return x;
        return -1;
    }
};

TEST_F(WideDigitsStripTest, AnItemFillingItsCellKeepsItsGapBeforeTheNext)
{
    CArmy army;
    Add(army, 0, 1, 0); // two items alike but for their pictures' colours
    Add(army, 1, 1, 0);
    auto* strip = new CSquadStrip(nullptr, "/Test/Strip", true);
    strip->SetArmy(&army, true, false, false, false);
    const int32_t width = WidthOr0(*strip->GetElement(0));
    const int32_t gap = strip->GetElement(0)->GetGap();
    ASSERT_GT(gap, 0);
    // Cells exactly as wide as the items (every font's digits alike, so no font changes it).
    strip->SetCellWidth(width);
    strip->Layout();
    ASSERT_EQ(WidthOr0(*strip->GetElement(0)), width);
    ASSERT_EQ(strip->GetRowCount(), 1);
    strip->Invalidate(UnsetRect, true);
    Settle();
    const int32_t first = FirstColumnOf(*strip, 21), second = FirstColumnOf(*strip, 22);
    ASSERT_GE(first, 0);
    // Colours 21 and 22 are the two pictures; the second must start one item width plus one gap
    // after the first.
    EXPECT_EQ(second - first, width + gap) << "the second picture does not keep the gap after the first item";
    // The gap belongs to the first cell.
    const Point block = strip->GetPosition();
    // The last column of the gap still hits the first item, index 0.
    Point inGap(block.GetX() + width + gap - 1, block.GetY() + 2);
    EXPECT_EQ(strip->ItemAt(inGap), 0);
    delete strip;
}

// A compact strip draws the count alone: a recruits number wider than the count widens the
// item (and its cell) only where the strip draws it.
TEST_F(WideDigitsStripTest, ACompactStripsItemsAreAsWideAsTheirCounts)
{
    CArmy army;
    Add(army, 0, 1, 0);
    // 99999 recruits is far wider than the count of 1, so only the full strip, which draws the
    // recruits, gets a wider item.
    Add(army, 1, 1, 99999);
    struct Case {
        const char* node;
        bool wider;
    } cases[] = {{"/Test/Strip", true}, {"/Test/CompactStrip", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        auto* strip = new CSquadStrip(nullptr, c.node, true);
        strip->SetArmy(&army, true, false, false, false);
        ASSERT_EQ(strip->GetCount(), 2);
        const int32_t plain = WidthOr0(*strip->GetElement(0)), recruiting = WidthOr0(*strip->GetElement(1));
        EXPECT_EQ(recruiting > plain, c.wider) << plain << " and " << recruiting << " px";
        delete strip;
    }
}

TEST_F(GameWidgetsTest, StripTapsShowNamesOwnHintOrTheDescription)
{
    CArmy army;
    Add(army, 0, 1, 0);
    Add(army, 1, 1, 0);
    auto* strip = new CSquadStrip(nullptr, "/Test/Strip", true);
    int clicks = 0;
    // Counts the calls made through the strip's click delegate.
    struct Sink {
        int* n;
        void On(CWindow*, Point) { ++*n; }
    } sink{&clicks};
    BindEventDelegate(strip->clickDelegate, &sink, &Sink::On);
    // With no army set, a pen-down fires the click delegate at once.
    strip->OnPenDown(Point(50, 30)); // empty: the click at once
    EXPECT_EQ(clicks, 1);
    strip->SetArmy(&army, true, false, false, false);
    const Point block = strip->GetPosition();
    // 45 pixels from the block's left falls in the second 30-pixel cell, which holds the Narrow2
    // squad.
    strip->OnPenDown(Point(block.GetX() + 45, block.GetY() + 2));
    EXPECT_EQ(strip->GetHintPart()->Text, "Unit Narrow2");
    // The army may be rebuilt while it is shown (a battle regroups it): a tap still names
    // what the strip shows.
    CArmy rebuilt;
    Add(rebuilt, 2, 5, 0);
    // After Assign the army holds only a Mid squad, yet the strip still names the Narrow2 item it
    // was showing.
    army.Assign(rebuilt);
    strip->OnPenDown(Point(block.GetX() + 45, block.GetY() + 2));
    EXPECT_EQ(strip->GetHintPart()->Text, "Unit Narrow2");
    // A tap outside every item shows the strip's own hint, StripHint from the description.
    strip->OnPenDown(Point(2, 58));
    EXPECT_EQ(strip->GetHintPart()->Text, strip->GetOwnHint());
    EXPECT_EQ(strip->GetOwnHint(), "StripHint");

    // With the description flag a tap opens the squad description window and waits, running
    // frames, until a tap closes it.
    struct Seen {
        std::string title;
        int frames = 0;
    } seen;
    CTimerTask watch(200);
    // Ticks while the description window's modal loop runs; each tick counts a frame and, when the
    // top screen child is a CSquadDescrWnd, records its title.
    BindFuncDataDelegate(watch.Handler, &seen, +[](Seen* s, CTimerTask*) {
        ++s->frames;
        if (CWindow* top = CWindowMgr::GetScreenWnd()->GetFirstChild(); top && dynamic_cast<CSquadDescrWnd*>(top))
            s->title = top->GetText().c_str();
    });
    strip->flags |= CSquadStrip::kDescribeOnTap;
    // Queued before the tap below opens the window: three frames of waiting, then a tap that
    // closes it.
    Play({TestSupport::Wait(3), TestSupport::Tap(120, 160)});
    // 15 pixels in lands in the first cell, the Narrow squad, whose display name becomes the
    // window's title.
    strip->OnPenDown(Point(block.GetX() + 15, block.GetY() + 2));
    EXPECT_GT(seen.frames, 3);
    EXPECT_EQ(seen.title, "Unit Narrow");
    // While the description window handles the tap, the strip's hint text stays empty.
    EXPECT_EQ(strip->GetHintPart()->Text, "");
    // Closing the window removed it, so the strip is again the screen's first child.
    EXPECT_EQ(CWindowMgr::GetScreenWnd()->GetFirstChild(), strip); // the window went with its closing
    delete strip;
}

} // namespace
