#pragma once
// A full-screen window that pages through one text resource, named after the full-screen
// values of its node: each tap shows the next page, a tap on the last page (or on a window
// without text) closes it. The credits and the introductory help are page windows.

#include "ui/FullScreenWnd.h"

class CRichTextView;

class CPageWnd : public CFullScreenWnd {
public:
    CPageWnd(CWindow* parent, const CString& path);
    ~CPageWnd() override;

    // The full-screen values, then the text's resource path.
    bool Load(bool reload) override;
    // The text fills the client area but for a 5-pixel margin, centred both ways.
    void OnShow() override;
    void OnPenDown(Point p) override;
    // The next page, or the end of the modal run after the last one.
    void NextPage();

    CRichTextView* GetTextView() const { return m_text; }

private:
    int OnTextPenDown(CWindow* sender, Point p);

    CRichTextView* m_text = nullptr; // child: deleted with the window
};
