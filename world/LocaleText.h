#pragma once
// Localized texts as the game logic asks for them. The application binds the UI manager's
// translator when it starts; until then a key stands for itself.

#include <cstdint>

#include "core/CString.h"

using LocaleTextFunc = CString (*)(const CString& key);

void SetLocaleTextProvider(LocaleTextFunc func); // null unbinds

// out = the translator's text of the key (which may be empty); the key itself when no
// translator is bound.
void GetLocaleText(const CString& key, CString& out);

// One argument of a localized format: a 32-bit number or a text.
struct LocaleArg {
    LocaleArg(int32_t value) : number(value) {}
    LocaleArg(const CString& value) : text(&value) {}

    int32_t number = 0;
    const CString* text = nullptr; // null for a number
};

// A localized text used as a printf-style format. Texts come from the content, so nothing
// is trusted: a number conversion (d, i, u, x, X with flags, a width up to 99 and any length
// modifier such as "l") is filled only when the next unused argument is a number, "%s" only
// when it is a text; a conversion that does not match stays as written and takes nothing.
// "%%" becomes "%"; any other '%' sequence stays as written.
// At most four arguments are used.
CString FormatLocale(const CString& format, const LocaleArg* args, int32_t count);
inline CString FormatLocale(const CString& format, const LocaleArg& arg)
{
    return FormatLocale(format, &arg, 1);
}
inline CString FormatLocale(const CString& format, const LocaleArg& first, const LocaleArg& second)
{
    const LocaleArg args[2] = {first, second};
    return FormatLocale(format, args, 2);
}

// The localized text of the key used as such a format.
CString LocaleFormat(const char* key, const LocaleArg& arg);
CString LocaleFormat(const char* key, const LocaleArg& first, const LocaleArg& second);

// A localized text that holds one "%s" for a name (FormatLocale with the name alone).
inline CString FormatWithName(const CString& format, const CString& name)
{
    return FormatLocale(format, LocaleArg(name));
}
