/*
 * Builds the spin selector from a label and four skinned arrow buttons, and keeps them in step
 * with an integer value. One style word holds two bytes: the second byte holds the parts shown,
 * which ApplyStyle and Layout follow, and the low byte holds the held arrow's direction. Every
 * change runs through OnValueChanged, which notifies, enables or disables the arrows at the range
 * ends and rewrites the label. The outer arrows jump through JumpTo, and the inner ones drive a
 * repeating timer. Delegates may destroy the scroller, so each call made after one checks a window
 * watch.
 */
#include "widgets/ValueScroller.h"

#include <algorithm>
#include <initializer_list>

#include "core/CheckedFormat.h"
#include "core/Clamp.h"
#include "ui/UIMgr.h"
#include "ui/UIReader.h"
#include "widgets/LabelWnd.h"
#include "widgets/SimpleBtn.h"

namespace {

constexpr uint8_t kLabelColour = 8;

CSimpleBtn* MakeArrow(CWindow* parent, const char* skin)
{
    auto* b = new CSimpleBtn(parent, CString(), false);
    b->SetSkin(skin, false);
    b->SetRect(Rect(0, 0, 0, 0), false); // sized by its skin from the start
    return b;
}

} // namespace

// Load runs here, not in the base, because it shows and hides the label and arrows, so they must
// exist first. The outer arrows act on a click; the inner ones act on press and release, so
// holding one repeats.
CValueScroller::CValueScroller(CWindow* parent, const CString& path, bool loadNow) : CPanelWnd(parent, path, false)
{
    m_label = new CLabelWnd(this, CString(), false);
    m_label->Enable(false, false); // taps on it reach the scroller
    m_label->SetAlign(CLayoutItem::kCentre, CLayoutItem::kCentre);
    m_label->SetTextColour(kLabelColour);
    m_outerDown = MakeArrow(this, "ValueScroller/Btn_LL");
    m_innerDown = MakeArrow(this, "ValueScroller/Btn_L");
    m_innerUp = MakeArrow(this, "ValueScroller/Btn_R");
    m_outerUp = MakeArrow(this, "ValueScroller/Btn_RR");
    BindEventDelegate(m_outerDown->clickDelegate, this, &CValueScroller::OnFirstClick);
    BindEventDelegate(m_outerUp->clickDelegate, this, &CValueScroller::OnLastClick);
    BindEventDelegate(m_innerDown->stateDelegate, this, &CValueScroller::OnDownPressed);
    BindEventDelegate(m_innerUp->stateDelegate, this, &CValueScroller::OnUpPressed);
    m_timer.SetPaused(true);
    BindEventDelegate(m_timer.Handler, this, &CValueScroller::OnRepeatTick);
    if (loadNow)
        CValueScroller::Load(false);
    // With the range still 0 to 0, the value sits on both ends, so every shown arrow starts
    // disabled.
    SetValue(0, false, true);
    Layout();
    m_label->Show(true, false);
    ApplyStyle();
}

CValueScroller::~CValueScroller()
{
    Teardown();
    ReleaseDelegate(valueChangedDelegate);
    ReleaseDelegate(stepDelegate);
}

void* CValueScroller::GetInterface(int id)
{
    if (id == kInterfaceId)
        return this;
    if (id == kIdSkinnable)
        return static_cast<CSkinnable*>(this);
    return CPanelWnd::GetInterface(id);
}

// Each of the five bools sets or clears one part bit, so a reload replaces the parts shown before.
// Notifications stay off while this runs.
bool CValueScroller::Load(bool reload)
{
    const bool saved = SetNotify(false);
    if (!CLoadablePart::Load(reload))
        return RestoreNotify(saved);
    m_format = CUIMgr::ReadString();
    // The node's order: outer down, inner down, label, inner up, outer up.
    for (uint8_t bit : {kOuterDown, kInnerDown, kLabel, kInnerUp, kOuterUp}) {
        const uint8_t parts = CUIMgr::ReadBool() ? uint8_t(GetParts() | bit) : uint8_t(GetParts() & ~bit);
        SetStyle(parts, true);
    }
    return FinishLoad(saved);
}

// The watch guards the redraw, since the value-changed delegate may destroy the scroller.
void CValueScroller::SetValue(int32_t value, bool redraw, bool notify)
{
    m_value = value;
    CWindowWatch watch(this);
    OnValueChanged(notify);
    if (redraw && watch.IsAlive())
        InvalidateLabel();
}

