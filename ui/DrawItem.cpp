#include "ui/DrawItem.h"

#include "core/TextReader.h"

bool CDrawItem::SetSpaceAttribute(const CString& name, const CString& value)
{
    const bool h = name.CompareNoCase("hspace") == 0;
    if (!h && name.CompareNoCase("vspace") != 0)
        return false;
    // A margin from the text never wraps the 12-bit area: a wrapped width would let a line
    // hold far more than it shows, so the sum stays within 0..2047.
    const int64_t add = 2 * int64_t(ParseDecimal(value.GetText()));
    auto widened = [add](int32_t area) {
        const int64_t sum = area + add;
        return int32_t(sum < 0 ? 0 : sum > Coord::kMax ? Coord::kMax : sum);
    };
    if (h && HasAreaWidth())
        SetArea(widened(GetAreaWidth()), GetAreaHeight());
    else if (!h && HasAreaHeight())
        SetArea(GetAreaWidth(), widened(GetAreaHeight()));
    Align();
    return true;
}
