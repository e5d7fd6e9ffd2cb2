// The castle view: caption by capital and moat, the condition text, the pictures drawn in one
// or two rows, the hint zones, the no-castle state and the measured size.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamewidgets/CastleView.h"
#include "strategy/GameSession.h"
#include "tests/widgets/WidgetFixture.h"
#include "ui/UIReader.h"
#include "widgets/RichTextView.h"
#include "widgets/standard/HintMgr.h"
#include "widgets/standard/HintWnd.h"
#include "world/Castle.h"

using namespace TestSupport;
using namespace WidgetTest;

namespace {

// Pictures (width x height, colour): caption pictures 12 x 12 ("Castle" 25 'P', "CastleMoat"
// 26, "Capital" 14 x 16 27, "CapitalMoat" 14 x 16 28); catapults 6 x 8 in 29..32; walls 8 x 9
// in 33 'X' (a row is 12 high); market 7 x 8 'Y', bank 9 x 8 'K', metal mine 5 x 8 '3', stone
// mine 6 x 8 '5'; tavern and guild 5 x 8 in 'Z'. Font 0: space 4, others 5 wide, 8 high.
class CastleViewTest : public Fixture {
protected:
    std::string Description() const override
    {
        return "Test()\n"
               "\tCastleCtrl(1, 0, 0, 0, 100, 12, \"NoCastle\", 0, 2, 2)\n"
               "\tCastleTwo(1, 0, 0, 20, 100, 30, \"NoCastle\", 1, 2, 2)\n";
    }
    void AddItems(Items& items) const override
    {
        const struct {
            const char* name;
            int w, h, colour;
        } pictures[] = {{"CastleOps", 10, 10, 24},    {"Castle", 12, 12, 25},       {"CastleMoat", 12, 12, 26},
                        {"Capital", 14, 16, 27},      {"CapitalMoat", 14, 16, 28},  {"CastleCatap1", 6, 8, 29},
                        {"CastleCatap2", 6, 8, 30},   {"CastleCatap3", 6, 8, 31},   {"CastleCatap4", 6, 8, 32},
                        {"CastleFWall", 8, 9, 33},    {"CastleMarket", 7, 8, 34},   {"CastleTavern", 5, 8, 35},
                        {"CastleBank", 9, 8, 20},     {"CastleGuard1", 5, 8, 35},   {"CastleGuard2", 5, 8, 35},
                        {"CastleGuard3", 5, 8, 35},   {"CastleGuard4", 5, 8, 35},   {"CaslMtlMine", 5, 8, 3},
                        {"CaslStnMine", 6, 8, 5}};
        for (const auto& p : pictures)
            items.push_back({std::string("Images/Icons/") + p.name + ".img", Image(p.w, p.h, uint8_t(p.colour))});
    }
    void SetUp() override
    {
        Fixture::SetUp();
        if (HasFatalFailure())
            return;
        UIReader.PushPos();
        UIReader.Enter("Test");
    }
    void TearDown() override
    {
        UIReader.PopPos();
        LeaveGameFlag = 0;
        Fixture::TearDown();
    }

    static CCastle Whole(uint8_t condition)
    {
        CCastle c;
        c.condition = condition;
        c.pending = CCastle::kNone;
        return c;
    }
    static std::string Hint(CCastleView& view) { return view.GetHintPart()->Text.c_str(); }
    // The hint key and anchor of a tap at (x, y).
    static std::string Hit(CCastleView& view, int32_t x, int32_t y)
    {
        Point p(x, y);
        view.HitHint(p);
        return Hint(view) + "@" + std::to_string(p.GetX()) + "," + std::to_string(p.GetY());
    }
};

} // namespace

