/*
 * Keeps an army's squads as owned pointers in a growable array: each squad it adds is a fresh one
 * made here, and each one it removes is deleted. NewSquadLike copies the type, name and battle
 * state, and AddSquadCopy adds the count and the recruits. Splitting, merging and joining move
 * counts between squads, with sums capped by ClampCount. Serialize stores squads by unit-type name
 * and finds the types again through the unit manager, while SerializeRecruits and SaveCounts go by
 * squad position.
 */
#include "world/Army.h"

#include <new>

#include "core/Clamp.h"
#include "core/Stream.h"
#include "world/Squad.h"
#include "world/UnitMgr.h"
#include "world/UnitType.h"

namespace {

// A new squad of the same type, name and battle state, with no units yet; null when
// memory runs out.
CSquad* NewSquadLike(const CSquad& squad)
{
    CSquad* copy = new (std::nothrow) CSquad;
    if (!copy)
        return nullptr;
    copy->SetUnitType(squad.GetUnitType());
    if (squad.GetBattleState()) {
        // When the battle state cannot be created, the whole copy is dropped rather than returned
        // without it.
        if (!copy->CreateBattleState()) {
            delete copy;
            return nullptr;
        }
        copy->GetBattleState()->Assign(*squad.GetBattleState());
    }
    copy->name = squad.name;
    return copy;
}

} // namespace

CArmy::~CArmy()
{
    Clear();
}

void CArmy::Clear()
{
    for (int32_t i = m_squads.GetSize() - 1; i >= 0; --i)
        delete m_squads[i];
    m_squads.SetSize(0);
}

void CArmy::Assign(const CArmy& other)
{
    // Without this check, Clear would delete the squads that are about to be copied.
    if (this == &other)
        return;
    Clear();
    attacker = other.attacker;
    trebuchet = other.trebuchet;
    // A squad that cannot be copied is skipped, so the copy can end up with fewer squads than the
    // source.
    for (int32_t i = 0; i < other.m_squads.GetSize(); ++i)
        AddSquadCopy(*other.m_squads[i]);
}

bool CArmy::AddSquadCopy(const CSquad& squad)
{
    // Later code such as GetForce and Serialize reads every squad's unit type without testing it,
    // so a squad without one is never stored.
    if (!squad.GetUnitType())
        return false;
    CSquad* copy = NewSquadLike(squad);
    if (!copy)
        return false;
    // A negative count is stored as 0.
    copy->count = squad.count < 0 ? 0 : squad.count;
    copy->recruits = squad.recruits;
    // A negative return means the array could not grow, and the new squad is then deleted here.
    if (m_squads.Append(copy) < 0) {
        delete copy;
        return false;
    }
    return true;
}

bool CArmy::Contains(const CSquad* squad) const
{
    for (const CSquad* s : m_squads)
        if (s == squad)
            return true;
    return false;
}

int32_t CArmy::GetForce() const
{
    int64_t force = 0;
    for (const CSquad* s : m_squads)
        force += int64_t(s->count) * s->GetUnitType()->GetForceCoefficient();
    // The sum is taken in 64 bits. Example: 100000 units at coefficient 30000 make 3e9, which is
    // past the 32-bit range and is capped.
    return ClampCount(force);
}

bool CArmy::IsAlive() const
{
    for (const CSquad* s : m_squads)
        if (s->count > 0)
            return true;
    return false;
}

CSquad* CArmy::SplitSquad(CSquad* squad, int32_t n)
{
    // Only a positive part of the squad moves: units never come from nothing.
    if (!squad || !squad->GetUnitType() || n <= 0 || n >= squad->count)
        return nullptr;
    CSquad* part = NewSquadLike(*squad);
    if (!part)
        return nullptr;
    part->count = n;
    if (m_squads.Append(part) < 0) {
        delete part;
        return nullptr;
    }
    // The count is reduced only after the append has succeeded, so a failed split leaves the squad
    // unchanged.
    squad->count -= n;
    return part;
}

void CArmy::MergeSameTypes()
{
    for (int32_t i = 0; i < m_squads.GetSize(); ++i) {
        CSquad* first = m_squads[i];
        // The inner loop walks backwards and only past i, so each removal shifts entries that have
        // already been seen. Example: types A, B, A, A become A, B, with the counts of all three A
        // squads in the first.
        for (int32_t j = m_squads.GetSize() - 1; j > i; --j) {
            if (m_squads[j]->GetUnitType() != first->GetUnitType())
                continue;
            first->count = ClampCount(int64_t(first->count) + m_squads[j]->count);
            RemoveSquad(j);
        }
    }
}

