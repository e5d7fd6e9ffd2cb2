/*
 * Holds the loaded fonts; an index past the list gets a static empty font.
 */
#include "core/FontList.h"

CIndexedList<FontData> FontList;

const FontData& SelectFont(int32_t index)
{
    static const FontData kNoFont;
    const int32_t i = index & 0xFF;
    return i < FontList.GetCount() ? FontList.GetAt(i) : kNoFont;
}
