/*
 * Runs the dialog that moves units between a campaign army and a garrison, with one row per squad
 * pair and at most four rows. Fill takes the TransferRequest, counts the rows that the army, the
 * garrison and the change list all hold, and sets each row's icons, counts and slider; the
 * slider's position is the number of units kept in the garrison. Moving a slider writes that row's
 * change into the request's changes list at once and recaptions both sides. After Fill and after
 * each move, the revolt image is shown when the map rules give the pending transfer a revolt
 * chance above zero.
 */
#include "dialogs/TransferWnd.h"

#include <new>

#include "core/CheckedFormat.h"
#include "core/PathMgr.h"
#include "dialogs/DialogKit.h"
#include "dialogs/TradingWnd.h"
#include "strategy/GameSession.h"
#include "strategy/UiRequests.h"
#include "ui/ImageWnd.h"
#include "widgets/IconTextBtn.h"
#include "widgets/RichTextWnd.h"
#include "widgets/ScrollBar.h"
#include "widgets/SimpleBtn.h"
#include "world/MapRules.h"
#include "world/Player.h"
#include "world/Squad.h"
#include "world/UnitType.h"

namespace {

// Saturates the value to int32 before formatting, because the captions are built from 64-bit sums.
CString Count(int64_t n)
{
    const int32_t value = n < INT32_MIN ? INT32_MIN : n > INT32_MAX ? INT32_MAX : int32_t(n);
    return FormatChecked("%ld", {value});
}

int32_t Least(int32_t a, int32_t b) { return a < b ? a : b; }

} // namespace

CTransferWnd::CTransferWnd(CWindow* parent, const CString& path) : CFrameWnd(parent, path, true)
{
    static const char* const kLeft[kRows] = {"BtnSquadL1", "BtnSquadL2", "BtnSquadL3", "BtnSquadL4"};
    static const char* const kRight[kRows] = {"BtnSquadR1", "BtnSquadR2", "BtnSquadR3", "BtnSquadR4"};
    static const char* const kSliders[kRows] = {"ScrTransfer1", "ScrTransfer2", "ScrTransfer3", "ScrTransfer4"};
    const bool entered = EnterNode(path);
    m_campaign = new (std::nothrow) CRichTextWnd(this, "RtCampaign", entered);
    m_guardian = new (std::nothrow) CRichTextWnd(this, "RtGuardian", entered);
    // The icon buttons always load: without the window's node they find none of theirs.
    for (int32_t i = 0; i < kRows; ++i)
        m_left[i] = new (std::nothrow) CIconTextBtn(this, entered ? kLeft[i] : "");
    for (int32_t i = 0; i < kRows; ++i)
        m_right[i] = new (std::nothrow) CIconTextBtn(this, entered ? kRight[i] : "");
    m_frame = new (std::nothrow) CFrameWnd(this, "FrameWnd", entered);
    if (m_frame)
        m_frame->SetFlag(kRaiseOnClick, false);
    for (int32_t i = 0; i < kRows; ++i)
        m_sliders[i] = new (std::nothrow) CScrollBar(this, kSliders[i], entered);
    m_ok = new (std::nothrow) CTextBtn(this, "BtnOk", entered);
    m_cancel = new (std::nothrow) CTextBtn(this, "BtnCancel", entered);
    m_revolt = new (std::nothrow) CImageWnd(this, "ImgRevolt", entered);
    LeaveNode();
    for (CScrollBar* s : m_sliders)
        if (s)
            BindEventDelegate(s->posChangedDelegate, this, &CTransferWnd::OnSliderMoved);
    if (m_ok)
        BindEventDelegate(m_ok->clickDelegate, this, &CTransferWnd::OnOk);
    if (m_cancel)
        BindEventDelegate(m_cancel->clickDelegate, this, &CTransferWnd::OnCancel);
}

CTransferWnd::~CTransferWnd() { Teardown(); }

CSquad* CTransferWnd::CampaignSquad(int32_t row) const
{
    // Rows past the end of the army give null. Callers pass only rows in 0..m_rows-1.
    return m_request && m_request->army && row < m_request->army->GetCount() ? m_request->army->GetAt(row) : nullptr;
}

CSquad* CTransferWnd::GarrisonSquad(int32_t row) const
{
    return m_request && m_request->garrison && row < m_request->garrison->GetCount() ? m_request->garrison->GetAt(row)
                                                                                     : nullptr;
}

