/*
 * Declares a notice with a background, a province line and a message, each allocated without
 * throwing and so possibly null; getters expose the province line and the message.
 */
#pragma once
// The notice of a failed scouting attempt; a tap closes it.

#include "core/CString.h"
#include "dialogs/NoticeWnd.h"
#include "dialogs/RequestDialog.h"

class CImageWnd;
class CRichTextWnd;

class CScoutFailureWnd : public CNoticeWnd, public CRequestDialog {
public:
    CScoutFailureWnd(CWindow* parent, const CString& path);
    ~CScoutFailureWnd() override;

    void Fill(const CString* provinceName);

    CRichTextWnd* GetProvince() const { return m_province; }
    CRichTextWnd* GetMessage() const { return m_message; }

private:
    CImageWnd* m_bg = nullptr;
    CRichTextWnd* m_province = nullptr;
    CRichTextWnd* m_message = nullptr;
};
