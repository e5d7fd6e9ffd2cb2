/*
 * Builds five check boxes and the OK and Cancel buttons from the window's layout entry. OnShow
 * copies the preferences into the boxes. OnOk writes them back, closes the dialog and only then
 * fires writtenDelegate. A child that could not be created stays null and is skipped everywhere it
 * is used.
 */
#include "battlescreen/BattlePrefsWnd.h"

#include <new>

#include "core/PreferencesMgr.h"
#include "ui/UIReader.h"
#include "widgets/CheckBox.h"
#include "widgets/SimpleBtn.h"

namespace {

// Listed in the order of the Box enum, which is the index into m_boxes.
const char* const kBoxNames[CBattlePrefsWnd::kBoxes] = {"CbGrid", "CbNumbers", "CbAutoTrebs", "CbAllowSplit",
                                                        "CbExpertMode"};

} // namespace

CBattlePrefsWnd::CBattlePrefsWnd(CWindow* parent, const CString& path) : CDialogWnd(parent, path, true)
{
    // If the layout position cannot be pushed, no children are made and every pointer stays null.
    if (UIReader.PushPos()) {
        UIReader.Enter(path);
        for (int i = 0; i < kBoxes; ++i)
            m_boxes[i] = new (std::nothrow) CCheckBox(this, kBoxNames[i], true);
        m_ok = new (std::nothrow) CTextBtn(this, "BtnOk", true);
        m_cancel = new (std::nothrow) CTextBtn(this, "BtnCancel", true);
        UIReader.PopPos();
    }
    if (m_ok)
        BindEventDelegate(m_ok->clickDelegate, this, &CBattlePrefsWnd::OnOk);
    if (m_cancel)
        BindEventDelegate(m_cancel->clickDelegate, this, &CBattlePrefsWnd::OnCancel);
}

CBattlePrefsWnd::~CBattlePrefsWnd()
{
    Teardown();
    // The window owns the delegate, so it is released here.
    ReleaseDelegate(writtenDelegate);
}

void CBattlePrefsWnd::OnShow()
{
    // In place of the dialog's show step: no sound, no show delegate.
    const bool values[kBoxes] = {Prefs.ShowGrid != 0, Prefs.ShowNumbers == 0,
                                 Prefs.AutoTrebuchets != 0 || Prefs.AutoCatapults != 0, Prefs.AllowSplit != 0,
                                 Prefs.ExpertMode != 0};
    // The numbers box is inverted: it is checked when ShowNumbers is 0. The automatic box is
    // checked when either automatic flag is set.
    for (int i = 0; i < kBoxes; ++i)
        if (m_boxes[i])
            m_boxes[i]->SetChecked(values[i], true);
}

int CBattlePrefsWnd::OnOk(CWindow*, Point)
{
    // A box that was never created reads as unchecked.
    auto down = [this](int i) { return uint8_t(m_boxes[i] && m_boxes[i]->IsDown() ? 1 : 0); };
    Prefs.ShowGrid = down(kGrid);
    // Inverted back, so a checked box stores 0.
    Prefs.ShowNumbers = uint8_t(!down(kNumbers));
    Prefs.AutoTrebuchets = down(kAutoTrebs);
    // One box feeds both flags, so flags that differed become equal after OK.
    Prefs.AutoCatapults = down(kAutoTrebs);
    Prefs.AllowSplit = down(kAllowSplit);
    Prefs.ExpertMode = down(kExpertMode);
    CloseWith(kResultOk);
    // Last: the screen acts on the options at once, and nothing here is touched after it.
    InvokeDelegate(writtenDelegate);
    return 0;
}

int CBattlePrefsWnd::OnCancel(CWindow*, Point)
{
    CloseWith(kResultCancel);
    return 0;
}
