#pragma once
// Growable array of strings: slots are built as empty strings and keep their text when
// they come back into use within the capacity.

#include "core/CString.h"
#include "core/GrowArray.h"

using CStringArray = CGrowArray<CString>;
