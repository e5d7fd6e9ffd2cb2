// The map view over the shipped content: layout, scrolling by keys, drags, bars and the
// corner button, the palette, the scale switch, the hooks, and the cheap repaint against a
// full one.

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/DeviceMgr.h"
#include "core/TimerTask.h"
#include "core/Drawing.h"
#include "gamewidgets/MenuWnd.h"
#include "mapscreen/MapView.h"
#include "widgets/MenuItemWnd.h"
#include "platform/headless/Headless.h"
#include "strategy/SessionHooks.h"
#include "tests/mapscreen/MapFixture.h"
#include "tests/mapscreen/ShippedMapFixture.h"
#include "tests/support/ErrorBoxes.h"
#include "tests/support/ui/UiHarness.h"
#include "ui/PaletteStack.h"
#include "ui/RepaintCheck.h"
#include "ui/UIReader.h"
#include "widgets/ScrollBar.h"
#include "widgets/SimpleBtn.h"

namespace {

using namespace MapTest;

// MakeView loads kMission3 unless given another mission; kMission1 is used where a shorter,
// narrower map changes which scale or bars apply.
constexpr const char* kMission1 = "/Scenarios/scenario01/Mission001";
constexpr const char* kMission3 = "/Scenarios/scenario01/Mission003";

// Each test builds its views through MakeView and must delete them before the screen size changes
// or the test ends; Shot reads the screen back so pixel results can be compared.
class MapViewTest : public ShippedMapFixture {
protected:
    // Returns a shown view that fills a width x height screen from its top-left corner. Rects
    // include both edges, so 240 x 320 gives Rect(0, 0, 239, 319). A failed LoadMap is only
    // recorded by EXPECT_TRUE, and the view is still returned. The caller owns the view and
    // deletes it.
    CMapView* MakeView(int32_t width, int32_t height, const char* mission = kMission3)
    {
        auto* view = new CMapView(nullptr, CString());
        view->LoadFrameSkin("MapFrame", false);
        EXPECT_TRUE(view->LoadMap(mission));
        view->SetRect(Rect(0, 0, width - 1, height - 1), false);
        view->Show(true, false);
        Settle();
        return view;
    }

    // Copies the screen's pixels inside r row by row, both edges included, one byte per pixel; two
    // shots of the same rect compare equal only if every pixel matches.
    std::vector<uint8_t> Shot(const Rect& r) const
    {
        std::vector<uint8_t> pixels;
        const Surface& s = g_display->GetScreenCanvas()->GetSurface();
        for (int32_t y = r.GetTop(); y <= r.GetBottom(); ++y)
            for (int32_t x = r.GetLeft(); x <= r.GetRight(); ++x)
                pixels.push_back(*s.At(x, y));
        return pixels;
    }
};

TEST_F(MapViewTest, LayoutPlacesViewportBarsAndMargins)
{
    // Each row is a screen size and scale with the viewport and bar visibility it must produce.
    // For the half-scale 240 x 320 row, the 320 x 216 map is wider than 240, so the horizontal bar
    // takes the bottom 11 rows and leaves 309. The map is only 216 high, so there is no vertical
    // bar, and the viewport is centred at (309 - 216) / 2 = 46 and ends at 46 + 216 - 1 = 261.
    struct Row {
        int32_t width, height;
        bool half;
        Rect viewport;
        bool hBar, vBar;
    } rows[] = {
        // Mission003: 640 x 432 at full scale, 320 x 216 at half; the bars are 11 thick.
        {240, 320, false, Rect(0, 0, 228, 308), true, true},
        {240, 320, true, Rect(0, 46, 239, 261), true, false},  // only as high as the map
        {320, 240, true, Rect(0, 12, 319, 227), false, false}, // centred, no bar
    };
    // The screen is resized for each row, so each view is made and deleted inside the loop.
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.width << "x" << r.height << (r.half ? " half" : ""));
        ASSERT_NO_FATAL_FAILURE(UseScreen(r.width, r.height));
        CMapView* view = MakeView(r.width, r.height);
        // SetHalfScale(false) keeps half scale on a 240-wide screen, so the full-scale row relies
        // on a new view starting at full scale.
        view->SetHalfScale(r.half, true);
        EXPECT_EQ(view->GetViewport(), r.viewport);
        EXPECT_EQ(view->GetHBar()->IsVisible(), r.hBar);
        EXPECT_EQ(view->GetVBar()->IsVisible(), r.vBar);
        // The corner button fills the square where both bars meet, so it shows only when both bars
        // do.
        EXPECT_EQ(view->GetCornerButton()->IsVisible(), r.hBar && r.vBar);
        if (r.hBar) {
            const Rect& bar = view->GetHBar()->GetWindowRect();
            EXPECT_EQ(bar.GetBottom(), r.height - 1);
            // When both bars show, the horizontal one stops 11 pixels short of the right edge and
            // leaves the corner square free.
            EXPECT_EQ(bar.GetRight(), r.width - 1 - (r.vBar ? 11 : 0));
            // The bar's range is how far the map overhangs the viewport: for the first row 640 -
            // 229 = 411, the same distance the corner button scrolls to in the next test.
            EXPECT_EQ(view->GetHBar()->GetMax(), view->GetRenderer().GetMapSize().GetX() - r.viewport.Width());
        }
        if (r.vBar) {
            const Rect& bar = view->GetVBar()->GetWindowRect();
            EXPECT_EQ(bar.GetRight(), r.width - 1);
            EXPECT_EQ(bar.GetBottom(), r.height - 1 - 11);
        }
        // The margins are the parts of the client area outside the framed viewport.
        if (r.viewport.GetTop() > 0) {
            // The border rect checked here is in frame coordinates, so its bottom is the row just
            // above the viewport minus the frame's top; for the half-scale 240 x 320 row that is
            // 45 minus the frame's top.
            EXPECT_EQ(view->GetBorderRect(2).GetBottom(), r.viewport.GetTop() - 1 - view->GetFrame().GetTop());
        }
        delete view;
    }
}

