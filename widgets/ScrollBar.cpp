/*
 * Keeps an integer position between a minimum and a maximum and shows it as a thumb in a track
 * framed by optional pairs of arrow buttons. Layout runs as a chain over shared fields: FitToThumb
 * sets the bar's thickness from the thumb, UpdateTrack takes the track as the bar minus the shown
 * buttons, UpdateThumbSize scales the thumb to the page, PlaceThumb maps the position to pixels,
 * and PlaceButtons stacks the buttons from each end. Setters change the range fields and rerun the
 * thumb steps. Pen and arrow events turn pixels back into a position through DragThumbBy, or step
 * it through SetPos. A change is reported only when the value differs from the last one reported.
 */
#include "widgets/ScrollBar.h"

#include <initializer_list>
#include <new>

#include "core/Canvas.h"
#include "core/Clamp.h"
#include "core/PathMgr.h"
#include "core/ResourceLoads.h"
#include "core/ResourceMgr.h"
#include "ui/UIMgr.h"
#include "ui/UIReader.h"
#include "ui/WindowMgr.h"
#include "widgets/Button.h"

namespace {

// Each button starts with a zero rectangle and no node path, so nothing is loaded for it; LoadSkin
// gives it a skin, and PlaceButtons or PlaceThumb later gives it a place.
CButton* MakeButton(CWindow* parent, int32_t anchor)
{
    auto* b = new CButton(parent, CString(), false);
    b->SetAnchor(anchor);
    b->SetRect(Rect(0, 0, 0, 0), false);
    return b;
}

} // namespace

// The panel is told not to load, because Load's LoadSkin and SetButtons touch the five buttons,
// which exist only after the lines below.
CScrollBar::CScrollBar(CWindow* parent, const CString& path, bool loadNow) : CPanelWnd(parent, path, false)
{
    SetFlag(kTransparent, false);
    // The repeat timer stays paused until an inner arrow is pressed.
    m_timer.SetPaused(true);
    // Start buttons keep their given place; end buttons count it from the bar's far edges.
    m_outerStart = MakeButton(this, 5);
    m_innerStart = MakeButton(this, 5);
    m_innerEnd = MakeButton(this, kAnchorBottomRight);
    m_outerEnd = MakeButton(this, kAnchorBottomRight);
    // The thumb has no anchor; PlaceThumb computes its place relative to the track.
    m_thumb = MakeButton(this, kAnchorNone);
    m_thumb->state |= CClickable::kMoveTracking | CClickable::kReleaseClick;
    m_thumb->Show(true, false);

    // The outer pair jumps to the ends on click. The inner pair reacts to press and release, so
    // holding it can repeat. The thumb's pen events drive a drag.
    BindEventDelegate(m_outerStart->clickDelegate, this, &CScrollBar::OnFirstClick);
    BindEventDelegate(m_outerEnd->clickDelegate, this, &CScrollBar::OnLastClick);
    BindEventDelegate(m_innerStart->stateDelegate, this, &CScrollBar::OnStepDownPressed);
    BindEventDelegate(m_innerEnd->stateDelegate, this, &CScrollBar::OnStepUpPressed);
    BindEventDelegate(m_thumb->penDownDelegate, this, &CScrollBar::OnThumbDown);
    BindEventDelegate(m_thumb->penMoveDelegate, this, &CScrollBar::OnThumbMove);
    BindEventDelegate(m_thumb->penUpDelegate, this, &CScrollBar::OnThumbUp);
    BindEventDelegate(m_timer.Handler, this, &CScrollBar::OnRepeatTick);
    // The qualified call runs this class's Load even when a subclass overrides it.
    if (loadNow)
        CScrollBar::Load(false);
}

CScrollBar::~CScrollBar()
{
    Teardown();
    m_trackImage.Clear();
    m_tickImage.Clear();
    // The bar owns both delegates, so it releases them itself.
    ReleaseDelegate(posChangedDelegate);
    ReleaseDelegate(changeDoneDelegate);
}

// The skinnable id gets the CSkinnable base pointer, whose address differs from this under
// multiple inheritance; other ids go to the panel.
void* CScrollBar::GetInterface(int id)
{
    if (id == kInterfaceId)
        return this;
    if (id == kIdSkinnable)
        return static_cast<CSkinnable*>(this);
    return CPanelWnd::GetInterface(id);
}

