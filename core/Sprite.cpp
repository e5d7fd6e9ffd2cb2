/*
 * Draws run-length sprites through one shared decoder and finds the pixel under a point.
 * BlitSprite picks the route: a custom blit hook takes over entirely. Otherwise a changed fill or
 * copy hook sends rows through HookWriter, and with both hooks at their defaults DirectWriter
 * stores into the pixel buffer. Hit testing swaps in hooks that only record a value, decodes a
 * one-pixel clip with no destination, and then restores the previous hooks.
 */
#include <cstring>

#include "core/Drawing.h"
#include "core/SpriteDecode.h"

RowFillFn RowFillHook = DefaultRowFill;
RowCopyFn RowCopyHook = DefaultRowCopy;
CustomBlitFn CustomBlitHook = nullptr;
uint8_t HitValue = 0;
PixelFormat DefaultPixelFormat{8, 1, 0};

void DefaultRowFill(uint8_t* dest, uint8_t value, int32_t count, int32_t, int32_t)
{
    if (dest && count > 0)
        memset(dest, value, size_t(count));
}

void DefaultRowCopy(uint8_t* dest, const uint8_t* source, int32_t count, int32_t, int32_t)
{
    if (dest && count > 0)
        memcpy(dest, source, size_t(count));
}

void HitRowFill(uint8_t*, uint8_t value, int32_t count, int32_t, int32_t)
{
    // A zero-length call leaves the value; the one-pixel clip makes any other call cover the
    // tested pixel.
    if (count != 0)
        HitValue = value;
}

void HitRowCopy(uint8_t*, const uint8_t* source, int32_t count, int32_t, int32_t)
{
    // The copy starts at the clip's column, so its first source byte is the tested pixel.
    if (count != 0)
        HitValue = source[0];
}

namespace {

// Runs are mostly short: word-sized stores beat the string instructions a compiler puts
// in place of small memset and memcpy calls.
struct DirectWriter {
    // Without a destination the direct writer draws nothing.
    bool Active(const uint8_t* pixels) const { return pixels != nullptr; }
    void Fill(uint8_t* d, uint8_t v, int32_t n, int32_t, int32_t) const
    {
        // Multiplying by this constant repeats v in each of the eight bytes, so 0x3C becomes
        // 0x3C3C3C3C3C3C3C3C.
        const uint64_t pattern = 0x0101010101010101ull * v;
        for (; n >= 8; n -= 8, d += 8)
            memcpy(d, &pattern, 8);
        for (; n > 0; --n)
            *d++ = v;
    }
    void Copy(uint8_t* d, const uint8_t* s, int32_t n, int32_t, int32_t) const
    {
        for (; n >= 8; n -= 8, d += 8, s += 8) {
            uint64_t word;
            memcpy(&word, s, 8);
            memcpy(d, &word, 8);
        }
        for (; n > 0; --n)
            *d++ = *s++;
    }
};

struct HookWriter {
    RowFillFn fill;
    RowCopyFn copy;
    // Hooks may work without a destination (the hit test).
    bool Active(const uint8_t*) const { return true; }
    void Fill(uint8_t* d, uint8_t v, int32_t n, int32_t c, int32_t r) const { fill(d, v, n, c, r); }
    void Copy(uint8_t* d, const uint8_t* s, int32_t n, int32_t c, int32_t r) const { copy(d, s, n, c, r); }
};

} // namespace

void BlitSpriteRle(int32_t x, int32_t y, const Rect& clip, const CDataBlock& data, uint32_t rowsOffset, bool wide,
                   bool transparent, int32_t bytesPerRow, uint8_t* pixels)
{
    SpriteDecode::Decode(DirectWriter{}, x, y, clip, data, rowsOffset, wide, transparent, bytesPerRow, pixels);
}

void BlitSpriteHooked(int32_t x, int32_t y, const Rect& clip, const CDataBlock& data, uint32_t rowsOffset, bool wide,
                      bool transparent, int32_t bytesPerRow, uint8_t* pixels)
{
    SpriteDecode::Decode(HookWriter{RowFillHook, RowCopyHook}, x, y, clip, data, rowsOffset, wide, transparent, bytesPerRow,
           pixels);
}

