// The map renderer over hand-built maps: geometry, hit test, the checks a damaged map fails,
// textures, the pixel rule inside the sprite walk, blinking and the move animation.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "core/Core.h"
#include "core/Drawing.h"
#include "core/PreferencesMgr.h"
#include "mapscreen/MapRenderer.h"
#include "platform/headless/Headless.h"
#include "strategy/GameSession.h"
#include "strategy/SessionHooks.h"
#include "tests/mapscreen/MapFixture.h"
#include "tests/support/ErrorBoxes.h"
#include "ui/WindowMgr.h"
#include "world/Player.h"
#include "world/Squad.h"
#include "world/UnitType.h"

namespace {

using namespace MapTest;

// Fixture that adds hand-built missions to the packs before each test. The regular maps check
// geometry; the "Bad/" maps each carry one fault that LoadMap must reject.
class MapRendererTest : public MapFixture {
protected:
    // Every mission takes a map description, the full-scale strips and the half-scale strips. The
    // half strips are half as wide and half as high as the full ones, as in 4x8 against 2x4.
    void AddItems(Items& items) const override
    {
        // Geometry: (width, N) -> strips of 2^sx and 2^(sx-1).
        AddMission(items, "Missions/W12N3", MapData(12, 8, {Column{Cell{}}, Column{Cell{}}, Column{Cell{}}}),
                   {Plain(4, 8, 0), Plain(4, 8, 0), Plain(4, 8, 0)}, {Plain(2, 4, 0), Plain(2, 4, 0), Plain(2, 4, 0)});
        // Four columns of 16-pixel strips make 64 = 4 x 2^4, so the column shift comes out as 4.
        AddMission(items, "Missions/W64N4", MapData(64, 8, std::vector<Column>(4, Column{Cell{}})),
                   std::vector<Sprites::Picture>(4, Plain(16, 8, 0)), std::vector<Sprites::Picture>(4, Plain(8, 4, 0)));
        // Damaged maps, one fault each.
        const std::vector<Sprites::Picture> full = {FullStrip0(), FullStrip1()};
        // The half-scale strips are derived from the full ones, so each damaged map differs from
        // the good fixture only in its one fault.
        const std::vector<Sprites::Picture> half = {Halve(full[0]), Halve(full[1])};
        // Every damaged map below starts from a copy of these columns, so only the named change
        // separates it from the fixture.
        auto columns = FixtureColumns();
        // Neither columns nor strips: the map has nothing to be built from.
        AddMission(items, "Bad/NoColumns", MapData(16, 130, {}), {}, {});
        AddMission(items, "Bad/WidthNotAboveN", MapData(2, 130, columns), full, half);
        AddMission(items, "Bad/WrongStripWidth", MapData(32, 130, columns), full, half);
        AddMission(items, "Bad/Transparent", MapData(16, 130, columns), full, half, true);
        AddMission(items, "Bad/TooFewCells", MapData(16, 130, {Column{Cell{}}, Column{Cell{}}}), full, half);
        // Slots 2 to 31 are pushed onto the first cell's list, on top of the entries the cell
        // already has.
        auto many = columns;
        for (int s = 2; s < 32; ++s)
            many[0][0].entries.push_back({uint8_t(s), 0});
        AddMission(items, "Bad/ThirtyTwoSlots", MapData(16, 130, many), full, half);
        // A cell entry naming slot 31, which in the province checks below stands for sea.
        auto slot31 = columns;
        slot31[0][0].entries.push_back({31, 0});
        AddMission(items, "Bad/Slot31", MapData(16, 130, slot31), full, half);
        auto twice = columns;
        // Slot 1 is listed a second time, now for province 2, so one slot names two provinces.
        twice[0][0].entries.push_back({1, 2});
        AddMission(items, "Bad/SlotTwice", MapData(16, 130, twice), full, half);
        auto province = columns;
        // The cell's first entry points at province 100.
        province[0][0].entries[0].second = 100;
        AddMission(items, "Bad/Province100", MapData(16, 130, province), full, half);
        // Only the first half strip is given, so one column has no half-scale picture.
        AddMission(items, "Bad/NoHalfStrip", MapData(16, 130, columns), full, {half[0]});
        // The description is cut to its first 9 bytes.
        AddMission(items, "Bad/Short", MapData(16, 130, columns).substr(0, 9), full, half);
        // A width of 4096 over two columns, with no strips at all.
        AddMission(items, "Bad/TooWide", MapData(4096, 130, {columns[0], columns[1]}), {}, {});
        // Fine at full scale, but the half-scale strips are higher than a coordinate reaches.
        const std::vector<Column> tall(2, Column(33, Cell{}));
        // Two columns of 33 cells, with half-scale strips 2100 rows high filled with slot 31.
        AddMission(items, "Bad/HalfTooHigh", MapData(16, 130, tall), full,
                   {Plain(4, 2100, Code(31, 0)), Plain(4, 2100, Code(31, 0))});
        // Strip 1 is lower than strip 0, which gives the map its height.
        AddMission(items, "Missions/ShortStrip", MapData(16, 130, columns),
                   {full[0], Picture(8, 100, [](int, int) { return Code(0, 0); })}, half);
    }
};

// For each map, the column shift and both sizes must match, and SetHalfScale must move the shift
// and the reported map size between them.
TEST_F(MapRendererTest, GeometryFollowsWidthAndColumnCount)
{
    struct Row {
        const char* path;
        int32_t sx;
        Point full, half;
    } rows[] = {
        {"/Missions/Fixture", 3, {16, 130}, {8, 65}},
        {"/Missions/W12N3", 2, {12, 8}, {6, 4}},
        {"/Missions/W64N4", 4, {64, 8}, {32, 4}}, // W = N x 2^k
    };
    // One renderer loads each map in turn, so each LoadMap must fully replace the state left by
    // the previous one.
    CMapRenderer renderer{CString()};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.path);
        ASSERT_TRUE(renderer.LoadMap(r.path));
        // In the fixture's row, shift 3 gives strips of 8, and 2 columns of 8 give the width of
        // 16. Half scale drops the shift to 2 and halves both sides, so 130 becomes 65.
        EXPECT_EQ(renderer.GetColumnShift(), r.sx);
        EXPECT_EQ(renderer.GetFullSize(), r.full);
        EXPECT_EQ(renderer.GetHalfSize(), r.half);
        EXPECT_EQ(renderer.GetMapSize(), r.full);
        renderer.SetHalfScale(true);
        EXPECT_EQ(renderer.GetColumnShift(), r.sx - 1);
        EXPECT_EQ(renderer.GetMapSize(), r.half);
        // Full scale is restored so that the next row starts from the same state.
        renderer.SetHalfScale(false);
    }
}

