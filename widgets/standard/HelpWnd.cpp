/*
 * Builds the help window's three children from its UI node and runs the window modally over one
 * help text at a time. SetHelp splits off the title and sizes the page selector to the view's
 * pages, and the selector's value-changed delegate turns the view's pages. After the modal run,
 * Run hides the window and clears it back to page 1.
 */
#include "widgets/standard/HelpWnd.h"

#include <new>

#include "ui/HelpText.h"
#include "ui/UIReader.h"
#include "widgets/standard/HelpMgr.h"
#include "widgets/Button.h"
#include "widgets/RichTextView.h"
#include "widgets/ValueScroller.h"

CHelpWnd::CHelpWnd(CWindow* parent, const CString& path, bool loadNow) : CFrameWnd(parent, path, false)
{
    // The reader position is saved and restored around entering the node. If it cannot be saved,
    // no children are made, and every later use checks for null.
    if (UIReader.PushPos()) {
        // Without the window's node the children have no nodes either: they stay unloaded.
        const bool entered = !path.IsEmpty() && UIReader.Enter(path);
        m_view = new (std::nothrow) CRichTextView(this, "HelpText", entered);
        m_pages = new (std::nothrow) CValueScroller(this, "PageScroller", entered);
        m_close = new (std::nothrow) CButton(this, "BtnClose", entered);
        UIReader.PopPos();
    }
    if (m_view)
        m_view->SetVAlign(1, false);
    if (m_pages) {
        // Pages step by one while an arrow is held.
        m_pages->flags &= uint8_t(~CValueScroller::kAccelerated);
        m_pages->SetMin(1, false);
        BindEventDelegate(m_pages->valueChangedDelegate, this, &CHelpWnd::OnPageChanged);
    }
    if (m_close)
        BindEventDelegate(m_close->clickDelegate, this, &CHelpWnd::OnClose);
    if (loadNow)
        Load(false);
}

CHelpWnd::~CHelpWnd()
{
    Teardown();
    if (CHelpMgr::s_window == this)
        CHelpMgr::s_window = nullptr;
}

void CHelpWnd::OnLayout() { CFrameWnd::OnLayout(); }

void CHelpWnd::SetHelp(const CHelpText& help, bool redraw)
{
    CString body = help.Body;
    // Delete keeps the CR LF, so "Title\r\nText" gives the title "Title" and the view text
    // "\r\nText". With no CR LF, the title is emptied and the whole body goes to the view.
    const int32_t end = body.Find("\r\n");
    if (end < 0) {
        SetText(CString(), true);
    } else {
        SetText(body.Left(end), false);
        body.Delete(0, end);
    }
    if (m_view)
        m_view->SetText(body, false);
    if (m_pages) {
        const int32_t pages = m_view ? m_view->GetPageCount() : 0;
        m_pages->SetMax(pages, false);
        m_pages->Show(pages > 1, false);
    }
    if (redraw)
        Invalidate(UnsetRect, true);
}

void CHelpWnd::Clear(const CString& text, bool redraw)
{
    if (m_view)
        m_view->SetText(text, false);
    if (m_pages)
        m_pages->SetValue(1, false, true);
    if (redraw)
        Invalidate(UnsetRect, true);
}

void CHelpWnd::Run(const CHelpText& help)
{
    SetHelp(help, false);
    CWindowWatch watch(this);
    RunModalLoop(true);
    if (!watch.IsAlive())
        return;
    // A run ended by the program quitting leaves no help up.
    if (IsVisible())
        Show(false, false);
    Clear(CString(), false);
}

void CHelpWnd::OnClose(CWindow*, Point) { EndModalOrHide(); }

int CHelpWnd::OnPageChanged(CValueScroller* scroller)
{
    if (m_view && scroller)
        m_view->SetPage(scroller->GetValue() - 1, true);
    return 0;
}
