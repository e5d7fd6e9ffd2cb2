/*
 * Fills the assassination setup from a borrowed operation request. It shows the province and owner
 * names, the chance, and a raider scroller that runs from 1 to what both the treasury and the
 * rules allow. The request is kept in m_request so that each raider change can redraw the preview
 * from it.
 */
#include "dialogs/DeceaseWnd.h"

#include "dialogs/DialogKit.h"
#include "widgets/ValueScroller.h"
#include "world/MapRules.h"
#include "world/Requests.h"

CDeceaseWnd::CDeceaseWnd(CWindow* parent, const CString& path) : CRaiderWnd(parent, path, true) {}

CDeceaseWnd::~CDeceaseWnd() { Teardown(); }

int32_t CDeceaseWnd::MaxRaiders(const OperationRequest& request)
{
    // Example: a treasury that pays for 7 with a rules limit of 5 gives 5; one that pays for 3
    // gives 3.
    int64_t most = request.treasury.AffordableCount(CMapRules::Operations().deceaseCost);
    const int64_t limit = CMapRules::Operations().deceaseRaiders;
    if (limit < most)
        most = limit;
    // The 64-bit count is clamped into 0..INT16_MAX before it is narrowed.
    return int32_t(most < 0 ? 0 : most > INT16_MAX ? INT16_MAX : most);
}

int32_t CDeceaseWnd::Chance(const OperationRequest& request)
{
    // A request missing its actor, target or province gives chance 0 instead of dereferencing a
    // null.
    if (!request.actor || !request.target || !request.province)
        return 0;
    return CMapRules::GetDeceaseChance(*request.actor, *request.target, *request.province);
}

void CDeceaseWnd::Fill(OperationRequest* request)
{
    m_request = request;
    if (!request)
        return;
    // An empty name leaves that widget's text as built.
    if (!request->provinceName.IsEmpty())
        ShowPresetWith(m_w.province, 0, {request->provinceName});
    if (!request->ownerName.IsEmpty())
        ShowPresetWith(m_w.player, 0, {request->ownerName});
    ShowPresetWith(m_w.chance, 0, {Chance(*request), 1});
    if (m_w.raiders) {
        m_w.raiders->SetMin(1, true);
        m_w.raiders->SetMax(MaxRaiders(*request), true);
        m_w.raiders->SetValue(1, true, true);
    }
}

void CDeceaseWnd::OnRaidersChanged(CValueScroller*)
{
    // Before Fill, or after Fill with null, a raider change does nothing.
    if (!m_request)
        return;
    ShowPreview(int16_t(Chance(*m_request)), CMapRules::Operations().deceaseCost, m_request->treasury);
}
