// Scouting, assassination, robbery and theft, the castle orders, and the resource-set
// operations they price with. Rolls are checked by counting the generator's draws.

#include <optional>
#include <string>
#include <vector>

#include "strategy/ResourceOps.h"
#include "tests/strategy/CovertRules.h"
#include "tests/strategy/SessionFixture.h"
#include "tests/support/SeedSearch.h"
#include "world/Castle.h"
#include "world/GameRandom.h"

using namespace StrategyTest;

namespace {

// The seed after n draws from the given one.
uint32_t SeedAfter(uint32_t seed, int32_t n)
{
    SetGameRandomSeed(seed);
    for (int32_t i = 0; i < n; ++i)
        GameRandom();
    return GetGameRandomSeed();
}

// A seed whose first n draws give rolls (0..100) below the threshold, or from it.
std::optional<uint32_t> SeedWithRolls(bool below, int32_t threshold, int32_t n = 1)
{
    const std::string what = std::to_string(n) + (n == 1 ? " roll " : " rolls ") + (below ? "below " : "from ") +
                             std::to_string(threshold);
    return TestSupport::SeedSearch(what, [=] {
        for (int32_t i = 0; i < n; ++i) {
            if ((int32_t(GameRandom() % 101) < threshold) != below)
                return false;
        }
        return true;
    });
}

class CovertOpsTest : public SessionFixture {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        Load();
        // Anna borders Bert: she holds province 2.
        Province(2).SetOwner(&Player(0));
        Ctl(0).movePoints = 3;
        AllowEveryCovertOperation();
    }
    int32_t Gold(int32_t p) { return Player(p).treasury[0]; }
};

} // namespace

TEST_F(CovertOpsTest, ScoutingPaysRollsOnceAndListsAProvinceOnce)
{
    CPlayerCtl& anna = Ctl(0);
    EXPECT_TRUE(anna.CanScout(Province(3)));
    EXPECT_FALSE(anna.CanScout(Province(5))); // not on her border
    EXPECT_FALSE(anna.CanScout(Province(1))); // her own
    const int32_t chance = CMapRules::GetScoutChance(Player(0).hero, Player(1).hero);
    const std::optional<uint32_t> seed = SeedWithRolls(true, chance);
    ASSERT_TRUE(seed);
    SetGameRandomSeed(*seed);
    EXPECT_TRUE(anna.Scout(&Province(3)));
    EXPECT_EQ(GetGameRandomSeed(), SeedAfter(*seed, 1));
    SetGameRandomSeed(*seed);
    EXPECT_TRUE(anna.Scout(&Province(3)));
    EXPECT_EQ(anna.scouted.GetSize(), 1);
    EXPECT_EQ(Gold(0), 500 - 40);
    EXPECT_EQ(anna.movePoints, 3);
    const std::optional<uint32_t> miss = SeedWithRolls(false, chance);
    ASSERT_TRUE(miss);
    SetGameRandomSeed(*miss);
    EXPECT_FALSE(anna.Scout(&Province(4)));
    EXPECT_FALSE(anna.IsScouted(Province(4)));
    // Poor players cannot scout.
    Player(0).treasury[0] = 19;
    EXPECT_FALSE(anna.CanScout(Province(3)));
    // The turn's end forgets what was scouted.
    anna.EndTurn();
    EXPECT_EQ(anna.scouted.GetSize(), 0);
}

TEST_F(CovertOpsTest, DeceaseRollsUntilTheFirstSuccessAndKillsWithinItsCap)
{
    CPlayerCtl& anna = Ctl(0);
    EXPECT_TRUE(anna.CanDecease(Province(3)));
    const int32_t chance = CMapRules::GetDeceaseChance(Player(0).hero, Player(1).hero, Province(3));
    // The first raider succeeds: one roll. Half of 3 archers and 3 pikemen (force 9) rounded
    // up, within a cap of half the force (4): the last squad first, 2 pikemen, then only one
    // archer fits.
    const std::optional<uint32_t> seed = SeedWithRolls(true, chance);
    ASSERT_TRUE(seed);
    SetGameRandomSeed(*seed);
    CArmy losses;
    EXPECT_TRUE(anna.Decease(&Province(3), 5, losses));
    EXPECT_EQ(GetGameRandomSeed(), SeedAfter(*seed, 1));
    EXPECT_EQ(Province(3).garrison.GetAt(0)->count, 2);
    EXPECT_EQ(Province(3).garrison.GetAt(1)->count, 1);
    EXPECT_EQ(losses.GetForce(), 1 * 2 + 2 * 1);
    EXPECT_EQ(Gold(0), 500 - 50);
    EXPECT_EQ(anna.movePoints, 2);
    EXPECT_GT(Player(0).hero.experience, 0);

    // Every raider fails: all five roll, nothing dies, everything is paid.
    anna.movePoints = 3;
    Player(0).hero.experience = 0;
    const std::optional<uint32_t> failing = SeedWithRolls(false, chance, 5);
    ASSERT_TRUE(failing);
    SetGameRandomSeed(*failing);
    EXPECT_FALSE(anna.Decease(&Province(3), 5, losses));
    EXPECT_EQ(GetGameRandomSeed(), SeedAfter(*failing, 5));
    EXPECT_EQ(Province(3).garrison.GetAt(0)->count, 2);
    EXPECT_EQ(Gold(0), 500 - 100);
    EXPECT_EQ(anna.movePoints, 2);
    EXPECT_EQ(Player(0).hero.experience, 0);

    // A hero without stealth kills nothing, even after a successful roll.
    Player(0).hero.stealth = 0;
    const std::optional<uint32_t> strikes =
        SeedWithRolls(true, CMapRules::GetDeceaseChance(Player(0).hero, Player(1).hero, Province(3)));
    ASSERT_TRUE(strikes);
    SetGameRandomSeed(*strikes);
    EXPECT_FALSE(anna.Decease(&Province(3), 1, losses));
    EXPECT_EQ(Province(3).garrison.GetForce(), 2 * 2 + 1);
}

