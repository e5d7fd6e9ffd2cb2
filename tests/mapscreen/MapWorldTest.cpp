// The renderer over a shipped mission with its world: every province shows its owner's
// colours at both scales, castles carry their icons, and the flag stands where the human
// player's army is.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/ResourceLoads.h"
#include "mapscreen/MapRenderer.h"
#include "mapscreen/MapView.h"
#include "platform/headless/Headless.h"
#include "core/PreferencesMgr.h"
#include "strategy/GameSession.h"
#include "strategy/PlayerCtl.h"
#include "tests/mapscreen/ShippedMapFixture.h"
#include "world/Player.h"
#include "world/Province.h"
#include "world/Squad.h"
#include "world/UnitMgr.h"

namespace {

// Fixture that adds a world over the shipped-map fixture: unit types loaded, a new world with the
// first mission loaded, and controllers assigned with one human, so each test starts with a human
// current player.
class MapWorldTest : public MapTest::ShippedMapFixture {
protected:
    void SetUp() override
    {
        // The base comes first because it copies the packs and sets the data directory; if it
        // fails, SetUp stops here before anything is loaded.
        ASSERT_NO_FATAL_FAILURE(ShippedMapFixture::SetUp());
        CUnitMgr::Load();
        CGameSession::NewWorld(0);
        ASSERT_TRUE(CGameSession::LoadMission("/Scenarios/scenario01/Mission001"));
        NewGameOptions options;
        options.humans = 1;
        // One human; the tests below expect the current player to be that human (a flag on its
        // turn, action icons) and player index 1 to be a computer.
        CGameSession::AssignControllers(options);
    }
    void TearDown() override
    {
        // HumanTurnShown is a global that two tests set to 1; clearing it first keeps it from
        // carrying into the next test, and the rest undoes SetUp in reverse order.
        HumanTurnShown = 0;
        CGameSession::EndGame();
        CUnitMgr::Release();
        ShippedMapFixture::TearDown();
    }
};

TEST_F(MapWorldTest, EveryProvinceShowsItsOwnersRampAtBothScales)
{
    CMapRenderer renderer{"/Scenarios/scenario01/Mission001"};
    ASSERT_TRUE(renderer.IsLoaded());
    ASSERT_GT(g_world->GetProvinceCount(), 1);
    // The same renderer is drawn at both scales by switching SetHalfScale; the trace tags each
    // failure with its scale.
    for (bool half : {false, true}) {
        SCOPED_TRACE(half ? "half" : "full");
        renderer.SetHalfScale(half);
        const Point size = renderer.GetMapSize();
        CCanvas canvas;
        ASSERT_TRUE(canvas.Create(size.GetX(), size.GetY(), kScreenPixelFormat));
        renderer.Draw(canvas);
        // The colour most pixels of a province show is its plain interior.
        std::map<int16_t, std::map<uint8_t, int>> seen;
        for (int32_t y = 0; y < size.GetY(); ++y)
            for (int32_t x = 0; x < size.GetX(); ++x) {
                // A negative index means the pixel belongs to no province, so it is skipped.
                const int16_t p = renderer.ProvinceAt(Point(x, y));
                if (p >= 0)
                    ++seen[p][*canvas.GetSurface().At(x, y)];
            }
        // Each province must own at least one pixel at this scale, or it would be missing from the
        // map.
        EXPECT_EQ(int32_t(seen.size()), g_world->GetProvinceCount());
        for (const auto& [province, colours] : seen) {
            uint8_t most = 0;
            int count = 0;
            // Finds the most frequent colour; only a strictly larger count replaces it, so on a
            // tie the lower colour (the map's first) wins.
            for (auto [colour, n] : colours)
                if (n > count) {
                    most = colour;
                    count = n;
                }
            const int32_t owner = g_world->OwnerColour(province);
            // The expected interior index comes from the owner's colour, e.g. owner colour 2 gives
            // 128 + 16 + 4 = 148.
            EXPECT_EQ(most, 128 + 8 * owner + 4) << "province " << province;
        }
        // Castles carry the icon of the scale.
        for (int32_t i = 0; i < g_world->GetProvinceCount(); ++i) {
            const CProvince& p = *g_world->GetProvince(i);
            const uint8_t sprite = renderer.CastleSprite(p);
            if (!p.castled) {
                EXPECT_EQ(sprite, CMapRenderer::kNoSprite);
                continue;
            }
            const bool capital = p.castle.capital != 0;
            // One of four icons, chosen by scale first and capital second.
            EXPECT_EQ(sprite, half ? (capital ? CMapRenderer::kMiniCapital : CMapRenderer::kMiniCastle)
                                   : (capital ? CMapRenderer::kCapital : CMapRenderer::kCastle));
        }
    }
}

TEST_F(MapWorldTest, FlagStandsOnlyOnTheHumanPlayersArmyProvinceDuringItsTurn)
{
    CMapRenderer renderer{"/Scenarios/scenario01/Mission001"};
    const CPlayer* player = GetCurrentPlayer();
    ASSERT_NE(player, nullptr);
    // The army location must be a valid index before GetProvince is called with it.
    ASSERT_LT(player->armyLocation, g_world->GetProvinceCount());
    ASSERT_GE(player->armyLocation, 0);
    const CProvince& home = *g_world->GetProvince(player->armyLocation);
    // HumanTurnShown is still 0 here, so even the human's army province shows no flag.
    EXPECT_EQ(renderer.FlagSprite(home), CMapRenderer::kNoSprite); // not a human turn on the map
    HumanTurnShown = 1;
    // The flag sprite is offset by the player's colour, e.g. colour 3 gives kFlag1 + 3.
    EXPECT_EQ(renderer.FlagSprite(home), CMapRenderer::kFlag1 + player->colour);
    // Only the army province carries a flag; every other province must show none.
    for (int32_t i = 0; i < g_world->GetProvinceCount(); ++i)
        if (i != player->armyLocation) {
            EXPECT_EQ(renderer.FlagSprite(*g_world->GetProvince(i)), CMapRenderer::kNoSprite);
        }
}

// The recruit count lies on the opaque pixels of the pictures under it, so that repainting
// the picture's rectangle repaints all of it, at both scales (recruit mode keeps the half
// scale on the handheld's screens): counts below 100 in the first font, from 100 in the
// second, up to the largest a player can order into one province (all 24 provinces of Four
// Banners ordering a type of 10 a purchase, 240; its digits are as wide as any).
TEST_F(MapWorldTest, RecruitCountsLieInsideTheirPictures)
{
    // 99 and 100 sit on each side of the font switch, and 240 is the largest count named above.
    const int32_t counts[] = {1, 12, 99, 100, 240};
    const CPlayer* player = GetCurrentPlayer();
    ASSERT_NE(player, nullptr);
    CProvince& home = *g_world->GetProvince(player->armyLocation);
    // The count is drawn for the first garrison squad, so the home province needs at least one.
    ASSERT_GT(home.garrison.GetCount(), 0);
    for (auto [w, h] : {std::pair{240, 320}, std::pair{320, 240}})
        for (bool half : {false, true}) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + (half ? " half" : " full"));
            ASSERT_NO_FATAL_FAILURE(UseScreen(w, h));
            // The renderer is built inside the loop, after UseScreen has switched the display and
            // UI set.
            CMapRenderer renderer{"/Scenarios/scenario01/Mission001"};
            ASSERT_TRUE(renderer.IsLoaded());
            renderer.SetHalfScale(half);
            const Point size = renderer.GetMapSize();
            // At half scale the army point is halved by shifting, e.g. (101, 57) becomes (50, 28).
            const Point army = half ? Point(home.GetArmyPoint().GetX() >> 1, home.GetArmyPoint().GetY() >> 1)
                                    : home.GetArmyPoint();
            // An ASSERT inside the lambda only returns from the lambda, so each call is wrapped in
            // ASSERT_NO_FATAL_FAILURE.
            auto draw = [&](CCanvas& canvas) {
                ASSERT_TRUE(canvas.Create(size.GetX(), size.GetY(), kScreenPixelFormat));
                renderer.Draw(canvas);
            };
            CCanvas without;
            // The baseline frame has no recruit marks; each count is compared against it pixel by
            // pixel.
            renderer.ShowRecruitMarks(false, 0);
            ASSERT_NO_FATAL_FAILURE(draw(without));
            // The pixels each picture covers at the army point, found by drawing it over two colours.
            std::vector<std::vector<bool>> covers;
            for (const char* name : {"RecrArmyCount", "RecrArmyCntR"}) {
                ImageData image;
                ASSERT_TRUE(LoadImageRes(CString("/Images/Map/") + name, image)) << name;
                std::vector<bool> mask(size_t(size.GetX() * size.GetY()), false);
                // A pixel that the image paints in the background's own colour shows up in the
                // other pass, so the union of both passes marks every opaque pixel while
                // transparent ones match both times.
                for (uint8_t background : {0, 255}) {
                    CCanvas canvas;
                    ASSERT_TRUE(canvas.Create(size.GetX(), size.GetY(), kScreenPixelFormat));
                    canvas.FillRect(Rect(0, 0, size.GetX() - 1, size.GetY() - 1), background);
                    canvas.DrawImage(army.GetX(), army.GetY(), image);
                    for (int32_t y = 0; y < size.GetY(); ++y)
                        for (int32_t x = 0; x < size.GetX(); ++x)
                            if (*canvas.GetSurface().At(x, y) != background)
                                mask[size_t(y * size.GetX() + x)] = true;
                }
                covers.push_back(mask);
            }
            renderer.ShowRecruitMarks(true, 0);
            for (int32_t n : counts) {
                SCOPED_TRACE(std::string("+") + std::to_string(n));
                home.garrison.GetAt(0)->recruits = n;
                CCanvas with;
                ASSERT_NO_FATAL_FAILURE(draw(with));
                int32_t changed = 0;
                std::string outside;
                for (int32_t y = 0; y < size.GetY(); ++y)
                    for (int32_t x = 0; x < size.GetX(); ++x) {
                        if (*with.GetSurface().At(x, y) == *without.GetSurface().At(x, y))
                            continue;
                        ++changed;
                        const size_t at = size_t(y * size.GetX() + x);
                        // A changed pixel counts as outside unless both pictures cover it; offsets
                        // are taken from the army point, and the list stops growing past 200
                        // characters to keep the message short.
                        if ((!covers[0][at] || !covers[1][at]) && outside.size() < 200)
                            outside += " (" + std::to_string(x - army.GetX()) + ", " + std::to_string(y - army.GetY()) + ")";
                    }
                // Some pixel must change, or the count was never drawn and the outside check would
                // pass trivially.
                EXPECT_GT(changed, 0);
                EXPECT_EQ(outside, "") << "count pixels off the picture, from the army point";
            }
            // Sets the squad's recruits back to zero before the next screen size and scale.
            home.garrison.GetAt(0)->recruits = 0;
        }
}

