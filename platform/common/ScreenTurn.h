#pragma once
// How the system turns its screen, as both back ends simulate it: the frame buffer is the
// native panel, which for orientations 1 and 4 lies a quarter turned against the screen's
// metrics.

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

} // namespace Plat
