/*
 * Implements the rich-text button: a CButton with a hidden CRichTextView child that holds the
 * caption. Loading or setting the caption feeds the view. PlaceItems sizes the view to the button
 * and centres it, and Paint draws the view's first page over the button's skin.
 */
#include "widgets/RichTextBtn.h"

#include <new>

#include "ui/UIMgr.h"
#include "ui/UIReader.h"
#include "widgets/RichTextView.h"

// m_view is allocated without throwing and may be null, so every use checks it first.
CRichTextBtn::CRichTextBtn(CWindow* parent, const CString& path, bool load)
    : CButton(parent, path, false), m_view(new (std::nothrow) CRichTextView(this, CString(), false))
{
    if (load)
        CRichTextBtn::Load(false);
}

CRichTextBtn::~CRichTextBtn() { Teardown(); }

void* CRichTextBtn::GetInterface(int id)
{
    return id == kInterfaceId ? static_cast<CWindow*>(this) : CButton::GetInterface(id);
}

bool CRichTextBtn::Load(bool reload)
{
    const bool saved = SetNotify(false);
    if (!CLoadablePart::Load(reload))
        return RestoreNotify(saved);
    SetSkin(CUIMgr::ReadString(), false);
    const CString caption = UIReader.NextText();
    if (!reload && m_view)
        m_view->SetText(caption, false);
    PlaceItems();
    return FinishLoad(saved);
}

void CRichTextBtn::PlaceItems()
{
    if (!m_view)
        return; // still being built
    // The right and bottom edges are the width and height minus one: a 100 by 20 button gives
    // Rect(0, 0, 99, 19).
    const Rect& r = GetWindowRect();
    // The view is never shown: only its size counts.
    if (r.IsSet())
        m_view->SetRect(Rect(0, 0, r.Width() - 1, r.Height() - 1), false);
    m_view->SetAlign(CLayoutItem::kCentre, CLayoutItem::kCentre, true);
}

void CRichTextBtn::Paint(const Rect& dirty)
{
    CButton::Paint(dirty);
    // A view with no pages leaves only the skin drawn.
    if (!m_view || m_view->GetPageCount() == 0)
        return;
    CCanvas& canvas = GetCanvas();
    if (!canvas.PushClip(dirty))
        return;
    m_view->DrawPage(canvas, 0, 0);
    canvas.PopClip();
}

void CRichTextBtn::SetCaption(const CString& text, bool repaint)
{
    if (m_view)
        m_view->SetText(text, false);
    PlaceItems();
    if (repaint)
        Invalidate(UnsetRect, true);
}

CString CRichTextBtn::GetCaption() const { return m_view ? m_view->GetText() : CString(); }
