#pragma once
// Asks to repair a castle being completed at once: its present condition, the cost and
// what is left, or the shortage with Cancel alone.

#include "core/CString.h"
#include "dialogs/RequestDialog.h"
#include "ui/FrameWnd.h"

class CIconValueList;
class CRichTextView;
class CRichTextWnd;
class CImageWnd;
class CLabelWnd;
class CTextBtn;
struct CostConfirmRequest;

class CRepairCastleWnd : public CFrameWnd, public CRequestDialog {
public:
    CRepairCastleWnd(CWindow* parent, const CString& path);
    ~CRepairCastleWnd() override;

    void Fill(CostConfirmRequest* request);
    void OnOk(CWindow* button, Point p);
    void OnCancel(CWindow* button, Point p);

    CRichTextWnd* GetAmount() const { return m_amount; }
    CIconValueList* GetCost() const { return m_cost; }
    CRichTextWnd* GetLeftCaption() const { return m_leftCaption; }
    CIconValueList* GetLeft() const { return m_left; }
    CTextBtn* GetOk() const { return m_ok; }
    CTextBtn* GetCancel() const { return m_cancel; }

private:
    CostConfirmRequest* m_request = nullptr;
    CRichTextWnd* m_amount = nullptr;
    CIconValueList* m_cost = nullptr;
    CRichTextWnd* m_leftCaption = nullptr;
    CIconValueList* m_left = nullptr;
    CTextBtn* m_ok = nullptr;
    CTextBtn* m_cancel = nullptr;
};
