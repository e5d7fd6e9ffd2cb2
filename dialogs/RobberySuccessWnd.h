#pragma once
// The notice of a successful robbery: the gold stolen from whom, and the experience gained.

#include "core/CString.h"
#include "dialogs/NoticeWnd.h"
#include "dialogs/RequestDialog.h"

class CImageWnd;
class CRichTextWnd;
struct RobberyResult;

class CRobberySuccessWnd : public CNoticeWnd, public CRequestDialog {
public:
    CRobberySuccessWnd(CWindow* parent, const CString& path);
    ~CRobberySuccessWnd() override;

    void Fill(const RobberyResult* result);

    CRichTextWnd* GetMessage() const { return m_message; }
    CRichTextWnd* GetExp() const { return m_exp; }

private:
    CImageWnd* m_bg = nullptr;
    CRichTextWnd* m_message = nullptr;
    CRichTextWnd* m_exp = nullptr;
};
