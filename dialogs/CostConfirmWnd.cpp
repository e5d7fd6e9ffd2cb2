#include "dialogs/CostConfirmWnd.h"

#include "dialogs/DialogKit.h"
#include "strategy/UiRequests.h"
#include "widgets/SimpleBtn.h"

void CCostConfirmWnd::BindAnswers()
{
    if (m_ok)
        BindEventDelegate(m_ok->clickDelegate, this, &CCostConfirmWnd::OnOk);
    if (m_cancel)
        BindEventDelegate(m_cancel->clickDelegate, this, &CCostConfirmWnd::OnCancel);
}

void CCostConfirmWnd::FillMessageAndCost(CostConfirmRequest* request, CRichTextWnd* message, int numbers)
{
    m_request = request;
    if (!request)
        return;
    if (numbers == 2)
        ShowPresetWith(message, 0, {request->value1, request->value2});
    else
        ShowPresetWith(message, 0, {request->value1});
    FillCost(1);
}

void CCostConfirmWnd::FillCost(int32_t notEnoughPreset)
{
    if (m_request)
        FillCostConfirm(*m_request, {m_cost, m_leftCaption, m_left, m_ok}, notEnoughPreset, OkWhenShort::kHidden);
}

void CCostConfirmWnd::OnOk(CWindow*, Point) { Answer(*this, m_request ? &m_request->confirmed : nullptr, kAnswerOk); }

void CCostConfirmWnd::OnCancel(CWindow*, Point)
{
    Answer(*this, m_request ? &m_request->confirmed : nullptr, kAnswerCancel);
}
