/*
 * Reads a drawable's state: its position scaled down to pixels, range-checked lookups into the
 * shared slot arrays, and the current frame's rectangle made inclusive.
 */
#include "battlescreen/BattleDrawable.h"

CBattleDrawable::CBattleDrawable(CBattleView* owner) : view(owner), anim(CString()) {}

// Stops any sound still playing so that it ends with the drawable.
CBattleDrawable::~CBattleDrawable() { sound.Stop(); }

Point CBattleDrawable::PixelPosition() const
{
    const Point& p = anim.GetPosition();
    if (!p.IsSet())
        return p;
    // Positions are kept in quarter pixels, and the shift divides by 4: x 41 becomes 10.
    return Point(p.GetX() >> 2, p.GetY() >> 2);
}

const AnimData* CBattleDrawable::Animation(uint32_t slot) const
{
    // Checks the kind's count and the array's real size, because a set whose load failed can be
    // shorter than the count.
    if (!anims || slot >= animCount || int32_t(slot) >= anims->GetSize())
        return nullptr;
    const AnimData& a = (*anims)[int32_t(slot)];
    return IsPlayableAnim(a) ? &a : nullptr;
}

const SoundData* CBattleDrawable::Sound(uint32_t slot) const
{
    if (!sounds || slot >= soundCount || int32_t(slot) >= sounds->GetSize())
        return nullptr;
    const SoundData& s = (*sounds)[int32_t(slot)];
    return s.IsEmpty() ? nullptr : &s;
}

Rect CBattleDrawable::FrameRect() const
{
    Rect r = anim.GetScreenRect();
    if (r.IsSet()) {
        // Turns the right and bottom edges from exclusive to inclusive: a frame 10 pixels wide at
        // x 0 gets right edge 9.
        r.SetRight(r.GetRight() - 1);
        r.SetBottom(r.GetBottom() - 1);
    }
    return r;
}