// Each pixel's slot is looked up in the cell table of the column under it. The same points are
// checked at both scales, because half scale moves a point into other columns and cells.
TEST_F(MapRendererTest, ProvinceAtReadsTheCellTableOfThePixelsSlot)
{
    CMapRenderer renderer{CString()};
    // With no map loaded, any point gives -1.
    EXPECT_EQ(renderer.ProvinceAt(Point(1, 1)), -1); // nothing loaded
    ASSERT_TRUE(renderer.LoadMap("/Missions/Fixture"));
    struct Row {
        Point p;
        int16_t full, half;
    } rows[] = {
        {{1, 1}, 0, 0},      // slot 0 of column 0
        {{5, 1}, 1, 3},      // slot 1 there; at half scale (5, 1) is column 1's slot 2
        {{3, 1}, 0, 1},      // a border pixel belongs to its slot
        {{1, 5}, -1, 0},     // sea: slot 31 (at half scale row 5 is land)
        {{1, 129}, 2, -1},   // cell 1 of column 0; outside the half map
        {{12, 1}, 1, -1},    // column 1 cell 0 slot 0
        {{12, 129}, -1, -1}, // column 1 cell 1 lists nothing
        {{16, 1}, -1, -1},   // right of the map
        {{-1, 1}, -1, -1},
        {{1, 130}, -1, -1},
    };
    for (const Row& r : rows)
        EXPECT_EQ(renderer.ProvinceAt(r.p), r.full) << r.p.GetX() << "," << r.p.GetY();
    renderer.SetHalfScale(true);
    for (const Row& r : rows)
        EXPECT_EQ(renderer.ProvinceAt(r.p), r.half) << "half " << r.p.GetX() << "," << r.p.GetY();
    // An index the world does not have is no province.
    ASSERT_TRUE(m_world.SetProvinceCount(2));
    renderer.SetHalfScale(false);
    EXPECT_EQ(renderer.ProvinceAt(Point(1, 129)), -1);
    EXPECT_EQ(renderer.ProvinceAt(Point(5, 1)), 1);
    // Below a strip that is lower than the map there is no pixel, so no province.
    ASSERT_TRUE(renderer.LoadMap("/Missions/ShortStrip"));
    EXPECT_EQ(renderer.ProvinceAt(Point(12, 99)), 1);
    EXPECT_EQ(renderer.ProvinceAt(Point(12, 110)), -1);
}

