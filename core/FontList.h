#pragma once
// The fonts the program draws with, loaded once at start-up: "font", "smallnum" and
// "smallestnum" at indexes 0, 1 and 2. Emptied when the resource manager shuts down.

#include <cstdint>

#include "core/FontData.h"
#include "core/IndexedList.h"

extern CIndexedList<FontData> FontList;

// Entry `index` of the list (only its low 8 bits count), made the list's current one. An
// index past the list gives an empty font, which draws and measures nothing.
const FontData& SelectFont(int32_t index);