TEST_F(CastleViewTest, CaptionByCapitalAndMoatAndTheConditionText)
{
    auto* view = new CCastleView(nullptr, "CastleCtrl", true);
    EXPECT_EQ(view->GetInterface(kIdCastleView), static_cast<CWindow*>(view));
    EXPECT_EQ(view->GetInterface(kIdCanvasHolder), static_cast<CCanvasHolder*>(view));
    EXPECT_EQ(view->GetInterface(3), nullptr);
    EXPECT_EQ(view->GetCaption().GetWidth(), 10); // "CastleOps" until a castle is set
    EXPECT_TRUE(view->IsTransparent());
    EXPECT_EQ(view->GetHintPart()->Mode, CHintText::kAtPen);
    struct Case {
        uint8_t capital, moat, condition;
        int32_t width, height;
        const char* text;
    } cases[] = {{0, 0, 0, 12, 12, " 0%"}, {0, 1, 100, 12, 12, " 100%"}, {1, 0, 60, 14, 16, " 60%"}, {1, 1, 5, 14, 16, " 5%"}};
    const char* captions[] = {"Castle", "CastleMoat", "Capital", "CapitalMoat"};
    int i = 0;
    for (const Case& c : cases) {
        CCastle castle = Whole(c.condition);
        castle.capital = c.capital;
        castle.moat = c.moat;
        view->SetCastle(&castle);
        EXPECT_EQ(view->GetCaption().GetWidth(), c.width) << captions[i];
        EXPECT_EQ(view->GetCaption().GetHeight(), c.height) << captions[i];
        EXPECT_EQ(view->GetPercentage().GetText(), CString(c.text)) << captions[i];
        ++i;
    }
    view->ClearCastle();
}

TEST_F(CastleViewTest, HitZonesWithTheirEdgesAndTheFallback)
{
    auto* view = new CCastleView(nullptr, "CastleCtrl", true);
    ASSERT_EQ(view->RowHeight(), 12);
    ASSERT_EQ(CCastleView::HalfSpace(), 2);
    ASSERT_EQ(CCastleView::SpaceWidth(), 4);
    struct Case {
        int32_t x, y;
        const char* hit;
    };
    struct Castle {
        const char* name;
        uint8_t catapults, walls, buildings;
        std::vector<Case> cases;
        int32_t measuredWidth;
    } castles[] = {
        // Caption 0..14 (12 + half a space), " 60%" 14..37 (+ space + 19), catapult 37..43,
        // walls 43..51, market 51..58, bank 58..67, metal 67..72, stone 72..78; rows 0..12.
        {"every part", 2, 1, CCastle::kHasMarket | CCastle::kHasBank | CCastle::kHasMetalMine | CCastle::kHasStoneMine,
         {{7, 6, "HintCaslType@7,6"},    {1, 1, "HintCaslType@7,6"},     {14, 6, "HintCaslType@6,6"},
          {15, 6, "HintCaslStatus@25,6"}, {36, 11, "HintCaslStatus@25,6"}, {37, 6, "HintCaslType@6,6"},
          {40, 6, "DescCatapult@40,6"},  {42, 6, "DescCatapult@40,6"},    {43, 6, "HintCaslType@6,6"},
          {44, 6, "DescWalls@47,6"},     {55, 6, "DescMarket@54,6"},      {60, 6, "DescBank@62,6"},
          {70, 6, "DescMetlMine@69,6"},  {75, 6, "DescStonMine@75,6"},    {75, 0, "HintCaslType@6,6"},
          {75, 12, "HintCaslType@6,6"},  {78, 6, "HintCaslType@6,6"},     {90, 6, "HintCaslType@6,6"}},
         78},
        // Walls 37..45, market 45..52, metal 52..57, stone 57..63: a tap just after the walls
        // is the market's, one at the stone mine's start is the stone mine's, and one right of
        // every picture falls back to the caption.
        {"walls, market and both mines", 0, 1, CCastle::kHasMarket | CCastle::kHasMetalMine | CCastle::kHasStoneMine,
         {{44, 6, "DescWalls@41,6"},
          {45, 6, "HintCaslType@6,6"},
          {46, 6, "DescMarket@48,6"},
          {53, 6, "DescMetlMine@54,6"},
          {57, 6, "HintCaslType@6,6"},
          {58, 6, "DescStonMine@60,6"},
          {62, 6, "DescStonMine@60,6"},
          {63, 6, "HintCaslType@6,6"},
          {64, 6, "HintCaslType@6,6"}},
         63},
    };
    CCastle castle = Whole(60);
    for (const Castle& k : castles) {
        SCOPED_TRACE(k.name);
        castle.catapults = k.catapults;
        castle.fortifiedWalls = k.walls;
        castle.buildings = k.buildings;
        view->SetCastle(&castle);
        for (const Case& c : k.cases)
            EXPECT_EQ(Hit(*view, c.x, c.y), c.hit) << c.x << "," << c.y;
        view->MeasureSize();
        // One row: the size of the drawn parts.
        EXPECT_EQ(view->GetWidth(), k.measuredWidth);
        EXPECT_EQ(view->GetHeight(), 12);
    }

    // No castle: the view's centre.
    view->ClearCastle();
    EXPECT_EQ(Hit(*view, 40, 6), "HintCaslNone@50,6");
}

