/*
 * Builds the castle-completion confirmation from its UI node and fills it: the caption takes the
 * record's two values, and the shared base shows the cost, what is left and the answers.
 */
#include "dialogs/CompleteCastleWnd.h"

#include <new>

#include "widgets/IconValueList.h"
#include "widgets/RichTextWnd.h"

CCompleteCastleWnd::CCompleteCastleWnd(CWindow* parent, const CString& path) : CCostConfirmWnd(parent, path)
{
    const bool entered = EnterNode(path);
    m_caption = new (std::nothrow) CRichTextWnd(this, "RtCaption", entered);
    m_cost = new (std::nothrow) CIconValueList(this, "ResCost", entered);
    MakeLeftAndAnswers(entered);
    LeaveNode();
}

CCompleteCastleWnd::~CCompleteCastleWnd() { Teardown(); }

void CCompleteCastleWnd::Fill(CostConfirmRequest* request)
{
    FillMessageAndCost(request, m_caption, 2); // the percent missing, the turns
}