// Notifications stay off while the node is read, and FinishLoad restores them; a failed base load
// restores them and stops. A reload keeps the current range, position, page size and arrow step.
bool CScrollBar::Load(bool reload)
{
    const bool saved = SetNotify(false);
    if (!CLoadablePart::Load(reload))
        return RestoreNotify(saved);
    // On the first load the orientation is still none, so SetSkin only stores the name, and the
    // next line does the actual loading.
    SetSkin(CUIMgr::ReadString(), false);
    LoadSkin(CUIMgr::ReadWordValue());
    // SetButtons does nothing when the mask equals the current one, which starts at 0.
    SetButtons(UIReader.NextValue(), false);
    SetTicks(CUIMgr::ReadBool(), false);
    if (!reload) {
        const int32_t min = UIReader.NextValue();
        const int32_t max = UIReader.NextValue();
        m_arrowStep = UIReader.NextValue();
        const int32_t page = UIReader.NextValue();
        // A wide maximum first, so that the minimum never meets a stale one.
        SetMax(32767, false);
        SetMin(min, false);
        SetMax(max, false);
        // The page size comes last, so the thumb is scaled against the final range.
        SetPageSize(page, false);
    }
    if (IsVisible())
        Invalidate(UnsetRect, true);
    return FinishLoad(saved);
}

bool CScrollBar::SetSkin(const CString& name, bool redraw)
{
    m_skinName = name;
    LoadSkin(m_orientation);
    if (redraw)
        Invalidate(UnsetRect, true);
    return true;
}

// Button skins are the name plus a suffix chosen by orientation; for example, a horizontal bar
// with skin "Blue" gives "Blue/Btn_LL" for the outer start button.
void CScrollBar::LoadSkin(int32_t orientation)
{
    if (orientation == kNone)
        return;
    m_orientation = orientation;
    const bool h = IsHorizontal();
    const CString& n = m_skinName;
    m_outerStart->SetSkin(n + (h ? "/Btn_LL" : "/Btn_UU"), false);
    m_innerStart->SetSkin(n + (h ? "/Btn_L" : "/Btn_U"), false);
    m_innerEnd->SetSkin(n + (h ? "/Btn_R" : "/Btn_D"), false);
    m_outerEnd->SetSkin(n + (h ? "/Btn_RR" : "/Btn_DD"), false);
    m_thumb->SetSkin(n + (h ? "/Btn_Horz" : "/Btn_Vert"), false);
    // Images of another folder must not stand in for missing pieces: both start empty.
    m_trackImage.Clear();
    m_tickImage.Clear();
    // The resource directory is pushed and popped around the loads, so the caller's directory
    // comes back. The images load only when the push succeeds and the skin folder can be made
    // current, so an empty name leaves both images empty.
    if (CResourceMgr::PushCurrentDir()) {
        if (!n.IsEmpty() && CResourceMgr::SetCurrentDir(PathTable[kPathSkin] + n)) {
            LoadImageRes(h ? "client_h" : "client_v", m_trackImage);
            LoadImageRes(h ? "tick_h" : "tick_v", m_tickImage);
        }
        CResourceMgr::PopCurrentDir();
    }
    // All five rectangles are reset, so sizes come fresh from the new skins before the layout
    // chain reruns.
    for (CButton* b : {m_outerStart, m_innerStart, m_innerEnd, m_outerEnd, m_thumb})
        b->SetRect(Rect(0, 0, 0, 0), false);
    // The order matters: first the thickness (which also recomputes the track), then the thumb's
    // length, then its place, and last the buttons, whose placement computes the track again.
    FitToThumb();
    UpdateThumbSize();
    PlaceThumb();
    PlaceButtons();
}

