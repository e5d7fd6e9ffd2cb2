#pragma once
// The display mode the packs' UI descriptions support. Size tables are the "txt" resources
// directly inside the resource root, one size a line: "width height folder"; the folder is
// mapped over the root once its size is chosen.

#include <cstdint>

#include "core/CString.h"
#include "core/Display.h" // ScreenModeAvailable
#include "core/IndexedList.h"

struct UiModeEntry {
    uint16_t width = 0;
    uint16_t height = 0;
    CString folder; // without a leading "/"
};

using UiModeTable = CIndexedList<UiModeEntry>;

// Reads one size-table line within its bounds. False (entry untouched) for a line without
// width, height and folder, with a number that is not all digits or does not fit 16 bits,
// or with a size above 2047, which display modes cannot hold.
bool ParseUiModeLine(const CString& line, UiModeEntry& out);
// Appends the entries of every size table, in listing and line order.
void BuildUiModeTable(UiModeTable& table);
// The first entry of that size, -1 when none.
int32_t FindUiMode(const UiModeTable& table, int32_t width, int32_t height);
// Picks the display mode, key layout, root folder mapping and UI description set; the
// "GraphError" box and false when no mode of the display is supported.
bool ChooseScreenMode();
