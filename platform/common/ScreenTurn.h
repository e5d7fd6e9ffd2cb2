#pragma once
// How the system turns its screen, as both back ends simulate it: the frame buffer is the
// native panel, which for orientations 1 and 4 lies a quarter turned against the screen's
// metrics.

#include "platform/Platform.h"

namespace Plat {

inline bool QuarterTurned(int orientation) { return orientation == 1 || orientation == 4; }

// The panel pixel (*px, *py) the system shows at (x, y) of its cx by cy screen: the turn a
// stylus point takes back to the panel, so that a tap lands on what is shown there.
inline void ShownToPanel(int orientation, int cx, int cy, int x, int y, int* px, int* py)
{
    switch (orientation) {
    case 1:
        *px = y;
        *py = cx - x - 1;
        break;
    case 2:
        *px = cx - x - 1;
        *py = cy - y - 1;
        break;
    case 4:
        *px = cy - y - 1;
        *py = x;
        break;
    default:
        *px = x;
        *py = y;
        break;
    }
}

// The inverse: where the cx by cy screen shows the panel pixel (px, py). A quarter turn is
// undone by the quarter turn the other way, on the panel's size.
inline void PanelToShown(int orientation, int cx, int cy, int px, int py, int* x, int* y)
{
    const int back = orientation == 1 ? 4 : orientation == 4 ? 1 : orientation;
    const bool quarter = QuarterTurned(orientation);
    ShownToPanel(back, quarter ? cy : cx, quarter ? cx : cy, px, py, x, y);
}

// A point (x, y) of the program's picture, laid on the panel turned by `picture` (as
// SetPictureOrientation tells), as the system reports it with its own orientation `system`:
// where a stylus touches the picture's point. The panel is panelWidth by panelHeight.
inline void PictureToShown(int picture, int system, int panelWidth, int panelHeight, int x, int y, int* sx, int* sy)
{
    int px, py;
    ShownToPanel(picture, QuarterTurned(picture) ? panelHeight : panelWidth,
                 QuarterTurned(picture) ? panelWidth : panelHeight, x, y, &px, &py);
    PanelToShown(system, QuarterTurned(system) ? panelHeight : panelWidth, QuarterTurned(system) ? panelWidth : panelHeight,
                 px, py, sx, sy);
}

// The hardware arrow that points on the panel the way `arrow` points in the picture laid on it
// turned by `picture`: the button a player presses for that way with the picture upright.
inline int PictureArrowToPanel(int picture, int arrow)
{
    int dx = 0, dy = 0;
    switch (arrow) {
    case kKeyLeft: dx = -1; break;
    case kKeyRight: dx = 1; break;
    case kKeyUp: dy = -1; break;
    case kKeyDown: dy = 1; break;
    default: return arrow;
    }
    int cx, cy, tx, ty;
    ShownToPanel(picture, 3, 3, 1, 1, &cx, &cy);
    ShownToPanel(picture, 3, 3, 1 + dx, 1 + dy, &tx, &ty);
    return tx < cx ? kKeyLeft : tx > cx ? kKeyRight : ty < cy ? kKeyUp : kKeyDown;
}

} // namespace Plat
