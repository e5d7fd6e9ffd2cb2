#pragma once
// The market: one resource given for another at the player's exchange rates, as many times
// as wanted, on a copy of the treasury that OK hands back. The left column picks what is
// given, the right one what is received; the slider sets the amount, Accept keeps a trade
// and lets the next one start from its result.

#include <cstdint>

#include "core/CString.h"
#include "core/GrowArray.h"
#include "dialogs/RequestDialog.h"
#include "ui/FrameWnd.h"
#include "world/ResourceSet.h"

class CIconTextBtn;
class CIconValueList;
class CLabelWnd;
class CRichTextWnd;
class CScrollBar;
class CTextBtn;
struct TradingRequest;

// Loads the picture into the button's icon (none when it is missing), repainted when asked.
void SetButtonIcon(CIconTextBtn* button, const CString& name, bool redraw);

class CTradingWnd : public CFrameWnd, public CRequestDialog {
public:
    // What `give` of one resource buys of another.
    struct Rate {
        int16_t give = 0; // resource indexes
        int16_t get = 0;
        int32_t giveAmount = 0;
        int32_t getAmount = 0;
    };
    static constexpr int32_t kPairs = 3;

    CTradingWnd(CWindow* parent, const CString& path);
    ~CTradingWnd() override;

    void Fill(TradingRequest* request);
    void OnGiveTapped(CWindow* button, Point p);
    void OnGetTapped(CWindow* button, Point p);
    void SelectGive(int32_t index);
    void SelectGet(int32_t index);
    void RefreshRate();
    virtual void OnAmountChanged(CScrollBar* slider);
    // The rate of the pair, searched from the last entry; null when there is none.
    const Rate* FindRate(int32_t give, int32_t get) const;
    void ClearRates();
    void OnAccept(CWindow* button, Point p);
    void OnOk(CWindow* button, Point p);
    void OnCancel(CWindow* button, Point p);

    int32_t GetShown() const { return m_shown; }
    int32_t GetGive() const { return m_give; }
    int32_t GetGet() const { return m_get; }
    const CResourceSet& GetWorking() const { return m_working; }
    const CResourceSet& GetCommitted() const { return m_committed; }
    int32_t GetRateCount() const { return m_rates.GetSize(); }
    CIconTextBtn* GetGiveButton(int32_t i) const { return i >= 0 && i < kPairs ? m_giveButtons[i] : nullptr; }
    CIconTextBtn* GetGetButton(int32_t i) const { return i >= 0 && i < kPairs ? m_getButtons[i] : nullptr; }
    CRichTextWnd* GetTradeText() const { return m_tradeText; }
    CScrollBar* GetSlider() const { return m_slider; }
    CRichTextWnd* GetRateText() const { return m_rateText; }
    CTextBtn* GetAccept() const { return m_accept; }
    CIconValueList* GetTreasury() const { return m_treasury; }
    CTextBtn* GetOk() const { return m_ok; }
    CTextBtn* GetCancel() const { return m_cancel; }

protected:
    // The player's market rate of one pair (the map rules'); false when it has none.
    virtual bool ExchangeRate(int32_t give, int32_t get, int32_t& giveAmount, int32_t& getAmount) const;

private:
    // Whether the slider counts the units received (the rate gives less than ten more).
    static bool CountsReceived(const Rate& rate) { return int64_t(rate.getAmount) < int64_t(rate.giveAmount) + 10; }
    static bool Offers(const Rate* rate) { return rate && rate->giveAmount > 0 && rate->getAmount > 0; }
    static CString IconPath(int32_t index);
    int32_t Amount(const CResourceSet& set, int32_t index) const;
    void SetAmount(CResourceSet& set, int32_t index, int64_t amount) const;
    void ShowWorking();

    TradingRequest* m_request = nullptr;
    int16_t m_shown = 0;
    int16_t m_give = 0;
    int16_t m_get = 0;
    CResourceSet m_working;
    CResourceSet m_committed;
    CGrowArray<Rate> m_rates;
    CIconTextBtn* m_giveButtons[kPairs] = {};
    CIconTextBtn* m_getButtons[kPairs] = {};
    CLabelWnd* m_youCaption = nullptr;
    CLabelWnd* m_tradeCaption = nullptr;
    CLabelWnd* m_marketCaption = nullptr;
    CFrameWnd* m_frame = nullptr;
    CRichTextWnd* m_tradeText = nullptr;
    CScrollBar* m_slider = nullptr;
    CRichTextWnd* m_rateText = nullptr;
    CTextBtn* m_accept = nullptr;
    CIconValueList* m_treasury = nullptr;
    CTextBtn* m_ok = nullptr;
    CTextBtn* m_cancel = nullptr;
};
