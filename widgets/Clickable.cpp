/*
 * Implements the tap state machine that buttons build on. Pen-down sets the pressed bit on an
 * active control and pushes it onto the modal stack. Pen-move sets or clears that bit as the pen
 * enters or leaves the window. Pen-up removes the modal entry and turns a press into a push
 * release, a toggle flip or a radio check before the base pen-up runs. OnStateChanged reports each
 * notified change; subclasses override it and the default invokes the state delegate. Since
 * delegates may destroy the control, a CWindowWatch is checked after each call that can run one.
 */
#include "widgets/Clickable.h"

#include "ui/WindowMgr.h"

CClickable::CClickable(CWindow* parent, const Rect& rect, const CString& text, bool show)
    : CWindow(parent, rect, text, show)
{
    SetFlag2(kDoubleClick, false);
}

// Releases the owned state delegate.
CClickable::~CClickable() { ReleaseDelegate(stateDelegate); }

void* CClickable::GetInterface(int id)
{
    // Answers its own id and kIdWindow only; derived classes add their own ids in their overrides.
    return id == kInterfaceId || id == kIdWindow ? static_cast<CWindow*>(this) : nullptr;
}

bool CClickable::IsActiveControl() const
{
    // A checked radio is not active, so tapping it again neither presses it nor reports a change.
    return mode == kPush || mode == kToggle || (mode == kRadio && !(state & kCheckedBit));
}

void CClickable::OnStateChanged(bool playSound) { InvokeDelegate(stateDelegate, this, playSound); }

void CClickable::OnPenDown(Point p)
{
    // Kept alive checks: the pen-down delegate may delete the control.
    CWindowWatch watch(this);
    CWindow::OnPenDown(p);
    if (!watch.IsAlive())
        return;
    if (IsActiveControl()) {
        // For a checked toggle this gives state 9, so IsDown turns false while it is held.
        state |= kPressedBit;
        OnStateChanged(true);
        if (!watch.IsAlive())
            return;
        Invalidate(UnsetRect, true);
    }
    // Pushed even for an inert control, so the pen stays with it until pen-up.
    CWindowMgr::PushModal(this);
}

void CClickable::OnPenMove(Point p)
{
    // Moves count only while the window's kPressed flag is set; the end of a non-clicking pen-up
    // clears it.
    if (!HasFlag(kPressed))
        return;
    CWindowWatch watch(this);
    const Rect& r = GetWindowRect();
    // The point is window-relative: inside means 0 <= x < width and 0 <= y < height, so in a
    // 40-wide window x = 40 is outside.
    const bool inside = r.IsSet() && p.IsSet() && p.GetX() >= 0 && p.GetX() < r.Width() && p.GetY() >= 0 &&
                        p.GetY() < r.Height();
    if (IsActiveControl()) {
        if (inside && !(state & kPressedBit)) {
            state |= kPressedBit;
            OnStateChanged(true);
            if (!watch.IsAlive())
                return;
            Invalidate(UnsetRect, true);
        }
        // Without move tracking only moves inside reach the pen-move delegate; with it the final
        // call sends each move, so no move is sent twice.
        if (inside && !(state & kMoveTracking)) {
            InvokeDelegate(penMoveDelegate, static_cast<CWindow*>(this), p);
            if (!watch.IsAlive())
                return;
        }
        if (!inside && (state & kPressedBit)) {
            state &= uint8_t(~kPressedBit);
            OnStateChanged(true);
            if (!watch.IsAlive())
                return;
            Invalidate(UnsetRect, true);
        }
    }
    if (state & kMoveTracking)
        InvokeDelegate(penMoveDelegate, static_cast<CWindow*>(this), p);
}

void CClickable::OnPenUp(Point p)
{
    if (!HasFlag(kPressed))
        return;
    // The modal entry goes first, whether or not the release clicks.
    CWindowMgr::RemoveModal(this);
    CWindowWatch watch(this);
    if (state & kPressedBit) {
        state &= uint8_t(~kPressedBit);
        if (mode == kPush) {
            OnStateChanged(true);
            if (!watch.IsAlive())
                return;
            Invalidate(UnsetRect, true);
        } else if (mode == kToggle) {
            // Toggle and radio call no OnStateChanged here because IsDown does not change: an
            // unchecked toggle goes from 1 to 8, a checked one from 9 to 0.
            state ^= kCheckedBit;
        } else if (mode == kRadio) {
            state |= kCheckedBit;
        }
        // Pen-up delegate, pressed flag cleared, click: nothing here touches the control after.
        CWindow::OnPenUp(p);
        return;
    }
    // Released outside after the press was lost: only with kReleaseClick does the base pen-up
    // still run.
    if (state & kReleaseClick) {
        CWindow::OnPenUp(p);
        if (!watch.IsAlive())
            return;
    }
    SetFlag(kPressed, false);
}

void CClickable::SetChecked(bool on, bool redraw)
{
    if (IsChecked() == on)
        return;
    // The pressed bit is kept, so checking a held control (state 1 to 9) shows it as not down.
    state = on ? uint8_t(state | kCheckedBit) : uint8_t(state & ~kCheckedBit);
    CWindowWatch watch(this);
    OnStateChanged(false);
    if (redraw && watch.IsAlive())
        Invalidate(UnsetRect, true);
}

void CClickable::SetCheckedUnpressed(bool on, bool redraw)
{
    if (IsChecked() == on)
        return;
    state = on ? uint8_t(state | kCheckedBit) : uint8_t(state & ~kCheckedBit);
    state &= uint8_t(~kPressedBit);
    CWindowWatch watch(this);
    OnStateChanged(false);
    if (redraw && watch.IsAlive())
        Invalidate(UnsetRect, true);
}
