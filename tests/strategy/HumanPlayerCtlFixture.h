#pragma once
// The chain mission with Anna (player 0) at the device, her army in her capital, province 2
// hers (so she borders Bert's 3), covert-operation rules that allow every operation, and a
// UI request double bound as the map screen's handler (silent until a test names answers).

#include <string>

#include "strategy/HumanPlayerCtl.h"
#include "strategy/ResourceOps.h"
#include "strategy/UiRequests.h"
#include "tests/harness/UiRequestDouble.h"
#include "tests/strategy/CovertRules.h"
#include "tests/strategy/SessionFixture.h"
#include "tests/support/SeedSearch.h"
#include "world/Castle.h"
#include "world/GameRandom.h"
#include "world/Requests.h"

namespace StrategyTest {

// The game's generator seeded so that its first draws, as rolls of 0..100, pass the tests in
// order; false, after a failure saying what no seed gives (`what`), when none does.
template <typename... Tests>
bool SeedWithRolls(const std::string& what, Tests... tests)
{
    return TestSupport::SeedGameRandom(what, [&] { return (tests(int32_t(GameRandom() % 101)) && ...); });
}

class HumanPlayerCtlFixture : public SessionFixture {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        Load(1);
        Player(0).armyLocation = 0;
        Province(2).SetOwner(&Player(0));
        AllowEveryCovertOperation();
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
