#pragma once
// Plays an animation ("ani") on its own timer at a position on a canvas, and can move that
// position in a straight line while it plays, a fixed distance per frame step. Positions are
// kept in quarter pixels (12-bit coordinates: -512..511.75 pixels), so slow movements advance
// smoothly. Not a window: its owner draws it and answers the notifications, which carry the
// exact screen areas to repaint.

#include <cstdint>

#include "core/AnimData.h"
#include "core/CString.h"
#include "core/Delegate.h"
#include "core/Point.h"
#include "core/Rect.h"

class CCanvas;
class CTimerTask;

// An animation the players can step through: at least one frame, every frame inside the
// resource, and a loop frame that is one of the frames or 255 (play once).
bool IsPlayableAnim(const AnimData& anim);

class CFrameAnimation {
public:
    static constexpr uint16_t kFirstStepRate = 150; // tenths of a hertz: a step every 66 ms
    static constexpr uint8_t kFirstStep = 1;
    static constexpr uint8_t kStill = 2; // one frame, played once

    explicit CFrameAnimation(const CString& path);
    ~CFrameAnimation();
    CFrameAnimation(const CFrameAnimation&) = delete;
    CFrameAnimation& operator=(const CFrameAnimation&) = delete;

    // Only while stopped: the animation of the path when it loads; otherwise nothing changes.
    void LoadFrames(const CString& path);
    // Only while stopped: the animation becomes the record (same pack data); false while
    // running or for a record the player cannot step through.
    bool SetFrames(const AnimData& anim);
    // Only while stopped: in pixels.
    void SetPosition(const Point& p);
    void SetTarget(const Point& p);
    void SetMoveLoops(uint16_t loops);

    // Starts from frame 0 with `loopsPlayed` loops counted; nothing without frames or while
    // running. The first step comes 66 ms later and keeps frame 0.
    void Play(uint16_t loopsPlayed);
    void Draw(CCanvas& canvas) const;
    // On the screen rect and on an opaque pixel of the current frame (pixels).
    bool HitTest(const Point& p) const;

    bool IsPlaying() const;
    const Rect& GetScreenRect() const { return m_screenRect; } // right and bottom one past
    const Point& GetPosition() const { return m_position; }   // quarter pixels
    const Point& GetStep() const { return m_step; }
    uint8_t GetCurrentFrame() const { return m_frame; }
    uint16_t GetLoopsPlayed() const { return m_loopsPlayed; }
    const AnimData& GetAnim() const { return m_anim; }
    CTimerTask* GetTimer() const { return m_timer; }
    uintptr_t UserValue = 0; // the owner's; never touched here

    // Owned notifications; bind them with the Bind*Delegate helpers.
    CDelegate<CFrameAnimation*, const Rect&>* BeforeChange = nullptr; // old screen rect
    CDelegate<CFrameAnimation*, const Rect&>* AfterChange = nullptr;  // new screen rect
    CDelegate<CFrameAnimation*>* Arrival = nullptr;
    CDelegate<CFrameAnimation*>* End = nullptr;
    CDelegate<CFrameAnimation*>* Movement = nullptr;

    // One frame step (the timer's handler).
    void Step();
    // Stops the timer where it is; the frame and position stay.
    void Stop();

private:
    void TakeAnim(const AnimData& anim);
    void ComputeStep();
    void UpdateFrame();

    Point m_position = UnsetPoint;
    Point m_target = UnsetPoint;
    Point m_step = UnsetPoint;
    Point m_hotspot = UnsetPoint;
    uint16_t m_moveLoops = 0;
    AnimData m_anim;
    AnimFrame m_frameImage;
    Rect m_screenRect;
    uint16_t m_loopsPlayed = 0;
    uint8_t m_frame = 0;
    CTimerTask* m_timer = nullptr;
    uint8_t m_flags = 0;
    bool* m_deleted = nullptr; // set while a step runs, so a notification may delete the player
};
