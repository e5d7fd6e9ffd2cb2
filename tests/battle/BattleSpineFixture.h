#pragma once
// Small battles built in memory: unit types made by hand, two players with their armies,
// plain rules (no damage spread unless a test asks for one), a castle, scripted sides.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/BattleGlobals.h"
#include "battle/BattleRules.h"
#include "battle/BattleRun.h"
#include "battle/BattleSetup.h"
#include "battle/BattleUiHooks.h"
#include "core/Core.h"
#include "platform/headless/Headless.h"
#include "tests/battle/KeptBattleGlobals.h"
#include "tests/battle/PlainDamageRules.h"
#include "tests/battle/ScriptedSide.h"
#include "tests/battle/SiegeLayout.h"
#include "world/Castle.h"
#include "world/GameRandom.h"
#include "world/Map.h"
#include "world/Player.h"
#include "world/Province.h"
#include "world/Squad.h"
#include "world/UnitType.h"

namespace BattleTest {

// A unit type: melee attack and strikes, ranged attack and shots, move speed, hit points.
inline std::unique_ptr<CUnitType> MakeType(const char* name, int melee, int strikes, int ranged, int shots, int speed,
                                           int hp)
{
    auto type = std::make_unique<CUnitType>();
    type->internalName = name;
    type->melee = uint8_t((strikes << 4) | melee);
    type->ranged = uint8_t((shots << 4) | ranged);
    type->moveSpeed = uint16_t(speed);
    type->hitPoints = uint8_t(hp);
    return type;
}

inline void AddSquad(CPlayer& player, CUnitType* type, int32_t count)
{
    CSquad squad;
    squad.SetUnitType(type);
    squad.AddUnits(count);
    ASSERT_TRUE(player.army.AddSquadCopy(squad));
}

class BattleFixture : public ::testing::Test {
    // First, so that they go last: what SetUp and the battles change comes back after TearDown.
    TestSupport::KeptCoreGlobals m_keptCore;
    KeptBattleGlobals m_keptBattle;
    TestSupport::KeptGlobal<CMap*> m_world{g_world};

protected:
    void SetUp() override
    {
        Plat::HeadlessReset();
        QuitFlag = 0;
        g_battleCellSize = Point(32, 32);
        CScriptedSide::Install();
        CScriptedSide::Log().clear();
        CScriptedSide::NextTurnScript() = nullptr;
        SetBattleRoundLimit(0);
        SetGameRandomSeed(12345);
        UsePlainDamageRules();
        g_battleRules.catapultDamage = 20;
        g_battleRules.catapultReduction = 0;
        g_battleRules.catapultMostUnits = 10;
        g_battleRules.catapultFewestUnits = 1;
        g_battleRules.trebuchetDamage = 10;
        g_battleRules.trebuchetHitChance = 100;
        g_battleRules.trebuchetRepairFactor = 3;
        SetSiegeRules();
        pike = MakeType("Pikeman", 3, 1, 0, 0, 3, 10);
        sword = MakeType("Swordsman", 4, 2, 0, 0, 3, 12);
        archer = MakeType("Archer", 1, 1, 2, 2, 2, 8);
        BuildCastle();
        setup.attacker = &attacker;
        setup.defender = &defender;
        setup.attackerControl = kSideComputer;
        setup.defenderControl = kSideComputer;
        setup.silent = 1;
    }

    void TearDown() override
    {
        if (g_battleGrid)
            EndBattle();
        ReleaseBattleHooks();
        ReleaseDelegate(g_onBattleAnimWait); // bound by the battle's start
        CScriptedSide::Uninstall();
        CScriptedSide::NextTurnScript() = nullptr;
        SetBattleRoundLimit(0);
        QuitFlag = 0;
        setup.attacker = nullptr;
        setup.defender = nullptr;
        setup.castle = nullptr;
    }

    // Moat, two catapults, gate and walls at 20, whole.
    void BuildCastle()
    {
        castle = CCastle();
        castle.moat = 1;
        castle.catapults = 2;
        castle.gate = 20;
        for (uint8_t& s : castle.segments)
            s = 20;
        castle.condition = 100;
    }

    // Provinces 0 - 1 - 2 in a row and 3 alone: 0 and 3 are the attacker's, 2 the defender's.
    void BuildRetreatWorld(CMap& world)
    {
        ASSERT_TRUE(world.SetProvinceCount(4));
        world.GetProvince(0)->neighbours.Append(1);
        world.GetProvince(1)->neighbours.Append(0);
        world.GetProvince(1)->neighbours.Append(2);
        world.GetProvince(2)->neighbours.Append(1);
        world.GetProvince(0)->owner = &attacker;
        world.GetProvince(2)->owner = &defender;
        world.GetProvince(3)->owner = &attacker;
    }

    void UseSiege()
    {
        setup.fieldKind = kSiegeField;
        setup.castle = &castle;
    }

    // StartBattle, RunDeployment and RunBattle: the whole battle up to its end state.
    BattleEndState Play()
    {
        StartBattle(setup);
        RunDeployment();
        RunBattle();
        return g_battleEndState;
    }

    static CScriptedSide* Side(bool attackerSide)
    {
        return static_cast<CScriptedSide*>(attackerSide ? g_attackerSide : g_defenderSide);
    }
    static const std::vector<std::string>& Log() { return CScriptedSide::Log(); }

    std::unique_ptr<CUnitType> pike, sword, archer;
    CPlayer attacker, defender;
    CCastle castle;
    BattleSetup setup;
};

} // namespace BattleTest
