#include "app/AppResources.h"

#include "core/Drawing.h"
#include "core/FontList.h"
#include "core/Log.h"
#include "core/PaletteList.h"
#include "core/PathMgr.h"
#include "core/ResourceLoads.h"

namespace {

const char* const kTag = "MAIN";

// One logged step: "Initializing NAME...", then "NAME initialization ok." or "... failed.",
// the loads' own lines one level deeper.
template <class Load>
bool Step(const char* name, Load load)
{
    LogWrite(kTag, CString("Initializing ") + name + "...");
    ++LogNesting;
    bool ok = load();
    --LogNesting;
    LogWrite(kTag, CString(name) + (ok ? " initialization ok." : " initialization failed."));
    return ok;
}

} // namespace

bool LoadPaletteListAndFonts()
{
    PaletteListData list;
    if (!Step("PaletteList", [&] { return LoadPaletteListRes(PathTable[kPathPalettes] + "pallist", list); }))
        return false;
    FontData fonts[3];
    const char* const names[3] = {"font", "smallnum", "smallestnum"};
    bool ok = Step("FontList", [&] {
        for (int i = 0; i < 3; ++i)
            if (!LoadFontRes(PathTable[kPathLocaleFonts] + names[i], fonts[i])) {
                LogWrite(kTag, CString("Font \"") + names[i] + "\" not found.");
                return false;
            }
        return true;
    });
    if (!ok)
        return false;
    PaletteList = list;
    FontList.RemoveAll();
    for (const FontData& f : fonts)
        if (!FontList.Append(f)) {
            FontList.RemoveAll();
            PaletteList = PaletteListData();
            return false;
        }
    return true;
}

void ReleasePaletteListAndFonts()
{
    FontList.RemoveAll();
    PaletteList = PaletteListData();
    CurrentPaletteData = PaletteData();
    CurrentPalette = 255;
}
