/*
 * Saves palette indices on a fixed stack of eight entries, around screens that install their own
 * colours.
 */
#include "ui/PaletteStack.h"

#include "core/Display.h"
#include "core/Drawing.h"

PaletteStackData PaletteStack;

bool PushPalette()
{
    if (PaletteStack.count >= PaletteStackData::kDepth)
        return false;
    PaletteLock = 1;
    // Stores at count, then increments it. After eight pushes, count is 8 and every further push
    // is refused.
    PaletteStack.entries[PaletteStack.count++] = CurrentPalette;
    return true;
}

void UsePalette(const PaletteData& palette)
{
    if (g_display && !palette.IsEmpty() && palette.size >= PaletteData::kSize)
        g_display->SetPalette(0, 256, reinterpret_cast<const PaletteEntry*>(palette.data));
}

bool PopPalette()
{
    if (PaletteStack.count == 0)
        return false;
    CurrentPalette = 255;
    // Decrements first, so the top entry, at count - 1, is read.
    SelectPalette(PaletteStack.entries[--PaletteStack.count]);
    return true;
}
