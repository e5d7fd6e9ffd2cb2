#pragma once
// Five of the map options as check boxes: quick battles, automatic taxes, confirmations,
// unanimated army moves and the turn reports. Ok stores them, Cancel leaves them.

#include "ui/DialogWnd.h"

class CCheckBox;
class CTextBtn;

class CMapPrefsWnd : public CDialogWnd {
public:
    CMapPrefsWnd(CWindow* parent, const CString& path);
    ~CMapPrefsWnd() override;

    // Sets the boxes from the options; no show sound.
    void OnShow() override;
    int OnOk(CWindow* button, Point p);
    int OnCancel(CWindow* button, Point p);

    CCheckBox* GetQuickBattles() const { return m_quick; }
    CCheckBox* GetAutoTaxes() const { return m_taxes; }
    CCheckBox* GetConfirms() const { return m_confirms; }
    CCheckBox* GetMovingFlag() const { return m_moving; }
    CCheckBox* GetReport() const { return m_report; }
    CTextBtn* GetOk() const { return m_ok; }
    CTextBtn* GetCancel() const { return m_cancel; }

private:
    CCheckBox* m_quick = nullptr;
    CCheckBox* m_taxes = nullptr;
    CCheckBox* m_confirms = nullptr;
    CCheckBox* m_moving = nullptr; // checked: army moves are not animated
    CCheckBox* m_report = nullptr;
    CTextBtn* m_ok = nullptr;
    CTextBtn* m_cancel = nullptr;
};
