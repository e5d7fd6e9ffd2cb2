#include "ui/DrawItem.h"

#include "core/TextReader.h"

bool CDrawItem::SetSpaceAttribute(const CString& name, const CString& value)
{
    const bool h = name.CompareNoCase("hspace") == 0;
    if (!h && name.CompareNoCase("vspace") != 0)
        return false;
    // 12-bit sizes: only the low bits of the sum count, however large the number.
    const uint32_t add = 2 * uint32_t(ParseDecimal(value.GetText()));
    if (h && HasAreaWidth())
        SetArea(int32_t(uint32_t(GetAreaWidth()) + add), GetAreaHeight());
    else if (!h && HasAreaHeight())
        SetArea(GetAreaWidth(), int32_t(uint32_t(GetAreaHeight()) + add));
    Align();
    return true;
}
