#pragma once
// Battles for the battle AI's tests: the spine's fixture with the program's own computer
// sides (kind 2 unless a test asks otherwise), built but not yet deployed, and small helpers
// to put squads where a case needs them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/BattleAIOrder.h"
#include "battle/BattleAISide.h"
#include "battle/BattleAIStrategy.h"
#include "battle/BattleGrid.h"
#include "battle/BattlePathFinder.h"
#include "battle/SiegeAIStrategy.h"
#include "tests/battle/BattleSpineFixture.h"

namespace BattleTest {

// A computer side of any controller kind, over another side's set-up and outside the battle.
class CKindSide : public CBattleAISide2 {
public:
    explicit CKindSide(int32_t kind) : m_kind(kind) {}
    int32_t GetControllerKind() const override { return m_kind; }

private:
    int32_t m_kind;
};

class AIFixture : public BattleFixture {
protected:
    void SetUp() override
    {
        BattleFixture::SetUp();
        CScriptedSide::Uninstall();
        setup.attackerControl = kSideQuickComputer;
        setup.defenderControl = kSideQuickComputer;
    }

    // Builds the battle (squads on their starting cells, move points given).
    void Build()
    {
        StartBattle(setup);
        ASSERT_EQ(g_battleEndState, kBattleRunning);
        ResetMovePoints(g_attackerArmy);
        ResetMovePoints(g_defenderArmy);
    }

    // A side of the kind over the attacker's (or the defender's) set-up, not part of the battle.
    template <class Side = CKindSide>
    static std::unique_ptr<Side> Over(bool attackerSide, int32_t kind)
    {
        auto side = std::make_unique<Side>(kind);
        side->setup = (attackerSide ? g_attackerSide : g_defenderSide)->GetSetup();
        side->ownHero = side->setup.ownHero;
        side->enemyHero = side->setup.enemyHero;
        return side;
    }

    static CBattleAISide* AISide(bool attackerSide)
    {
        return static_cast<CBattleAISide*>(attackerSide ? g_attackerSide : g_defenderSide);
    }
    static CSquad* A(int32_t i) { return g_attackerArmy->GetAt(i); }
    static CSquad* D(int32_t i) { return g_defenderArmy->GetAt(i); }
    // Puts the squad on the cell (or off the field with kNoCell).
    static void Put(CSquad* squad, uint8_t cell)
    {
        VacateSquadCell(squad);
        squad->cell = cell;
        if (cell != kNoCell)
            SetCellOccupant(cell, squad);
    }
    static SquadBattleState& State(CSquad* squad) { return *squad->GetBattleState(); }
    // No action, target or cell; the move points stay.
    static void ClearState(CSquad* squad)
    {
        State(squad).action = 0;
        State(squad).targetSquad = nullptr;
        State(squad).targetCell = 0;
    }
    // Draws taken since the seed was set to the given value (up to a bound; -1 beyond it).
    static int32_t DrawsSince(uint32_t from)
    {
        const uint32_t now = GetGameRandomSeed();
        SetGameRandomSeed(from);
        for (int32_t n = 0; n < 200; ++n) {
            if (GetGameRandomSeed() == now)
                return n;
            GameRandom();
        }
        return -1;
    }
    static CGeneralAIStrategy& General() { return *static_cast<CGeneralAIStrategy*>(g_battleAIStrategies[1]); }
    static CSiegeAIStrategy& Siege() { return *static_cast<CSiegeAIStrategy*>(g_battleAIStrategies[0]); }
};

} // namespace BattleTest
