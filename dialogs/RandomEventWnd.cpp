/*
 * Shows a random event as a frame that closes on any tap. Fill sets the player and province lines,
 * the resources and army lost or arrived, and the message and title chosen by event kind, and it
 * creates the sound that OnShow plays. With neither resources nor an army, it hides the army strip
 * and label and shortens the window by the army strip's and resource list's heights. OnPenUp ends
 * the modal run with result 1.
 */
#include "dialogs/RandomEventWnd.h"

#include <new>

#include "core/CheckedFormat.h"
#include "core/Sound.h"
#include "dialogs/DialogKit.h"
#include "gamewidgets/SquadStrip.h"
#include "strategy/UiRequests.h"
#include "ui/UIMgr.h"
#include "ui/UIReader.h"
#include "widgets/IconValueList.h"
#include "widgets/LabelWnd.h"
#include "widgets/RichTextView.h"
#include "widgets/RichTextWnd.h"
#include "world/Army.h"
#include "world/ResourceSet.h"

namespace {

// True for a set with no entries too, so such a request counts as nothing lost.
bool IsZero(const CResourceSet& set)
{
    for (int32_t i = 0; i < set.GetSize(); ++i)
        if (set[i] != 0)
            return false;
    return true;
}

} // namespace

CRandomEventWnd::CRandomEventWnd(CWindow* parent, const CString& path) : CFrameWnd(parent, path, true)
{
    // Widgets come only from an entered node; otherwise all stay null and every use below is
    // skipped.
    if (UIReader.PushPos()) {
        if (UIReader.Enter(path)) {
            m_player = MakeWidget<CRichTextView>(this, "LblPlayer");
            m_province = MakeWidget<CRichTextView>(this, "LblProvince");
            m_message = MakeWidget<CRichTextWnd>(this, "RtMessage");
            m_lostsLabel = MakeWidget<CLabelWnd>(this, "LblLosts");
            m_lost = MakeWidget<CIconValueList>(this, "ResLost");
            m_army = MakeWidget<CSquadStrip>(this, "ArmyLost");
        }
        UIReader.PopPos();
    }
    // A tap anywhere reaches the window itself.
    for (CWindow* w : {static_cast<CWindow*>(m_player), static_cast<CWindow*>(m_province),
                       static_cast<CWindow*>(m_message), static_cast<CWindow*>(m_lostsLabel),
                       static_cast<CWindow*>(m_lost), static_cast<CWindow*>(m_army)})
        if (w)
            w->Enable(false, false);
}

CRandomEventWnd::~CRandomEventWnd()
{
    Teardown();
    delete m_sound;
}

void CRandomEventWnd::Fill(const RandomEventRequest& request)
{
    if (m_player)
        m_player->SetText(FormatChecked(CUIMgr::Translate("PlayerStr").c_str(), {request.playerName}), true);
    if (m_province)
        m_province->SetText(FormatChecked(CUIMgr::Translate("ProvinceStr").c_str(), {request.provinceName}), true);
    // Starts at the window's current height and loses each unused part's height; an unset rect
    // counts as 0.
    int32_t remaining = GetWindowRect().IsSet() ? GetWindowRect().Height() : 0;
    if (m_lost) {
        // Only the kShowAll bit is cleared before filling; the other flag bits stay as they were.
        m_lost->flags &= uint8_t(~CIconValueList::kShowAll);
        ShowAmounts(m_lost, request.resources);
    }
    // Kinds outside 1..9 name no text: the message stays as described.
    const bool known = request.kind >= 1 && request.kind <= 9;
    if (m_message && known)
        m_message->ShowPreset(request.kind - 1, true);
    const bool army = request.army.IsAlive();
    if (m_army) {
        if (army) {
            m_army->SetArmy(&request.army, false, true, false, false);
            m_army->Show(true, true);
        } else {
            // With no army, the strip's height comes off; for example, a window of 300 with a
            // strip of 80 and an empty resource list of 60 leaves 160.
            remaining -= m_army->GetWindowRect().IsSet() ? m_army->GetWindowRect().Height() : 0;
            m_army->Show(false, true);
        }
    }
    const bool nothing = IsZero(request.resources);
    if (nothing && m_lost && m_lost->GetWindowRect().IsSet())
        remaining -= m_lost->GetWindowRect().Height();
    // The label reads Arrivals only for kGoodEvent and Losts for every other kind.
    if (army || !nothing) {
        if (m_lostsLabel)
            m_lostsLabel->SetText(CUIMgr::Translate(request.kind == kGoodEvent ? "Arrivals" : "Losts"), true);
    } else {
        if (m_lostsLabel)
            m_lostsLabel->Show(false, true);
        // The window is shortened only here, when there is neither army nor resource. Only the
        // bottom of the requested rect moves, and an unset requested rect leaves the size alone.
        Rect r = GetRequestedRect();
        if (r.IsSet()) {
            r.SetBottom(r.GetTop() + remaining);
            SetRect(r, false);
        }
    }
    if (known) {
        CString key;
        key.Format("rtRndEvt%dT", int(request.kind));
        SetText(CUIMgr::Translate(key), true);
    }
    // Freeing the previous sound first means a second Fill does not leak. A failed allocation
    // leaves m_sound null, and OnShow then plays nothing.
    delete m_sound;
    m_sound = new (std::nothrow) CSound(request.kind == kGoodEvent ? "/Sounds/msg_good" : "/Sounds/msg_bad");
}

void CRandomEventWnd::OnShow()
{
    if (m_sound)
        m_sound->Play();
}

void CRandomEventWnd::OnPenUp(Point p)
{
    CWindowWatch watch(this);
    // The watch guards against the window being destroyed inside the pen-up before the modal run
    // is ended.
    CWindow::OnPenUp(p);
    if (!watch.IsAlive())
        return;
    SetModalResult(1);
    EndModal();
}
