#pragma once
// A window's own drawing taken apart from the screen, for tests that compare what one part of it
// leaves. Needs the display (an off-screen canvas).

#include <cstdint>
#include <vector>

#include "core/Canvas.h"
#include "core/Drawing.h"
#include "ui/Window.h"

namespace TestSupport {

// What draw(canvas, x, y) puts on a blank scratch canvas of the window's size, the client area's
// origin given as (x, y), pixel by pixel; empty when no canvas can be made.
template <class Draw> std::vector<uint8_t> DrawnPixels(const CWindow& w, Draw draw)
{
    const Rect& r = w.GetWindowRect();
    CCanvas scratch;
    if (!scratch.Create(r.Width(), r.Height(), DefaultPixelFormat) || !scratch.HasPixels())
        return {};
    scratch.FillRect(Rect(0, 0, r.Width() - 1, r.Height() - 1), 0);
    const Rect& c = w.GetClientRect();
    draw(scratch, c.IsSet() ? c.GetLeft() : 0, c.IsSet() ? c.GetTop() : 0);
    std::vector<uint8_t> pixels;
    for (int32_t y = 0; y < r.Height(); ++y)
        for (int32_t x = 0; x < r.Width(); ++x)
            pixels.push_back(*scratch.GetSurface().At(x, y));
    return pixels;
}

} // namespace TestSupport
