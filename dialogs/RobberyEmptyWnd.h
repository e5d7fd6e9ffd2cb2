#pragma once
// The notice of a robbery that found nothing to steal; a tap closes it.

#include "core/CString.h"
#include "dialogs/NoticeWnd.h"
#include "dialogs/RequestDialog.h"

class CImageWnd;
class CRichTextWnd;

class CRobberyEmptyWnd : public CNoticeWnd, public CRequestDialog {
public:
    CRobberyEmptyWnd(CWindow* parent, const CString& path);
    ~CRobberyEmptyWnd() override;

    void Fill(const CString* playerName);

    CRichTextWnd* GetMessage() const { return m_message; }

private:
    CImageWnd* m_bg = nullptr;
    CRichTextWnd* m_message = nullptr;
};
