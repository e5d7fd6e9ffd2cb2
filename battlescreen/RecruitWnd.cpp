/*
 * Builds the recruit window from its UI description, fills it from a RecruitOrder and writes the
 * chosen counts back into that order. SetOrder must come before any selection: it fixes how many
 * entries are live and selects the first. SelectSquad points the type label, the descriptor icon,
 * the cost list and the spinner at one squad. OnQuantity stores each spinner position in
 * order->pending for the selected entry and shows it on that entry's button. OK and Cancel only
 * set order->confirmed and close.
 */
#include "battlescreen/RecruitWnd.h"

#include <initializer_list>
#include <new>

#include "core/PathMgr.h"
#include "gamewidgets/RecordFill.h"
#include "gamewidgets/SquadDescrWnd.h"
#include "strategy/UiRequests.h"
#include "ui/UIReader.h"
#include "widgets/Clickable.h"
#include "widgets/IconValueList.h"
#include "widgets/IconWnd.h"
#include "widgets/LabelWnd.h"
#include "widgets/ScrollBar.h"
#include "widgets/SimpleBtn.h"
#include "world/Army.h"
#include "world/Player.h"
#include "world/Squad.h"
#include "world/UnitType.h"

// Widgets are created only when the reader could push its position; otherwise every pointer stays
// null, and each later use checks it.
CRecruitWnd::CRecruitWnd(CWindow* parent, const CString& path) : CFrameWnd(parent, path, true)
{
    if (UIReader.PushPos()) {
        UIReader.Enter(path);
        m_treasury = new (std::nothrow) CIconValueList(this, "ResTreasury", true);
        static const char* const kButtonNames[kButtons] = {"SquadBtn1", "SquadBtn2", "SquadBtn3", "SquadBtn4"};
        for (int32_t i = 0; i < kButtons; ++i)
            m_buttons[i] = new (std::nothrow) CIconWnd(this, kButtonNames[i], true);
        m_frame = new (std::nothrow) CFrameWnd(this, "RFrame", true);
        m_type = new (std::nothrow) CLabelWnd(this, "LblType", true);
        m_descr = new (std::nothrow) CTextBtn(this, "BtnDescr", true);
        m_quantityCaption = new (std::nothrow) CLabelWnd(this, "LblQuantity", true);
        m_spinner = new (std::nothrow) CScrollBar(this, "SpinQuantity", true);
        m_costCaption = new (std::nothrow) CLabelWnd(this, "LblUnitCost", true);
        m_cost = new (std::nothrow) CIconValueList(this, "ResCost", true);
        m_ok = new (std::nothrow) CTextBtn(this, "BtnOk", true);
        m_cancel = new (std::nothrow) CTextBtn(this, "BtnCancel", true);
        UIReader.PopPos();
    }
    if (m_frame)
        m_frame->SetFlag(kRaiseOnClick, false);
    // The treasury, the cost caption and the cost list start hidden.
    for (CWindow* hidden : {static_cast<CWindow*>(m_treasury), static_cast<CWindow*>(m_costCaption),
                            static_cast<CWindow*>(m_cost)})
        if (hidden)
            hidden->Show(false, false);
    if (m_spinner)
        BindEventDelegate(m_spinner->posChangedDelegate, this, &CRecruitWnd::OnQuantity);
    if (m_ok)
        BindEventDelegate(m_ok->clickDelegate, this, &CRecruitWnd::OnOk);
    if (m_cancel)
        BindEventDelegate(m_cancel->clickDelegate, this, &CRecruitWnd::OnCancel);
    if (m_descr)
        BindEventDelegate(m_descr->clickDelegate, this, &CRecruitWnd::OnDescr);
    for (CIconWnd* button : m_buttons)
        if (button) {
            // Toggle mode lets each squad button keep the checked mark that SelectSquad sets.
            button->mode = CClickable::kToggle;
            BindEventDelegate(button->clickDelegate, this, &CRecruitWnd::OnSquadBtn);
        }
}

CRecruitWnd::~CRecruitWnd() { Teardown(); }

