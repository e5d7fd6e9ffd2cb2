#pragma once
// The battle options a player may change while a battle runs: hex grid, squad count labels
// (the box checked means hidden), automatic trebuchets and catapults (one box for both),
// splitting during deployment and expert mode. Reads and writes the preferences directly;
// result 1 after OK (written), 2 after Cancel (nothing written).
//
// OK tells the screen beneath through `writtenDelegate` once the options are written and the
// window is hidden, still inside the frame that closes it: the screen shows the new options in
// that frame, everywhere, not only where the window stood.

#include "core/Delegate.h"
#include "ui/DialogWnd.h"

class CCheckBox;
class CTextBtn;

class CBattlePrefsWnd : public CDialogWnd {
public:
    CBattlePrefsWnd(CWindow* parent, const CString& path);
    ~CBattlePrefsWnd() override;

    // Fills the boxes; no show sound, no show delegate.
    void OnShow() override;

    int OnOk(CWindow* button, Point p);
    int OnCancel(CWindow* button, Point p);

    enum Box { kGrid, kNumbers, kAutoTrebs, kAllowSplit, kExpertMode, kBoxes };
    CCheckBox* GetBox(int i) const { return m_boxes[i]; }
    CTextBtn* GetOkButton() const { return m_ok; }
    CTextBtn* GetCancelButton() const { return m_cancel; }

    CDelegate<>* writtenDelegate = nullptr; // owned

private:
    CCheckBox* m_boxes[kBoxes] = {};
    CTextBtn* m_ok = nullptr;
    CTextBtn* m_cancel = nullptr;
};
