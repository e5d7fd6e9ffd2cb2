/*
 * Lays out and draws an icon item. The setters change the icon, a text or the flags, and most then
 * call Layout, which sizes the text column and the item from the shown parts. Place computes where
 * the icon and each shown text go, and Draw, DrawSingleRow and DrawnRect all use it, so the drawn
 * pixels and the reported rectangle agree. SetAttribute fills the parts from name and value pairs
 * and calls Layout only once the icon flag and both text flags are all set.
 */
#include "widgets/IconItem.h"

#include <algorithm>

#include "core/FontList.h"
#include "core/PathMgr.h"

CIconItem::CIconItem()
    : CDrawItem(Coord::kUnset, Coord::kUnset, kStart, kStart, Coord::kUnset, Coord::kUnset),
      m_icon(CString(), Coord::kUnset, Coord::kUnset), m_top(CString(), Coord::kUnset, Coord::kUnset, 4, 0, true, 1),
      m_bottom(CString(), Coord::kUnset, Coord::kUnset, 6, 0, true, 1)
{
    m_icon.SetAlign(kStart, kCentre);
    m_top.SetAlign(kStart, kCentre);
    m_bottom.SetAlign(kEnd, kCentre);
    // For example, an advance of 7 for '0' gives a gap of 1, because the division is integer.
    m_gap = int16_t(SelectFont(m_top.GetFont()).GetGlyph('0').Advance() / 4);
}

void* CIconItem::GetInterface(int id)
{
    return id == kInterfaceId || id == CDrawItem::kInterfaceId || id == CLayoutItem::kInterfaceId ? this : nullptr;
}

Point CIconItem::Origin() const
{
    const Point& p = GetPosition();
    return p.IsSet() ? p : Point(0, 0);
}

void CIconItem::SetIcon(const CString& name)
{
    // FitAreaToSize runs only when the image was set; Layout runs either way.
    if (m_icon.SetImage(name, false))
        m_icon.FitAreaToSize();
    Layout();
}

void CIconItem::SetTopText(const CString& text)
{
    m_top.SetText(text, true);
    Layout();
}

void CIconItem::SetBottomText(const CString& text)
{
    m_bottom.SetText(text, true);
    Layout();
}

void CIconItem::SetTopNumber(int32_t value)
{
    CString text;
    // "%+ld" gives "+5", "-3" and "+0"; "%ld" gives "5". Changing the signed flag later does not
    // reformat text already set.
    text.Format((m_flags & kTopSigned) ? "%+ld" : "%ld", long(value));
    m_top.SetText(text, true);
    Layout();
}

void CIconItem::SetBottomNumber(int32_t value)
{
    CString text;
    text.Format((m_flags & kBottomSigned) ? "%+ld" : "%ld", long(value));
    m_bottom.SetText(text, true);
    Layout();
}

void CIconItem::SetFont(uint8_t font, bool relayout)
{
    // Both texts get the font without relayout; with relayout false, sizes stay stale until the
    // next Layout.
    m_top.SetFont(font, false);
    m_bottom.SetFont(font, false);
    if (relayout)
        Layout();
}

void CIconItem::SetDisplayFlags(bool topShown, bool bottomShown)
{
    m_flags = uint8_t((m_flags & ~(kTopShown | kBottomShown)) | (topShown ? kTopShown : 0) |
                      (bottomShown ? kBottomShown : 0));
    Layout();
}

// Affects only the next SetTopNumber; the current text is unchanged.
void CIconItem::SetTopSigned(bool on) { m_flags = on ? uint8_t(m_flags | kTopSigned) : uint8_t(m_flags & ~kTopSigned); }

void CIconItem::SetBottomSigned(bool on)
{
    m_flags = on ? uint8_t(m_flags | kBottomSigned) : uint8_t(m_flags & ~kBottomSigned);
}

void CIconItem::SetUnitIcon(const CString& unitFolder, bool faceLeft)
{
    if (!unitFolder.IsEmpty()) {
        SetIcon(PathTable[kPathObjectsUnits] + unitFolder + (faceLeft ? "/Icon_l" : "/Icon_r"));
        return;
    }
    // An empty folder clears the icon data and unsets its area, so it adds no width.
    m_icon.SetImageData(ImageData(), false);
    m_icon.SetArea(Coord::kUnset, Coord::kUnset);
    Layout();
}

