/*
 * Builds the notice's widgets under its UI node and then calls DisableWidgets. Fill writes a
 * decease result into them: the province name and the experience through each widget's preset 0,
 * and the enemy losses into the squad strip.
 */
#include "dialogs/DeceaseSuccessWnd.h"

#include <new>

#include "dialogs/DialogKit.h"
#include "gamewidgets/SquadStrip.h"
#include "strategy/UiRequests.h"
#include "ui/ImageWnd.h"
#include "widgets/LabelWnd.h"
#include "widgets/RichTextWnd.h"

CDeceaseSuccessWnd::CDeceaseSuccessWnd(CWindow* parent, const CString& path) : CNoticeWnd(parent, path)
{
    // Each widget is constructed whether or not the node was entered, and is told which; LeaveNode
    // pairs with this EnterNode.
    const bool entered = EnterNode(path);
    m_bg = new (std::nothrow) CImageWnd(this, "IcoBg", entered);
    m_province = new (std::nothrow) CRichTextWnd(this, "RtDeceaseProvince", entered);
    m_lostCaption = new (std::nothrow) CLabelWnd(this, "LblEnemyLost", entered);
    m_army = new (std::nothrow) CSquadStrip(this, "EnemyArmy", entered);
    m_income = new (std::nothrow) CRichTextWnd(this, "RtIncomeMsg", entered);
    m_exp = new (std::nothrow) CRichTextWnd(this, "RtExp", entered);
    LeaveNode();
    DisableWidgets();
}

CDeceaseSuccessWnd::~CDeceaseSuccessWnd() { Teardown(); }

void CDeceaseSuccessWnd::Fill(const DeceaseResult* result)
{
    // A null result leaves every widget as it was built.
    if (!result)
        return;
    ShowPresetWith(m_province, 0, {result->provinceName});
    // Squads without losses stay out: the strip shows only squads with units.
    if (m_army)
        m_army->SetArmy(result->losses, true, true, false, false);
    ShowPresetWith(m_exp, 0, {result->experience});
}
