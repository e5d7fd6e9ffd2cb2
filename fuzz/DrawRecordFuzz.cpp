// Draws arbitrary bytes as an image ("img"), animation ("ani") or font ("fnt") record onto a
// small canvas: records that pass the loads' checks are drawn, hit-tested and tiled; the
// raw bytes also go straight to the decoder with an unchecked row table. Built three times,
// DRAW_FUZZ_KIND selecting the record: 0 image, 1 animation, 2 font.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/Drawing.h"
#include "fuzz/HeapDisplay.h"

#ifndef DRAW_FUZZ_KIND
#define DRAW_FUZZ_KIND 0
#endif

namespace {

// Placement parameters taken from the input's first bytes.
struct Params {
    int8_t x = 0, y = 0;
    uint8_t frame = 0;
    uint8_t flags = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static HeapDisplay display;
    static CCanvas canvas;
    static bool ready = canvas.Create(64, 48, DefaultPixelFormat);
    if (!ready || size < sizeof(Params))
        return 0;
    Params p;
    memcpy(&p, data, sizeof p);
    data += sizeof p;
    size -= sizeof p;
    if (size > 0xFFFF)
        return 0;
    // An exact-size copy, so that any read past the record is caught.
    uint8_t* bytes = static_cast<uint8_t*>(malloc(size ? size : 1));
    if (size)
        memcpy(bytes, data, size);
    CDataBlock block(bytes, uint32_t(size));
    [[maybe_unused]] Rect source = (p.flags & 1) ? Rect(p.x & 15, p.y & 15, (p.x & 15) + (p.frame & 31), (p.y & 15) + 20) : UnsetRect;
    bool pushed = (p.flags & 2) && canvas.PushClip(Rect(5, 3, 40, 30));

#if DRAW_FUZZ_KIND == 0
    ImageData image;
    if (MakeImageData(block, image)) {
        canvas.DrawImage(p.x, p.y, image, source);
        canvas.IsImageVisible(p.x, p.y, image, source);
        canvas.TileImage(Rect(p.x, p.y, 63, 47), image);
        for (int i = -2; i < 10; ++i)
            HitTestImage(i * 3 + p.x, i * 2 + p.y, image);
    }
    // Straight to the decoder: the table size and clip come from the input, unchecked.
    Surface& s = canvas.GetSurface();
    int32_t cl = p.x % 8, ct = p.y % 8;
    BlitSprite(0, 0, Rect(cl, ct, cl + (p.frame & 63), ct + 40), block, uint32_t(p.frame), (p.flags & 4) != 0,
               (p.flags & 8) != 0, s.bytesPerRow, s.pixels);
#elif DRAW_FUZZ_KIND == 1
    AnimData anim;
    if (MakeAnimData(block, anim)) {
        canvas.DrawAnimFrame(p.x, p.y, anim, p.frame, source);
        canvas.DrawAnimFrame(p.x, p.y, anim, 0);
        for (int i = -2; i < 10; ++i)
            HitTestAnimFrame(i * 3 + p.x, i * 2 + p.y, anim, p.frame);
    }
#else
    FontData font;
    if (MakeFontData(bytes, uint16_t(size), font)) {
        char all[256];
        for (int i = 0; i < 256; ++i)
            all[i] = char(i + 1);
        CString text(all, 255);
        canvas.DrawText(p.x * 4, p.y, text, 1, 2, (p.flags & 4) != 0, font);
        canvas.DrawText(-p.x * 8, p.y / 2, text, 1, 2, false, font);
        TextWidth(text, font);
        TextHeight(text, font);
    }
#endif

    if (pushed)
        canvas.PopClip();
    free(bytes);
    return 0;
}
