/*
 * Draws a frame from up to nine images (four corners, four edges, a centre) kept in m_pieces by
 * Piece. The Load and Set functions fill a single piece, a row, a column or all nine, and each
 * then calls UpdateMetrics, which derives the border sizes and insets from the pieces present.
 * Draw places the corners first, tiles each edge in the span left between them, then tiles the
 * centre over what the edges left uncovered and over the middle. m_loaded, the OR of load results,
 * is written only by the Load functions and lets FitRect do nothing for a skin with nothing
 * loaded.
 */
#include "ui/FrameSkin.h"

#include <algorithm>

#include "core/Canvas.h"
#include "core/ResourceLoads.h"

namespace {

// Read the piece's header, so callers check Has first.
int32_t W(const ImageData& image) { return image.header->Width(); }
int32_t H(const ImageData& image) { return image.header->Height(); }

// A band of the frame, in plain integers: it may come out empty or inverted.
struct Band {
    // Inclusive bounds: l == r is one pixel wide, l > r nothing.
    int32_t l, t, r, b;
    bool IsEmpty() const { return l > r || t > b; }
};

void Tile(CCanvas& canvas, const Band& band, const ImageData& image)
{
    if (!band.IsEmpty())
        canvas.TileImage(Rect(band.l, band.t, band.r, band.b), image);
}

} // namespace

// Gives 1 on success so the Load functions can OR results: m_loaded is nonzero when any piece
// loaded.
uint32_t CFrameSkin::LoadPiece(Piece p, const CString& name) { return LoadImageRes(name, m_pieces[p]) ? 1 : 0; }

uint32_t CFrameSkin::LoadSingle(const CString& name)
{
    m_loaded = LoadPiece(kUpperLeft, name);
    UpdateMetrics();
    return m_loaded;
}

uint32_t CFrameSkin::LoadRow(const CString& left, const CString& centre, const CString& right)
{
    m_loaded = 0;
    m_loaded |= LoadPiece(kUpperLeft, left);
    m_loaded |= LoadPiece(kTop, centre);
    m_loaded |= LoadPiece(kUpperRight, right);
    UpdateMetrics();
    return m_loaded;
}

uint32_t CFrameSkin::LoadColumn(const CString& top, const CString& middle, const CString& bottom)
{
    m_loaded = 0;
    m_loaded |= LoadPiece(kUpperLeft, top);
    m_loaded |= LoadPiece(kLeft, middle);
    m_loaded |= LoadPiece(kLowerLeft, bottom);
    UpdateMetrics();
    return m_loaded;
}

// Row by row: names[0..2] the top row left to right, [3..5] the middle, [6..8] the bottom.
static const CFrameSkin::Piece kNineOrder[9] = {
    CFrameSkin::kUpperLeft, CFrameSkin::kTop,   CFrameSkin::kUpperRight, CFrameSkin::kLeft,      CFrameSkin::kCentre,
    CFrameSkin::kRight,     CFrameSkin::kLowerLeft, CFrameSkin::kBottom, CFrameSkin::kLowerRight};

uint32_t CFrameSkin::LoadNine(const CString* names)
{
    m_loaded = 0;
    for (int i = 0; i < 9; ++i)
        m_loaded |= LoadPiece(kNineOrder[i], names[i]);
    UpdateMetrics();
    return m_loaded;
}

void CFrameSkin::SetSingle(const ImageData& image)
{
    m_pieces[kUpperLeft] = image;
    UpdateMetrics();
}

void CFrameSkin::SetRow(const ImageData& left, const ImageData& centre, const ImageData& right)
{
    m_pieces[kUpperLeft] = left;
    m_pieces[kTop] = centre;
    m_pieces[kUpperRight] = right;
    UpdateMetrics();
}

void CFrameSkin::SetColumn(const ImageData& top, const ImageData& middle, const ImageData& bottom)
{
    m_pieces[kUpperLeft] = top;
    m_pieces[kLeft] = middle;
    m_pieces[kLowerLeft] = bottom;
    UpdateMetrics();
}

void CFrameSkin::SetNine(const ImageData* images)
{
    for (int i = 0; i < 9; ++i)
        m_pieces[kNineOrder[i]] = images[i];
    UpdateMetrics();
}

