#pragma once
// A drawable item playing an animation ("ani") frame by frame on its own timer. Created
// stopped: its owner starts it with SyncTimer. A play-once animation stops on its last frame,
// paused, and reports its end.

#include <cstdint>

#include "core/AnimData.h"
#include "ui/AnimItemBase.h"

class CTimerTask;

class CAnimItem : public CAnimItemBase {
public:
    static constexpr int kInterfaceId = kIdAnimItem;

    // Aligned left and top, size unset, stopped on frame 0; then SetAnimation with
    // notification (or SetAnimationData with the record).
    CAnimItem(const CString& name, int32_t areaWidth, int32_t areaHeight);
    CAnimItem(const AnimData& anim, int32_t areaWidth, int32_t areaHeight);
    ~CAnimItem() override;

    void* GetInterface(int id) override;
    // An empty name rewinds and gives false. A name not found (or an animation the item cannot
    // step through) keeps the animation held before. A running item restarts the animation
    // from frame 0 at its rate; a stopped one stays stopped. True when an animation is held.
    bool SetAnimation(const CString& name, bool notify);
    bool SetAnimationData(const AnimData& anim, bool notify);

    void SyncTimer() override;
    // Stops on frame 0 (the frame rect is not refreshed) and reports the change.
    void Rewind() override;
    void Resume() override;
    void Pause() override;
    void Draw(CCanvas& canvas, int32_t x, int32_t y) override;
    bool SetAttribute(const CString& name, const CString& value) override;

    // One frame step (the timer's handler).
    void Step();

    const AnimData& GetAnim() const { return m_anim; }
    const Rect& GetFrameRect() const { return m_frameRect; }
    uint8_t GetCurrentFrame() const { return m_frame; }
    CTimerTask* GetTimer() const { return m_timer; }
    bool IsRunning() const;

    // Owned; invoked with the item when a play-once animation reaches its last frame.
    CDelegate<CAnimItem*>* EndDelegate = nullptr;

private:
    void Init();
    bool Take(const AnimData* anim, bool notify);

    Rect m_frameRect;
    AnimFrame m_frameImage;
    AnimData m_anim;
    uint8_t m_frame = 0;
    CTimerTask* m_timer = nullptr;
    bool* m_deleted = nullptr; // set while a step runs, so a notification may delete the item
};
