// The canvas's drawing of sprites, rectangles and text.

#include <algorithm>
#include <cstring>

#include "core/Canvas.h"
#include "core/Drawing.h"

// Returns row j as bits read little-endian after the record's first byte, with bit c being column
// c, as DrawText consumes it. A missing record, an out-of-range row or an unsupported row width
// gives 0, an empty row.
uint32_t Glyph::Row(int32_t j) const
{
    if (!start || j < 0 || j >= height)
        return 0;
    const uint8_t* p = start + 1 + j * bytesPerRow;
    switch (bytesPerRow) {
    case 1:
        return p[0];
    case 2:
        return ReadLE16(p);
    case 4:
        return ReadLE32(p);
    default:
        return 0;
    }
}

Glyph FontData::GetGlyph(uint8_t character) const
{
    Glyph g;
    const uint8_t* record = GlyphAt(character);
    // An unknown character leaves start null, so Row returns 0 for every row.
    if (!record)
        return g;
    g.start = record;
    g.bytesPerRow = header->BytesPerRow();
    g.height = header->Height();
    return g;
}

int16_t TextWidth(const CString& text, const FontData& font)
{
    if (font.IsEmpty())
        return 0;
    int32_t width = 0;
    for (int32_t i = 0; i < text.GetLength(); ++i)
        width += font.GetGlyph(uint8_t(text[i])).Advance();
    return int16_t(width);
}

int16_t TextHeight(const CString& text, const FontData& font)
{
    if (font.IsEmpty() || text.IsEmpty())
        return 0;
    int32_t lines = 1;
    // Only CR LF pairs break lines: "a\r\nb" is 2 lines times the font height, while a lone '\r'
    // or '\n' adds none.
    for (int32_t i = 0; i + 1 < text.GetLength(); ++i)
        if (text[i] == '\r' && text[i + 1] == '\n')
            ++lines;
    return int16_t(lines * font.header->Height());
}

namespace {

// Where a sprite's stored pixels go: the part of them that the canvas shows.
struct Placement {
    Rect clip; // in frame pixel coordinates; unset when nothing shows
    int32_t dx = 0, dy = 0; // own coordinates of the clip's top-left
};

// (x, y) drawing coordinates of the hotspot; the stored pixels' rectangle starts at
// (fx, fy) of the image and is width by height. Worked out in plain integers: a record's
// sizes or a far-off draw point must not wrap around the 12 bits of a rect onto the canvas.
Placement Place(const CCanvas& canvas, int32_t x, int32_t y, int32_t hotX, int32_t hotY, int32_t fx, int32_t fy,
                int32_t width, int32_t height, const Rect& source)
{
    Placement out;
    Point origin = canvas.GetOrigin();
    // After this, x and y are the canvas position of the image's (0,0).
    x += origin.GetX() - hotX;
    y += origin.GetY() - hotY;
    if (width <= 0 || height <= 0)
        return out;
    int32_t l = fx, t = fy, r = fx + width - 1, b = fy + height - 1;
    // The source part is drawn with its own top-left at the draw point, so x and y move back by
    // that corner, and the stored rectangle is cut down to the part.
    if (source.IsSet()) {
        x -= source.GetLeft();
        y -= source.GetTop();
        l = std::max(l, source.GetLeft());
        t = std::max(t, source.GetTop());
        r = std::min(r, source.GetRight());
        b = std::min(b, source.GetBottom());
    }
    Rect clip = canvas.GetClipRect();
    if (!clip.IsSet())
        return out;
    // Own coordinates of the visible part.
    int32_t ol = std::max(l + x, clip.GetLeft()), ot = std::max(t + y, clip.GetTop());
    int32_t orr = std::min(r + x, clip.GetRight()), ob = std::min(b + y, clip.GetBottom());
    if (ol > orr || ot > ob)
        return out;
    out.dx = ol;
    out.dy = ot;
    // The clip becomes relative to the stored pixels' top-left. For example, with x 10, fx 2,
    // width 5 (l 2, r 6) and canvas clip columns 0..13: ol 12, orr 13, so dx is 12 and the clip's
    // columns are 0..1.
    out.clip = Rect(ol - x - fx, ot - y - fy, orr - x - fx, ob - y - fy);
    return out;
}

void DrawSprite(CCanvas& canvas, const Placement& at, uint8_t palette, const CDataBlock& data, int32_t rows,
                bool wide, bool transparent)
{
    SelectPalette(palette);
    Surface& s = canvas.GetSurface();
    // The row count is doubled when the row table is wide; a negative count counts as 0.
    uint32_t rowsOffset = uint32_t(rows > 0 ? rows : 0) * (wide ? 2 : 1);
    BlitSprite(at.dx, at.dy, at.clip, data, rowsOffset, wide, transparent, s.bytesPerRow, s.pixels + s.origin);
    // The clip is moved back to canvas coordinates, with its top-left at (dx, dy), to mark exactly
    // the pixels drawn.
    Rect drawn(at.clip);
    drawn.Offset(at.dx - at.clip.GetLeft(), at.dy - at.clip.GetTop());
    canvas.Invalidate(drawn);
}

} // namespace