// Pulls the value up into the new range without notifying: min 1 with value 0 gives value 1.
void CValueScroller::SetMin(int32_t value, bool redraw)
{
    m_min = value;
    if (m_value < m_min)
        m_value = m_min;
    OnValueChanged(false);
    if (redraw)
        InvalidateLabel();
}

// Does the same at the top: max 3 with value 5 gives value 3, and the arrows are enabled or
// disabled to match.
void CValueScroller::SetMax(int32_t value, bool redraw)
{
    m_max = value;
    if (m_value > m_max)
        m_value = m_max;
    OnValueChanged(false);
    if (redraw)
        InvalidateLabel();
}

void CValueScroller::SetStyle(uint8_t parts, bool redraw)
{
    m_style = (m_style & ~0xFF00u) | (uint32_t(parts) << 8);
    ApplyStyle();
    if (redraw)
        Invalidate(UnsetRect, true);
}

bool CValueScroller::SetSkin(const CString& name, bool redraw)
{
    m_outerDown->SetSkin(name + "/Btn_LL", false);
    m_innerDown->SetSkin(name + "/Btn_L", false);
    m_innerUp->SetSkin(name + "/Btn_R", false);
    m_outerUp->SetSkin(name + "/Btn_RR", false);
    Layout();
    if (redraw)
        Invalidate(UnsetRect, true);
    return true;
}

void CValueScroller::ApplyStyle()
{
    const uint8_t parts = GetParts();
    m_outerDown->Show((parts & kOuterDown) != 0, false);
    m_innerDown->Show((parts & kInnerDown) != 0, false);
    m_label->Show((parts & kLabel) != 0, false);
    m_innerUp->Show((parts & kInnerUp) != 0, false);
    m_outerUp->Show((parts & kOuterUp) != 0, false);
    OnLayout();
}

// Cuts the requested rect to the tallest arrow's height (rects are inclusive). Then it packs the
// shown down arrows from the left and the shown up arrows from the right, outer ones outermost,
// and gives the label the span between.
void CValueScroller::Layout()
{
    int32_t h = 0;
    for (CSimpleBtn* b : {m_outerDown, m_innerDown, m_innerUp, m_outerUp})
        if (b->GetWindowRect().IsSet())
            h = std::max(h, b->GetWindowRect().Height());
    Rect r = GetRequestedRect();
    if (r.IsSet()) {
        r.SetBottom(r.GetTop() + h - 1);
        SetRect(r, false);
    }
    const Rect& own = GetWindowRect();
    if (!own.IsSet())
        return;
    // For width 100 with 16-wide arrows all shown: outer down at 0, inner down at 16, outer up at
    // 84, inner up at 68, and the label from 32 to 67.
    const uint8_t parts = GetParts();
    int32_t left = 0, right = own.Width();
    auto widthOf = [](CSimpleBtn* b) { return b->GetWindowRect().IsSet() ? b->GetWindowRect().Width() : 0; };
    if (parts & kOuterDown) {
        m_outerDown->SetRect(Rect(0, 0, 0, 0), false);
        left += widthOf(m_outerDown);
    }
    if (parts & kInnerDown) {
        m_innerDown->SetRect(Rect(left, 0, left, 0), false);
        left += widthOf(m_innerDown);
    }
    if (parts & kOuterUp) {
        right -= widthOf(m_outerUp);
        m_outerUp->SetRect(Rect(right, 0, right, 0), false);
    }
    if (parts & kInnerUp) {
        right -= widthOf(m_innerUp);
        m_innerUp->SetRect(Rect(right, 0, right, 0), false);
    }
    if (parts & kLabel)
        m_label->SetRect(Rect(left, 0, right - 1, own.Height() - 1), false);
}

void CValueScroller::OnLayout()
{
    CPanelWnd::OnLayout();
    Layout();
}

void CValueScroller::OnTextChanged() { m_label->SetText(GetText(), false); }

void CValueScroller::OnClick(Point p)
{
    const Rect& label = m_label->GetWindowRect();
    if (label.IsSet() && label.ContainsPoint(p))
        InvokeDelegate(clickDelegate, static_cast<CWindow*>(this), p);
}

