/*
 * Plays an animation on its own timer and can move its position toward a target in quarter pixels.
 * Setup calls are refused while playing, so Play works from a fixed position, target and loop
 * count. Play shows frame 0 and arms a short first step; Step then switches to the animation's
 * rate, advances and loops frames, moves, and tells the owner through the delegates. The m_deleted
 * pointer, shared by Step, Play and the destructor, lets any notification destroy the player.
 */
#include "ui/FrameAnimation.h"

#include <new>

#include "core/Canvas.h"
#include "core/Drawing.h"
#include "core/ResourceLoads.h"
#include "core/TimerTask.h"

bool IsPlayableAnim(const AnimData& anim)
{
    // MakeAnimData has checked the frames; the loop frame is read from the header alone.
    if (anim.IsEmpty() || anim.FrameCount() == 0)
        return false;
    const uint8_t loop = anim.header->LoopFrame();
    // Loop frame 255 marks an animation that plays once and stops on its last frame.
    return loop < anim.FrameCount() || loop == AnimationHeader::kStopOnLast;
}

namespace {

void StepThunk(CFrameAnimation* anim, CTimerTask*) { anim->Step(); }

} // namespace

CFrameAnimation::CFrameAnimation(const CString& path)
{
    // Without a timer Play does nothing, so the player stays on its first state.
    m_timer = new (std::nothrow) CTimerTask();
    if (m_timer)
        BindFuncDataDelegate(m_timer->Handler, this, StepThunk);
    LoadFrames(path);
}

CFrameAnimation::~CFrameAnimation()
{
    // Lets a running Step or Play notice the deletion and return at once.
    if (m_deleted)
        *m_deleted = true;
    delete m_timer;
    m_frameImage = AnimFrame();
    m_anim.Clear();
    ReleaseDelegate(BeforeChange);
    ReleaseDelegate(AfterChange);
    ReleaseDelegate(Arrival);
    ReleaseDelegate(End);
    ReleaseDelegate(Movement);
}

bool CFrameAnimation::IsPlaying() const { return m_timer && m_timer->GetRate() != 0; }

void CFrameAnimation::Stop()
{
    if (m_timer)
        m_timer->SetFrequency(0);
}

void CFrameAnimation::TakeAnim(const AnimData& anim)
{
    m_anim.Clear();
    m_anim = anim;
    m_hotspot.Set(anim.header->HotspotX(), anim.header->HotspotY());
    // A still picture gets no Before/AfterChange from Step; Play sends its single AfterChange
    // instead.
    const bool still = anim.FrameCount() == 1 && anim.header->LoopFrame() == AnimationHeader::kStopOnLast;
    m_flags = uint8_t(still ? m_flags | kStill : m_flags & ~kStill);
}

void CFrameAnimation::LoadFrames(const CString& path)
{
    if (IsPlaying() || path.IsEmpty())
        return;
    AnimData anim;
    if (LoadAnimRes(path, anim) && IsPlayableAnim(anim))
        TakeAnim(anim);
}

bool CFrameAnimation::SetFrames(const AnimData& anim)
{
    if (IsPlaying() || !IsPlayableAnim(anim))
        return false;
    TakeAnim(anim);
    return true;
}

void CFrameAnimation::SetPosition(const Point& p)
{
    // Pixels become quarter pixels: (10, 3) is kept as (40, 12).
    if (!IsPlaying())
        m_position.Set(p.GetX() * 4, p.GetY() * 4);
}

void CFrameAnimation::SetTarget(const Point& p)
{
    if (!IsPlaying())
        m_target.Set(p.GetX() * 4, p.GetY() * 4);
}

void CFrameAnimation::SetMoveLoops(uint16_t loops)
{
    if (!IsPlaying())
        m_moveLoops = loops;
}

void CFrameAnimation::ComputeStep()
{
    // In 32 bits: the distance may pass 12 bits before it is divided.
    const int32_t steps = int32_t(m_moveLoops) * m_anim.FrameCount();
    // Guards the division; Play only calls this with a nonzero loop count.
    if (steps == 0)
        return;
    // Per-frame step: 2 loops of 5 frames over 100 quarter pixels gives 10. Integer division
    // truncates, so Step snaps to the target when the loops are done.
    m_step.Set((m_target.GetX() - m_position.GetX()) / steps, (m_target.GetY() - m_position.GetY()) / steps);
}

