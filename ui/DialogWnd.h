#pragma once
// A framed window with the three sounds of a dialog, played when it is shown, hidden and
// clicked, from its node's children "SndShow_", "SndHide_" and "SndClick_". The frame skin's
// own show and hide sounds are never played for a dialog.

#include "ui/FrameWnd.h"
#include "ui/UISound.h"

class CDialogWnd : public CFrameWnd {
public:
    static constexpr int kInterfaceId = kIdDialogWnd;

    CDialogWnd(CWindow* parent, const CString& path, bool loadNow);
    ~CDialogWnd() override;

    void* GetInterface(int id) override;
    void OnShow() override;
    void OnHide() override;
    void OnClick(Point p) override;
    bool Load(bool reload) override;

    CUISound& GetShowSound() { return m_show; }
    CUISound& GetHideSound() { return m_hide; }
    CUISound& GetClickSound() { return m_click; }

private:
    CUISound m_show;
    CUISound m_hide;
    CUISound m_click;
};
