/*
 * Fills the slot table with the folder strings in enum order, so each slot from kPathRoot to
 * kPathSounds holds its folder; Done has nothing to release.
 */
#include "core/PathMgr.h"

CString PathTable[kPathSlots];

bool CPathMgr::Init()
{
    static const char* const kFolders[] = {
        "",
        "/Objects/",
        "/Objects/Battle/",
        "/Objects/Map/",
        "/Objects/Units/",
        "/Rules/",
        "/Rules/Battle/",
        "/Rules/Map/",
        "/Skin/",
        "/Images/",
        "/Images/Icons/",
        "/Images/Btn/",
        "/Images/Battle/",
        "/Images/Map/",
        "/Palettes/",
        "/UI/",
        "/Locale/",
        "/Locale/Fonts/",
        "/Locale/Keyboards/",
        "/Ani/",
        "/Scenarios/",
        "/Sounds/",
    };
    // The build fails if the folder list and the enum differ in length, which would otherwise
    // shift every slot's folder.
    static_assert(sizeof(kFolders) / sizeof(kFolders[0]) == kPathSounds + 1);
    for (int32_t i = 0; i <= kPathSounds; ++i)
        PathTable[i] = kFolders[i];
    return true;
}

bool CPathMgr::Done()
{
    return true;
}
