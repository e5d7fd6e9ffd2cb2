/*
 * Copies the screen canvas, has the whole window tree repainted through the window manager's
 * queue, and compares the result with the copy to bound what the full repaint changed. The copy is
 * taken after the optional delivery and before the invalidation.
 */
#include "ui/RepaintCheck.h"

#include "core/Canvas.h"
#include "core/Display.h"
#include "ui/WindowMgr.h"

Rect CRepaintCheck::Run(bool deliverQueued)
{
    CWindow* screen = CWindowMgr::GetScreenWnd();
    CCanvas* canvas = g_display ? g_display->GetScreenCanvas() : nullptr;
    if (!screen || !canvas || !canvas->HasPixels())
        return UnsetRect;
    // What is queued belongs to the state shown: without it a timer's change would count.
    if (deliverQueued)
        CWindowMgr::Pump();
    const Surface& surface = canvas->GetSurface();
    const Rect area = surface.extent;
    CCanvas before;
    if (!area.IsSet() || !before.Create(area.Width(), area.Height(), surface.format) || !before.HasPixels())
        return UnsetRect;
    before.BlitAt(Point(0, 0), *canvas, area);

    screen->Invalidate(UnsetRect, true);
    CWindowMgr::Pump();

    const Surface& kept = before.GetSurface();
    // The bounds start inverted, so a right still below 0 after the scan means nothing differed. A
    // single difference at x 3, y 5 in an area whose corner is (10, 20) gives (13, 25)-(13, 25).
    int32_t left = area.Width(), top = area.Height(), right = -1, bottom = -1;
    for (int32_t y = 0; y < area.Height(); ++y) {
        const uint8_t* now = surface.At(area.GetLeft(), area.GetTop() + y);
        const uint8_t* then = kept.At(0, y);
        for (int32_t x = 0; x < area.Width(); ++x) {
            if (now[x] == then[x])
                continue;
            left = x < left ? x : left;
            right = x > right ? x : right;
            top = y < top ? y : top;
            bottom = y;
        }
    }
    if (right < 0)
        return UnsetRect;
    return Rect(area.GetLeft() + left, area.GetTop() + top, area.GetLeft() + right, area.GetTop() + bottom);
}
