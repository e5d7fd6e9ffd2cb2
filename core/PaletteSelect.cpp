#include "core/Display.h"
#include "core/Drawing.h"
#include "core/PaletteList.h"
#include "core/PathMgr.h"
#include "core/ResourceLoads.h"

uint8_t CurrentPalette = 255;
uint8_t PaletteLock = 0;
PaletteData CurrentPaletteData;

bool LoadPaletteByIndex(uint8_t index, PaletteData& out)
{
    // An index past the list names no palette and loads nothing.
    if (index >= PaletteList.count)
        return false;
    return LoadPaletteRes(PathTable[kPathPalettes] + PaletteList.GetName(index), out);
}

void SelectPalette(uint8_t index)
{
    if (PaletteLock || index == 0xFE || index == CurrentPalette)
        return;
    CurrentPalette = index;
    LoadPaletteByIndex(index, CurrentPaletteData);
    // Until a first palette has loaded there are no triples to hand over.
    if (g_display && !CurrentPaletteData.IsEmpty() && CurrentPaletteData.size >= PaletteData::kSize)
        g_display->SetPalette(0, 256, reinterpret_cast<const PaletteEntry*>(CurrentPaletteData.data));
}
