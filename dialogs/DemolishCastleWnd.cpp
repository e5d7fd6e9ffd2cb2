/*
 * Builds the demolition confirmation's widgets and binds Ok and Cancel; Fill shows the request's
 * refund in the gain list. Both buttons go through Answer. Ok writes 1 into the request's
 * confirmed byte and closes with result 1; Cancel writes 0 and closes with 2. Without a request
 * nothing is written, but the dialog still closes.
 */
#include "dialogs/DemolishCastleWnd.h"

#include <new>

#include "dialogs/DialogKit.h"
#include "strategy/UiRequests.h"
#include "widgets/IconValueList.h"
#include "widgets/LabelWnd.h"
#include "widgets/RichTextWnd.h"
#include "widgets/SimpleBtn.h"

CDemolishCastleWnd::CDemolishCastleWnd(CWindow* parent, const CString& path) : CFrameWnd(parent, path, true)
{
    const bool entered = EnterNode(path);
    m_gainLabel = new (std::nothrow) CLabelWnd(this, "LblResGain", entered);
    m_gain = new (std::nothrow) CIconValueList(this, "ResGain", entered);
    m_message = new (std::nothrow) CRichTextWnd(this, "RtMessage", entered);
    m_ok = new (std::nothrow) CTextBtn(this, "BtnOk", entered);
    m_cancel = new (std::nothrow) CTextBtn(this, "BtnCancel", entered);
    LeaveNode();
    if (m_ok)
        BindEventDelegate(m_ok->clickDelegate, this, &CDemolishCastleWnd::OnOk);
    if (m_cancel)
        BindEventDelegate(m_cancel->clickDelegate, this, &CDemolishCastleWnd::OnCancel);
}

CDemolishCastleWnd::~CDemolishCastleWnd() { Teardown(); }

void CDemolishCastleWnd::Fill(DemolishRequest* request)
{
    m_request = request;
    // A null request leaves the gain list as built, while m_request is still cleared.
    if (request)
        ShowAmounts(m_gain, request->refund);
}

void CDemolishCastleWnd::OnOk(CWindow*, Point)
{
    Answer(*this, m_request ? &m_request->confirmed : nullptr, kAnswerOk);
}

void CDemolishCastleWnd::OnCancel(CWindow*, Point)
{
    Answer(*this, m_request ? &m_request->confirmed : nullptr, kAnswerCancel);
}
