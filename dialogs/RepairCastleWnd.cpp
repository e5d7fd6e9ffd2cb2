/*
 * Confirms repairing a castle on top of CCostConfirmWnd. The constructor reads the amount text and
 * cost list, then the base's remaining widgets and answer buttons, all within one node. Fill hands
 * the request to the base along with the amount text.
 */
#include "dialogs/RepairCastleWnd.h"

#include <new>

#include "widgets/IconValueList.h"
#include "widgets/RichTextWnd.h"

CRepairCastleWnd::CRepairCastleWnd(CWindow* parent, const CString& path) : CCostConfirmWnd(parent, path)
{
    const bool entered = EnterNode(path);
    m_amount = new (std::nothrow) CRichTextWnd(this, "RtAmount", entered);
    m_cost = new (std::nothrow) CIconValueList(this, "ResCost", entered);
    MakeLeftAndAnswers(entered);
    LeaveNode();
}

CRepairCastleWnd::~CRepairCastleWnd() { Teardown(); }

void CRepairCastleWnd::Fill(CostConfirmRequest* request)
{
    FillMessageAndCost(request, m_amount, 1); // the condition percent
}
