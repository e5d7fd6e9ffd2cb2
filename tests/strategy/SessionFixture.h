#pragma once
// A game over a fixture pack: the unit types "Archer" (force 2) and "Pikeman" (force 1), map
// rules and one mission compiled from a description, started through the session as the
// map screen starts it. The harness moves the clock and fights the battles.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/PathMgr.h"
#include "core/ResourceMgr.h"
#include "platform/headless/Headless.h"
#include "strategy/GameSession.h"
#include "strategy/PlayerCtl.h"
#include "strategy/SessionHooks.h"
#include "tests/battle/KeptBattleGlobals.h"
#include "tests/harness/GameHarness.h"
#include "tests/strategy/KeptSessionGlobals.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPack.h"
#include "tests/world/WorldFixture.h"
#include "tools/MissionCompiler.h"
#include "world/Map.h"
#include "world/MapRules.h"
#include "world/Player.h"
#include "world/Province.h"
#include "world/ProvGraph.h"
#include "world/Squad.h"
#include "world/UnitType.h"
#include "world/UnitMgr.h"

namespace StrategyTest {

constexpr const char* kMission = "/Scenarios/test/Mission001";

// Three players on a chain of provinces (0 Anna, 1 Bert, 2 Cara; Anna plays at the device
// when the game has a human):
//   0A* - 1A - 2 - 3B - 4B - 5B*      (* capital; 5 and 7 have castles)
//                        |
//                        6C - 7C*
inline std::string ChainMission()
{
    return "title Test Chain\n"
           "resources gold metl ston\n"
           "units Archer Pikeman\n"
           "player 0\n name Anna\n capital 0\n computer 0\n army 10 10\n treasury 500 50 50\n"
           "player 1\n name Bert\n capital 5\n computer 1\n army 10 10\n treasury 500 50 50\n"
           "player 2\n name Cara\n capital 7\n computer 1\n army 6 6\n treasury 500 50 50\n"
           "province 0\n name P0\n owner 0\n income 5 1 0\n castle 100\n garrison 4 4\n neighbours 1\n"
           "province 1\n name P1\n owner 0\n income 3 0 1\n garrison 2 0\n neighbours 0 2\n"
           "province 2\n name P2\n owner none\n income 2 0 0\n neighbours 1 3\n"
           "province 3\n name P3\n owner 1\n income 2 0 0\n garrison 3 3\n neighbours 2 4\n"
           "province 4\n name P4\n owner 1\n income 2 0 0\n garrison 0 0\n neighbours 3 5 6\n"
           "province 5\n name P5\n owner 1\n income 5 0 0\n castle 100\n garrison 5 5\n neighbours 4\n"
           "province 6\n name P6\n owner 2\n income 1 0 0\n garrison 1 1\n neighbours 4 7\n"
           "province 7\n name P7\n owner 2\n income 4 0 0\n castle 50\n garrison 2 2\n neighbours 6\n";
}

// Rules with every section; tests set the values they need after the mission loads.
inline std::string FixtureRules()
{
    return "[castle]\r\n5\r\n5\r\n[trading]\r\n[operations]\r\n[battle]\r\n[common]\r\n1.00\r\n1.00\r\n";
}

class SessionFixture : public ::testing::Test {
    TestSupport::KeptCoreGlobals m_keptCore;
    KeptSessionGlobals m_keptSession;
    BattleTest::KeptBattleGlobals m_keptBattle;

protected:
    void SetUp() override { Plat::HeadlessReset(); }

    void TearDown() override
    {
        if (m_game) {
            EXPECT_FALSE(m_game->frameLimitReached) << "the game ran into the frame limit";
        }
        m_game.reset();
        CGameSession::EndGame();
        ReleaseHook(g_onGameEnd);
        ReleaseHook(g_onClearSelection);
        CUnitMgr::Release();
        CResourceMgr::DoneGeneric();
    }

    // Mounts the fixture pack with the mission (and any further items) without starting.
    void Mount(const std::string& mission, std::vector<PackBuilder::Item> more = {})
    {
        std::vector<uint8_t> stream;
        std::string text;
        std::string error;
        ASSERT_TRUE(MissionCompiler::Compile(mission, stream, text, error)) << error;
        std::vector<PackBuilder::Item> items = std::move(more);
        AddUnit(items, "Archer", 2, "1\r\ngold 10\r\n");
        AddUnit(items, "Pikeman", 1, "2\r\ngold 5\r\nmetl 1\r\n");
        items.push_back({"Rules/Map/map.trtd", FixtureRules()});
        items.push_back({"Scenarios/test/Mission001/mission.dat", std::string(stream.begin(), stream.end())});
        items.push_back({"Scenarios/test/Mission001/mission.txt", text});
        ASSERT_TRUE(TestSupport::WritePack(m_dir, "test.pak", items));
        m_dir.UseAsDataDir();
        ASSERT_TRUE(CResourceMgr::InitGeneric());
        CPathMgr::Init();
        CUnitMgr::Load();
        m_game = std::make_unique<GameHarness::CHeadlessGame>();
    }

    // Mounted and loaded as a new game with `humans` human players; not begun.
    void Load(uint8_t humans = 0, const std::string& mission = ChainMission())
    {
        Mount(mission);
        CGameSession::NewWorld(0);
        ASSERT_TRUE(CGameSession::LoadMission(CString(kMission)));
        NewGameOptions options;
        options.humans = humans;
        CGameSession::AssignControllers(options);
    }

    // A unit folder with its force and cost lines.
    static void AddUnit(std::vector<PackBuilder::Item>& items, const std::string& name, int force,
                        const std::string& cost)
    {
        const std::string dir = "Objects/Units/" + name + "/";
        items.push_back({dir + "descr.trtd", WorldTest::Descr(3, 1, 0, 0, 2, 10, 5, force, cost)});
        items.push_back({dir + "unit.txt", name + "\r\n" + name + "s\r\n"});
    }

    CPlayer& Player(int32_t i) { return *g_world->GetPlayer(i); }
    CProvince& Province(int32_t i) { return *g_world->GetProvince(i); }
    CPlayerCtl& Ctl(int32_t i) { return *CPlayerCtl::Of(g_world->GetPlayer(i)); }

    TestSupport::TempDir m_dir;
    std::unique_ptr<GameHarness::CHeadlessGame> m_game;
};

// Binds a plain function to a hook for the length of a scope.
template <typename... Args>
struct ScopedHook {
    ScopedHook(CDelegate<Args...>*& slot, void (*func)(Args...)) : m_slot(slot) { BindFuncDelegate(slot, func); }
    ~ScopedHook() { ReleaseHook(m_slot); }
    CDelegate<Args...>*& m_slot;
};

inline void Counts(CArmy& army, std::initializer_list<int32_t> counts)
{
    int32_t k = 0;
    for (int32_t n : counts)
        army.GetAt(k++)->count = n;
}

} // namespace StrategyTest
