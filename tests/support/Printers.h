#pragma once
// How a failed assertion prints the program's own types. Included ahead of every test source
// (tests/CMakeLists.txt), so that googletest's printers see the same overloads everywhere.

#include <ostream>

#include "core/CString.h"
#include "core/Point.h"
#include "core/Rect.h"

// As quoted text: code-page characters in UTF-8, control and unassigned bytes as \xNN.
void PrintTo(const CString& s, std::ostream* os);
// As (x, y) and (left, top, right, bottom); the unset coordinate as "unset".
void PrintTo(const Point& p, std::ostream* os);
void PrintTo(const Rect& r, std::ostream* os);
