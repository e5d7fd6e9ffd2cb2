// How the AI splits its army, moves units between army and garrisons, marches and gathers,
// on the chain world (0A* - 1A - 2 - 3B - 4B - 5B*, 4 - 6C - 7C*).

#include "tests/strategy/MapAIFixture.h"

using namespace StrategyTest;

namespace {

class MapAIArmyTest : public MapAIFixture {
protected:
    void SetUp() override
    {
        MapAIFixture::SetUp();
        Start();
        MakeArchersRanged(); // squad 0 shoots, squad 1 (pikemen) does not
    }
};

} // namespace

TEST_F(MapAIArmyTest, SplitAtTheCapitalKeepsAShareByKindAndExposure)
{
    struct Case {
        int32_t archers;
        int32_t pikemen;
        bool exposed;
        int32_t keptArchers;
        int32_t keptPikemen;
    };
    const Case cases[] = {
        {100, 10, true, 80, 4}, {100, 10, false, 40, 2}, {1, 0, true, 0, 0}, {2, 0, true, 1, 0},
        {0, 1, false, 0, 0},
    };
    for (const Case& c : cases) {
        // Anna's capital 0 borders only her province 1 unless that is neutral.
        Province(1).SetOwner(c.exposed ? nullptr : &Player(0));
        Current(0);
        Counts(Province(0).garrison, {0, 0});
        Counts(Player(0).army, {c.archers, c.pikemen});
        CMapAI::SplitArmyAtCapital();
        EXPECT_EQ(Province(0).garrison.GetAt(0)->count, c.keptArchers) << c.archers << " " << c.exposed;
        EXPECT_EQ(Province(0).garrison.GetAt(1)->count, c.keptPikemen) << c.pikemen << " " << c.exposed;
        EXPECT_EQ(Player(0).army.GetAt(0)->count, c.archers - c.keptArchers);
        EXPECT_EQ(Player(0).army.GetAt(1)->count, c.pikemen - c.keptPikemen);
    }
    // The garrison joins the army first; away from the capital nothing happens.
    Current(0);
    Counts(Province(0).garrison, {10, 0});
    Counts(Player(0).army, {90, 0});
    CMapAI::SplitArmyAtCapital();
    EXPECT_EQ(Province(0).garrison.GetAt(0)->count, 40);
    Player(0).armyLocation = 1;
    Counts(Province(1).garrison, {0, 0});
    CMapAI::SplitArmyAtCapital();
    EXPECT_EQ(Province(1).garrison.GetAt(0)->count, 0);
}

TEST_F(MapAIArmyTest, TransfersMoveAtLeastOneUnitOfEverySquadThatHasOne)
{
    Current(0);
    Counts(Province(0).garrison, {0, 0});
    Counts(Player(0).army, {3, 0});
    CMapAI::GarrisonFromArmy(5);
    EXPECT_EQ(Province(0).garrison.GetAt(0)->count, 1);
    EXPECT_EQ(Province(0).garrison.GetAt(1)->count, 0);
    EXPECT_EQ(Player(0).army.GetAt(0)->count, 2);

    Counts(Province(0).garrison, {40, 7});
    Counts(Player(0).army, {0, 0});
    CMapAI::ArmyFromGarrison(0);
    EXPECT_EQ(Player(0).army.GetAt(0)->count, 0);
    CMapAI::ArmyFromGarrison(100);
    EXPECT_EQ(Player(0).army.GetAt(0)->count, 1);
    EXPECT_EQ(Player(0).army.GetAt(1)->count, 1);
    CMapAI::ArmyFromGarrison(75); // the garrison keeps about 75 %
    EXPECT_EQ(Player(0).army.GetAt(0)->count, 1 + 39 / 4);
    EXPECT_EQ(Province(0).garrison.GetAt(0)->count, 39 - 39 / 4);
}

TEST_F(MapAIArmyTest, GarrisonShareFallsWithEnemyNeighbours)
{
    Current(1);
    EXPECT_EQ(CMapAI::GarrisonShare(Province(5)), 80); // only Bert's 4
    EXPECT_EQ(CMapAI::GarrisonShare(Province(3)), 80); // the neutral 2 does not count
    EXPECT_EQ(CMapAI::GarrisonShare(Province(4)), 60); // Cara's 6
    Current(2);
    EXPECT_EQ(CMapAI::GarrisonShare(Province(4)), 40); // Bert's 3 and 5 for Cara
    Current(0);
    EXPECT_EQ(CMapAI::GarrisonShare(Province(4)), 20); // 3, 5 and 6 for Anna
}

TEST_F(MapAIArmyTest, ReinforcementTakesHalfAPurchaseAtMostAndNeverAWholeSmallSquad)
{
    Type("Archer").buyQuantity = 10;
    Type("Pikeman").buyQuantity = 10;
    struct Case {
        int32_t neighbour;
        int32_t pct;
        int32_t taken;
    };
    const Case cases[] = {{4, 50, 2}, {1, 50, 0}, {40, 50, 5}, {3, 100, 1}, {9, 15, 1}};
    for (const Case& c : cases) {
        Current(0);
        Counts(Province(0).garrison, {0, 0});
        Counts(Province(1).garrison, {c.neighbour, 0});
        CMapAI::ReinforceFromNeighbours(&Province(0), c.pct);
        EXPECT_EQ(Province(0).garrison.GetAt(0)->count, c.taken) << c.neighbour << " " << c.pct;
        EXPECT_EQ(Province(1).garrison.GetAt(0)->count, c.neighbour - c.taken);
    }
}