void CFrameAnimation::UpdateFrame()
{
    m_frameImage = m_anim.GetFrame(m_frame);
    Point pixel = m_position;
    pixel.ShiftRight(2);
    Rect r = AnimFrameRect(m_frameImage);
    r.OffsetByPoint(pixel);
    // Subtracting the hotspot puts the hotspot, not the frame's corner, on the position.
    r.Offset(-m_hotspot.GetX(), -m_hotspot.GetY());
    if (r.IsSet()) {
        // Right and bottom become one past, matching HitTest's exclusive compare.
        r.SetRight(r.GetRight() + 1);
        r.SetBottom(r.GetBottom() + 1);
    }
    m_screenRect = r;
}

void CFrameAnimation::Play(uint16_t loopsPlayed)
{
    if (m_anim.IsEmpty() || !m_timer || IsPlaying())
        return;
    m_loopsPlayed = loopsPlayed;
    m_frame = 0;
    if (m_moveLoops != 0)
        ComputeStep();
    UpdateFrame();
    // A still picture is announced here once, since its steps stay silent.
    if (m_flags & kStill) {
        // Play may run inside a step's notification: that step's guard must still hear of a
        // deletion, so it is passed on and put back.
        bool* const outer = m_deleted;
        bool deleted = false;
        m_deleted = &deleted;
        InvokeDelegate(AfterChange, this, m_screenRect);
        if (deleted) {
            if (outer)
                *outer = true;
            return;
        }
        m_deleted = outer;
    }
    // The first step keeps frame 0 and only switches the timer to the animation's own rate.
    m_flags |= kFirstStep;
    m_timer->SetFrequency(kFirstStepRate);
}

void CFrameAnimation::Step()
{
    if (m_anim.IsEmpty())
        return;
    bool deleted = false;
    m_deleted = &deleted;
    // A notification may delete the player: nothing of it is touched after that.
    auto notify = [&](auto* field, auto&&... args) {
        InvokeDelegate(field, this, args...);
        return !deleted;
    };
    const bool still = (m_flags & kStill) != 0;
    const uint8_t count = uint8_t(m_anim.FrameCount());
    // The old rect goes out before anything changes, so the owner can repaint it.
    if (!still && !notify(BeforeChange, m_screenRect))
        return;
    if (m_flags & kFirstStep) {
        m_timer->SetFrequency(m_anim.header->Rate());
        m_flags &= uint8_t(~kFirstStep);
    } else {
        ++m_frame;
    }
    // Wrapping counts a loop: 3 frames with loop frame 0 run 0,1,2,0 and the count rises by one.
    if (m_frame >= count) {
        m_frame = m_anim.header->LoopFrame();
        ++m_loopsPlayed;
    }
    if (m_frame == AnimationHeader::kStopOnLast) {
        m_frame = uint8_t(count - 1);
        Stop();
        if (!notify(End))
            return;
    }
    if (m_moveLoops != 0) {
        // Movement done: the last frame is shown, the timer stops and the position lands exactly
        // on the target.
        if (m_loopsPlayed == m_moveLoops) {
            m_frame = uint8_t(count - 1);
            Stop();
            m_position = m_target;
            if (!notify(Movement))
                return;
        } else if (!m_step.IsZero()) {
            m_position.Add(m_step);
            if (!notify(Movement))
                return;
        }
    }
    UpdateFrame();
    // An arrival replaces the AfterChange notification for that step.
    const bool arrived =
        m_moveLoops != 0 && (m_loopsPlayed == m_moveLoops || (!m_step.IsZero() && m_position.Equals(m_target)));
    if (arrived) {
        if (!notify(Arrival))
            return;
    } else if (!still && !notify(AfterChange, m_screenRect)) {
        return;
    }
    // Cleared only on the path where the player certainly still exists.
    m_deleted = nullptr;
}

void CFrameAnimation::Draw(CCanvas& canvas) const
{
    canvas.DrawAnimFrame(m_position.GetX() / 4, m_position.GetY() / 4, m_anim, m_frame);
}

bool CFrameAnimation::HitTest(const Point& p) const
{
    const Rect& r = m_screenRect;
    if (!r.IsSet() || p.GetX() < r.GetLeft() || p.GetX() >= r.GetRight() || p.GetY() < r.GetTop() ||
        p.GetY() >= r.GetBottom())
        return false;
    // Inverse of UpdateFrame's offset: the screen point becomes a point in the frame's own
    // coordinates.
    const int32_t x = p.GetX() - m_position.GetX() / 4 + m_hotspot.GetX();
    const int32_t y = p.GetY() - m_position.GetY() / 4 + m_hotspot.GetY();
    return HitTestAnimFrame(x, y, m_anim, m_frame) != 0;
}
