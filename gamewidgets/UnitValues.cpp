/*
 * Turns a unit type's combat values into the texts the unit panels show, one string per value; a
 * missing ranged attack and empty extras get fixed replacement texts.
 */
#include "gamewidgets/UnitValues.h"

#include "ui/UIMgr.h"
#include "world/UnitType.h"

namespace {

CString Number(int32_t value)
{
    CString text;
    // The value is widened to long so that it matches the %ld conversion.
    text.Format("%ld", long(value));
    return text;
}

} // namespace

UnitValueTexts FormatUnitValues(const CUnitType& type)
{
    UnitValueTexts out;
    out.melee = Number(type.GetMeleeAttack());
    out.ranged = type.GetRangedAttack() != 0 ? Number(type.GetRangedAttack()) : CString("-");
    out.hitPoints = Number(type.GetHitPoints());
    out.moveSpeed = Number(type.GetMoveSpeed());
    out.extras = type.extrasText.IsEmpty() ? CUIMgr::Translate("NoExtras") : type.extrasText;
    return out;
}
