/*
 * Builds, lays out and runs the message box. The constructor reads the size limits and creates the
 * text view and the two buttons. ShowLocalized sets the title and lays the text out in the view,
 * then calls Layout, which sizes the frame from the view's page and places the buttons for the
 * mode. The click and tap handlers close the box with a result that depends on the mode. A
 * placement hook kept in two file-level variables lets one owner window steer where boxes opened
 * on it go, and GetPlacement consults it only for a box whose parent is that owner.
 */
#include "widgets/standard/MessageWnd.h"

#include <algorithm>
#include <new>

#include "core/PathMgr.h"
#include "core/ResourceLoads.h"
#include "core/Sound.h"
#include "core/SoundMgr.h"
#include "ui/UIMgr.h"
#include "ui/UIReader.h"
#include "widgets/RichTextView.h"
#include "widgets/SimpleBtn.h"

namespace {

// These two are either both set or both null: SetPlacementHook stores the owner only together with
// a hook, and the hook only together with an owner, so a half-installed hook cannot arise.
CWindow* PlacementOwner = nullptr;
CMessageWnd::PlacementHook Placement = nullptr;

} // namespace

void CMessageWnd::SetPlacementHook(CWindow* owner, PlacementHook hook)
{
    PlacementOwner = hook ? owner : nullptr;
    Placement = owner ? hook : nullptr;
}

void CMessageWnd::ClearPlacementHook(CWindow* owner)
{
    // A null owner never clears, so a window that never installed a hook cannot remove the one
    // that is current.
    if (owner != nullptr && owner == PlacementOwner)
        SetPlacementHook(nullptr, nullptr);
}

bool CMessageWnd::GetPlacement(int32_t height, Rect& centreIn, Rect& cover) const
{
    CWindow* parent = GetParent();
    if (parent == nullptr || parent != PlacementOwner || Placement == nullptr)
        return false;
    if (!Placement(parent, height, centreIn, cover))
        return false;
    // The hook's answer counts only when the centring area is set and not empty; cover may still
    // come back unset, and Layout then keeps the size it computed.
    return centreIn.IsSet() && centreIn.Width() > 0 && centreIn.Height() > 0;
}

CMessageWnd::CMessageWnd(CWindow* parent) : CFrameWnd(parent, CString(), true)
{
    // The four values replace the member defaults only when the section is found, and PopPos runs
    // only after a successful PushPos.
    if (UIReader.PushPos()) {
        if (UIReader.Select("/Main/MessageWnd")) {
            m_minButtonWidth = int16_t(UIReader.NextValue());
            m_maxButtonWidth = int16_t(UIReader.NextValue());
            m_minTextWidth = int16_t(UIReader.NextValue());
            m_minTextHeight = int16_t(UIReader.NextValue());
        }
        UIReader.PopPos();
    }
    // A failed allocation leaves a null member, and the later uses in this file test it before
    // touching the view or a button.
    m_view = new (std::nothrow) CRichTextView(this, CString(), true);
    m_ok = new (std::nothrow) CTextBtn(this, CString(), true);
    m_cancel = new (std::nothrow) CTextBtn(this, CString(), true);
    SetSkin("Scroll", false);
    if (m_ok) {
        m_ok->SetSkin("Btn", false);
        BindEventDelegate(m_ok->clickDelegate, this, &CMessageWnd::OnOk);
    }
    if (m_cancel) {
        m_cancel->SetSkin("Btn", false);
        BindEventDelegate(m_cancel->clickDelegate, this, &CMessageWnd::OnCancel);
    }
}

CMessageWnd::~CMessageWnd() { Teardown(); }

void CMessageWnd::Show(const CString& text, const CString& titleKey, int32_t mode, const CString& sound, bool modal)
{
    ShowLocalized(text, CUIMgr::Translate(titleKey), mode, sound, modal);
}