// Writes one PNG per screen size and scale; the test fails only if a PNG cannot be written.
TEST_F(MapWorldTest, ShotsOfTheMissionAtBothScales)
{
    HumanTurnShown = 1;
    for (auto [w, h] : {std::pair{240, 320}, std::pair{320, 240}}) {
        ASSERT_NO_FATAL_FAILURE(UseScreen(w, h));
        // A new view is created for each screen, because UseScreen destroys and rebuilds the
        // window tree.
        auto* view = new CMapView(nullptr, CString());
        view->LoadFrameSkin("MapFrame", false);
        ASSERT_TRUE(view->LoadMap("/Scenarios/scenario01/Mission001"));
        view->SetRect(Rect(0, 0, w - 1, h - 1), false);
        view->Show(true, false);
        view->SetMapPalette(true);
        view->Select(g_world->GetPlayer(0)->capital);
        // Delivers one blink tick by hand, passing the renderer its own timer, before any shot is
        // taken.
        view->GetRenderer().OnBlinkTimer(view->GetRenderer().GetBlinkTimer());
        for (bool half : {false, true}) {
            view->SetHalfScale(half, true);
            // Two frames let the view redraw at the new scale before the screen is written.
            RunFrames(2);
            EXPECT_TRUE(Plat::HeadlessWritePng(("mission1_" + std::to_string(w) + "x" + std::to_string(h) +
                                                (half ? "_half" : "") + ".png")
                                                   .c_str()));
        }
        view->SetMapPalette(false);
        delete view;
    }
}

} // namespace

