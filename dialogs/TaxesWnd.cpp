/*
 * Builds the tax dialog's widgets from its UI node and keeps a TaxesRequest record in step with
 * the band picked on the value scroller. Fill stores the request and sets the scroller from its
 * taxRate. Each scroller change writes a band in 0..3 back into the record, and Refresh redraws
 * the income, satisfaction and percentage texts from it. OK and Cancel answer through the
 * request's confirmed field, and the record's taxRate already holds the last band picked whichever
 * button ends the dialog.
 */
#include "dialogs/TaxesWnd.h"

#include <new>

#include "core/CheckedFormat.h"
#include "dialogs/DialogKit.h"
#include "strategy/UiRequests.h"
#include "widgets/LabelWnd.h"
#include "widgets/RichTextWnd.h"
#include "widgets/SimpleBtn.h"
#include "widgets/ValueScroller.h"
#include "world/MapRules.h"

CTaxesWnd::CTaxesWnd(CWindow* parent, const CString& path) : CFrameWnd(parent, path, true)
{
    // Each widget is created whether or not the node was entered, and is told which through the
    // flag.
    const bool entered = EnterNode(path);
    m_rateCaption = new (std::nothrow) CLabelWnd(this, "LblTaxRate", entered);
    m_rate = new (std::nothrow) CValueScroller(this, "ScrTaxRate", entered);
    m_incomeCaption = new (std::nothrow) CLabelWnd(this, "LblTotalIncome", entered);
    m_income = new (std::nothrow) CRichTextWnd(this, "RtTotalIncome", entered);
    m_satisfactionCaption = new (std::nothrow) CLabelWnd(this, "LblSatisfRate", entered);
    m_satisfaction = new (std::nothrow) CRichTextWnd(this, "RtSatisfRate", entered);
    m_ok = new (std::nothrow) CTextBtn(this, "BtnOk", entered);
    m_cancel = new (std::nothrow) CTextBtn(this, "BtnCancel", entered);
    LeaveNode();
    if (m_rate) {
        // The four bands are 0..3, the same range OnRateChanged accepts before writing to the
        // record.
        m_rate->SetMin(0, true);
        m_rate->SetMax(3, true);
        m_rate->flags |= CValueScroller::kOwnText;
        BindEventDelegate(m_rate->valueChangedDelegate, this, &CTaxesWnd::OnRateChanged);
    }
    if (m_ok)
        BindEventDelegate(m_ok->clickDelegate, this, &CTaxesWnd::OnOk);
    if (m_cancel)
        BindEventDelegate(m_cancel->clickDelegate, this, &CTaxesWnd::OnCancel);
}

CTaxesWnd::~CTaxesWnd() { Teardown(); }

int32_t CTaxesWnd::Income(int32_t band, int32_t baseIncome)
{
    // The band's rate is read as an unsigned byte, so it lies in 0..255. The product is formed in
    // 64 bits so it cannot overflow before the division: rate 20 on base 1234 gives 24680 / 100 =
    // 246.
    const int32_t rate = uint8_t(CMapRules::GetTaxBandRate(band));
    return int32_t(int64_t(rate) * baseIncome / 100);
}

int32_t CTaxesWnd::Satisfaction(int32_t band)
{
    // The penalty weighs ten times the bonus: a penalty of 2 and a bonus of 3 give 23.
    return CMapRules::GetTaxBandPenalty(band) * 10 + CMapRules::GetTaxBandBonus(band);
}

void CTaxesWnd::Fill(TaxesRequest* request)
{
    // A null request is still stored, so later scroller and button events see no record and change
    // nothing.
    m_request = request;
    if (!request)
        return;
    if (m_rate)
        m_rate->SetValue(request->taxRate, true, true);
    Refresh();
}

void CTaxesWnd::OnRateChanged(CValueScroller*)
{
    if (!m_request)
        return;
    // A missing scroller reads as -1, which fails the range check, and so does any value outside
    // 0..3. The band then stays as it was, but the texts are still redrawn.
    const int32_t value = m_rate ? m_rate->GetValue() : -1;
    if (value >= 0 && value <= 3)
        m_request->taxRate = value;
    Refresh();
}

void CTaxesWnd::Refresh()
{
    if (!m_request)
        return;
    const int32_t band = m_request->taxRate;
    // This is the same byte read as in Income, so the percentage shown matches the rate the income
    // preview uses.
    const int32_t rate = uint8_t(CMapRules::GetTaxBandRate(band));
    ShowPresetWith(m_income, 0, {Income(band, m_request->baseIncome)});
    ShowPresetWith(m_satisfaction, 0, {Satisfaction(band)});
    if (m_rate)
        m_rate->SetText(FormatChecked("%ld%%", {rate}), true);
}

// Answer gets the record's confirmed field, or null when no request was filled.
void CTaxesWnd::OnOk(CWindow*, Point) { Answer(*this, m_request ? &m_request->confirmed : nullptr, kAnswerOk); }

void CTaxesWnd::OnCancel(CWindow*, Point) { Answer(*this, m_request ? &m_request->confirmed : nullptr, kAnswerCancel); }
