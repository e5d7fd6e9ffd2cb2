#pragma once
// A tap through the device's queue, for drivers of the whole program (each message takes a
// frame, so the tap lands on whatever is on top when its turn comes).

#include "platform/Platform.h"
#include "platform/headless/Headless.h"
#include "tests/support/ui/OnScreen.h"

namespace TestSupport {

inline void QueueTapAt(Point p)
{
    Plat::HeadlessPost(Plat::kMsgPenDown, p.GetX(), p.GetY());
    Plat::HeadlessPost(Plat::kMsgPenUp, p.GetX(), p.GetY());
}

} // namespace TestSupport
