/*
 * Builds an upgrade confirmation from the UI description and fills it from a cost request. The
 * constructor creates the cost list, the description view and the message while inside the
 * window's node, then the left side and the answers, and leaves the node; Fill passes the message
 * to the shared cost filler.
 */
#include "dialogs/UpgradeConfirmWnd.h"

#include <new>

#include "widgets/IconValueList.h"
#include "widgets/RichTextView.h"
#include "widgets/RichTextWnd.h"

CUpgradeConfirmWnd::CUpgradeConfirmWnd(CWindow* parent, const CString& path) : CCostConfirmWnd(parent, path)
{
    const bool entered = EnterNode(path);
    m_cost = new (std::nothrow) CIconValueList(this, "ResCost", entered);
    m_descr = new (std::nothrow) CRichTextView(this, "RtDescr", entered);
    m_message = new (std::nothrow) CRichTextWnd(this, "RtMessage", entered);
    MakeLeftAndAnswers(entered);
    LeaveNode();
}

CUpgradeConfirmWnd::~CUpgradeConfirmWnd() { Teardown(); }

void CUpgradeConfirmWnd::Fill(CostConfirmRequest* request)
{
    FillMessageAndCost(request, m_message, 1); // the turns
}
