#pragma once
// A running world over a fixture pack (unit types "Archer" and "Pikeman", map rules), a
// controller factory that makes recording fakes, and the sample mission's world stream.

#include <cstdint>
#include <string>
#include <vector>

#include "core/Stream.h"
#include "tests/support/Serialized.h"
#include "tests/world/WorldFixture.h"
#include "world/Map.h"
#include "world/MapRules.h"
#include "world/Player.h"
#include "world/PlayerCtlBase.h"
#include "world/ProvGraph.h"
#include "world/Province.h"

namespace WorldTest {

class FakeCtl : public CPlayerCtlBase {
public:
    FakeCtl(CPlayer* player, bool human) : CPlayerCtlBase(player), m_human(human) { ++made; }
    ~FakeCtl() override { ++deleted; }
    bool IsHuman() const override { return m_human; }
    void ApplyLevel() override { ++levelCalls; }

    static inline int made = 0;
    static inline int deleted = 0;
    static inline int levelCalls = 0;

private:
    bool m_human;
};

inline CPlayerCtlBase* MakeFakeCtl(CPlayer* player, bool human)
{
    return new FakeCtl(player, human);
}

// One player (capital 0, 10 archers, 100 gold), two provinces: 0 owned with a castle at
// 100 and 5 archers, 1 neutral; both condition kinds 0, no extras.
inline std::vector<uint8_t> SampleMission()
{
    return {0x00, 0x00, 0x00, 0x00, 0x03, 0x67, 0x6f, 0x6c, 0x64, 0x03, 0x6d, 0x65, 0x74, 0x6c, 0x03, 0x73, 0x74,
            0x6f, 0x6e, 0x03, 0x01, 0x01, 0x00, 0x00, 0x02, 0x02, 0x02, 0x00, 0x00, 0x0a, 0x00, 0x00, 0x00, 0x41,
            0x72, 0x63, 0x68, 0x65, 0x72, 0x00, 0x64, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
            0x00, 0x00, 0x02, 0x05, 0x01, 0x01, 0x00, 0x01, 0x00, 0x00, 0x64, 0x00, 0x00, 0x00, 0x00, 0x63, 0x00,
            0x63, 0x00, 0x32, 0x00, 0x32, 0x00, 0x28, 0x00, 0x3c, 0x00, 0x01, 0x05, 0x00, 0x00, 0x00, 0x01, 0x01,
            0x03, 0x00, 0x00, 0xff, 0x00, 0x64, 0x00, 0x00, 0x00, 0xc7, 0x00, 0x63, 0x00, 0x96, 0x00, 0x32, 0x00,
            0x8c, 0x00, 0x3c, 0x00, 0x00, 0x01, 0x00, 0x00};
}

// The map rules the fixture pack carries: start standings 3.25 and 7.50 (hero value 2).
inline std::string FixtureRules()
{
    return "[castle]\r\n5\r\n5\r\n7\r\n5\r\n2\r\n4\r\n250\r\n50\r\n1\r\ngold 200\r\n"
           "[trading]\r\n300\r\n[operations]\r\n0\r\n2\r\n40\r\n5\r\n3\r\n"
           "[battle]\r\n10\r\n[common]\r\n3.25\r\n7.50\r\n";
}

// A world built by hand: three resources, two recruitable types "Archer" and "Pikeman" that
// every player recruits; player p has id p and capital p, province v index v.
inline bool SizeWorld(CMap& world, int32_t players, int32_t provinces)
{
    const uint32_t keys[3] = {kResGold, kResMetal, kResStone};
    world.SetResourceKeys(keys, 3);
    world.SetRecruitableCount(2);
    if (!world.SetPlayerCount(players) || !world.SetProvinceCount(provinces))
        return false;
    for (int32_t p = 0; p < players; ++p) {
        CPlayer& player = *world.GetPlayer(p);
        player.id = uint8_t(p);
        player.capital = uint8_t(p);
        player.unitTypes.SetSize(2);
        player.unitTypes[0] = "Archer";
        player.unitTypes[1] = "Pikeman";
    }
    for (int32_t v = 0; v < provinces; ++v)
        world.GetProvince(v)->index = uint8_t(v);
    return true;
}

// The world as a save writes it: PrepareSave before each pass, then the stream and, when
// asked, the state.
struct SavedWorld {
    CMap& world;
    bool withState;

    void Serialize(CStream& stream)
    {
        world.PrepareSave();
        world.Serialize(stream);
        if (withState)
            world.SerializeState(stream);
    }
};

inline std::vector<uint8_t> WriteWorld(CMap& world, bool withState = false)
{
    SavedWorld saved{world, withState};
    return TestSupport::Serialized(saved);
}

class MapFixture : public PackFixture {
protected:
    void SetUp() override
    {
        PackFixture::SetUp();
        std::vector<PackBuilder::Item> items;
        AddUnit(items, "Archer", 10, 2, 3);
        AddUnit(items, "Pikeman", 12, 3);
        items.push_back({"Rules/Map/map.trtd", FixtureRules()});
        MountUnits(items);
        FakeCtl::made = FakeCtl::deleted = FakeCtl::levelCalls = 0;
        SetPlayerCtlFactory(MakeFakeCtl);
        SetRunningWorld(&m_world);
    }

    void TearDown() override
    {
        delete g_provGraph;
        g_provGraph = nullptr;
        m_world.Clear();
        SetRunningWorld(nullptr);
        SetPlayerCtlFactory(nullptr);
        PackFixture::TearDown();
    }

    // The mission-start order: the world stream, a new graph, the rules, the restore.
    bool StartMission(CMap& world, const std::vector<uint8_t>& bytes, CMemReader* reader = nullptr)
    {
        CMemReader own;
        CMemReader& r = reader ? *reader : own;
        r.SetBlock(bytes.data(), uint32_t(bytes.size()));
        world.Serialize(r);
        if (r.HasError())
            return false;
        delete g_provGraph;
        g_provGraph = new CProvGraph(&world);
        EXPECT_TRUE(CMapRules::Load());
        return world.RestoreAfterLoad();
    }

    CMap m_world;
};

} // namespace WorldTest