// Every damaged or missing map must fail to load and leave nothing behind: no province at any
// point, and no pixel drawn.
TEST_F(MapRendererTest, DamagedMapsLoadNothingAndDrawNothing)
{
    const char* paths[] = {"/Bad/NoColumns",    "/Bad/WidthNotAboveN", "/Bad/WrongStripWidth", "/Bad/Transparent",
                           "/Bad/TooFewCells",  "/Bad/ThirtyTwoSlots", "/Bad/Slot31",         "/Bad/SlotTwice",
                           "/Bad/Province100",  "/Bad/NoHalfStrip",    "/Bad/Short",          "/Bad/TooWide",
                           "/Bad/HalfTooHigh",  "/Missions/Missing"};
    // The same renderer is reused for every path, so each check also covers the state a good map
    // leaves when the next load fails.
    CMapRenderer renderer{CString()};
    CCanvas canvas;
    // The canvas is larger than the map, so drawing has room to spill if it wrongly draws
    // anything.
    ASSERT_TRUE(canvas.Create(32, 140, kScreenPixelFormat));
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(renderer.LoadMap("/Missions/Fixture")); // a good map first: a failed load drops it
        EXPECT_FALSE(renderer.LoadMap(path));
        EXPECT_FALSE(renderer.IsLoaded());
        // Sampling starts at x = -1 and runs past the map's right edge, so lookups on both sides
        // of the map are also expected to find no province.
        for (int32_t x = -1; x < 17; x += 3)
            for (int32_t y = 0; y < 131; y += 16)
                EXPECT_EQ(renderer.ProvinceAt(Point(x, y)), -1);
        // The canvas is filled with 77 before each draw, so any write by Draw would show at (1,
        // 1).
        canvas.FillRect(Rect(0, 0, 31, 139), 77);
        renderer.Draw(canvas);
        EXPECT_EQ(*canvas.GetSurface().At(1, 1), 77);
    }
}

// Textures are checked both as built in, before any map is loaded, and as made by MakeTexture from
// images of several sizes.
TEST_F(MapRendererTest, TexturesTakePowerOfTwoSidesUpTo128)
{
    CMapRenderer renderer{CString()};
    // Without a map the sea masks are 3 and 1 and the grass masks 1 and 3. The sea pixel at (2, 1)
    // is 184 + 6.
    EXPECT_EQ(renderer.GetSeaMask(0), 3);
    EXPECT_EQ(renderer.GetSeaMask(1), 1);
    EXPECT_EQ(renderer.GetGrassMask(0), 1);
    EXPECT_EQ(renderer.GetGrassMask(1), 3);
    EXPECT_EQ(*renderer.GetSeaTexture().GetSurface().At(2, 1), 184 + 6);
    struct Row {
        int w, h;
        bool made;
    } rows[] = {{4, 2, true}, {128, 1, true}, {5, 4, false}, {4, 3, false}, {256, 2, false}};
    for (const Row& r : rows) {
        // A plain picture of the row's size is encoded and decoded again, so MakeTexture receives
        // real ImageData.
        std::string bytes = Img(Plain(r.w, r.h, 1));
        CDataBlock block(reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size()));
        ImageData image;
        ASSERT_TRUE(MakeImageData(block, image));
        CCanvas texture;
        // Both masks start at 9, so a rejected image shows up as its masks being reset to 0.
        uint8_t mx = 9, my = 9;
        CMapRenderer::MakeTexture(image, texture, mx, my);
        EXPECT_EQ(texture.HasPixels(), r.made) << r.w << "x" << r.h;
        // An accepted side yields a mask of side - 1, for example 127 for 128; a rejected image
        // leaves both masks at 0.
        EXPECT_EQ(mx, r.made ? r.w - 1 : 0);
        EXPECT_EQ(my, r.made ? r.h - 1 : 0);
    }
}

// The contrasting case with backgrounds present. The hook is released first, so the non-null check
// proves that the constructor itself binds it. No error box may appear.
TEST_F(MapRendererTest, MissingBackgroundsGiveTheBoxAndBindNoHook)
{
    ReleaseHook(g_onProvinceChanged);
    CMapRenderer good{CString()};
    EXPECT_NE(g_onProvinceChanged, nullptr);
    EXPECT_TRUE(TestSupport::ErrorBoxes().empty());
}

