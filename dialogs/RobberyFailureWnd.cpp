/*
 * Builds the failed-robbery notice from its description node: a background and a message whose
 * text stays as the description gives it, since nothing fills it.
 */
#include "dialogs/RobberyFailureWnd.h"

#include <new>

#include "ui/ImageWnd.h"
#include "widgets/RichTextWnd.h"

CRobberyFailureWnd::CRobberyFailureWnd(CWindow* parent, const CString& path) : CNoticeWnd(parent, path)
{
    const bool entered = EnterNode(path);
    m_bg = new (std::nothrow) CImageWnd(this, "IcoBg", entered);
    m_message = new (std::nothrow) CRichTextWnd(this, "RtMessage", entered);
    LeaveNode();
    if (m_message)
        m_message->SetVAlign(1, false);
    DisableWidgets();
}

CRobberyFailureWnd::~CRobberyFailureWnd() { Teardown(); }
