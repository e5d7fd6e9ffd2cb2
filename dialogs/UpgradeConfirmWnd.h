#pragma once
// A cost confirmation with a description of what the work brings (the moat, a catapult, the
// fortified walls): the cost, the description as its UI description gives it, the building
// time, what is left after paying, or the shortage with Cancel alone.

#include "core/CString.h"
#include "dialogs/CostConfirmWnd.h"

class CRichTextView;

class CUpgradeConfirmWnd : public CCostConfirmWnd {
public:
    CUpgradeConfirmWnd(CWindow* parent, const CString& path);
    ~CUpgradeConfirmWnd() override;

    void Fill(CostConfirmRequest* request);

    CRichTextView* GetDescr() const { return m_descr; }
    CRichTextWnd* GetMessage() const { return m_message; }

private:
    CRichTextView* m_descr = nullptr;
    CRichTextWnd* m_message = nullptr;
};
