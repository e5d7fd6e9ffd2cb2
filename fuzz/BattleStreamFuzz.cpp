// Loads arbitrary bytes as a stored battle into a battle built afresh, on an open field and
// in a siege with standing walls, each once silent with two computer sides (kind 2) and once
// with two human sides, then lets the loaded battle resume for two rounds. Nothing may reach
// outside the grid or the armies, and a restored human state must finish or hand over.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "battle/BattleCommandFlags.h"
#include "battle/BattleGlobals.h"
#include "battle/BattleInput.h"
#include "battle/BattleRules.h"
#include "battle/BattleRun.h"
#include "battle/BattleSetup.h"
#include "battle/BattleUiHooks.h"
#include "core/Delegate.h"
#include "core/Stream.h"
#include "fuzz/FuzzSupport.h"
#include "tests/battle/SiegeLayout.h"
#include "world/Castle.h"
#include "world/Player.h"
#include "world/Squad.h"
#include "world/UnitType.h"

namespace {

// The screen of the human sides: the first wait presses Auto, so the battle AI plays them;
// a side still waiting a few frames later ends the battle.
int32_t g_pumps = 0;

void Pump()
{
    ++g_pumps;
    if (g_pumps == 1) {
        g_battleCommandFlags.pressed |= kBattleCmdAuto;
        BattleCommand(kBattleCmdAuto);
    } else if (g_pumps > 8) {
        g_battleAborted = 1;
    }
}

struct World {
    World()
    {
        FuzzSupport::MakeDataDir("tarnvale-battle-fuzz");
        foot.internalName = "Foot";
        foot.melee = 0x13;
        foot.moveSpeed = 3;
        foot.hitPoints = 10;
        bow.internalName = "Bow";
        bow.melee = 0x11;
        bow.ranged = 0x22;
        bow.moveSpeed = 2;
        bow.hitPoints = 8;
        BattleTest::SetSiegeRules();
    }

    void Arm(CPlayer& player)
    {
        player.army.Clear();
        for (CUnitType* type : {&foot, &bow, &foot}) {
            CSquad squad;
            squad.SetUnitType(type);
            squad.AddUnits(5);
            player.army.AddSquadCopy(squad);
        }
    }

    CUnitType foot, bow;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static World world;
    for (int32_t run = 0; run < 4; ++run) {
        const int32_t kind = run % 2 ? kSiegeField : kOpenField;
        const int32_t control = run < 2 ? kSideQuickComputer : kSideHuman;
        CPlayer attacker, defender;
        CCastle castle;
        castle.moat = 1;
        castle.catapults = 3;
        castle.gate = 20;
        for (uint8_t& segment : castle.segments)
            segment = 20;
        castle.condition = 100;
        world.Arm(attacker);
        world.Arm(defender);
        BattleSetup setup;
        setup.silent = control == kSideHuman ? 0 : 1;
        setup.fieldKind = kind;
        setup.attacker = &attacker;
        setup.defender = &defender;
        setup.attackerControl = control;
        setup.defenderControl = control;
        setup.castle = kind == kSiegeField ? &castle : nullptr;
        StartBattle(setup);
        g_pumps = 0;
        g_battleCommandFlags = BattleCommandFlags();
        BindFuncDelegate(g_onBattlePumpFrame, &Pump);
        CMemReader reader(data, uint32_t(size));
        if (SerializeBattle(reader)) {
            SetBattleRoundLimit(2);
            ResumeBattle();
        }
        EndBattle();
        setup.attacker = nullptr;
        setup.defender = nullptr;
        setup.castle = nullptr;
    }
    return 0;
}
