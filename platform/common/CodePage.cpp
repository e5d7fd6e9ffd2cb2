/*
 * Converts between Unicode and the single-byte code page. Bytes below 0x80 and from 0xA0 up stand
 * for the code point of the same value, and only 0x80..0x9F go through a 32-entry table.
 * CodePageToUtf8 runs each byte through CodePageToUnicode and encodes the result. NextUtf8 goes
 * the other way, decoding one UTF-8 character per call.
 */
#include <cstring>

#include "platform/Platform.h"

namespace Plat {

namespace {
// Bytes 0x80..0x9F of Windows-1252; 0 marks the five bytes with no character.
const uint16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};
} // namespace

bool UnicodeToCodePage(uint32_t codePoint, uint8_t* byte)
{
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
        *byte = static_cast<uint8_t>(codePoint);
        return true;
    }
    // Linear search of the table; a zero entry marks a byte with no character, so it is never
    // matched.
    for (int i = 0; i < 32; ++i) {
        if (kHighControls[i] != 0 && kHighControls[i] == codePoint) {
            *byte = static_cast<uint8_t>(0x80 + i);
            return true;
        }
    }
    return false;
}

uint32_t CodePageToUnicode(uint8_t byte)
{
    if (byte < 0x80 || byte >= 0xA0)
        return byte;
    uint16_t c = kHighControls[byte - 0x80];
    // A byte whose table entry is zero comes back as U+FFFD.
    return c ? c : 0xFFFD;
}

size_t CodePageToUtf8(const char* text, char* out, size_t size)
{
    if (!out || size == 0)
        return 0;
    size_t n = 0;
    // Null text is read as empty, which gives an empty, terminated result.
    for (const char* p = text ? text : ""; *p; ++p) {
        uint32_t c = CodePageToUnicode(static_cast<uint8_t>(*p));
        char buf[3];
        size_t len;
        // CodePageToUnicode never returns more than 0xFFFD, so three UTF-8 bytes always suffice.
        if (c < 0x80) {
            buf[0] = static_cast<char>(c);
            len = 1;
        } else if (c < 0x800) {
            buf[0] = static_cast<char>(0xC0 | (c >> 6));
            buf[1] = static_cast<char>(0x80 | (c & 0x3F));
            len = 2;
        } else {
            buf[0] = static_cast<char>(0xE0 | (c >> 12));
            buf[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            buf[2] = static_cast<char>(0x80 | (c & 0x3F));
            len = 3;
        }
        // Using >= keeps one byte free for the terminator. A character that does not fit whole
        // stops the conversion, so a sequence is never split. Example: "a" then 0xE9 with size 3:
        // 'a' gives n=1, then 1+2=3 >= 3 breaks, and the result is "a" with 1 returned.
        if (n + len >= size)
            break;
        std::memcpy(out + n, buf, len);
        n += len;
    }
    out[n] = '\0';
    return n;
}

uint32_t NextUtf8(const char** text)
{
    // The lead byte's high bits give the number of continuation bytes and are masked off, keeping
    // the payload bits. At the terminator it returns 0 and still steps past it.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(*text);
    uint32_t c = *p++;
    int more = 0;
    if (c < 0x80)
        more = 0;
    else if ((c & 0xE0) == 0xC0)
        c &= 0x1F, more = 1;
    else if ((c & 0xF0) == 0xE0)
        c &= 0x0F, more = 2;
    else if ((c & 0xF8) == 0xF0)
        c &= 0x07, more = 3;
    else {
        *text = reinterpret_cast<const char*>(p);
        return 0xFFFD;
    }
    for (int i = 0; i < more; ++i) {
        // A byte that is not a continuation, the terminator included, ends the character without
        // being consumed, so *text points at it. Example: C3 A9 gives (0x03<<6)|0x29 = 0xE9.
        if ((*p & 0xC0) != 0x80) {
            *text = reinterpret_cast<const char*>(p);
            return 0xFFFD;
        }
        c = (c << 6) | (*p++ & 0x3F);
    }
    *text = reinterpret_cast<const char*>(p);
    return c;
}

} // namespace Plat
