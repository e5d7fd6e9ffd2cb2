/*
 * Builds a rich text view, a close button and a page selector from the window's UI node, and keeps
 * the selector in step with the view's page count. Text arrives through LoadText or SetText, and
 * each of these ends in UpdatePageSelector, as does the view's loaded event. Moving the selector
 * turns the view's page: the selector counts from 1 while the view counts from 0. Close ends the
 * modal loop.
 */
#include "dialogs/TextPagesWnd.h"

#include <new>

#include "ui/UIReader.h"
#include "widgets/Button.h"
#include "widgets/RichTextView.h"
#include "widgets/ValueScroller.h"

CTextPagesWnd::CTextPagesWnd(CWindow* parent, const CString& path) : CFrameWnd(parent, path, true)
{
    // The reader's position is saved and restored around entering the node. If the node cannot be
    // entered, none of the three child widgets is created.
    if (UIReader.PushPos()) {
        if (UIReader.Enter(path)) {
            m_text = new (std::nothrow) CRichTextView(this, "Text", true);
            if (m_text)
                m_text->SetVAlign(1, false);
            m_close = new (std::nothrow) CButton(this, "CloseBtn", true);
            m_selector = new (std::nothrow) CValueScroller(this, "PageSelector", true);
        }
        UIReader.PopPos();
    }
    // Delegates are bound only for widgets that were actually created.
    if (m_close)
        BindEventDelegate(m_close->clickDelegate, this, &CTextPagesWnd::OnClose);
    if (m_text)
        BindEventDelegate(m_text->LoadedDelegate, this, &CTextPagesWnd::OnTextLoaded);
    if (m_selector)
        BindEventDelegate(m_selector->valueChangedDelegate, this, &CTextPagesWnd::OnPageChanged);
}

CTextPagesWnd::~CTextPagesWnd() { Teardown(); }

void CTextPagesWnd::LoadText(const CString& path)
{
    if (m_text)
        m_text->LoadText(path);
    // The selector is refreshed at once here, and again in OnTextLoaded when the view raises its
    // loaded event.
    UpdatePageSelector();
}

void CTextPagesWnd::SetText(const CString& markup)
{
    if (m_text)
        m_text->SetText(markup, true);
    UpdatePageSelector();
}

void CTextPagesWnd::UpdatePageSelector()
{
    if (!m_selector)
        return;
    // With no view the count is 0 and the selector is hidden. Three pages with the view on page
    // index 0 give a range of 1..3 at value 1.
    const int32_t pages = m_text ? m_text->GetPageCount() : 0;
    if (pages > 1) {
        m_selector->SetMin(1, false);
        m_selector->SetMax(pages, false);
        m_selector->SetValue(m_text->GetCurrentPage() + 1, true, false);
        m_selector->Show(true, true);
    } else {
        m_selector->Show(false, true);
    }
}

int CTextPagesWnd::OnTextLoaded(CNamedPart*)
{
    UpdatePageSelector();
    return 0;
}

int CTextPagesWnd::OnPageChanged(CValueScroller* selector)
{
    if (m_text && selector)
        m_text->SetPage(selector->GetValue() - 1, true);
    return 0;
}

int CTextPagesWnd::OnClose(CWindow*, Point)
{
    EndModal();
    return 0;
}
