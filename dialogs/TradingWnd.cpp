/*
 * Runs the market dialog over two copies of the treasury: m_committed holds the result of the
 * trades already accepted, and m_working previews the trade the slider sets. Fill copies the
 * request's resources into both, fixes how many resource kinds are shown (at most three), caches a
 * Rate for each ordered pair of them and selects the first pair. Picking a give or get button
 * resets the preview to the committed copy, and RefreshRate then sizes the slider from the rate
 * and the amount on hand. OnAmountChanged turns the slider position into the amounts given and
 * received. Accept commits the preview, and OK writes the working copy back to the request.
 */
#include "dialogs/TradingWnd.h"

#include <new>

#include "core/FontList.h"
#include "core/PathMgr.h"
#include "core/ResourceLoads.h"
#include "core/ResourceMgr.h"
#include "dialogs/DialogKit.h"
#include "strategy/UiRequests.h"
#include "ui/UIMgr.h"
#include "ui/UIReader.h"
#include "widgets/IconTextBtn.h"
#include "widgets/IconValueList.h"
#include "widgets/LabelWnd.h"
#include "widgets/RichTextWnd.h"
#include "widgets/ScrollBar.h"
#include "widgets/SimpleBtn.h"
#include "world/MapRules.h"
#include "world/Player.h"

namespace {

// Saturates a 64-bit amount to the int32 range instead of letting it wrap.
int32_t Clamp32(int64_t v) { return v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : int32_t(v); }

// a × b / c, rounded up when it leaves a remainder; 0 for a divisor of 0.
int64_t MulDivUp(int64_t a, int64_t b, int64_t c)
{
    if (c == 0)
        return 0;
    // For 7 × 3 / 2 the product is 21, the quotient 10 and the remainder 1, so the result is 11.
    const int64_t product = a * b;
    return product / c + (product % c != 0 ? 1 : 0);
}

} // namespace

void SetButtonIcon(CIconTextBtn* button, const CString& name, bool redraw)
{
    if (!button)
        return;
    ImageData icon;
    LoadImageRes(name, icon); // a missing picture leaves the icon empty
    button->SetIcon(icon, redraw);
}

