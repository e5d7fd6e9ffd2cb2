/*
 * Builds the walls dialog from the layout node at path and answers a cost request. Fill shows the
 * turns and the cost. Each button passes the request's confirmed field to Answer, or null when no
 * request is held.
 */
#include "dialogs/AddWallsWnd.h"

#include <new>

#include "dialogs/DialogKit.h"
#include "strategy/UiRequests.h"
#include "ui/ImageWnd.h"
#include "widgets/IconValueList.h"
#include "widgets/LabelWnd.h"
#include "widgets/RichTextView.h"
#include "widgets/RichTextWnd.h"
#include "widgets/SimpleBtn.h"

CAddWallsWnd::CAddWallsWnd(CWindow* parent, const CString& path) : CFrameWnd(parent, path, true)
{
    // Every child is created with entered passed on; a failed allocation leaves a null pointer,
    // and the buttons are bound only when they exist.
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
        BindEventDelegate(m_ok->clickDelegate, this, &CAddWallsWnd::OnOk);
    if (m_cancel)
        BindEventDelegate(m_cancel->clickDelegate, this, &CAddWallsWnd::OnCancel);
}

CAddWallsWnd::~CAddWallsWnd() { Teardown(); }

void CAddWallsWnd::Fill(CostConfirmRequest* request)
{
    // The request is kept even when null, so the buttons then answer with no target.
    m_request = request;
    if (!request)
        return;
    ShowPresetWith(m_message, 0, {request->value1}); // turns
    FillCostConfirm(*request, {m_cost, m_leftCaption, m_left, m_ok}, 1, OkWhenShort::kHidden);
}

void CAddWallsWnd::OnOk(CWindow*, Point) { Answer(*this, m_request ? &m_request->confirmed : nullptr, kAnswerOk); }

void CAddWallsWnd::OnCancel(CWindow*, Point) { Answer(*this, m_request ? &m_request->confirmed : nullptr, kAnswerCancel); }
