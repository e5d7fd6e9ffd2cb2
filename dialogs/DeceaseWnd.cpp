#include "dialogs/DeceaseWnd.h"

#include <new>

#include "dialogs/DialogKit.h"
#include "dialogs/RobberyWnd.h"
#include "ui/ImageWnd.h"
#include "widgets/IconValueList.h"
#include "widgets/LabelWnd.h"
#include "widgets/RichTextWnd.h"
#include "widgets/SimpleBtn.h"
#include "widgets/ValueScroller.h"
#include "world/MapRules.h"
#include "world/Requests.h"

CDeceaseWnd::CDeceaseWnd(CWindow* parent, const CString& path) : CFrameWnd(parent, path, true)
{
    const bool entered = EnterNode(path);
    m_bg = new (std::nothrow) CImageWnd(this, "IcoBg", entered);
    m_province = new (std::nothrow) CRichTextWnd(this, "RtProvince", entered);
    m_player = new (std::nothrow) CRichTextWnd(this, "RtPlayer", entered);
    m_raidersCaption = new (std::nothrow) CLabelWnd(this, "LblRaiders", entered);
    m_raidersPicture = new (std::nothrow) CImageWnd(this, "IcoRaiders", entered);
    m_raiders = new (std::nothrow) CValueScroller(this, "ScrRaiders", entered);
    m_chanceCaption = new (std::nothrow) CLabelWnd(this, "LblChance", entered);
    m_chance = new (std::nothrow) CRichTextWnd(this, "RtChance", entered);
    m_costCaption = new (std::nothrow) CLabelWnd(this, "LblCost", entered);
    m_cost = new (std::nothrow) CRichTextWnd(this, "RtCost", entered);
    m_treasuryCaption = new (std::nothrow) CLabelWnd(this, "LblTreasury", entered);
    m_treasury = new (std::nothrow) CIconValueList(this, "ResTreasury", entered);
    m_ok = new (std::nothrow) CTextBtn(this, "BtnOk", entered);
    m_cancel = new (std::nothrow) CTextBtn(this, "BtnCancel", entered);
    LeaveNode();
    if (m_raiders)
        BindEventDelegate(m_raiders->valueChangedDelegate, this, &CDeceaseWnd::OnRaidersChanged);
    if (m_ok)
        BindEventDelegate(m_ok->clickDelegate, this, &CDeceaseWnd::OnOk);
    if (m_cancel)
        BindEventDelegate(m_cancel->clickDelegate, this, &CDeceaseWnd::OnCancel);
}

CDeceaseWnd::~CDeceaseWnd() { Teardown(); }

int32_t CDeceaseWnd::MaxRaiders(const OperationRequest& request)
{
    int64_t most = request.treasury.AffordableCount(CMapRules::Operations().deceaseCost);
    const int64_t limit = CMapRules::Operations().deceaseRaiders;
    if (limit < most)
        most = limit;
    return int32_t(most < 0 ? 0 : most > INT16_MAX ? INT16_MAX : most);
}

int32_t CDeceaseWnd::Chance(const OperationRequest& request)
{
    if (!request.actor || !request.target || !request.province)
        return 0;
    return CMapRules::GetDeceaseChance(*request.actor, *request.target, *request.province);
}

void CDeceaseWnd::Fill(OperationRequest* request)
{
    m_request = request;
    if (!request)
        return;
    if (!request->provinceName.IsEmpty())
        ShowPresetWith(m_province, 0, {request->provinceName});
    if (!request->ownerName.IsEmpty())
        ShowPresetWith(m_player, 0, {request->ownerName});
    ShowPresetWith(m_chance, 0, {Chance(*request), 1});
    if (m_raiders) {
        m_raiders->SetMin(1, true);
        m_raiders->SetMax(MaxRaiders(*request), true);
        m_raiders->SetValue(1, true, true);
    }
}

void CDeceaseWnd::OnRaidersChanged(CValueScroller*)
{
    if (!m_request)
        return;
    ShowRaidersPreview(int16_t(Chance(*m_request)), m_raiders ? m_raiders->GetValue() : 1,
                       CMapRules::Operations().deceaseCost, m_request->treasury, m_chance, m_cost, m_treasury);
}

void CDeceaseWnd::OnOk(CWindow*, Point)
{
    if (m_request && m_raiders)
        m_request->raiders = int16_t(m_raiders->GetValue());
    Answer(*this, m_request ? &m_request->confirmed : nullptr, kAnswerOk);
}

void CDeceaseWnd::OnCancel(CWindow*, Point) { Answer(*this, m_request ? &m_request->confirmed : nullptr, kAnswerCancel); }
