#pragma once
// A squad's unit count drawn beside it: a border piece, the digits most significant first,
// a border piece. One strip object holds the pictures of both sides' sets; each squad keeps
// its own digit list and width.

#include <cstdint>

#include "core/GrowArray.h"
#include "core/ImageData.h"
#include "core/Rect.h"

class CCanvas;

class CBattleNumberStrip {
public:
    static constexpr int32_t kDigits = 10;

    CBattleNumberStrip(); // a missing picture stays empty
    ~CBattleNumberStrip();
    CBattleNumberStrip(const CBattleNumberStrip&) = delete;
    CBattleNumberStrip& operator=(const CBattleNumberStrip&) = delete;

    // The decimal digits, least significant first; none for 0.
    static void SetNumber(uint32_t number, CGrowArray<uint8_t>& digits);
    // Measured with the left-hand set whichever set is drawn.
    int32_t Width(const CGrowArray<uint8_t>& digits) const;
    void Draw(const CGrowArray<uint8_t>& digits, CCanvas& canvas, int32_t x, int32_t y, bool leftHand) const;
    // The pixels Draw covers with these arguments (inclusive); unset when it draws nothing.
    Rect Area(const CGrowArray<uint8_t>& digits, int32_t x, int32_t y, bool leftHand) const;

private:
    struct Set {
        ImageData borderLeft;
        ImageData borderRight;
        ImageData digits[kDigits];
    };
    static void Load(Set& set, char side);
    static int32_t ImageWidth(const ImageData& image);
    // Calls visit(image, x) for each piece in drawing order, x where it goes.
    template <class Visit>
    void Walk(const CGrowArray<uint8_t>& digits, int32_t x, bool leftHand, Visit&& visit) const;

    Set m_left;  // the attacker's, drawn left of the squad
    Set m_right; // the defender's, drawn right of it
};
