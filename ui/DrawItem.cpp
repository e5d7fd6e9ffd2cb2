#include "ui/DrawItem.h"

#include <cstdlib>

bool CDrawItem::SetSpaceAttribute(const CString& name, const CString& value)
{
    const bool h = name.CompareNoCase("hspace") == 0;
    if (!h && name.CompareNoCase("vspace") != 0)
        return false;
    const int32_t add = 2 * int32_t(std::strtol(value.GetText(), nullptr, 10));
    if (h && HasAreaWidth())
        SetArea(GetAreaWidth() + add, GetAreaHeight());
    else if (!h && HasAreaHeight())
        SetArea(GetAreaWidth(), GetAreaHeight() + add);
    Align();
    return true;
}
