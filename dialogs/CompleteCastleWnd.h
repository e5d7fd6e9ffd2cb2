#pragma once
// Asks to complete a damaged castle: the missing percent and the turns it takes, the
// cost and what is left, or the shortage with Cancel alone.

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

class CCompleteCastleWnd : public CFrameWnd, public CRequestDialog {
public:
    CCompleteCastleWnd(CWindow* parent, const CString& path);
    ~CCompleteCastleWnd() override;

    void Fill(CostConfirmRequest* request);
    void OnOk(CWindow* button, Point p);
    void OnCancel(CWindow* button, Point p);

    CRichTextWnd* GetCaption() const { return m_caption; }
    CIconValueList* GetCost() const { return m_cost; }
    CRichTextWnd* GetLeftCaption() const { return m_leftCaption; }
    CIconValueList* GetLeft() const { return m_left; }
    CTextBtn* GetOk() const { return m_ok; }
    CTextBtn* GetCancel() const { return m_cancel; }

private:
    CostConfirmRequest* m_request = nullptr;
    CRichTextWnd* m_caption = nullptr;
    CIconValueList* m_cost = nullptr;
    CRichTextWnd* m_leftCaption = nullptr;
    CIconValueList* m_left = nullptr;
    CTextBtn* m_ok = nullptr;
    CTextBtn* m_cancel = nullptr;
};
