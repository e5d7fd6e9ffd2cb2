/*
 * The scouting question: the constructor loads the widgets under its node and binds OK and Cancel,
 * and Fill shows province, owner, chance and gold cost. Either button answers through Answer into
 * the request's confirmed field, so the request must live until a button is pressed.
 */
#include "dialogs/ScoutWnd.h"

#include <new>

#include "dialogs/DialogKit.h"
#include "strategy/UiRequests.h"
#include "ui/ImageWnd.h"
#include "widgets/LabelWnd.h"
#include "widgets/RichTextWnd.h"
#include "widgets/SimpleBtn.h"

CScoutWnd::CScoutWnd(CWindow* parent, const CString& path) : CDialogWnd(parent, path, true)
{
    const bool entered = EnterNode(path);
    m_bg = new (std::nothrow) CImageWnd(this, "IcoBg", entered);
    m_province = new (std::nothrow) CRichTextWnd(this, "RtProvince", entered);
    m_ownerCaption = new (std::nothrow) CLabelWnd(this, "LblOwner", entered);
    m_player = new (std::nothrow) CRichTextWnd(this, "RtPlayer", entered);
    m_chance = new (std::nothrow) CRichTextWnd(this, "RtChance", entered);
    m_costCaption = new (std::nothrow) CLabelWnd(this, "LblCost", entered);
    m_cost = new (std::nothrow) CRichTextWnd(this, "RtCost", entered);
    m_ok = new (std::nothrow) CTextBtn(this, "BtnOk", entered);
    m_cancel = new (std::nothrow) CTextBtn(this, "BtnCancel", entered);
    LeaveNode();
    if (m_ok)
        BindEventDelegate(m_ok->clickDelegate, this, &CScoutWnd::OnOk);
    if (m_cancel)
        BindEventDelegate(m_cancel->clickDelegate, this, &CScoutWnd::OnCancel);
}

CScoutWnd::~CScoutWnd() { Teardown(); }

void CScoutWnd::Fill(ScoutRequest* request)
{
    // Stored before the null check, so after a null request both buttons answer with no field to
    // set.
    m_request = request;
    if (!request)
        return;
    ShowPresetWith(m_province, 0, {request->provinceName});
    ShowPresetWith(m_player, 0, {request->ownerName});
    ShowPresetWith(m_chance, 0, {int32_t(request->chance)});
    ShowPresetWith(m_cost, 0, {request->cost.GetAmount(kResGold)});
}

// Only the answer kind tells OK from Cancel; with no request a null pointer goes to Answer.
void CScoutWnd::OnOk(CWindow*, Point) { Answer(*this, m_request ? &m_request->confirmed : nullptr, kAnswerOk); }

void CScoutWnd::OnCancel(CWindow*, Point) { Answer(*this, m_request ? &m_request->confirmed : nullptr, kAnswerCancel); }
