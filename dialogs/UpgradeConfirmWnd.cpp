#include "dialogs/UpgradeConfirmWnd.h"

#include <new>

#include "dialogs/DialogKit.h"
#include "strategy/UiRequests.h"
#include "widgets/IconValueList.h"
#include "widgets/RichTextView.h"
#include "widgets/RichTextWnd.h"
#include "widgets/SimpleBtn.h"

CUpgradeConfirmWnd::CUpgradeConfirmWnd(CWindow* parent, const CString& path) : CFrameWnd(parent, path, true)
{
    const bool entered = EnterNode(path);
    m_cost = new (std::nothrow) CIconValueList(this, "ResCost", entered);
    m_descr = new (std::nothrow) CRichTextView(this, "RtDescr", entered);
    m_message = new (std::nothrow) CRichTextWnd(this, "RtMessage", entered);
    m_leftCaption = new (std::nothrow) CRichTextWnd(this, "RtResLeft", entered);
    m_left = new (std::nothrow) CIconValueList(this, "ResLeft", entered);
    m_ok = new (std::nothrow) CTextBtn(this, "BtnOk", entered);
    m_cancel = new (std::nothrow) CTextBtn(this, "BtnCancel", entered);
    LeaveNode();
    if (m_ok)
        BindEventDelegate(m_ok->clickDelegate, this, &CUpgradeConfirmWnd::OnOk);
    if (m_cancel)
        BindEventDelegate(m_cancel->clickDelegate, this, &CUpgradeConfirmWnd::OnCancel);
}

CUpgradeConfirmWnd::~CUpgradeConfirmWnd() { Teardown(); }

void CUpgradeConfirmWnd::Fill(CostConfirmRequest* request)
{
    m_request = request;
    if (!request)
        return;
    ShowPresetWith(m_message, 0, {request->value1}); // turns
    FillCostConfirm(*request, {m_cost, m_leftCaption, m_left, m_ok}, 1, OkWhenShort::kHidden);
}

void CUpgradeConfirmWnd::OnOk(CWindow*, Point)
{
    Answer(*this, m_request ? &m_request->confirmed : nullptr, kAnswerOk);
}

void CUpgradeConfirmWnd::OnCancel(CWindow*, Point)
{
    Answer(*this, m_request ? &m_request->confirmed : nullptr, kAnswerCancel);
}
