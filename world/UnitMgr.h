#pragma once
// The unit database: every unit type of the resource tree, loaded once when the game data
// starts and kept, at fixed addresses, until it ends.

#include <cstdint>

#include "core/CString.h"

class CUnitType;

class CUnitMgr {
public:
    static constexpr int32_t kMaxTypes = 255;

    // Loads every folder under "/Objects/Units/" (types that fail are left out), then the
    // bonuses of every type.
    static void Load();
    static void Release();

    // First type whose internal name matches, ignoring the case of ASCII letters.
    static CUnitType* FindByName(const CString& name);
    static CUnitType* FindByName(const char* name);

    // Loads folderPath + name + "/descr" and "/unit" into a new type appended to the list.
    static bool LoadUnit(const CString& folderPath, const CString& name);

    static int32_t GetCount();
    static CUnitType* GetAt(int32_t i);
};
