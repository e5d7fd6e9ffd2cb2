#pragma once
// Asks to demolish the castle of the selected province, showing what the demolition gives
// back. Ok is always offered, also when nothing comes back.

#include "core/CString.h"
#include "dialogs/RequestDialog.h"
#include "ui/FrameWnd.h"

class CIconValueList;
class CLabelWnd;
class CRichTextWnd;
class CTextBtn;
struct DemolishRequest;

class CDemolishCastleWnd : public CFrameWnd, public CRequestDialog {
public:
    CDemolishCastleWnd(CWindow* parent, const CString& path);
    ~CDemolishCastleWnd() override;

    void Fill(DemolishRequest* request);
    void OnOk(CWindow* button, Point p);
    void OnCancel(CWindow* button, Point p);

    CIconValueList* GetGain() const { return m_gain; }
    CRichTextWnd* GetMessage() const { return m_message; }
    CTextBtn* GetOk() const { return m_ok; }
    CTextBtn* GetCancel() const { return m_cancel; }

private:
    DemolishRequest* m_request = nullptr;
    CLabelWnd* m_gainLabel = nullptr;
    CIconValueList* m_gain = nullptr;
    CRichTextWnd* m_message = nullptr;
    CTextBtn* m_ok = nullptr;
    CTextBtn* m_cancel = nullptr;
};
