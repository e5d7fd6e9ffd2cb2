#pragma once
// Value operations over resource sets that compute costs without touching their inputs.

#include <cstdint>

#include "world/ResourceSet.h"

class CHero;

CResourceSet ScaleResources(const CResourceSet& set, int32_t factor);   // × |factor|
// / |divisor|, truncated toward zero; a divisor of 0 gives the set unchanged.
CResourceSet DivideResources(const CResourceSet& set, int32_t divisor);
CResourceSet SubtractResources(const CResourceSet& set, const CResourceSet& other); // floored at 0
// The target becomes a copy of the source; a copy of it is returned.
CResourceSet AssignResources(CResourceSet& target, const CResourceSet& source);
// In place: × (104 − 4 × builder skill) / 100, and nothing at all once that factor is 20 or less.
CResourceSet& ApplyBuilderDiscount(CResourceSet& cost, const CHero& hero);
void ClearResources(CResourceSet& set);