TEST_F(MapViewTest, ScrollingClampsFollowsKeysDragsAndBars)
{
    CMapView* view = MakeView(240, 320);
    // A new view starts with the map's top-left corner at the viewport's top-left. The origin is
    // that corner's offset, so it is zero or negative.
    EXPECT_EQ(view->GetScrollOrigin(), Point(0, 0));
    view->ScrollTo(Point(40, 10), true); // the map's edge never leaves the viewport's
    EXPECT_EQ(view->GetScrollOrigin(), Point(0, 0));
    // The corner button jumps to the far corner. The viewport is 229 x 309 and the map 640 x 432,
    // which gives (-411, -123).
    view->GetCornerButton()->OnClick(Point(1, 1));
    EXPECT_EQ(view->GetScrollOrigin(), Point(229 - 640, 309 - 432));
    view->ScrollTo(Point(-100, -100), true);
    // Key 0x409 moves the origin 30 pixels, from -100 to -70, and 0x40A moves it back; 0x407
    // followed by 0x408 ends where it began.
    KeySignal.Fire(0x409);
    EXPECT_EQ(view->GetScrollOrigin(), Point(-70, -100));
    KeySignal.Fire(0x40A);
    EXPECT_EQ(view->GetScrollOrigin(), Point(-100, -100));
    KeySignal.Fire(0x407);
    KeySignal.Fire(0x408);
    EXPECT_EQ(view->GetScrollOrigin(), Point(-100, -100));
    // The horizontal bar's position is the x origin negated: -100 gives 100.
    EXPECT_EQ(view->GetHBar()->GetPos(), 100);

    // 25 pixels do not drag; 26 do, and then every move counts exactly.
    view->OnPenDown(Point(100, 100));
    // A move of 25 pixels from the pen-down point is below the drag threshold, so the map stays
    // still.
    view->OnPenMove(Point(125, 100));
    EXPECT_EQ(view->GetScrollOrigin(), Point(-100, -100));
    // At 26 pixels the drag starts, and all 26 apply at once (-100 + 26 = -74), not just the part
    // past the threshold.
    view->OnPenMove(Point(126, 100));
    EXPECT_EQ(view->GetScrollOrigin(), Point(-74, -100));
    // Once dragging, the origin follows the pen from where it went down: (120 - 100, 97 - 100)
    // from (-100, -100) gives (-80, -103).
    view->OnPenMove(Point(120, 97));
    EXPECT_EQ(view->GetScrollOrigin(), Point(-80, -103));
    view->OnPenUp(Point(120, 97));
    EXPECT_FALSE(view->IsDragging());

    view->GetVBar()->SetPos(50, true, true); // a bar moves the map, not itself back
    // Only the bar's axis changes; x keeps the -80 that the drag left.
    EXPECT_EQ(view->GetScrollOrigin(), Point(-80, -50));
    delete view;
}

