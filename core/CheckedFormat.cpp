#include "core/CheckedFormat.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int32_t kMaxField = 64;

bool IsFlag(char c) { return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0'; }

// Appends at most what still fits under the limit.
void Put(CString& out, const char* text, int32_t length)
{
    const int32_t room = CString::kFormatLimit - out.GetLength();
    if (room > 0)
        out.Append(text, length < room ? length : room);
}

} // namespace

CString FormatChecked(const char* format, std::initializer_list<FormatArg> args)
{
    return FormatChecked(format, args.begin(), int32_t(args.size()));
}

CString FormatChecked(const char* format, const FormatArg* args, int32_t count)
{
    CString out;
    if (!format)
        return out;
    int32_t next = 0;
    const char* p = format;
    while (*p) {
        if (*p != '%') {
            const char* run = p;
            while (*p && *p != '%')
                ++p;
            Put(out, run, int32_t(p - run));
            continue;
        }
        if (p[1] == '%') {
            Put(out, "%", 1);
            p += 2;
            continue;
        }
        // One directive: %[flags][width][.precision][length]conversion.
        const char* start = p++;
        char pattern[16];
        int32_t n = 0;
        pattern[n++] = '%';
        bool plain = true; // nothing this formatter cannot honour
        while (IsFlag(*p)) {
            if (n < 8)
                pattern[n++] = *p;
            ++p;
        }
        int32_t width = 0, precision = -1;
        while (*p >= '0' && *p <= '9') {
            width = width * 10 + (*p - '0');
            if (width > kMaxField)
                plain = false, width = kMaxField;
            ++p;
        }
        if (*p == '*')
            plain = false, ++p;
        if (*p == '.') {
            ++p;
            precision = 0;
            while (*p >= '0' && *p <= '9') {
                precision = precision * 10 + (*p - '0');
                if (precision > kMaxField)
                    plain = false, precision = kMaxField;
                ++p;
            }
            if (*p == '*')
                plain = false, ++p;
        }
        while (*p == 'l' || *p == 'h')
            ++p;
        const char conv = *p;
        if (conv)
            ++p;
        const bool integer = conv && std::strchr("diuxXoc", conv);
        const bool text = conv == 's';
        if (!plain || next >= count || !(integer || text) || args[next].isText != text) {
            Put(out, start, int32_t(p - start));
            continue;
        }
        const FormatArg& arg = args[next++];
        if (width > 0)
            n += std::snprintf(pattern + n, sizeof(pattern) - size_t(n), "%d", int(width));
        if (precision >= 0)
            n += std::snprintf(pattern + n, sizeof(pattern) - size_t(n), ".%d", int(precision));
        char buffer[CString::kFormatLimit + 1];
        int written;
        if (text) {
            pattern[n++] = 's';
            pattern[n] = 0;
            written = std::snprintf(buffer, sizeof(buffer), pattern, arg.text);
        } else {
            if (conv != 'c')
                pattern[n++] = 'l';
            pattern[n++] = conv;
            pattern[n] = 0;
            if (conv == 'c')
                written = std::snprintf(buffer, sizeof(buffer), pattern, int(arg.number));
            else if (conv == 'd' || conv == 'i')
                written = std::snprintf(buffer, sizeof(buffer), pattern, arg.number);
            else // the system's numbers are 32-bit: -1 is "ffffffff" on every host
                written = std::snprintf(buffer, sizeof(buffer), pattern,
                                        static_cast<unsigned long>(static_cast<uint32_t>(arg.number)));
        }
        if (written > 0)
            Put(out, buffer, written < int(sizeof(buffer)) ? written : int(sizeof(buffer)) - 1);
    }
    return out;
}
