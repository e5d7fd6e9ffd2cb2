/*
 * Builds the failed-scouting notice from its description node. Fill only sets the province line
 * from its first preset, and the message keeps the description's text.
 */
#include "dialogs/ScoutFailureWnd.h"

#include <new>

#include "dialogs/DialogKit.h"
#include "ui/ImageWnd.h"
#include "widgets/RichTextWnd.h"

CScoutFailureWnd::CScoutFailureWnd(CWindow* parent, const CString& path) : CNoticeWnd(parent, path)
{
    const bool entered = EnterNode(path);
    m_bg = new (std::nothrow) CImageWnd(this, "IcoBg", entered);
    m_province = new (std::nothrow) CRichTextWnd(this, "RtProvince", entered);
    m_message = new (std::nothrow) CRichTextWnd(this, "RtMessage", entered);
    LeaveNode();
    if (m_message)
        m_message->SetVAlign(1, false);
    DisableWidgets();
}

CScoutFailureWnd::~CScoutFailureWnd() { Teardown(); }

void CScoutFailureWnd::Fill(const CString* provinceName)
{
    // A null name leaves the province line as loaded.
    if (provinceName)
        ShowPresetWith(m_province, 0, {*provinceName});
}
