/*
 * Builds the volunteers offer from the UI description and fills it from a request: the message
 * naming the province, the price, the treasury as it would stand after paying, and the offered
 * squad. Yes and No both report through Answer into the request's answer field; with no request
 * they pass null.
 */
#include "dialogs/VolunteersWnd.h"

#include <new>

#include "dialogs/DialogKit.h"
#include "gamewidgets/SquadStrip.h"
#include "strategy/GameSession.h"
#include "strategy/ResourceOps.h"
#include "strategy/UiRequests.h"
#include "widgets/IconValueList.h"
#include "widgets/RichTextWnd.h"
#include "widgets/SimpleBtn.h"
#include "world/Player.h"

CVolunteersWnd::CVolunteersWnd(CWindow* parent, const CString& path) : CDialogWnd(parent, path, true)
{
    const bool entered = EnterNode(path);
    m_message = new (std::nothrow) CRichTextWnd(this, "RtMessage", entered);
    m_cost = new (std::nothrow) CIconValueList(this, "ResCost", entered);
    m_treasury = new (std::nothrow) CIconValueList(this, "ResTreasury", entered);
    m_army = new (std::nothrow) CSquadStrip(this, "ArmyIncom", entered);
    m_yes = new (std::nothrow) CTextBtn(this, "BtnYes", entered);
    m_no = new (std::nothrow) CTextBtn(this, "BtnNo", entered);
    LeaveNode();
    if (m_yes)
        BindEventDelegate(m_yes->clickDelegate, this, &CVolunteersWnd::OnYes);
    if (m_no)
        BindEventDelegate(m_no->clickDelegate, this, &CVolunteersWnd::OnNo);
}

CVolunteersWnd::~CVolunteersWnd() { Teardown(); }

void CVolunteersWnd::Fill(VolunteersRequest* request)
{
    // The request is stored before the null check, so a null request clears the old one and both
    // buttons then answer with no field.
    m_request = request;
    if (!request)
        return;
    ShowPresetWith(m_message, 0, {request->provinceName});
    ShowAmounts(m_cost, request->cost);
    const CPlayer* player = GetCurrentPlayer();
    if (m_treasury) {
        // Every kind, the short ones as 0: the controller decides what a yes costs.
        m_treasury->flags |= CIconValueList::kShowAll;
        // With no current player the treasury counts as an empty set, so the values shown are the
        // cost taken from nothing.
        ShowAmounts(m_treasury, SubtractResources(player ? player->treasury : CResourceSet(), request->cost));
    }
    if (m_army)
        m_army->SetArmy(&request->offered, false, true, false, false);
}

void CVolunteersWnd::OnYes(CWindow*, Point) { Answer(*this, m_request ? &m_request->answer : nullptr, kAnswerYes); }

void CVolunteersWnd::OnNo(CWindow*, Point) { Answer(*this, m_request ? &m_request->answer : nullptr, kAnswerNo); }
