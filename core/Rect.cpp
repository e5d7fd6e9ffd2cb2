/*
 * Rectangle algebra on inclusive bounds: Union and Intersect update this rect in place, Subtract
 * builds its pieces from Intersect, and Touches tests overlap or adjacency.
 */
#include "core/Rect.h"

#include <algorithm>

void Rect::Union(const Rect& r)
{
    // An unset rect takes the other rect as it is, so the union of two unset rects stays unset.
    if (!IsSet()) {
        Copy(r);
        return;
    }
    if (!r.IsSet())
        return;
    Set(std::min(GetLeft(), r.GetLeft()), std::min(GetTop(), r.GetTop()), std::max(GetRight(), r.GetRight()),
        std::max(GetBottom(), r.GetBottom()));
}

void Rect::Intersect(const Rect& r)
{
    if (!IsSet())
        return;
    if (!r.IsSet()) {
        Unset();
        return;
    }
    int32_t left = std::max(GetLeft(), r.GetLeft());
    int32_t top = std::max(GetTop(), r.GetTop());
    int32_t right = std::min(GetRight(), r.GetRight());
    int32_t bottom = std::min(GetBottom(), r.GetBottom());
    // Example: columns 0..4 and 5..9 give left 5 and right 4, so there is no overlap and the
    // result is unset.
    if (right < left || bottom < top)
        Unset();
    else
        Set(left, top, right, bottom);
}

void Rect::Subtract(const Rect& r, Rect& left, Rect& right, Rect& top, Rect& bottom) const
{
    left.Unset();
    right.Unset();
    top.Unset();
    bottom.Unset();
    Rect in(*this);
    in.Intersect(r);
    if (!in.IsSet())
        return;
    // Example: 0..9 by 0..9 minus 3..5 by 3..5 gives a left strip of columns 0..2 and a right
    // strip of 6..9 over rows 3..5, a top band of rows 0..2 and a bottom band of 6..9.
    if (GetLeft() < in.GetLeft())
        left.Set(GetLeft(), in.GetTop(), in.GetLeft() - 1, in.GetBottom());
    if (in.GetRight() < GetRight())
        right.Set(in.GetRight() + 1, in.GetTop(), GetRight(), in.GetBottom());
    if (GetTop() < in.GetTop())
        top.Set(GetLeft(), GetTop(), GetRight(), in.GetTop() - 1);
    if (in.GetBottom() < GetBottom())
        bottom.Set(GetLeft(), in.GetBottom() + 1, GetRight(), GetBottom());
}

bool Rect::Touches(const Rect& r) const
{
    // A difference of -1 means adjacent edges, for example right 4 and left 5; -2 leaves a
    // one-pixel gap.
    return std::min(GetRight(), r.GetRight()) - std::max(GetLeft(), r.GetLeft()) >= -1 &&
           std::min(GetBottom(), r.GetBottom()) - std::max(GetTop(), r.GetTop()) >= -1;
}
