/*
 * Builds a string from a text resource's bytes, cut to CString::kMaxLength, or an empty string
 * when none.
 */
#include "core/DataToString.h"

CString DataToString(const RawData& text)
{
    if (text.IsEmpty() || text.size == 0)
        return CString();
    const uint32_t size = text.size < uint32_t(CString::kMaxLength) ? text.size : uint32_t(CString::kMaxLength);
    return CString(reinterpret_cast<const char*>(text.data), int32_t(size));
}
