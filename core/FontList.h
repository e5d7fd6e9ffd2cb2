#pragma once
// The fonts the program draws with, loaded once at start-up: "font", "smallnum" and
// "smallestnum" at indexes 0, 1 and 2. Emptied when the resource manager shuts down.

#include "core/FontData.h"
#include "core/IndexedList.h"

extern CIndexedList<FontData> FontList;
