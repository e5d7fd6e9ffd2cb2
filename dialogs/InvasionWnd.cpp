/*
 * Builds the battle confirmation dialog from its UI description: both armies in squad strips, a
 * quick-battle check box, Ok and Cancel. Fill writes the province and player into preset texts,
 * loads or clears each strip, shows Cancel only when allowed, places Ok to suit, and ticks the box
 * from Prefs.QuickBattles. The buttons close the dialog with their result, and after the run
 * ReadAnswer copies that result and the box back into the request.
 */
#include "dialogs/InvasionWnd.h"

#include <new>
#include <utility>

#include "core/PreferencesMgr.h"
#include "dialogs/DialogKit.h"
#include "gamewidgets/SquadStrip.h"
#include "strategy/UiRequests.h"
#include "ui/ImageWnd.h"
#include "ui/LayoutItem.h"
#include "widgets/Button.h"
#include "widgets/CheckBox.h"
#include "widgets/LabelWnd.h"
#include "widgets/RichTextWnd.h"

CInvasionWnd::CInvasionWnd(CWindow* parent, const CString& path) : CDialogWnd(parent, path, true)
{
    const bool entered = EnterNode(path);
    m_bg = new (std::nothrow) CImageWnd(this, "IcoBg", entered);
    m_province = new (std::nothrow) CRichTextWnd(this, "RtProvince", entered);
    m_player = new (std::nothrow) CRichTextWnd(this, "RtPlayer", entered);
    m_invadeCaption = new (std::nothrow) CLabelWnd(this, "LblInvade", entered);
    m_invaders = new (std::nothrow) CSquadStrip(this, "ArmyInvade", entered);
    m_guardCaption = new (std::nothrow) CLabelWnd(this, "LblGuard", entered);
    m_guards = new (std::nothrow) CSquadStrip(this, "ArmyGuard", entered);
    m_quick = new (std::nothrow) CCheckBox(this, "CbQuick", entered);
    m_ok = new (std::nothrow) CButton(this, "BtnOk", entered);
    m_cancel = new (std::nothrow) CButton(this, "BtnCancel", entered);
    LeaveNode();
    if (m_quick) {
        // The caption centred, the box at the end of the row.
        m_quick->SetTextAlign(CLayoutItem::kCentre, false);
        CImageItem& box = m_quick->GetImageItem();
        box.SetAlign(CLayoutItem::kEnd, int8_t(box.GetAlignModes()) >> 4);
        // The check box is laid out again after its text and box alignments change.
        m_quick->PlaceItems();
    }
    if (m_ok)
        BindEventDelegate(m_ok->clickDelegate, this, &CInvasionWnd::OnOk);
    if (m_cancel)
        BindEventDelegate(m_cancel->clickDelegate, this, &CInvasionWnd::OnCancel);
}

CInvasionWnd::~CInvasionWnd() { Teardown(); }

void CInvasionWnd::Fill(const CString& provinceName, const CString& playerName, const CArmy* invading,
                        const CArmy* guarding, bool cancelAllowed, bool castle)
{
    // Preset 1 of the province text is used for a castle, preset 0 otherwise.
    ShowPresetWith(m_province, castle ? 1 : 0, {provinceName});
    ShowPresetWith(m_player, 0, {playerName});
    for (auto [strip, army] : {std::pair{m_invaders, invading}, std::pair{m_guards, guarding}}) {
        if (!strip)
            continue;
        // A null army clears its strip.
        if (army)
            strip->SetArmy(army, false, true, false, false);
        else
            strip->Clear(true);
    }
    if (m_cancel)
        m_cancel->Show(cancelAllowed, false);
    // Ok is placed from the same flag that shows or hides Cancel.
    PlaceOk(cancelAllowed);
    if (m_quick)
        m_quick->SetChecked(Prefs.QuickBattles != 0, true);
}

void CInvasionWnd::Fill(const InvasionRequest& request)
{
    Fill(request.provinceName, request.ownerName, request.attackers, request.defenders, request.quickAllowed != 0,
         request.castle != 0);
}

void CInvasionWnd::PlaceOk(bool beside)
{
    if (!m_ok)
        return;
    // The description's rect and anchor are captured on the first call only, so each later Fill
    // starts from them and not from a centred rect.
    if (!m_okPlaced) {
        m_okRect = m_ok->GetRequestedRect();
        m_okAnchor = m_ok->GetAnchor();
        m_okPlaced = true;
    }
    // With no rect set in the description, Ok is left where it is.
    if (!m_okRect.IsSet())
        return;
    Rect r = m_okRect;
    int32_t anchor = m_okAnchor;
    if (!beside) {
        const int32_t width = r.Width();
        // Ok is centred in the client area: a client width of 300 and a button width of 100 give
        // left 100 and right 199.
        const int32_t left = (GetClientRect().Width() - width) / 2;
        r = Rect(left, r.GetTop(), left + width - 1, r.GetBottom());
        // Only the bottom edge follows the client area; across, the middle is computed here.
        if (anchor == kAnchorBottomRight || anchor == kAnchorBottomFullWidth)
            anchor = kAnchorBottom;
        else if (anchor == kAnchorRight || anchor == kAnchorFullWidth)
            anchor = kAnchorNone;
    }
    m_ok->SetAnchor(anchor);
    m_ok->SetRect(r, false);
}

void CInvasionWnd::OnOk(CWindow*, Point) { CloseWith(kResultOk); }

void CInvasionWnd::OnCancel(CWindow*, Point) { CloseWith(kResultCancel); }

void CInvasionWnd::ReadAnswer(uint16_t result, InvasionRequest& request) const
{
    if (result == kResultQuit)
        return;
    // Any result other than Ok, Cancel included, counts as not confirmed; the quick flag is read
    // from the box whatever the answer.
    request.answer = result == kResultOk ? 1 : 0;
    request.quick = m_quick && m_quick->IsDown() ? 1 : 0;
}
