/*
 * Copies a squad into an icon item and a resource set into an icon value list.
 */
#include "gamewidgets/RecordFill.h"

#include <algorithm>

#include "core/PathMgr.h"
#include "core/ResourceMgr.h"
#include "world/ResourceSet.h"
#include "world/Squad.h"
#include "world/UnitType.h"

void SetSquad(CIconItem& item, const CSquad* squad, bool faceLeft)
{
    const CUnitType* type = squad ? squad->GetUnitType() : nullptr;
    // An empty name goes to the item when there is no squad or the squad has no type.
    item.SetUnitIcon(type ? type->GetInternalName() : CString(), faceLeft);
    if (squad) {
        item.SetTopNumber(squad->count);
        item.SetBottomNumber(squad->recruits);
    }
}

void SetResources(CIconValueList& list, const CResourceSet& set, bool redraw)
{
    list.Clear(true);
    // Example: no world bound and a set of five kinds give three rows at most.
    int32_t n = ResourceWorld::IsBound() ? ResourceWorld::Count() : 3;
    n = std::min(n, set.GetSize());
    const bool pushed = CResourceMgr::PushCurrentDir();
    // The icon folder is entered only if the current one could be saved, and restored the same
    // way.
    if (pushed)
        CResourceMgr::SetCurrentDir(PathTable[kPathImagesIcons]);
    for (int32_t i = 0; i < n; ++i) {
        const int32_t amount = set[i];
        // Without kShowAll, kinds at zero or below get no row; kPlural adds "s" to the kind's key
        // to name its icon.
        if (!(list.flags & CIconValueList::kShowAll) && amount <= 0)
            continue;
        CString icon = CResourceSet::KeyName(int16_t(i));
        if (list.flags & CIconValueList::kPlural)
            icon += "s";
        list.AddNumberRow(icon, amount, false);
    }
    if (pushed)
        CResourceMgr::PopCurrentDir();
    // Layout runs even when no row was added after the clear.
    list.Layout();
    if (redraw)
        list.Invalidate(UnsetRect, true);
}