TEST_F(CovertOpsTest, RobberyIsResolvedAtTheVictimsTurnLaterPlayersFirst)
{
    // Bert and Cara both rob Anna; at her turn start the later player goes first.
    Player(0).treasury[0] = 1000;
    Ctl(1).movePoints = 3;
    Ctl(2).movePoints = 3;
    Ctl(1).Robbery(&Player(0), 1);
    Ctl(2).Robbery(&Player(0), 1);
    EXPECT_EQ(Ctl(1).movePoints, 1);
    EXPECT_EQ(Gold(1), 495);
    // Both attempts succeed: whoever goes first takes 10% of 1000, the other 10% of 900.
    const std::optional<uint32_t> both = SeedWithRolls(true, 90, 2);
    ASSERT_TRUE(both);
    SetGameRandomSeed(*both);
    TurnNumber = 1;
    Ctl(0).BeginTurn();
    EXPECT_FALSE(Ctl(1).flags & CPlayerCtl::kRobberyPending);
    EXPECT_FALSE(Ctl(2).flags & CPlayerCtl::kRobberyPending);
    EXPECT_EQ(Ctl(1).robberyTarget, nullptr);
    EXPECT_EQ(Gold(2), 495 + 100); // Cara, the later player, first
    EXPECT_EQ(Gold(1), 495 + 90);
    EXPECT_EQ(Gold(0), 810);
    EXPECT_EQ(Ctl(0).stolenTotal, 190);

    // A robbery whose victim has left the game is dropped.
    Ctl(1).Robbery(&Player(2), 1);
    Player(2).DeleteController();
    const int32_t gold = Gold(1);
    Ctl(1).ProcessPendingTheft();
    EXPECT_EQ(Gold(1), gold);
    EXPECT_FALSE(Ctl(1).flags & CPlayerCtl::kRobberyPending);
}

TEST_F(CovertOpsTest, TheftTakesAtMostThreeQuartersAndScalesForComputerVictims)
{
    CMapRules::Operations().robberyChanceBase = 1000; // the highest chance, 90
    const std::optional<uint32_t> lucky = SeedWithRolls(true, 90, 8);
    ASSERT_TRUE(lucky);
    struct Case {
        uint32_t difficulty;
        bool humanVictim;
        int32_t gain; // of 75 taken from 100
    };
    const Case cases[] = {{1, true, 75}, {0, false, 100}, {3, false, 45}, {2, false, 56}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        Difficulty = c.difficulty;
        Player(1).treasury[0] = 100;
        Player(0).treasury[0] = 0;
        Player(1).SetHuman(c.humanVictim ? 1 : 0);
        int32_t amount = -1;
        SetGameRandomSeed(*lucky); // eight successes of 10 each reach the cap
        EXPECT_TRUE(Ctl(0).ResolveTheft(&Player(1), 10, amount));
        EXPECT_EQ(amount, c.gain);
        EXPECT_EQ(Gold(1), 25);
        EXPECT_EQ(Gold(0), c.gain);
        EXPECT_EQ(Ctl(1).GetReports().GetCount() > 0, c.humanVictim);
        Ctl(1).GetReports().Clear();
    }
    Difficulty = 1;
    // A victim out of the game: nothing, and the amount untouched.
    Player(2).DeleteController();
    int32_t amount = 7;
    EXPECT_FALSE(Ctl(0).ResolveTheft(&Player(2), 3, amount));
    EXPECT_EQ(amount, 7);
}

