#pragma once
// The skin cache: every skin looked up by name, frame and button skins together, most
// recently used first; it owns them until CSkinMgr::Done. A name is loaded once per run, also
// when its folder holds nothing (the skin is then empty). Logs under "SKIN_MGR".

#include "core/CString.h"
#include "core/IndexedList.h"
#include "ui/Skin.h"

extern CIndexedList<CSkin*> SkinCache;

class CSkinMgr {
public:
    static bool Init(); // nothing to prepare
    // Deletes every cached skin, the last first, and empties the cache.
    static void Done();
};

// Makes an empty skin of one kind with its name; null when out of memory.
using SkinMaker = CSkin* (*)(const CString& name);

// The cached skin of that name (case does not count) asked for interface `id`, made with
// `maker` and loaded from its folder when the name is new. Null for an empty name, and for a
// name cached as a skin of another kind (which still moves to the front).
void* LookupSkin(const CString& name, int id, SkinMaker maker);

CWndFrameSkin* GetFrameSkin(const CString& name);