CTradingWnd::CTradingWnd(CWindow* parent, const CString& path) : CFrameWnd(parent, path, true)
{
    static const char* const kGiveNames[kPairs] = {"BtnResL1", "BtnResL2", "BtnResL3"};
    static const char* const kGetNames[kPairs] = {"BtnResR1", "BtnResR2", "BtnResR3"};
    const bool entered = EnterNode(path);
    m_youCaption = new (std::nothrow) CLabelWnd(this, "LblYou", entered);
    m_tradeCaption = new (std::nothrow) CLabelWnd(this, "LblTrade", entered);
    m_marketCaption = new (std::nothrow) CLabelWnd(this, "LblMarket", entered);
    // The icon buttons always load: without the window's node they find none of theirs.
    for (int32_t i = 0; i < kPairs; ++i)
        m_giveButtons[i] = new (std::nothrow) CIconTextBtn(this, entered ? kGiveNames[i] : "");
    for (int32_t i = 0; i < kPairs; ++i)
        m_getButtons[i] = new (std::nothrow) CIconTextBtn(this, entered ? kGetNames[i] : "");
    m_frame = new (std::nothrow) CFrameWnd(this, "FrameWnd", entered);
    if (m_frame) {
        m_frame->SetFullClient(true, true);
        // The inner widgets read from the frame's own node. The reader position is pushed only
        // when the outer node was entered, and popped only if that push succeeded.
        const bool inner = entered && UIReader.PushPos();
        const bool frameEntered = inner && UIReader.Enter("FrameWnd");
        m_tradeText = new (std::nothrow) CRichTextWnd(m_frame, "RtTradingIcon", frameEntered);
        m_slider = new (std::nothrow) CScrollBar(m_frame, "ScrTrading", frameEntered);
        m_rateText = new (std::nothrow) CRichTextWnd(m_frame, "RtTradingCost", frameEntered);
        m_accept = new (std::nothrow) CTextBtn(m_frame, "BtnAccept", frameEntered);
        if (inner)
            UIReader.PopPos();
    }
    m_treasury = new (std::nothrow) CIconValueList(this, "ResTreasury", entered);
    m_ok = new (std::nothrow) CTextBtn(this, "BtnOk", entered);
    m_cancel = new (std::nothrow) CTextBtn(this, "BtnCancel", entered);
    LeaveNode();

    // The icon column is four and a half space widths of font 0: a 6-pixel space gives 4 × 6 + 3 =
    // 27.
    const int32_t space = SelectFont(0).GetGlyph(' ').Advance();
    for (int32_t i = 0; i < kPairs; ++i) {
        for (CIconTextBtn* b : {m_giveButtons[i], m_getButtons[i]}) {
            if (!b)
                continue;
            b->mode = CClickable::kRadio;
            b->iconColumnWidth = int16_t(4 * space + space / 2);
        }
        if (m_giveButtons[i])
            BindEventDelegate(m_giveButtons[i]->clickDelegate, this, &CTradingWnd::OnGiveTapped);
        if (m_getButtons[i])
            BindEventDelegate(m_getButtons[i]->clickDelegate, this, &CTradingWnd::OnGetTapped);
    }
    if (m_slider)
        BindEventDelegate(m_slider->posChangedDelegate, this, &CTradingWnd::OnAmountChanged);
    if (m_accept)
        BindEventDelegate(m_accept->clickDelegate, this, &CTradingWnd::OnAccept);
    if (m_ok)
        BindEventDelegate(m_ok->clickDelegate, this, &CTradingWnd::OnOk);
    if (m_cancel)
        BindEventDelegate(m_cancel->clickDelegate, this, &CTradingWnd::OnCancel);
    // No kinds are shown until Fill runs, so before then the tap handlers match no button.
    m_shown = 0;
}

CTradingWnd::~CTradingWnd()
{
    Teardown();
    ClearRates();
}

bool CTradingWnd::ExchangeRate(int32_t give, int32_t get, int32_t& giveAmount, int32_t& getAmount) const
{
    // Both amounts are zeroed first, so a missing request or player yields a rate that Offers
    // rejects.
    giveAmount = 0;
    getAmount = 0;
    if (!m_request || !m_request->player)
        return false;
    return CMapRules::GetExchangeRate(*m_request->player, give, get, giveAmount, getAmount);
}

void CTradingWnd::ClearRates() { m_rates.SetSize(0); }

const CTradingWnd::Rate* CTradingWnd::FindRate(int32_t give, int32_t get) const
{
    // Fill clears the list and then appends each ordered pair once, so every pair has a single
    // entry.
    for (int32_t k = m_rates.GetSize() - 1; k >= 0; --k)
        if (m_rates[k].give == give && m_rates[k].get == get)
            return &m_rates[k];
    return nullptr;
}

// The icon images path joined with the resource's key name, which is the same key Fill uses to
// load the button icons.
CString CTradingWnd::IconPath(int32_t index) { return PathTable[kPathImagesIcons] + CResourceSet::KeyName(int16_t(index)); }

int32_t CTradingWnd::Amount(const CResourceSet& set, int32_t index) const
{
    // Out-of-range indexes read as 0, and SetAmount skips them, so a set shorter than the shown
    // kinds is never indexed past its end.
    return index >= 0 && index < set.GetSize() ? set[index] : 0;
}

void CTradingWnd::SetAmount(CResourceSet& set, int32_t index, int64_t amount) const
{
    if (index >= 0 && index < set.GetSize())
        set[index] = Clamp32(amount);
}

void CTradingWnd::ShowWorking() { ShowAmounts(m_treasury, m_working); }