namespace {

TEST_F(MapWorldTest, OrderIconsOnlyForTheSelectionWithOwnMarkersAndNoneForComputers)
{
    CMapRenderer renderer{"/Scenarios/scenario01/Mission001"};
    ASSERT_NE(GetCurrentPlayerCtl(), nullptr);
    ASSERT_TRUE(GetCurrentPlayerCtl()->ShowsActionIcons());
    // With own markers only and province 0 selected, every other province must show no order icon;
    // province 0 itself is not checked.
    Prefs.OwnMarkersOnly = 1;
    SelectedProvince = 0;
    for (int32_t i = 1; i < g_world->GetProvinceCount(); ++i)
        EXPECT_EQ(renderer.OrderIconSprite(*g_world->GetProvince(i)), CMapRenderer::kNoSprite) << i;
    Prefs.OwnMarkersOnly = 0;
    int32_t shown = 0;
    for (int32_t i = 0; i < g_world->GetProvinceCount(); ++i) {
        const CProvince& p = *g_world->GetProvince(i);
        // With the preference off, each province's icon must be the sprite for the action the
        // human controller offers there.
        EXPECT_EQ(renderer.OrderIconSprite(p), CMapRenderer::OrderSpriteOf(GetCurrentPlayerCtl()->ActionKindFor(&p)));
        shown += renderer.OrderIconSprite(p) != CMapRenderer::kNoSprite;
    }
    EXPECT_GT(shown, 0); // the army's neighbours can be moved to or attacked
    // The switch must succeed; afterwards the current player is a computer, whose provinces show
    // no icons at all.
    ASSERT_TRUE(g_world->SetCurrentPlayerIndex(1)); // a computer player shows none
    for (int32_t i = 0; i < g_world->GetProvinceCount(); ++i)
        EXPECT_EQ(renderer.OrderIconSprite(*g_world->GetProvince(i)), CMapRenderer::kNoSprite);
}

TEST_F(MapWorldTest, ViewReportsProvincesUnderTapsAndDragOverOnChangeOnly)
{
    auto* view = new CMapView(nullptr, CString());
    ASSERT_TRUE(view->LoadMap("/Scenarios/scenario01/Mission001"));
    view->SetRect(Rect(0, 0, 239, 319), false);
    view->Show(true, false);
    std::vector<std::string> heard;
    // Each sink writes its name and the province into one shared list, so the order of all four
    // events is checked together.
    struct Sink {
        std::vector<std::string>* out;
        const char* name;
        void On(int16_t p) { out->push_back(std::string(name) + " " + std::to_string(p)); }
    } down{&heard, "down"}, up{&heard, "up"}, over{&heard, "over"}, twice{&heard, "double"};
    BindEventDelegate(view->provincePenDown, &down, &Sink::On);
    BindEventDelegate(view->provincePenUp, &up, &Sink::On);
    BindEventDelegate(view->provinceDragOver, &over, &Sink::On);
    BindEventDelegate(view->provinceDoubleTap, &twice, &Sink::On);
    // Two province points a few pixels apart in window coordinates.
    const Rect& v = view->GetViewport();
    // Scans the viewport in steps of 4 pixels using renderer coordinates and returns the first hit
    // in window coordinates, or UnsetPoint if none is found.
    auto windowPoint = [&](int32_t province) {
        for (int32_t y = 0; y < v.Height(); y += 4)
            for (int32_t x = 0; x < v.Width(); x += 4)
                if (view->GetRenderer().ProvinceAt(Point(x, y)) == province)
                    return Point(v.GetLeft() + x, v.GetTop() + y);
        return UnsetPoint;
    };
    // The first row of the viewport that crosses two provinces (the land has a coast).
    int16_t a = -1, b = -1;
    // Takes the first row that holds two different provinces; a is reset on each row, and the p
    // declared in the if's initializer is also seen by the else branch.
    for (int32_t y = 0; y < v.Height() && b < 0; y += 4) {
        a = -1;
        for (int32_t x = 0; x < v.Width() && b < 0; x += 4)
            if (int16_t p = view->GetRenderer().ProvinceAt(Point(x, y)); p >= 0 && a < 0)
                a = p;
            else if (p >= 0 && p != a)
                b = p;
    }
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    const Point pa = windowPoint(a), pb = windowPoint(b);
    view->dragScrolling = 0;
    view->OnPenDown(pa);
    EXPECT_TRUE(view->IsBlinkPaused()); // no blinking under the pen
    // The small moves inside a and inside b add no events; only the step from a to b reports a
    // second "over".
    view->OnPenMove(Point(pa.GetX() + 1, pa.GetY()));
    view->OnPenMove(pb);
    view->OnPenMove(Point(pb.GetX(), pb.GetY() + 1));
    view->OnPenUp(pb);
    EXPECT_FALSE(view->IsBlinkPaused());
    view->OnDoubleClick(pb);
    // A single "over" per province, with the press on a and the release and double tap on b.
    const std::vector<std::string> expected = {"down " + std::to_string(a), "over " + std::to_string(a),
                                               "over " + std::to_string(b), "up " + std::to_string(b),
                                               "double " + std::to_string(b)};
    EXPECT_EQ(heard, expected);
    delete view;
}

} // namespace
