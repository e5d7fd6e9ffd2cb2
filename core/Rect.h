#pragma once
// Rectangles of 12-bit packed coordinates (see Point.h), bounds inclusive: a rect from
// left to right covers right - left + 1 columns. A rect is set when none of its four
// coordinates is unset. In rectangle algebra a rect that is not set has no area; where a
// rect is an optional argument, the unset rect means "no restriction" (the whole thing).

#include <algorithm>
#include <cstdint>

#include "core/Point.h"

class Rect {
public:
    constexpr Rect() = default; // unset
    constexpr Rect(int32_t left, int32_t top, int32_t right, int32_t bottom)
        : m_left(Coord::Write(0, left)), m_top(Coord::Write(0, top)),
          m_right(Coord::Write(0, right)), m_bottom(Coord::Write(0, bottom))
    {
    }

    constexpr int32_t GetLeft() const { return Coord::Read(m_left); }
    constexpr int32_t GetTop() const { return Coord::Read(m_top); }
    constexpr int32_t GetRight() const { return Coord::Read(m_right); }
    constexpr int32_t GetBottom() const { return Coord::Read(m_bottom); }
    constexpr void SetLeft(int32_t v) { m_left = Coord::Write(m_left, v); }
    constexpr void SetTop(int32_t v) { m_top = Coord::Write(m_top, v); }
    constexpr void SetRight(int32_t v) { m_right = Coord::Write(m_right, v); }
    constexpr void SetBottom(int32_t v) { m_bottom = Coord::Write(m_bottom, v); }

    // The packed words in the order left, top, right, bottom, upper bits included.
    constexpr uint16_t Raw(int i) const { return i == 0 ? m_left : i == 1 ? m_top : i == 2 ? m_right : m_bottom; }
    constexpr void SetRaw(int i, uint16_t word)
    {
        (i == 0 ? m_left : i == 1 ? m_top : i == 2 ? m_right : m_bottom) = word;
    }

    constexpr void Unset()
    {
        Set(Coord::kUnset, Coord::kUnset, Coord::kUnset, Coord::kUnset);
    }
    constexpr void Set(int32_t left, int32_t top, int32_t right, int32_t bottom)
    {
        SetLeft(left);
        SetTop(top);
        SetRight(right);
        SetBottom(bottom);
    }
    constexpr void Copy(const Rect& r) { Set(r.GetLeft(), r.GetTop(), r.GetRight(), r.GetBottom()); }

    constexpr int32_t Width() const { return GetRight() - GetLeft() + 1; }
    constexpr int32_t Height() const { return GetBottom() - GetTop() + 1; }
    constexpr bool IsSet() const
    {
        return !Coord::IsUnset(m_left) && !Coord::IsUnset(m_top) && !Coord::IsUnset(m_right) &&
               !Coord::IsUnset(m_bottom);
    }

    // A set rect moves (12-bit wrap); one that is not set stays as it is.
    constexpr void Offset(int32_t dx, int32_t dy)
    {
        if (!IsSet())
            return;
        Set(GetLeft() + dx, GetTop() + dy, GetRight() + dx, GetBottom() + dy);
    }
    constexpr void OffsetByPoint(const Point& p) { Offset(p.GetX(), p.GetY()); }
    constexpr void MoveToOrigin() { Offset(-GetLeft(), -GetTop()); }
    constexpr Rect OffsetNeg(const Point& p) const
    {
        Rect r(*this);
        r.Offset(-p.GetX(), -p.GetY());
        return r;
    }
    constexpr Point TopLeft() const { return Point(GetLeft(), GetTop()); }
    constexpr bool ContainsPoint(const Point& p) const
    {
        return GetLeft() <= p.GetX() && p.GetX() <= GetRight() && GetTop() <= p.GetY() &&
               p.GetY() <= GetBottom();
    }
    constexpr bool ContainsXY(int32_t x, int32_t y) const
    {
        return GetLeft() <= x && x <= GetRight() && GetTop() <= y && y <= GetBottom();
    }
    // Grows left and top by r's left and top, right and bottom by r's right and bottom.
    constexpr void Inflate(const Rect& r)
    {
        Set(GetLeft() - r.GetLeft(), GetTop() - r.GetTop(), GetRight() + r.GetRight(),
            GetBottom() + r.GetBottom());
    }
    // Shrinks left and top by r's left and top, right and bottom by r's right and bottom.
    constexpr void Deflate(const Rect& r)
    {
        Set(GetLeft() + r.GetLeft(), GetTop() + r.GetTop(), GetRight() - r.GetRight(),
            GetBottom() - r.GetBottom());
    }

    // The bounding rect of both; a rect that is not set takes no part.
    void Union(const Rect& r);
    // The common part; not set when either is not set or they do not overlap.
    void Intersect(const Rect& r);
    // Whether the common part is set, without making it. A rect of no columns or rows (right
    // left of left) overlaps nothing, as its intersection is not set.
    constexpr bool Overlaps(const Rect& r) const
    {
        return IsSet() && r.IsSet() && std::max(GetLeft(), r.GetLeft()) <= std::min(GetRight(), r.GetRight()) &&
               std::max(GetTop(), r.GetTop()) <= std::min(GetBottom(), r.GetBottom());
    }
    // This rect minus r as up to four pieces: side strips over the rows of the overlap,
    // top and bottom bands over the full width. All four are unset when they do not overlap.
    void Subtract(const Rect& r, Rect& left, Rect& right, Rect& top, Rect& bottom) const;
    // Overlapping, sharing an edge or only a corner; a gap of one pixel separates.
    bool Touches(const Rect& r) const;

    // Equal coordinates; the upper bits of the words do not take part.
    friend constexpr bool operator==(const Rect& a, const Rect& b)
    {
        return a.GetLeft() == b.GetLeft() && a.GetTop() == b.GetTop() && a.GetRight() == b.GetRight() &&
               a.GetBottom() == b.GetBottom();
    }

private:
    uint16_t m_left = Coord::kUnsetBits;
    uint16_t m_top = Coord::kUnsetBits;
    uint16_t m_right = Coord::kUnsetBits;
    uint16_t m_bottom = Coord::kUnsetBits;
};

static_assert(sizeof(Rect) == 8);

inline constexpr Rect UnsetRect{};
