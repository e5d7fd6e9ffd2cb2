// Localized texts: the key stands for itself without a translator, and a text used as a
// format takes exactly one name.

#include <gtest/gtest.h>

#include "world/LocaleText.h"

namespace {

// As the UI's translator: a key it does not know stands for itself, an empty text is a text.
CString Translate(const CString& key)
{
    if (key == "Known")
        return CString("Translated");
    if (key == "Blank")
        return CString();
    return key;
}

} // namespace

TEST(LocaleText, KeysStandForThemselvesUntilTranslated)
{
    CString out("old");
    GetLocaleText(CString("Known"), out);
    EXPECT_STREQ(out.GetText(), "Known");
    SetLocaleTextProvider(Translate);
    GetLocaleText(CString("Known"), out);
    EXPECT_STREQ(out.GetText(), "Translated");
    GetLocaleText(CString("Missing"), out);
    EXPECT_STREQ(out.GetText(), "Missing");
    GetLocaleText(CString("Blank"), out); // the translator's answer is final
    EXPECT_STREQ(out.GetText(), "");
    SetLocaleTextProvider(nullptr);
}

TEST(LocaleText, FormatTakesOnlyTheOneName)
{
    struct Case {
        const char* format;
        const char* result;
    };
    const Case cases[] = {
        {"Castle of %s built", "Castle of Eastmarch built"},
        {"%s", "Eastmarch"},
        {"%s and %s", "Eastmarch and %s"},
        {"%d%% of %s %n", "%d% of Eastmarch %n"},
        {"no name", "no name"},
        {"ends in %", "ends in %"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(FormatWithName(CString(c.format), CString("Eastmarch")).GetText(), c.result) << c.format;
}

TEST(LocaleText, FormatFillsOnlyConversionsThatMatchTheirArguments)
{
    struct Case {
        const char* format;
        const char* result;
    };
    const CString name("Bert");
    const LocaleArg args[2] = {LocaleArg(int32_t(-40)), LocaleArg(name)};
    const Case cases[] = {
        {"%ld gold from %s", "-40 gold from Bert"},
        {"%d and %+ld", "-40 and %+ld"},           // one number argument only
        {"%s took %ld", "%s took -40"},            // a text conversion waits for a text
        {"%5d|%-3i|%x", "  -40|%-3i|%x"},
        {"%lld %hd %n %*d %100d", "-40 %hd %n %*d %100d"},
        {"100%% sure, %s", "100% sure, %s"},       // the next argument is the number
        {"%d%% of %s", "-40% of Bert"},
        {"%d %5s %s", "-40 %5s Bert"},
        {"trailing %", "trailing %"},
        {"50 % %d", "50 % -40"},     // a '%' cuts a directive short and starts anew
        {"%.2d %x", "%.2d ffffffd8"}, // no precision; numbers are 32-bit
    };
    for (const Case& c : cases)
        EXPECT_STREQ(FormatLocale(CString(c.format), args, 2).GetText(), c.result) << c.format;
}
