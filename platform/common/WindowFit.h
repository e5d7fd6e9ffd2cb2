#pragma once
// Where a desktop window shows the program's upright picture: as large as the window holds it
// with its shape kept, centred, black bars on the two sides it does not fill. The window has
// the size the program asked for unless something outside (a window manager, a maximise)
// chose another; drawing and the pointer both go through this one rectangle, so that a click
// lands on what is drawn under it at any size.

#include <cstdint>

#include "platform/common/ScreenTurn.h"

namespace Plat {

struct PictureRect {
    int x = 0; // the picture's top left pixel in the window
    int y = 0;
    int width = 0; // empty for an empty window or picture
    int height = 0;
};

inline PictureRect FitPicture(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight)
{
    PictureRect r;
    if (windowWidth <= 0 || windowHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0)
        return r;
    // The full width where the picture's height then fits, else the full height.
    const int64_t heightAtFullWidth = int64_t(pictureHeight) * windowWidth / pictureWidth;
    if (heightAtFullWidth <= windowHeight) {
        r.width = windowWidth;
        r.height = static_cast<int>(heightAtFullWidth);
    } else {
        r.width = static_cast<int>(int64_t(pictureWidth) * windowHeight / pictureHeight);
        r.height = windowHeight;
    }
    r.x = (windowWidth - r.width) / 2;
    r.y = (windowHeight - r.height) / 2;
    return r;
}

// The picture pixel (*px, *py) under the window point (wx, wy), the nearest edge pixel for a
// point in the bars; false for such a point (or an empty rectangle).
inline bool WindowToPicture(const PictureRect& r, int pictureWidth, int pictureHeight, int wx, int wy, int* px,
                            int* py)
{
    if (r.width <= 0 || r.height <= 0) {
        *px = *py = 0;
        return false;
    }
    const int64_t dx = int64_t(wx) - r.x, dy = int64_t(wy) - r.y;
    const bool inside = dx >= 0 && dy >= 0 && dx < r.width && dy < r.height;
    auto scaled = [](int64_t d, int64_t span, int size) {
        if (d < 0)
            return 0;
        const int64_t p = d * size / span;
        return static_cast<int>(p < size ? p : size - 1);
    };
    *px = scaled(dx, r.width, pictureWidth);
    *py = scaled(dy, r.height, pictureHeight);
    return inside;
}

// The screen point the system reports for a click at (wx, wy) of a windowWidth by windowHeight
// window showing the picture upright: the picture laid on the panelWidth by panelHeight panel
// turned by `picture`, the system's own orientation `system` (see PictureToShown). False for a
// click in the bars, the point then at the picture's nearest edge.
inline bool WindowToScreen(int windowWidth, int windowHeight, int picture, int system, int panelWidth, int panelHeight,
                           int wx, int wy, int* sx, int* sy)
{
    const int pictureWidth = QuarterTurned(picture) ? panelHeight : panelWidth;
    const int pictureHeight = QuarterTurned(picture) ? panelWidth : panelHeight;
    const PictureRect r = FitPicture(windowWidth, windowHeight, pictureWidth, pictureHeight);
    int px, py;
    const bool inside = WindowToPicture(r, pictureWidth, pictureHeight, wx, wy, &px, &py);
    PictureToShown(picture, system, panelWidth, panelHeight, px, py, sx, sy);
    return inside;
}

} // namespace Plat
