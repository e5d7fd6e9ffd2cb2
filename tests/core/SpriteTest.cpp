/*
 * Checks the run-length sprite decoder behind BlitSprite by building encoded sprites in memory and
 * comparing each decoded frame with a plain reference decoding. Each sprite row is a signed count:
 * a positive count is followed by that many literal bytes, and a zero or negative count is
 * followed by one value that fills -count pixels. A table of per-row byte lengths comes before the
 * row bytes. The tests run every sprite, clip and transparency setting through both the plain path
 * and the hooked path. They also cover hook arguments, a custom blitter, damaged input, clips that
 * reach outside the stored pixels, and the image hit test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/Drawing.h"

namespace {

// A sprite written out by hand: encoded rows as signed counts and bytes.
struct Sprite {
    const char* name;
    // Each inner vector is one encoded row, kept as ints so that negative counts read naturally.
    std::vector<std::vector<int>> rows;
    // When set, each table entry takes two bytes, low byte first.
    bool wide = false;

    // The result is the length table followed by every row's bytes in order; each table entry is
    // the encoded row's size, so {2, 11, 12} gets the entry 3.
    std::vector<uint8_t> Bytes() const
    {
        std::vector<uint8_t> out;
        for (const auto& r : rows) {
            // In narrow mode lengths above 255 would be truncated; only the wide sprite has such a
            // row, 303 bytes, giving the entries 47 and 1.
            out.push_back(uint8_t(r.size()));
            if (wide)
                out.push_back(uint8_t(r.size() >> 8));
        }
        for (const auto& r : rows)
            for (int v : r)
                out.push_back(uint8_t(v));
        return out;
    }
    // This is the table's length in bytes, which is also where the row bytes begin; BlitSprite
    // receives it as the offset of the rows.
    uint32_t TableSize() const { return uint32_t(rows.size() * (wide ? 2 : 1)); }
};

// Reference decoding of the whole sprite: per pixel its value, -1 where no run reaches,
// -2 where a fill run of value 0 lies (undrawn when transparent).
std::vector<std::vector<int>> Reference(const Sprite& s)
{
    std::vector<std::vector<int>> out;
    for (const auto& r : s.rows) {
        std::vector<int> pixels;
        for (size_t i = 0; i < r.size();) {
            // The round trip through uint8_t and int8_t turns -128 into a 128-pixel fill. A count
            // of 0 takes the else branch, so it uses up its value byte and adds no pixels: {0, 9}
            // draws nothing.
            int c = int8_t(uint8_t(r[i++]));
            if (c > 0) {
                for (int k = 0; k < c; ++k)
                    pixels.push_back(r[i++]);
            } else {
                int v = r[i++];
                for (int k = 0; k < -c; ++k)
                    pixels.push_back(v == 0 ? -2 : v);
            }
        }
        out.push_back(pixels);
    }
    return out;
}

// Gives the count n, then values from first upward, wrapping every 200. Callers keep n at 127 or
// less so the count stays a positive signed byte.
std::vector<int> Literal(int n, int first)
{
    std::vector<int> r{n};
    for (int i = 0; i < n; ++i)
        r.push_back(first + i % 200);
    return r;
}

std::vector<int> Concat(std::vector<int> a, const std::vector<int>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const Sprite kSprites[] = {
    {"mixed runs and a count-0 fill",
     {{3, 1, 2, 3, 0, 9, -2, 5, 2, 7, 8},
      {-4, 6, 1, 0, 2, 0, 4},
      {},                    // an empty row
      {2, 11, 12},           // stops short of the others
      {-1, 3, -1, 4, -1, 5, -1, 6, -1, 7, -1, 8, -1, 9}}},
    {"fill of -128", {{-128, 4, 1, 6}, {1, 5}}},
    {"fill 0 against literal 0", {{-3, 0, 2, 0, 0, -2, 0, 1, 0, -3, 9}, {1, 0, -5, 0, 1, 7}}},
    {"16-bit row table", {Concat(Literal(100, 1), Concat(Literal(100, 40), Literal(100, 80))), {-128, 3, -2, 0, 1, 9},
                          Literal(127, 100)},
     true},
};

struct Clip {
    int l, t, r, b;
};

// Bounds are inclusive. The first clip covers the 300-pixel first row of the wide sprite, columns
// 0 to 299.
const Clip kClips[] = {
    {0, 0, 299, 4},    // everything
    {1, 0, 5, 4},      // cuts inside literal runs at both edges
    {4, 1, 4, 1},      // one pixel
    {6, 0, 200, 2},    // left edge past some rows' ends
    {0, 3, 0, 4},      // first column of the lower rows
    {120, 0, 135, 2},  // inside long runs
    {2, 2, 250, 2},    // the empty row only
    {0, 1, 1, 1},      // right cut inside a fill run
};

// 400 bytes per row and 12 rows hold the drawing point (7, 3) plus 300 columns and 5 rows.
constexpr int kBpr = 400;
constexpr int kRowsOut = 12;
constexpr uint8_t kBackground = 0xEE;

std::vector<uint8_t> Expected(const Sprite& s, const Clip& c, int x, int y, bool transparent)
{
    std::vector<uint8_t> out(size_t(kBpr) * kRowsOut, kBackground);
    auto ref = Reference(s);
    // Rows or columns of the clip that no run reaches are left as background.
    for (int r = c.t; r <= c.b && r < int(ref.size()); ++r)
        for (int col = c.l; col <= c.r && col < int(ref[size_t(r)].size()); ++col) {
            int v = ref[size_t(r)][size_t(col)];
            if (v == -2 && transparent)
                continue;
            // A clipped pixel lands relative to the clip's corner: clip (1, 0, 5, 4) with x = 7
            // puts column 1 at x 7.
            out[size_t(y + r - c.t) * kBpr + size_t(x + col - c.l)] = uint8_t(v == -2 ? 0 : v);
        }
    return out;
}

std::vector<uint8_t> Decoded(const Sprite& s, const Clip& c, int x, int y, bool transparent)
{
    std::vector<uint8_t> data = s.Bytes();
    std::vector<uint8_t> out(size_t(kBpr) * kRowsOut, kBackground);
    CDataBlock block(data.data(), uint32_t(data.size()));
    // The background fill shows any write outside the expected pixels.
    BlitSprite(x, y, Rect(c.l, c.t, c.r, c.b), block, s.TableSize(), s.wide, transparent, kBpr, out.data());
    return out;
}

// A hook that writes like the default ones but is not them, so the hooked decoder runs.
void CopyingFill(uint8_t* d, uint8_t v, int32_t n, int32_t, int32_t) { memset(d, v, size_t(n)); }
void CopyingCopy(uint8_t* d, const uint8_t* s, int32_t n, int32_t, int32_t) { memcpy(d, s, size_t(n)); }

class SpriteTest : public ::testing::Test {
protected:
    // The hooks are global, so resetting them keeps one test's hooks out of the next.
    void SetUp() override { ResetDrawHooks(); }
    void TearDown() override { ResetDrawHooks(); }
};

} // namespace

TEST_F(SpriteTest, DecodersMatchTheReferenceOverSpritesAndClips)
{
    for (bool hooked : {false, true}) {
        if (hooked) {
            // The copying hooks differ from the defaults only by address, so this pass must give
            // the same frames as the plain decoder.
            RowFillHook = CopyingFill;
            RowCopyHook = CopyingCopy;
        }
        for (const Sprite& s : kSprites)
            for (const Clip& c : kClips)
                for (bool transparent : {false, true}) {
                    SCOPED_TRACE(testing::Message() << s.name << " clip (" << c.l << "," << c.t << "," << c.r << ","
                                                    << c.b << ") transparent " << transparent << " hooked " << hooked);
                    EXPECT_EQ(Decoded(s, c, 7, 3, transparent), Expected(s, c, 7, 3, transparent));
                }
    }
}

TEST_F(SpriteTest, HooksSeeEachRunWithItsSourceColumnAndRow)
{
    struct Call {
        char kind;
        int value, count, column, row;
    };
    // The vector is static because only captureless lambdas convert to the hook function pointers.
    static std::vector<Call> calls;
    calls.clear();
    RowFillHook = [](uint8_t*, uint8_t v, int32_t n, int32_t c, int32_t r) { calls.push_back({'f', v, n, c, r}); };
    RowCopyHook = [](uint8_t*, const uint8_t* s, int32_t n, int32_t c, int32_t r) {
        calls.push_back({'c', s[0], n, c, r});
    };
    Sprite s{"", {{3, 1, 2, 3, 0, 9, -2, 5, 2, 7, 8}, {-4, 6, 1, 0}}};
    std::vector<uint8_t> data = s.Bytes();
    std::vector<uint8_t> out(64);
    // Row 0 decodes to 1 2 3 5 5 7 8 and row 1 to 6 6 6 6 0. Columns 2 to 5 take 3, 5 5 and 7 from
    // row 0, and 6 6 and 0 from row 1.
    BlitSprite(0, 0, Rect(2, 0, 5, 1), CDataBlock(data.data(), uint32_t(data.size())), 2, false, false, 8, out.data());
    // The count-0 fill of 9 produces no call, so there are five calls and not six.
    ASSERT_EQ(calls.size(), 5u);
    // Row 0: literal cut to its last pixel, the fill of 5s, the literal cut at column 5.
    EXPECT_EQ(calls[0].kind, 'c');
    EXPECT_EQ(calls[0].value, 3);
    EXPECT_EQ(calls[0].count, 1);
    EXPECT_EQ(calls[0].column, 2);
    EXPECT_EQ(calls[1].kind, 'f');
    EXPECT_EQ(calls[1].value, 5);
    EXPECT_EQ(calls[1].count, 2);
    EXPECT_EQ(calls[1].column, 3);
    EXPECT_EQ(calls[2].count, 1);
    EXPECT_EQ(calls[2].column, 5);
    EXPECT_EQ(calls[2].value, 7);
    EXPECT_EQ(calls[3].kind, 'f');
    EXPECT_EQ(calls[3].count, 2);
    EXPECT_EQ(calls[3].column, 2);
    // The row passed is the source row, not the row in the destination.
    EXPECT_EQ(calls[3].row, 1);
    EXPECT_EQ(calls[4].kind, 'c'); // a literal 0 is passed on like any pixel
    EXPECT_EQ(calls[4].value, 0);
    EXPECT_EQ(calls[4].column, 4);
}

TEST_F(SpriteTest, CustomBlitterReplacesTheDecoder)
{
    static int custom = 0;
    static Rect seen;
    custom = 0;
    CustomBlitHook = [](int32_t, int32_t, const Rect& clip, const CDataBlock&, uint32_t rowsOffset, bool, bool,
                        int32_t, uint8_t*, RowFillFn fill, RowCopyFn copy) {
        ++custom;
        seen = clip;
        // The table of two one-byte entries makes the offset 2.
        EXPECT_EQ(rowsOffset, 2u);
        EXPECT_EQ(fill, DefaultRowFill);
        EXPECT_EQ(copy, DefaultRowCopy);
    };
    Sprite s{"", {{-2, 5}, {-2, 6}}};
    std::vector<uint8_t> data = s.Bytes();
    std::vector<uint8_t> out(16, 0);
    BlitSprite(0, 0, Rect(0, 0, 1, 1), CDataBlock(data.data(), uint32_t(data.size())), 2, false, false, 4, out.data());
    EXPECT_EQ(custom, 1);
    EXPECT_EQ(seen, Rect(0, 0, 1, 1));
    // The buffer is unchanged, which shows the built-in decoder did not run as well.
    EXPECT_EQ(out, std::vector<uint8_t>(16, 0));
}

// Damaged records: nothing is read outside the bytes (the sanitizer watches the exact-size
// buffers) and nothing is written outside the clip.
TEST_F(SpriteTest, DamagedRowsNeverReachOutsideTheirBytes)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        uint32_t tableSize;
        bool wide;
    };
    const Case cases[] = {
        {"row lengths past the end", {5, 200, 2, 1, 9, 1}, 2, false},
        {"literal count past its row", {3, 2, 120, 1, 2, 2}, 2, false},
        {"fill without its value", {1, 1, (uint8_t)-5, 0xFF}, 2, false},
        {"table longer than the bytes", {1, 2}, 40, false},
        {"16-bit lengths past the end", {0xFF, 0xFF, 2, 0, 1, 7, 0xFF, 3}, 4, true},
        {"nothing at all", {}, 0, false},
    };
    for (const Case& c : cases)
        for (const Rect& clip : {Rect(0, 0, 30, 20), Rect(-5, -3, 2, 1), Rect(3, 1, 3, 1)}) {
            SCOPED_TRACE(c.name);
            std::vector<uint8_t> data = c.bytes;
            // The capacity is trimmed so the buffer ends at its last byte and an overread lands
            // outside it.
            data.shrink_to_fit();
            std::vector<uint8_t> out(size_t(64) * 32, kBackground);
            CDataBlock block;
            // An empty case leaves the block default-built instead of assigning it a possibly null
            // pointer.
            if (!data.empty())
                block.Assign(data.data(), uint32_t(data.size()));
            for (bool hooked : {false, true}) {
                // Each damaged record goes through both decoders into the same buffer.
                RowFillHook = hooked ? CopyingFill : DefaultRowFill;
                RowCopyHook = hooked ? CopyingCopy : DefaultRowCopy;
                BlitSprite(8, 8, clip, block, c.tableSize, c.wide, false, 64, out.data());
            }
            // The drawn area starts at the destination point whatever the clip's left and top are;
            // only its width and height come from the clip.
            int left = 8, top = 8, w = clip.Width(), h = clip.Height();
            for (int y = 0; y < 32; ++y) {
                for (int x = 0; x < 64; ++x) {
                    if (x < left || x >= left + w || y < top || y >= top + h) {
                        ASSERT_EQ(out[size_t(y) * 64 + x], kBackground) << x << "," << y;
                    }
                }
            }
        }
}

TEST_F(SpriteTest, ClipOutsideTheFrameOnlyShiftsTheDrawing)
{
    // A clip reaching left of and above the stored pixels: pixel (0, 0) lands one column
    // and one row in from the destination point, as every pixel lands at its own offset.
    Sprite s{"", {{2, 4, 5}, {-2, 6}}};
    std::vector<uint8_t> data = s.Bytes();
    std::vector<uint8_t> out(16, 0);
    // Clip (-1, -1, 1, 1) puts source pixel (0, 0) at destination (1, 1), index 5. Row 0 gives 4 5
    // at indexes 5 and 6, and row 1 gives 6 6 at indexes 9 and 10.
    BlitSprite(0, 0, Rect(-1, -1, 1, 1), CDataBlock(data.data(), uint32_t(data.size())), 2, false, false, 4,
               out.data());
    std::vector<uint8_t> want = {0, 0, 0, 0, 0, 4, 5, 0, 0, 6, 6, 0, 0, 0, 0, 0};
    EXPECT_EQ(out, want);
}

namespace {

// An "img" record: header, then the sprite's table and rows.
std::vector<uint8_t> ImageBytes(const Sprite& s, uint8_t palette, uint8_t flags, int sx, int sy, int sw,
                                int hotX = 0, int hotY = 0)
{
    std::vector<uint8_t> out;
    auto put16 = [&](int v) {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    };
    out.push_back(palette);
    // Bit value 2 of the flags marks the two-byte row table.
    out.push_back(uint8_t(flags | (s.wide ? 2 : 0)));
    // The first two fields are one past the rectangle's right and bottom edges: 10 + 7 = 17 here.
    put16(sx + sw);
    put16(sy + int(s.rows.size()));
    put16(hotX);
    put16(hotY);
    put16(sx);
    put16(sy);
    put16(sw);
    put16(int(s.rows.size()));
    put16(0);
    put16(0);
    std::vector<uint8_t> body = s.Bytes();
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

} // namespace

TEST_F(SpriteTest, HitTestReadsOnePixelOfTheStoredRectangle)
{
    // Row 0 decodes to 4 0 0 0 0 9 9, so the zeros come from both a literal and a fill. Row 1 is a
    // single 7.
    Sprite s{"", {{2, 4, 0, -3, 0, -2, 9}, {-1, 7}}};
    // The stored rectangle spans columns 10 to 16 and rows 20 to 21.
    std::vector<uint8_t> bytes = ImageBytes(s, 0, 1, 10, 20, 7);
    ImageData image;
    ASSERT_TRUE(MakeImageData(CDataBlock(bytes.data(), uint32_t(bytes.size())), image));
    // A view's own decoder installed around the hit test does not run.
    CustomBlitHook = [](int32_t, int32_t, const Rect&, const CDataBlock&, uint32_t, bool, bool, int32_t, uint8_t*,
                        RowFillFn, RowCopyFn) { ADD_FAILURE() << "custom blitter ran"; };
    struct Probe {
        int x, y;
        uint8_t want;
    } probes[] = {
        {10, 20, 4}, // literal
        {11, 20, 0}, // literal 0
        {12, 20, 0}, // fill 0
        {15, 20, 9}, // fill
        {16, 20, 9},
        {10, 21, 7},
        {11, 21, 0}, // past the row's end
        {9, 20, 0},  // just outside the stored rectangle
        {17, 20, 0},
        {10, 19, 0},
        {10, 22, 0},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(HitTestImage(p.x, p.y, image), p.want) << p.x << "," << p.y;
    // The hit test must leave the global hooks as it found them, including the custom blitter set
    // above.
    EXPECT_EQ(RowFillHook, DefaultRowFill);
    EXPECT_EQ(RowCopyHook, DefaultRowCopy);
    EXPECT_NE(CustomBlitHook, nullptr);
    // A default-built ImageData has no pixels, and every probe of it reads 0.
    EXPECT_EQ(HitTestImage(10, 20, ImageData()), 0);
}
