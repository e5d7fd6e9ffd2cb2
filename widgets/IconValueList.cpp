/*
 * Shows a caption followed by (icon, value) pairs on one line, or on two when the window is too
 * narrow. AddRow appends to two parallel arrays of owned items. Layout picks a font and a wrap
 * point from the window rect and gives every item a common line height. Draw walks the same
 * sequence with the same gaps that MeasureRows adds up. Layout writes m_wrapRow and m_lineHeight
 * and Draw reads them, so Layout must run after rows or fonts change and before drawing.
 */
#include "widgets/IconValueList.h"

#include <algorithm>
#include <new>

#include "core/Canvas.h"
#include "core/FontList.h"
#include "ui/UIMgr.h"
#include "ui/UIReader.h"
#include "widgets/IconItem.h"

namespace {

// The advance of the space glyph in font 0; both gaps come from it whatever font the values use.
int32_t SpaceAdvance() { return SelectFont(0).GetGlyph(' ').Advance(); }

} // namespace

// The advance is halved before scaling: with an advance of 7 and a factor of 16, (16 * 3) >> 4
// gives 3, while FullGap gives 7.
int32_t CIconValueList::HalfGap() { return (int32_t(CUIMgr::HorzFactor) * (SpaceAdvance() >> 1)) >> 4; }

int32_t CIconValueList::FullGap() { return (SpaceAdvance() * int32_t(CUIMgr::HorzFactor)) >> 4; }

CIconValueList::CIconValueList(CWindow* parent, const CString& path, bool load)
    : CLayoutItem(Coord::kUnset, Coord::kUnset, kStart, kCentre, Coord::kUnset, Coord::kUnset),
      CWindow(parent, UnsetRect, CString(), false), CLoadablePart(0, path, false)
{
    SetFlag(kTransparent, true);
    m_caption.SetTransparentItem(true);
    m_caption.OnChanged();
    if (load)
        Load(false);
}

CIconValueList::~CIconValueList()
{
    Teardown();
    // No redraw is requested while the window is being destroyed.
    Clear(false);
}

void* CIconValueList::GetInterface(int id)
{
    // static_cast picks the base subobject, so the caller must cast the pointer back to the type
    // named by the id; kInterfaceId yields the layout item.
    switch (id) {
    case kInterfaceId:
    case kIdLayoutItem: return static_cast<CLayoutItem*>(this);
    case kIdWindow: return static_cast<CWindow*>(this);
    case kIdLoadablePart: return static_cast<CLoadablePart*>(this);
    case kIdNamedPart: return static_cast<CNamedPart*>(this);
    case kIdCanvasHolder: return static_cast<CCanvasHolder*>(this);
    default: return nullptr;
    }
}

bool CIconValueList::Load(bool reload)
{
    // Notifications stay off while the node is read; every exit hands the saved state back through
    // RestoreNotify or FinishLoad.
    const bool saved = SetNotify(false);
    if (!CLoadablePart::Load(reload))
        return RestoreNotify(saved);
    // The caption is read on every load so the reader moves past it, but a reload applies neither
    // it nor reads anything after it.
    const CString caption = UIReader.NextText();
    if (!reload) {
        m_caption.SetText(caption, false);
        const int h = CUIMgr::ReadHAlign();
        // Alignment modes hold horizontal in the low nibble and vertical in the high one; each
        // call replaces one axis and keeps the other, and the caption then copies both.
        SetAlign(h & 0x0F, GetAlignModes() >> 4);
        const int v = CUIMgr::ReadVAlign();
        SetAlign(GetAlignModes() & 0x0F, v & 0x0F);
        m_caption.SetAlign(GetAlignModes() & 0x0F, GetAlignModes() >> 4);
        m_caption.SetTextColour(uint8_t(UIReader.NextValue()));
        m_caption.OnChanged();
        m_caption.FitAreaToSize();
        flags = CUIMgr::ReadBool() ? uint8_t(flags | kShowAll) : uint8_t(flags & ~kShowAll);
    }
    return FinishLoad(saved);
}

