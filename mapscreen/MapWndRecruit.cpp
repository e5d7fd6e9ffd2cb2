// Recruit mode of the map screen: the player marks own provinces, picks a unit type and sets
// with the slider how many units each marked province is to get. Orders are paid at once and
// stored as the pending recruits of the provinces' guardian squads; lowering the slider or
// BtnClear takes them back with a refund.

#include <algorithm>
#include <cstdint>
#include <new>

#include "core/CheckedFormat.h"
#include "core/PathMgr.h"
#include "dialogs/DialogKit.h"
#include "dialogs/RequestDialog.h"
#include "dialogs/TradingWnd.h"
#include "gamewidgets/RecordFill.h"
#include "gamewidgets/SquadDescrWnd.h"
#include "mapscreen/MapView.h"
#include "mapscreen/MapWnd.h"
#include "strategy/GameSession.h"
#include "strategy/UiRequests.h"
#include "ui/FrameWnd.h"
#include "ui/ImageWnd.h"
#include "ui/UIReader.h"
#include "widgets/IconValueList.h"
#include "widgets/IconWnd.h"
#include "widgets/LabelWnd.h"
#include "widgets/RichTextWnd.h"
#include "widgets/ScrollBar.h"
#include "widgets/SimpleBtn.h"
#include "world/MapRules.h"
#include "world/Map.h"
#include "world/Player.h"
#include "world/Province.h"
#include "world/Squad.h"
#include "world/UnitType.h"