// The bar's thickness follows the thumb's. For example, a horizontal bar requested at top 10 with
// a 16-pixel-high thumb gets bottom 25. The track is recomputed even when the thumb has no size
// yet.
void CScrollBar::FitToThumb()
{
    Rect r = GetRequestedRect();
    if (m_orientation == kNone || !r.IsSet())
        return;
    const Rect& thumb = m_thumb->GetWindowRect();
    if (thumb.IsSet()) {
        if (IsHorizontal())
            r.SetBottom(r.GetTop() + thumb.Height() - 1);
        else
            r.SetRight(r.GetLeft() + thumb.Width() - 1);
        SetRect(r, false);
    }
    UpdateTrack();
}

// The track is the bar's own rectangle moved to the origin, minus the start and end buttons of
// each pair in the mask; an unset button counts as 0. For example, a bar 200 wide with 16-wide
// outer buttons gives a track from 16 to 183.
void CScrollBar::UpdateTrack()
{
    Rect t = GetWindowRect();
    if (!t.IsSet())
        return;
    t.MoveToOrigin();
    const bool h = IsHorizontal();
    auto shrink = [&](CButton* start, CButton* end) {
        const Rect& s = start->GetWindowRect();
        const Rect& e = end->GetWindowRect();
        if (h) {
            t.SetLeft(t.GetLeft() + (s.IsSet() ? s.Width() : 0));
            t.SetRight(t.GetRight() - (e.IsSet() ? e.Width() : 0));
        } else {
            t.SetTop(t.GetTop() + (s.IsSet() ? s.Height() : 0));
            t.SetBottom(t.GetBottom() - (e.IsSet() ? e.Height() : 0));
        }
    };
    if (m_buttonMask & kOuterPair)
        shrink(m_outerStart, m_outerEnd);
    if (m_buttonMask & kInnerPair)
        shrink(m_innerStart, m_innerEnd);
    m_track = t;
}

// Every thumb step depends on these three conditions: an orientation, a track and a thumb with a
// requested size.
bool CScrollBar::ThumbReady() const
{
    return m_orientation != kNone && m_track.IsSet() && m_thumb->GetRequestedRect().IsSet();
}

void CScrollBar::UpdateThumbSize()
{
    if (!ThumbReady())
        return;
    const int64_t track = Length(m_track);
    int64_t len;
    const int64_t denominator = int64_t(m_pageSize) + int64_t(m_max) - int64_t(m_min);
    if (m_pageSize == 0)
        len = track >> 2;
    else if (denominator <= 0)
        len = track; // the page covers the whole range, or more
    else
        len = int64_t(int16_t(track * m_pageSize / denominator));
    Rect r = m_thumb->GetRequestedRect();
    // A small page over a wide range comes to a thumb of no pixels, which nobody can see or
    // take: keep it at least as long as the bar is thick.
    const int64_t least = IsHorizontal() ? r.Height() : r.Width();
    if (len < least)
        len = least;
    // The track bound comes after the thickness bound, so a track shorter than the bar's thickness
    // still wins.
    if (len > track)
        len = track;
    // A negative track length ends here as 0.
    if (len < 0)
        len = 0;
    if (IsHorizontal())
        r.SetRight(r.GetLeft() + int32_t(len) - 1);
    else
        r.SetBottom(r.GetTop() + int32_t(len) - 1);
    m_thumb->SetRect(r, false);
}

// The offset is (pos − min) × (track − thumb) / range. For example, a track starting at 16 and 168
// long, a 25-pixel thumb, range 0..30 and pos 15 give 15 × 143 / 30 = 71, so the thumb starts at
// 87. An empty or inverted range puts the thumb at the track start. The thumb is shifted as a
// whole, so its length is kept.
void CScrollBar::PlaceThumb()
{
    if (!ThumbReady())
        return;
    const int64_t range = int64_t(m_max) - m_min;
    const Rect& thumb = m_thumb->GetRequestedRect();
    int64_t offset = 0;
    if (range > 0)
        offset = (int64_t(m_pos) - m_min) * (int64_t(Length(m_track)) - Length(thumb)) / range;
    Rect r = thumb;
    const int32_t d = int32_t(Start(m_track) + offset - Start(thumb));
    if (IsHorizontal())
        r.Offset(d, 0);
    else
        r.Offset(0, d);
    m_thumb->SetRect(r, false);
}

