#pragma once
// A tap through the device's queue, for drivers of the whole program (each message takes a
// frame, so the tap lands on whatever is on top when its turn comes).

#include "platform/Platform.h"
#include "platform/headless/Headless.h"
#include "ui/Window.h"

namespace TestSupport {

// The middle of a window, in screen pixels.
inline Point ScreenMiddle(const CWindow& w)
{
    const Rect& r = w.GetWindowRect();
    const Rect s = w.ClientToScreen(Rect(0, 0, r.Width() - 1, r.Height() - 1));
    return Point((s.GetLeft() + s.GetRight()) / 2, (s.GetTop() + s.GetBottom()) / 2);
}

inline void QueueTapAt(Point p)
{
    Plat::HeadlessPost(Plat::kMsgPenDown, p.GetX(), p.GetY());
    Plat::HeadlessPost(Plat::kMsgPenUp, p.GetX(), p.GetY());
}

} // namespace TestSupport
