/*
 * The shared steps of the castle cost confirmations: making the trailing widgets and binding Ok
 * and Cancel, showing a message and the cost from the kept record, and writing either answer back
 * into that record.
 */
#include "dialogs/CostConfirmWnd.h"

#include <new>

#include "dialogs/DialogKit.h"
#include "strategy/UiRequests.h"
#include "widgets/IconValueList.h"
#include "widgets/RichTextWnd.h"
#include "widgets/SimpleBtn.h"

void CCostConfirmWnd::MakeLeftAndAnswers(bool entered)
{
    m_leftCaption = new (std::nothrow) CRichTextWnd(this, "RtResLeft", entered);
    m_left = new (std::nothrow) CIconValueList(this, "ResLeft", entered);
    m_ok = new (std::nothrow) CTextBtn(this, "BtnOk", entered);
    m_cancel = new (std::nothrow) CTextBtn(this, "BtnCancel", entered);
    // A widget that could not be allocated stays null and gets no binding; each getter then
    // returns null.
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
    // Preset 1 is the caption's text when the player cannot pay.
    FillCost(1);
}

void CCostConfirmWnd::FillCost(int32_t notEnoughPreset)
{
    if (!m_request)
        return;
    FillCostConfirm(*m_request, {m_cost, m_leftCaption, m_left, m_ok}, notEnoughPreset, OkWhenShort::kHidden);
    // Runs after FillCostConfirm, so Cancel is placed against the widgets as they were just
    // filled.
    SpreadDown(this, m_cancel);
}

// Without a record the answer has nowhere to be stored, so null is passed.
void CCostConfirmWnd::OnOk(CWindow*, Point) { Answer(*this, m_request ? &m_request->confirmed : nullptr, kAnswerOk); }

void CCostConfirmWnd::OnCancel(CWindow*, Point)
{
    Answer(*this, m_request ? &m_request->confirmed : nullptr, kAnswerCancel);
}
