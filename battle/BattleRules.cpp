/*
 * Reads the battle tuning numbers into the global g_battleRules and computes the damage of melee
 * strikes, ranged volleys and catapult hits from them. Load must run before any formula, because
 * every formula reads g_battleRules. MeleeStrikeDamage and RangedShotDamage take each squad's unit
 * type and each hero's battle skill, roll a random spread through MeleeDamage or RangedDamage, and
 * then cut the result by the target's defence and stance. IsCatapultTarget and CatapultHitDamage
 * use the moat cells and the catapult numbers read from the SiegeBattle and Catapult sections.
 */
#include "battle/BattleRules.h"

#include <cstdio>

#include "battle/BattleGlobals.h"
#include "core/Clamp.h"
#include "core/TextReader.h"
#include "world/Army.h"
#include "world/Castle.h"
#include "world/GameRandom.h"
#include "world/Hero.h"
#include "world/Player.h"
#include "world/Squad.h"
#include "world/UnitType.h"

CBattleRules g_battleRules;

namespace {

int32_t Percent(int32_t damage, int32_t percent)
{
    // The product is taken in 64 bits so a large damage times a percent cannot overflow before
    // ClampCount limits it.
    return ClampCount(int64_t(damage) * percent / 100);
}

// A count, then that many cells; only inner cells are kept, in order.
void ReadCellList(CTextReader& reader, uint8_t& count, CGrowArray<uint8_t>& cells)
{
    // The count is cut to 8 bits. Each listed cell is still read even when it is dropped, so the
    // reader stays in step with the rest of the section.
    const uint8_t n = uint8_t(reader.ReadInt(0));
    // Emptied first, so a second Load replaces the lists rather than adding to them.
    cells.SetSize(0);
    for (int32_t i = 0; i < n; ++i) {
        const int32_t cell = reader.ReadInt(0);
        if (IsInnerCell(cell))
            cells.Append(uint8_t(cell));
    }
    count = uint8_t(cells.GetSize());
}

uint8_t SkillOf(const CHero* hero)
{
    return hero ? hero->battle : 0;
}

uint8_t StanceOf(const CSquad* squad)
{
    const SquadBattleState* state = squad->GetBattleState();
    return state ? state->stanceBonus : 0;
}

} // namespace

bool CBattleRules::Load()
{
    CTextReader reader;
    if (!reader.Open("/Rules/Battle/battle", kTagGameData, CTextReader::kAllFilters))
        return false;

    if (!reader.SeekSection("HeroSkills"))
        return false;
    // Each section is read by position, so the text's values must come in exactly this order.
    meleeSpreadBase = uint8_t(reader.ReadInt(0));
    meleeAttackerSkillFactor = uint8_t(reader.ReadInt(0));
    meleeDefenderSkillFactor = uint8_t(reader.ReadInt(0));

    if (!reader.SeekSection("RangedAttack"))
        return false;
    rangedBase = uint8_t(reader.ReadInt(0));
    rangedSpreadBase = uint8_t(reader.ReadInt(0));
    rangedAttackerSkillFactor = uint8_t(reader.ReadInt(0));
    rangedDefenderSkillFactor = uint8_t(reader.ReadInt(0));

    if (!reader.SeekSection("Trebuchet"))
        return false;
    trebuchetDamage = reader.ReadInt(0);
    trebuchetHitChance = uint8_t(reader.ReadInt(0));
    // The reserved slots are read where they sit in the text, between the values that are used, so
    // the values after them land in the right fields.
    trebuchetReserved[0] = uint8_t(reader.ReadInt(0));
    trebuchetRepairFactor = uint8_t(reader.ReadInt(0));
    trebuchetReserved[1] = uint8_t(reader.ReadInt(0));
    trebuchetReserved[2] = uint8_t(reader.ReadInt(0));
    trebuchetReserved[3] = uint8_t(reader.ReadInt(0));

    if (!reader.SeekSection("Catapult"))
        return false;
    catapultDamage = reader.ReadInt(0);
    catapultReduction = reader.ReadInt(0);
    catapultReserved[0] = uint8_t(reader.ReadInt(0));
    catapultReserved[1] = uint8_t(reader.ReadInt(0));
    catapultMostUnits = int16_t(reader.ReadInt(0));
    catapultFewestUnits = int16_t(reader.ReadInt(0));

    if (!reader.SeekSection("SiegeBattle"))
        return false;
    ReadCellList(reader, wallCellCount, wallCells);
    ReadCellList(reader, towerCellCount, towerCells);
    // The gate is a single cell rather than a counted list. It is read between the tower and moat
    // lists.
    const int32_t gate = reader.ReadInt(0);
    gateCell = IsInnerCell(gate) ? uint8_t(gate) : kNoCell;
    ReadCellList(reader, moatCellCount, moatCells);

    if (!reader.SeekSection("CellCost"))
        return false;
    const uint8_t costs = uint8_t(reader.ReadInt(0));
    // The table takes the size given by its count. Up to 255 entries are read.
    cellCosts.SetSize(costs);
    for (int32_t i = 0; i < costs; ++i)
        cellCosts[i] = uint8_t(reader.ReadInt(0));
    return true;
}

uint16_t CBattleRules::CellCost(const CUnitType* unitType, BattleCellType type) const
{
    (void)unitType;
    return type == kCellFree ? 0 : 240;
}

uint8_t CBattleRules::TrebuchetRepairRounds() const
{
    const int32_t builder = g_attackerHero ? g_attackerHero->builder : 0;
    // With repair factor 8 and builder 1 this gives 72 / 9 = 8 rounds. With no attacking hero,
    // builder counts as 0, giving 72 / 8 = 9.
    const uint8_t rounds = uint8_t((9 * int32_t(trebuchetRepairFactor)) / (builder + 8));
    return rounds <= 1 ? 1 : rounds;
}

