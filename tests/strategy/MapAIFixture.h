#pragma once
// The strategic AI on small fixture worlds: a loaded game of computer players whose current
// player and move points a test sets, with seeds found for the rolls a case needs.

#include <functional>
#include <vector>

#include "strategy/MapAI.h"
#include "tests/strategy/SessionFixture.h"
#include "world/Castle.h"
#include "world/GameRandom.h"

namespace StrategyTest {

// Rolls as the AI draws them.
inline int32_t NextRoll()
{
    return GameRandom() % 101;
}

class MapAIFixture : public SessionFixture {
protected:
    // Loaded without a human; the harness's hooks (battle double) bound.
    void Start(const std::string& mission = ChainMission(), uint32_t difficulty = 1)
    {
        // Rules a test changed do not reach the next one: the fixture's text sets few values.
        CMapRules::Castle() = CastleRules();
        CMapRules::Operations() = OperationRules();
        Load(0, mission);
        m_game->BindHooks();
        Difficulty = difficulty;
        TurnNumber = 1;
    }

    // The current player with its moves, the graph holding its move range.
    CPlayerCtl& Current(int32_t player, int16_t moves = 3)
    {
        g_world->SetCurrentPlayerIndex(player);
        CPlayerCtl& ctl = Ctl(player);
        ctl.movePoints = moves;
        ctl.ComputeMoveRange();
        return ctl;
    }

    // The first seed from which the draws satisfy the predicate; the generator is left
    // seeded with it.
    static uint32_t SeedFor(const std::function<bool()>& draws)
    {
        for (uint32_t seed = 1; seed < 2000000; ++seed) {
            SetGameRandomSeed(seed);
            if (draws()) {
                SetGameRandomSeed(seed);
                return seed;
            }
        }
        ADD_FAILURE() << "no seed gives these draws";
        return 0;
    }

    static std::vector<int32_t> Distances()
    {
        std::vector<int32_t> d;
        for (int32_t v = 0; v < g_provGraph->GetProvinceCount(); ++v)
            d.push_back(g_provGraph->GetDistance(v));
        return d;
    }

    // The graph holds the current player's move range.
    static void ExpectMoveRange()
    {
        const std::vector<int32_t> now = Distances();
        GetCurrentPlayerCtl()->ComputeMoveRange();
        EXPECT_EQ(now, Distances()) << "the graph lost the move range";
    }

    static CUnitType& Type(const char* name)
    {
        CUnitType* type = CUnitMgr::FindByName(CString(name));
        EXPECT_NE(type, nullptr);
        return *type;
    }

    // Archers shoot from now on.
    static void MakeArchersRanged() { Type("Archer").ranged = 0x11; }

    static void SetTreasury(CPlayer& player, int32_t gold, int32_t metal, int32_t stone)
    {
        player.treasury.SetAmount(kResGold, gold);
        player.treasury.SetAmount(kResMetal, metal);
        player.treasury.SetAmount(kResStone, stone);
    }

    // A complete castle in the province.
    static void GiveCastle(CProvince& province)
    {
        province.castled = 1;
        province.castle.Reset();
        province.castle.province = &province;
        province.castle.condition = 100;
        province.castle.pending = CCastle::kNone;
        for (uint8_t& segment : province.castle.segments)
            segment = 1;
    }
};

} // namespace StrategyTest
