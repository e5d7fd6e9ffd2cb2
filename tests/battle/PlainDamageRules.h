#pragma once
// Damage rules without any spread: every strike deals strength × units.

#include "battle/BattleGlobals.h"
#include "battle/BattleRules.h"

namespace BattleTest {

inline void UsePlainDamageRules()
{
    g_battleRules.meleeSpreadBase = 0;
    g_battleRules.meleeAttackerSkillFactor = 0;
    g_battleRules.meleeDefenderSkillFactor = 0;
    g_battleRules.rangedBase = 100;
    g_battleRules.rangedSpreadBase = 0;
    g_battleRules.rangedAttackerSkillFactor = 0;
    g_battleRules.rangedDefenderSkillFactor = 0;
}

} // namespace BattleTest