void CIconItem::Layout()
{
    const bool top = (m_flags & kTopShown) != 0;
    const bool bottom = (m_flags & kBottomShown) != 0;
    const int32_t n = m_bottom.GetText().GetLength();
    // Example: a gap of 2 and bottom text "+5" (n = 2) give 2 * 2 * 1 = 4; an empty text gives 12;
    // three or more characters give 0.
    m_indent = int16_t(bottom && n < 3 ? m_gap * 2 * (3 - n) : 0);

    // c is the text column width, the widest shown text; both texts then get that width.
    int32_t c = bottom ? WidthOr0(m_bottom) : 0;
    if (top) {
        c = std::max(c, WidthOr0(m_top));
        m_top.SetArea(c, m_top.GetAreaHeight());
        m_top.Align();
    }
    if (bottom) {
        m_bottom.SetArea(c, m_bottom.GetAreaHeight());
        m_bottom.Align();
    }
    const int32_t r = (top ? HeightOr0(m_top) : 0) + (bottom ? HeightOr0(m_bottom) : 0);
    // d is the item height: the larger of the stacked texts and the icon, raised to the item's own
    // area height when that is set.
    int32_t d = std::max(r, HeightOr0(m_icon));
    if (HasAreaHeight())
        d = std::max(d, GetAreaHeight());

    m_icon.SetArea(m_icon.GetAreaWidth(), d);
    m_icon.Align();
    if (top) {
        // Each text gets (d - 1) / 2 rows: d = 21 gives 10 each, and d = 20 gives 9.
        m_top.SetArea(m_top.GetAreaWidth(), (d - 1) / 2);
        m_top.Align();
    }
    if (bottom) {
        m_bottom.SetArea(m_bottom.GetAreaWidth(), (d - 1) / 2);
        m_bottom.Align();
    }
    // The bottom text is drawn end-aligned and then indented, so a short one ends past the
    // column: the item covers it, or it lands on whatever is laid out beside the item.
    SetSize(c + m_gap + AreaWidthOr0(m_icon) + m_indent, d);
    Align();
}

template <class Item, class F>
void CIconItem::Place(Item& item, int32_t x, int32_t y, bool singleRow, F&& f)
{
    const Point o = item.Origin();
    // Part positions are offset by the item's own position, or by (0, 0) when it has none.
    int32_t X = x + o.GetX();
    const int32_t Y = y + o.GetY();
    f(item.m_icon, X, Y);
    X += AreaWidthOr0(item.m_icon) + item.m_gap;
    const bool top = (item.m_flags & kTopShown) != 0;
    if (singleRow) {
        if (top)
            f(item.m_top, X, Y + ((AreaHeightOr0(item.m_icon) - AreaHeightOr0(item.m_top)) >> 1));
        return;
    }
    if (top)
        f(item.m_top, X, Y);
    // Without the top text the bottom one takes the lower half of the item.
    if (item.m_flags & kBottomShown)
        f(item.m_bottom, X + item.m_indent, Y + (top ? AreaHeightOr0(item.m_top) : (HeightOr0(item) - 1) / 2));
}

void CIconItem::Draw(CCanvas& canvas, int32_t x, int32_t y)
{
    Place(*this, x, y, false, [&](CLayoutItem& part, int32_t px, int32_t py) { part.Draw(canvas, px, py); });
}

void CIconItem::DrawSingleRow(CCanvas& canvas, int32_t x, int32_t y)
{
    Place(*this, x, y, true, [&](CLayoutItem& part, int32_t px, int32_t py) { part.Draw(canvas, px, py); });
}

Rect CIconItem::DrawnRect(int32_t x, int32_t y, bool singleRow) const
{
    Rect drawn;
    // Only set rectangles join the union, so nothing drawn leaves the result unset.
    Place(*this, x, y, singleRow, [&](const CLayoutItem& part, int32_t px, int32_t py) {
        const Rect r = DrawnRectAt(part, px, py);
        if (r.IsSet())
            drawn.Union(r);
    });
    return drawn;
}

Rect DrawnRectAt(const CLayoutItem& item, int32_t x, int32_t y)
{
    // An unset or zero width or height has no pixels.
    if (WidthOr0(item) <= 0 || HeightOr0(item) <= 0)
        return UnsetRect;
    const Point at = item.GetPosition().IsSet() ? item.GetPosition() : Point(0, 0);
    x += at.GetX();
    y += at.GetY();
    // Right and bottom are inclusive: a 10-wide item at x = 5 covers 5 to 14.
    return Rect(x, y, x + WidthOr0(item) - 1, y + HeightOr0(item) - 1);
}

bool CIconItem::SetAttribute(const CString& name, const CString& value)
{
    uint8_t taken;
    // Names match case-insensitively. An unknown name, or an icon that fails to load, returns
    // false and sets no flag.
    if (name.CompareNoCase("icon") == 0) {
        if (!m_icon.SetImage(value, false))
            return false;
        m_icon.FitAreaToSize();
        taken = kIconGiven;
    } else if (name.CompareNoCase("toptext") == 0) {
        m_top.SetText(value, true);
        taken = kTopShown;
    } else if (name.CompareNoCase("bottomtext") == 0) {
        m_bottom.SetText(value, true);
        taken = kBottomShown;
    } else {
        return false;
    }
    m_flags |= taken;
    const uint8_t all = kIconGiven | kTopShown | kBottomShown;
    // The flags start with both texts shown, so by default the first icon attribute already
    // triggers Layout, and so does every attribute after it.
    if ((m_flags & all) == all)
        Layout();
    return true;
}