// Start buttons stack forward from 0; end buttons stack backward from 0, counted from the far
// edge. The outer pair is placed first, so it sits at the ends with the inner pair inside it. Each
// button's real extent is read back after SetRect.
void CScrollBar::PlaceButtons()
{
    const bool h = IsHorizontal();
    int32_t a = 0, b = 0;
    auto place = [&](CButton* start, CButton* end) {
        start->SetRect(h ? Rect(a, 0, a, 0) : Rect(0, a, 0, a), false);
        end->SetRect(h ? Rect(b, 0, b, 0) : Rect(0, b, 0, b), false);
        const Rect& s = start->GetWindowRect();
        const Rect& e = end->GetWindowRect();
        a += h ? s.Width() : s.Height();
        b -= h ? e.Width() : e.Height();
    };
    if (m_buttonMask & kOuterPair)
        place(m_outerStart, m_outerEnd);
    if (m_buttonMask & kInnerPair)
        place(m_innerStart, m_innerEnd);
    UpdateTrack();
}

// A resize reruns the thumb steps; the anchored buttons keep their places.
void CScrollBar::OnLayout()
{
    FitToThumb();
    UpdateThumbSize();
    PlaceThumb();
    CPanelWnd::OnLayout();
}

// Only the position is raised to the new minimum, and no notification is sent even when it moves.
void CScrollBar::SetMin(int32_t value, bool redraw)
{
    m_min = value;
    if (m_pos < m_min)
        m_pos = m_min;
    UpdateThumbSize();
    PlaceThumb();
    if (redraw)
        Invalidate(m_track, true);
}

// The position is lowered to the new maximum without a notification.
void CScrollBar::SetMax(int32_t value, bool redraw)
{
    m_max = value;
    if (m_pos > m_max)
        m_pos = m_max;
    UpdateThumbSize();
    PlaceThumb();
    if (redraw)
        Invalidate(m_track, true);
}

// The delegate may destroy the bar, so the watch is checked before the repaint. A notification
// goes out only for a value different from the last one reported.
void CScrollBar::SetPos(int32_t value, bool redraw, bool notify)
{
    if (value < m_min)
        value = m_min;
    if (value > m_max)
        value = m_max;
    m_pos = value;
    PlaceThumb();
    CWindowWatch watch(this);
    if (notify && m_pos != m_lastNotified)
        OnPosChanged();
    if (redraw && watch.IsAlive())
        Invalidate(m_track, true);
}

// Only the thumb's length and place change; the position is not clamped.
void CScrollBar::SetPageSize(int32_t value, bool redraw)
{
    m_pageSize = value;
    UpdateThumbSize();
    PlaceThumb();
    if (redraw)
        Invalidate(m_track, true);
}

// Showing or hiding a pair changes the track, which PlaceButtons recomputes.
void CScrollBar::SetButtons(int32_t mask, bool redraw)
{
    if (mask == m_buttonMask)
        return;
    m_buttonMask = mask;
    m_outerStart->Show((mask & kOuterPair) != 0, false);
    m_outerEnd->Show((mask & kOuterPair) != 0, false);
    m_innerStart->Show((mask & kInnerPair) != 0, false);
    m_innerEnd->Show((mask & kInnerPair) != 0, false);
    PlaceButtons();
    if (redraw)
        Invalidate(UnsetRect, true);
}

// Paint and OnThumbUp read the flag; PlaceThumb here is the only layout step rerun.
void CScrollBar::SetTicks(bool on, bool redraw)
{
    if (((flags & kTicks) != 0) == on)
        return;
    flags = on ? uint8_t(flags | kTicks) : uint8_t(flags & ~kTicks);
    PlaceThumb();
    if (redraw)
        Invalidate(UnsetRect, true);
}

// The value is recorded before the delegate runs, so a SetPos from inside the handler compares
// against the new value.
void CScrollBar::OnPosChanged()
{
    m_lastNotified = m_pos;
    InvokeDelegate(posChangedDelegate, this);
}

void CScrollBar::OnChangeDone() { InvokeDelegate(changeDoneDelegate, this); }

// The old rectangle is copied first, so both the old and the new area get repainted.
void CScrollBar::MoveThumb(const Rect& to)
{
    const Rect from = m_thumb->GetWindowRect();
    m_thumb->SetRect(to, false);
    RepaintThumbMove(from);
}

