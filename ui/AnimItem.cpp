/*
 * Plays an animation record frame by frame on a timer the item owns, whose handler is bound to
 * Step through StepThunk. SetAnimation and SetAnimationData check the record and hand it to Take,
 * which keeps the record held before when the new one is rejected, sizes and aligns the item to
 * it, and restarts the item if it was running. Step advances the frame, wraps to the loop frame,
 * stops a play-once animation on its last frame and notifies. A flag pointer shared by Step and
 * the destructor lets any notification delete the item.
 */
#include "ui/AnimItem.h"

#include <new>

#include "core/Canvas.h"
#include "core/ResourceLoads.h"
#include "core/TimerTask.h"
#include "ui/FrameAnimation.h"

namespace {

// Adapts the timer's handler signature to Step; the timer argument is ignored.
void StepThunk(CAnimItem* item, CTimerTask*) { item->Step(); }

} // namespace

CAnimItem::CAnimItem(const CString& name, int32_t areaWidth, int32_t areaHeight)
    : CAnimItemBase(areaWidth, areaHeight, kStart, kStart, Coord::kUnset, Coord::kUnset)
{
    Init();
    SetAnimation(name, true);
}

CAnimItem::CAnimItem(const AnimData& anim, int32_t areaWidth, int32_t areaHeight)
    : CAnimItemBase(areaWidth, areaHeight, kStart, kStart, Coord::kUnset, Coord::kUnset)
{
    Init();
    SetAnimationData(anim, true);
}

void CAnimItem::Init()
{
    // With nothrow a failed allocation leaves m_timer null, and every timer use checks it, so such
    // an item simply never plays.
    m_timer = new (std::nothrow) CTimerTask();
    if (m_timer)
        BindFuncDataDelegate(m_timer->Handler, this, StepThunk);
}

CAnimItem::~CAnimItem()
{
    // Tells a Step still on the stack that the item is gone, so it returns without touching
    // members.
    if (m_deleted)
        *m_deleted = true;
    delete m_timer;
    m_frameImage = AnimFrame();
    m_anim.Clear();
    ReleaseDelegate(EndDelegate);
}

void* CAnimItem::GetInterface(int id)
{
    return id == kInterfaceId ? this : CAnimItemBase::GetInterface(id);
}

bool CAnimItem::IsRunning() const { return m_timer && m_timer->GetRate() != 0; }

bool CAnimItem::SetAnimation(const CString& name, bool notify)
{
    if (name.IsEmpty()) {
        m_frame = 0;
        Rewind();
        return false;
    }
    AnimData anim;
    const bool found = LoadAnimRes(name, anim) && IsPlayableAnim(anim);
    return Take(found ? &anim : nullptr, notify);
}

bool CAnimItem::SetAnimationData(const AnimData& anim, bool notify)
{
    return Take(IsPlayableAnim(anim) ? &anim : nullptr, notify);
}

bool CAnimItem::Take(const AnimData* anim, bool notify)
{
    // Read before the record changes: a running item is stopped and restarted at the new
    // animation's rate.
    const bool wasRunning = IsRunning();
    m_frame = 0;
    // A null record keeps the one held before, which is how a rejected name leaves the previous
    // animation playing.
    if (anim)
        m_anim = *anim;
    if (!m_anim.IsEmpty()) {
        SetSize(m_anim.header->Width(), m_anim.header->Height());
        Align();
    }
    if (wasRunning) {
        Rewind();
        SyncTimer();
    }
    // Without an animation there is no frame 0 to take.
    if (!m_anim.IsEmpty()) {
        m_frameImage = m_anim.GetFrame(0);
        m_frameRect = AnimFrameRect(m_frameImage);
    }
    if (notify)
        OnChanged();
    return !m_anim.IsEmpty();
}

void CAnimItem::SyncTimer()
{
    if (!m_anim.IsEmpty() && m_timer)
        m_timer->SetFrequency(m_anim.header->Rate());
}

void CAnimItem::Rewind()
{
    if (m_timer)
        m_timer->SetFrequency(0);
    m_frame = 0;
    InvokeDelegate(ChangeDelegate, this);
}

void CAnimItem::Pause()
{
    if (m_timer)
        m_timer->SetPaused(true);
}

void CAnimItem::Resume()
{
    if (m_timer)
        m_timer->SetPaused(false);
}

void CAnimItem::Step()
{
    if (m_anim.IsEmpty())
        return;
    const uint8_t count = uint8_t(m_anim.FrameCount());
    // With 4 frames and loop frame 1 the frames run 0,1,2,3,1,2,3,…; with loop frame 255 the frame
    // after 3 becomes 255 and is taken below.
    if (++m_frame >= count)
        m_frame = m_anim.header->LoopFrame();
    bool deleted = false;
    m_deleted = &deleted;
    if (m_frame == AnimationHeader::kStopOnLast) {
        // Clamped to the last frame so the frame looked up next exists.
        m_frame = uint8_t(count - 1);
        Pause();
        InvokeDelegate(EndDelegate, this);
        if (deleted)
            return;
    }
    m_frameImage = m_anim.GetFrame(m_frame);
    m_frameRect = AnimFrameRect(m_frameImage);
    InvokeDelegate(ChangeDelegate, this);
    if (deleted)
        return;
    m_deleted = nullptr;
}

void CAnimItem::Draw(CCanvas& canvas, int32_t x, int32_t y)
{
    canvas.DrawAnimFrame(x + GetPosition().GetX(), y + GetPosition().GetY(), m_anim, m_frame);
}

bool CAnimItem::SetAttribute(const CString& name, const CString& value)
{
    // Any other name is tried as "hspace" or "vspace".
    if (name.CompareNoCase("src") != 0)
        return SetSpaceAttribute(name, value);
    if (!SetAnimation(value, false))
        return false;
    // An area given by the markup is kept; otherwise it grows to the animation's size before
    // centring.
    if (!HasAreaWidth() || !HasAreaHeight())
        FitAreaToSize();
    SetAlign(kCentre, kCentre);
    return true;
}
