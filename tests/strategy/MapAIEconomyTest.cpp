// The AI's recruit orders, neutral targets, enemy pressure and market trades on the chain
// world (0A* - 1A - 2 - 3B - 4B - 5B*, 4 - 6C - 7C*).

#include "strategy/ResourceOps.h"
#include "tests/strategy/MapAIFixture.h"
#include "world/MapRules.h"

using namespace StrategyTest;

namespace {

class MapAIEconomyTest : public MapAIFixture {
protected:
    void SetUp() override
    {
        MapAIFixture::SetUp();
        Start();
    }
    static bool MixRoll(bool off) { return off == (NextRoll() >= 81); }

    // Anna's provinces yield all three resources alike: her market gives something for gold.
    void BalancedYield()
    {
        for (int32_t v : {0, 1})
            for (uint32_t key : {kResGold, kResMetal, kResStone})
                Province(v).resources.SetAmount(key, 5);
    }
};

} // namespace

TEST_F(MapAIEconomyTest, TreasuryMixIsOffByShareOrByChance)
{
    struct Case {
        int32_t gold, metal, stone;
        bool off;
    };
    const Case cases[] = {
        {600, 300, 100, false}, {500, 350, 150, false}, {1000, 0, 0, true}, {0, 0, 0, true}, {440, 400, 160, true},
    };
    Current(0);
    for (const Case& c : cases) {
        SetTreasury(Player(0), c.gold, c.metal, c.stone);
        SeedFor([] { return MixRoll(false); });
        EXPECT_EQ(CMapAI::TreasuryMixOff(Player(0).treasury, 50, 35, 15), c.off) << c.gold << " " << c.metal;
        SeedFor([] { return MixRoll(true); }); // a roll of 81 or more
        EXPECT_TRUE(CMapAI::TreasuryMixOff(Player(0).treasury, 50, 35, 15));
    }
}

TEST_F(MapAIEconomyTest, AllGoldTradesTowardMetalAndStone)
{
    BalancedYield();
    Current(0);
    int32_t give = 0;
    int32_t metal = 0;
    int32_t stone = 0;
    ASSERT_TRUE(CMapRules::GetExchangeRate(Player(0), 0, 1, give, metal));
    ASSERT_TRUE(CMapRules::GetExchangeRate(Player(0), 0, 2, give, stone));
    ASSERT_GT(metal, 0);
    ASSERT_GT(stone, 0);
    SetTreasury(Player(0), 1000, 0, 0);
    CMapAI::TradeTowardMix(50, 35, 15);
    EXPECT_EQ(Player(0).treasury[0], 1000 - 350 - 150);
    EXPECT_EQ(Player(0).treasury[1], metal * 350 / give);
    EXPECT_EQ(Player(0).treasury[2], stone * 150 / give);

    // Gold 5 points above its share trades toward the 5 points metal and stone lack:
    // 600 × (5 × 600 / 1000) / 100 = 18 for each.
    SetTreasury(Player(0), 600, 300, 100);
    CMapAI::TradeTowardMix(50, 35, 15);
    EXPECT_EQ(Player(0).treasury[0], 600 - 18 - 18);
    // Nothing above its share: nothing to trade.
    SetTreasury(Player(0), 500, 350, 150);
    CMapAI::TradeTowardMix(50, 35, 15);
    EXPECT_EQ(Player(0).treasury[0], 500);
}

TEST_F(MapAIEconomyTest, ExchangeTradesNothingWithoutARateAndStaysInRange)
{
    Current(2);
    // Cara's provinces produce nothing: no market rate.
    for (int32_t v : {6, 7})
        for (uint32_t key : {kResGold, kResMetal, kResStone})
            Province(v).resources.SetAmount(key, 0);
    SetTreasury(Player(2), 1000, 0, 0);
    CMapAI::ExchangeAtMarketRate(Player(2), 0, 1000, 1000, 1, 35);
    EXPECT_EQ(Player(2).treasury[0], 1000);
    EXPECT_EQ(Player(2).treasury[1], 0);

    // A total of 0 trades nothing; a huge treasury trades without overflowing.
    BalancedYield();
    Current(0);
    SetTreasury(Player(0), 1000, 0, 0);
    CMapAI::ExchangeAtMarketRate(Player(0), 0, 1000, 0, 1, 35);
    EXPECT_EQ(Player(0).treasury[0], 1000);
    SetTreasury(Player(0), 2000000000, 0, 0);
    CMapAI::ExchangeAtMarketRate(Player(0), 0, 2000000000, 2000000000, 1, 100);
    EXPECT_EQ(Player(0).treasury[0], 0);
    EXPECT_GT(Player(0).treasury[1], 0);
}

