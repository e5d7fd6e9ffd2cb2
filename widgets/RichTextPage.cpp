/*
 * Holds one page's lines, which it owns and deletes, stacked from the page's y downward with each
 * line's gap after it. AddLine grows the page by each line's height and records the widest line.
 * DrawLines and InvalidateLineRange walk the lines with the same height-plus-gap step, so drawn
 * bands and repainted bands agree.
 */
#include "widgets/RichTextPage.h"

#include "widgets/RichTextLine.h"
#include "widgets/RichTextView.h"

CRichTextPage::CRichTextPage(CRichTextView* owner, int32_t width, int32_t height)
    : CLayoutItem(width, height, kStart, kStart, 0, 0), m_owner(owner)
{
}

CRichTextPage::~CRichTextPage()
{
    for (CRichTextLine* line : m_lines)
        delete line;
}

bool CRichTextPage::AddLine(CRichTextLine* line)
{
    // Appending first means a failed append leaves the height, the widest width and the line's
    // page link untouched.
    if (!m_lines.Append(line))
        return false;
    // 12-bit sizes: a block taller than any screen stops growing rather than wrapping.
    const int32_t height = GetHeight() + line->GetAreaHeight();
    CLayoutItem::SetSize(GetWidth(), height > Coord::kMax ? Coord::kMax : height);
    // Compares the line's own width, not its area width.
    if (line->GetWidth() > m_widest)
        m_widest = line->GetWidth();
    line->SetPage(this);
    return true;
}

void CRichTextPage::DrawLines(CCanvas& canvas, int32_t x, int32_t y)
{
    y += GetPosition().GetY();
    for (CRichTextLine* line : m_lines) {
        line->Draw(canvas, x, y);
        y += line->GetAreaHeight() + line->GetGap();
    }
}

void CRichTextPage::ShowLines(bool on)
{
    for (CRichTextLine* line : m_lines)
        line->ShowAnimations(on);
}

void CRichTextPage::InvalidateLineRange(const CRichTextLine* line, int32_t x0, int32_t x1)
{
    if (!m_owner)
        return;
    int32_t y0 = GetPosition().GetY();
    for (CRichTextLine* l : m_lines) {
        if (l == line) {
            // Line coordinates are the view's client coordinates.
            const Rect& c = m_owner->GetClientRect();
            const int32_t dx = c.IsSet() ? c.GetLeft() : 0, dy = c.IsSet() ? c.GetTop() : 0;
            const int32_t y1 = y0 + l->GetAreaHeight() + l->GetGap();
            // The rectangle is inclusive, hence the minus ones: x0 4 and x1 10 cover columns 4 to
            // 9. An empty range or a zero-height band repaints nothing.
            if (x1 > x0 && y1 > y0)
                m_owner->Invalidate(Rect(dx + x0, dy + y0, dx + x1 - 1, dy + y1 - 1), true);
            return;
        }
        y0 += l->GetAreaHeight() + l->GetGap();
    }
}

void CRichTextPage::SetSize(int32_t width, int32_t height)
{
    SetArea(width, height);
    for (CRichTextLine* line : m_lines) {
        line->SetArea(width, line->GetAreaHeight());
        line->Align();
    }
    // Applies the stored modes again, taken from the low and high four bits of GetAlignModes, so
    // the page's y is recomputed for the new size and x returns to 0.
    SetPageAlign(GetAlignModes() & 0x0F, GetAlignModes() >> 4);
}

void CRichTextPage::SetWidth(int32_t width) { SetSize(width, GetAreaHeight()); }

void CRichTextPage::SetPageAlign(int horizontal, int vertical)
{
    SetAlign(horizontal, vertical);
    Point p = GetPosition();
    p.SetX(0);
    SetPosition(p);
}
