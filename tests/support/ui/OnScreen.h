#pragma once
// Where a window stands on the screen, in screen pixels: the one way tests find a window's
// rectangle and its middle there (taps go to the middle).

#include "ui/Window.h"

namespace TestSupport {

inline Rect OnScreen(const CWindow* w)
{
    const Rect& r = w->GetWindowRect();
    return w->ClientToScreen(Rect(0, 0, r.Width() - 1, r.Height() - 1));
}

inline Point ScreenMiddle(const CWindow& w)
{
    const Rect s = OnScreen(&w);
    return Point((s.GetLeft() + s.GetRight()) / 2, (s.GetTop() + s.GetBottom()) / 2);
}

} // namespace TestSupport