// The same fixture, but with the background art left out of the packs.
class MapRendererWithoutArt : public MapFixture {
protected:
    bool WithBackgrounds() const override { return false; }
};

// The art is missing, so even when given a map path the renderer loads nothing. It raises exactly
// one box with the message shown and binds none of the four session hooks.
TEST_F(MapRendererWithoutArt, MissingBackgroundsGiveTheBoxAndBindNoHook)
{
    CMapRenderer renderer{"/Missions/Fixture"};
    EXPECT_EQ(TestSupport::ErrorBoxes(), std::vector<std::string>{"Cannot load map resources"});
    EXPECT_FALSE(renderer.HasResources());
    EXPECT_FALSE(renderer.IsLoaded());
    EXPECT_EQ(g_onProvinceChanged, nullptr);
    EXPECT_EQ(g_onRedrawMapMarks, nullptr);
    EXPECT_EQ(g_onRedrawOrderIcons, nullptr);
    EXPECT_EQ(g_onClearSelection, nullptr);
}

// MapPixelColour is checked directly: one row per slot, shade, owner colour, highlight and phase.
// Its texture lookups use the column origin that the draw below leaves behind.
TEST_F(MapRendererTest, ColourRuleTable)
{
    CMapRenderer renderer{CString()};
    ASSERT_TRUE(renderer.LoadMap("/Missions/Fixture"));
    CCanvas canvas;
    ASSERT_TRUE(canvas.Create(16, 130, kScreenPixelFormat));
    renderer.Draw(canvas); // leaves the column origin of the last strip drawn (8)
    struct Row {
        int slot, shade, colour, highlight, phase;
        uint8_t expected;
    } rows[] = {
        {2, 0, 3, 0, 0, 128 + 24 + 4}, // plain interior
        {2, 7, 3, 0, 0, 128 + 24 + 4},
        {2, 1, 3, 0, 0, 128 + 24 + 7}, // border shades 1..5 read entries 0..4
        {2, 3, 3, 0, 0, 128 + 24 + 1},
        {2, 5, 3, 0, 0, 128 + 24 + 4},
        {2, 6, 3, 0, 0, 128 + 32 + 7}, // shade 6: the next row's entry 0
        {2, 6, 6, 0, 0, 183},          // ... for colour 6 the eighth row, equal to row 6
        {2, 2, 3, 1, 0, 128 + 24 + 7}, // highlighted, phase 0: shade 2 takes entry 0
        {2, 2, 3, 1, 1, 128 + 24 + 6},
        {2, 0, 3, 1, 1, 128 + 24 + 6}, // highlighted interior: the phase's entry
        {2, 0, 3, 1, 3, 128 + 24 + 0},
        {2, 0, 6, 0, 0, 180},          // nobody's province
        {31, 7, 0, 0, 0, 184 + 0 + 4}, // sea at (8 + 0, 1): texel (0, 1)
        {31, 0, 0, 0, 0, 192 + 0 + 2}, // land background: grass texel (0, 1)
        {31, 3, 0, 0, 0, 192 + 0 + 2}, // a border shade without a province: land
    };
    for (const Row& r : rows) {
        // Each row overwrites its slot's entry in BlockSlotTable, so every row sees only its own
        // settings.
        BlockSlotTable[r.slot] = BlockSlot{uint8_t(r.colour), uint8_t(r.phase), uint8_t(r.highlight)};
        // The code packs a slot and a shade; it is coloured at map column 0, row 1.
        EXPECT_EQ(MapPixelColour(Code(r.slot, r.shade), 0, 1), r.expected)
            << r.slot << " " << r.shade << " " << r.colour << " " << r.highlight << " " << r.phase;
    }
    // Textures tile in map coordinates, across the strips' edge and along a row.
    EXPECT_EQ(MapPixelColour(Code(31, 7), 1, 0), 184 + 1);
    EXPECT_EQ(MapPixelColour(Code(31, 7), 3, 3), 184 + 3 + 4);
}

