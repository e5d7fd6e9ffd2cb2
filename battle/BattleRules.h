#pragma once
// The numbers that tune a battle, read from "/Rules/Battle/battle": damage spreads and how
// the heroes' battle skills widen or narrow them, the siege engines' damage and odds, the
// castle's layout cells and a cell-cost table; and the damage formulas built on them.

#include <cstdint>

#include "battle/BattleGrid.h"
#include "core/GrowArray.h"

class CHero;
class CSquad;
class CUnitType;

class CBattleRules {
public:
    CBattleRules() = default;
    ~CBattleRules() = default;
    CBattleRules(const CBattleRules&) = delete;
    CBattleRules& operator=(const CBattleRules&) = delete;

    // Reads the six sections in order. False when the text is missing or a section is:
    // the sections before it keep their new values, the rest their old ones.
    bool Load();
    void Unload() {} // the rules stay until the program ends

    // 0 for free ground, 240 (impassable) for every other type.
    uint16_t CellCost(const CUnitType* unitType, BattleCellType type) const;
    // Rounds until a hit trebuchet is whole again, at least 1.
    uint8_t TrebuchetRepairRounds() const;

    // The lists hold inner cells only: the text's other cells are dropped in order.
    uint8_t wallCellCount = 0;
    CGrowArray<uint8_t> wallCells;
    uint8_t towerCellCount = 0;
    CGrowArray<uint8_t> towerCells;
    uint8_t gateCell = kNoCell; // kNoCell until a text names an inner cell
    uint8_t moatCellCount = 0;
    CGrowArray<uint8_t> moatCells;
    uint8_t rangedBase = 0;
    uint8_t rangedSpreadBase = 0;
    uint8_t rangedAttackerSkillFactor = 0;
    uint8_t rangedDefenderSkillFactor = 0;
    CGrowArray<uint8_t> cellCosts; // kept, not consulted
    int32_t catapultDamage = 0;
    int32_t catapultReduction = 0;
    uint8_t catapultReserved[2] = {0, 0};
    int16_t catapultMostUnits = 0;
    int16_t catapultFewestUnits = 0;
    int32_t trebuchetDamage = 0;
    uint8_t trebuchetHitChance = 0;
    uint8_t trebuchetRepairFactor = 0;
    uint8_t trebuchetReserved[4] = {0, 0, 0, 0};
    uint8_t meleeSpreadBase = 0;
    uint8_t meleeAttackerSkillFactor = 0;
    uint8_t meleeDefenderSkillFactor = 0;
};

extern CBattleRules g_battleRules;

// A roll from 0 to n: one draw, or none (0) when n is negative.
int32_t RollUpTo(int32_t n);

// The damage formulas never go below 0 and saturate at the 32-bit maximum.
int32_t MeleeDamage(uint8_t strength, int32_t units, uint8_t strikerSkill, uint8_t targetSkill, int16_t bonus);
int32_t RangedDamage(uint8_t shooterIsAttacker, uint8_t strength, int32_t units, uint8_t shooterSkill,
                     uint8_t targetSkill, int16_t bonus);
// Hit points one melee strike or ranged volley takes; a missing hero counts skill 0.
int32_t MeleeStrikeDamage(const CHero* strikerHero, const CHero* targetHero, const CSquad* striker,
                          const CSquad* target);
int32_t RangedShotDamage(const CHero* shooterHero, const CHero* targetHero, const CSquad* shooter,
                         const CSquad* target);

// The castle's catapults reach the cell: at least a cell left of its row's moat cell.
bool IsCatapultTarget(uint8_t cell);
int32_t CatapultHitDamage(const CSquad* squad, int32_t base);