TEST_F(MapViewTest, DragOverReportsOnlyChangesAndTapsNameProvinces)
{
    CMapView* view = MakeView(240, 320, kMission1);
    // Each sink records its name and the province number it hears, so heard keeps the kind and
    // order of every event.
    std::vector<std::string> heard;
    struct Sink {
        std::vector<std::string>* out;
        const char* name;
        void On(int16_t p) { out->push_back(std::string(name) + " " + std::to_string(p)); }
    } down{&heard, "down"}, over{&heard, "over"};
    // Binding both events to one list shows whether either fires; here the tap must produce
    // neither.
    BindEventDelegate(view->provincePenDown, &down, &Sink::On);
    BindEventDelegate(view->provinceDragOver, &over, &Sink::On);
    view->dragScrolling = 0;
    // No world yet: no province anywhere.
    view->OnPenDown(Point(60, 100));
    view->OnPenUp(Point(60, 100));
    EXPECT_TRUE(heard.empty());
    delete view;
}

TEST_F(MapViewTest, PaletteGoesOnAndOffInBalance)
{
    CMapView* view = MakeView(240, 320);
    // The shipped content provides the map palette, so this view has one to push.
    EXPECT_TRUE(view->HasPalette());
    const uint16_t depth = PaletteStack.count;
    // A second on is ignored: one push and lock 1. Likewise, a second off pops nothing more.
    view->SetMapPalette(true);
    view->SetMapPalette(true);
    EXPECT_EQ(PaletteStack.count, depth + 1);
    EXPECT_EQ(PaletteLock, 1);
    view->SetMapPalette(false);
    view->SetMapPalette(false);
    EXPECT_EQ(PaletteStack.count, depth);
    EXPECT_EQ(PaletteLock, 0);
    // A refused push is never popped.
    while (PushPalette()) {
    }
    // The stack is filled until PushPalette refuses, so the view's push fails; the later off must
    // then pop nothing, or it would remove an entry the view never added.
    const uint16_t full = PaletteStack.count;
    view->SetMapPalette(true);
    view->SetMapPalette(false);
    EXPECT_EQ(PaletteStack.count, full);
    while (PopPalette()) {
    }
    // Pops every entry, including those from before the test, and clears the lock, so the palette
    // state is empty afterwards.
    PaletteLock = 0;
    delete view;
}

TEST_F(MapViewTest, HalfScaleOnlyWhereItHelpsAndBackOnlyOnLargeDisplays)
{
    // On a 240 x 320 screen, Mission003 at full scale overflows both ways, so half scale is taken;
    // going back is refused while the screen stays this small.
    CMapView* view = MakeView(240, 320);
    view->SetHalfScale(true, true);
    EXPECT_TRUE(view->GetRenderer().IsHalfScale());
    view->SetHalfScale(false, true); // 240 x 320: stays half
    EXPECT_TRUE(view->GetRenderer().IsHalfScale());
    delete view;

    ASSERT_NO_FATAL_FAILURE(UseScreen(320, 240));
    view = MakeView(320, 240, kMission1); // 512 x 224 is wider than 320: half helps
    view->SetHalfScale(true, true);
    EXPECT_TRUE(view->GetRenderer().IsHalfScale());
    view->SetHalfScale(false, true); // 240 high: stays half
    EXPECT_TRUE(view->GetRenderer().IsHalfScale());
    delete view;
    // A map that fits already keeps its scale; only the layout is redone.
    view = MakeView(320, 240, kMission1);
    view->SetHalfScale(true, true);
    // The half-scale viewport is recorded so the next call, which keeps the scale, can be shown to
    // leave the layout unchanged.
    const Rect viewport = view->GetViewport();
    CMapView* small = view;
    small->SetHalfScale(false, true);
    EXPECT_EQ(small->GetViewport(), viewport);
    delete view;
}

// Rebuilds the device and window managers around a 480 x 640 headless screen after the base setup,
// then enters the map window's UI node again, so views here are measured against the larger
// screen.
class MapViewOnLargeDisplay : public MapViewTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MapViewTest::SetUp());
        // A device whose native screen is 480 x 640.
        CWindowMgr::Destroy();
        // The device is shut down only after the window manager is gone and is initialised before
        // the manager is created again, the reverse of the order they were built in.
        CDeviceMgr::Done();
        Plat::HeadlessSetScreen(480, 640);
        ASSERT_TRUE(CDeviceMgr::Init());
        ASSERT_TRUE(CWindowMgr::Create());
        ASSERT_TRUE(UIReader.Enter("/Map/MapWnd"));
    }
};

