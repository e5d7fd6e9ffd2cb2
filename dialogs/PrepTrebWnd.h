#pragma once
// Asks to pay for preparing a trebuchet before attacking a province with a castle. When the
// treasury falls short, Ok stays in sight but disabled.

#include "core/CString.h"
#include "dialogs/RequestDialog.h"
#include "ui/DialogWnd.h"

class CIconValueList;
class CImageWnd;
class CRichTextView;
class CRichTextWnd;
class CTextBtn;
struct CostConfirmRequest;

class CPrepTrebWnd : public CDialogWnd, public CRequestDialog {
public:
    CPrepTrebWnd(CWindow* parent, const CString& path);
    ~CPrepTrebWnd() override;

    void Fill(CostConfirmRequest* request);
    void OnOk(CWindow* button, Point p);
    void OnCancel(CWindow* button, Point p);

    CIconValueList* GetCost() const { return m_cost; }
    CRichTextWnd* GetLeftCaption() const { return m_leftCaption; }
    CIconValueList* GetLeft() const { return m_left; }
    CTextBtn* GetOk() const { return m_ok; }
    CTextBtn* GetCancel() const { return m_cancel; }

private:
    CostConfirmRequest* m_request = nullptr;
    CImageWnd* m_bg = nullptr;
    CIconValueList* m_cost = nullptr;
    CRichTextView* m_descr = nullptr;
    CRichTextWnd* m_leftCaption = nullptr;
    CIconValueList* m_left = nullptr;
    CTextBtn* m_ok = nullptr;
    CTextBtn* m_cancel = nullptr;
};