void CCanvas::DrawImage(int32_t x, int32_t y, const ImageData& image, const Rect& source)
{
    if (image.IsEmpty())
        return;
    const ImageHeader& h = *image.header;
    Placement at = Place(*this, x, y, h.HotspotX(), h.HotspotY(), h.StoredX(), h.StoredY(), h.StoredWidth(),
                         h.StoredHeight(), source);
    if (!at.clip.IsSet())
        return;
    DrawSprite(*this, at, h.PaletteIndex(), image.block, h.StoredHeight(), h.HasWideRowTable(), h.IsTransparent());
}

void CCanvas::DrawAnimFrame(int32_t x, int32_t y, const AnimData& anim, uint8_t frame, const Rect& source)
{
    if (anim.IsEmpty())
        return;
    AnimFrame f = anim.GetFrame(frame);
    if (f.IsEmpty())
        return;
    const AnimationHeader& h = *anim.header;
    const AnimFrameHeader& fh = *f.header;
    Placement at = Place(*this, x, y, h.HotspotX(), h.HotspotY(), fh.X(), fh.Y(), fh.Width(), fh.Height(), source);
    if (!at.clip.IsSet())
        return;
    // Frame 0 uses only the image-wide flag; later frames are also transparent when the header
    // asks for it.
    bool transparent = h.IsTransparent() || (h.LaterFramesTransparent() && frame > 0);
    DrawSprite(*this, at, h.PaletteIndex(), f.block, fh.Height(), h.HasWideRowTables(), transparent);
}

bool CCanvas::IsImageVisible(int32_t x, int32_t y, const ImageData& image, const Rect& source) const
{
    if (image.IsEmpty())
        return false;
    const ImageHeader& h = *image.header;
    // Runs the same placement as DrawImage without drawing.
    return Place(*this, x, y, h.HotspotX(), h.HotspotY(), h.StoredX(), h.StoredY(), h.StoredWidth(),
                 h.StoredHeight(), source)
        .clip.IsSet();
}

void CCanvas::TileImage(const Rect& rect, const ImageData& image)
{
    if (image.IsEmpty())
        return;
    int32_t tw = image.header->Width(), th = image.header->Height();
    if (tw <= 0 || th <= 0)
        return;
    Point origin = GetOrigin();
    Rect p(rect);
    // Works in canvas pixels, so the tile grid is anchored at the rect's top-left.
    p.OffsetByPoint(origin);
    Rect visible(p);
    visible.Intersect(GetClipRect());
    if (!visible.IsSet())
        return;
    // Every tile drawn below is cut by this clip, and each successful push is paired with the
    // PopClip at the end.
    if (!PushClip(p))
        return;
    Rect c = GetClipRect();
    if (c.IsSet()) {
        // firstColumn is the first tile touching the clip's left edge, and columns is one past the
        // last. For example, with tw 16, p left 0 and clip columns 20..40: firstColumn 1 and
        // columns 3, so tiles go at 16 and 32.
        int32_t columns = (c.GetRight() - p.GetLeft() + tw) / tw;
        int32_t rows = (c.GetBottom() - p.GetTop() + th) / th;
        int32_t firstColumn = (c.GetLeft() - p.GetLeft()) / tw;
        int32_t firstRow = (c.GetTop() - p.GetTop()) / th;
        for (int32_t i = firstColumn; i < columns; ++i)
            for (int32_t j = firstRow; j < rows; ++j)
                DrawImage(p.GetLeft() + i * tw - origin.GetX(), p.GetTop() + j * th - origin.GetY(), image);
    }
    PopClip();
}