void CIconValueList::Clear(bool redraw)
{
    for (CImageItem* icon : m_icons)
        delete icon;
    for (CTextItem* value : m_values)
        delete value;
    m_icons.SetSize(0);
    m_values.SetSize(0);
    m_wrapRow = -1;
    if (redraw)
        Invalidate(UnsetRect, true);
}

void CIconValueList::AddRow(const CString& icon, const CString& value, bool relayout)
{
    auto* image = new (std::nothrow) CImageItem(CString(), Coord::kUnset, Coord::kUnset);
    auto* text = new (std::nothrow) CTextItem(value, Coord::kUnset, Coord::kUnset, 8, 0, true, 0);
    // Both items are allocated before either is stored: a failed allocation or icon append frees
    // both and adds no row.
    if (!image || !text || m_icons.Append(image) < 0) {
        delete image;
        delete text;
        return;
    }
    // If only the value append fails, the icon just appended is removed again, so m_icons and
    // m_values keep the same length, which MeasureRows, LineHeight and Draw rely on when they
    // index both in step.
    if (m_values.Append(text) < 0) {
        m_icons.RemoveAt(m_icons.GetSize() - 1);
        delete image;
        delete text;
        return;
    }
    image->SetAlign(kStart, kCentre);
    // An icon that does not load gets no fitted area and so measures 0 wide.
    if (image->SetImage(icon, false))
        image->FitAreaToSize();
    text->SetAlign(kStart, kCentre);
    // Passing false lets a caller add many rows and lay out once.
    if (relayout) {
        Layout();
        Invalidate(UnsetRect, true);
    }
}

void CIconValueList::AddNumberRow(const CString& icon, int32_t number, bool relayout)
{
    CString value;
    // The cast to long matches %ld whatever width int32_t has.
    value.Format("%ld", long(number));
    AddRow(icon, value, relayout);
}

void CIconValueList::SetRowsFont(uint8_t font, bool relayout)
{
    for (CTextItem* value : m_values) {
        // FitAreaToSize after each font change lets the next measurement see the new text size;
        // the caption keeps its font.
        value->SetFont(font, relayout);
        value->FitAreaToSize();
    }
}

int32_t CIconValueList::MeasureWidth() { return MeasureRows(0, m_values.GetSize()); }

// The caption goes with the first pair.
int32_t CIconValueList::MeasureRows(int32_t from, int32_t to)
{
    const int32_t half = HalfGap();
    const int32_t full = FullGap();
    int32_t w = 0;
    // The caption and its half gap count only in a range that starts at row 0, the first line.
    if (from == 0) {
        w = WidthOr0(m_caption);
        if (!m_caption.GetText().IsEmpty())
            w += half;
    }
    for (int32_t i = from; i < to; ++i) {
        // Each row adds icon, half gap and value; a full gap separates it from the previous row of
        // the range, not from the caption. Example: empty caption, half 2, full 4, rows of 10 + 2
        // + 8: rows 0 and 1 measure 20 + 4 + 20 = 44.
        w += WidthOr0(*m_icons[i]) + half + WidthOr0(*m_values[i]);
        if (i > from)
            w += full;
    }
    return w;
}

int32_t CIconValueList::LineHeight()
{
    // The tallest of the caption, the icon areas and the values, so every item can be centred in
    // one shared height.
    int32_t h = HeightOr0(m_caption);
    for (int32_t i = 0; i < m_values.GetSize(); ++i)
        h = std::max({h, AreaHeightOr0(*m_icons[i]), HeightOr0(*m_values[i])});
    return h;
}

// Two lines in the values' current font, the first as full as it fits.
bool CIconValueList::WrapInto(const Rect& r, int32_t& width)
{
    const int32_t n = m_values.GetSize();
    if (n < 2 || r.Height() < 2 * LineHeight())
        return false;
    int32_t k = 1;
    // k is the first row of the second line; it grows while rows 0..k still fit and stops at n -
    // 1, so the second line keeps at least one row. Example with the rows above and width 50: rows
    // 0..1 measure 44, so k becomes 2; rows 0..2 measure 68, so it stops, and both lines measure
    // 44.
    while (k < n - 1 && MeasureRows(0, k + 1) <= r.Width())
        ++k;
    const int32_t w = std::max(MeasureRows(0, k), MeasureRows(k, n));
    // The wider of the two lines must fit too, or no wrap is used.
    if (w > r.Width())
        return false;
    m_wrapRow = k;
    width = w;
    return true;
}

