#pragma once
// A squad: a number of units of one unit type, the front unit possibly hurt. Squads live
// in armies; their battle state exists only while a battle runs.

#include <cstdint>

#include "world/BattleObject.h"

class CMissile;
class CSquad;
class CUnitType;

struct SquadBattleState {
    SquadBattleState() = default;
    ~SquadBattleState();
    SquadBattleState(const SquadBattleState&) = delete;
    SquadBattleState& operator=(const SquadBattleState&) = delete;

    void Clear(); // every field 0 or null; the missile is deleted
    // Copies every field; the missile is copied, never shared.
    void Assign(const SquadBattleState& other);

    int32_t action = 0;          // 0 none, 1 attack, 2 move, 3 hold
    uint8_t targetCell = 0;
    CSquad* targetSquad = nullptr;
    uint8_t facing = 0;
    uint16_t movePoints = 0;
    uint8_t stanceBonus = 0;     // percent taken off damage to the squad
    uint8_t further = 0;
    CMissile* missile = nullptr; // owned
};

class CSquad : public CBattleObject {
public:
    CSquad() = default;
    ~CSquad() override;

    bool IsKindOf(uint32_t id) const override { return id == kTypeSquad; }
    uint32_t TypeId() const override { return kTypeSquad; }

    // Takes the type's full hit points as the front unit and its internal name. A squad
    // never goes without a type: null is refused (false) and nothing changes.
    bool SetUnitType(CUnitType* type);
    CUnitType* GetUnitType() const { return m_unitType; }

    // count += n (never below 0, never past the 32-bit range); the front unit is made whole.
    void AddUnits(int32_t n);
    void TakeDamage(int32_t damage);
    // Front hit points when at most one unit is left; stops at the 32-bit maximum.
    int32_t GetTotalHp() const;

    // A cleared record replacing any previous one; false when out of memory.
    bool CreateBattleState();
    void FreeBattleState();
    SquadBattleState* GetBattleState() const { return m_battleState; }

    int32_t count = 0;    // never below 0
    int32_t recruits = 0; // bought this turn, join when the turn ends

private:
    CUnitType* m_unitType = nullptr;
    SquadBattleState* m_battleState = nullptr; // owned
};