// A complete draw of the fixture. Owner colours, the unowned colour and the sea texture must land
// on the right pixels, and changing the state of province 1 must change what the next draw shows.
TEST_F(MapRendererTest, DrawnMapShowsOwnersTexturesAndTheSelection)
{
    m_world.GetProvince(0)->ownerId = 0; // colour 3
    m_world.GetProvince(1)->ownerId = 1; // colour 1
    CMapRenderer renderer{"/Missions/Fixture"};
    ASSERT_TRUE(renderer.IsLoaded());
    CCanvas canvas;
    ASSERT_TRUE(canvas.Create(16, 130, kScreenPixelFormat));
    renderer.Draw(canvas);
    // Reads back the palette index drawn at (x, y).
    auto at = [&](int x, int y) { return *canvas.GetSurface().At(x, y); };
    EXPECT_EQ(at(1, 1), 128 + 24 + 4);
    EXPECT_EQ(at(3, 1), 128 + 24 + 7);
    EXPECT_EQ(at(5, 1), 128 + 8 + 4);
    EXPECT_EQ(at(1, 129), 180);       // province 2 has no owner
    EXPECT_EQ(at(13, 1), 128 + 8 + 4); // column 1's slot 0 is province 1
    EXPECT_EQ(at(13, 129), 180);       // ... but column 1's cell 1 lists no slot: nobody's
    EXPECT_TRUE(renderer.GetSeaTexture().HasPixels());
    EXPECT_EQ(renderer.GetSeaMask(0), 3);
    // The sea texel column is x & 3, so the row repeats every 4 pixels across the whole strip.
    for (int x = 0; x < 8; ++x) // the sea row tiles in map coordinates
        EXPECT_EQ(at(x, 5), 184 + (x & 3) + 4) << x;
    renderer.SetProvinceState(1, 0, false);
    renderer.Draw(canvas);
    EXPECT_EQ(at(1, 1), 128 + 24 + 6);
    // Draw leaves no custom blit hook set once it returns.
    EXPECT_EQ(CustomBlitHook, nullptr);
}

// What BlitSpriteRle writes (a pixel it writes reads the same over two backgrounds), mapped.
template <class Rule>
void ExpectRuleWalk(CustomBlitFn blit, Rule rule, uint32_t seed)
{
    // A fixed seed makes every round reproducible from its number in a failure message.
    std::mt19937 random(seed);
    for (int round = 0; round < 60; ++round) {
        // Every third round allows widths up to 300, so long rows are covered as well as short
        // ones.
        const int w = 1 + int(random() % (round % 3 == 0 ? 300 : 40)), h = 1 + int(random() % 20);
        const bool transparent = random() % 2;
        Sprites::Picture p = Picture(w, h, [&](int, int) { return random() % 3 == 0 ? 0 : random() % 256; });
        // Every pixel is opaque unless the transparent case below clears about a quarter of them.
        p.opaque.assign(p.index.size(), 1);
        if (transparent) {
            for (uint8_t& o : p.opaque)
                o = random() % 4 != 0;
        }
        Sprites::Encoded e = Sprites::Encode(p, transparent);
        // A picture that encodes to nothing has nothing to walk, so its round is skipped.
        if (e.width == 0)
            continue;
        // The wide table is used when the encoding needs it, and at random otherwise, so both
        // table forms are walked.
        const bool wide = e.NeedsWideTable() || random() % 2;
        const std::string data = e.Data(wide);
        CDataBlock block(reinterpret_cast<const uint8_t*>(data.data()), uint32_t(data.size()));
        // The clip is a random rectangle inside the sprite: cr lies in [cl, width - 1] and cb lies
        // in [ct, height - 1].
        const int cl = int(random() % e.width), ct = int(random() % e.height);
        const int cr = cl + int(random() % (e.width - cl)), cb = ct + int(random() % (e.height - ct));
        const Rect clip(cl, ct, cr, cb);
        const int pitch = 320, x = 3, y = 2;
        // Buffers of 30 rows of 320 hold any sprite drawn at (3, 2). The widest, 300, ends at
        // column 302, and the tallest, 20 rows, ends at row 21.
        std::vector<uint8_t> a(pitch * 30, 0xAA), b(pitch * 30, 0x55), got(pitch * 30, 0xAA);
        // The row count passed to the blitters is doubled when the wide table is used.
        const uint32_t rows = uint32_t(e.height) * (wide ? 2 : 1);
        BlitSpriteRle(x, y, clip, block, rows, wide, transparent, pitch, a.data());
        BlitSpriteRle(x, y, clip, block, rows, wide, transparent, pitch, b.data());
        blit(x, y, clip, block, rows, wide, transparent, pitch, got.data(), DefaultRowFill, DefaultRowCopy);
        for (int py = 0; py < 30; ++py)
            for (int px = 0; px < pitch; ++px) {
                const size_t i = size_t(py) * pitch + px;
                // The plain blitter draws over two different backgrounds. Where both results
                // agree, it wrote that pixel. Everywhere else the tested blitter must keep its own
                // 0xAA background.
                const bool written = a[i] == b[i];
                // A written pixel goes through the rule at its map column and row. The column is
                // the clip's left edge plus the pixel's offset from x; for example, cl = 5 and px
                // = x give column 5.
                const uint8_t expected = written ? rule(a[i], cl + px - x, ct + py - y) : 0xAA;
                ASSERT_EQ(got[i], expected) << "round " << round << " at " << px << "," << py;
            }
    }
}

