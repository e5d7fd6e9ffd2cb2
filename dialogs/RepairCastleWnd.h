#pragma once
// Asks to repair a castle being completed at once: its present condition, the cost and
// what is left, or the shortage with Cancel alone.

#include "core/CString.h"
#include "dialogs/CostConfirmWnd.h"

class CRepairCastleWnd : public CCostConfirmWnd {
public:
    CRepairCastleWnd(CWindow* parent, const CString& path);
    ~CRepairCastleWnd() override;

    void Fill(CostConfirmRequest* request);

    CRichTextWnd* GetAmount() const { return m_amount; }

private:
    CRichTextWnd* m_amount = nullptr;
};
