/*
 * Builds the not-enough-resources frame from its UI node: a cost list, a preset message and a
 * Close button. Fill shows the request's cost and picks the message preset by the operation, and
 * Close answers with result 0 and no target to write into.
 */
#include "dialogs/NERWnd.h"

#include <new>

#include "dialogs/DialogKit.h"
#include "strategy/UiRequests.h"
#include "widgets/IconValueList.h"
#include "widgets/RichTextWnd.h"
#include "widgets/SimpleBtn.h"

CNERWnd::CNERWnd(CWindow* parent, const CString& path) : CFrameWnd(parent, path, true)
{
    // Each widget gets the node's result, so it is read from the node only when entering
    // succeeded. LeaveNode is called either way.
    const bool entered = EnterNode(path);
    m_cost = new (std::nothrow) CIconValueList(this, "ResCost", entered);
    m_message = new (std::nothrow) CRichTextWnd(this, "RtMessage", entered);
    m_close = new (std::nothrow) CTextBtn(this, "BtnClose", entered);
    LeaveNode();
    if (m_close)
        BindEventDelegate(m_close->clickDelegate, this, &CNERWnd::OnClose);
}

CNERWnd::~CNERWnd() { Teardown(); }

void CNERWnd::Fill(const NotEnoughResourcesRequest* request)
{
    // A null request leaves every widget as it was.
    if (!request)
        return;
    ShowAmounts(m_cost, request->cost);
    if (m_message)
        m_message->ShowPreset(request->operation, true);
}

void CNERWnd::OnClose(CWindow*, Point) { Answer(*this, nullptr, DialogAnswer{0, 0}); }