TEST_F(CovertOpsTest, CastleOrders)
{
    CPlayerCtl& anna = Ctl(0);
    CResourceSet cost;
    cost.SetAmount(kResGold, 100);
    CMapRules::Castle().commandExperience = 50;

    // Building: builder 2 takes 4 turns at 25%, builder 17 one turn at 100%.
    for (uint8_t builder : {2, 17}) {
        Player(0).hero.builder = builder;
        anna.BuildCastle(&Province(1), cost);
        EXPECT_EQ(Province(1).castled, 1);
        EXPECT_EQ(Province(1).castle.condition, 0);
        EXPECT_EQ(Province(1).castle.pending, CCastle::kBuildCastle);
        EXPECT_EQ(Province(1).castle.turnsLeft, builder == 2 ? 4 : 1);
        EXPECT_EQ(Province(1).castle.gain, builder == 2 ? 25 : 100);
    }
    EXPECT_EQ(Gold(0), 300);
    EXPECT_EQ(Player(0).hero.experience, 0); // building earns nothing

    // Completing with 0 turns: one turn, the whole missing condition.
    Province(1).castle.condition = 40;
    anna.CompleteCastle(&Province(1), cost, 0);
    EXPECT_EQ(Province(1).castle.pending, CCastle::kComplete);
    EXPECT_EQ(Province(1).castle.turnsLeft, 1);
    EXPECT_EQ(Province(1).castle.gain, 60);
    EXPECT_EQ(Player(0).hero.experience, 50);

    anna.RepairCastle(&Province(1), cost);
    EXPECT_EQ(Province(1).castle.condition, 100);
    EXPECT_EQ(Province(1).castle.pending, CCastle::kRepair);

    // An unknown building flag orders nothing, yet pays and earns.
    Province(1).castle.StartConstruction(CCastle::kNone, 0, 0);
    const int32_t gold = Gold(0);
    anna.AddBuilding(&Province(1), 64, cost, 1);
    EXPECT_EQ(Province(1).castle.pending, CCastle::kNone);
    EXPECT_EQ(Gold(0), gold - 100);
    anna.AddBuilding(&Province(1), CCastle::kHasBank, cost, 1);
    EXPECT_EQ(Province(1).castle.pending, CCastle::kBank);

    // The castle holds at most seven catapults: an eighth is refused unpaid.
    Player(0).treasury[0] = 1000;
    Province(1).castle.catapults = 7;
    EXPECT_FALSE(anna.AddCatapult(&Province(1), cost, 1));
    EXPECT_EQ(Gold(0), 1000);
    Province(1).castle.catapults = 6;
    EXPECT_TRUE(anna.AddCatapult(&Province(1), cost, 1));
    EXPECT_EQ(Province(1).castle.pending, CCastle::kCatapult);

    CResourceSet refund;
    refund.SetAmount(kResGold, 30);
    anna.DemolishCastle(&Province(1), refund);
    EXPECT_EQ(Province(1).castled, 0);
    EXPECT_EQ(Gold(0), 930);
    EXPECT_EQ(Player(0).stats.taxes[0], 0); // a refund is not income
}

TEST(ResourceOps, ValueOperations)
{
    CResourceSet set;
    set[0] = 7;
    set[1] = 5;
    EXPECT_EQ(ScaleResources(set, -3)[0], 21);
    EXPECT_EQ(ScaleResources(set, 0)[1], 0);
    EXPECT_EQ(DivideResources(set, 2)[0], 3);
    EXPECT_EQ(DivideResources(set, -2)[0], 3);
    EXPECT_EQ(DivideResources(set, 0)[0], 7); // nothing to divide by: the set as it is
    CResourceSet more;
    more[1] = 8;
    EXPECT_EQ(SubtractResources(set, more)[1], 0);
    EXPECT_EQ(set[1], 5);
    CResourceSet target;
    EXPECT_EQ(AssignResources(target, set)[0], 7);
    EXPECT_EQ(target[0], 7);
    ClearResources(target);
    EXPECT_TRUE(target.Total() == 0);

    struct Case {
        uint8_t builder;
        int32_t price;
    };
    // The formula: 104 - 4 × builder percent, nothing from 20 down.
    const Case cases[] = {{1, 250}, {2, 240}, {10, 160}, {20, 60}, {21, 0}, {40, 0}};
    for (const Case& c : cases) {
        CHero hero;
        hero.builder = c.builder;
        CResourceSet cost;
        cost[0] = 250;
        EXPECT_EQ(ApplyBuilderDiscount(cost, hero)[0], c.price) << int(c.builder);
    }
}

TEST_F(CovertOpsTest, AnArmyCopyOwnsItsSquads)
{
    Player(0).army.trebuchet = 0;
    CArmy copy(Player(0).army);
    EXPECT_EQ(copy.GetCount(), 2);
    EXPECT_EQ(copy.GetForce(), Player(0).army.GetForce());
    EXPECT_EQ(copy.trebuchet, 0);
    copy.GetAt(0)->count = 0;
    EXPECT_EQ(Player(0).army.GetAt(0)->count, 10);
}