void CTransferWnd::Fill(TransferRequest* request)
{
    m_request = request;
    if (!request)
        return;
    const CPlayer* player = GetCurrentPlayer();
    // The campaign text's first value is the current player's colour counted from 1; with no
    // current player it shows 1.
    ShowPresetWith(m_campaign, 0, {int32_t(player ? player->colour : 0) + 1});
    // Rows the army, the garrison and the transfer list all hold, four at most.
    int32_t rows = request->army ? request->army->GetCount() : 0;
    rows = Least(rows, request->garrison ? request->garrison->GetCount() : 0);
    rows = Least(rows, request->changes.GetSize());
    m_rows = int16_t(Least(rows, kRows));
    // Every row is hidden first, so rows left over from an earlier, longer Fill stay hidden.
    for (int32_t i = 0; i < kRows; ++i) {
        if (m_left[i])
            m_left[i]->Show(false, false);
        if (m_right[i])
            m_right[i]->Show(false, false);
        if (m_sliders[i])
            m_sliders[i]->Show(false, false);
    }
    for (int32_t i = 0; i < m_rows; ++i) {
        const CSquad* campaign = CampaignSquad(i);
        const CSquad* garrison = GarrisonSquad(i);
        const int32_t c = campaign ? campaign->count : 0;
        const int32_t g = garrison ? garrison->count : 0;
        for (CIconTextBtn* b : {m_left[i], m_right[i]}) {
            if (!b)
                continue;
            b->iconColumnWidth = 30;
            b->UpdateLayout();
            b->Invalidate(UnsetRect, true);
            b->SetChecked(false, true);
        }
        const CUnitType* leftType = campaign ? campaign->GetUnitType() : nullptr;
        const CUnitType* rightType = garrison ? garrison->GetUnitType() : nullptr;
        // A squad without a unit type shows no icon.
        SetButtonIcon(m_left[i], leftType ? PathTable[kPathObjectsUnits] + leftType->GetInternalName() + "/Icon_r" : CString(),
                      true);
        if (m_left[i])
            m_left[i]->SetCaption(Count(c), true);
        SetButtonIcon(m_right[i],
                      rightType ? PathTable[kPathObjectsUnits] + rightType->GetInternalName() + "/Icon_l" : CString(), true);
        if (m_right[i])
            m_right[i]->SetCaption(Count(g), true);
        // A row with no units on either side still shows its buttons, but disabled, and its slider
        // is hidden.
        const bool any = c > 0 || g > 0;
        for (CIconTextBtn* b : {m_left[i], m_right[i]})
            if (b)
                b->Enable(any, true);
        if (CScrollBar* s = m_sliders[i]) {
            if (any) {
                // The slider spans all units of the pair. With c = 4, g = 6 and a stored change of
                // 2, the range is 0..10 and the position is 4.
                const int64_t sum = int64_t(c) + g;
                s->SetMax(sum > INT32_MAX ? INT32_MAX : int32_t(sum), true);
                s->SetMin(0, true);
                const int64_t keep = int64_t(g) - request->changes[i];
                s->SetPos(keep < INT32_MIN ? INT32_MIN : keep > INT32_MAX ? INT32_MAX : int32_t(keep), true, true);
                s->Enable(true, true);
                s->Show(true, false);
            } else {
                s->Show(false, false);
                s->Enable(false, false);
            }
        }
        for (CIconTextBtn* b : {m_left[i], m_right[i]})
            if (b)
                b->Show(true, false);
    }
    UpdateRevoltMark();
}

void CTransferWnd::OnSliderMoved(CScrollBar* slider)
{
    // Only the row whose slider raised the event is updated.
    for (int32_t i = 0; i < kRows; ++i)
        if (slider && slider == m_sliders[i])
            OnRowChanged(i);
}

void CTransferWnd::OnRowChanged(int32_t row)
{
    // Rows beyond m_rows, or rows without a slider, are ignored, so changes is written only at
    // indexes Fill found it holds.
    if (!m_request || row < 0 || row >= m_rows || !m_sliders[row])
        return;
    const CSquad* campaign = CampaignSquad(row);
    const CSquad* garrison = GarrisonSquad(row);
    const int64_t c = campaign ? campaign->count : 0;
    const int64_t g = garrison ? garrison->count : 0;
    const int64_t p = m_sliders[row]->GetPos();
    // change = g − position. Moving the slider to 4 with g = 6 gives a change of 2, so the
    // captions read c + 2 on the left and 4 on the right. The change is clamped to int32 before it
    // is stored.
    const int64_t change = g - p;
    m_request->changes[row] = int32_t(change < INT32_MIN ? INT32_MIN : change > INT32_MAX ? INT32_MAX : change);
    if (m_left[row])
        m_left[row]->SetCaption(Count(c + change), true);
    if (m_right[row])
        m_right[row]->SetCaption(Count(g - change), true);
    UpdateRevoltMark();
}

void CTransferWnd::UpdateRevoltMark()
{
    if (!m_revolt || !m_request)
        return;
    const CPlayer* player = GetCurrentPlayer();
    // The revolt chance is computed with the pending changes. The mark is shown only when there is
    // a current player and a province, and the chance is above zero.
    const bool risk = player && m_request->province &&
                      CMapRules::GetRevoltChanceWithTransfer(*player, *m_request->province, m_request->changes, true,
                                                             false) > 0;
    m_revolt->Show(risk, false);
}

void CTransferWnd::OnOk(CWindow*, Point) { Answer(*this, m_request ? &m_request->confirmed : nullptr, kAnswerOk); }

// Cancel answers without undoing the changes already written into the request.
void CTransferWnd::OnCancel(CWindow*, Point) { Answer(*this, m_request ? &m_request->confirmed : nullptr, kAnswerCancel); }