void CCanvas::FillRect(const Rect& rect, uint8_t index)
{
    Rect r(rect);
    r.OffsetByPoint(GetOrigin());
    r.Intersect(GetClipRect());
    if (!r.IsSet() || r.Width() <= 0 || r.Height() <= 0)
        return;
    for (int32_t y = r.GetTop(); y <= r.GetBottom(); ++y)
        RowFillHook(m_surface.At(r.GetLeft(), y), index, r.Width(), r.GetLeft(), y);
}

void CCanvas::PutPixel(int32_t x, int32_t y, uint8_t index)
{
    // Own coordinates and no clip, but never outside the pixels.
    if (!m_surface.pixels || x < Coord::kUnset || x > 2047 || y < Coord::kUnset || y > 2047 ||
        !m_surface.extent.ContainsPoint(Point(x, y)))
        return;
    *m_surface.At(x, y) = index;
}

int32_t CCanvas::DrawText(int32_t x, int32_t y, const CString& text, uint8_t fg, uint8_t bg, bool transparent,
                          const FontData& font)
{
    if (font.IsEmpty() || text.IsEmpty())
        return 0;
    Point origin = GetOrigin();
    x += origin.GetX();
    y += origin.GetY();
    int32_t h = font.header->Height();
    // The line's visible part, kept in plain integers: the pen runs past the 12 bits of a
    // rect's coordinates on long texts, and so may a far-off starting point.
    Rect clip = GetClipRect();
    if (!clip.IsSet() || h <= 0)
        return 0;
    const int32_t ll = std::max(x, clip.GetLeft()), lt = std::max(y, clip.GetTop());
    // The right edge is capped by the base clip's width, since the text's width is only known
    // after the loop.
    const int32_t lr = std::min(GetBaseClip().Width() - 1, clip.GetRight());
    const int32_t lb = std::min(y + h - 1, clip.GetBottom());
    if (ll > lr || lt > lb)
        return 0;
    // The same in text coordinates.
    const int32_t tl = ll - x, tt = lt - y, tr = lr - x, tb = lb - y;
    int32_t p = 0;
    for (int32_t i = 0; i < text.GetLength(); ++i) {
        Glyph g = font.GetGlyph(uint8_t(text[i]));
        int32_t a = g.Advance();
        // gl..gr are the glyph's visible columns and gt..gb its visible rows, both relative to the
        // glyph. For example, with tl 5 and a glyph at pen 3 with advance 4, gl is 2 and gr is 3
        // if tr allows.
        int32_t gl = (p > tl ? p : tl) - p;
        int32_t gr = (p + a - 1 < tr ? p + a - 1 : tr) - p;
        int32_t gt = tt > 0 ? tt : 0;
        int32_t gb = tb < h - 1 ? tb : h - 1;
        if (a > 0 && gl <= gr && gt <= gb) {
            for (int32_t j = gt; j <= gb; ++j) {
                // Shifting aligns bit 0 with column gl; a shift of 32 or more is avoided because
                // it is undefined on 32 bits.
                uint32_t bits = gl >= 32 ? 0 : g.Row(j) >> gl;
                uint8_t* d = m_surface.At(x + p + gl, y + j);
                // A zero row has no foreground pixels, so an opaque draw fills its columns with bg
                // in one memset.
                if (bits != 0) {
                    for (int32_t c = gl; c <= gr; ++c, ++d, bits >>= 1) {
                        if (bits & 1)
                            *d = fg;
                        else if (!transparent)
                            *d = bg;
                    }
                } else if (!transparent) {
                    memset(d, bg, size_t(gr - gl + 1));
                }
            }
        }
        // The pen moves past every glyph, visible or not, so the return value is the full text
        // width.
        p += a;
    }
    // Only the columns from the visible start to where the pen stopped are invalidated.
    const int32_t right = std::min(lr, ll + p - 1);
    if (right >= ll)
        Invalidate(Rect(ll, lt, right, lb));
    return p;
}
