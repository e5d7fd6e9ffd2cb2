#pragma once
// Screen coordinates: a signed 12-bit value (-2048..2047) in the low bits of a 16-bit word.
// The upper 4 bits of a word belong to whoever packed it there and survive every write of
// the coordinate; 0x800 (-2048) in the low bits marks a coordinate that is not set.
// Arithmetic on coordinates wraps within the 12 bits.

#include <cstdint>

namespace Coord {

constexpr int32_t kUnset = -2048;
constexpr int32_t kMax = 2047; // the largest coordinate, and so the largest size
constexpr uint16_t kUnsetBits = 0x800;

// Sign-extends the low 12 bits.
constexpr int32_t Read(uint16_t word)
{
    return int32_t(int16_t(uint16_t(word << 4))) >> 4;
}

// The word with its low 12 bits replaced by the value (wrapped), its upper 4 kept.
constexpr uint16_t Write(uint16_t word, int32_t value)
{
    return uint16_t((word & 0xF000u) | (uint32_t(value) & 0x0FFFu));
}

constexpr bool IsUnset(uint16_t word) { return (word & 0x0FFFu) == kUnsetBits; }

} // namespace Coord

class Point {
public:
    constexpr Point() = default; // (0, 0)
    constexpr Point(int32_t x, int32_t y) : m_x(Coord::Write(0, x)), m_y(Coord::Write(0, y)) {}

    constexpr int32_t GetX() const { return Coord::Read(m_x); }
    constexpr int32_t GetY() const { return Coord::Read(m_y); }
    constexpr void SetX(int32_t x) { m_x = Coord::Write(m_x, x); }
    constexpr void SetY(int32_t y) { m_y = Coord::Write(m_y, y); }

    // The packed words, upper bits included.
    constexpr uint16_t RawX() const { return m_x; }
    constexpr uint16_t RawY() const { return m_y; }
    constexpr void SetRawX(uint16_t word) { m_x = word; }
    constexpr void SetRawY(uint16_t word) { m_y = word; }

    constexpr void Set(int32_t x, int32_t y) { SetX(x); SetY(y); }
    constexpr void Add(const Point& p) { Offset(p.GetX(), p.GetY()); }
    constexpr void Subtract(const Point& p) { Offset(-p.GetX(), -p.GetY()); }
    constexpr void Offset(int32_t dx, int32_t dy) { SetX(GetX() + dx); SetY(GetY() + dy); }
    constexpr Point Negate() const
    {
        Point p(*this);
        p.Set(-GetX(), -GetY());
        return p;
    }
    // Arithmetic shift of both coordinates; shifts above 31 count as 31.
    constexpr void ShiftRight(uint32_t n)
    {
        if (n > 31)
            n = 31;
        SetX(GetX() >> n);
        SetY(GetY() >> n);
    }
    // Each coordinate divided by n on its own, truncated toward zero; n = 0 changes nothing.
    constexpr void Divide(int32_t n)
    {
        if (n == 0)
            return;
        SetX(GetX() / n);
        SetY(GetY() / n);
    }
    constexpr bool Equals(const Point& p) const { return GetX() == p.GetX() && GetY() == p.GetY(); }
    constexpr bool IsSet() const { return !Coord::IsUnset(m_x) && !Coord::IsUnset(m_y); }
    constexpr bool IsZero() const { return GetX() == 0 && GetY() == 0; }

    // Equal coordinates; the upper bits of the words do not take part.
    friend constexpr bool operator==(const Point& a, const Point& b)
    {
        return a.GetX() == b.GetX() && a.GetY() == b.GetY();
    }

private:
    uint16_t m_x = 0;
    uint16_t m_y = 0;
};

static_assert(sizeof(Point) == 4);

inline constexpr Point UnsetPoint{Coord::kUnset, Coord::kUnset};
