/*
 * Walks the format once, copying literal runs and "%%" straight through and parsing each directive
 * into a small printf pattern of its own. A directive is filled only when the rules allow all of
 * its parts and the next argument has the matching kind; otherwise its characters are copied as
 * written. Filled directives go through snprintf into a bounded buffer. Every append goes through
 * Put, so the output never grows past rules.limit.
 */
#include "core/CheckedFormat.h"

#include <cstdio>
#include <cstring>

namespace {

bool IsFlag(char c) { return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0'; }

// Appends at most what still fits under the limit.
void Put(CString& out, const char* text, int32_t length, int32_t limit)
{
    // room is zero or negative once the limit is reached, and then nothing is appended. For
    // example, with limit 10 and 8 characters already out, appending 5 adds only 2.
    const int32_t room = limit - out.GetLength();
    if (room > 0)
        out.Append(text, length < room ? length : room);
}

// Reads a field of digits; a value above the rules' widest field leaves the directive alone.
int32_t ReadField(const char*& p, int32_t maxField, bool& plain)
{
    int32_t value = 0;
    while (*p >= '0' && *p <= '9') {
        value = value * 10 + (*p - '0');
        // Digits are still consumed after the clamp so that p ends past the whole field. For
        // example, "%999d" with maxField 64 reads 64 and marks the directive unfillable, so it is
        // copied as written.
        if (value > maxField)
            plain = false, value = maxField;
        ++p;
    }
    return value;
}

} // namespace

CString FormatChecked(const char* format, std::initializer_list<FormatArg> args)
{
    return FormatChecked(format, args.begin(), int32_t(args.size()));
}

CString FormatChecked(const char* format, const FormatArg* args, int32_t count)
{
    return FormatChecked(format, args, count, FormatRules());
}

CString FormatChecked(const char* format, const FormatArg* args, int32_t count, const FormatRules& rules)
{
    CString out;
    // A null format yields an empty string.
    if (!format)
        return out;
    int32_t next = 0;
    const char* p = format;
    while (*p) {
        if (*p != '%') {
            const char* run = p;
            while (*p && *p != '%')
                ++p;
            Put(out, run, int32_t(p - run), rules.limit);
            continue;
        }
        if (p[1] == '%') {
            Put(out, "%", 1, rules.limit);
            p += 2;
            continue;
        }
        // One directive: %[flags][width][.precision][length]conversion.
        const char* start = p++;
        // Holds '%', at most seven flags, the width and precision digits, an optional 'l', the
        // conversion and the terminator.
        char pattern[16];
        int32_t n = 0;
        pattern[n++] = '%';
        bool plain = true; // nothing these rules cannot honour
        while (IsFlag(*p)) {
            // Flags past the seventh are consumed but not kept in the pattern.
            if (n < 8)
                pattern[n++] = *p;
            ++p;
        }
        const int32_t width = ReadField(p, rules.maxField, plain);
        // A '*' width would read an extra argument, so the directive is left unfilled.
        if (*p == '*')
            plain = false, ++p;
        int32_t precision = -1;
        if (*p == '.') {
            ++p;
            // When the rules forbid precision, any directive with a '.' stays unfilled.
            plain = plain && rules.precision;
            precision = ReadField(p, rules.maxField, plain);
            if (*p == '*')
                plain = false, ++p;
        }
        // Length modifiers are skipped and never copied; the pattern later gets its own 'l' to
        // match the long argument.
        while (*p && std::strchr(rules.lengths, *p))
            ++p;
        const char conv = *p;
        if (conv == '%' && rules.percentRestarts) {
            // Copies everything before this '%' and loops with p still on it, so the '%' starts a
            // new directive or a "%%".
            Put(out, start, int32_t(p - start), rules.limit);
            continue;
        }
        // At the end of the string p stays on the terminator, so the outer loop stops.
        if (conv)
            ++p;
        const bool integer = conv && std::strchr(rules.integers, conv);
        const bool text = conv == 's';
        // n == 1 means no flag was kept; a bare "%s" is appended directly.
        const bool bare = n == 1 && width == 0 && precision < 0;
        if (text && !bare && !rules.textFields)
            plain = false;
        // A skipped directive does not consume an argument. For example, with args {5}, "%s %d"
        // copies "%s" and fills "%d" with 5.
        if (!plain || next >= count || !(integer || text) || args[next].isText != text) {
            Put(out, start, int32_t(p - start), rules.limit);
            continue;
        }
        const FormatArg& arg = args[next++];
        if (text && bare) {
            // Bypasses the buffer, so a long text can fill the output up to the limit.
            Put(out, arg.text, int32_t(std::strlen(arg.text)), rules.limit);
            continue;
        }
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
            // 'c' takes an int; the other conversions get 'l' because the number is a long.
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
        // snprintf returns the length it wanted, which can exceed the buffer, so only the part
        // actually written is appended; a negative result appends nothing.
        if (written > 0)
            Put(out, buffer, written < int(sizeof(buffer)) ? written : int(sizeof(buffer)) - 1, rules.limit);
    }
    return out;
}
