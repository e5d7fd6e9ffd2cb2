#pragma once
// Asks to complete a damaged castle: the missing percent and the turns it takes, the
// cost and what is left, or the shortage with Cancel alone.

#include "core/CString.h"
#include "dialogs/CostConfirmWnd.h"

class CCompleteCastleWnd : public CCostConfirmWnd {
public:
    CCompleteCastleWnd(CWindow* parent, const CString& path);
    ~CCompleteCastleWnd() override;

    void Fill(CostConfirmRequest* request);

    CRichTextWnd* GetCaption() const { return m_caption; }

private:
    CRichTextWnd* m_caption = nullptr;
};
