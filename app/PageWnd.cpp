/*
 * Shows a paged text view that fills a full-screen window and moves it on one page per tap, ending
 * the modal run after the last page. The text comes from the string resource that Load reads after
 * the base class's values.
 */
#include "app/PageWnd.h"

#include <new>

#include "ui/UIMgr.h"
#include "ui/UIReader.h"
#include "widgets/RichTextView.h"

CPageWnd::CPageWnd(CWindow* parent, const CString& path) : CFullScreenWnd(parent, path, false)
{
    // Without a node name of its own the view reads nothing: this window places it.
    if (UIReader.PushPos()) {
        UIReader.Enter(path);
        m_text = new (std::nothrow) CRichTextView(this, CString(), true);
        UIReader.PopPos();
    }
    if (m_text)
        BindEventDelegate(m_text->penDownDelegate, this, &CPageWnd::OnTextPenDown);
    // The construction-time load runs with notification off, and the previous setting is put back
    // afterwards.
    const bool saved = SetNotify(false);
    Load(false);
    SetNotify(saved);
}

CPageWnd::~CPageWnd() { Teardown(); }

bool CPageWnd::Load(bool reload)
{
    const bool saved = SetNotify(false);
    // If the base load fails the text is not read; RestoreNotify puts back the saved notify
    // setting and gives the result.
    if (!CFullScreenWnd::Load(reload))
        return RestoreNotify(saved);
    const CString text = CUIMgr::ReadString();
    if (m_text)
        m_text->LoadText(text);
    return FinishLoad(saved);
}

void CPageWnd::OnShow()
{
    if (m_text) {
        const Rect& client = GetClientRect();
        m_text->SetRect(Rect(5, 5, client.Width() - 10, client.Height() - 10), false);
        m_text->SetAlign(CLayoutItem::kCentre, CLayoutItem::kCentre, true);
        m_text->Show(true, false);
    }
    CFullScreenWnd::OnShow();
}

void CPageWnd::NextPage()
{
    const int32_t current = m_text ? m_text->GetCurrentPage() : -1;
    // A missing view (-1) or the last page ends the modal run. Example: with 3 pages, taps on
    // pages 0 and 1 move on, and a tap on page 2 closes.
    if (current < 0 || current + 1 >= m_text->GetPageCount()) {
        EndModal();
        return;
    }
    m_text->SetPage(current + 1, true);
}

void CPageWnd::OnPenDown(Point p)
{
    CWindowWatch watch(this);
    CFullScreenWnd::OnPenDown(p);
    // The base handler may delete the window, so the page is turned only if the window survived.
    if (watch.IsAlive())
        NextPage();
}

int CPageWnd::OnTextPenDown(CWindow*, Point)
{
    NextPage();
    return 0;
}