bool CArmy::JoinSquads(CSquad* target, CSquad* source)
{
    // A squad joined into itself would be deleted and then written through.
    if (!target || !source || target == source)
        return false;
    // The source must be found in this array; the loop returns at the first match and stops
    // scanning.
    for (int32_t i = 0; i < m_squads.GetSize(); ++i) {
        if (m_squads[i] != source)
            continue;
        target->count = ClampCount(int64_t(target->count) + source->count);
        RemoveSquad(i);
        return true;
    }
    return false;
}

void CArmy::ResetBattleStates()
{
    for (CSquad* s : m_squads) {
        SquadBattleState* state = s->GetBattleState();
        if (!state)
            continue;
        // Clears the squad's order and its targets; the rest of its battle state stays.
        state->action = 0;
        state->targetCell = 0;
        state->targetSquad = nullptr;
    }
}

void CArmy::AddArmy(const CArmy& other)
{
    // Walking a snapshot keeps adding an army to itself well defined.
    const int32_t n = other.m_squads.GetSize();
    for (int32_t i = n - 1; i >= 0; --i)
        AddSquad(*other.m_squads[i]);
}

void CArmy::AddSquad(const CSquad& squad)
{
    // Units go to the last squad of the same type; a new copy is appended only when the army has
    // no squad of that type.
    for (int32_t i = m_squads.GetSize() - 1; i >= 0; --i) {
        if (m_squads[i]->GetUnitType() == squad.GetUnitType()) {
            m_squads[i]->AddUnits(squad.count);
            return;
        }
    }
    AddSquadCopy(squad);
}

void CArmy::SubtractCounts(const CArmy& other)
{
    // Squads are paired by position, up to the shorter list. Example: 3 squads here and 5 in the
    // other means indices 2 to 0.
    int32_t last = other.m_squads.GetSize() - 1;
    if (last >= m_squads.GetSize())
        last = m_squads.GetSize() - 1;
    for (int32_t i = last; i >= 0; --i) {
        CSquad* s = m_squads[i];
        s->count = ClampCount(int64_t(s->count) - other.m_squads[i]->count);
    }
}

void CArmy::Serialize(CStream& stream)
{
    uint32_t count = uint32_t(m_squads.GetSize());
    if (stream.IsStoring()) {
        stream.SerializeDword(&count);
        for (CSquad* s : m_squads) {
            // Each squad takes a string and two longs, and loading reads all three back in the
            // same order.
            CString name = s->GetUnitType()->GetInternalName();
            int32_t units = s->count;
            int32_t front = s->strength;
            stream.SerializeString(&name);
            stream.SerializeLong(&units);
            stream.SerializeLong(&front);
        }
        return;
    }

    Clear();
    // When the count itself cannot be read, the army is left empty.
    if (!stream.SerializeDword(&count))
        return;
    // A damaged count ends with the first transfer that fails, after at most one squad
    // per 9 bytes left.
    for (uint32_t i = 0; i < count; ++i) {
        CString name;
        int32_t units = 0;
        int32_t front = 0;
        // The front value is read so the stream stays in step; the loaded squads do not get it.
        if (!stream.SerializeString(&name) || !stream.SerializeLong(&units) || !stream.SerializeLong(&front))
            return;
        CUnitType* type = CUnitMgr::FindByName(name);
        // An unknown type has already had its bytes read, so the next squad still starts at the
        // right place in the stream.
        if (!type)
            continue;
        CSquad squad;
        squad.SetUnitType(type);
        squad.count = units < 0 ? 0 : units;
        if (!AddSquadCopy(squad))
            return;
    }
}

void CArmy::SerializeRecruits(CStream& stream)
{
    for (int32_t i = m_squads.GetSize() - 1; i >= 0; --i) {
        uint32_t recruits = uint32_t(m_squads[i]->recruits);
        if (!stream.SerializeDword(&recruits))
            break;
        // Example: a stored 0x80000000 becomes INT32_MAX.
        m_squads[i]->recruits = recruits > uint32_t(INT32_MAX) ? INT32_MAX : int32_t(recruits);
    }
}

void CArmy::SaveCounts(int32_t types)
{
    // Example: 5 types with 3 squads give the 3 squad counts followed by 0, 0. The size test
    // guards against a failed grow.
    savedCounts.SetSize(0);
    savedCounts.SetSize(types);
    for (int32_t i = 0; i < types && i < savedCounts.GetSize(); ++i)
        savedCounts[i] = i < m_squads.GetSize() ? m_squads[i]->count : 0;
}

void CArmy::RemoveSquad(int32_t i)
{
    // The pointer is taken before RemoveAt closes the gap and is deleted after, so the array never
    // holds a freed squad.
    CSquad* squad = m_squads[i];
    m_squads.RemoveAt(i);
    delete squad;
}