TEST_F(MapAIArmyTest, NextStepIsTheArmysNeighbourOnTheWay)
{
    Current(0, 1);
    EXPECT_EQ(CMapAI::NextStepToward(&Province(3)), &Province(1));
    ExpectMoveRange();
    Player(0).armyLocation = 1;
    Current(0, 1);
    EXPECT_EQ(CMapAI::NextStepToward(&Province(3)), &Province(2));
    ExpectMoveRange();
    Current(0, 0); // no moves: nothing is reachable
    EXPECT_EQ(CMapAI::NextStepToward(&Province(3)), nullptr);
    // From the capital toward itself there is no step.
    Player(0).armyLocation = 0;
    Current(0);
    EXPECT_EQ(CMapAI::NextStepToward(&Province(0)), nullptr);
}

TEST_F(MapAIArmyTest, MarchingGoesOnAfterAFailedMove)
{
    // Bert has no moves: both steps toward 3 fail, and each one still drew troops from the
    // garrison where the army stands (5, share 80 %).
    Current(1, 0);
    Player(1).armyLocation = 5;
    Counts(Player(1).army, {0, 0});
    Counts(Province(5).garrison, {5, 5});
    CMapAI::MarchGathering(&Province(3));
    EXPECT_EQ(Player(1).armyLocation, 5);
    EXPECT_EQ(Province(5).garrison.GetAt(0)->count, 3);
    EXPECT_EQ(Player(1).army.GetAt(0)->count, 2);

    // With moves it marches the owned route, gathering on the way.
    Current(1, 3);
    CMapAI::MarchGathering(&Province(3));
    EXPECT_EQ(Player(1).armyLocation, 3);
    ExpectMoveRange();
}

TEST_F(MapAIArmyTest, GatheringHeadsForTheStrongestOwnProvince)
{
    // Bert's army at 3: his 5 (garrison 15 with its castle) outweighs 4.
    Player(1).armyLocation = 3;
    Current(1, 3);
    CMapAI::GatherReinforcements();
    EXPECT_EQ(Player(1).armyLocation, 5);
    ExpectMoveRange();

    // With one move 5 lies beyond the range and counts as 127 steps away: it wins over a 4
    // that a true distance of 2 would leave ahead. The march steps into 4, takes 4's share
    // (60 %: Cara's 6 borders it) and fails to go on to 5.
    Player(1).armyLocation = 3;
    Province(4).garrisoned = 1;
    Counts(Province(4).garrison, {40, 0});
    Current(1, 1);
    ASSERT_EQ(g_provGraph->GetDistance(5), 127);
    const uint32_t d4 = CMapAI::ProvinceDefence(Province(4)) + 5;
    const uint32_t d5 = CMapAI::ProvinceDefence(Province(5));
    ASSERT_GT(d4, d5 + 5 * 2);
    ASSERT_LT(d4, d5 + 5 * 127);
    CMapAI::GatherReinforcements();
    EXPECT_EQ(Player(1).armyLocation, 4);
    EXPECT_EQ(Province(4).garrison.GetAt(0)->count, 40 - 40 * 40 / 100);
    ExpectMoveRange();
}

TEST_F(MapAIArmyTest, ApproachGathersTroopsAndStepsAlongTheRoute)
{
    // Anna toward Bert's 3 from her capital: the route 1, 2, 3; she moves to her 1.
    Current(0, 3);
    Counts(Province(0).garrison, {10, 10});
    CMapAI::ApproachTarget(&Province(3));
    EXPECT_EQ(Player(0).armyLocation, 1);
    EXPECT_GT(Player(0).army.GetAt(0)->count, 10);
    ExpectMoveRange();
}

namespace {
int32_t g_armyMoves = 0;
void CountArmyMove(uint8_t, const Point*, const Point*)
{
    ++g_armyMoves;
}
} // namespace

TEST_F(MapAIArmyTest, ApproachingANearTargetPutsTheArmyNextToItWithoutAMove)
{
    // Anna's army at 1 approaches her capital 0 (one step away). With two moves or more the
    // army is put into 0 directly: one move spent, no army-moved notice, troops drawn at 1
    // and again at 0. With one move it stays, and only the first draw happens.
    struct Case {
        int16_t moves;
        int16_t location;
        int16_t movesLeft;
        int32_t draws;
    };
    const Case cases[] = {{3, 0, 2, 2}, {1, 1, 1, 1}};
    for (const Case& c : cases) {
        Player(0).armyLocation = 1;
        Counts(Player(0).army, {10, 10});
        Counts(Province(0).garrison, {4, 4});
        Counts(Province(1).garrison, {2, 0});
        CPlayerCtl& anna = Current(0, c.moves);
        SetGameRandomSeed(7);
        for (int32_t k = 0; k < c.draws; ++k)
            GameRandom();
        const uint32_t afterDraws = GetGameRandomSeed();
        SetGameRandomSeed(7);
        g_armyMoves = 0;
        const ScopedHook<uint8_t, const Point*, const Point*> hook(g_onArmyMoved, CountArmyMove);
        CMapAI::ApproachTarget(&Province(0));
        EXPECT_EQ(Player(0).armyLocation, c.location) << c.moves;
        EXPECT_EQ(anna.movePoints, c.movesLeft) << c.moves;
        EXPECT_EQ(GetGameRandomSeed(), afterDraws) << c.moves;
        EXPECT_EQ(g_armyMoves, 0);
        EXPECT_EQ(Province(1).garrison.GetAt(0)->count, 1); // 2 x (75..90) / 100 went
        EXPECT_EQ(Province(0).garrison.GetAt(0)->count, c.location == 0 ? 1 : 4);
        ExpectMoveRange();
    }
}
