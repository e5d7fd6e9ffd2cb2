// What drawing costs: decoding a full-screen run-length sprite (opaque and transparent)
// and drawing a screen of text, against filling the same 240x320 bytes with memset.

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/Drawing.h"
#include "tests/core/MemoryScreen.h"

namespace {

const int kWidth = 240;
const int kHeight = 320;

// A 240x320 "img" of scenery-like rows: stretches of one colour between short detailed
// stretches, with transparent gaps when `transparent`.
std::vector<uint8_t> FullScreenImage(bool transparent)
{
    std::vector<std::vector<uint8_t>> rows;
    for (int y = 0; y < kHeight; ++y) {
        std::vector<uint8_t> r;
        int x = 0;
        while (x < kWidth) {
            // Each row alternates a run of one colour, 12 to 31 pixels wide and cut at the row's
            // end, with a literal stretch; at x=0, y=0 the run is 12 wide and then 7 literal
            // pixels follow (4 + 12 % 9).
            int fill = std::min(kWidth - x, 12 + (x * 7 + y) % 20);
            // A run's count is stored negated, so 12 becomes 244, and its single colour byte
            // follows.
            r.push_back(uint8_t(-fill));
            // When transparent, colour 0 fills every run starting in an odd 40-pixel band (x from
            // 40 to 79, 120 to 159, 200 to 239); otherwise colours stay 1 to 200.
            r.push_back(uint8_t(transparent && (x / 40) % 2 ? 0 : 1 + (x + y) % 200));
            x += fill;
            int literal = std::min(kWidth - x, 4 + (x + y * 3) % 9);
            // The literal is 0 when the run reached the row's end, and then no count is pushed.
            if (literal > 0) {
                r.push_back(uint8_t(literal));
                for (int i = 0; i < literal; ++i)
                    r.push_back(uint8_t(1 + (x + i * 13 + y) % 250));
                x += literal;
            }
        }
        rows.push_back(r);
    }
    std::vector<uint8_t> img = {0xFE, uint8_t(transparent ? 1 : 0)};
    // Each header value goes in as two bytes, low byte first: 240 becomes 240, 0 and 320 becomes
    // 64, 1.
    for (int v : {kWidth, kHeight, 0, 0, 0, 0, kWidth, kHeight, 0, 0}) {
        img.push_back(uint8_t(v));
        img.push_back(uint8_t(v >> 8));
    }
    // All row lengths come before all row bodies, one byte per row.
    for (const auto& r : rows)
        img.push_back(uint8_t(r.size()));
    for (const auto& r : rows)
        img.insert(img.end(), r.begin(), r.end());
    return img;
}

// A font of 8x12 glyphs for codes 32..127 with a few inked pixels per row.
std::vector<uint8_t> Font()
{
    std::vector<uint8_t> f = {12, 0, 32, 0, 1};
    for (int c = 32; c < 128; ++c) {
        // Glyphs for 'i' and 'l' are 4 wide and all others 8, so the text's width depends on its
        // letters.
        f.push_back(c == 'i' || c == 'l' ? 4 : 8);
        for (int j = 0; j < 12; ++j)
            f.push_back(j < 2 || j > 9 ? 0 : uint8_t((c * 37 + j * 11) & 0x7E));
    }
    return f;
}

void DecodeFullScreenSprite(benchmark::State& state)
{
    MemoryScreenDisplay display(kWidth, kHeight);
    if (!display.Open()) {
        state.SkipWithError("the display did not open");
        return;
    }
    ResetDrawHooks();
    std::vector<uint8_t> bytes = FullScreenImage(state.range(0) != 0);
    ImageData image;
    if (!MakeImageData(CDataBlock(bytes.data(), uint32_t(bytes.size())), image)) {
        state.SkipWithError("the image was refused");
        return;
    }
    CCanvas* canvas = display.GetScreenCanvas();
    for (auto _ : state) {
        canvas->DrawImage(0, 0, image);
        benchmark::ClobberMemory(); // the dirty rect merges into the one queued: no presenting
    }
    // One pass writes the whole 240x320 canvas: 76800 bytes.
    state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight);
    state.SetLabel(state.range(0) ? "transparent" : "opaque");
}
BENCHMARK(DecodeFullScreenSprite)->Arg(0)->Arg(1);

void DrawScreenOfText(benchmark::State& state)
{
    MemoryScreenDisplay display(kWidth, kHeight);
    if (!display.Open()) {
        state.SkipWithError("the display did not open");
        return;
    }
    std::vector<uint8_t> bytes = Font();
    FontData font;
    if (!MakeFontData(bytes.data(), uint16_t(bytes.size()), font)) {
        state.SkipWithError("the font was refused");
        return;
    }
    CString line("The quick brown fox jumps over the lazy");
    CCanvas* canvas = display.GetScreenCanvas();
    bool transparent = state.range(0) != 0;
    for (auto _ : state) {
        // Rows start every 12 pixels up to y = 300, so 26 lines fit and the last 8 pixel rows stay
        // untouched.
        for (int y = 0; y + 12 <= kHeight; y += 12)
            canvas->DrawText(0, y, line, 1, 2, transparent, font);
        benchmark::ClobberMemory();
    }
    // 320 / 12 * 12 = 312 rows, so 240 * 312 = 74880 bytes per pass.
    state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * (kHeight / 12 * 12));
    state.SetLabel(transparent ? "transparent background" : "opaque background");
}
BENCHMARK(DrawScreenOfText)->Arg(0)->Arg(1);

void MemsetOfTheSameBytes(benchmark::State& state)
{
    std::vector<uint8_t> screen(size_t(kWidth) * kHeight);
    uint8_t v = 0;
    for (auto _ : state) {
        // The fill value changes every pass, wrapping after 255, so successive passes never write
        // identical bytes.
        memset(screen.data(), ++v, screen.size());
        benchmark::DoNotOptimize(screen.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}
BENCHMARK(MemsetOfTheSameBytes);

} // namespace