namespace {

// UI node names of the squad buttons in order; the button built from name i stands for unit type i
// of m_recruitArmy and for garrison slot i of every province.
const char* const kSquadButtonNames[CMapWnd::kSquadButtons] = {"BtnSquad1", "BtnSquad2", "BtnSquad3", "BtnSquad4"};

// Provinces the marks can name: the world's, as far as the drawing object keeps state.
int32_t MarkableProvinces()
{
    // Caps the loop range at what the renderer keeps state for, and gives 0 with no world, so
    // every loop over marks then does nothing.
    return g_world ? std::min(g_world->GetProvinceCount(), CMapRenderer::kMaxProvinces) : 0;
}

// Sums are built in 64 bits and saturate here instead of wrapping when narrowed.
int32_t Clamp32(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// Per marked province: divided by the marks, rounded up.
int32_t PerProvince(int32_t value, int32_t marked) { return marked >= 2 ? int32_t((int64_t(value) + marked - 1) / marked) : value; }

// Printf-style format with an explicit sign on the first value, so 4 ordered of 12 reads "+4/12".
CString OrderText(int32_t ordered, int32_t total) { return FormatChecked("%+ld/%ld", {ordered, total}); }

} // namespace

CIconWnd* CMapWnd::GetSquadButton(int32_t i) const
{
    // Out-of-range indices give null instead of touching the array.
    return i >= 0 && i < m_squadButtons.GetSize() ? m_squadButtons[i] : nullptr;
}

// Called once per panel; only the top and action recruit panels are recognised, and any other
// panel is ignored.
void CMapWnd::CreateRecruitPanels(CFrameWnd* panel)
{
    if (panel == nullptr)
        return;
    // Widgets come from nothrow new and may be null; the lambda skips binding those.
    auto bind = [this](CWindow* button, void (CMapWnd::*handler)(CWindow*, Point)) {
        if (button != nullptr)
            BindEventDelegate(button->clickDelegate, this, handler);
    };
    if (panel == m_recruitTop) {
        m_recruitMenuIcon = new (std::nothrow) CImageWnd(panel, "IcoMenu", true);
        m_recruitTreasury = new (std::nothrow) CIconValueList(panel, "ResTreasury", true);
        m_recruitTurn = new (std::nothrow) CTextBtn(panel, "BtnTurn", true);
        m_btnMarket = new (std::nothrow) CTextBtn(panel, "BtnMarket", true);
        // The treasury list sets the plural flag; the cost list clears it below.
        if (m_recruitTreasury != nullptr)
            m_recruitTreasury->flags |= CIconValueList::kPlural;
        bind(m_btnMarket, &CMapWnd::OnMarket);
        bind(m_recruitMenuIcon, &CMapWnd::OnMenuIcon);
        return;
    }
    if (panel != m_recruitAction)
        return;
    m_recruitProvince = new (std::nothrow) CRichTextWnd(panel, "RtProvince", true);
    // Emptied first so that rebuilding the panel does not keep pointers to the old buttons. A
    // button that fails to allocate is skipped, so the array can end up shorter than
    // kSquadButtons.
    m_squadButtons.SetSize(0);
    for (const char* name : kSquadButtonNames) {
        auto* button = new (std::nothrow) CIconWnd(panel, name, true);
        if (button == nullptr)
            continue;
        // Radio mode keeps one type pressed. The top number is signed because it shows orders as
        // +N; the bottom shows units already present.
        button->mode = CClickable::kRadio;
        button->GetIconItem().SetTopSigned(true);
        button->GetIconItem().SetBottomSigned(false);
        BindEventDelegate(button->clickDelegate, this, &CMapWnd::OnSquadButton);
        m_squadButtons.Append(button);
    }
    m_btnApply = new (std::nothrow) CTextBtn(panel, "BtnApply", true);
    m_btnClear = new (std::nothrow) CTextBtn(panel, "BtnClear", true);
    m_lblSquadName = new (std::nothrow) CLabelWnd(panel, "LblSquadName", true);
    m_recruitCost = new (std::nothrow) CIconValueList(panel, "ResCost", true);
    m_btnInfo = new (std::nothrow) CTextBtn(panel, "BtnInfo", true);
    m_icoSquad = new (std::nothrow) CImageWnd(panel, "IcoSquad", true);
    m_scrRecruit = new (std::nothrow) CScrollBar(panel, "ScrRecruit", true);
    m_lblRecrVal = new (std::nothrow) CLabelWnd(panel, "LblRecrVal", true);
    if (m_recruitCost != nullptr)
        m_recruitCost->flags &= uint8_t(~CIconValueList::kPlural);
    bind(m_btnApply, &CMapWnd::OnMapMode);
    bind(m_btnClear, &CMapWnd::OnClearOrders);
    bind(m_btnInfo, &CMapWnd::OnSquadInfo);
    if (m_scrRecruit != nullptr) {
        // A position change only relabels while the slider moves; the orders themselves change
        // only when the change is done.
        BindEventDelegate(m_scrRecruit->posChangedDelegate, this, &CMapWnd::OnRecruitScrollChanged);
        BindEventDelegate(m_scrRecruit->changeDoneDelegate, this, &CMapWnd::OnRecruitScrollCommitted);
    }
}

// Only drops the pointers; the panels own and delete these widgets, so deleting them here as well
// would free them twice.
void CMapWnd::ForgetRecruitWidgets()
{
    // The panels delete them.
    m_recruitMenuIcon = nullptr;
    m_recruitTreasury = m_recruitCost = nullptr;
    m_btnMarket = m_btnApply = m_btnClear = m_btnInfo = nullptr;
    m_lblSquadName = m_lblRecrVal = nullptr;
    m_icoSquad = nullptr;
    m_scrRecruit = nullptr;
    m_squadButtons.SetSize(0);
}

// Number of unit types usable on both sides: indices below it are valid in m_squadButtons and
// m_recruitArmy alike.
int32_t CMapWnd::RecruitTypes() const { return std::min(m_squadButtons.GetSize(), m_recruitArmy.GetCount()); }

// The guardian squad of a type in one province, or null unless that province is owned by the
// recruiting player, is marked on the map and has a garrison slot for the type. This is what
// restricts every sum and every order change to the marked own provinces.
CSquad* CMapWnd::GuardSquad(int32_t province, int32_t type) const
{
    const CProvince* p = g_world ? g_world->GetProvince(province) : nullptr;
    if (p == nullptr || p->owner == nullptr || p->owner != m_recruitingPlayer || m_mapFrame == nullptr ||
        !m_mapFrame->IsHighlighted(province) || type < 0 || type >= p->garrison.GetCount())
        return nullptr;
    return p->garrison.GetAt(type);
}

// Recruits already ordered for the type, summed over the marked own provinces.
int32_t CMapWnd::OrderedRecruits(int32_t type) const
{
    int64_t sum = 0;
    for (int32_t i = 0; i < MarkableProvinces(); ++i)
        if (const CSquad* squad = GuardSquad(i, type))
            sum += squad->recruits;
    return Clamp32(sum);
}

// Units of the type already standing in the marked own provinces.
int32_t CMapWnd::PresentUnits(int32_t type) const
{
    int64_t sum = 0;
    for (int32_t i = 0; i < MarkableProvinces(); ++i)
        if (const CSquad* squad = GuardSquad(i, type))
            sum += squad->count;
    return Clamp32(sum);
}

// The recruits field of the m_recruitArmy copy holds the remaining order limit that
// UpdateOrderLimits writes, not an order.
int32_t CMapWnd::PossibleRecruits(int32_t type) const
{
    return type >= 0 && type < m_recruitArmy.GetCount() ? m_recruitArmy.GetAt(type)->recruits : 0;
}

// Counts every highlighted province the renderer can name, whoever owns it.
int32_t CMapWnd::MarkedCount() const
{
    int32_t n = 0;
    for (int32_t i = 0; i < MarkableProvinces(); ++i)
        if (m_mapFrame != nullptr && m_mapFrame->IsHighlighted(i))
            ++n;
    return n;
}

// The steps rely on their order: the army copy must exist before the buttons and limits are built,
// and the marks come last so the first count refresh sees them.
void CMapWnd::EnterRecruitMode()
{
    if (m_mapFrame == nullptr)
        return;
    m_mapFrame->SetHalfScale(false, false);
    m_mapFrame->dragScrolling = 0;
    m_recruitingPlayer = GetCurrentPlayer();
    // Cleared before the player check, so with no current player the mode offers no unit types.
    m_recruitArmy.Clear();
    if (m_recruitingPlayer == nullptr)
        return;
    m_recruitArmy.Assign(m_recruitingPlayer->army);
    for (int32_t i = 0; i < m_recruitArmy.GetCount(); ++i) {
        // The copy serves as a per-type record: count is unused here and recruits is about to be
        // filled with the limit.
        m_recruitArmy.GetAt(i)->count = 0;
        m_recruitArmy.GetAt(i)->recruits = 0;
    }
    const int16_t location = m_recruitingPlayer->armyLocation;
    m_mapFrame->CenterOnProvince(location, false);
    if (m_recruitTreasury != nullptr)
        SetResources(*m_recruitTreasury, m_recruitingPlayer->treasury, false);
    BuildSquadButtons();
    UpdateOrderLimits();
    // Forces the following call past SelectRecruitSquad's early return for an unchanged index.
    m_selectedSquad = -1;
    SelectRecruitSquad(0, false);
    ClearMarks(false);
    MarkProvince(location, true, false);
}

// Orders already placed stay in the provinces' squads and stay paid; only the limits, the marks
// and the recruit display are reset.
void CMapWnd::LeaveRecruitMode()
{
    if (m_mapFrame != nullptr) {
        m_mapFrame->dragScrolling = 1;
        m_mapFrame->ShowRecruitMarks(false, 0);
    }
    for (int32_t i = 0; i < m_recruitArmy.GetCount(); ++i)
        m_recruitArmy.GetAt(i)->recruits = 0;
    ClearMarks(false);
    if (m_recruitingPlayer != nullptr && m_treasury != nullptr)
        SetResources(*m_treasury, m_recruitingPlayer->treasury, false);
    RefreshAfterResourceChange();
}

// Buttons are recreated only when their number differs from the army's, from the action panel's UI
// description; PushPos/PopPos put the reader back afterwards. Their icons are refilled every time.
void CMapWnd::BuildSquadButtons()
{
    if (m_recruitAction == nullptr)
        return;
    if (m_recruitArmy.GetCount() != m_squadButtons.GetSize()) {
        for (CIconWnd* button : m_squadButtons)
            delete button;
        m_squadButtons.SetSize(0);
        const int32_t n = std::min(m_recruitArmy.GetCount(), kSquadButtons);
        // At most kSquadButtons buttons are built, however many types the army has.
        if (n > 0 && UIReader.PushPos()) {
            if (UIReader.Enter(GetPath()) && UIReader.Enter("RecruitActionPanel")) {
                for (int32_t i = 0; i < n; ++i) {
                    auto* button = new (std::nothrow) CIconWnd(m_recruitAction, kSquadButtonNames[i], true);
                    if (button == nullptr)
                        break;
                    button->mode = CClickable::kRadio;
                    button->GetIconItem().SetTopSigned(true);
                    button->GetIconItem().SetBottomSigned(false);
                    BindEventDelegate(button->clickDelegate, this, &CMapWnd::OnSquadButton);
                    m_squadButtons.Append(button);
                }
            }
            UIReader.PopPos();
        }
    }
    for (int32_t i = 0; i < RecruitTypes(); ++i)
        SetSquad(m_squadButtons[i]->GetIconItem(), m_recruitArmy.GetAt(i), true);
}

// For each type the limit is min(room, affordable), at least 0. Room is owned provinces ×
// per-province quantity − orders pending in all owned provinces, marked or not. For example, 3
// owned, quantity 5 and 4 pending give a room of 11; with 7 affordable the limit is 7.
void CMapWnd::UpdateOrderLimits()
{
    CPlayer* player = m_recruitingPlayer;
    if (player == nullptr || g_world == nullptr)
        return;
    int32_t owned = 0;
    for (int32_t p = 0; p < g_world->GetProvinceCount(); ++p)
        if (g_world->GetProvince(p)->owner == player)
            ++owned;
    for (int32_t i = 0; i < RecruitTypes(); ++i) {
        CSquad* squad = m_recruitArmy.GetAt(i);
        int64_t pending = 0;
        for (int32_t p = 0; p < g_world->GetProvinceCount(); ++p) {
            const CProvince* province = g_world->GetProvince(p);
            // Garrison slot i holds the squad of type i; provinces with fewer slots add nothing
            // for that type.
            if (province->owner == player && i < province->garrison.GetCount())
                pending += province->garrison.GetAt(i)->recruits;
        }
        const int64_t room = int64_t(owned) * CMapRules::GetRecruitQuantity(&player->hero, *squad) - pending;
        const CUnitType* type = squad->GetUnitType();
        const int64_t affordable = type != nullptr ? player->treasury.AffordableCount(type->GetCost()) : 0;
        // A player who lost provinces with orders pending has more pending than room.
        squad->recruits = Clamp32(std::max<int64_t>(0, std::min(room, affordable)));
    }
}

// Reselecting the current index does nothing. This also means the counts are not refreshed in that
// case.
void CMapWnd::SelectRecruitSquad(int16_t index, bool redraw)
{
    if (index == m_selectedSquad)
        return;
    m_selectedSquad = index;
    if (m_mapFrame != nullptr) {
        // With redraw, the marks are redrawn once under the old type and once under the new.
        if (redraw)
            m_mapFrame->RedrawRecruitMarks();
        // No selection (-1) still shows the marks of type 0.
        m_mapFrame->ShowRecruitMarks(true, uint8_t(std::max<int16_t>(index, 0)));
        if (redraw)
            m_mapFrame->RedrawRecruitMarks();
    }
    for (int32_t i = 0; i < m_squadButtons.GetSize(); ++i)
        m_squadButtons[i]->SetCheckedUnpressed(i == index, redraw);
    // The name, cost and icon change only for a valid index whose unit type exists; otherwise the
    // previous ones stay.
    if (index >= 0 && index < RecruitTypes()) {
        if (const CUnitType* type = m_recruitArmy.GetAt(index)->GetUnitType()) {
            if (m_lblSquadName != nullptr)
                m_lblSquadName->SetText(type->GetDisplayName(), redraw);
            if (m_recruitCost != nullptr)
                SetResources(*m_recruitCost, type->GetCost(), redraw);
            if (m_icoSquad != nullptr)
                m_icoSquad->SetImage(PathTable[kPathObjectsUnits] + type->GetInternalName() + "/icon_r", redraw);
        }
    }
    RefreshRecruitCounts(true, redraw);
}

// The buttons always get their counts; full also sets the slider and label. With several marks
// these show per-province shares: 7 ordered and 5 possible over 3 marks give a total of 12 and
// show +3/4.
void CMapWnd::RefreshRecruitCounts(bool full, bool redraw)
{
    for (int32_t i = 0; i < RecruitTypes(); ++i) {
        CIconWnd* button = m_squadButtons[i];
        button->GetIconItem().SetTopNumber(OrderedRecruits(i));
        button->GetIconItem().SetBottomNumber(PresentUnits(i));
        button->Invalidate(UnsetRect, true);
    }
    if (!full)
        return;
    const int32_t s = m_selectedSquad;
    const bool valid = s >= 0 && s < RecruitTypes();
    const int32_t ordered = valid ? OrderedRecruits(s) : 0;
    const int32_t total = valid ? Clamp32(int64_t(ordered) + PossibleRecruits(s)) : 0;
    const int32_t marked = MarkedCount();
    const int32_t shownOrdered = PerProvince(ordered, marked);
    const int32_t shownTotal = PerProvince(total, marked);
    if (m_scrRecruit != nullptr)
        m_scrRecruit->Show(total > 0, false);
    if (m_lblRecrVal != nullptr)
        m_lblRecrVal->SetText(OrderText(shownOrdered, shownTotal), redraw);
    if (m_scrRecruit != nullptr) {
        m_scrRecruit->SetMax(shownTotal, false);
        m_scrRecruit->SetPos(shownOrdered, redraw, false);
    }
}

// Turns the per-province slider values back into totals for the label, capped at the real total:
// position 3 of 4 over 3 marks with a total of 12 reads +9/12.
void CMapWnd::OnRecruitScrollChanged(CScrollBar* bar)
{
    if (bar == nullptr)
        return;
    int64_t p = bar->GetPos();
    int64_t m = bar->GetMax();
    const int32_t marked = MarkedCount();
    if (marked >= 2) {
        const int64_t total = int64_t(OrderedRecruits(m_selectedSquad)) + PossibleRecruits(m_selectedSquad);
        p = std::min(p * marked, total);
        m = std::min(m * marked, total);
    }
    if (m_lblRecrVal != nullptr)
        m_lblRecrVal->SetText(OrderText(Clamp32(p), Clamp32(m)), true);
}

// Uses the same conversion as while dragging, then applies it. The treasury display is redrawn
// because SetOrderTotal has spent or refunded.
void CMapWnd::OnRecruitScrollCommitted(CScrollBar* bar)
{
    if (bar == nullptr)
        return;
    int64_t wanted = bar->GetPos();
    const int32_t marked = MarkedCount();
    if (marked >= 2)
        wanted = std::min(wanted * marked, int64_t(OrderedRecruits(m_selectedSquad)) + PossibleRecruits(m_selectedSquad));
    SetOrderTotal(m_selectedSquad, Clamp32(wanted));
    RefreshRecruitCounts(true, true);
    if (m_recruitTreasury != nullptr && m_recruitingPlayer != nullptr)
        SetResources(*m_recruitTreasury, m_recruitingPlayer->treasury, true);
}

// Moves the difference between wanted and ordered one unit per marked province per pass, from the
// highest province index down. Extra orders are paid for; withdrawn ones are refunded. The limits
// are recomputed from scratch at the end.
void CMapWnd::SetOrderTotal(int32_t type, int32_t wanted)
{
    CPlayer* player = m_recruitingPlayer;
    if (MarkedCount() == 0 || player == nullptr || type < 0 || type >= RecruitTypes())
        return;
    CSquad* limits = m_recruitArmy.GetAt(type);
    const CUnitType* unitType = limits->GetUnitType();
    if (unitType == nullptr)
        return;
    // For example, wanted 7 with 2 ordered over marks on provinces 5 and 8 gives a diff of 5. The
    // passes go 8, 5, 8, 5, 8, so province 8 gets 3 and province 5 gets 2.
    int64_t diff = int64_t(wanted) - OrderedRecruits(type);
    // Never more than can be paid for: the treasury's floor at 0 would make the rest free.
    diff = std::min<int64_t>(diff, limits->recruits);
    if (m_mapFrame != nullptr)
        m_mapFrame->RedrawRecruitMarks();
    const int32_t last = MarkableProvinces() - 1;
    int32_t moved = 0;
    if (diff > 0) {
        // placedAny stops the loop when no marked province has a squad of this type, which would
        // otherwise never reach diff.
        for (bool placedAny = true; moved < diff && placedAny;) {
            placedAny = false;
            for (int32_t p = last; p >= 0 && moved < diff; --p)
                if (CSquad* squad = GuardSquad(p, type)) {
                    ++squad->recruits;
                    --limits->recruits;
                    ++moved;
                    placedAny = true;
                }
        }
        CResourceSet cost(unitType->GetCost());
        // Only the units actually placed are charged, which can be fewer than diff.
        player->Spend(cost.Multiply(moved));
    } else if (diff < 0) {
        for (bool withdrewAny = true; moved < -diff && withdrewAny;) {
            withdrewAny = false;
            for (int32_t p = last; p >= 0 && moved < -diff; --p)
                if (CSquad* squad = GuardSquad(p, type); squad != nullptr && squad->recruits > 0) {
                    --squad->recruits;
                    ++limits->recruits;
                    ++moved;
                    withdrewAny = true;
                }
        }
        CResourceSet refund(unitType->GetCost());
        refund.Multiply(moved);
        player->treasury.Add(refund);
        // The refund is also taken out of the spent statistics, so ordering and withdrawing leave
        // them unchanged.
        player->stats.spent.Subtract(refund);
    }
    if (m_mapFrame != nullptr)
        m_mapFrame->RedrawRecruitMarks();
    UpdateOrderLimits();
}

void CMapWnd::ClearMarks(bool redraw)
{
    // Resets every renderer slot, not only those of existing provinces.
    if (m_mapFrame != nullptr)
        for (int32_t i = 0; i < CMapRenderer::kMaxProvinces; ++i)
            m_mapFrame->SetProvinceState(-1, i, redraw);
    ShowRecruitProvinces(redraw);
}

void CMapWnd::MarkProvince(int32_t province, bool mark, bool redraw)
{
    // State 0 marks and -1 unmarks. A negative province changes nothing but still refreshes.
    if (m_mapFrame != nullptr && province >= 0)
        m_mapFrame->SetProvinceState(mark ? 0 : -1, province, redraw);
    // The counts are always redrawn, whatever redraw says.
    RefreshRecruitCounts(true, true);
    ShowRecruitProvinces(redraw);
}

void CMapWnd::ShowRecruitProvinces(bool redraw)
{
    if (m_recruitProvince == nullptr)
        return;
    const int32_t marked = MarkedCount();
    // Preset 0 is used for no marks and 2 for several. A single mark shows preset 1 with the
    // province name, or 3 when it is the army's province.
    if (marked != 1) {
        m_recruitProvince->ShowPreset(marked == 0 ? 0 : 2, redraw);
        return;
    }
    for (int32_t p = MarkableProvinces() - 1; p >= 0; --p) {
        const CProvince* province = g_world->GetProvince(p);
        // If the one mark is not on an own province, the text is left as it was.
        if (province->owner == nullptr || province->owner != m_recruitingPlayer || !m_mapFrame->IsHighlighted(p))
            continue;
        if (p == m_recruitingPlayer->armyLocation)
            m_recruitProvince->ShowPreset(3, redraw);
        else
            ShowPresetWith(m_recruitProvince, 1, {province->name}, redraw);
        return;
    }
}

void CMapWnd::MarkOwnProvince(int16_t province, bool alone)
{
    const CProvince* p = g_world ? g_world->GetProvince(province) : nullptr;
    // Provinces of others are never marked, whether tapped or dragged over.
    if (p == nullptr || p->owner == nullptr || p->owner != m_recruitingPlayer)
        return;
    if (alone)
        ClearMarks(true);
    MarkProvince(province, true, true);
}

void CMapWnd::OnProvinceDragOver(int16_t province)
{
    if (m_mode == kModeRecruit)
        MarkOwnProvince(province, false);
}

void CMapWnd::OnSquadButton(CWindow* button, Point)
{
    // The pressed button is found by pointer, so its index is its unit type.
    for (int32_t i = 0; i < m_squadButtons.GetSize(); ++i)
        if (static_cast<CWindow*>(m_squadButtons[i]) == button) {
            SelectRecruitSquad(int16_t(i), true);
            return;
        }
}

void CMapWnd::OnClearOrders(CWindow*, Point)
{
    // Only the orders in marked provinces are withdrawn, since SetOrderTotal goes through
    // GuardSquad. Each call refunds and recomputes the limits on its own.
    for (int32_t i = RecruitTypes() - 1; i >= 0; --i)
        SetOrderTotal(i, 0);
    RefreshRecruitCounts(true, true);
    if (m_recruitTreasury != nullptr && m_recruitingPlayer != nullptr)
        SetResources(*m_recruitTreasury, m_recruitingPlayer->treasury, true);
}

void CMapWnd::OnSquadInfo(CWindow*, Point)
{
    if (m_selectedSquad < 0 || m_selectedSquad >= m_recruitArmy.GetCount())
        return;
    // The window runs modally and is deleted once it closes.
    auto* descr = new (std::nothrow) CSquadDescrWnd(this, "/Map/MapWnd/RecruitWnd/SquadDescrWnd");
    if (descr == nullptr)
        return;
    descr->SetUnitType(m_recruitArmy.GetAt(m_selectedSquad)->GetUnitType());
    descr->DoModal();
    delete descr;
}

void CMapWnd::OnMarket(CWindow*, Point)
{
    CPlayer* player = m_recruitingPlayer;
    // With a full reader position stack the market does not open.
    if (player == nullptr || !UIReader.PushPos())
        return;
    // Trading works on a copy of the treasury; the player's treasury changes only if the trade is
    // confirmed.
    TradingRequest record;
    record.resources = player->treasury;
    record.player = player;
    record.confirmed = 0;
    if (UIReader.Enter(GetPath())) {
        if (auto* market = new (std::nothrow) CTradingWnd(this, "TradingWnd")) {
            market->Fill(&record);
            RunRequestDialog(*market); // without its node there would be nothing to close it with
            delete market;
        }
    }
    UIReader.PopPos();
    if (record.confirmed) {
        player->treasury = record.resources;
        // Lets the rest of the screen, and in recruit mode RefreshRecruitTreasury's path, see the
        // new treasury.
        OnTreasuryChanged(&player->treasury);
    }
}

void CMapWnd::RefreshRecruitTreasury(const CResourceSet& treasury)
{
    if (m_recruitTreasury != nullptr)
        SetResources(*m_recruitTreasury, treasury, true);
    // The limits depend on what the treasury can pay for, so they are recomputed before the counts
    // are shown.
    UpdateOrderLimits();
    RefreshRecruitCounts(true, true);
}
