#pragma once
// Asks to build one of the six buildings in the castle (the record's building flag): its
// description, the turns, the cost and what is left, or its shortage text with Cancel alone.

#include "core/CString.h"
#include "dialogs/CostConfirmWnd.h"

class CAddBuildingWnd : public CCostConfirmWnd {
public:
    CAddBuildingWnd(CWindow* parent, const CString& path);
    ~CAddBuildingWnd() override;

    void Fill(CostConfirmRequest* request);

    CRichTextWnd* GetDescr() const { return m_descr; }
    CRichTextWnd* GetMessage() const { return m_message; }

private:
    CRichTextWnd* m_descr = nullptr;
    CRichTextWnd* m_message = nullptr;
};