// BlitBlock must write exactly the pixels the plain RLE blitter writes, coloured by
// MapPixelColour.
TEST_F(MapRendererTest, BlitBlockWalksRunsAsThePlainBlitter)
{
    CMapRenderer renderer{"/Missions/Fixture"};
    CCanvas canvas;
    ASSERT_TRUE(canvas.Create(16, 130, kScreenPixelFormat));
    // The draw sets the column origin that MapPixelColour's texture lookups rely on.
    renderer.Draw(canvas);
    // All 32 slots get varied colour, phase and highlight settings, so the random codes reach
    // every branch of the colour rule.
    for (int s = 0; s < 32; ++s)
        BlockSlotTable[s] = BlockSlot{uint8_t(s % 7), uint8_t(s % 4), uint8_t(s % 3 == 0)};
    ExpectRuleWalk(CMapRenderer::BlitBlock, [](uint8_t v, int c, int r) { return MapPixelColour(v, c, r); }, 7);
}

// Selecting a province starts its blink timer. Each tick advances the highlight phase or turns the
// highlight off for a pause, and repaints the province's map rectangle. Selecting -1 pauses the
// timer and clears everything.
TEST_F(MapRendererTest, SelectionBlinksAndPauses)
{
    CMapRenderer renderer{"/Missions/Fixture"};
    std::vector<Rect> invalidated;
    struct Sink {
        std::vector<Rect>* out;
        void On(Rect r) { out->push_back(r); }
    } sink{&invalidated};
    // Every rectangle the renderer invalidates is collected, so the repaints can be counted.
    BindEventDelegate(renderer.invalidateDelegate, &sink, &Sink::On);
    m_world.GetProvince(1)->mapRect = Rect(4, 0, 15, 127);
    CTimerTask* timer = renderer.GetBlinkTimer();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->IsPaused());
    renderer.Select(1);
    EXPECT_FALSE(timer->IsPaused());
    // The first tick comes after 66; every later tick comes after 333.
    EXPECT_EQ(timer->GetPeriod(), 66);
    // The expected phase after each tick. -1 marks the tick on which the province is not
    // highlighted at all.
    const int phases[] = {1, 0, 1, -1, 1};
    for (int expected : phases) {
        renderer.OnBlinkTimer(timer);
        EXPECT_EQ(timer->GetPeriod(), 333);
        EXPECT_EQ(renderer.IsHighlighted(1), expected >= 0);
        if (expected >= 0) {
            EXPECT_EQ((renderer.GetProvinceState(1) & CMapRenderer::kPhaseMask) >> 3, expected);
        }
    }
    // Each of the five ticks repaints once, and the last repaint covers the province's whole
    // mapRect.
    EXPECT_EQ(invalidated.size(), 5u);
    EXPECT_EQ(invalidated.back(), Rect(4, 0, 15, 127));
    const int8_t counter = renderer.GetBlinkCounter();
    // Selecting the already selected province keeps the blink counter, so the cycle goes on
    // instead of restarting.
    renderer.Select(1); // the same province: the cycle goes on
    EXPECT_EQ(renderer.GetBlinkCounter(), counter);
    renderer.Select(-1);
    EXPECT_TRUE(timer->IsPaused());
    EXPECT_FALSE(renderer.IsHighlighted(1));
    EXPECT_EQ(renderer.GetSelected(), -1);
}

