#include "world/LocaleText.h"

namespace {
LocaleTextFunc g_localeTextProvider = nullptr;

bool IsFlag(char c)
{
    return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsLengthModifier(char c)
{
    return c == 'l' || c == 'h' || c == 'L' || c == 'q' || c == 'j' || c == 'z' || c == 't';
}

bool IsNumberConversion(char c)
{
    return c == 'd' || c == 'i' || c == 'u' || c == 'x' || c == 'X';
}

} // namespace

void SetLocaleTextProvider(LocaleTextFunc func)
{
    g_localeTextProvider = func;
}

void GetLocaleText(const CString& key, CString& out)
{
    // The translator answers every key itself (a key it does not know stands for itself), so
    // its answer is final: "Key=" in the locale gives the empty text.
    if (g_localeTextProvider && !key.IsEmpty())
        out = g_localeTextProvider(key);
    else
        out = key;
}

CString FormatLocale(const CString& format, const LocaleArg* args, int32_t count)
{
    CString result;
    const char* text = format.GetText();
    const int32_t length = format.GetLength();
    int32_t next = 0; // the next unused argument
    int32_t runStart = 0;
    for (int32_t i = 0; i < length; ++i) {
        if (text[i] != '%' || i + 1 >= length)
            continue;
        if (text[i + 1] == '%') {
            result.Append(text + runStart, i + 1 - runStart); // keeps one '%'
            runStart = i + 2;
            ++i;
            continue;
        }
        // Flags, a width of at most two digits, length modifiers, then the conversion.
        int32_t j = i + 1;
        char pattern[16];
        int32_t specLength = 0;
        pattern[specLength++] = '%';
        while (j < length && IsFlag(text[j]) && specLength < 8)
            pattern[specLength++] = text[j++];
        int32_t digits = 0;
        while (j < length && IsDigit(text[j]) && digits < 3) {
            pattern[specLength++] = text[j++];
            ++digits;
        }
        while (j < length && IsLengthModifier(text[j]))
            ++j; // every argument is 32-bit, whatever the text claims
        if (j >= length || digits > 2 || next >= count)
            continue;
        const char conversion = text[j];
        const LocaleArg& arg = args[next];
        CString piece;
        if (IsNumberConversion(conversion) && !arg.text) {
            pattern[specLength++] = conversion;
            pattern[specLength] = 0;
            piece.Format(pattern, int(arg.number));
        } else if (conversion == 's' && arg.text && specLength == 1) {
            piece = *arg.text;
        } else {
            continue;
        }
        result.Append(text + runStart, i - runStart);
        result.Append(piece);
        ++next;
        runStart = j + 1;
        i = j;
    }
    result.Append(text + runStart, length - runStart);
    return result;
}

CString LocaleFormat(const char* key, const LocaleArg& arg)
{
    CString format;
    GetLocaleText(CString(key), format);
    return FormatLocale(format, arg);
}

CString LocaleFormat(const char* key, const LocaleArg& first, const LocaleArg& second)
{
    CString format;
    GetLocaleText(CString(key), format);
    return FormatLocale(format, first, second);
}
