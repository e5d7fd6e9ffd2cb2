/*
 * Implements a rich-text line that owns its draw items, lays them out left to right and redraws
 * the span of any animated one that changes. Elements join through AddElement, and Measure fixes
 * the line's height and width. Draw walks the elements with their gaps, and OnElementChanged
 * repeats that walk to find the changed element's x range on the page.
 */
#include "widgets/RichTextLine.h"

#include "core/Delegate.h"
#include "ui/AnimItemBase.h"
#include "widgets/RichTextPage.h"

namespace {

int32_t Span(const CDrawItem& e) { return e.GetLeadingGap() + e.GetAreaWidth() + e.GetTrailingGap(); }

CAnimItemBase* Animated(CDrawItem* e) { return static_cast<CAnimItemBase*>(e->GetInterface(kIdAnimItemBase)); }

void ElementChanged(CRichTextLine* line, CAnimItemBase* element) { line->OnElementChanged(element); }

} // namespace

CRichTextLine::CRichTextLine(int32_t areaWidth, int horizontal)
    : CLayoutItem(areaWidth, 0, horizontal & 0x0F, kCentre, 0, 0)
{
}

CRichTextLine::~CRichTextLine()
{
    for (CDrawItem* e : m_elements)
        delete e;
}

bool CRichTextLine::AddElement(CDrawItem* element)
{
    // A failed append returns before any binding, so the element stays with the caller.
    if (!m_elements.Append(element))
        return false;
    if (CAnimItemBase* anim = Animated(element))
        BindFuncDataDelegate(anim->ChangeDelegate, this, ElementChanged);
    return true;
}

void CRichTextLine::Measure()
{
    // Example: spans of 2+30+4 and 3+20+0 give a width of 59; with element heights 10 and 14 and a
    // line height of 0, both elements get 14.
    int32_t h = GetAreaHeight();
    int32_t width = 0;
    for (CDrawItem* e : m_elements) {
        if (e->GetAreaHeight() > h)
            h = e->GetAreaHeight();
        width += Span(*e);
    }
    for (CDrawItem* e : m_elements) {
        e->SetArea(e->GetAreaWidth(), h);
        e->Align();
    }
    SetArea(GetAreaWidth(), h);
    SetSize(width > Coord::kMax ? Coord::kMax : width, h);
    Align();
}

void CRichTextLine::Draw(CCanvas& canvas, int32_t x, int32_t y)
{
    x += GetPosition().GetX();
    for (CDrawItem* e : m_elements) {
        x += e->GetLeadingGap();
        e->Draw(canvas, x, y);
        x += e->GetAreaWidth() + e->GetTrailingGap();
    }
}

void CRichTextLine::ShowAnimations(bool on)
{
    for (CDrawItem* e : m_elements) {
        if (CAnimItemBase* anim = Animated(e)) {
            if (on)
                anim->SyncTimer();
            else
                anim->Rewind();
        }
    }
}

void CRichTextLine::OnElementChanged(CAnimItemBase* element)
{
    if (!m_page)
        return; // held in a block that never reached a page
    // x0 follows the same sums as Draw: on a line at x 5 whose first element spans 36, a second
    // element with a leading gap of 3 is invalidated from 44 to 44 plus its area width.
    int32_t x0 = GetPosition().GetX();
    for (CDrawItem* e : m_elements) {
        if (e == element) {
            x0 += e->GetLeadingGap();
            m_page->InvalidateLineRange(this, x0, x0 + e->GetAreaWidth());
            return;
        }
        x0 += Span(*e);
    }
}
