#pragma once
// The chain mission with Anna (player 0) at the device, her army in her capital, province 2
// hers (so she borders Bert's 3), covert-operation rules that allow every operation, and a
// UI request double bound as the map screen's handler (silent until a test names answers).

#include "strategy/HumanPlayerCtl.h"
#include "strategy/ResourceOps.h"
#include "strategy/UiRequests.h"
#include "tests/harness/UiRequestDouble.h"
#include "tests/strategy/SessionFixture.h"
#include "world/Castle.h"
#include "world/GameRandom.h"
#include "world/Requests.h"

namespace StrategyTest {

// A seed whose first draws, as rolls of 0..100, pass the tests in order.
template <typename... Tests>
uint32_t SeedWithRolls(Tests... tests)
{
    for (uint32_t seed = 1;; ++seed) {
        SetGameRandomSeed(seed);
        if ((tests(GameRandom() % 101) && ...))
            return seed;
    }
}

inline CResourceSet Gold(int32_t amount)
{
    CResourceSet set;
    set.SetAmount(kResGold, amount);
    return set;
}

class HumanPlayerCtlFixture : public SessionFixture {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        Load(1);
        Player(0).armyLocation = 0;
        Province(2).SetOwner(&Player(0));
        OperationRules& op = CMapRules::Operations();
        op.scoutCost = Gold(20);
        op.scoutChanceBase = 50;
        op.scoutProvinceDivisor = 1;
        op.deceaseCost = Gold(10);
        op.deceaseMoves = 1;
        op.deceaseKillPercent = 50;
        op.deceaseLimitPerStealth = 100;
        op.deceaseChanceBase = 50;
        op.deceaseProvinceDivisor = 1;
        op.deceaseRewardStep = 10;
        op.deceaseRewardRate = 10;
        op.robberyCost = Gold(5);
        op.robberyMoves = 2;
        op.theftGoldPercent = 10;
        op.robberyChanceBase = 200;
        op.robberyProvinceDivisor = 1;
        s_double = &m_ui;
        BindFuncDelegate(g_onUIRequest, &HumanPlayerCtlFixture::Dispatch);
        StartTurn();
    }

    void TearDown() override
    {
        s_double = nullptr;
        SessionFixture::TearDown();
    }

    // A fresh turn for Anna: 3 moves, the move range from her army.
    void StartTurn()
    {
        g_world->SetCurrentPlayerIndex(0);
        Human().movePoints = 3;
        Human().flags = 0;
        Human().ComputeMoveRange();
    }

    void Select(int32_t province) { CGameSession::SelectProvinceIndex(uint8_t(province), 0); }
    CHumanPlayerCtl& Human(int32_t i = 0) { return static_cast<CHumanPlayerCtl&>(Ctl(i)); }
    int32_t GoldOf(int32_t p) { return Player(p).treasury[0]; }
    std::vector<uint8_t> World() { return m_game->WorldBytes(); }

    static void Dispatch(int32_t id, void* record)
    {
        if (s_double)
            s_double->Handle(id, record);
    }

    GameHarness::CUiRequestDouble m_ui;
    static inline GameHarness::CUiRequestDouble* s_double = nullptr;
};

} // namespace StrategyTest
