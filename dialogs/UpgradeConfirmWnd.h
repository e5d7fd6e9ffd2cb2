#pragma once
// A cost confirmation with a description of what the work brings (the moat, a catapult, the
// fortified walls): the cost, the description as its UI description gives it, the building
// time, what is left after paying, or the shortage with Cancel alone.

#include "core/CString.h"
#include "dialogs/RequestDialog.h"
#include "ui/FrameWnd.h"

class CIconValueList;
class CRichTextView;
class CRichTextWnd;
class CTextBtn;
struct CostConfirmRequest;

class CUpgradeConfirmWnd : public CFrameWnd, public CRequestDialog {
public:
    CUpgradeConfirmWnd(CWindow* parent, const CString& path);
    ~CUpgradeConfirmWnd() override;

    void Fill(CostConfirmRequest* request);
    void OnOk(CWindow* button, Point p);
    void OnCancel(CWindow* button, Point p);

    CIconValueList* GetCost() const { return m_cost; }
    CRichTextView* GetDescr() const { return m_descr; }
    CRichTextWnd* GetMessage() const { return m_message; }
    CRichTextWnd* GetLeftCaption() const { return m_leftCaption; }
    CIconValueList* GetLeft() const { return m_left; }
    CTextBtn* GetOk() const { return m_ok; }
    CTextBtn* GetCancel() const { return m_cancel; }

private:
    CostConfirmRequest* m_request = nullptr;
    CIconValueList* m_cost = nullptr;
    CRichTextView* m_descr = nullptr;
    CRichTextWnd* m_message = nullptr;
    CRichTextWnd* m_leftCaption = nullptr;
    CIconValueList* m_left = nullptr;
    CTextBtn* m_ok = nullptr;
    CTextBtn* m_cancel = nullptr;
};
