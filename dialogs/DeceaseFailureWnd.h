#pragma once
// The notice of an assassination that failed: the text of its UI description; a tap closes it.

#include "core/CString.h"
#include "dialogs/NoticeWnd.h"
#include "dialogs/RequestDialog.h"

class CImageWnd;
class CRichTextWnd;

class CDeceaseFailureWnd : public CNoticeWnd, public CRequestDialog {
public:
    CDeceaseFailureWnd(CWindow* parent, const CString& path);
    ~CDeceaseFailureWnd() override;

    CRichTextWnd* GetMessage() const { return m_message; }

private:
    CImageWnd* m_bg = nullptr;
    CRichTextWnd* m_message = nullptr;
};