TEST_F(CastleViewTest, TwoRowsUnderATallerCaption)
{
    auto* view = new CCastleView(nullptr, "CastleTwo", true);
    ASSERT_TRUE(view->IsTwoRows());
    CCastle castle = Whole(100);
    castle.capital = 1; // 16 high, taller than a row of 12
    castle.fortifiedWalls = 1;
    castle.buildings = CCastle::kHasMarket | CCastle::kHasStoneMine;
    view->SetCastle(&castle);
    view->SetRect(Rect(0, 20, 99, 49), false); // lays out and measures
    // Caption 0..16, " 100%" 16..44, walls 44..52; market 0..7 and stone 7..13 at 12..24.
    EXPECT_EQ(Hit(*view, 3, 18), "DescMarket@3,18");
    EXPECT_EQ(Hit(*view, 8, 18), "DescStonMine@10,18");
    EXPECT_EQ(Hit(*view, 10, 13), "DescStonMine@10,18");
    EXPECT_EQ(Hit(*view, 3, 12), "HintCaslType@7,6");
    EXPECT_EQ(Hit(*view, 50, 6), "DescWalls@48,6");
    EXPECT_EQ(view->GetWidth(), 52);
    EXPECT_EQ(view->GetHeight(), 12 + 8);

    ClearScreen();
    Settle();
    RunFrames(2);
    // The second row starts at the left edge, one walls' height + 3 below the top, though the
    // caption reaches below it.
    EXPECT_TRUE(ScreenMatches(Rect(0, 31, 15, 31), "RRRRRRRRRRRRRR.."));
    EXPECT_TRUE(ScreenMatches(Rect(0, 32, 15, 32), "YYYYYYY555555R.."));
    EXPECT_TRUE(ScreenMatches(Rect(0, 40, 15, 40), "................"));
}