void CTradingWnd::Fill(TradingRequest* request)
{
    m_request = request;
    if (!request)
        return;
    // The cached rates of any earlier request are dropped before the new ones are built.
    ClearRates();
    // Both copies start from the request's resources; the request itself changes only in OnOk.
    m_working = request->resources;
    m_committed = m_working;
    // Without a bound resource world, three kinds are assumed. Five kinds still show only kPairs =
    // 3 columns, and one kind shows a single button per side.
    const int32_t kinds = ResourceWorld::IsBound() ? ResourceWorld::Count() : 3;
    m_shown = int16_t(kinds < kPairs ? kinds : kPairs);

    // The current directory is switched to the icon folder while the button icons load, and it is
    // popped only if the push succeeded.
    const bool pushed = CResourceMgr::PushCurrentDir();
    if (pushed)
        CResourceMgr::SetCurrentDir(PathTable[kPathImagesIcons]);
    for (int32_t i = 0; i < kPairs; ++i) {
        for (CIconTextBtn* b : {m_giveButtons[i], m_getButtons[i]}) {
            if (!b)
                continue;
            if (i < m_shown) {
                const CString key = CResourceSet::KeyName(int16_t(i));
                SetButtonIcon(b, key, false);
                b->SetCaption(CUIMgr::Translate(key), false);
            } else {
                b->Show(false, false);
            }
        }
    }
    if (pushed)
        CResourceMgr::PopCurrentDir();

    // Every ordered pair of distinct shown kinds gets an entry, so three kinds give 3 × 2 = 6
    // rates. The return value of ExchangeRate is not checked, and the entry is appended either
    // way.
    for (int32_t i = 0; i < m_shown; ++i)
        for (int32_t j = 0; j < m_shown; ++j) {
            if (j == i)
                continue;
            Rate rate;
            rate.give = int16_t(i);
            rate.get = int16_t(j);
            ExchangeRate(i, j, rate.giveAmount, rate.getAmount);
            m_rates.Append(rate);
        }
    for (int32_t i = 0; i < m_shown; ++i)
        for (CIconTextBtn* b : {m_giveButtons[i], m_getButtons[i]})
            if (b) {
                b->SetChecked(false, true);
                b->Show(true, false);
            }
    // m_get is set to 0 first, so SelectGive(0) moves it to 1, because the two sides must differ.
    m_get = 0;
    SelectGive(0);
}

void CTradingWnd::OnGiveTapped(CWindow* button, Point)
{
    // Only the first m_shown buttons are matched, so a tap on a hidden button changes nothing.
    for (int32_t i = 0; i < m_shown; ++i)
        if (button && button == m_giveButtons[i])
            SelectGive(i);
}

void CTradingWnd::OnGetTapped(CWindow* button, Point)
{
    for (int32_t i = 0; i < m_shown; ++i)
        if (button && button == m_getButtons[i])
            SelectGet(i);
}

void CTradingWnd::SelectGive(int32_t index)
{
    m_give = int16_t(index);
    for (int32_t i = 0; i < m_shown; ++i)
        if (m_giveButtons[i])
            m_giveButtons[i]->SetCheckedUnpressed(i == index, true);
    // The received resource may not equal the given one: it moves to 1 when give is 0, and to 0
    // otherwise.
    if (m_get == index)
        m_get = int16_t(index == 0 ? 1 : 0);
    SelectGet(m_get);
}

void CTradingWnd::SelectGet(int32_t index)
{
    m_get = int16_t(index);
    // Changing either side throws away any preview that was not accepted, by resetting to the
    // committed copy.
    m_working = m_committed;
    ShowWorking();
    for (int32_t i = 0; i < m_shown; ++i) {
        if (!m_getButtons[i])
            continue;
        m_getButtons[i]->SetCheckedUnpressed(i == index, false);
        // The get button of the resource currently being given is disabled.
        m_getButtons[i]->Enable(i != m_give, false);
        m_getButtons[i]->Invalidate(UnsetRect, true);
    }
    RefreshRate();
}

