#pragma once
// How a failed assertion prints the program's own types. Included ahead of every test source
// (tests/CMakeLists.txt), so that googletest's printers see the same overloads everywhere.

#include <gtest/gtest-printers.h>

#include <ostream>
#include <string>

#include "core/CString.h"
#include "core/Point.h"
#include "core/Rect.h"

// As quoted text: code-page characters in UTF-8; control, unassigned and unseen bytes as \xNN.
void PrintTo(const CString& s, std::ostream* os);
// As (x, y) and (left, top, right, bottom); the unset coordinate as "unset".
void PrintTo(const Point& p, std::ostream* os);
void PrintTo(const Rect& r, std::ostream* os);

// googletest prints a C string compared with anything but a std::string as its address; one
// compared with a CString is text too, printed as the CString is.
namespace testing::internal {
template <>
class FormatForComparison<const char*, CString> {
public:
    static std::string Format(const char* value) { return value ? PrintToString(CString(value)) : "NULL"; }
};
template <>
class FormatForComparison<char*, CString> : public FormatForComparison<const char*, CString> {};
} // namespace testing::internal
