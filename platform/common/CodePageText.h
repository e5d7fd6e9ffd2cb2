#pragma once
// Code-page text as the UTF-8 string the back ends show or print.

#include <cstring>
#include <string>

#include "platform/Platform.h"

namespace Plat {

inline std::string CodePageToUtf8String(const char* text)
{
    // Every code-page byte takes at most three bytes in UTF-8.
    std::string out(std::strlen(text ? text : "") * 3 + 1, '\0');
    out.resize(CodePageToUtf8(text, out.data(), out.size()));
    return out;
}

} // namespace Plat