void CFrameSkin::UpdateMetrics()
{
    // Edges give the first sizes; a 4-wide left edge under a 6-wide upper-left corner gives l = 6.
    int32_t l = 0, r = 0, t = 0, b = 0;
    if (Has(kLeft))
        l = W(m_pieces[kLeft]);
    if (Has(kRight))
        r = W(m_pieces[kRight]);
    if (Has(kTop))
        t = H(m_pieces[kTop]);
    if (Has(kBottom))
        b = H(m_pieces[kBottom]);
    // Each corner widens only its own sides.
    if (Has(kUpperLeft)) {
        l = std::max(W(m_pieces[kUpperLeft]), l);
        t = std::max(H(m_pieces[kUpperLeft]), t);
    }
    if (Has(kUpperRight)) {
        r = std::max(W(m_pieces[kUpperRight]), r);
        t = std::max(H(m_pieces[kUpperRight]), t);
    }
    if (Has(kLowerLeft)) {
        l = std::max(W(m_pieces[kLowerLeft]), l);
        b = std::max(H(m_pieces[kLowerLeft]), b);
    }
    if (Has(kLowerRight)) {
        r = std::max(W(m_pieces[kLowerRight]), r);
        b = std::max(H(m_pieces[kLowerRight]), b);
    }
    // The sizes are stored through Coord::Write and read back by GetLeft and the other getters.
    m_left = Coord::Write(m_left, l);
    m_right = Coord::Write(m_right, r);
    m_top = Coord::Write(m_top, t);
    m_bottom = Coord::Write(m_bottom, b);
    m_insets.Set(GetLeft(), GetTop(), GetRight(), GetBottom());
    // A horizontal row has no height of its own to keep clear, a vertical column no width.
    if (!Has(kCentre) && !Has(kLeft) && !Has(kRight)) {
        m_insets.SetTop(0);
        m_insets.SetBottom(0);
    }
    if (!Has(kCentre) && !Has(kTop) && !Has(kBottom)) {
        m_insets.SetLeft(0);
        m_insets.SetRight(0);
    }
}

Rect CFrameSkin::FitRect(const Rect& rect) const
{
    Rect r = rect;
    if (!m_loaded || !r.IsSet())
        return r;
    // A column has no horizontal pieces: its width becomes left plus right, so with 6 and 0 a rect
    // from x 10 ends at 15.
    if (!Has(kTop) && !Has(kCentre) && !Has(kBottom))
        r.SetRight(r.GetLeft() + GetLeft() + GetRight() - 1);
    // Likewise a row's height becomes top plus bottom.
    if (!Has(kLeft) && !Has(kCentre) && !Has(kRight))
        r.SetBottom(r.GetTop() + GetTop() + GetBottom() - 1);
    return r;
}

void CFrameSkin::Draw(CCanvas& canvas, const Rect& rect) const
{
    if (!rect.IsSet())
        return;
    // X and Y are the last pixel of the rect, measured from 0; with width 100 and R 8 the right
    // band is 92..99.
    const int32_t X = rect.Width() - 1, Y = rect.Height() - 1;
    const int32_t L = GetLeft(), R = GetRight(), T = GetTop(), B = GetBottom();
    Band left{0, 0, L - 1, Y}, right{X - R + 1, 0, X, Y}, top{0, 0, X, T - 1}, bottom{0, Y - B + 1, X, Y};

    // Each corner trims the bands it covers, so the edges tile only between the corners.
    if (Has(kUpperLeft)) {
        const ImageData& p = m_pieces[kUpperLeft];
        canvas.DrawImage(left.l, left.t, p);
        left.t += H(p);
        top.l += W(p);
    }
    if (Has(kUpperRight)) {
        const ImageData& p = m_pieces[kUpperRight];
        canvas.DrawImage(right.r - W(p) + 1, right.t, p);
        right.t += H(p);
        top.r -= W(p);
    }
    if (Has(kLowerLeft)) {
        const ImageData& p = m_pieces[kLowerLeft];
        canvas.DrawImage(left.l, left.b - H(p) + 1, p);
        left.b -= H(p);
        bottom.l += W(p);
    }
    if (Has(kLowerRight)) {
        const ImageData& p = m_pieces[kLowerRight];
        canvas.DrawImage(right.r - W(p) + 1, right.b - H(p) + 1, p);
        right.b -= H(p);
        bottom.r -= W(p);
    }

    if (Has(kTop)) {
        const ImageData& p = m_pieces[kTop];
        // An edge covers only its own thickness; a taller corner leaves the rest of the top band
        // for the centre.
        Tile(canvas, {top.l, top.t, top.r, top.t + H(p) - 1}, p);
        top.t += H(p);
    }
    if (Has(kBottom)) {
        const ImageData& p = m_pieces[kBottom];
        Tile(canvas, {bottom.l, bottom.b - H(p) + 1, bottom.r, bottom.b}, p);
        bottom.b -= H(p);
    }
    if (Has(kLeft)) {
        const ImageData& p = m_pieces[kLeft];
        Tile(canvas, {left.l, left.t, left.l + W(p) - 1, left.b}, p);
        left.l += W(p);
    }
    if (Has(kRight)) {
        const ImageData& p = m_pieces[kRight];
        Tile(canvas, {right.r - W(p) + 1, right.t, right.r, right.b}, p);
        right.r -= W(p);
    }

    if (Has(kCentre)) {
        const ImageData& p = m_pieces[kCentre];
        // Where a border is wider than its pieces, then the middle.
        Tile(canvas, top, p);
        Tile(canvas, left, p);
        Tile(canvas, right, p);
        Tile(canvas, bottom, p);
        // The middle is bounded by the inner sides of the bands after the edges have trimmed them.
        Tile(canvas, {left.r + 1, top.b + 1, right.l - 1, bottom.t - 1}, p);
    }
}

void CFrameSkin::FreePieces()
{
    // Only the images are cleared; the metrics and m_loaded keep their values until the next Load
    // or Set.
    for (ImageData& p : m_pieces)
        p.Clear();
}
