#pragma once
// printf-style formatting of formats that come from data (UI descriptions, texts): only the
// arguments actually passed are substituted, each by a conversion of its own kind; every
// other conversion (another kind, one past the arguments, "*" widths, floating point, "%n")
// is copied as written. So a format can never read an argument that is not there.
//
// Integer arguments take d, i, u, x, X, o and c (with an optional "l", "h" or "hh"); string
// arguments take s. Flags, width and precision are honoured up to 64. "%%" is one "%". The
// result holds at most CString::kFormatLimit characters.

#include <cstdint>
#include <initializer_list>

#include "core/CString.h"

struct FormatArg {
    FormatArg(int32_t n) : isText(false), number(n) {}
    FormatArg(long n) : isText(false), number(n) {}
    FormatArg(const char* s) : isText(true), text(s ? s : "") {}
    FormatArg(const CString& s) : isText(true), text(s.c_str()) {}

    bool isText;
    long number = 0;
    const char* text = "";
};

// What a family of formats may hold. The defaults are the rules above; a caller whose texts
// allow less narrows them, and every directive outside its rules stays as written.
struct FormatRules {
    int32_t maxField = 64;               // widest width (and precision) honoured
    bool precision = true;               // false: a directive with a precision is not filled
    bool textFields = true;              // false: only a bare "%s" (after length modifiers) takes a text
    const char* integers = "diuxXoc";    // the conversions that take a number
    const char* lengths = "lh";          // length modifiers passed over
    bool percentRestarts = false;        // a '%' where the conversion should be starts anew
    int32_t limit = CString::kFormatLimit; // characters produced at most
};

CString FormatChecked(const char* format, std::initializer_list<FormatArg> args);
CString FormatChecked(const char* format, const FormatArg* args, int32_t count);
CString FormatChecked(const char* format, const FormatArg* args, int32_t count, const FormatRules& rules);
