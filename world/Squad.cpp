/*
 * Models a squad as a unit count plus the front unit's remaining hit points, with every unit
 * behind it at the type's full hit points. Damage and totals are computed on that model in 64-bit
 * arithmetic. A per-battle record, which owns its missile, is created before a battle and freed
 * after it, and the squad's destructor frees it too.
 */
#include "world/Squad.h"

#include <new>

#include "world/Missile.h"
#include "core/Clamp.h"
#include "world/UnitType.h"

SquadBattleState::~SquadBattleState()
{
    delete missile;
}

void SquadBattleState::Clear()
{
    action = 0;
    targetCell = 0;
    targetSquad = nullptr;
    facing = 0;
    movePoints = 0;
    stanceBonus = 0;
    further = 0;
    delete missile;
    missile = nullptr;
}

void SquadBattleState::Assign(const SquadBattleState& other)
{
    if (this == &other)
        return;
    action = other.action;
    targetCell = other.targetCell;
    targetSquad = other.targetSquad;
    facing = other.facing;
    movePoints = other.movePoints;
    stanceBonus = other.stanceBonus;
    further = other.further;
    // An existing missile is overwritten in place; a new one is cloned only when this record has
    // none.
    if (other.missile) {
        if (missile)
            missile->CopyFrom(*other.missile);
        else
            missile = other.missile->Clone(); // stays null when out of memory
    } else {
        delete missile;
        missile = nullptr;
    }
}

CSquad::~CSquad()
{
    FreeBattleState();
}

bool CSquad::SetUnitType(CUnitType* type)
{
    if (!type)
        return false;
    m_unitType = type;
    strength = type->GetHitPoints();
    name = type->GetInternalName();
    return true;
}

void CSquad::AddUnits(int32_t n)
{
    // Widened first, so a large n cannot wrap before ClampCount limits the sum.
    count = ClampCount(int64_t(count) + n);
    if (m_unitType)
        strength = m_unitType->GetHitPoints();
}

void CSquad::TakeDamage(int32_t damage)
{
    const int64_t hp = m_unitType ? m_unitType->GetHitPoints() : 0;
    // Without a type, or with a zero-hit-point type, damage is ignored, which also keeps the
    // divisions below from dividing by zero.
    if (hp == 0)
        return;
    // Wide, so that neither the total nor the subtraction can wrap.
    int64_t total = count <= 1 ? int64_t(strength) : int64_t(count - 1) * hp + strength;
    // E.g. hp 10, count 3, strength 4: total 24. Damage 15 leaves 9, so units 0 and rest 9 become
    // 1 unit with strength 9. Damage 4 leaves 20, so 2 whole units with strength 10.
    int64_t remaining = total - damage;
    int64_t units = remaining / hp;
    int64_t rest = remaining % hp;
    if (rest > 0) {
        ++units;
        strength = int32_t(rest);
    } else {
        // Damage at or past the total truncates to units of zero or less, so the squad is left
        // with strength 0.
        strength = units > 0 ? int32_t(hp) : 0;
    }
    count = ClampCount(units);
}

int32_t CSquad::GetTotalHp() const
{
    // With a count of 0, this returns the strength that TakeDamage left, which is 0 after a wipe.
    if (count <= 1)
        return strength;
    const int64_t hp = m_unitType ? m_unitType->GetHitPoints() : 0;
    return ClampToInt32(int64_t(count - 1) * hp + strength);
}

bool CSquad::CreateBattleState()
{
    // Frees the old record first, so it is never leaked or shared.
    FreeBattleState();
    m_battleState = new (std::nothrow) SquadBattleState;
    return m_battleState != nullptr;
}

void CSquad::FreeBattleState()
{
    delete m_battleState;
    m_battleState = nullptr;
}