void CMessageWnd::ShowLocalized(const CString& text, const CString& title, int32_t mode, const CString& sound,
                                bool modal)
{
    SetTitleColour(15);
    Invalidate(UnsetRect, true);
    SetText(title, true);
    CWindow* parent = GetParent();
    // Without a parent, or without a set client rect, the area falls back to Rect(0, 0, -1, -1),
    // and the steps below that test IsSet leave it alone.
    Rect area = parent && parent->GetClientRect().IsSet() ? parent->GetClientRect() : Rect(0, 0, -1, -1);
    // Beside a part of the screen kept clear the text wraps in the box's own width; its height
    // stays the parent's, as only the first page is shown.
    area.MoveToOrigin();
    Rect centreIn, cover;
    // Height 0 is passed because the box's height is not known until Layout has measured the text.
    if (GetPlacement(0, centreIn, cover) && area.IsSet())
        area.SetRight(area.GetLeft() + centreIn.Width() - 1);
    if (m_view) {
        m_view->Reanchor(kAnchorFullWidth, true);
        m_view->SetAlign(1, 1, true);
    }
    SetRect(area, false);
    if (m_view) {
        // The text is laid out in the parent's client width less the box's own borders, so
        // that a long text does not make the box wider than its parent.
        Rect textArea = area;
        const Rect& insets = GetClientInsets();
        // Example: right 239, insets 4 and 4, margin 6 gives a right edge of 219; the test against
        // the left edge keeps the width positive.
        const int32_t narrower = textArea.GetRight() - insets.GetLeft() - insets.GetRight() - 2 * kTextMargin;
        if (area.IsSet() && narrower > textArea.GetLeft())
            textArea.SetRight(narrower);
        // Placed as it is: the full width would take the narrower layout back.
        m_view->Reanchor(kAnchorNone, false);
        m_view->SetRect(textArea, false);
        m_view->SetText(text, false);
    }
    m_mode = mode;
    // Modes 0 and 4 set no faces, because their buttons are hidden in Layout.
    const CString& faces = PathTable[kPathImagesBtn];
    if (mode == 1 && m_ok)
        m_ok->SetImage(faces + "Ok", true);
    if ((mode == 2 || mode == 3) && m_ok && m_cancel) {
        m_cancel->SetImage(faces + "Cancel", true);
        m_ok->SetImage(faces + "Ok", true);
    }
    m_soundPath = CString();
    // A name starting with '/' is taken as a full path; any other name is put under the sounds
    // folder; an empty name clears it, so OnShow stays silent.
    if (!sound.IsEmpty())
        m_soundPath = sound[0] == '/' ? sound : PathTable[kPathSounds] + sound;
    Layout();
    if (m_view)
        m_view->CWindow::Show(true, false);
    BringToFront(true);
    if (modal) {
        // The result of a run the program's quit ended is readable from the window too.
        CWindowWatch watch(this);
        const uint16_t result = DoModal();
        if (watch.IsAlive())
            SetModalResult(result);
    } else {
        CWindow::Show(true, false);
    }
}

