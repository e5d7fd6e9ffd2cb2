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

void RaiderWidgets::Create(CWindow* window, bool entered, bool withProvince)
{
    bg = new (std::nothrow) CImageWnd(window, "IcoBg", entered);
    if (withProvince)
        province = new (std::nothrow) CRichTextWnd(window, "RtProvince", entered);
    player = new (std::nothrow) CRichTextWnd(window, "RtPlayer", entered);
    raidersCaption = new (std::nothrow) CLabelWnd(window, "LblRaiders", entered);
    raidersPicture = new (std::nothrow) CImageWnd(window, "IcoRaiders", entered);
    raiders = new (std::nothrow) CValueScroller(window, "ScrRaiders", entered);
    chanceCaption = new (std::nothrow) CLabelWnd(window, "LblChance", entered);
    chance = new (std::nothrow) CRichTextWnd(window, "RtChance", entered);
    costCaption = new (std::nothrow) CLabelWnd(window, "LblCost", entered);
    cost = new (std::nothrow) CRichTextWnd(window, "RtCost", entered);
    treasuryCaption = new (std::nothrow) CLabelWnd(window, "LblTreasury", entered);
    treasury = new (std::nothrow) CIconValueList(window, "ResTreasury", entered);
    ok = new (std::nothrow) CTextBtn(window, "BtnOk", entered);
    cancel = new (std::nothrow) CTextBtn(window, "BtnCancel", entered);
}

void AnswerRaiders(CFrameWnd& window, const CValueScroller* raiders, int16_t* count, uint8_t* confirmed)
{
    if (count && raiders)
        *count = int16_t(raiders->GetValue());
    Answer(window, confirmed, kAnswerOk);
}

CRobberyWnd::CRobberyWnd(CWindow* parent, const CString& path) : CFrameWnd(parent, path, true)
{
    const bool entered = EnterNode(path);
    m_w.Create(this, entered, false);
    LeaveNode();
    if (m_w.raiders)
        BindEventDelegate(m_w.raiders->valueChangedDelegate, this, &CRobberyWnd::OnRaidersChanged);
    if (m_w.ok)
        BindEventDelegate(m_w.ok->clickDelegate, this, &CRobberyWnd::OnOk);
    if (m_w.cancel)
        BindEventDelegate(m_w.cancel->clickDelegate, this, &CRobberyWnd::OnCancel);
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
    ShowPresetWith(m_w.player, 0, {request->targetName});
    const int32_t chance = request->ownHero && request->targetHero
                               ? CMapRules::GetRobberyChance(*request->ownHero, *request->targetHero)
                               : 0;
    ShowPresetWith(m_w.chance, 0, {chance, 1});
    if (m_w.raiders) {
        m_w.raiders->SetMax(MaxRaiders(*request), true);
        m_w.raiders->SetMin(1, true);
        // 1 even when the limit is below it, as the requester checked one raider is paid.
        m_w.raiders->SetValue(1, true, true);
    }
    OnRaidersChanged(m_w.raiders);
}

void CRobberyWnd::OnRaidersChanged(CValueScroller*)
{
    if (!m_request)
        return;
    const int32_t chance = m_request->ownHero && m_request->targetHero
                               ? CMapRules::GetRobberyChance(*m_request->ownHero, *m_request->targetHero)
                               : 0;
    ShowRaidersPreview(chance, m_w.raiders ? m_w.raiders->GetValue() : 1, CMapRules::Operations().robberyCost,
                       m_request->resources, m_w.chance, m_w.cost, m_w.treasury);
}

void CRobberyWnd::OnOk(CWindow*, Point)
{
    AnswerRaiders(*this, m_w.raiders, m_request ? &m_request->raiders : nullptr,
                  m_request ? &m_request->confirmed : nullptr);
}

void CRobberyWnd::OnCancel(CWindow*, Point) { Answer(*this, m_request ? &m_request->confirmed : nullptr, kAnswerCancel); }
