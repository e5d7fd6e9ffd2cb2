#pragma once
// The battle's globals put back as a fixture found them (see tests/support/KeptGlobal.h):
// held by every fixture that fights a battle or changes the battle rules, in the battle, the
// battle screen and the application tests.

#include <cstdint>

#include "battle/BattleCommandFlags.h"
#include "battle/BattleGlobals.h"
#include "battle/BattleRules.h"
#include "battle/BattleRun.h"
#include "tests/support/KeptGlobal.h"
#include "world/GameRandom.h"

namespace BattleTest {

// The rules cannot be copied (the program holds one set); a copy of every field instead.
class KeptBattleRules {
public:
    KeptBattleRules() { Copy(g_battleRules, m_kept); }
    ~KeptBattleRules() { Copy(m_kept, g_battleRules); }
    KeptBattleRules(const KeptBattleRules&) = delete;
    KeptBattleRules& operator=(const KeptBattleRules&) = delete;

private:
    static void Copy(const CBattleRules& from, CBattleRules& to)
    {
        // A field added to the rules must be copied here too.
        static_assert(sizeof(CBattleRules) == 160);
        to.wallCellCount = from.wallCellCount;
        to.wallCells = from.wallCells;
        to.towerCellCount = from.towerCellCount;
        to.towerCells = from.towerCells;
        to.gateCell = from.gateCell;
        to.moatCellCount = from.moatCellCount;
        to.moatCells = from.moatCells;
        to.rangedBase = from.rangedBase;
        to.rangedSpreadBase = from.rangedSpreadBase;
        to.rangedAttackerSkillFactor = from.rangedAttackerSkillFactor;
        to.rangedDefenderSkillFactor = from.rangedDefenderSkillFactor;
        to.cellCosts = from.cellCosts;
        to.catapultDamage = from.catapultDamage;
        to.catapultReduction = from.catapultReduction;
        std::copy(std::begin(from.catapultReserved), std::end(from.catapultReserved), std::begin(to.catapultReserved));
        to.catapultMostUnits = from.catapultMostUnits;
        to.catapultFewestUnits = from.catapultFewestUnits;
        to.trebuchetDamage = from.trebuchetDamage;
        to.trebuchetHitChance = from.trebuchetHitChance;
        to.trebuchetRepairFactor = from.trebuchetRepairFactor;
        std::copy(std::begin(from.trebuchetReserved), std::end(from.trebuchetReserved),
                  std::begin(to.trebuchetReserved));
        to.meleeSpreadBase = from.meleeSpreadBase;
        to.meleeAttackerSkillFactor = from.meleeAttackerSkillFactor;
        to.meleeDefenderSkillFactor = from.meleeDefenderSkillFactor;
    }

    CBattleRules m_kept;
};

// The rules, the settings a battle is started with and keeps after its end (silence, the
// field, the obstacles' seed, the cell size a view publishes, the round limit), the command
// words, the state the tests set by hand, the animations still queued, and the random seed.
struct KeptBattleGlobals {
    KeptBattleRules rules;
    TestSupport::KeptGlobal<uint8_t> silent{g_battleSilent};
    TestSupport::KeptGlobal<int32_t> fieldKind{g_battleFieldKind};
    TestSupport::KeptGlobal<uint8_t> obstacleSeed{g_battleObstacleSeed};
    TestSupport::KeptGlobal<Point> cellSize{g_battleCellSize};
    TestSupport::KeptSetting<int32_t> roundLimit{GetBattleRoundLimit, SetBattleRoundLimit};
    TestSupport::KeptGlobal<BattleCommandFlags> commands{g_battleCommandFlags};
    TestSupport::KeptGlobal<uint8_t> aborted{g_battleAborted};
    TestSupport::KeptGlobal<uint8_t> attackerActive{g_attackerActive};
    TestSupport::KeptGlobal<int32_t> round{g_battleRound};
    TestSupport::KeptGlobal<int32_t> phase{g_battlePhase};
    TestSupport::KeptGlobal<int32_t> difficulty{g_battleDifficulty};
    TestSupport::KeptGlobal<BattleEndState> endState{g_battleEndState};
    TestSupport::KeptGlobal<CGrowArray<void*>> animQueue{g_battleAnimQueue};
    TestSupport::KeptSetting<uint32_t> seed{GetGameRandomSeed, SetGameRandomSeed};
};

} // namespace BattleTest