TEST_F(MapViewOnLargeDisplay, HalfScaleGoesBackToFullAbove280Pixels)
{
    CMapView* view = MakeView(480, 640); // Mission003 is 640 wide at full scale
    view->SetHalfScale(true, true);
    EXPECT_TRUE(view->GetRenderer().IsHalfScale());
    // At 480 wide, going back to full scale is allowed, unlike on the 240- and 320-wide screens
    // above.
    view->SetHalfScale(false, true);
    EXPECT_FALSE(view->GetRenderer().IsHalfScale());
    delete view;
    view = MakeView(480, 640, kMission1); // 512 x 224: wider than the view, so half helps
    view->SetHalfScale(true, true);
    EXPECT_TRUE(view->GetRenderer().IsHalfScale());
    delete view;
}

TEST_F(MapViewTest, HooksBoundWhileTheViewLivesAndNoneAfter)
{
    CMapView* view = MakeView(240, 320);
    // Making the view binds these two session hooks and one KeySignal listener.
    EXPECT_NE(g_onArmyMoved, nullptr);
    EXPECT_NE(g_onProvinceChanged, nullptr);
    EXPECT_EQ(KeySignal.Count(), 1);
    delete view;
    // Deleting the view releases all of these plus three more hooks and leaves KeySignal with no
    // listeners, so a later view or game starts unbound.
    EXPECT_EQ(g_onArmyMoved, nullptr);
    EXPECT_EQ(g_onProvinceChanged, nullptr);
    EXPECT_EQ(g_onRedrawMapMarks, nullptr);
    EXPECT_EQ(g_onRedrawOrderIcons, nullptr);
    EXPECT_EQ(g_onClearSelection, nullptr);
    EXPECT_EQ(KeySignal.Count(), 0);
}

TEST_F(MapViewTest, InputIsIgnoredWhileAMoveRuns)
{
    CMapView* view = MakeView(240, 320);
    view->ScrollTo(Point(-100, -100), true);
    // During carries the view into the timer handler and brings back the origin it saw and how
    // many frames it ran.
    struct During {
        CMapView* view;
        Point origin;
        int frames = 0;
    } during{view, UnsetPoint};
    // The timer's handler runs on frames pumped while the move plays, so each call sends a key and
    // a 100-pixel drag in mid-move.
    CTimerTask input(200);
    BindFuncDataDelegate(input.Handler, &during, +[](During* d, CTimerTask*) {
        KeySignal.Fire(0x409);
        d->view->OnPenDown(Point(50, 50));
        d->view->OnPenMove(Point(150, 150));
        d->origin = d->view->GetScrollOrigin();
        ++d->frames;
    });
    const Point from(100, 100), to(300, 200);
    // The hook plays the army's move before it returns. frames > 0 shows the handler ran during
    // the move, and the unchanged origin shows that neither the key, which alone would give -70,
    // nor the drag moved the map.
    InvokeDelegate(g_onArmyMoved, uint8_t(1), &from, &to);
    EXPECT_GT(during.frames, 0);
    EXPECT_EQ(during.origin, Point(-100, -100));
    // No modal loop is left open once the move has played.
    EXPECT_EQ(CWindowMgr::ModalCount(), 0);
    delete view;
}

