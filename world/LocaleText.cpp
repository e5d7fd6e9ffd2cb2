#include "world/LocaleText.h"

#include <cstdint>

#include "core/CheckedFormat.h"

namespace {

LocaleTextFunc g_localeTextProvider = nullptr;

// Localized texts allow less than data formats: widths up to 99, no precision, a bare "%s",
// numbers of 32 bits whatever length the text claims, and no limit on the length.
constexpr FormatRules kLocaleRules = {.maxField = 99,
                                      .precision = false,
                                      .textFields = false,
                                      .integers = "diuxX",
                                      .lengths = "lhLqjzt",
                                      .percentRestarts = true,
                                      .limit = INT32_MAX};

constexpr int32_t kMaxLocaleArgs = 4;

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
    FormatArg converted[kMaxLocaleArgs] = {0, 0, 0, 0};
    const int32_t n = count < 0 ? 0 : count < kMaxLocaleArgs ? count : kMaxLocaleArgs;
    for (int32_t i = 0; i < n; ++i)
        converted[i] = args[i].text ? FormatArg(*args[i].text) : FormatArg(args[i].number);
    return FormatChecked(format.GetText(), converted, n, kLocaleRules);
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
