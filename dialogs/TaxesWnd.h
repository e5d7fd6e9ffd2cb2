#pragma once
// Picks one of the four tax bands and previews the income and the change of the population's
// satisfaction it brings.

#include <cstdint>

#include "core/CString.h"
#include "dialogs/RequestDialog.h"
#include "ui/FrameWnd.h"

class CLabelWnd;
class CRichTextWnd;
class CTextBtn;
class CValueScroller;
struct TaxesRequest;

class CTaxesWnd : public CFrameWnd, public CRequestDialog {
public:
    CTaxesWnd(CWindow* parent, const CString& path);
    ~CTaxesWnd() override;

    void Fill(TaxesRequest* request);
    virtual void OnRateChanged(CValueScroller* scroller);
    // The income, the satisfaction change and the rate for the record's band.
    virtual void Refresh();
    void OnOk(CWindow* button, Point p);
    void OnCancel(CWindow* button, Point p);

    // rate × base / 100, truncated toward zero, for the band's rate.
    static int32_t Income(int32_t band, int32_t baseIncome);
    static int32_t Satisfaction(int32_t band);

    CValueScroller* GetRate() const { return m_rate; }
    CRichTextWnd* GetIncome() const { return m_income; }
    CRichTextWnd* GetSatisfaction() const { return m_satisfaction; }
    CTextBtn* GetOk() const { return m_ok; }
    CTextBtn* GetCancel() const { return m_cancel; }

private:
    TaxesRequest* m_request = nullptr;
    CLabelWnd* m_rateCaption = nullptr;
    CValueScroller* m_rate = nullptr;
    CLabelWnd* m_incomeCaption = nullptr;
    CRichTextWnd* m_income = nullptr;
    CLabelWnd* m_satisfactionCaption = nullptr;
    CRichTextWnd* m_satisfaction = nullptr;
    CTextBtn* m_ok = nullptr;
    CTextBtn* m_cancel = nullptr;
};
