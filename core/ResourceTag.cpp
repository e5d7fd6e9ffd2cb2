/*
 * Converts tags to and from text, packing at most four characters and unpacking until the first
 * zero byte.
 */
#include "core/ResourceTag.h"

ResourceTag TagFromString(const CString& text) { return MakeTag(text.GetText()); }

CString TagToString(ResourceTag tag)
{
    char text[4];
    int32_t n = 0;
    while (n < 4) {
        char c = static_cast<char>((tag >> (8 * n)) & 0xFF);
        if (c == 0)
            break;
        text[n++] = c;
    }
    return CString(text, n);
}
