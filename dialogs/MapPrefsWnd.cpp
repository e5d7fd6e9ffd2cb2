/*
 * Edits five map options held in the global Prefs through check boxes read from the dialog's UI
 * node. OnShow copies Prefs into the boxes each time the dialog appears. OnOk copies the boxes
 * back and then ends the modal run, while OnCancel ends it without touching Prefs. The moving-flag
 * box is the inverse of its option: checked stands for NoMovingFlag 0.
 */
#include "dialogs/MapPrefsWnd.h"

#include <new>

#include "core/PreferencesMgr.h"
#include "ui/UIReader.h"
#include "widgets/CheckBox.h"
#include "widgets/SimpleBtn.h"

namespace {

// Maps a box to 1 or 0. When the box is null because its allocation failed, the option's current
// value comes back, so Ok leaves that option unchanged.
uint8_t Checked(const CCheckBox* box, uint8_t kept) { return box ? (box->IsChecked() ? 1 : 0) : kept; }

} // namespace

CMapPrefsWnd::CMapPrefsWnd(CWindow* parent, const CString& path) : CDialogWnd(parent, path, true)
{
    // Widgets are read only when the reader's position could be saved; otherwise every pointer
    // stays null and each later use is skipped. PopPos restores the saved position for whoever
    // reads next.
    if (UIReader.PushPos()) {
        UIReader.Enter(path);
        m_quick = new (std::nothrow) CCheckBox(this, "CbQuickBtls", true);
        m_taxes = new (std::nothrow) CCheckBox(this, "CbAutoTaxes", true);
        m_confirms = new (std::nothrow) CCheckBox(this, "CbConfirms", true);
        m_moving = new (std::nothrow) CCheckBox(this, "CbMovingFlag", true);
        m_report = new (std::nothrow) CCheckBox(this, "CbReport", true);
        m_ok = new (std::nothrow) CTextBtn(this, "BtnOk", true);
        m_cancel = new (std::nothrow) CTextBtn(this, "BtnCancel", true);
        UIReader.PopPos();
    }
    if (m_ok)
        BindEventDelegate(m_ok->clickDelegate, this, &CMapPrefsWnd::OnOk);
    if (m_cancel)
        BindEventDelegate(m_cancel->clickDelegate, this, &CMapPrefsWnd::OnCancel);
}

CMapPrefsWnd::~CMapPrefsWnd() { Teardown(); }

void CMapPrefsWnd::OnShow()
{
    CWindow::OnShow();
    const struct {
        CCheckBox* box;
        bool on;
    } boxes[] = {{m_quick, Prefs.QuickBattles != 0},
                 {m_taxes, Prefs.AutoTaxes != 0},
                 {m_confirms, Prefs.Confirmations != 0},
                 {m_moving, Prefs.NoMovingFlag == 0},
                 {m_report, Prefs.ShowReports != 0}};
    // Null boxes are skipped, so a box that failed to allocate keeps nothing in sync.
    for (const auto& b : boxes)
        if (b.box)
            b.box->SetChecked(b.on, true);
}

int CMapPrefsWnd::OnOk(CWindow*, Point)
{
    Prefs.QuickBattles = Checked(m_quick, Prefs.QuickBattles);
    Prefs.AutoTaxes = Checked(m_taxes, Prefs.AutoTaxes);
    Prefs.Confirmations = Checked(m_confirms, Prefs.Confirmations);
    // Inverted: a checked box stores 0 and an unchecked one stores 1. With no box, the option
    // keeps its value.
    if (m_moving)
        Prefs.NoMovingFlag = m_moving->IsChecked() ? 0 : 1;
    Prefs.ShowReports = Checked(m_report, Prefs.ShowReports);
    CloseWith(kResultOk);
    return 0;
}

int CMapPrefsWnd::OnCancel(CWindow*, Point)
{
    CloseWith(kResultCancel);
    return 0;
}
