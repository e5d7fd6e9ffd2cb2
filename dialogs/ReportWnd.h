#pragma once
// The current player's turn reports as one paged rich text: each report a block of its
// title, its text and a separator line, never split across pages. The description's text
// of "Messages" names the skin folder whose pictures draw the separator.

#include <cstdint>

#include "ui/DialogWnd.h"

class CPlayerCtlBase;
class CReportList;
class CRichTextView;
class CTextBtn;
class CValueScroller;

class CReportWnd : public CDialogWnd {
public:
    CReportWnd(CWindow* parent, const CString& path);
    ~CReportWnd() override;

    void Fill(CPlayerCtlBase* controller);
    void ClearMessages();
    // The hide sound, the hide, then the text goes.
    void OnHide() override;
    int OnOk(CWindow* button, Point p);
    int OnPageChanged(CValueScroller* selector);

    // The markup of the reports: entries that would take the text past a string's size are
    // left out whole.
    static CString BuildMarkup(const CReportList& reports);

    CRichTextView* GetMessages() const { return m_messages; }
    CValueScroller* GetPages() const { return m_pages; }
    CTextBtn* GetOk() const { return m_ok; }
    const CString& GetSkinFolder() const { return m_skinFolder; }

private:
    CString m_skinFolder;
    CRichTextView* m_messages = nullptr;
    CValueScroller* m_pages = nullptr;
    CTextBtn* m_ok = nullptr;
};
