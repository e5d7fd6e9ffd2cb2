#include "core/PaletteListData.h"

CString PaletteListData::GetName(int i) const
{
    if (!names || i < 0 || i >= count)
        return CString();
    // CString ends the text at the first zero byte among the 16.
    return CString(reinterpret_cast<const char*>(names + i * kNameSize), kNameSize);
}
