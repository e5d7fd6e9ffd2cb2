/*
 * Keeps every unit type in a single file-local list of owned pointers, filled by Load in the order
 * the resource directory lists the unit folders. Load reads each folder's description and texts
 * first. It then reads each type's bonus file in a second pass, since bonus lines name other types
 * through FindByName, which sees only listed types. Release and the list's destructor both delete
 * the types, and lookups by name or index return pointers into the list.
 */
#include "world/UnitMgr.h"

#include <cstddef>
#include <new>

#include "core/GrowArray.h"
#include "core/ResourceMgr.h"
#include "core/StringList.h"
#include "world/UnitType.h"

namespace {
const char* const kUnitFolder = "/Objects/Units/";
// The types in load order, owned; whatever is still listed when the program ends goes too.
struct UnitTypeList : CGrowArray<CUnitType*> {
    ~UnitTypeList() override
    {
        for (int32_t i = GetSize() - 1; i >= 0; --i)
            delete (*this)[i];
    }
};
UnitTypeList g_unitTypes;
} // namespace

void CUnitMgr::Load()
{
    // Types from an earlier load are deleted here, so pointers obtained before this call must not
    // be used afterwards.
    Release();
    CStringList names;
    CResourceMgr::ListDir(CString(kUnitFolder), CString(), kTagDirectory, names);
    const CString folder(kUnitFolder);
    // Folders past kMaxTypes (255 types) are not read.
    for (int32_t i = 0; i < names.GetCount() && g_unitTypes.GetSize() < kMaxTypes; ++i)
        LoadUnit(folder, names.GetAt(i));
    for (CUnitType* type : g_unitTypes)
        type->ReadBonuses(folder + type->GetInternalName() + "/bonus");
}

void CUnitMgr::Release()
{
    for (int32_t i = g_unitTypes.GetSize() - 1; i >= 0; --i)
        delete g_unitTypes[i];
    // Emptying the list after deleting keeps the destructor from deleting the same types again.
    g_unitTypes.SetSize(0);
}

CUnitType* CUnitMgr::FindByName(const CString& name)
{
    return FindByName(name.GetText());
}

CUnitType* CUnitMgr::FindByName(const char* name)
{
    if (!name)
        return nullptr;
    // The search is linear, and when two names differ only in case, the one loaded first wins.
    for (CUnitType* type : g_unitTypes)
        if (type->GetInternalName().CompareNoCase(name) == 0)
            return type;
    return nullptr;
}

bool CUnitMgr::LoadUnit(const CString& folderPath, const CString& name)
{
    if (g_unitTypes.GetSize() >= kMaxTypes)
        return false;
    CUnitType* type = new (std::nothrow) CUnitType;
    if (!type)
        return false;
    type->internalName = name;
    const CString base = folderPath + name;
    if (!type->ReadDescr(base + "/descr")) {
        delete type;
        return false;
    }
    type->ReadStrings(base + "/unit");
    // A type that cannot be appended is deleted here, because nothing else owns it.
    if (g_unitTypes.Append(type) < 0) {
        delete type;
        return false;
    }
    return true;
}

int32_t CUnitMgr::GetCount()
{
    return g_unitTypes.GetSize();
}

CUnitType* CUnitMgr::GetAt(int32_t i)
{
    // Out-of-range indexes give null rather than failing.
    return (i >= 0 && i < g_unitTypes.GetSize()) ? g_unitTypes[i] : nullptr;
}