void BlitSprite(int32_t x, int32_t y, const Rect& clip, const CDataBlock& data, uint32_t rowsOffset, bool wide,
                bool transparent, int32_t bytesPerRow, uint8_t* pixels)
{
    if (CustomBlitHook) {
        CustomBlitHook(x, y, clip, data, rowsOffset, wide, transparent, bytesPerRow, pixels, RowFillHook,
                       RowCopyHook);
        return;
    }
    // Either row hook differing from its default is enough to leave the direct path.
    if (RowFillHook != DefaultRowFill || RowCopyHook != DefaultRowCopy)
        BlitSpriteHooked(x, y, clip, data, rowsOffset, wide, transparent, bytesPerRow, pixels);
    else
        BlitSpriteRle(x, y, clip, data, rowsOffset, wide, transparent, bytesPerRow, pixels);
}

namespace {

// The pixel at (x, y) of the stored pixels whose rectangle starts at (fx, fy).
uint8_t HitTest(int32_t x, int32_t y, int32_t fx, int32_t fy, int32_t width, int32_t height,
                const CDataBlock& data, bool wide)
{
    // Subtracting in 64 bits keeps far-apart coordinates from overflowing.
    int64_t cx = int64_t(x) - fx, cy = int64_t(y) - fy;
    if (cx < 0 || cy < 0 || cx >= width || cy >= height)
        return 0;
    // Coordinates hold 12 bits: a point further in than that cannot be named by a clip.
    if (cx > 2047 || cy > 2047)
        return 0;
    RowFillFn savedFill = RowFillHook;
    RowCopyFn savedCopy = RowCopyHook;
    // A view's own decoder may be installed while the stylus is tested; it must not run
    // here, with no destination to write to.
    CustomBlitFn savedCustom = CustomBlitHook;
    RowFillHook = HitRowFill;
    RowCopyHook = HitRowCopy;
    CustomBlitHook = nullptr;
    HitValue = 0;
    // The clip is one column and one row at the point, so only that pixel reaches the hooks.
    Rect clip{int32_t(cx), int32_t(cy), int32_t(cx), int32_t(cy)};
    // The row-length table comes first, with height entries of one byte, or two when wide, so the
    // rows start at height times the entry size. With no pixels and a zero stride, every writer
    // call gets a null destination.
    BlitSprite(0, 0, clip, data, uint32_t(height) * (wide ? 2 : 1), wide, false, 0, nullptr);
    // The previous hooks come back before the recorded value is returned.
    RowFillHook = savedFill;
    RowCopyHook = savedCopy;
    CustomBlitHook = savedCustom;
    return HitValue;
}

} // namespace

uint8_t HitTestImage(int32_t x, int32_t y, const ImageData& image)
{
    if (image.IsEmpty())
        return 0;
    const ImageHeader& h = *image.header;
    return HitTest(x, y, h.StoredX(), h.StoredY(), h.StoredWidth(), h.StoredHeight(), image.block,
                   h.HasWideRowTable());
}

uint8_t HitTestAnimFrame(int32_t x, int32_t y, const AnimData& anim, uint8_t frame)
{
    if (anim.IsEmpty())
        return 0;
    AnimFrame f = anim.GetFrame(frame);
    if (f.IsEmpty())
        return 0;
    const AnimFrameHeader& h = *f.header;
    // The row-table width is a property of the whole animation, not of the frame.
    return HitTest(x, y, h.X(), h.Y(), h.Width(), h.Height(), f.block, anim.header->HasWideRowTables());
}

void ResetDrawHooks()
{
    // This also clears the hit value and resets the palette globals.
    RowFillHook = DefaultRowFill;
    RowCopyHook = DefaultRowCopy;
    CustomBlitHook = nullptr;
    HitValue = 0;
    CurrentPalette = 255;
    PaletteLock = 0;
}
