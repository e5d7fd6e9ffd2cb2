/*
 * Wraps loaded bytes in a TextData; text keeps pointing at the caller's buffer.
 */
#include "core/TextData.h"

bool MakeTextData(const uint8_t* data, uint16_t size, TextData& out)
{
    out.text = data;
    out.size = size;
    return out.lines.Split(CString(reinterpret_cast<const char*>(data), size));
}