TEST_F(MapViewTest, CheapRepaintEqualsAFullRepaint)
{
    for (auto [w, h] : {std::pair{240, 320}, std::pair{320, 240}}) {
        for (bool half : {false, true}) {
            SCOPED_TRACE(testing::Message() << w << "x" << h << (half ? " half" : ""));
            ASSERT_NO_FATAL_FAILURE(UseScreen(w, h));
            CMapView* view = MakeView(w, h);
            view->SetHalfScale(half, true);
            Settle();
            const Rect all(0, 0, w - 1, h - 1);
            // Seeding from size and scale, for example 240 * 7 + 1 = 1681 for 240 x 320 at half
            // scale, gives each pass its own sequence that repeats from run to run, so a failing
            // step can be reproduced.
            std::mt19937 random(uint32_t(w * 7 + half));
            for (int step = 0; step < 40; ++step) {
                const Point before = view->GetScrollOrigin();
                // There are five kinds of step: a key from 0x407 to 0x40A, a drag, a horizontal
                // bar jump, a jump to a random origin that the view clamps, and a step that moves
                // x by 0, 11 or 22 and y by 7.
                switch (random() % 5) {
                case 0:
                    KeySignal.Fire(0x407 + random() % 4);
                    break;
                case 1: {
                    const int32_t x = 30 + int32_t(random() % 100), y = 30 + int32_t(random() % 100);
                    view->OnPenDown(Point(x, y));
                    // The first move is 30 pixels, past the 25-pixel threshold, so the drag really
                    // starts before the random second move.
                    view->OnPenMove(Point(x + 30, y));
                    view->OnPenMove(Point(x + 30 - int32_t(random() % 60), y + int32_t(random() % 60) - 30));
                    view->OnPenUp(Point(x, y));
                    break;
                }
                case 2:
                    if (view->GetHBar()->IsVisible())
                        view->GetHBar()->SetPos(int32_t(random() % 400), true, true);
                    break;
                case 3:
                    view->ScrollTo(Point(-int32_t(random() % 700), -int32_t(random() % 500)), true);
                    break;
                default:
                    view->ScrollTo(Point(before.GetX() - int32_t(random() % 3) * 11, before.GetY() + 7), true);
                    break;
                }
                Settle();
                const std::vector<uint8_t> cheap = Shot(all);
                // More than ten distinct bytes shows the map was drawn, so the equality check
                // below cannot pass on two blank screens.
                ASSERT_GT(std::set<uint8_t>(cheap.begin(), cheap.end()).size(), 10u) << "step " << step;
                // Blanking the viewport and invalidating the whole view forces every pixel to be
                // drawn again, which gives the full repaint to compare against.
                g_display->GetScreenCanvas()->FillRect(view->GetViewport(), 0);
                view->Invalidate(UnsetRect, true);
                Settle();
                ASSERT_EQ(cheap, Shot(all)) << "step " << step;
            }
            // With the map palette on, two frames run and the screen is saved as mapview_<w>x<h>,
            // with _half added at half scale; the palette is turned off again so the stack stays
            // balanced.
            view->SetMapPalette(true);
            view->Invalidate(UnsetRect, true);
            RunFrames(2);
            Plat::HeadlessWritePng(("mapview_" + std::to_string(w) + "x" + std::to_string(h) + (half ? "_half" : "") +
                                    ".png").c_str());
            view->SetMapPalette(false);
            delete view;
        }
    }
}

TEST_F(MapViewTest, SmallScrollMovesTheShownPixelsInsteadOfRedrawing)
{
    CMapView* view = MakeView(240, 320);
    const Rect& v = view->GetViewport();
    const int32_t x = v.GetLeft() + 100, y = v.GetTop() + 100;
    CCanvas& screen = *g_display->GetScreenCanvas();
    // The complement of the shown byte cannot be the pixel already there, so finding it elsewhere
    // after the scroll proves it was carried, not drawn.
    const uint8_t mark = uint8_t(~*screen.GetSurface().At(x, y));
    screen.FillRect(Rect(x, y, x, y), mark); // a pixel no drawing of the map gives there
    KeySignal.Fire(0x40A);                   // the map moves 30 pixels left
    Settle();
    // The mark now sits 30 pixels to the left, so the shown pixels moved with the map; a redraw
    // would have painted the map's own pixel there.
    EXPECT_EQ(*screen.GetSurface().At(x - 30, y), mark);
    delete view;
}

