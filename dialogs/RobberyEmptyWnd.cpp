/*
 * Builds the empty-robbery notice from its description node, and Fill puts a player name into the
 * message's first preset.
 */
#include "dialogs/RobberyEmptyWnd.h"

#include <new>

#include "dialogs/DialogKit.h"
#include "ui/ImageWnd.h"
#include "widgets/RichTextWnd.h"

CRobberyEmptyWnd::CRobberyEmptyWnd(CWindow* parent, const CString& path) : CNoticeWnd(parent, path)
{
    const bool entered = EnterNode(path);
    m_bg = new (std::nothrow) CImageWnd(this, "IcoBg", entered);
    m_message = new (std::nothrow) CRichTextWnd(this, "RtMessage", entered);
    LeaveNode();
    if (m_message)
        m_message->SetVAlign(1, false);
    DisableWidgets();
}

CRobberyEmptyWnd::~CRobberyEmptyWnd() { Teardown(); }

void CRobberyEmptyWnd::Fill(const CString* playerName)
{
    // A null name leaves the message as the description loaded it.
    if (playerName)
        ShowPresetWith(m_message, 0, {*playerName});
}
