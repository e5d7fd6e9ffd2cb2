#include "battlescreen/BattleNumberStrip.h"

#include <initializer_list>

#include "core/Canvas.h"
#include "core/CString.h"
#include "core/ResourceLoads.h"

namespace {

const char kFolder[] = "/Images/Battle/";

} // namespace

CBattleNumberStrip::CBattleNumberStrip()
{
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
    char name[] = "LNumBorderL";
    name[0] = side;
    LoadImageRes(CString(kFolder) + name, set.borderLeft);
    name[10] = 'R';
    LoadImageRes(CString(kFolder) + name, set.borderRight);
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

void CBattleNumberStrip::SetNumber(uint32_t number, CGrowArray<uint8_t>& digits)
{
    digits.SetSize(0);
    while (number != 0) {
        digits.Append(uint8_t(number % 10));
        number /= 10;
    }
}

int32_t CBattleNumberStrip::Width(const CGrowArray<uint8_t>& digits) const
{
    int32_t w = ImageWidth(m_left.borderLeft) + ImageWidth(m_left.borderRight);
    for (uint8_t d : digits)
        if (d < kDigits)
            w += ImageWidth(m_left.digits[d]);
    return w;
}

Rect CBattleNumberStrip::Area(const CGrowArray<uint8_t>& digits, int32_t x, int32_t y, bool leftHand) const
{
    const Set& set = leftHand ? m_left : m_right;
    Rect area = UnsetRect;
    // Each piece as DrawImage places it: its whole size, moved by its hotspot.
    auto add = [&](const ImageData& image) {
        if (image.IsEmpty())
            return;
        const ImageHeader& h = *image.header;
        Rect r(0, 0, h.Width() - 1, h.Height() - 1);
        r.Offset(x - h.HotspotX(), y - h.HotspotY());
        area.Union(r);
        x += h.Width();
    };
    add(set.borderLeft);
    for (int32_t i = digits.GetSize() - 1; i >= 0; --i)
        if (digits[i] < kDigits)
            add(set.digits[digits[i]]);
    add(set.borderRight);
    return area;
}

void CBattleNumberStrip::Draw(const CGrowArray<uint8_t>& digits, CCanvas& canvas, int32_t x, int32_t y,
                              bool leftHand) const
{
    const Set& set = leftHand ? m_left : m_right;
    canvas.DrawImage(x, y, set.borderLeft);
    x += ImageWidth(set.borderLeft);
    for (int32_t i = digits.GetSize() - 1; i >= 0; --i) {
        const uint8_t d = digits[i];
        if (d >= kDigits)
            continue;
        canvas.DrawImage(x, y, set.digits[d]);
        x += ImageWidth(set.digits[d]);
    }
    canvas.DrawImage(x, y, set.borderRight);
}
