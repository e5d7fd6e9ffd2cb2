#include "dialogs/RepairCastleWnd.h"

#include <new>

#include "dialogs/DialogKit.h"
#include "strategy/UiRequests.h"
#include "ui/ImageWnd.h"
#include "widgets/IconValueList.h"
#include "widgets/LabelWnd.h"
#include "widgets/RichTextView.h"
#include "widgets/RichTextWnd.h"
#include "widgets/SimpleBtn.h"

CRepairCastleWnd::CRepairCastleWnd(CWindow* parent, const CString& path) : CCostConfirmWnd(parent, path)
{
    const bool entered = EnterNode(path);
    m_amount = new (std::nothrow) CRichTextWnd(this, "RtAmount", entered);
    m_cost = new (std::nothrow) CIconValueList(this, "ResCost", entered);
    m_leftCaption = new (std::nothrow) CRichTextWnd(this, "RtResLeft", entered);
    m_left = new (std::nothrow) CIconValueList(this, "ResLeft", entered);
    m_ok = new (std::nothrow) CTextBtn(this, "BtnOk", entered);
    m_cancel = new (std::nothrow) CTextBtn(this, "BtnCancel", entered);
    LeaveNode();
    BindAnswers();
}

CRepairCastleWnd::~CRepairCastleWnd() { Teardown(); }

void CRepairCastleWnd::Fill(CostConfirmRequest* request)
{
    FillMessageAndCost(request, m_amount, 1); // the condition percent
}
