#pragma once
// Asks to build a castle in the selected province: the cost, the building time and what
// is left, or the shortage with Cancel alone.

#include "core/CString.h"
#include "dialogs/CostConfirmWnd.h"

class CImageWnd;

class CBuildCastleWnd : public CCostConfirmWnd {
public:
    CBuildCastleWnd(CWindow* parent, const CString& path);
    ~CBuildCastleWnd() override;

    void Fill(CostConfirmRequest* request);

    CImageWnd* GetBg() const { return m_bg; }
    CRichTextWnd* GetMessage() const { return m_message; }

private:
    CImageWnd* m_bg = nullptr;
    CRichTextWnd* m_message = nullptr;
};
