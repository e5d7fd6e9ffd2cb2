/*
 * Tests CCanvas drawing on a 240 by 320 in-memory screen filled with kBack. MakeImage runs the
 * sprite encoder over a picture and parses the result with MakeImageData. MakeFont writes the font
 * header and glyph rows by hand and parses them with MakeFontData. Each record keeps its bytes
 * alive beside the parsed data that points into them. Tests draw, read pixels with At, check that
 * nothing outside the expected rectangle changed, and read the display's dirty rectangles.
 * CustomBlitHook replaces blits with a counter where only the number of tile draws matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/Drawing.h"
#include "tests/core/MemoryScreen.h"
#include "tools/SpriteEncoder.h"

namespace {

// A record built by the pack builder's encoder, kept alive with the record that points in.
struct Image {
    std::string bytes;
    ImageData data;
};

// w by h pixels of value(x, y); `clear(x, y)` marks transparent pixels.
void MakeImage(Image& out, int w, int h, const std::function<uint8_t(int, int)>& value,
               const std::function<bool(int, int)>& clear = nullptr, int hotX = 0, int hotY = 0,
               uint8_t palette = 0xFE)
{
    Sprites::Picture p;
    p.width = w;
    p.height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            p.index.push_back(value(x, y));
            // A clear pixel is stored as not opaque. With no clear function, every pixel is
            // opaque.
            p.opaque.push_back(clear && clear(x, y) ? 0 : 1);
        }
    std::string error;
    // The options are the palette, the hotspot x and the hotspot y, in that order.
    ASSERT_TRUE(Sprites::BuildImage(p, {palette, hotX, hotY}, out.bytes, error)) << error;
    ASSERT_TRUE(MakeImageData(
        CDataBlock(reinterpret_cast<const uint8_t*>(out.bytes.data()), uint32_t(out.bytes.size())), out.data));
}

// A font of `height` rows, first code `first`, glyph records as (advance, rows...).
struct Font {
    std::string bytes;
    FontData data;
};

void MakeFont(Font& out, int height, int first, int bytesPerRow, const std::vector<std::vector<uint32_t>>& glyphs)
{
    // Header bytes: height, zero, first code, zero, bytes per row. Each glyph then gives its
    // advance byte and its rows.
    out.bytes = {char(height), 0, char(first), 0, char(bytesPerRow)};
    for (const auto& g : glyphs) {
        out.bytes.push_back(char(g[0]));
        for (int j = 0; j < height; ++j) {
            // Rows missing from a glyph's vector are written as 0. Each row is written low byte
            // first, bytesPerRow bytes long.
            uint32_t row = j + 1 < int(g.size()) ? g[size_t(j) + 1] : 0;
            for (int b = 0; b < bytesPerRow; ++b)
                out.bytes.push_back(char(row >> (8 * b)));
        }
    }
    ASSERT_TRUE(MakeFontData(reinterpret_cast<const uint8_t*>(out.bytes.data()), uint16_t(out.bytes.size()),
                             out.data));
}

class CanvasDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetDrawHooks();
        ASSERT_TRUE(display.Open());
        screen = display.GetScreenCanvas();
        Clear(kBack);
        // Flushes after clearing so every test starts with no dirty rectangles.
        display.Flush();
    }
    void TearDown() override { ResetDrawHooks(); }

    void Clear(uint8_t v)
    {
        // Writes the surface directly, bypassing the canvas, so it records no dirty rectangle.
        for (int y = 0; y < 320; ++y)
            for (int x = 0; x < 240; ++x)
                *screen->GetSurface().At(x, y) = v;
    }
    uint8_t At(int x, int y) const { return *screen->GetSurface().At(x, y); }
    // Every pixel outside r still holds the background.
    ::testing::AssertionResult UntouchedOutside(const Rect& r) const
    {
        for (int y = 0; y < 320; ++y)
            for (int x = 0; x < 240; ++x)
                if (!(r.IsSet() && r.ContainsPoint(Point(x, y))) && At(x, y) != kBack)
                    return ::testing::AssertionFailure() << "pixel " << x << "," << y << " written";
        return ::testing::AssertionSuccess();
    }

    static constexpr uint8_t kBack = 0xEE;
    MemoryScreenDisplay display{240, 320};
    CCanvas* screen = nullptr;
};

// Gives each pixel its own value within a 16-wide row: (4, 3) gives 1 + 4 + 48 = 53.
uint8_t Pattern(int x, int y) { return uint8_t(1 + x + 16 * y); }

} // namespace

TEST_F(CanvasDrawTest, DrawImagePlacesHotspotAndSourceRect)
{
    Image img;
    MakeImage(img, 16, 16, Pattern);
    // Source rect (4,4)-(7,7) drawn at (10,10) shows image pixel (x - 6, y - 6) at screen (x, y).
    // Only that 4 by 4 area becomes dirty.
    screen->DrawImage(10, 10, img.data, Rect(4, 4, 7, 7));
    for (int y = 10; y <= 13; ++y)
        for (int x = 10; x <= 13; ++x)
            EXPECT_EQ(At(x, y), Pattern(x - 6, y - 6));
    EXPECT_TRUE(UntouchedOutside(Rect(10, 10, 13, 13)));
    ASSERT_EQ(display.GetDirtyCount(), 1);
    EXPECT_EQ(display.GetDirtyRect(0), Rect(10, 10, 13, 13));

    // Hotspot (3, 2) and an origin: image pixel (0, 0) lands at draw point - hotspot.
    Image hot;
    MakeImage(hot, 5, 4, Pattern, nullptr, 3, 2);
    Clear(kBack);
    screen->PushOrigin(Point(100, 50));
    screen->DrawImage(20, 20, hot.data);
    screen->PopOrigin();
    // Draw point (20,20) plus origin (100,50) minus hotspot (3,2) puts image (0,0) at (117,68).
    // The 5 by 4 image ends at (121,71).
    EXPECT_EQ(At(117, 68), Pattern(0, 0));
    EXPECT_EQ(At(121, 71), Pattern(4, 3));
    EXPECT_TRUE(UntouchedOutside(Rect(117, 68, 121, 71)));
}

TEST_F(CanvasDrawTest, DrawImageOutsideDrawsAndInvalidatesOnlyWhatShows)
{
    // Transparent border: the stored pixels start at (2, 1) of the image.
    Image img;
    MakeImage(img, 12, 12, Pattern, [](int x, int y) { return x < 2 || y < 1; });
    screen->DrawImage(-5, -4, img.data);
    // Image pixel (x, y) at (x - 5, y - 4); visible from image (5, 4).
    EXPECT_EQ(At(0, 0), Pattern(5, 4));
    // Image pixel (11,11) lands at (6,7). The dirty rectangle covers only the visible part,
    // (0,0)-(6,7).
    EXPECT_EQ(At(6, 7), Pattern(11, 11));
    EXPECT_TRUE(UntouchedOutside(Rect(0, 0, 6, 7)));
    ASSERT_EQ(display.GetDirtyCount(), 1);
    EXPECT_EQ(display.GetDirtyRect(0), Rect(0, 0, 6, 7));

    display.Flush();
    Clear(kBack);
    screen->DrawImage(300, 10, img.data);
    screen->DrawImage(-20, 10, img.data);
    screen->DrawImage(4096 + 10, 10, img.data); // never wraps back onto the canvas
    EXPECT_TRUE(UntouchedOutside(UnsetRect));
    EXPECT_EQ(display.GetDirtyCount(), 0);
    // At x = -20 the 12-wide image ends at -9, entirely left of the canvas. At -11 its last column
    // reaches x = 0.
    EXPECT_FALSE(screen->IsImageVisible(-20, 10, img.data));
    EXPECT_TRUE(screen->IsImageVisible(-11, 10, img.data));
    EXPECT_FALSE(screen->IsImageVisible(-11, 10, img.data, Rect(0, 0, 1, 11))); // the transparent columns
}

TEST_F(CanvasDrawTest, TransparentImageKeepsTheBackgroundOnlyWhereTransparent)
{
    Image img;
    // Value 0 at every even column, transparent at (1, y): literal zeros are still written.
    MakeImage(img, 4, 2, [](int x, int) { return x % 2 ? 9 : 0; }, [](int x, int) { return x == 1; });
    screen->DrawImage(0, 0, img.data);
    EXPECT_EQ(At(0, 0), 0);
    // Column 1 is transparent, so the background stays. Columns 0 and 2 still write their literal
    // 0.
    EXPECT_EQ(At(1, 0), kBack);
    EXPECT_EQ(At(2, 1), 0);
    EXPECT_EQ(At(3, 1), 9);
}

TEST_F(CanvasDrawTest, AnimationFrameZeroOpaqueWhenOnlyLaterFramesAreTransparent)
{
    std::vector<Sprites::Picture> frames(2);
    for (auto& f : frames) {
        f.width = 2;
        f.height = 1;
        f.index = {0, 0};
        f.opaque = {1, 1};
    }
    // Only frame 1 has a transparent pixel, and frame 0 is expected to draw as opaque.
    frames[1].opaque = {0, 1};
    Sprites::AnimOptions options;
    options.palette = 0xFE;
    options.laterTransparent = true;
    std::string bytes, error;
    ASSERT_TRUE(Sprites::BuildAnimation(frames, options, bytes, error)) << error;
    AnimData anim;
    ASSERT_TRUE(MakeAnimData(CDataBlock(reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size())), anim));
    screen->DrawAnimFrame(0, 0, anim, 0);
    screen->DrawAnimFrame(0, 5, anim, 1);
    EXPECT_EQ(At(0, 0), 0); // frame 0's fill of 0 is drawn
    EXPECT_EQ(At(0, 5), kBack);
    EXPECT_EQ(At(1, 5), 0);
    EXPECT_EQ(HitTestAnimFrame(1, 0, anim, 1), 0); // literal 0 reads as no hit
}

TEST_F(CanvasDrawTest, TileImageDrawsFromTheFirstVisibleTile)
{
    static int draws = 0;
    draws = 0;
    // Each blit the canvas issues increments draws instead of writing pixels.
    CustomBlitHook = [](int32_t, int32_t, const Rect&, const CDataBlock&, uint32_t, bool, bool, int32_t, uint8_t*,
                        RowFillFn, RowCopyFn) { ++draws; };
    Image img;
    MakeImage(img, 32, 32, Pattern);
    screen->TileImage(Rect(10, 10, 109, 59), img.data);
    // A 100 by 50 area tiled with 32 by 32 images needs 4 columns (10..109) and 2 rows (10..59),
    // which is 8 tiles.
    EXPECT_EQ(draws, 8);
    // After tiling, the clip depth is back to 1.
    EXPECT_EQ(screen->GetClipDepth(), 1);

    // Clipped to the canvas: tiles left of the screen are not visited.
    draws = 0;
    screen->TileImage(Rect(-100, 0, 31, 31), img.data);
    // Tiles start at -100 and repeat every 32. Only the tiles starting at -4 and 28 reach columns
    // 0..31, so there are 2 blits.
    EXPECT_EQ(draws, 2);

    CustomBlitHook = nullptr;
    screen->TileImage(Rect(0, 0, 39, 9), img.data);
    // Tiling starts at 0, so x = 33 shows column 1 of the second tile.
    EXPECT_EQ(At(33, 0), Pattern(1, 0));
    EXPECT_EQ(At(39, 9), Pattern(7, 9));
    EXPECT_EQ(At(40, 0), kBack);
    EXPECT_EQ(At(0, 10), kBack);

    Image flat;
    MakeImage(flat, 4, 4, Pattern);
    // With the full width zeroed, tiling must issue no blits at all.
    flat.bytes[2] = flat.bytes[3] = 0; // full width 0
    draws = 0;
    CustomBlitHook = [](int32_t, int32_t, const Rect&, const CDataBlock&, uint32_t, bool, bool, int32_t, uint8_t*,
                        RowFillFn, RowCopyFn) { ++draws; };
    screen->TileImage(Rect(0, 0, 99, 99), flat.data);
    EXPECT_EQ(draws, 0);
}

TEST_F(CanvasDrawTest, FillRectAndPutPixel)
{
    screen->PushOrigin(Point(5, 5));
    // With origin (5,5), Rect(-10,-10,4,0) becomes (-5,-5)-(9,5) and is clipped to (0,0)-(9,5).
    screen->FillRect(Rect(-10, -10, 4, 0), 3);
    screen->PopOrigin();
    EXPECT_EQ(At(0, 0), 3);
    EXPECT_EQ(At(9, 5), 3);
    EXPECT_TRUE(UntouchedOutside(Rect(0, 0, 9, 5)));
    // This FillRect records no dirty rectangle.
    EXPECT_EQ(display.GetDirtyCount(), 0);

    screen->PutPixel(239, 319, 4);
    screen->PutPixel(240, 0, 4); // outside the pixels: nothing (not the next row's first)
    screen->PutPixel(-1, 0, 4);
    screen->PutPixel(0, 320, 4);
    EXPECT_EQ(At(239, 319), 4);
    // (0,1) still holds the earlier fill, so the off-canvas writes touched nothing nearby.
    EXPECT_EQ(At(0, 1), 3);
}

TEST_F(CanvasDrawTest, OpaqueTextPaintsEveryGlyphCellAndReturnsTheWidth)
{
    Font font;
    // 'A': advance 3, rows 101, 000, 010; 'B': advance 2, blank.
    MakeFont(font, 3, 'A', 1, {{3, 5, 0, 2}, {2}});
    int32_t w = screen->DrawText(1, 2, CString("AB"), 7, 1, false, font.data);
    EXPECT_EQ(w, 5);
    // Opaque text paints ink 7 and paper 1 over every cell of both glyphs, 3 + 2 = 5 columns wide.
    const char* want[] = {"71711", "11111", "17111"};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(At(1 + i, 2 + j), want[j][i] - '0') << i << "," << j;
    EXPECT_TRUE(UntouchedOutside(Rect(1, 2, 5, 4)));
    ASSERT_EQ(display.GetDirtyCount(), 1);
    EXPECT_EQ(display.GetDirtyRect(0), Rect(1, 2, 5, 4));

    // Transparent: only ink is written.
    Clear(kBack);
    // Drawn transparent, the text still returns its advance of 3.
    EXPECT_EQ(screen->DrawText(0, 0, CString("A"), 7, 1, true, font.data), 3);
    EXPECT_EQ(At(0, 0), 7);
    EXPECT_EQ(At(1, 0), kBack);
    EXPECT_EQ(At(0, 1), kBack);
}

TEST_F(CanvasDrawTest, TextWiderThanTheCanvasReturnsItsFullWidth)
{
    Font font;
    MakeFont(font, 2, 'A', 1, {{30, 1, 1}});
    CString text;
    for (int i = 0; i < 100; ++i)
        text += 'A'; // 3000 pixels: past what a coordinate holds
    // 100 glyphs with an advance of 30 give 3000. Drawing stops at the canvas edge, but the full
    // width is returned.
    EXPECT_EQ(screen->DrawText(10, 0, text, 7, 1, false, font.data), 3000);
    EXPECT_EQ(At(10, 0), 7);
    EXPECT_EQ(At(40, 0), 7);
    EXPECT_EQ(At(239, 1), 1);
    EXPECT_EQ(At(9, 0), kBack);
    EXPECT_EQ(TextWidth(text, font.data), 3000);
    // Nothing visible: 0.
    EXPECT_EQ(screen->DrawText(10, 400, text, 7, 1, false, font.data), 0);
    EXPECT_EQ(screen->DrawText(3000, 100, text, 7, 1, false, font.data), 0);
    // Starting far left of what a coordinate holds: only the last glyph's tail shows.
    Clear(kBack);
    // From -2990 the last glyph starts at -2990 + 99 * 30 = -20, so its columns 20..29 land on x =
    // 0..9.
    EXPECT_EQ(screen->DrawText(-2990, 0, text, 7, 1, false, font.data), 3000);
    EXPECT_EQ(At(0, 0), 1);
    EXPECT_EQ(At(9, 1), 1);
    EXPECT_TRUE(UntouchedOutside(Rect(0, 0, 9, 1)));
}

TEST_F(CanvasDrawTest, WideGlyphRowsClippedPast32Columns)
{
    Font font;
    MakeFont(font, 1, 'A', 4, {{40, 0xFFFFFFFFu}});
    // Drawn at -35: only glyph columns 35..39 show, which lie past the 32 bits of a row.
    EXPECT_EQ(screen->DrawText(-35, 0, CString("A"), 7, 1, false, font.data), 40);
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(At(x, 0), 1);
    EXPECT_EQ(At(5, 0), kBack);
    Clear(kBack);
    // At -31, glyph column 31, the last one a row's 32 bits hold, lands on x = 0 as ink. Column 32
    // lies past the row and shows as paper.
    screen->DrawText(-31, 0, CString("A"), 7, 1, false, font.data);
    EXPECT_EQ(At(0, 0), 7);
    EXPECT_EQ(At(1, 0), 1);
}

TEST_F(CanvasDrawTest, CharactersOutsideTheFontDrawNothing)
{
    Font font;
    MakeFont(font, 1, 0xC0, 1, {{2, 3}, {3, 7}}); // glyphs for 0xC0 and 0xC1 only
    CString text("\xC1" "A\xFF\xC0");
    // 'A' and 0xFF have no glyph and add no width. 3 for 0xC1 plus 2 for 0xC0 gives 5.
    EXPECT_EQ(TextWidth(text, font.data), 5);
    EXPECT_EQ(screen->DrawText(0, 0, text, 7, 1, false, font.data), 5);
    const uint8_t want[] = {7, 7, 7, 7, 7, kBack};
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(At(x, 0), want[x]) << x;
}

TEST_F(CanvasDrawTest, TextHeightCountsCrLfPairs)
{
    Font font;
    MakeFont(font, 9, 'A', 1, {{1}});
    struct {
        const char* text;
        int lines;
    } cases[] = {{"", 0}, {"a", 1}, {"a\r\nb", 2}, {"a\r\n", 2}, {"a\rb\nc", 1}, {"\r\n\r\n", 3}, {"\n\r", 1}};
    for (const auto& c : cases)
        EXPECT_EQ(TextHeight(CString(c.text), font.data), 9 * c.lines) << c.text;
    // A default FontData measures a height of 0, and drawing with it returns a width of 0.
    EXPECT_EQ(TextHeight(CString("a"), FontData()), 0);
    EXPECT_EQ(screen->DrawText(0, 0, CString("A"), 1, 2, false, FontData()), 0);
}
