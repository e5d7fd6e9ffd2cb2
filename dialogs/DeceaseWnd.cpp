#include "dialogs/DeceaseWnd.h"

#include <new>

#include "dialogs/DialogKit.h"
#include "dialogs/RobberyWnd.h"
#include "widgets/IconValueList.h"
#include "widgets/RichTextWnd.h"
#include "widgets/SimpleBtn.h"
#include "widgets/ValueScroller.h"
#include "world/MapRules.h"
#include "world/Requests.h"

CDeceaseWnd::CDeceaseWnd(CWindow* parent, const CString& path) : CFrameWnd(parent, path, true)
{
    const bool entered = EnterNode(path);
    m_w.Create(this, entered, true);
    LeaveNode();
    if (m_w.raiders)
        BindEventDelegate(m_w.raiders->valueChangedDelegate, this, &CDeceaseWnd::OnRaidersChanged);
    if (m_w.ok)
        BindEventDelegate(m_w.ok->clickDelegate, this, &CDeceaseWnd::OnOk);
    if (m_w.cancel)
        BindEventDelegate(m_w.cancel->clickDelegate, this, &CDeceaseWnd::OnCancel);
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
    if (!m_request)
        return;
    ShowRaidersPreview(int16_t(Chance(*m_request)), m_w.raiders ? m_w.raiders->GetValue() : 1,
                       CMapRules::Operations().deceaseCost, m_request->treasury, m_w.chance, m_w.cost, m_w.treasury);
}

void CDeceaseWnd::OnOk(CWindow*, Point)
{
    AnswerRaiders(*this, m_w.raiders, m_request ? &m_request->raiders : nullptr,
                  m_request ? &m_request->confirmed : nullptr);
}

void CDeceaseWnd::OnCancel(CWindow*, Point) { Answer(*this, m_request ? &m_request->confirmed : nullptr, kAnswerCancel); }
