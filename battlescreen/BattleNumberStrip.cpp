/*
 * Loads two sets of border and digit pictures, one per side, and turns a count into a digit list
 * whose first element is the least significant digit. Walk visits the pieces in drawing order:
 * left border, digits from the most significant down, right border. Walk drives both Draw and
 * Area, so the measured area always matches what is drawn. Width measures with the left-hand set
 * only.
 */
#include "battlescreen/BattleNumberStrip.h"

#include <initializer_list>

#include "battlescreen/BattleImageRect.h"
#include "core/Canvas.h"
#include "core/CString.h"
#include "core/ResourceLoads.h"

namespace {

const char kFolder[] = "/Images/Battle/";

} // namespace

CBattleNumberStrip::CBattleNumberStrip()
{
    // The side letter picks the picture names: 'L' loads the left-hand set and 'R' the right-hand
    // one.
    Load(m_left, 'L');
    Load(m_right, 'R');
}

CBattleNumberStrip::~CBattleNumberStrip()
{
    for (Set* set : {&m_left, &m_right}) {
        set->borderLeft.Clear();
        set->borderRight.Clear();
        for (ImageData& d : set->digits)
            d.Clear();
    }
}

void CBattleNumberStrip::Load(Set& set, char side)
{
    // Index 0 takes the side letter and index 10 is the last character, so the right border of the
    // 'R' set is "RNumBorderR".
    char name[] = "LNumBorderL";
    name[0] = side;
    LoadImageRes(CString(kFolder) + name, set.borderLeft);
    name[10] = 'R';
    LoadImageRes(CString(kFolder) + name, set.borderRight);
    // Index 4 takes the digit, giving "LNum0" through "LNum9" for the left-hand side.
    char digit[] = "LNum0";
    digit[0] = side;
    for (int32_t d = 0; d < kDigits; ++d) {
        digit[4] = char('0' + d);
        LoadImageRes(CString(kFolder) + digit, set.digits[d]);
    }
}

int32_t CBattleNumberStrip::ImageWidth(const ImageData& image)
{
    return image.IsEmpty() ? 0 : image.header->Width();
}

// For example, 305 gives {5, 0, 3} and 0 gives an empty list, so only the two borders are drawn.
void CBattleNumberStrip::SetNumber(uint32_t number, CGrowArray<uint8_t>& digits)
{
    digits.SetSize(0);
    while (number != 0) {
        digits.Append(uint8_t(number % 10));
        number /= 10;
    }
}

// Values of 10 or more are skipped here as in Walk, so they add no width.
int32_t CBattleNumberStrip::Width(const CGrowArray<uint8_t>& digits) const
{
    int32_t w = ImageWidth(m_left.borderLeft) + ImageWidth(m_left.borderRight);
    for (uint8_t d : digits)
        if (d < kDigits)
            w += ImageWidth(m_left.digits[d]);
    return w;
}

template <class Visit>
void CBattleNumberStrip::Walk(const CGrowArray<uint8_t>& digits, int32_t x, bool leftHand, Visit&& visit) const
{
    const Set& set = leftHand ? m_left : m_right;
    // Each piece moves x on by its picture's width, and a missing picture moves it by 0.
    auto piece = [&](const ImageData& image) {
        visit(image, x);
        x += ImageWidth(image);
    };
    piece(set.borderLeft);
    // The list starts with the least significant digit, so it is walked backwards.
    for (int32_t i = digits.GetSize() - 1; i >= 0; --i)
        if (digits[i] < kDigits)
            piece(set.digits[digits[i]]);
    piece(set.borderRight);
}

Rect CBattleNumberStrip::Area(const CGrowArray<uint8_t>& digits, int32_t x, int32_t y, bool leftHand) const
{
    Rect area = UnsetRect;
    Walk(digits, x, leftHand,
         [&](const ImageData& image, int32_t at) { area.Union(BattleImageRect(image, Point(at, y))); });
    return area;
}

void CBattleNumberStrip::Draw(const CGrowArray<uint8_t>& digits, CCanvas& canvas, int32_t x, int32_t y,
                              bool leftHand) const
{
    Walk(digits, x, leftHand, [&](const ImageData& image, int32_t at) { canvas.DrawImage(at, y, image); });
}
