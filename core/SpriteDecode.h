#pragma once
// The run-length walk of every sprite blit, shared by the engine's own decoders and by the
// screens' pixel-rule blitters, so that they all clip and skip alike (see core/Drawing.h for
// the encoding). A writer supplies Active(pixels), Fill(dest, value, count, column, row)
// and Copy(dest, source, count, column, row); column and row are those of the stored pixels.

#include <cstdint>

#include "core/DataBlock.h"
#include "core/Rect.h"

namespace SpriteDecode {

// One encoded row of `length` bytes; source columns cl..cr land from `dest` on.
template <class Writer>
void DecodeRow(const Writer& w, const uint8_t* p, uint32_t length, int32_t cl, int32_t cr, uint8_t* dest,
               bool transparent, int32_t row)
{
    const uint8_t* end = p + length;
    int32_t o = 0; // source column of the next run
    while (p < end && o <= cr) {
        int32_t c = int8_t(*p++);
        int32_t len;
        const uint8_t* literal = nullptr;
        uint8_t value = 0;
        if (c > 0) {
            // A literal run never reads past its row, even when its count claims more.
            len = c;
            if (len > end - p)
                len = int32_t(end - p);
            literal = p;
            p += len;
        } else {
            if (p >= end)
                break;
            len = -c;
            value = *p++;
        }
        int32_t runStart = o;
        o += len;
        if (o <= cl)
            continue;
        int32_t s = runStart > cl ? runStart : cl;
        int32_t e = o < cr + 1 ? o : cr + 1;
        if (e <= s)
            continue;
        uint8_t* d = dest ? dest + (s - cl) : nullptr;
        if (literal)
            w.Copy(d, literal + (s - runStart), e - s, s, row);
        else if (value != 0 || !transparent)
            w.Fill(d, value, e - s, s, row);
    }
}

template <class Writer>
void Decode(const Writer& w, int32_t x, int32_t y, const Rect& clip, const CDataBlock& data, uint32_t rowsOffset,
            bool wide, bool transparent, int32_t bytesPerRow, uint8_t* pixels)
{
    if (!clip.IsSet() || !w.Active(pixels))
        return;
    int32_t cl = clip.GetLeft(), ct = clip.GetTop(), cr = clip.GetRight(), cb = clip.GetBottom();
    if (cl > cr || ct > cb)
        return;
    const uint8_t* base = data.GetPtr();
    uint64_t available = data.ContiguousBytes();
    if (!base || available == 0)
        return;
    // Only table entries that lie inside both the announced table and the bytes exist.
    uint32_t entrySize = wide ? 2 : 1;
    uint64_t tableBytes = rowsOffset < available ? rowsOffset : available;
    int64_t tableRows = int64_t(tableBytes / entrySize);
    auto rowLength = [&](int64_t r) -> uint32_t { return wide ? ReadLE16(base + 2 * r) : base[r]; };

    uint64_t pos = rowsOffset; // start of row `at`
    int64_t at = 0;
    for (int64_t r = ct; r <= cb; ++r) {
        if (r < 0)
            continue;
        if (r >= tableRows)
            break;
        while (at < r) {
            pos += rowLength(at);
            ++at;
        }
        uint32_t length = rowLength(r);
        if (pos > available || length > available - pos)
            break; // every later row starts further on
        uint8_t* dest = pixels ? pixels + (ptrdiff_t(y + (r - ct)) * bytesPerRow + x) : nullptr;
        DecodeRow(w, base + pos, length, cl, cr, dest, transparent, int32_t(r));
    }
}

} // namespace SpriteDecode