void CScrollBar::RepaintThumbMove(const Rect& from)
{
    const Rect& now = m_thumb->GetWindowRect();
    if (!(from == now)) {
        Invalidate(from, true);
        Invalidate(now, true);
    }
}

// For example, take a track 16..183, a thumb 87..111 and d = 100. The end would reach 211, so dd
// becomes 72 and the thumb lands at 159..183. The span is 143, so v = 143 × 10 × 30 / 143 = 300,
// and (300 + 5) / 10 = 30, which is the maximum. The × 10 and + 5 round to the nearest value. The
// thumb stays at the dragged pixel; with ticks on, OnThumbUp snaps it.
void CScrollBar::DragThumbBy(int32_t d)
{
    if (!ThumbReady())
        return;
    Rect r = m_thumb->GetRequestedRect();
    int64_t dd = d;
    if (Start(r) + dd < Start(m_track))
        dd = int64_t(Start(m_track)) - Start(r);
    if (End(r) + dd > End(m_track))
        dd = int64_t(End(m_track)) - End(r);
    if (IsHorizontal())
        r.Offset(int32_t(dd), 0);
    else
        r.Offset(0, int32_t(dd));

    const int64_t span = int64_t(Length(m_track)) - Length(r);
    // When the thumb fills the track, the only possible position is the minimum.
    if (span <= 0) {
        m_pos = m_min;
    } else {
        int64_t v = (int64_t(Start(r)) - Start(m_track)) * 10 * (int64_t(m_max) - m_min) / span;
        v = (v + 5) / 10;
        m_pos = ClampToInt32(v + m_min);
    }
    MoveThumb(r);
    if (m_pos != m_lastNotified)
        OnPosChanged();
}

// The thumb's centre jumps under the pen along the axis; then the press is posted to the thumb in
// thumb-local coordinates, so OnThumbDown records a grab point. Handlers run on the way may
// destroy the bar, hence the watch.
void CScrollBar::OnPenDown(Point p)
{
    CWindowWatch watch(this);
    CWindow::OnPenDown(p);
    if (!watch.IsAlive() || !ThumbReady())
        return;
    const Rect& t = m_thumb->GetRequestedRect();
    // For example, a thumb at 87..111 has centre 99; a pen at x 40 drags it by −59.
    const int32_t centre = IsHorizontal() ? (t.GetLeft() + t.GetRight()) >> 1 : (t.GetTop() + t.GetBottom()) >> 1;
    DragThumbBy((IsHorizontal() ? p.GetX() : p.GetY()) - centre);
    if (!watch.IsAlive())
        return;
    // The thumb takes the pen from here, so that the drag goes on without a second touch.
    const Rect& w = m_thumb->GetWindowRect();
    if (w.IsSet())
        CWindowMgr::Post(WindowMsg::Pen(m_thumb, kMsgPenDown, Point(p.GetX() - w.GetLeft(), p.GetY() - w.GetTop())));
}

void CScrollBar::OnThumbDown(CWindow*, Point p) { m_grab = p; }

// Points arrive relative to the thumb, which moves with the drag, so the difference from the grab
// point is the next step; nothing happens before a thumb pen-down.
void CScrollBar::OnThumbMove(CWindow*, Point p)
{
    if (!m_grab.IsSet())
        return;
    DragThumbBy(IsHorizontal() ? p.GetX() - m_grab.GetX() : p.GetY() - m_grab.GetY());
}

// With ticks on, the thumb moves from its dragged pixel to the exact place of the current value.
// Change-done fires either way.
void CScrollBar::OnThumbUp(CWindow*, Point)
{
    if ((flags & kTicks) && ThumbReady()) {
        const Rect from = m_thumb->GetWindowRect();
        PlaceThumb();
        RepaintThumbMove(from);
    }
    OnChangeDone();
}

// Change-done fires only if the position delegate left the bar alive.
void CScrollBar::OnFirstClick(CWindow*, Point)
{
    CWindowWatch watch(this);
    SetPos(m_min, true, true);
    if (watch.IsAlive())
        OnChangeDone();
}