// AnimateMove runs its own frame loop until the marker reaches its target or a quit is requested.
// It must hand the screen back and leave blinking unpaused in either case.
TEST_F(MapRendererTest, MoveAnimationStepsToItsTargetAndFreesTheScreen)
{
    CMapRenderer renderer{"/Missions/Fixture"};
    int invalidations = 0;
    struct Sink {
        int* n;
        void On(Rect) { ++*n; }
    } sink{&invalidations};
    // Only the number of repaints matters here, not their rectangles.
    BindEventDelegate(renderer.invalidateDelegate, &sink, &Sink::On);
    Prefs.NoMovingFlag = 0; // only the two ends repaint
    renderer.AnimateMove(0, Point(10, 10), Point(100, 60));
    EXPECT_EQ(invalidations, 2);
    EXPECT_FALSE(renderer.IsAnimating());
    Prefs.NoMovingFlag = 1;
    invalidations = 0;
    // Frames() counts the frames that have run, so the difference after a call is the number of
    // frames that call ran.
    const int frames = Frames();
    renderer.AnimateMove(0, Point(10, 10), Point(13, 7)); // within 5 pixels: done at the first step
    EXPECT_EQ(invalidations, 1);
    EXPECT_EQ(Frames(), frames); // the finishing step runs no frame
    const int before = Frames();
    renderer.AnimateMove(0, Point(10, 10), Point(100, 60));
    EXPECT_EQ(Frames() - before, 4); // a frame after each of the four steps
    EXPECT_FALSE(renderer.IsAnimating());
    // Each of the four steps adds (22, 12), so the marker ends at (98, 58), within 5 pixels of
    // (100, 60).
    EXPECT_EQ(renderer.GetMarkerPosition(), Point(10 + 4 * 22, 10 + 4 * 12));
    EXPECT_TRUE(Screen()->IsEnabled());
    EXPECT_TRUE(renderer.IsBlinkPaused() == false);
    QuitFlag = 1; // a quit ends the loop and gives the screen back
    // QuitFlag is already set, so the loop ends early, far from its target at (300, 60).
    renderer.AnimateMove(0, Point(10, 10), Point(300, 60));
    EXPECT_FALSE(renderer.IsAnimating());
    EXPECT_TRUE(Screen()->IsEnabled());
}

// The game changes whose turn is shown and where an army stands without a repaint of its
// own: the flag that comes or goes is repainted where it stands, once, at the next sync.
TEST_F(MapRendererTest, AFlagThatComesOrGoesIsRepaintedWhereItStands)
{
    // Player 0 owns provinces 1 and 2, whose army points are (20, 40) and (40, 40), and the army
    // starts in province 1.
    CPlayer& player = *m_world.GetPlayer(0);
    player.colour = 0; // MapFlag1
    for (int32_t i : {1, 2}) {
        m_world.GetProvince(i)->owner = &player;
        m_world.GetProvince(i)->SetArmyPoint(20 * i, 40);
    }
    player.armyLocation = 1;
    ASSERT_TRUE(m_world.SetCurrentPlayerIndex(0));
    HumanTurnShown = 1;
    CMapRenderer renderer{"/Missions/Fixture"};
    std::vector<Rect> invalidated;
    struct Sink {
        std::vector<Rect>* out;
        void On(Rect r) { out->push_back(r); }
    } sink{&invalidated};
    BindEventDelegate(renderer.invalidateDelegate, &sink, &Sink::On);
    // A rectangle for each army point, 3 wide and 2 high, placed by the flag's hotspot (1, 1).
    const Rect at1(19, 39, 21, 40), at2(39, 39, 41, 40); // the 3 x 2 flag around its hotspot (1, 1)
    struct Step {
        const char* what;
        uint8_t shown;
        int16_t location;
        std::vector<Rect> repainted;
    } steps[] = {
        {"nothing changed", 1, 1, {}},
        {"the computer's turn", 0, 1, {at1}},
        {"the army moves while hidden", 0, 2, {}},
        {"the human's turn again", 1, 2, {at2}},
        {"the army moves back", 1, 1, {at1, at2}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        HumanTurnShown = s.shown;
        player.armyLocation = s.location;
        invalidated.clear();
        // SyncMarks compares the current state with the state from the previous sync and
        // invalidates only the differences.
        renderer.SyncMarks();
        EXPECT_EQ(invalidated, s.repainted);
    }
}

// Deleting a renderer must release the hooks it bound itself, and must leave alone a hook that
// something else has bound since.
TEST_F(MapRendererTest, DestructionReleasesOnlyItsOwnHooks)
{
    // Allocated with new so that it can be destroyed in the middle of the test.
    auto* renderer = new CMapRenderer{CString()};
    EXPECT_NE(g_onRedrawMapMarks, nullptr);
    // Another function is bound in place of the renderer's own selection hook. It must survive the
    // delete.
    BindFuncDelegate(g_onClearSelection, +[]() {});
    CDelegate<>* other = g_onClearSelection;
    delete renderer;
    EXPECT_EQ(g_onProvinceChanged, nullptr);
    EXPECT_EQ(g_onRedrawMapMarks, nullptr);
    EXPECT_EQ(g_onRedrawOrderIcons, nullptr);
    EXPECT_EQ(g_onClearSelection, other);
    // Releases the test's own binding, so it does not outlive the test.
    ReleaseHook(g_onClearSelection);
}

} // namespace