int32_t RollUpTo(int32_t n)
{
    if (n < 0)
        return 0;
    // One draw modulo n + 1, so n = 0 always gives 0.
    return int32_t(GameRandom() % uint32_t(n + 1));
}

int32_t MeleeDamage(uint8_t strength, int32_t units, uint8_t strikerSkill, uint8_t targetSkill, int16_t bonus)
{
    const CBattleRules& r = g_battleRules;
    // A better striker narrows the spread and a better target widens it. With base 30, factors 2
    // and 1, striker skill 5 and target skill 3, the spread is 30 - 10 + 3 = 23.
    const int16_t spread = int16_t(r.meleeSpreadBase - r.meleeAttackerSkillFactor * strikerSkill +
                                   r.meleeDefenderSkillFactor * targetSkill);
    // The roll takes up to spread points off 100, but the floor keeps at least half. A negative
    // spread rolls 0 and gives the full 100.
    int32_t factor = 100 - RollUpTo(spread);
    if (factor < 50)
        factor = 50;
    const int32_t damage = ClampCount(int64_t(strength) * units * factor / 100);
    // For example, strength 10, 20 units and factor 80 give 160, and a bonus of 25 raises that to
    // 200.
    return Percent(damage, 100 + bonus);
}

int32_t RangedDamage(uint8_t shooterIsAttacker, uint8_t strength, int32_t units, uint8_t shooterSkill,
                     uint8_t targetSkill, int16_t bonus)
{
    const CBattleRules& r = g_battleRules;
    const int16_t spread = int16_t(r.rangedSpreadBase - r.rangedAttackerSkillFactor * shooterSkill +
                                   r.rangedDefenderSkillFactor * targetSkill);
    // Ranged damage starts from rangedBase instead of 100 and has no lower floor, only a cap at
    // 100.
    int32_t factor = r.rangedBase - RollUpTo(spread);
    if (factor > 100)
        factor = 100;
    int32_t damage = ClampCount(int64_t(strength) * units * factor / 100);
    // In a siege the attacker's volleys lose half against fortified walls and a third otherwise.
    if (shooterIsAttacker && g_battleFieldKind == kSiegeField) {
        if (g_battleCastle && g_battleCastle->fortifiedWalls)
            damage >>= 1;
        else
            damage = ClampCount(int64_t(damage) * 2 / 3);
    }
    return Percent(damage, 100 + bonus);
}

int32_t MeleeStrikeDamage(const CHero* strikerHero, const CHero* targetHero, const CSquad* striker,
                          const CSquad* target)
{
    if (!striker || !target || !striker->GetUnitType() || !target->GetUnitType())
        return 0;
    const CUnitType* type = striker->GetUnitType();
    const CUnitType* targetType = target->GetUnitType();
    int32_t d = MeleeDamage(type->GetMeleeAttack(), striker->count, SkillOf(strikerHero), SkillOf(targetHero),
                            type->GetMeleeBonus(targetType));
    // Defence and stance are applied one after the other as percents. For example, 200 with
    // defence 20 becomes 160, and stance 10 then makes it 144.
    d = Percent(d, 100 - targetType->meleeDefence);
    return Percent(d, 100 - StanceOf(target));
}

int32_t RangedShotDamage(const CHero* shooterHero, const CHero* targetHero, const CSquad* shooter,
                         const CSquad* target)
{
    if (!shooter || !target || !shooter->GetUnitType() || !target->GetUnitType())
        return 0;
    const CUnitType* type = shooter->GetUnitType();
    const CUnitType* targetType = target->GetUnitType();
    // The shooter counts as the attacker only through its hero's owner's army. Without a hero the
    // siege cut does not apply.
    const bool attacker = shooterHero && shooterHero->owner && g_attackerArmy &&
                          &shooterHero->owner->army == g_attackerArmy;
    int32_t d = RangedDamage(attacker ? 1 : 0, type->GetRangedAttack(), shooter->count, SkillOf(shooterHero),
                             SkillOf(targetHero), type->GetRangedBonus(targetType));
    d = Percent(d, 100 - targetType->rangedDefence);
    return Percent(d, 100 - StanceOf(target));
}

bool IsCatapultTarget(uint8_t cell)
{
    if (!g_battleGrid)
        return false;
    Point origin;
    if (!g_battleGrid->CellOrigin(cell, origin))
        return false;
    // Only the first moat cell on the same row decides. A row with no readable moat cell, or a
    // cell with no origin, is never a target.
    for (int32_t i = 0; i < g_battleRules.moatCells.GetSize(); ++i) {
        Point moat;
        if (!g_battleGrid->CellOrigin(g_battleRules.moatCells[i], moat) || moat.GetY() != origin.GetY())
            continue;
        return origin.GetX() <= moat.GetX() - g_battleGrid->cellWidth;
    }
    return false;
}

int32_t CatapultHitDamage(const CSquad* squad, int32_t base)
{
    const CBattleRules& r = g_battleRules;
    int32_t n = squad ? squad->count : 0;
    // The fewest bound is applied last, so it wins if the two bounds cross. A missing squad counts
    // 0 units and is raised to that bound.
    if (n > r.catapultMostUnits)
        n = r.catapultMostUnits;
    if (n < r.catapultFewestUnits)
        n = r.catapultFewestUnits;
    // Base 40 with 25 units gives 100. A reduction of 20 then gives 80, and no hit does less than
    // 15.
    int32_t d = ClampToInt32(int64_t(base) * n / 10);
    d = ClampToInt32(int64_t(d) * (100 - int64_t(r.catapultReduction)) / 100);
    return d < 15 ? 15 : d;
}
