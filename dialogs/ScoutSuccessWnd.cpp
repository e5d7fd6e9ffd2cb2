/*
 * Builds the scouting report notice from its description node and fills it from a ScoutReport: the
 * province name, the guarding army in a squad strip and the castle in a castle view. The castle
 * view takes the report's castle by pointer, so the destructor clears it after Teardown, while the
 * report still lives.
 */
#include "dialogs/ScoutSuccessWnd.h"

#include <new>

#include "dialogs/DialogKit.h"
#include "gamewidgets/CastleView.h"
#include "gamewidgets/SquadStrip.h"
#include "strategy/UiRequests.h"
#include "ui/ImageWnd.h"
#include "widgets/LabelWnd.h"
#include "widgets/RichTextWnd.h"

CScoutSuccessWnd::CScoutSuccessWnd(CWindow* parent, const CString& path) : CNoticeWnd(parent, path)
{
    const bool entered = EnterNode(path);
    m_bg = new (std::nothrow) CImageWnd(this, "IcoBg", entered);
    m_province = new (std::nothrow) CRichTextWnd(this, "RtProvince", entered);
    m_info = new (std::nothrow) CRichTextWnd(this, "RtScoutInfo", entered);
    m_guardsCaption = new (std::nothrow) CLabelWnd(this, "LblGuardianArmy", entered);
    m_guards = new (std::nothrow) CSquadStrip(this, "GuardianArmy", entered);
    m_castleCaption = new (std::nothrow) CLabelWnd(this, "LblCastle", entered);
    m_castle = new (std::nothrow) CCastleView(this, "CastleCtrl", entered);
    LeaveNode();
    // Only the info text gets vertical alignment here; the other widgets keep what the description
    // sets.
    if (m_info)
        m_info->SetVAlign(1, false);
    DisableWidgets();
}

CScoutSuccessWnd::~CScoutSuccessWnd()
{
    Teardown();
    if (m_castle)
        m_castle->ClearCastle();
}

void CScoutSuccessWnd::Fill(const ScoutReport* report)
{
    if (!report)
        return;
    ShowPresetWith(m_province, 0, {report->provinceName});
    // The strip keeps pointers to the report's squads only while the report lives: the
    // requester frees it after the run, and the window goes first.
    if (m_guards && report->army)
        m_guards->SetArmy(report->army, true, true, false, false);
    // A report without a castle or an army leaves that view as it was built.
    if (m_castle && report->castle)
        m_castle->SetCastle(report->castle);
}
