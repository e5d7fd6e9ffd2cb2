#pragma once
// An ordered list of squads that it owns: a field army, a garrison, a side in a battle, a
// tally of units in the statistics.

#include <cstddef>
#include <cstdint>

#include "core/GrowArray.h"

class CSquad;
class CStream;

class CArmy {
public:
    CArmy() = default;
    ~CArmy();
    // An empty army that then becomes a copy of the other (flags and every squad).
    CArmy(const CArmy& other) { Assign(other); }
    CArmy& operator=(const CArmy&) = delete;

    // Deletes every squad; the flags and saved counts stay.
    void Clear();
    // Becomes a copy of the other army (assigning an army to itself changes nothing).
    void Assign(const CArmy& other);
    // Appends a new squad like the given one, its front unit whole. Refused (false) for a
    // squad without a unit type or when the list cannot grow.
    bool AddSquadCopy(const CSquad& squad);

    bool Contains(const CSquad* squad) const;
    int32_t GetForce() const; // stops at the 32-bit maximum
    bool IsAlive() const;

    // Moves n units (0 < n < count) into a new squad appended last; null otherwise.
    CSquad* SplitSquad(CSquad* squad, int32_t n);
    void MergeSameTypes();
    // Moves the source's units into the target and deletes the source; false unless the
    // source is a squad of this army other than the target.
    bool JoinSquads(CSquad* target, CSquad* source);
    void ResetBattleStates();
    void AddArmy(const CArmy& other);
    void AddSquad(const CSquad& squad);
    void SubtractCounts(const CArmy& other);

    // A 32-bit count, then each squad's unit-type name, count and front hit points. Loading
    // skips squads of unknown types and stops at the first failed transfer.
    void Serialize(CStream& stream);
    // Each squad's arriving recruits, last squad first; a stored count beyond the 32-bit
    // maximum is kept at the maximum. Stops at the first failed transfer.
    void SerializeRecruits(CStream& stream);
    // savedCounts becomes one count per unit type: the squads' counts in order, 0 for the
    // types past the last squad.
    void SaveCounts(int32_t types);

    int32_t GetCount() const { return m_squads.GetSize(); }
    CSquad* GetAt(int32_t i) const { return m_squads[i]; }

    CGrowArray<int32_t> savedCounts; // one count per squad while a save is prepared
    uint8_t attacker = 0;
    uint8_t trebuchet = 1;

private:
    // Deletes squad i and closes the gap.
    void RemoveSquad(int32_t i);

    CGrowArray<CSquad*> m_squads; // owned
};
