/*
 * The robbery setup on top of CRaiderWnd: Fill shows the target and the chance and bounds the
 * raider scroller, and each scroller change refreshes the preview of chance, cost and treasury.
 * MaxRaiders and Chance are static, so they work from the request alone.
 */
#include "dialogs/RobberyWnd.h"

#include "dialogs/DialogKit.h"
#include "strategy/UiRequests.h"
#include "widgets/ValueScroller.h"
#include "world/MapRules.h"

CRobberyWnd::CRobberyWnd(CWindow* parent, const CString& path) : CRaiderWnd(parent, path, false) {}

CRobberyWnd::~CRobberyWnd() { Teardown(); }

int32_t CRobberyWnd::MaxRaiders(const RobberyRequest& request)
{
    int64_t most = request.ownHero ? CMapRules::GetRobberyMaxRaiders(*request.ownHero) : 0;
    // Example: a hero limit of 10, 250 gold and a price of 40 give 250 / 40 = 6 raiders, the
    // smaller of the two; the result is then clamped into 0..32767.
    if (request.raiderPrice > 0) {
        const int64_t byGold = request.resources.GetAmount(kResGold) / request.raiderPrice;
        if (byGold < most)
            most = byGold;
    }
    return int32_t(most < 0 ? 0 : most > INT16_MAX ? INT16_MAX : most);
}

int32_t CRobberyWnd::Chance(const RobberyRequest& request)
{
    if (!request.ownHero || !request.targetHero)
        return 0;
    return CMapRules::GetRobberyChance(*request.ownHero, *request.targetHero);
}

void CRobberyWnd::Fill(RobberyRequest* request)
{
    m_request = request;
    if (!request)
        return;
    ShowPresetWith(m_w.player, 0, {request->targetName});
    ShowPresetWith(m_w.chance, 0, {Chance(*request), 1});
    if (m_w.raiders) {
        m_w.raiders->SetMax(MaxRaiders(*request), true);
        m_w.raiders->SetMin(1, true);
        // 1 even when the limit is below it, as the requester checked one raider is paid.
        m_w.raiders->SetValue(1, true, true);
    }
    // Called directly, so the preview is shown before the player changes anything.
    OnRaidersChanged(m_w.raiders);
}

void CRobberyWnd::OnRaidersChanged(CValueScroller*)
{
    if (!m_request)
        return;
    ShowPreview(Chance(*m_request), CMapRules::Operations().robberyCost, m_request->resources);
}