void CTradingWnd::RefreshRate()
{
    ShowWorking();
    const CString givePath = IconPath(m_give);
    const CString getPath = IconPath(m_get);
    const Rate* rate = FindRate(m_give, m_get);
    ShowPresetWith(m_rateText, 0, {givePath, rate ? rate->giveAmount : 0, getPath, rate ? rate->getAmount : 0});
    // A missing pair, or a rate without a positive amount on both sides, offers nothing.
    int64_t most = 0;
    // When CountsReceived holds, the slider counts units received, so the amount on hand (taken as
    // its absolute value) is converted. At 10 given for 3 received with 47 on hand, the maximum is
    // 47 × 3 / 10 = 14. Otherwise the slider counts units given, and its maximum is the amount on
    // hand.
    if (Offers(rate)) {
        const int64_t have = Amount(m_working, m_give);
        if (CountsReceived(*rate)) {
            const int64_t magnitude = have < 0 ? -have : have;
            most = magnitude * rate->getAmount / rate->giveAmount;
        } else {
            most = have;
        }
    }
    // A negative result, which comes from a negative amount on hand when counting units given,
    // becomes 0.
    const int32_t maximum = most < 0 ? 0 : Clamp32(most);
    if (m_slider) {
        m_slider->SetMin(0, true);
        m_slider->SetMax(maximum, true);
        // The page step is a twentieth of the maximum and at least 1, so a maximum of 47 steps by
        // 2.
        m_slider->SetPageSize(maximum / 20 >= 1 ? maximum / 20 : 1, true);
        m_slider->SetPos(0, true, true);
        // When there is nothing to trade, both the slider and Accept are hidden.
        m_slider->Show(maximum > 0, false);
    }
    if (m_accept)
        m_accept->Show(maximum > 0, false);
    // Called directly so the trade text and preview are redrawn for the slider's reset position.
    OnAmountChanged(m_slider);
}

void CTradingWnd::OnAmountChanged(CScrollBar*)
{
    const int64_t p = m_slider ? m_slider->GetPos() : 0;
    const Rate* rate = FindRate(m_give, m_get);
    int64_t given = 0, received = 0;
    if (Offers(rate)) {
        if (CountsReceived(*rate)) {
            // Rounding up charges the full cost of any partial unit. Receiving 14 at 10 for 3
            // costs 140 / 3 rounded up, which is 47 given, exactly the 47 on hand in the example
            // above.
            received = p;
            given = MulDivUp(p, rate->giveAmount, rate->getAmount);
        } else {
            given = p;
            received = MulDivUp(p, rate->getAmount, rate->giveAmount);
        }
    }
    // The preview is always rebuilt from the committed copy, so moving the slider back to 0
    // restores it exactly.
    m_working = m_committed;
    SetAmount(m_working, m_give, int64_t(Amount(m_committed, m_give)) - given);
    SetAmount(m_working, m_get, int64_t(Amount(m_committed, m_get)) + received);
    ShowPresetWith(m_tradeText, 0, {IconPath(m_give), Clamp32(given), IconPath(m_get), Clamp32(received)});
    ShowWorking();
    if (m_accept)
        m_accept->Enable(p > 0, true);
}

void CTradingWnd::OnAccept(CWindow*, Point)
{
    // The preview becomes the new base. RefreshRate then resizes the slider from the reduced stock
    // and puts it back at 0.
    m_committed = m_working;
    RefreshRate();
}

void CTradingWnd::OnOk(CWindow*, Point)
{
    // The working copy handed back includes the slider's current amount, even if Accept was never
    // pressed for it.
    if (m_request)
        m_request->resources = m_working;
    Answer(*this, m_request ? &m_request->confirmed : nullptr, kAnswerOk);
}

// Cancel answers without writing any resources back to the request.
void CTradingWnd::OnCancel(CWindow*, Point) { Answer(*this, m_request ? &m_request->confirmed : nullptr, kAnswerCancel); }