void CIconValueList::Layout()
{
    // A window with room for two lines wraps before it takes smaller digits, so that its
    // amounts keep one size from small to large.
    m_wrapRow = -1;
    // The order of tries is font 0 wrapped, then font 1 on one line or wrapped, then font 2 on one
    // line or wrapped. If all fail, the width stays at the overflowing font 2 line. None of it
    // runs when the window rect is unset.
    SetRowsFont(0, false);
    int32_t w = MeasureWidth();
    const Rect& r = GetWindowRect();
    if (r.IsSet() && r.Width() < w && !WrapInto(r, w)) {
        SetRowsFont(1, false);
        w = MeasureWidth();
        if (r.Width() < w && !WrapInto(r, w)) {
            SetRowsFont(2, false);
            w = MeasureWidth();
            if (r.Width() < w)
                WrapInto(r, w);
        }
    }
    const int32_t h = LineHeight();
    m_lineHeight = h;
    for (int32_t i = 0; i < m_values.GetSize(); ++i) {
        // Icons and values keep their widths and take the common height, so Align can place each
        // one vertically in the same line.
        m_icons[i]->SetArea(m_icons[i]->GetAreaWidth(), h);
        m_icons[i]->Align();
        m_values[i]->SetArea(m_values[i]->GetAreaWidth(), h);
        m_values[i]->Align();
    }
    m_caption.SetArea(m_caption.GetAreaWidth(), h);
    m_caption.Align();
    // Two lines only after a successful WrapInto, which sets m_wrapRow to at least 1.
    SetSize(w, m_wrapRow > 0 ? 2 * h : h);
    Align();
}

void CIconValueList::Draw(CCanvas& canvas, int32_t x, int32_t y)
{
    const int32_t half = HalfGap();
    const int32_t full = FullGap();
    const Point& p = GetPosition();
    // An unset position draws at the given origin.
    const int32_t left = x + (p.IsSet() ? p.GetX() : 0);
    int32_t X = left;
    int32_t Y = y + (p.IsSet() ? p.GetY() : 0);
    if (!m_caption.GetText().IsEmpty()) {
        m_caption.Draw(canvas, X, Y);
        X += AreaWidthOr0(m_caption) + half;
    }
    for (int32_t i = 0; i < m_values.GetSize(); ++i) {
        // At the wrap row X goes back to the left edge and Y moves down one line height, which
        // drops the full gap left over from the previous row.
        if (i == m_wrapRow) {
            X = left;
            Y += m_lineHeight;
        }
        m_icons[i]->Draw(canvas, X, Y);
        X += AreaWidthOr0(*m_icons[i]) + half;
        m_values[i]->Draw(canvas, X, Y);
        X += AreaWidthOr0(*m_values[i]) + full;
    }
}

void CIconValueList::OnChanged() { Invalidate(UnsetRect, true); }

void CIconValueList::OnLayout()
{
    CWindow::OnLayout();
    const Rect& r = GetWindowRect();
    if (r.IsSet())
        Attach(r);
    const Rect& c = GetClientRect();
    if (c.IsSet())
        SetArea(c.Width(), c.Height());
    Align();
    // Layout runs after the area and alignment are set, and reads the window rect to choose the
    // font and wrap.
    Layout();
}

void CIconValueList::Paint(const Rect& dirty)
{
    CCanvas& canvas = GetCanvas();
    // When the clip cannot be pushed nothing is drawn, and PopClip is called only after a
    // successful push.
    if (!canvas.PushClip(dirty))
        return;
    const Rect& c = GetClientRect();
    Draw(canvas, c.IsSet() ? c.GetLeft() : 0, c.IsSet() ? c.GetTop() : 0);
    canvas.PopClip();
}
