#pragma once
// The notice of a robbery that failed: the text of its UI description; a tap closes it.

#include "core/CString.h"
#include "dialogs/NoticeWnd.h"
#include "dialogs/RequestDialog.h"

class CImageWnd;
class CRichTextWnd;

class CRobberyFailureWnd : public CNoticeWnd, public CRequestDialog {
public:
    CRobberyFailureWnd(CWindow* parent, const CString& path);
    ~CRobberyFailureWnd() override;

    CRichTextWnd* GetMessage() const { return m_message; }

private:
    CImageWnd* m_bg = nullptr;
    CRichTextWnd* m_message = nullptr;
};