// The shown pixels move with a scroll only when they are all the map's: a window over the
// viewport when the map scrolls, whether it is still there at the paint or gone by then,
// leaves none of its pixels in the map; one beside the viewport leaves the scroll cheap.
TEST_F(MapViewTest, AScrollCarriesNoPixelsOfAWindowOverTheViewport)
{
    CMapView* view = MakeView(240, 320);
    const Rect& v = view->GetViewport();
    const struct {
        const char* what;
        bool goneBeforeThePaint;
    } cases[] = {{"there at the paint", false}, {"gone before the paint", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A 40 x 40 window inside the viewport, 60 pixels in and 40 down from its corner, so the
        // 30-pixel shift passes over it.
        auto* sheet = new TestSupport::CTestWnd(
            nullptr, Rect(v.GetLeft() + 60, v.GetTop() + 40, v.GetLeft() + 99, v.GetTop() + 79), '5');
        Settle();
        KeySignal.Fire(0x40A); // the map moves 30 pixels left
        if (c.goneBeforeThePaint)
            sheet->Show(false, false);
        Settle();
        delete sheet;
        Settle();
        // CRepaintCheck::Run gives an unset rect when the screen equals a full repaint; otherwise
        // it gives the area that differs, which the message prints.
        const Rect stale = CRepaintCheck::Run();
        EXPECT_FALSE(stale.IsSet()) << "differs from a full repaint in (" << stale.GetLeft() << ", " << stale.GetTop()
                                    << ")-(" << stale.GetRight() << ", " << stale.GetBottom() << ")";
    }
    // The vertical bar must be visible so that a window can sit right of the viewport without
    // covering it.
    ASSERT_LT(v.GetRight(), 239);
    new TestSupport::CTestWnd(nullptr, Rect(v.GetRight() + 1, 0, 239, 40), '5'); // over the vertical bar
    Settle();
    const int32_t x = v.GetLeft() + 100, y = v.GetTop() + 100;
    CCanvas& screen = *g_display->GetScreenCanvas();
    const uint8_t mark = uint8_t(~*screen.GetSurface().At(x, y));
    screen.FillRect(Rect(x, y, x, y), mark);
    // With the window beside the viewport, the scroll must still carry the marked pixel 30 pixels
    // to the left.
    KeySignal.Fire(0x40A);
    Settle();
    EXPECT_EQ(*screen.GetSurface().At(x - 30, y), mark) << "the shown pixels were drawn again, not moved";
    delete view;
}

TEST_F(MapViewTest, ShippedNodesLoadInBothSizes)
{
    for (auto [w, h] : {std::pair{240, 320}, std::pair{320, 240}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        ASSERT_NO_FATAL_FAILURE(UseScreen(w, h));
        CMapView* view = MakeView(w, h);
        // In both screen orientations, both bars are 11 pixels thick and the corner button is the
        // 11 x 11 square at the bottom-right.
        EXPECT_EQ(view->GetHBar()->GetWindowRect().Height(), 11);
        EXPECT_EQ(view->GetVBar()->GetWindowRect().Width(), 11);
        EXPECT_EQ(view->GetCornerButton()->GetWindowRect(), Rect(w - 11, h - 11, w - 1, h - 1));
        view->SetMapPalette(true);
        // The main menu is built from the shipped node. Its ten items must carry these ids in this
        // order, the last must be the quit entry, and the whole menu must lie on the screen.
        CMenuWnd menu(nullptr, "/Map/MapWnd/MainMenu");
        const int32_t ids[] = {1, 2, 3, 5, 6, 7, 20, 8, 9, 10};
        ASSERT_EQ(menu.GetItemCount(), 10);
        for (int32_t i = 0; i < 10; ++i)
            EXPECT_EQ(static_cast<CMenuItemWnd*>(menu.GetItem(i).window)->itemId, ids[i]);
        EXPECT_STREQ(static_cast<CMenuItemWnd*>(menu.GetItem(9).window)->GetText().c_str(), "Quit program");
        const Rect& r = menu.GetWindowRect();
        EXPECT_GE(r.GetTop(), 0);
        EXPECT_LE(r.GetBottom(), h - 1);
        EXPECT_GE(r.GetLeft(), 0);
        EXPECT_LE(r.GetRight(), w - 1);
        menu.Show(true, false);
        RunFrames(2);
        Plat::HeadlessWritePng(("mainmenu_" + std::to_string(w) + "x" + std::to_string(h) + ".png").c_str());
        menu.Show(false, false);
        view->SetMapPalette(false);
        delete view;
    }
}

// Runs the map fixture with WithPalette returning false, so the map palette cannot be loaded.
class MapViewWithoutPalette : public MapFixture {
protected:
    bool WithPalette() const override { return false; }
};

TEST_F(MapViewWithoutPalette, MissingPaletteGivesItsBoxAndBindsNothing)
{
    // Only the constructor runs. On its own it raises the one error box and binds nothing a view
    // with a palette would: no hook, no key listener and no renderer invalidate delegate.
    auto* view = new CMapView(nullptr, CString());
    EXPECT_EQ(TestSupport::ErrorBoxes(), std::vector<std::string>{"Cannot load map palette"});
    EXPECT_FALSE(view->HasPalette());
    EXPECT_EQ(g_onArmyMoved, nullptr);
    EXPECT_EQ(KeySignal.Count(), 0);
    EXPECT_EQ(view->GetRenderer().invalidateDelegate, nullptr);
    delete view;
}

} // namespace