void CScrollBar::OnLastClick(CWindow*, Point)
{
    CWindowWatch watch(this);
    SetPos(m_max, true, true);
    if (watch.IsAlive())
        OnChangeDone();
}

// The press itself does not step; the first step waits for the first firing at kFirstRate.
void CScrollBar::StartRepeat(int32_t step)
{
    m_repeatCount = 0;
    m_repeatStep = step;
    m_timer.SetFrequency(HeldArrow::kFirstRate);
    m_timer.SetPaused(false); // not restarted: the period counts from the last firing
}

// Releasing pauses the timer; the step is negated in 64 bits.
void CScrollBar::OnStepDownPressed(CClickable* button, bool)
{
    if (button->IsDown())
        StartRepeat(ClampToInt32(-int64_t(m_arrowStep))); // the most negative step has no 32-bit negation
    else
        m_timer.SetPaused(true);
}

void CScrollBar::OnStepUpPressed(CClickable* button, bool)
{
    if (button->IsDown())
        StartRepeat(m_arrowStep);
    else
        m_timer.SetPaused(true);
}

// The next period is kSecondRate after the first firing and kRepeatRate afterwards. With
// acceleration the multiplier is count / 6 + 1, so firings 0–5 step once and 6–11 twice; for
// example, step 3 at count 13 moves by 9. SetPos then clamps the result to the range.
void CScrollBar::OnRepeatTick(CTimerTask*)
{
    m_timer.SetFrequency(m_repeatCount == 0 ? HeldArrow::kSecondRate : HeldArrow::kRepeatRate);
    int64_t step = m_repeatStep;
    if (flags & kAccelerated)
        step *= int64_t(m_repeatCount / 6) + 1;
    CWindowWatch watch(this);
    SetPos(ClampToInt32(int64_t(m_pos) + step), true, true);
    if (!watch.IsAlive())
        return;
    OnChangeDone();
    if (!watch.IsAlive())
        return;
    // The count stops at INT32_MAX instead of wrapping.
    if (m_repeatCount < INT32_MAX)
        ++m_repeatCount;
}

// Drawing is clipped to the dirty area. The track image is tiled first, then the ticks; no ticks
// are drawn for an empty range.
void CScrollBar::Paint(const Rect& dirty)
{
    CCanvas& canvas = GetCanvas();
    if (!canvas.PushClip(dirty))
        return;
    if (m_track.IsSet())
        canvas.TileImage(m_track, m_trackImage);
    const int64_t n = int64_t(m_max) - m_min;
    if ((flags & kTicks) && !m_tickImage.IsEmpty() && n != 0 && ThumbReady()) {
        const int64_t span = int64_t(Length(m_track)) - Length(m_thumb->GetRequestedRect());
        const int64_t w = IsHorizontal() ? m_tickImage.header->Width() : m_tickImage.header->Height();
        const int64_t start = Start(m_track);
        // The start lies far enough back that the first tick, at the track start, is always drawn.
        int64_t last = -2 * w;
        // Tick i lies at start + i * span / n. Rather than visiting every value of a wide
        // range, jump to the first i whose tick lies far enough from the last one drawn;
        // the ticks drawn are the same.
        for (int64_t i = 0; i <= n;) {
            const int64_t x = start + i * span / n;
            if (x - last >= w) {
                if (IsHorizontal())
                    canvas.DrawImage(int32_t(x), 0, m_tickImage);
                else
                    canvas.DrawImage(0, int32_t(x), m_tickImage);
                last = x;
            }
            if (span <= 0)
                break; // every later tick lies at or before this one
            // The smallest i' > i with start + i' * span / n >= last + max(w, 1).
            const int64_t target = last + (w > 0 ? w : 1) - start;
            // This is a ceiling division. For example, start 16, span 143, n 1000 and a tick 4
            // wide: after the tick at 16, target is 4 and next = (4000 + 142) / 143 = 28, whose
            // tick lies at 16 + 4004 / 1000 = 20.
            int64_t next = target <= 0 ? i + 1 : (target * n + span - 1) / span;
            // This keeps the loop always moving forward.
            if (next <= i)
                next = i + 1;
            i = next;
        }
    }
    canvas.PopClip();
}
