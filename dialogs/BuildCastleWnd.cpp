/*
 * Creates the background, cost and message children inside the layout node at path, then calls
 * MakeLeftAndAnswers before leaving it; Fill hands all filling to FillMessageAndCost.
 */
#include "dialogs/BuildCastleWnd.h"

#include <new>

#include "ui/ImageWnd.h"
#include "widgets/IconValueList.h"
#include "widgets/RichTextWnd.h"

CBuildCastleWnd::CBuildCastleWnd(CWindow* parent, const CString& path) : CCostConfirmWnd(parent, path)
{
    const bool entered = EnterNode(path);
    m_bg = new (std::nothrow) CImageWnd(this, "IcoBg", entered);
    m_cost = new (std::nothrow) CIconValueList(this, "ResCost", entered);
    m_message = new (std::nothrow) CRichTextWnd(this, "RtMessage", entered);
    MakeLeftAndAnswers(entered);
    LeaveNode();
}

CBuildCastleWnd::~CBuildCastleWnd() { Teardown(); }

void CBuildCastleWnd::Fill(CostConfirmRequest* request)
{
    FillMessageAndCost(request, m_message, 1); // the turns
}