void CMessageWnd::Layout()
{
    // Page size of the laid-out text, raised to the minimum text size and then widened for the
    // title. Example: a text 150 wide with a title 145 wide gives 155, because 145 + 10 >= 150.
    const int32_t tw = m_view ? m_view->PageWidth() : 0, th = m_view ? m_view->PageHeight() : 0;
    int32_t cw = std::max<int32_t>(tw, m_minTextWidth);
    const int32_t ch = std::max<int32_t>(th, m_minTextHeight);
    const Rect& title = GetTitleRect();
    const int32_t titleWidth = title.IsSet() ? title.Width() : 0;
    if (titleWidth + 10 >= cw)
        cw = titleWidth + 10;
    int32_t bh = m_ok && m_ok->GetWindowRect().IsSet() ? m_ok->GetWindowRect().Height() : 0;
    // A button height under 5, as for a button not yet sized, is taken as 30.
    if (bh < 5)
        bh = 30;
    // The text block plus its side margins and, when there are buttons, a row for them; inflating
    // by the insets then adds the frame.
    Rect r(0, 0, cw + 2 * kTextMargin, ch);
    if (m_mode != 0)
        r.SetBottom(ch + bh);
    r.Inflate(GetClientInsets());
    r.MoveToOrigin();
    // A title wider than the parent is cut rather than the box running off its sides.
    const Rect* pc = GetParent() && GetParent()->GetClientRect().IsSet() ? &GetParent()->GetClientRect() : nullptr;
    // Only the width is cut to the parent; the height is left to the placement below.
    if (pc != nullptr && r.Width() > pc->Width())
        r.SetRight(pc->Width() - 1);
    Rect centreIn, cover;
    if (GetPlacement(r.Height(), centreIn, cover)) {
        const int32_t w = r.Width(), h = r.Height();
        if (w <= centreIn.Width() && h <= centreIn.Height()) {
            // Example: centreIn at left 10 and top 0, 200 by 300, with a box 100 by 80, moves the
            // box to 60, 110.
            r.Offset(centreIn.GetLeft() + ((centreIn.Width() - w) >> 1), centreIn.GetTop() + ((centreIn.Height() - h) >> 1));
        } else if (cover.IsSet()) {
            // Over the kept part whole, from its top right, rather than leave a strip of it showing;
            // taller than it, its own height down to where the owner ends it, never past the
            // parent's foot.
            int32_t tall = std::max(h, cover.Height());
            if (pc != nullptr && tall > pc->Height() - cover.GetTop())
                tall = pc->Height() - cover.GetTop();
            // Example: cover right 319 and 80 wide, with a box 120 wide, gives a left edge of 319
            // - 120 + 1 = 200. A box narrower than the cover starts at the cover's left edge
            // instead, so the cover is hidden whole.
            r.Set(cover.GetRight() - std::max(w, cover.Width()) + 1, cover.GetTop(), cover.GetRight(),
                  cover.GetTop() + tall - 1);
        }
        // A box placed by the hook keeps the position computed here; without the hook the centre
        // anchor places it in its parent.
        Reanchor(kAnchorNone, false);
    } else {
        Reanchor(kAnchorCentre, false);
    }
    SetRect(r, false);

    const Rect& client = GetClientRect();
    const int32_t W = client.IsSet() ? client.Width() : 0;
    // Example: a client 300 wide gives W/3 = 100, which is inside 70..120; a client 450 wide gives
    // 150, which is cut to 120.
    const int32_t bw = std::min<int32_t>(std::max<int32_t>(m_minButtonWidth, W / 3), m_maxButtonWidth);
    auto place = [&](CTextBtn* b, int32_t anchor, const Rect& rect) {
        b->Reanchor(anchor, false);
        b->SetRect(rect, false);
        b->CWindow::Show(true, false);
    };
    switch (m_mode) {
    case 0:
        if (m_view)
            BindEventDelegate(m_view->penUpDelegate, this, &CMessageWnd::OnTap);
        if (m_ok)
            m_ok->CWindow::Show(false, false);
        if (m_cancel)
            m_cancel->CWindow::Show(false, false);
        break;
    case 1:
        if (m_view)
            ReleaseDelegate(m_view->penUpDelegate);
        if (m_cancel)
            m_cancel->CWindow::Show(false, false);
        if (m_ok) {
            // Example: W 300 and bw 100 put Ok at x 100, centred.
            const int32_t x = (W - bw) >> 1;
            place(m_ok, kAnchorBottom, Rect(x, 5, x + bw - 1, bh - 1));
        }
        break;
    case 2:
    case 3:
        if (m_view)
            ReleaseDelegate(m_view->penUpDelegate);
        if (m_ok && m_cancel) {
            // The space left after both buttons is split into three equal gaps. Example: W 300 and
            // bw 100 give g 33, so Ok runs from 33 to 132.
            const int32_t g = (W - 2 * bw) / 3;
            place(m_ok, kAnchorBottom, Rect(g, 5, g + bw - 1, bh - 1));
            place(m_cancel, kAnchorBottomRight, Rect(-g, 5, bw - g - 1, bh - 1));
        }
        break;
    default:
        if (m_ok)
            m_ok->CWindow::Show(false, false);
        if (m_cancel)
            m_cancel->CWindow::Show(false, false);
        break;
    }
    // The view fills the client area less the side margins and, when there are buttons, less their
    // row.
    if (m_view && client.IsSet()) {
        Rect v = client;
        v.MoveToOrigin();
        v.SetLeft(v.GetLeft() + kTextMargin);
        v.SetRight(v.GetRight() - kTextMargin);
        m_view->Reanchor(kAnchorNone, false); // full width would take the margins back
        if (m_mode != 0)
            v.SetBottom(v.GetBottom() - bh);
        m_view->SetRect(v, false);
    }
}

void CMessageWnd::OnOk(CWindow*, Point)
{
    // Mode 3 answers Yes, and modes 0 to 2 answer Ok; any other mode ignores the click.
    if (m_mode >= 0 && m_mode <= 3)
        CloseWith(m_mode == 3 ? kResultYes : kResultOk);
}

void CMessageWnd::OnCancel(CWindow*, Point)
{
    if (m_mode >= 0 && m_mode <= 3)
        CloseWith(m_mode == 3 ? kResultNo : kResultCancel);
}

void CMessageWnd::OnPenUp(Point p)
{
    // The base handler can end the window's life, so a mode 0 close waits until the watch confirms
    // the window still exists.
    CWindowWatch watch(this);
    CFrameWnd::OnPenUp(p);
    if (watch.IsAlive() && m_mode == 0)
        CloseWith(kResultOk);
}

void CMessageWnd::OnTap(CWindow*, Point)
{
    if (m_mode == 0)
        CloseWith(kResultOk);
}

void CMessageWnd::OnShow()
{
    // Without a sound path nothing plays, and a sound that fails to load is skipped without
    // notice.
    if (m_soundPath.IsEmpty())
        return;
    SoundData sound;
    if (LoadSoundRes(m_soundPath, sound))
        PlaySoundData(sound, CSoundMgr::DefaultVolume);
}