// The flag alone puts the buildings on a second row: without it the market follows the walls
// though the row runs past a narrow view. The percentage is centred in the view's height with
// one row, in the first row with two.
TEST_F(CastleViewTest, OnlyTheFlagPutsTheBuildingsOnASecondRow)
{
    CCastle castle = Whole(60);
    castle.catapults = 2;
    castle.fortifiedWalls = 1;
    castle.buildings = CCastle::kHasMarket | CCastle::kHasBank | CCastle::kHasMetalMine | CCastle::kHasStoneMine;
    struct Case {
        const char* node;
        const char* at3x18; // what a tap on the second row's first picture hits
        int32_t measuredWidth, measuredHeight;
        int32_t percentTop; // the condition text's 8 rows
    } cases[] = {{"CastleCtrl", "HintCaslType@6,6", 78, 12, (30 - 8) / 2},
                 {"CastleTwo", "DescMarket@3,18", 51, 20, (12 - 8) / 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        auto* view = new CCastleView(nullptr, c.node, true);
        view->SetCastle(&castle);
        view->SetRect(Rect(0, 0, 76, 29), false); // one row needs 78
        EXPECT_EQ(Hit(*view, 3, 18), c.at3x18);
        EXPECT_EQ(view->GetWidth(), c.measuredWidth);
        EXPECT_EQ(view->GetHeight(), c.measuredHeight);
        CGrowArray<Rect> drawn;
        view->GetDrawnRects(drawn);
        ASSERT_GT(drawn.GetSize(), 1);
        EXPECT_EQ(drawn[1].GetTop(), c.percentTop);
        view->ClearCastle();
        delete view;
    }
}

TEST_F(CastleViewTest, ARowAsDrawnTavernAndGuildNever)
{
    auto* view = new CCastleView(nullptr, "CastleCtrl", true);
    CCastle castle = Whole(60);
    castle.catapults = 2;
    castle.fortifiedWalls = 1;
    castle.buildings = 0x3F; // every building, tavern and guild too
    castle.guildLevel = 2;
    view->SetCastle(&castle);
    Settle();
    RunFrames(2);
    // Caption, half a space, " 60%" (a blank glyph, then 15 inked columns, 8 high centred in
    // the 12 rows), a space, catapult 2, walls, market, bank, metal and stone mines, each
    // picture right after the one before.
    const char* row = "PPPPPPPPPPPP......888888888888888....UUUUUUXXXXXXXXYYYYYYYKKKKKKKKK33333555555";
    EXPECT_TRUE(ScreenMatches(Rect(0, 5, 77, 5), row));
    EXPECT_TRUE(ScreenMatches(Rect(78, 0, 99, 11), std::string(22 * 12, '.').c_str()));
    EXPECT_TRUE(ScreenMatches(Rect(0, 1, 17, 1), "PPPPPPPPPPPP......"));

    // Seven catapults (rules may allow them) show the fourth picture.
    castle.catapults = 7;
    view->SetCastle(&castle);
    RunFrames(2);
    EXPECT_TRUE(ScreenMatches(Rect(37, 5, 42, 5), "WWWWWW"));
    castle.catapults = 5;
    EXPECT_EQ(Hit(*view, 40, 6), "DescCatapult@40,6");
}

// The view shows the castle as it was set until it is set again: neither the record changing
// nor the game being left turns what it draws or what a tap hits, so a repaint of part of it
// never joins two states. Each row is what a full repaint draws.
TEST_F(CastleViewTest, ShowsTheCastleAsSetUntilSetAgain)
{
    auto* view = new CCastleView(nullptr, "CastleCtrl", true);
    CCastle castle = Whole(60);
    castle.catapults = 2;
    castle.fortifiedWalls = 1;
    castle.buildings = CCastle::kHasMarket;
    view->SetCastle(&castle);
    Settle();
    RunFrames(2);
    const char* asSet = "PPPPPPPPPPPP......888888888888888....UUUUUUXXXXXXXXYYYYYYY....................";
    ASSERT_TRUE(ScreenMatches(Rect(0, 5, 77, 5), asSet));
    const std::string hits = Hit(*view, 40, 6) + " " + Hit(*view, 47, 6) + " " + Hit(*view, 54, 6);
    EXPECT_EQ(hits, "DescCatapult@40,6 DescWalls@47,6 DescMarket@54,6");

    const struct {
        const char* what;
        void (*change)(CCastle&);
    } changes[] = {
        {"a catapult more", [](CCastle& c) { c.catapults = 3; }},
        {"walls torn down", [](CCastle& c) { c.fortifiedWalls = 0; }},
        {"a bank and a stone mine", [](CCastle& c) { c.buildings |= CCastle::kHasBank | CCastle::kHasStoneMine; }},
        {"the game left", [](CCastle&) { LeaveGameFlag = 1; }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        c.change(castle);
        view->Invalidate(UnsetRect, true);
        RunFrames(2);
        EXPECT_TRUE(ScreenMatches(Rect(0, 5, 77, 5), asSet));
        EXPECT_EQ(Hit(*view, 40, 6) + " " + Hit(*view, 47, 6) + " " + Hit(*view, 54, 6), hits);
    }

    // Set again, it shows the record as it is now: a catapult more (third picture), no walls.
    LeaveGameFlag = 0;
    view->SetCastle(&castle);
    RunFrames(2);
    EXPECT_TRUE(ScreenMatches(Rect(0, 5, 77, 5),
                              "PPPPPPPPPPPP......888888888888888....VVVVVVYYYYYYYKKKKKKKKK555555............."));
    view->ClearCastle();
    delete view;
}

TEST_F(CastleViewTest, NoCastleTextAndTheHintBubble)
{
    const std::string locale = "HintCaslNone=Nothing here\r\nNoCastle=No castle\r\nNoCastleInfo=Unknown\r\n";
    ASSERT_TRUE(CUIMgr::UseLocale(reinterpret_cast<const uint8_t*>(locale.data()), uint16_t(locale.size())));
    ASSERT_TRUE(CHintMgr::Init());
    auto* view = new CCastleView(nullptr, "CastleCtrl", true);
    ASSERT_NE(view->GetNoCastleText(), nullptr);
    EXPECT_EQ(view->GetNoCastleText()->GetText(), CString("No castle"));
    view->SetNoCastleText(CUIMgr::Translate("NoCastleInfo"));
    view->ClearCastle();
    EXPECT_EQ(view->GetNoCastleText()->GetText(), CString("Unknown"));
    Settle();
    CHintWnd* bubble = CHintMgr::GetHintWnd();
    ASSERT_NE(bubble, nullptr);
    // The pen-down shows the bubble until the next tap.
    Play({Wait(2), Tap(200, 300)});
    view->OnPenDown(Point(40, 6));
    EXPECT_EQ(Hint(*view), "Nothing here");
    EXPECT_EQ(bubble->GetView()->GetText(), CString("Nothing here"));
    CHintMgr::Done();
    CUIMgr::Done();
}
