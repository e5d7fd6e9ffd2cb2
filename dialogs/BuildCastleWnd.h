#pragma once
// Asks to build a castle in the selected province: the cost, the building time and what
// is left, or the shortage with Cancel alone.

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

class CBuildCastleWnd : public CFrameWnd, public CRequestDialog {
public:
    CBuildCastleWnd(CWindow* parent, const CString& path);
    ~CBuildCastleWnd() override;

    void Fill(CostConfirmRequest* request);
    void OnOk(CWindow* button, Point p);
    void OnCancel(CWindow* button, Point p);

    CImageWnd* GetBg() const { return m_bg; }
    CIconValueList* GetCost() const { return m_cost; }
    CRichTextWnd* GetMessage() const { return m_message; }
    CRichTextWnd* GetLeftCaption() const { return m_leftCaption; }
    CIconValueList* GetLeft() const { return m_left; }
    CTextBtn* GetOk() const { return m_ok; }
    CTextBtn* GetCancel() const { return m_cancel; }

private:
    CostConfirmRequest* m_request = nullptr;
    CImageWnd* m_bg = nullptr;
    CIconValueList* m_cost = nullptr;
    CRichTextWnd* m_message = nullptr;
    CRichTextWnd* m_leftCaption = nullptr;
    CIconValueList* m_left = nullptr;
    CTextBtn* m_ok = nullptr;
    CTextBtn* m_cancel = nullptr;
};
