#pragma once
// The pixels a picture covers when drawn at a point (inclusive): its whole size, moved by its
// hotspot, as the canvas places it. Unset for an empty picture or an unset point.

#include "core/ImageData.h"
#include "core/Point.h"
#include "core/Rect.h"

inline Rect BattleImageRect(const ImageData& image, const Point& at)
{
    if (image.IsEmpty() || !at.IsSet())
        return UnsetRect;
    const ImageHeader& h = *image.header;
    Rect r(0, 0, h.Width() - 1, h.Height() - 1);
    r.Offset(at.GetX() - h.HotspotX(), at.GetY() - h.HotspotY());
    return r;
}
