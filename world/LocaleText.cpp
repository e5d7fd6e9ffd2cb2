#include "world/LocaleText.h"

namespace {
LocaleTextFunc g_localeTextProvider = nullptr;
}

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

CString FormatWithName(const CString& format, const CString& name)
{
    CString result;
    const char* text = format.GetText();
    const int32_t length = format.GetLength();
    bool nameUsed = false;
    int32_t runStart = 0;
    for (int32_t i = 0; i < length; ++i) {
        if (text[i] != '%' || i + 1 >= length)
            continue;
        const char next = text[i + 1];
        if (next == '%') {
            result.Append(text + runStart, i + 1 - runStart); // keeps one '%'
            runStart = i + 2;
            ++i;
        } else if (next == 's' && !nameUsed) {
            result.Append(text + runStart, i - runStart);
            result.Append(name);
            nameUsed = true;
            runStart = i + 2;
            ++i;
        }
    }
    result.Append(text + runStart, length - runStart);
    return result;
}
