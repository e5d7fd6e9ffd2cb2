#include "dialogs/RobberyWnd.h"

#include <new>

#include "dialogs/DialogKit.h"
#include "strategy/ResourceOps.h"
#include "strategy/UiRequests.h"
#include "ui/ImageWnd.h"
#include "widgets/IconValueList.h"
#include "widgets/LabelWnd.h"
#include "widgets/RichTextWnd.h"
#include "widgets/SimpleBtn.h"
#include "widgets/ValueScroller.h"
#include "world/MapRules.h"

void ShowRaidersPreview(int32_t chance, int32_t raiders, const CResourceSet& costOfOne, const CResourceSet& treasury,
                        CRichTextWnd* chanceText, CRichTextWnd* costText, CIconValueList* treasuryList)
{
    // The whole count, as the operation charges it: 256 raiders are not free.
    const CResourceSet cost = ScaleResources(costOfOne, raiders);
    ShowPresetWith(chanceText, 0, {chance, raiders});
    ShowPresetWith(costText, 0, {cost.GetAmount(kResGold)});
    ShowAmounts(treasuryList, SubtractResources(treasury, cost));
}

CRobberyWnd::CRobberyWnd(CWindow* parent, const CString& path) : CFrameWnd(parent, path, true)
{
    const bool entered = EnterNode(path);
    m_bg = new (std::nothrow) CImageWnd(this, "IcoBg", entered);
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
        BindEventDelegate(m_raiders->valueChangedDelegate, this, &CRobberyWnd::OnRaidersChanged);
    if (m_ok)
        BindEventDelegate(m_ok->clickDelegate, this, &CRobberyWnd::OnOk);
    if (m_cancel)
        BindEventDelegate(m_cancel->clickDelegate, this, &CRobberyWnd::OnCancel);
}

CRobberyWnd::~CRobberyWnd() { Teardown(); }

int32_t CRobberyWnd::MaxRaiders(const RobberyRequest& request)
{
    int64_t most = request.ownHero ? CMapRules::GetRobberyMaxRaiders(*request.ownHero) : 0;
    if (request.moveCost > 0) {
        const int64_t byGold = request.resources.GetAmount(kResGold) / request.moveCost;
        if (byGold < most)
            most = byGold;
    }
    return int32_t(most < 0 ? 0 : most > INT16_MAX ? INT16_MAX : most);
}

void CRobberyWnd::Fill(RobberyRequest* request)
{
    m_request = request;
    if (!request)
        return;
    ShowPresetWith(m_player, 0, {request->targetName});
    const int32_t chance = request->ownHero && request->targetHero
                               ? CMapRules::GetRobberyChance(*request->ownHero, *request->targetHero)
                               : 0;
    ShowPresetWith(m_chance, 0, {chance, 1});
    if (m_raiders) {
        m_raiders->SetMax(MaxRaiders(*request), true);
        m_raiders->SetMin(1, true);
        // 1 even when the limit is below it, as the requester checked one raider is paid.
        m_raiders->SetValue(1, true, true);
    }
    OnRaidersChanged(m_raiders);
}

void CRobberyWnd::OnRaidersChanged(CValueScroller*)
{
    if (!m_request)
        return;
    const int32_t chance = m_request->ownHero && m_request->targetHero
                               ? CMapRules::GetRobberyChance(*m_request->ownHero, *m_request->targetHero)
                               : 0;
    ShowRaidersPreview(chance, m_raiders ? m_raiders->GetValue() : 1, CMapRules::Operations().robberyCost,
                       m_request->resources, m_chance, m_cost, m_treasury);
}

void CRobberyWnd::OnOk(CWindow*, Point)
{
    if (m_request && m_raiders)
        m_request->raiders = int16_t(m_raiders->GetValue());
    Answer(*this, m_request ? &m_request->confirmed : nullptr, kAnswerOk);
}

void CRobberyWnd::OnCancel(CWindow*, Point) { Answer(*this, m_request ? &m_request->confirmed : nullptr, kAnswerCancel); }