// A null order leaves zero entries, so SelectSquad and OnQuantity then do nothing.
void CRecruitWnd::SetOrder(RecruitOrder* order)
{
    m_order = order;
    m_entries = 0;
    if (!order)
        return;
    if (m_treasury)
        SetResources(*m_treasury, order->resources, true);
    m_budget = order->resources;
    // One entry per recruitable type, as far as the army and both arrays reach.
    int32_t n = order->player ? order->player->unitTypes.GetSize() : 0;
    if (n > kButtons)
        n = kButtons;
    const int32_t squads = order->army ? order->army->GetCount() : 0;
    for (int32_t limit : {squads, order->pending.GetSize(), order->purchase.GetSize()})
        if (n > limit)
            n = limit;
    m_entries = int16_t(n);
    for (int32_t i = kButtons - 1; i >= 0; --i) {
        CIconWnd* button = m_buttons[i];
        if (!button)
            continue;
        // The count is 0 without an army, so GetAt is only reached when order->army is set.
        if (i < n) {
            const CSquad* squad = order->army->GetAt(i);
            SetSquad(button->GetIconItem(), squad, true);
            // A "+0" of recruits under every training squad would tell nothing.
            button->GetIconItem().SetDisplayFlags(true, squad && squad->recruits != 0);
            button->Show(true, false);
        } else {
            button->Show(false, false);
        }
    }
    if (n > 0)
        SelectSquad(0);
}

// Indexes outside the live entries are ignored. The other live buttons lose their check mark.
void CRecruitWnd::SelectSquad(int32_t index)
{
    if (!m_order || index < 0 || index >= m_entries)
        return;
    // m_selected changes before the spinner is moved, so any position the spinner reports is
    // stored for the new entry.
    m_selected = index;
    for (int32_t i = 0; i < m_entries; ++i)
        if (m_buttons[i])
            m_buttons[i]->SetChecked(i == index, true);
    m_squad = m_order->army->GetAt(index);
    const CUnitType* type = m_squad ? m_squad->GetUnitType() : nullptr;
    // Without a unit type, the label, the icon and the cost keep what the previous squad put
    // there.
    if (type) {
        if (m_type)
            m_type->SetText(type->GetDisplayName(), true);
        if (m_descr)
            m_descr->SetImage(PathTable[kPathObjectsUnits] + type->GetInternalName() + "/Icon_l", true);
        if (m_cost)
            SetResources(*m_cost, type->GetCost(), true);
    }
    if (m_spinner) {
        // The spinner runs from 0 to the purchase limit of this entry and starts at its pending
        // count.
        m_spinner->SetMin(0, false);
        m_spinner->SetMax(m_order->purchase[index], false);
        m_spinner->SetPos(m_order->pending[index], true, true);
    }
}

int CRecruitWnd::OnQuantity(CScrollBar* spinner)
{
    if (!m_order || m_selected >= m_entries)
        return 0;
    // The count goes into the order at once, whether or not OK follows.
    const int32_t count = spinner->GetPos();
    m_order->pending[m_selected] = count;
    if (CIconWnd* button = m_buttons[m_selected]) {
        button->GetIconItem().SetTopNumber(count);
        button->Invalidate(UnsetRect, true);
    }
    return 0;
}

// Finds the index of the clicked button by pointer among the live entries; a button outside them
// changes nothing.
int CRecruitWnd::OnSquadBtn(CWindow* button, Point)
{
    for (int32_t i = 0; i < m_entries; ++i)
        if (m_buttons[i] && static_cast<CWindow*>(m_buttons[i]) == button) {
            SelectSquad(i);
            break;
        }
    return 0;
}

int CRecruitWnd::OnDescr(CWindow*, Point)
{
    if (!m_squad)
        return 0;
    if (CSquadDescrWnd* descr = new (std::nothrow) CSquadDescrWnd(this, "/Map/MapWnd/RecruitWnd/SquadDescrWnd")) {
        descr->SetUnitType(m_squad->GetUnitType());
        descr->DoModal();
        delete descr;
    }
    return 0;
}

int CRecruitWnd::OnOk(CWindow*, Point)
{
    // OK and Cancel only record the confirmation; the order's owner decides what to do with the
    // counts.
    if (m_order)
        m_order->confirmed = 1;
    CloseWith(kResultOk);
    return 0;
}

int CRecruitWnd::OnCancel(CWindow*, Point)
{
    if (m_order)
        m_order->confirmed = 0;
    CloseWith(kResultCancel);
    return 0;
}
