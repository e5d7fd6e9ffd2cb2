/*
 * Base for dialogs closed by a tap. DisableWidgets turns off child windows so that taps reach the
 * dialog, and OnPenUp ends the run with the stored result.
 */
#include "dialogs/NoticeWnd.h"

#include "ui/LoadablePart.h"

CNoticeWnd::CNoticeWnd(CWindow* parent, const CString& path) : CDialogWnd(parent, path, true) {}

CNoticeWnd::~CNoticeWnd() { Teardown(); }

void CNoticeWnd::DisableWidgets()
{
    for (CWindow* child = GetFirstChild(); child; child = child->GetNextSibling()) {
        // A child without the loadable-part interface has no path to compare, so it is disabled.
        auto* part = static_cast<CLoadablePart*>(child->GetInterface(kIdLoadablePart));
        if (part && part->GetPath().CompareNoCase("IcoBg") == 0)
            continue;
        child->Enable(false, false);
    }
}

void CNoticeWnd::OnPenUp(Point p)
{
    // The watch tells whether the base pen-up destroyed the window; CloseWith runs only if it is
    // still alive.
    CWindowWatch watch(this);
    CDialogWnd::OnPenUp(p);
    if (watch.IsAlive())
        CloseWith(m_noticeResult);
}
