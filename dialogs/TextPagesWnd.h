#pragma once
// A framed window that shows one text as pages of rich text, with a page selector when the
// text needs more than one page and a close button. Mission descriptions are shown in it.

#include <cstdint>

#include "ui/FrameWnd.h"

class CButton;
class CNamedPart;
class CRichTextView;
class CValueScroller;

class CTextPagesWnd : public CFrameWnd {
public:
    CTextPagesWnd(CWindow* parent, const CString& path);
    ~CTextPagesWnd() override;

    // The text resource laid out in pages; a missing one keeps the text shown.
    void LoadText(const CString& path);
    // A composed markup text.
    void SetText(const CString& markup);
    // The selector over 1..pages at the current page, shown only for more than one page.
    void UpdatePageSelector();
    int OnTextLoaded(CNamedPart* part);
    int OnPageChanged(CValueScroller* selector);
    int OnClose(CWindow* button, Point p);

    CRichTextView* GetTextView() const { return m_text; }
    CButton* GetClose() const { return m_close; }
    CValueScroller* GetSelector() const { return m_selector; }

    using CWindow::SetText;

private:
    CRichTextView* m_text = nullptr;
    CButton* m_close = nullptr;
    CValueScroller* m_selector = nullptr;
};