namespace {

// The recruit mark depends on the count and the revolt chance. A chance of 3 shows no revolt mark
// and 4 does; a count of 0 shows no count, while 5 and -3 both do.
TEST(MapRendererMarks, RecruitMarkByRecruitsAndRevoltChance)
{
    struct Row {
        int32_t recruits, revolt;
        uint8_t sprite;
    } rows[] = {{0, 3, CMapRenderer::kNoSprite},   {0, 4, CMapRenderer::kRecruitRevolt},
                {5, 3, CMapRenderer::kRecruitCount}, {5, 4, CMapRenderer::kRecruitCountRevolt},
                {-3, 0, CMapRenderer::kRecruitCount}};
    for (const Row& r : rows)
        EXPECT_EQ(CMapRenderer::RecruitMarkSprite(r.recruits, r.revolt), r.sprite) << r.recruits << " " << r.revolt;
}

// The recruit text is drawn centred on the army point. Its width shows which font was picked: -250
// yields 16 pixels, four characters of font 0 at 4 each, while 100 yields 12 pixels, four
// characters of font 1 at 3 each.
TEST_F(MapRendererTest, RecruitCountsAreSignedAndSmallerFromAHundred)
{
    CUnitType type;
    type.internalName = "Pike";
    CSquad squad;
    squad.SetUnitType(&type);
    CProvince& p = *m_world.GetProvince(0);
    p.owner = m_world.GetPlayer(0);
    p.ownerId = 0;
    p.garrison.AddSquad(squad);
    p.SetArmyPoint(20, 20);
    CMapRenderer renderer{"/Missions/Fixture"};
    // Turns the recruit marks on before each draw.
    renderer.ShowRecruitMarks(true, 0);
    struct Row {
        int32_t recruits;
        int32_t width; // of the text: font 0 is 4 per character, font 1 is 3
    } rows[] = {{5, 8}, {-3, 8}, {99, 12}, {100, 12}, {-250, 16}}; // below 100, however negative, keeps font 0
    for (const Row& r : rows) {
        p.garrison.GetAt(0)->recruits = r.recruits;
        CCanvas canvas;
        ASSERT_TRUE(canvas.Create(40, 40, kScreenPixelFormat));
        // A black canvas, so the pixels of index 8 found below can only come from the drawn text.
        canvas.FillRect(Rect(0, 0, 39, 39), 0);
        renderer.Draw(canvas);
        int32_t left = 40, right = -1;
        for (int32_t y = 0; y < 40; ++y)
            for (int32_t x = 0; x < 40; ++x)
                if (*canvas.GetSurface().At(x, y) == 8) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        EXPECT_EQ(right - left + 1, r.width) << r.recruits;
        // Centred on x = 20: for a width of 16 the text starts at 12.
        EXPECT_EQ(left, 20 - r.width / 2) << r.recruits;
    }
}

} // namespace

namespace {

// Order kinds 0 to 8 map to sprites. Kinds 0, 4 and 7 show none.
TEST(MapRendererMarks, OrderIconByActionKind)
{
    const uint8_t none = CMapRenderer::kNoSprite;
    const uint8_t expected[9] = {none,
                                 CMapRenderer::kDoMove,
                                 CMapRenderer::kDoAttack,
                                 CMapRenderer::kDoTransfer,
                                 none, // the full transfer shows nothing
                                 CMapRenderer::kDoScout,
                                 CMapRenderer::kDoDecease,
                                 none,
                                 CMapRenderer::kDoRobbery};
    for (uint8_t kind = 0; kind < 9; ++kind)
        EXPECT_EQ(CMapRenderer::OrderSpriteOf(kind), expected[kind]) << int(kind);
}

} // namespace