// Stops if the notified delegate destroyed the scroller. Hidden arrows are left alone. A shown
// arrow is disabled at its end and enabled strictly inside, so a value past its end, which
// SetValue allows, leaves the arrow unchanged.
void CValueScroller::OnValueChanged(bool notify)
{
    CWindowWatch watch(this);
    if (notify) {
        InvokeDelegate(valueChangedDelegate, this);
        if (!watch.IsAlive())
            return;
    }
    const uint8_t parts = GetParts();
    auto setEnabled = [&](CSimpleBtn* b, uint8_t bit, bool atEnd, bool inside) {
        if (!(parts & bit))
            return;
        if (atEnd && b->IsEnabled())
            b->Enable(false, true);
        else if (inside && !b->IsEnabled())
            b->Enable(true, true);
    };
    setEnabled(m_outerDown, kOuterDown, m_value == m_min, m_value > m_min);
    setEnabled(m_innerDown, kInnerDown, m_value == m_min, m_value > m_min);
    setEnabled(m_innerUp, kInnerUp, m_value == m_max, m_value < m_max);
    setEnabled(m_outerUp, kOuterUp, m_value == m_max, m_value < m_max);
    // The format gets the value, then the maximum; kOwnText or an empty format leaves the text to
    // the owner.
    if (!(flags & kOwnText) && !m_format.IsEmpty())
        SetText(FormatChecked(m_format.c_str(), {m_value, m_max}), false);
}

void CValueScroller::InvalidateLabel() { m_label->Invalidate(UnsetRect, true); }

// The step delegate hears the change while the value is still the old one, and then the
// value-changed delegate is notified; a jump from -5 to 10 reports a step of 15.
void CValueScroller::JumpTo(int32_t end)
{
    CWindowWatch watch(this);
    // The jump between the far ends of the 32-bit range does not fit: the nearest amount that does.
    InvokeDelegate(stepDelegate, this, ClampToInt32(int64_t(end) - m_value));
    if (!watch.IsAlive())
        return;
    m_value = end;
    OnValueChanged(true);
    if (watch.IsAlive() && !(flags & kOwnText))
        InvalidateLabel();
}

void CValueScroller::OnFirstClick(CWindow*, Point) { JumpTo(m_min); }

void CValueScroller::OnLastClick(CWindow*, Point) { JumpTo(m_max); }

// Resets the count so acceleration starts over, and records the direction in the low byte for
// OnRepeatTick.
void CValueScroller::StartRepeat(uint8_t direction)
{
    m_repeatCount = 0;
    m_style = (m_style & ~0xFFu) | direction;
    m_timer.SetFrequency(HeldArrow::kFirstRate);
    m_timer.SetPaused(false); // not restarted: the period counts from the last firing
}

void CValueScroller::OnDownPressed(CClickable* button, bool)
{
    if (button->IsDown()) {
        StartRepeat(kRepeatDown);
    } else {
        m_style &= ~0xFFu;
        m_timer.SetPaused(true);
    }
}

void CValueScroller::OnUpPressed(CClickable* button, bool)
{
    if (button->IsDown()) {
        StartRepeat(kRepeatUp);
    } else {
        m_style &= ~0xFFu;
        m_timer.SetPaused(true);
    }
}

// With no direction held, the timer pauses. The first tick moves the timer to the second rate, and
// later ticks to the repeat rate.
void CValueScroller::OnRepeatTick(CTimerTask*)
{
    const uint8_t direction = GetRepeatDirection();
    if (direction != kRepeatDown && direction != kRepeatUp) {
        m_timer.SetPaused(true);
        return;
    }
    m_timer.SetFrequency(m_repeatCount == 0 ? HeldArrow::kSecondRate : HeldArrow::kRepeatRate);
    // With acceleration, each group of six ticks adds one to the step: counts 0 to 5 step by 1, 6
    // to 11 by 2, and a count of 12 gives 3.
    int64_t step = (flags & kAccelerated) ? int64_t(m_repeatCount / 6) + 1 : 1;
    if (direction == kRepeatDown)
        step = -step;
    // In 64 bits: the sum cannot wrap, and the ends clip it.
    const int64_t target = int64_t(m_value) + step;
    // Reaching or passing an end lands exactly on it and pauses the timer: with max 10, value 9
    // and step 3, the step becomes 1.
    if (target <= m_min) {
        step = int64_t(m_min) - m_value;
        m_timer.SetPaused(true);
    } else if (target >= m_max) {
        step = int64_t(m_max) - m_value;
        m_timer.SetPaused(true);
    }
    // Unlike JumpTo, the value moves before the step delegate runs.
    m_value = int32_t(int64_t(m_value) + step);
    CWindowWatch watch(this);
    InvokeDelegate(stepDelegate, this, ClampToInt32(step));
    if (!watch.IsAlive())
        return;
    OnValueChanged(true);
    if (!watch.IsAlive())
        return;
    if (!(flags & kOwnText))
        InvalidateLabel();
    if (m_repeatCount < INT32_MAX)
        ++m_repeatCount;
}
