#pragma once
// A unit type's values as the unit panels show them: melee and ranged attack, hit points of
// one unit and move speed as numbers ("-" for a unit that cannot shoot), and the extras text
// or the localized "NoExtras" when it has none.

#include "core/CString.h"

class CUnitType;

struct UnitValueTexts {
    CString melee;
    CString ranged;
    CString hitPoints;
    CString moveSpeed;
    CString extras;
};

UnitValueTexts FormatUnitValues(const CUnitType& type);
