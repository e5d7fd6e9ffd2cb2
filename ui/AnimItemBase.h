#pragma once
// A drawable item whose picture changes by itself: it tells its owner through the change
// notification, and it can be started, stopped, paused and resumed.

#include "core/Delegate.h"
#include "ui/DrawItem.h"

class CAnimItemBase : public CDrawItem {
public:
    static constexpr int kInterfaceId = kIdAnimItemBase;

    using CDrawItem::CDrawItem;
    ~CAnimItemBase() override { ReleaseDelegate(ChangeDelegate); }

    void* GetInterface(int id) override
    {
        return id == kInterfaceId || id == CDrawItem::kInterfaceId || id == CLayoutItem::kInterfaceId ? this
                                                                                                       : nullptr;
    }
    virtual void SyncTimer() {} // start (or keep playing) at the animation's own rate
    virtual void Rewind() {}    // stop on frame 0
    virtual void Resume() {}
    virtual void Pause() {}

    // Owned; invoked with the item each time its picture changes.
    CDelegate<CAnimItemBase*>* ChangeDelegate = nullptr;
};
