/*
 * Loads the frame window with notifications held off, then reads the three dialog sounds from
 * children of the window's node. Each sound plays before the handling of CWindow itself, passing
 * over CFrameWnd's handlers.
 */
#include "ui/DialogWnd.h"

#include "ui/UIReader.h"

CDialogWnd::CDialogWnd(CWindow* parent, const CString& path, bool loadNow)
    : CFrameWnd(parent, path, false), m_show("SndShow_"), m_hide("SndHide_"), m_click("SndClick_")
{
    if (loadNow)
        Load(false);
}

CDialogWnd::~CDialogWnd() { Teardown(); }

void* CDialogWnd::GetInterface(int id)
{
    return id == kInterfaceId ? static_cast<CWindow*>(this) : CFrameWnd::GetInterface(id);
}

bool CDialogWnd::Load(bool reload)
{
    const bool saved = SetNotify(false);
    // On a failed frame load the notify setting is restored and no sound is read.
    if (!CFrameWnd::Load(reload))
        return RestoreNotify(saved);
    // The reader's position is saved and put back so entering the dialog's node leaves it where
    // the frame load left it.
    if (UIReader.PushPos()) {
        if (UIReader.Enter(GetPath())) {
            m_show.Load(false);
            m_hide.Load(false);
            m_click.Load(false);
        }
        UIReader.PopPos();
    }
    return FinishLoad(saved);
}

void CDialogWnd::OnShow()
{
    m_show.Play();
    CWindow::OnShow();
}

void CDialogWnd::OnHide()
{
    m_hide.Play();
    CWindow::OnHide();
}

void CDialogWnd::OnClick(Point p)
{
    m_click.Play();
    CWindow::OnClick(p);
}
