/*
 * Checks that the pack builder's source conversion turns PNG pictures, animation folders, palette
 * texts and PNGs, palette lists and font definitions into packed items. Each test converts items
 * held in memory, finds the result by path, and reads it back with the engine's own readers. The
 * helpers build one fixed 256-colour palette and patterned pictures, and encode them as indexed or
 * RGBA PNGs. Decode blits the stored pixels so they can be compared pixel by pixel. The refusal
 * test checks only the prefix of each error. The font tests need a system DejaVu Sans file, and
 * they also write a BDF file into a temporary folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Drawing.h"
#include "tools/ContentConvert.h"
#include "tools/PngFile.h"
#include "tests/support/TempDir.h"

namespace {

using PackBuilder::Item;

// Lies outside 0..255, so it never collides with a real palette index.
constexpr int kUndrawn = -1;

// The palette of these tests: entry i is (i, 255 - i, i / 2).
std::string PaletteText()
{
    // A comment line comes before the 256 colour lines, so the converter must skip it.
    std::string t = "# test palette\n";
    for (int i = 0; i < 256; ++i)
        t += std::to_string(i) + " " + std::to_string(255 - i) + " " + std::to_string(i / 2) + "\n";
    return t;
}

// A picture as the tests see it: the index of each pixel, or kUndrawn for transparent.
struct Pixels {
    int w = 0, h = 0;
    std::vector<int> v;
    // Row-major order: index y*w+x is computed in size_t.
    int At(int x, int y) const { return v[size_t(y) * w + x]; }
};

// Builds a deterministic mix of runs, scattered literals, opaque zero runs and transparent
// columns. The seed shifts every rule so that animation frames differ. Row 0 is always undrawn.
Pixels Pattern(int w, int h, int seed)
{
    Pixels p{w, h, {}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Gives values 0..22 that change every five columns: with seed 0 on row 0, x=0..4 give
            // 0 and x=5 gives 1.
            int v = (x / 5 + y * 7 + seed) % 23; // runs of five, then changes
            if ((x * 13 + y * 5 + seed) % 17 == 0)
                v = (x * 31 + y) % 256; // scattered literals
            // Rows 1, 5, 9… have their right half set to index 0, so zero is tested as opaque data
            // and not as transparency.
            if (y % 4 == 1 && x > w / 2)
                v = 0; // opaque zeros in runs
            // Two columns out of every eleven are transparent, plus the whole top row.
            if ((x + seed) % 11 < 2 || y == 0)
                v = kUndrawn;
            p.v.push_back(v);
        }
    return p;
}

// Indexed PNG: transparent pixels take entry 255 (alpha 0 in tRNS) unless `key` is set,
// then they take entry 254 whose colour is the key.
std::string IndexedPng(const Pixels& p, bool useKey = false)
{
    // The palette written here matches PaletteText entry for entry.
    Png::Image img;
    img.width = p.w;
    img.height = p.h;
    img.indexed = true;
    for (int i = 0; i < 256; ++i) {
        img.palette.push_back(uint8_t(i));
        img.palette.push_back(uint8_t(255 - i));
        img.palette.push_back(uint8_t(i / 2));
    }
    // Without a key, tRNS gives entry 255 an alpha of 0. With a key, no alpha is written, and the
    // definition's "key = 254 1 127" names entry 254's colour (254, 255-254, 254/2).
    if (!useKey) {
        img.alpha.assign(256, 255);
        img.alpha[255] = 0;
    }
    for (int v : p.v)
        img.pixels.push_back(uint8_t(v == kUndrawn ? (useKey ? 254 : 255) : v));
    std::string out, error;
    EXPECT_TRUE(Png::Encode(img, out, error)) << error;
    return out;
}

// RGBA PNG of the test palette's colours; transparent pixels have alpha 0.
std::string RgbaPng(const Pixels& p)
{
    // Four bytes per pixel, each taking a palette entry's colour. Transparent pixels carry entry
    // 7's colour with alpha 0, so only alpha marks them.
    Png::Image img;
    img.width = p.w;
    img.height = p.h;
    for (int v : p.v) {
        int i = v == kUndrawn ? 7 : v;
        img.pixels.insert(img.pixels.end(),
                          {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2), uint8_t(v == kUndrawn ? 0 : 255)});
    }
    std::string out, error;
    EXPECT_TRUE(Png::Encode(img, out, error)) << error;
    return out;
}

// Returns a pointer into items, valid until items changes, or nullptr when no item has that path.
const std::string* Find(const std::vector<Item>& items, const std::string& path)
{
    for (const Item& i : items)
        if (i.path == path)
            return &i.bytes;
    return nullptr;
}

// Decodes stored pixels with the engine's decoder into a full-size picture.
Pixels Decode(const CDataBlock& block, bool wide, bool transparent, int w, int h, int sx, int sy, int sw, int sh)
{
    // Every pixel starts undrawn, and an empty stored area returns the picture unchanged.
    std::vector<uint8_t> canvas(size_t(w) * h);
    Pixels out{w, h, std::vector<int>(size_t(w) * h, kUndrawn)};
    if (sw <= 0 || sh <= 0)
        return out;
    // Decoded over two backgrounds: a pixel is undrawn where the two differ.
    for (uint8_t back : {uint8_t(0xAB), uint8_t(0xCD)}) {
        // A drawn pixel gives the same value over both backgrounds, while an untouched pixel shows
        // each background. The first pass copies the canvas, and the second pass marks mismatches
        // as undrawn.
        std::fill(canvas.begin(), canvas.end(), back);
        // The stored rectangle is placed at its offset (sx, sy) inside the full w-by-h canvas.
        BlitSprite(sx, sy, Rect(0, 0, sw - 1, sh - 1), block, uint32_t(sh) * (wide ? 2 : 1), wide, transparent, w,
                   canvas.data());
        for (size_t i = 0; i < canvas.size(); ++i) {
            if (back == 0xAB)
                out.v[i] = canvas[i];
            else if (out.v[i] != canvas[i])
                out.v[i] = kUndrawn;
        }
    }
    return out;
}

// Fills image as an out-parameter so callers can inspect its header. An empty result gives a 0x0
// Pixels, which fails the size checks.
Pixels DecodeImage(const std::string& bytes, ImageData& image)
{
    EXPECT_TRUE(MakeImageData(CDataBlock(reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size())),
                              image));
    if (image.IsEmpty())
        return {};
    const ImageHeader& h = *image.header;
    return Decode(image.block, h.HasWideRowTable(), h.IsTransparent(), h.Width(), h.Height(), h.StoredX(),
                  h.StoredY(), h.StoredWidth(), h.StoredHeight());
}

// Passes an empty base folder, so only in-memory items are available; the BDF test calls
// ConvertSources itself with a real folder.
bool Convert(std::vector<Item>& items, std::string& error) { return PackBuilder::ConvertSources(items, "", error); }

} // namespace

TEST(ContentConvertTest, ImagesDecodeBackToTheirPixels)
{
    Pixels wideRows{300, 3, {}};
    for (int i = 0; i < 900; ++i)
        wideRows.v.push_back(i % 3 == 0 ? 0 : (i * 7) % 251 + 1); // no runs: every row a long literal
    Pixels opaque = Pattern(40, 9, 3);
    // Turning the holes into 0 leaves no transparency, so IsTransparent must be false.
    for (int& v : opaque.v)
        if (v == kUndrawn)
            v = 0;
    // Row 0 holds 150 transparent pixels then 50 of index 6, and row 1 holds 200 of index 6: both
    // runs exceed 128.
    Pixels longRuns{200, 2, std::vector<int>(400, 6)};
    for (int x = 0; x < 150; ++x)
        longRuns.v[size_t(x)] = kUndrawn;

    struct Case {
        const char* name;
        Pixels pixels;
        std::string png;
        std::string def;
    } cases[] = {
        {"indexed with alpha", Pattern(37, 11, 0), IndexedPng(Pattern(37, 11, 0)), ""},
        {"indexed with a key colour", Pattern(29, 6, 5), IndexedPng(Pattern(29, 6, 5), true), "key = 254 1 127\n"},
        {"RGBA mapped onto the palette", Pattern(33, 8, 2), RgbaPng(Pattern(33, 8, 2)), "palette = test\n"},
        {"opaque", opaque, IndexedPng(opaque), ""},
        {"rows longer than 255 bytes", wideRows, IndexedPng(wideRows), ""},
        {"runs longer than 128", longRuns, IndexedPng(longRuns), "hotspot = 5 -3\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list makes "test" the name at index 1, which the RGBA case's "palette = test" must
        // produce. The other cases expect 0.
        std::vector<Item> items = {
            {"Palettes/test.pal.txt", PaletteText()},
            {"Palettes/pallist.plt.txt", "other\ntest\n"},
            {"Images/pic.png", c.png},
        };
        if (!c.def.empty())
            items.push_back({"Images/pic.img.def", c.def});
        std::string error;
        ASSERT_TRUE(Convert(items, error)) << error;
        // The picture's definition is consumed into the image, so three outputs remain whether or
        // not a definition was added.
        ASSERT_EQ(items.size(), 3u);
        const std::string* bytes = Find(items, "Images/pic.img");
        ASSERT_NE(bytes, nullptr);
        ImageData image;
        Pixels back = DecodeImage(*bytes, image);
        ASSERT_FALSE(image.IsEmpty());
        EXPECT_EQ(back.w, c.pixels.w);
        EXPECT_EQ(back.h, c.pixels.h);
        EXPECT_EQ(back.v, c.pixels.v);
        // The transparent flag must match whether any source pixel is undrawn.
        bool anyClear = std::find(c.pixels.v.begin(), c.pixels.v.end(), kUndrawn) != c.pixels.v.end();
        EXPECT_EQ(image.header->IsTransparent(), anyClear);
        EXPECT_EQ(image.header->HasWideRowTable(), c.pixels.w == 300);
        // Only the third case's name starts with "RGBA".
        EXPECT_EQ(image.header->PaletteIndex(), std::string(c.name).find("RGBA") == 0 ? 1 : 0);
        if (c.def.find("hotspot") != std::string::npos) {
            EXPECT_EQ(image.header->HotspotX(), 5);
            EXPECT_EQ(image.header->HotspotY(), -3);
        }
    }
}

TEST(ContentConvertTest, AnimationFramesDecodeBackWithTheirSettings)
{
    std::vector<Pixels> frames = {Pattern(20, 10, 0), Pattern(20, 10, 4), Pattern(16, 12, 9)};
    // The frame files are listed out of order. "01" must become frame 1, and the trailing-slash
    // entry and other.txt must leave exactly two items.
    std::vector<Item> items = {
        {"Ani/walk.ani/", ""},
        {"Ani/walk.ani/0.png", IndexedPng(frames[0])},
        {"Ani/walk.ani/2.png", IndexedPng(frames[2])},
        {"Ani/walk.ani/01.png", IndexedPng(frames[1])},
        {"Ani/walk.ani/anim.def", "rate = 25\nloop = 1\nhotspot = 10 9\npalette = keep\n"},
        {"Ani/other.txt", "x"},
    };
    std::string error;
    ASSERT_TRUE(Convert(items, error)) << error;
    ASSERT_EQ(items.size(), 2u);
    const std::string* bytes = Find(items, "Ani/walk.ani");
    ASSERT_NE(bytes, nullptr);
    AnimData anim;
    ASSERT_TRUE(
        MakeAnimData(CDataBlock(reinterpret_cast<const uint8_t*>(bytes->data()), uint32_t(bytes->size())), anim));
    const AnimationHeader& h = *anim.header;
    EXPECT_EQ(h.FrameCount(), 3);
    EXPECT_EQ(h.Rate(), 25);
    EXPECT_EQ(h.LoopFrame(), 1);
    EXPECT_EQ(h.HotspotX(), 10);
    EXPECT_EQ(h.HotspotY(), 9);
    // "palette = keep" is stored as 0xFE.
    EXPECT_EQ(h.PaletteIndex(), 0xFE);
    // The width and height are the largest over the frames: 20 from the first two and 12 from the
    // third.
    EXPECT_EQ(h.Width(), 20);
    EXPECT_EQ(h.Height(), 12);
    EXPECT_TRUE(h.IsTransparent());
    for (uint8_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(int(i));
        AnimFrame f = anim.GetFrame(i);
        ASSERT_FALSE(f.IsEmpty());
        const AnimFrameHeader& fh = *f.header;
        // Each frame is decoded at its own size and offset; every frame has transparent row 0.
        Pixels back = Decode(f.block, h.HasWideRowTables(), true, frames[i].w, frames[i].h, fh.X(), fh.Y(),
                             fh.Width(), fh.Height());
        EXPECT_EQ(back.v, frames[i].v);
    }
}

TEST(ContentConvertTest, PalettesAndThePaletteList)
{
    Png::Image png;
    png.width = png.height = 1;
    png.indexed = true;
    // Two colours only: a.pal must be those six bytes padded with zeros to 768.
    png.palette = {1, 2, 3, 4, 5, 6};
    png.pixels = {1};
    std::string pngBytes, error;
    ASSERT_TRUE(Png::Encode(png, pngBytes, error));
    std::vector<Item> items = {
        {"Palettes/a.pal.png", pngBytes},
        {"Palettes/b.pal.txt", PaletteText()},
        {"Palettes/pallist.plt.txt", "# names\na\nSixteenCharName!\n\nb\n"},
    };
    ASSERT_TRUE(Convert(items, error)) << error;
    const std::string* a = Find(items, "Palettes/a.pal");
    const std::string* b = Find(items, "Palettes/b.pal");
    const std::string* list = Find(items, "Palettes/pallist.plt");
    ASSERT_TRUE(a && b && list);
    EXPECT_EQ(*a, std::string("\1\2\3\4\5\6", 6) + std::string(762, '\0'));
    ASSERT_EQ(b->size(), 768u);
    // Entry 200's green is 255-200 = 55.
    EXPECT_EQ(uint8_t((*b)[3 * 200 + 1]), 55);
    EXPECT_EQ(*list, std::string("a") + std::string(15, '\0') + "SixteenCharName!" + "b" + std::string(15, '\0'));
}

TEST(ContentConvertTest, RefusalsNameTheFile)
{
    Pixels p = Pattern(4, 4, 1);
    struct Case {
        const char* name;
        std::vector<Item> items;
        const char* message;
    } cases[] = {
        {"RGB without a palette", {{"a/pic.png", RgbaPng(p)}}, "a/pic.png: an RGB picture needs a palette"},
        {"unknown palette",
         {{"pic.png", IndexedPng(p)}, {"pic.img.def", "palette = nope\n"}, {"Palettes/pallist.plt.txt", "x\n"}},
         "pic.img.def: palette \"nope\" is not in the palette list"},
        {"settings without a picture", {{"pic.img.def", "hotspot = 1 2\n"}}, "pic.img.def: no picture"},
        {"short palette", {{"p.pal.txt", "1 2 3\n"}}, "p.pal.txt: 1 colours; a palette has 256"},
        {"long palette name", {{"l.plt.txt", "SeventeenCharName\n"}}, "l.plt.txt: line 1: palette name longer"},
        {"stray file in an animation", {{"w.ani/0.png", IndexedPng(p)}, {"w.ani/x.png", IndexedPng(p)}},
         "w.ani/x.png: an animation folder holds only frames"},
        {"loop past the last frame", {{"w.ani/0.png", IndexedPng(p)}, {"w.ani/anim.def", "loop = 1\n"}},
         "w.ani/anim.def: loop must be"},
        {"not a PNG", {{"bad.png", "GIF89a"}}, "bad.png: not a PNG file"},
        {"font without a source", {{"f.fnt.def", "size = 9\n"}}, "f.fnt.def: names no font file"},
        {"font file missing", {{"f.fnt.def", "source = /nonexistent.ttf\n"}}, "f.fnt.def: /nonexistent.ttf"},
    };
    for (Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Convert(c.items, error)) << c.name;
        // rfind at position 0 is a prefix test, so OS details after the file name do not matter.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << c.name << ": " << error;
    }
}

TEST(ContentConvertTest, FontRenderedThroughFreeTypeDrawsItsGlyphs)
{
    // Needs this system font installed; the conversion fails otherwise.
    const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::vector<Item> items = {{"Fonts/font.fnt.def", std::string("source = ") + kFont + "\nsize = 12\n"}};
    std::string error;
    ASSERT_TRUE(Convert(items, error)) << error;
    const std::string* bytes = Find(items, "Fonts/font.fnt");
    ASSERT_NE(bytes, nullptr);
    FontData font;
    ASSERT_TRUE(MakeFontData(reinterpret_cast<const uint8_t*>(bytes->data()), uint16_t(bytes->size()), font));
    EXPECT_EQ(font.header->FirstCode(), 32);
    // Codes 32 through 255 give 224 glyphs.
    EXPECT_EQ(font.GlyphCount(), 224);
    int height = font.header->Height();
    EXPECT_GE(height, 12);
    EXPECT_LE(height, 16);

    // Counts the set bits over every row of a glyph.
    auto ink = [&](uint8_t c) {
        Glyph g = font.GetGlyph(c);
        int n = 0;
        for (int j = 0; j < height; ++j)
            n += __builtin_popcount(g.Row(j));
        return n;
    };
    EXPECT_EQ(ink(' '), 0);
    EXPECT_GT(font.GetGlyph(' ').Advance(), 0);
    for (uint8_t c = '!'; c <= '~'; ++c) {
        EXPECT_GT(ink(c), 0) << c;
        EXPECT_GT(font.GetGlyph(c).Advance(), 0) << c;
    }
    EXPECT_GT(ink(0xE9), ink('e')); // e acute: the accent adds ink
    EXPECT_GT(ink(0x80), 0);        // the euro sign of the code page

    // 'l' is one vertical stroke: every inked row inks the same columns.
    Glyph l = font.GetGlyph('l');
    uint32_t stroke = 0;
    int rows = 0;
    // Each nonzero row must equal the previous nonzero row, and there must be at least eight of
    // them.
    for (int j = 0; j < height; ++j)
        if (l.Row(j)) {
            if (stroke) {
                EXPECT_EQ(l.Row(j), stroke) << j;
            }
            stroke = l.Row(j);
            ++rows;
        }
    EXPECT_GE(rows, 8);
    // The width of "ll" is exactly two advances, with no spacing added between glyphs.
    EXPECT_EQ(TextWidth(CString("ll"), font), 2 * l.Advance());
}

TEST(ContentConvertTest, BdfFontKeepsItsBitmaps)
{
    TestSupport::TempDir dir;
    std::filesystem::create_directories(dir.File("Fonts"));
    // 'A' is 3x3 on the baseline; 'g' is 1 pixel wide, 2 rows high, and reaches one row below the
    // baseline. An ascent of 3 plus a descent of 1 gives height 4.
    dir.Write("Fonts/tiny.bdf", "STARTFONT 2.1\n"
                                "FONT -test-tiny-medium-r-normal--4-40-75-75-c-40-iso8859-1\n"
                                "SIZE 4 75 75\nFONTBOUNDINGBOX 3 4 0 -1\n"
                                "STARTPROPERTIES 4\nFONT_ASCENT 3\nFONT_DESCENT 1\n"
                                "CHARSET_REGISTRY \"ISO8859\"\nCHARSET_ENCODING \"1\"\nENDPROPERTIES\n"
                                "CHARS 2\n"
                                "STARTCHAR A\nENCODING 65\nSWIDTH 750 0\nDWIDTH 4 0\nBBX 3 3 0 0\n"
                                "BITMAP\n40\nA0\nE0\nENDCHAR\n"
                                "STARTCHAR g\nENCODING 103\nSWIDTH 500 0\nDWIDTH 2 0\nBBX 1 2 0 -1\n"
                                "BITMAP\n80\n80\nENDCHAR\n"
                                "ENDFONT\n");
    std::vector<Item> items = {{"Fonts/tiny.fnt.def", "source = tiny.bdf\nsize = 4\nfirst = 65\nlast = 103\n"}};
    std::string error;
    ASSERT_TRUE(PackBuilder::ConvertSources(items, dir.Path(), error)) << error;
    const std::string* bytes = Find(items, "Fonts/tiny.fnt");
    ASSERT_NE(bytes, nullptr);
    FontData font;
    ASSERT_TRUE(MakeFontData(reinterpret_cast<const uint8_t*>(bytes->data()), uint16_t(bytes->size()), font));
    EXPECT_EQ(font.header->Height(), 4);
    EXPECT_EQ(font.header->BytesPerRow(), 1);
    Glyph a = font.GetGlyph('A');
    EXPECT_EQ(a.Advance(), 4);
    // The bitmap rows 40, A0 and E0 read as the three left bits 010, 101 and 111, giving 2, 5 and
    // 7. Row 3 is the descent row, which 'A' leaves empty.
    EXPECT_EQ(a.Row(0), 2u);
    EXPECT_EQ(a.Row(1), 5u);
    EXPECT_EQ(a.Row(2), 7u);
    EXPECT_EQ(a.Row(3), 0u);
    Glyph g = font.GetGlyph('g');
    EXPECT_EQ(g.Advance(), 2);
    // The 0x80 row is one pixel, value 1. With BBX offset -1 it fills rows 2 and 3.
    EXPECT_EQ(g.Row(2), 1u); // one row above the baseline, one below
    EXPECT_EQ(g.Row(3), 1u);
    EXPECT_EQ(font.GetGlyph('B').Advance(), 0); // not in the font
}
