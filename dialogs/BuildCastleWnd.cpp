#include "dialogs/BuildCastleWnd.h"

#include <new>

#include "dialogs/DialogKit.h"
#include "strategy/UiRequests.h"
#include "ui/ImageWnd.h"
#include "widgets/IconValueList.h"
#include "widgets/LabelWnd.h"
#include "widgets/RichTextView.h"
#include "widgets/RichTextWnd.h"
#include "widgets/SimpleBtn.h"

CBuildCastleWnd::CBuildCastleWnd(CWindow* parent, const CString& path) : CCostConfirmWnd(parent, path)
{
    const bool entered = EnterNode(path);
    m_bg = new (std::nothrow) CImageWnd(this, "IcoBg", entered);
    m_cost = new (std::nothrow) CIconValueList(this, "ResCost", entered);
    m_message = new (std::nothrow) CRichTextWnd(this, "RtMessage", entered);
    m_leftCaption = new (std::nothrow) CRichTextWnd(this, "RtResLeft", entered);
    m_left = new (std::nothrow) CIconValueList(this, "ResLeft", entered);
    m_ok = new (std::nothrow) CTextBtn(this, "BtnOk", entered);
    m_cancel = new (std::nothrow) CTextBtn(this, "BtnCancel", entered);
    LeaveNode();
    BindAnswers();
}

CBuildCastleWnd::~CBuildCastleWnd() { Teardown(); }

void CBuildCastleWnd::Fill(CostConfirmRequest* request)
{
    FillMessageAndCost(request, m_message, 1); // the turns
}
