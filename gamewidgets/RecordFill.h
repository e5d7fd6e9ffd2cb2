#pragma once
// Fills the plain widgets from game records: a squad into an icon item, a resource set into an
// icon value list.

#include "widgets/IconItem.h"
#include "widgets/IconValueList.h"

class CSquad;
class CResourceSet;

// The unit type's icon facing left or right, the unit count and the pending recruits. A squad
// without a type shows no icon; no squad clears the icon and keeps the numbers.
void SetSquad(CIconItem& item, const CSquad* squad, bool faceLeft);

// One row per kind that both the running world (three kinds without one) and the set hold,
// with the kind's icon from "/Images/Icons/" and its amount.
void SetResources(CIconValueList& list, const CResourceSet& set, bool redraw);
