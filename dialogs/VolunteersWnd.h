/*
 * Declares the volunteers dialog, a dialog window that also answers requests through
 * CRequestDialog. Fill must come before a button press matters, as it stores the request whose
 * answer field Yes and No write. The getters expose the child widgets; any of them may be null
 * when it was not created.
 */
#pragma once
// Offers a squad of volunteers for a price: yes or no.

#include "core/CString.h"
#include "dialogs/RequestDialog.h"
#include "ui/DialogWnd.h"

class CIconValueList;
class CRichTextWnd;
class CSquadStrip;
class CTextBtn;
struct VolunteersRequest;

class CVolunteersWnd : public CDialogWnd, public CRequestDialog {
public:
    CVolunteersWnd(CWindow* parent, const CString& path);
    ~CVolunteersWnd() override;

    void Fill(VolunteersRequest* request);
    void OnYes(CWindow* button, Point p);
    void OnNo(CWindow* button, Point p);

    CRichTextWnd* GetMessage() const { return m_message; }
    CIconValueList* GetCost() const { return m_cost; }
    CIconValueList* GetTreasury() const { return m_treasury; }
    CSquadStrip* GetArmy() const { return m_army; }
    CTextBtn* GetYes() const { return m_yes; }
    CTextBtn* GetNo() const { return m_no; }

private:
    VolunteersRequest* m_request = nullptr;
    CRichTextWnd* m_message = nullptr;
    CIconValueList* m_cost = nullptr;
    CIconValueList* m_treasury = nullptr;
    CSquadStrip* m_army = nullptr;
    CTextBtn* m_yes = nullptr;
    CTextBtn* m_no = nullptr;
};
