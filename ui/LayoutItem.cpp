/*
 * Places a content inside its area, one axis at a time. The constructor and SetAlign pack the two
 * modes into one byte and align at once. SetArea and SetSize only store 12-bit values, so their
 * callers call Align afterwards. An axis moves only when its content size and area size are both
 * set and its mode is 1 to 3.
 */
#include "ui/LayoutItem.h"

namespace {

// The place of a content of `size` in `area` for one axis's mode; false: leave it.
bool AlignAxis(int mode, int32_t area, int32_t size, int32_t& at)
{
    switch (mode) {
    case CLayoutItem::kCentre:
        // For example, area 100 and size 31 give 69 >> 1 = 34.
        at = (area - size) >> 1;
        return true;
    case CLayoutItem::kStart:
        at = 0;
        return true;
    case CLayoutItem::kEnd:
        // For example, area 100 and size 31 give 69. A content wider than its area gets a negative
        // position.
        at = area - size;
        return true;
    default:
        return false;
    }
}

// Moves the chosen nibble into a byte's high half, then sign-extends it through int8_t. Modes 0x31
// give 1 for shift 0 and 3 for shift 4, and 0xF reads as -1.
int Nibble(uint8_t modes, int shift) { return int8_t(uint8_t((modes >> shift) << 4)) >> 4; }

} // namespace

CLayoutItem::CLayoutItem(int32_t areaWidth, int32_t areaHeight, int horizontal, int vertical, int32_t width,
                         int32_t height)
    : m_areaWidth(Coord::Write(0, areaWidth)), m_areaHeight(Coord::Write(0, areaHeight)),
      m_width(Coord::Write(0, width)), m_height(Coord::Write(0, height)),
      m_align(uint8_t((horizontal & 0x0F) | ((vertical & 0x0F) << 4)))
{
    Align();
}

void CLayoutItem::Align()
{
    int32_t at = 0;
    // The variable is reused for both axes. An axis is set only when AlignAxis returns true.
    if (HasWidth() && HasAreaWidth() && AlignAxis(Nibble(m_align, 0), GetAreaWidth(), GetWidth(), at))
        m_position.SetX(at);
    if (HasHeight() && HasAreaHeight() && AlignAxis(Nibble(m_align, 4), GetAreaHeight(), GetHeight(), at))
        m_position.SetY(at);
}

void CLayoutItem::SetAlign(int horizontal, int vertical)
{
    m_align = uint8_t((horizontal & 0x0F) | ((vertical & 0x0F) << 4));
    Align();
}

void CLayoutItem::FitAreaToSize()
{
    m_areaWidth = Coord::Write(m_areaWidth, GetWidth());
    m_areaHeight = Coord::Write(m_areaHeight, GetHeight());
    Align();
}

Rect CLayoutItem::GetRect() const
{
    const int32_t x = m_position.GetX(), y = m_position.GetY();
    // The rect is inclusive: x 34 with width 31 ends at 64.
    return Rect(x, y, x + GetWidth() - 1, y + GetHeight() - 1);
}

void CLayoutItem::SetArea(int32_t width, int32_t height)
{
    m_areaWidth = Coord::Write(m_areaWidth, width);
    m_areaHeight = Coord::Write(m_areaHeight, height);
}

void CLayoutItem::SetSize(int32_t width, int32_t height)
{
    m_width = Coord::Write(m_width, width);
    m_height = Coord::Write(m_height, height);
}
