/*
 * Builds the successful-robbery notice from its description node. Fill then puts the stolen amount
 * and the victim's name into the message's first preset, and the experience into the experience
 * line's.
 */
#include "dialogs/RobberySuccessWnd.h"

#include <new>

#include "dialogs/DialogKit.h"
#include "strategy/UiRequests.h"
#include "ui/ImageWnd.h"
#include "widgets/RichTextWnd.h"

CRobberySuccessWnd::CRobberySuccessWnd(CWindow* parent, const CString& path) : CNoticeWnd(parent, path)
{
    const bool entered = EnterNode(path);
    m_bg = new (std::nothrow) CImageWnd(this, "IcoBg", entered);
    m_message = new (std::nothrow) CRichTextWnd(this, "RtMessage", entered);
    m_exp = new (std::nothrow) CRichTextWnd(this, "RtExp", entered);
    LeaveNode();
    if (m_message)
        m_message->SetVAlign(1, false);
    DisableWidgets();
}

CRobberySuccessWnd::~CRobberySuccessWnd() { Teardown(); }

void CRobberySuccessWnd::Fill(const RobberyResult* result)
{
    // A null result leaves both texts as loaded.
    if (!result)
        return;
    ShowPresetWith(m_message, 0, {result->stolen, result->name});
    ShowPresetWith(m_exp, 0, {result->experience});
}
