// Arbitrary bytes as a format from data: formatted with one number and one text, and with the
// statistics' hero line (a text, then five numbers), the result must stay within the string
// limit and nothing may read past the arguments. The same bytes as a localized text go
// through the locale's narrower rules.

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/CheckedFormat.h"
#include "world/LocaleText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string format(reinterpret_cast<const char*>(data), size);
    const CString a = FormatChecked(format.c_str(), {int32_t(-12345), "text"});
    const CString b = FormatChecked(format.c_str(), {"text", int32_t(7)});
    const CString c = FormatChecked(format.c_str(), {});
    const CString hero = FormatChecked(format.c_str(), {"Sir Aldric", int32_t(5), int32_t(3), int32_t(1), int32_t(7),
                                                        int32_t(-2147483647 - 1)});
    if (a.GetLength() > CString::kFormatLimit || b.GetLength() > CString::kFormatLimit ||
        c.GetLength() > CString::kFormatLimit || hero.GetLength() > CString::kFormatLimit)
        __builtin_trap();
    const CString name("text");
    const LocaleArg args[2] = {LocaleArg(int32_t(-12345)), LocaleArg(name)};
    const CString localized(format.c_str());
    FormatLocale(localized, args, 2);
    FormatLocale(localized, args + 1, 1);
    FormatLocale(localized, args, 0);
    return 0;
}
