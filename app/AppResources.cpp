/*
 * Loads the palette list and the three fonts into locals first, and copies them into the globals
 * only once every load has succeeded. The release step stops sounds before it clears those
 * globals.
 */
#include "app/AppResources.h"

#include "core/Drawing.h"
#include "core/FontList.h"
#include "core/PaletteList.h"
#include "core/PathMgr.h"
#include "core/ResourceLoads.h"
#include "core/SoundMgr.h"

// Silent on failure: the core's start-up reports the failed application start-up.
bool LoadPaletteListAndFonts()
{
    PaletteListData list;
    if (!LoadPaletteListRes(PathTable[kPathPalettes] + "pallist", list))
        return false;
    FontData fonts[3];
    const char* const names[3] = {"font", "smallnum", "smallestnum"};
    for (int i = 0; i < 3; ++i)
        if (!LoadFontRes(PathTable[kPathLocaleFonts] + names[i], fonts[i]))
            return false;
    PaletteList = list;
    FontList.RemoveAll();
    for (const FontData& f : fonts)
        if (!FontList.Append(f)) {
            // If the list refuses a font, both globals are emptied, so FontList never holds only
            // some of the fonts.
            FontList.RemoveAll();
            PaletteList = PaletteListData();
            return false;
        }
    return true;
}

void ReleasePaletteListAndFonts()
{
    CSoundMgr::StopAll();
    FontList.RemoveAll();
    PaletteList = PaletteListData();
    CurrentPaletteData = PaletteData();
    CurrentPalette = 255;
}
