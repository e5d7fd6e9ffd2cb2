#include "dialogs/CompleteCastleWnd.h"

#include <new>

#include "dialogs/DialogKit.h"
#include "strategy/UiRequests.h"
#include "ui/ImageWnd.h"
#include "widgets/IconValueList.h"
#include "widgets/LabelWnd.h"
#include "widgets/RichTextView.h"
#include "widgets/RichTextWnd.h"
#include "widgets/SimpleBtn.h"

CCompleteCastleWnd::CCompleteCastleWnd(CWindow* parent, const CString& path) : CFrameWnd(parent, path, true)
{
    const bool entered = EnterNode(path);
    m_caption = new (std::nothrow) CRichTextWnd(this, "RtCaption", entered);
    m_cost = new (std::nothrow) CIconValueList(this, "ResCost", entered);
    m_leftCaption = new (std::nothrow) CRichTextWnd(this, "RtResLeft", entered);
    m_left = new (std::nothrow) CIconValueList(this, "ResLeft", entered);
    m_ok = new (std::nothrow) CTextBtn(this, "BtnOk", entered);
    m_cancel = new (std::nothrow) CTextBtn(this, "BtnCancel", entered);
    LeaveNode();
    if (m_ok)
        BindEventDelegate(m_ok->clickDelegate, this, &CCompleteCastleWnd::OnOk);
    if (m_cancel)
        BindEventDelegate(m_cancel->clickDelegate, this, &CCompleteCastleWnd::OnCancel);
}

CCompleteCastleWnd::~CCompleteCastleWnd() { Teardown(); }

void CCompleteCastleWnd::Fill(CostConfirmRequest* request)
{
    m_request = request;
    if (!request)
        return;
    ShowPresetWith(m_caption, 0, {request->value1, request->value2}); // percent missing, turns
    FillCostConfirm(*request, {m_cost, m_leftCaption, m_left, m_ok}, 1, OkWhenShort::kHidden);
}

void CCompleteCastleWnd::OnOk(CWindow*, Point) { Answer(*this, m_request ? &m_request->confirmed : nullptr, kAnswerOk); }

void CCompleteCastleWnd::OnCancel(CWindow*, Point) { Answer(*this, m_request ? &m_request->confirmed : nullptr, kAnswerCancel); }
