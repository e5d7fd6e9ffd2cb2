#pragma once
// The shared help window ("/Main/HelpWnd"): a framed window with a rich-text view
// ("HelpText"), a page selector ("PageScroller", shown only for more than one page) and a
// close button ("BtnClose"). A help body's first line (up to the first CR LF) is its title.

#include "ui/FrameWnd.h"

class CButton;
class CHelpText;
class CRichTextView;
class CValueScroller;

class CHelpWnd : public CFrameWnd {
public:
    CHelpWnd(CWindow* parent, const CString& path, bool loadNow);
    ~CHelpWnd() override;

    void OnLayout() override;

    // The body's first line becomes the title, the rest (from the CR LF on) the pages.
    void SetHelp(const CHelpText& help, bool redraw);
    // The view gets the text and the selector goes back to page 1.
    void Clear(const CString& text, bool redraw);
    // Shows the help until it is closed (or the program quits), then clears it.
    void Run(const CHelpText& help);

    void OnClose(CWindow* button, Point p);
    int OnPageChanged(CValueScroller* scroller);

    CRichTextView* GetView() const { return m_view; }
    CValueScroller* GetPageSelector() const { return m_pages; }
    CButton* GetCloseButton() const { return m_close; }

private:
    CRichTextView* m_view = nullptr;
    CValueScroller* m_pages = nullptr;
    CButton* m_close = nullptr;
};
