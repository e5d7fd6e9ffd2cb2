/*
 * Measures and draws one line of text. Its size comes from the font table entry and the summed
 * character advances, and Align then places the text within its area. Each setter that changes
 * what is measured calls Measure again and, when asked, OnChanged, so the owner can relayout or
 * repaint. Drawing fills the optional background and then draws the line at the aligned position.
 * The shadow variant first draws the same line in the shadow colour, moved by the stored offset.
 */
#include "widgets/TextItem.h"

#include "core/Canvas.h"
#include "core/Drawing.h"
#include "core/FontList.h"

CTextItem::CTextItem(const CString& text, int32_t areaWidth, int32_t areaHeight, uint8_t textColour,
                     uint8_t background, bool transparent, uint8_t font)
    : CDrawItem(areaWidth, areaHeight, kStart, kStart, Coord::kUnset, Coord::kUnset), m_text(text), m_font(font),
      m_textColour(textColour), m_background(background), m_transparent(transparent ? 1 : 0)
{
    CTextItem::Measure();
}

void* CTextItem::GetInterface(int id)
{
    // Text, draw and layout item ids get the item itself; no base is asked.
    return id == kInterfaceId || id == CDrawItem::kInterfaceId || id == CLayoutItem::kInterfaceId ? this : nullptr;
}

int32_t CTextItem::FontHeight() const
{
    const FontData& font = SelectFont(m_font);
    // An empty font entry gives a height of 0.
    return font.IsEmpty() ? 0 : font.header->Height();
}

int32_t CTextItem::TextAdvance() const { return TextWidth(m_text, SelectFont(m_font)); }

void CTextItem::Measure()
{
    SetSize(TextAdvance(), FontHeight());
    Align();
}

void CTextItem::SetText(const CString& text, bool relayout)
{
    m_text = text;
    Measure();
    if (relayout)
        OnChanged();
}

void CTextItem::SetFont(uint8_t font, bool relayout)
{
    m_font = font;
    Measure();
    if (relayout)
        OnChanged();
}

bool CTextItem::SetAttribute(const CString&, const CString&) { return false; }

void CTextItem::DrawBackground(CCanvas& canvas, int32_t x, int32_t y) const
{
    // The fill starts at the area's origin, not at the aligned text.
    if (!m_transparent && HasWidth() && HasHeight() && GetWidth() > 0 && GetHeight() > 0)
        canvas.FillRect(Rect(x, y, x + GetWidth() - 1, y + GetHeight() - 1), m_background);
}

void CTextItem::DrawLine(CCanvas& canvas, int32_t x, int32_t y, uint8_t colour) const
{
    canvas.DrawText(x + GetPosition().GetX(), y + GetPosition().GetY(), m_text, colour, m_background, true,
                    SelectFont(m_font));
}

void CTextItem::Draw(CCanvas& canvas, int32_t x, int32_t y)
{
    DrawBackground(canvas, x, y);
    DrawLine(canvas, x, y, m_textColour);
}

// ---- CShadowTextItem ------------------------------------------------------------------------

void* CShadowTextItem::GetInterface(int id)
{
    return id == kInterfaceId ? this : CTextItem::GetInterface(id);
}

// For example, size 2 with sides right and down on text 50 × 10 gives 52 × 12 and an offset of (2,
// 2). Centred (left, right, down) grows the width by 4 and ends with dx 2, since right comes after
// left.
void CShadowTextItem::Measure()
{
    int32_t w = TextAdvance();
    int32_t h = FontHeight();
    int32_t dx = 0, dy = 0;
    const int32_t s = m_shadowSize;
    if (s != 0) {
        if (m_sides & kLeft) {
            dx = -s;
            w += s;
        }
        if (m_sides & kRight) {
            dx = s;
            w += s;
        }
        if (m_sides & kUp) {
            dy = -s;
            h += s;
        }
        if (m_sides & kDown) {
            dy = s;
            h += s;
        }
    }
    // These values are read back through GetShadowX and GetShadowY when drawing.
    m_shadowX = Coord::Write(0, dx);
    m_shadowY = Coord::Write(0, dy);
    SetSize(w, h);
    Align();
}

void CShadowTextItem::SetShadowSides(uint32_t sides, bool relayout)
{
    // Only the low 8 bits of the sides are kept.
    m_sides = sides & 0xFF;
    Measure();
    if (relayout)
        OnChanged();
}

void CShadowTextItem::Draw(CCanvas& canvas, int32_t x, int32_t y)
{
    DrawBackground(canvas, x, y);
    // The shadow is drawn first so the text covers it; a size of 0 or the centred value draws no
    // shadow.
    if (m_shadowSize != 0 && m_sides != kCentred)
        DrawLine(canvas, x + GetShadowX(), y + GetShadowY(), m_shadowColour);
    DrawLine(canvas, x, y, GetTextColour());
}
