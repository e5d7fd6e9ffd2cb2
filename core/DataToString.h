#pragma once
// A loaded text resource as one string: its bytes as they stand, lines and blanks kept.

#include "core/CString.h"
#include "core/RawData.h"

// Exactly the resource's bytes (its 16-bit size), never more; like every string it ends at
// a zero byte. A missing resource gives the empty string.
CString DataToString(const RawData& text);