TEST_F(MapAIEconomyTest, RecruitOrdersTheTopSquadWholeAndOthersAt70Percent)
{
    Current(0);
    SetTreasury(Player(0), 5000, 3500, 1500); // in the mix
    SeedFor([] { return MixRoll(false); });
    // Two provinces, five per purchase: ten of each type can still be ordered. Pikemen
    // rank first (cheaper, so more affordable).
    EXPECT_EQ(CMapAI::RecruitCapacity(0), 10);
    EXPECT_TRUE(CMapAI::RecruitIn(&Province(0), 100));
    EXPECT_EQ(Province(0).garrison.GetAt(0)->recruits, 7);
    EXPECT_EQ(Province(0).garrison.GetAt(1)->recruits, 10);
    EXPECT_EQ(Player(0).treasury[0], 5000 - 7 * 10 - 10 * 5);
    EXPECT_EQ(Player(0).treasury[1], 3500 - 10);

    // Every province has ordered a purchase of each type: nothing more.
    for (int32_t v : {0, 1})
        for (int32_t j : {0, 1})
            Province(v).garrison.GetAt(j)->recruits = 5;
    EXPECT_EQ(CMapAI::RecruitCapacity(0), 0);
    EXPECT_EQ(CMapAI::RecruitCapacity(1), 0);
    SeedFor([] { return MixRoll(false); });
    EXPECT_FALSE(CMapAI::RecruitIn(&Province(1), 100));

    // Another player's province gets nothing, and nothing is drawn.
    SetGameRandomSeed(9);
    EXPECT_FALSE(CMapAI::RecruitIn(&Province(3), 100));
    EXPECT_EQ(Province(3).garrison.GetAt(0)->recruits, 0);
    EXPECT_EQ(GetGameRandomSeed(), 9u);

    // Room for one more archer: the 70 % share of a single unit would be none, so it stays 1.
    // The order replaces the province's pending archers (5 become 1), as orders always do.
    for (int32_t j : {0, 1})
        for (int32_t v : {0, 1})
            Province(v).garrison.GetAt(j)->recruits = j == 0 ? 5 - v : 0;
    ASSERT_EQ(CMapAI::RecruitCapacity(0), 1);
    SeedFor([] { return MixRoll(false); });
    EXPECT_TRUE(CMapAI::RecruitIn(&Province(0), 100));
    EXPECT_EQ(Province(0).garrison.GetAt(0)->recruits, 1);
    EXPECT_EQ(Province(0).garrison.GetAt(1)->recruits, 10);
}

TEST_F(MapAIEconomyTest, NeutralTargetsByLimitedDistanceFindNothing)
{
    Current(0);
    // A limited search gives the neutral 2 the limit itself as its distance.
    EXPECT_EQ(CMapAI::ChooseNeutralTarget(0, 4), nullptr);
    EXPECT_EQ(CMapAI::ChooseNeutralTarget(1, 3), nullptr);
    ExpectMoveRange();
    EXPECT_EQ(CMapAI::ChooseNeutralTarget(0, 0), &Province(2));
    ExpectMoveRange();
}

TEST_F(MapAIEconomyTest, NeutralProvinceTakenWhenReachableNotAfterAnAttack)
{
    Player(0).armyLocation = 1;
    CPlayerCtl& anna = Current(0);
    anna.flags |= CPlayerCtl::kAttacked;
    SetGameRandomSeed(3);
    CMapAI::TakeNeutralProvince(&Province(2));
    CMapAI::TakeNeutralProvince(nullptr);
    EXPECT_EQ(Province(2).owner, nullptr);
    EXPECT_EQ(GetGameRandomSeed(), 3u);

    anna.flags = 0;
    SetTreasury(Player(0), 5000, 3500, 1500);
    CMapAI::TakeNeutralProvince(nullptr);
    EXPECT_EQ(Province(2).owner, &Player(0));
    EXPECT_EQ(Player(0).armyLocation, 2);
    ExpectMoveRange();
}

TEST_F(MapAIEconomyTest, PressureAndThreatCountForeignDefenceAround)
{
    Current(0);
    const int32_t d3 = int32_t(CMapAI::ProvinceDefence(Province(3)));
    EXPECT_EQ(CMapAI::EnemyPressure(Province(2)), d3 + 10);
    EXPECT_EQ(CMapAI::EnemyPressure(Province(1)), 0);
    EXPECT_EQ(CMapAI::NeighbourhoodThreat(Province(0), 3), d3 + 10);
    EXPECT_EQ(CMapAI::NeighbourhoodThreat(Province(0), 2), 0);
    ExpectMoveRange();
    // Own provinces near the start, capital or castle-less, by pressure.
    EXPECT_EQ(CMapAI::ChooseRecruitProvince(0, 3), &Province(1));
    ExpectMoveRange();
}
