/*
 * Prints strings, points and rectangles for failed assertions: a string byte by byte through the
 * code page into escaped UTF-8, and coordinates with the unset value spelled out.
 */
#include "tests/support/Printers.h"

#include <cstdio>

#include "platform/Platform.h"

void PrintTo(const CString& s, std::ostream* os)
{
    *os << '"';
    for (int32_t i = 0; i < s.GetLength(); ++i) {
        const auto byte = static_cast<uint8_t>(s[i]);
        // The code point picks the UTF-8 length: below 0x80 one byte, below 0x800 two, otherwise
        // three; for example 0xE9 becomes C3 A9.
        const uint32_t c = Plat::CodePageToUnicode(byte);
        if (byte == '"' || byte == '\\') {
            *os << '\\' << char(byte);
        } else if (byte == '\n') {
            *os << "\\n";
        } else if (byte == '\t') {
            *os << "\\t";
        } else if (byte < 0x20 || byte == 0x7F || c == 0xFFFD || c == 0xA0 || c == 0xAD) {
            // Also the no-break space and the soft hyphen, which would look like a blank and nothing.
            char hex[5];
            // Five chars hold the four printed characters and the terminator, so byte 0x07 prints
            // as \x07.
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            *os << hex;
        } else if (c < 0x80) {
            *os << char(c);
        } else if (c < 0x800) {
            *os << char(0xC0 | (c >> 6)) << char(0x80 | (c & 0x3F));
        } else {
            *os << char(0xE0 | (c >> 12)) << char(0x80 | ((c >> 6) & 0x3F)) << char(0x80 | (c & 0x3F));
        }
    }
    *os << '"';
}

namespace {

void PrintCoord(int32_t v, std::ostream* os)
{
    // Coord::kUnset is printed by name, so an unset coordinate never shows as its raw value.
    if (v == Coord::kUnset)
        *os << "unset";
    else
        *os << v;
}

} // namespace

void PrintTo(const Point& p, std::ostream* os)
{
    *os << '(';
    PrintCoord(p.GetX(), os);
    *os << ", ";
    PrintCoord(p.GetY(), os);
    *os << ')';
}

void PrintTo(const Rect& r, std::ostream* os)
{
    const int32_t coords[] = {r.GetLeft(), r.GetTop(), r.GetRight(), r.GetBottom()};
    *os << '(';
    for (int i = 0; i < 4; ++i) {
        if (i)
            *os << ", ";
        PrintCoord(coords[i], os);
    }
    *os << ')';
}
