/*
 * Confirms the trebuchet payment. The widgets come from the dialog's node. Fill keeps the request
 * and hands it to FillCostConfirm together with the cost list, the remaining caption, the
 * remaining list and Ok. Ok or Cancel then write their answer into the request's confirmed field
 * through Answer. The request is held by pointer, so it has to stay valid until one of the buttons
 * answers.
 */
#include "dialogs/PrepTrebWnd.h"

#include <new>

#include "dialogs/DialogKit.h"
#include "strategy/UiRequests.h"
#include "ui/ImageWnd.h"
#include "widgets/IconValueList.h"
#include "widgets/RichTextView.h"
#include "widgets/RichTextWnd.h"
#include "widgets/SimpleBtn.h"

CPrepTrebWnd::CPrepTrebWnd(CWindow* parent, const CString& path) : CDialogWnd(parent, path, true)
{
    const bool entered = EnterNode(path);
    m_bg = new (std::nothrow) CImageWnd(this, "IcoBg", entered);
    m_cost = new (std::nothrow) CIconValueList(this, "ResCost", entered);
    m_descr = new (std::nothrow) CRichTextView(this, "RtDescr", entered);
    m_leftCaption = new (std::nothrow) CRichTextWnd(this, "RtResLeft", entered);
    m_left = new (std::nothrow) CIconValueList(this, "ResLeft", entered);
    m_ok = new (std::nothrow) CTextBtn(this, "BtnOk", entered);
    m_cancel = new (std::nothrow) CTextBtn(this, "BtnCancel", entered);
    LeaveNode();
    // The price alone: only the kinds it asks for, with the plain icons.
    if (m_cost)
        m_cost->flags = 0;
    if (m_ok)
        BindEventDelegate(m_ok->clickDelegate, this, &CPrepTrebWnd::OnOk);
    if (m_cancel)
        BindEventDelegate(m_cancel->clickDelegate, this, &CPrepTrebWnd::OnCancel);
}

CPrepTrebWnd::~CPrepTrebWnd() { Teardown(); }

void CPrepTrebWnd::Fill(CostConfirmRequest* request)
{
    // Stored before the null check, so a null request also drops an earlier one, and Ok and Cancel
    // then answer with no target.
    m_request = request;
    if (request)
        FillCostConfirm(*request, {m_cost, m_leftCaption, m_left, m_ok}, 1, OkWhenShort::kDisabled);
}

// Without a request the answer still goes out, but nothing is written.
void CPrepTrebWnd::OnOk(CWindow*, Point) { Answer(*this, m_request ? &m_request->confirmed : nullptr, kAnswerOk); }

void CPrepTrebWnd::OnCancel(CWindow*, Point)
{
    Answer(*this, m_request ? &m_request->confirmed : nullptr, kAnswerCancel);
}
