#include "ui/SkinMgr.h"

#include <new>

#include "core/Log.h"
#include "core/PathMgr.h"
#include "core/ResourceMgr.h"

CIndexedList<CSkin*> SkinCache;

namespace {

const char* const kTag = "SKIN_MGR";

CSkin* MakeFrameSkin(const CString& name) { return new (std::nothrow) CWndFrameSkin(name); }

} // namespace

bool CSkinMgr::Init() { return true; }

void CSkinMgr::Done()
{
    for (int32_t i = SkinCache.GetCount() - 1; i >= 0; --i) {
        delete SkinCache.GetAt(i);
        SkinCache.RemoveAt(i);
    }
}

void* LookupSkin(const CString& name, int id, SkinMaker maker)
{
    if (name.IsEmpty())
        return nullptr;
    for (int32_t i = 0; i < SkinCache.GetCount(); ++i) {
        CSkin* skin = SkinCache.GetAt(i);
        if (skin->Name.CompareNoCase(name.GetText()) != 0)
            continue;
        LogWrite(kTag, CString("Getting skin: ") + name);
        SkinCache.Move(i, 0);
        return skin->GetInterface(id);
    }
    LogWrite(kTag, CString("Loading skin: ") + name);
    CSkin* skin = maker(name);
    if (!skin)
        return nullptr;
    // Without room to save the current folder the skin's folder cannot be made current
    // either: nothing is loaded or kept, and a later lookup tries again.
    if (!CResourceMgr::PushCurrentDir()) {
        delete skin;
        return nullptr;
    }
    const bool full = name[0] == ':' || name[0] == '/';
    // A folder that does not exist leaves no folder current: the skin then finds nothing.
    CResourceMgr::SetCurrentDir(full ? name : PathTable[kPathSkin] + name);
    skin->Loaded = skin->Load() ? 1 : 0;
    CResourceMgr::PopCurrentDir();
    if (!SkinCache.InsertAt(skin, 0)) {
        delete skin;
        return nullptr;
    }
    return skin->GetInterface(id);
}

CWndFrameSkin* GetFrameSkin(const CString& name)
{
    return static_cast<CWndFrameSkin*>(LookupSkin(name, CWndFrameSkin::kInterfaceId, MakeFrameSkin));
}
