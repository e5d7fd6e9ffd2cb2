#pragma once
// The fixed folders of the resource tree, by slot: a resource is named by a slot's folder
// followed by a short name.

#include <cstdint>

#include "core/CString.h"

enum PathSlot : int32_t {
    kPathRoot = 0,
    kPathObjects,
    kPathObjectsBattle,
    kPathObjectsMap,
    kPathObjectsUnits,
    kPathRules,
    kPathRulesBattle,
    kPathRulesMap,
    kPathSkin,
    kPathImages,
    kPathImagesIcons,
    kPathImagesBtn,
    kPathImagesBattle,
    kPathImagesMap,
    kPathPalettes,
    kPathUI,
    kPathLocale,
    kPathLocaleFonts,
    kPathLocaleKeyboards,
    kPathAni,
    kPathScenarios,
    kPathSounds,
};

constexpr int32_t kPathSlots = 32; // the slots past kPathSounds stay empty

// Empty until CPathMgr::Init.
extern CString PathTable[kPathSlots];

class CPathMgr {
public:
    static bool Init();
    static bool Done();
};
