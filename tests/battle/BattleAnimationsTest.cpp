// Animations against a recording fake view: the wait queue, object animations, missile
// flights and impacts, the missile description, and silent battles that fire nothing.

#include <gtest/gtest.h>

#include <vector>

#include "battle/BattleAnimations.h"
#include "battle/BattleGlobals.h"
#include "battle/BattleGrid.h"
#include "battle/BattleUiHooks.h"
#include "battle/MissileFlight.h"
#include "core/Core.h"
#include "tests/battle/KeptBattleGlobals.h"
#include "tests/world/WorldFixture.h"
#include "world/BattleEvent.h"
#include "world/Missile.h"
#include "world/Squad.h"

namespace {

// One call of the animate hook as the fake saw it, kept whole so a test can compare a flight's
// path, codes, modes and start frames.
struct Shot {
    void* key;
    uint16_t code;
    Point from;
    Point to;
    int16_t mode;
    int32_t startFrame;
};

// The screen: records what it is asked to show, removes one queued key a frame later (as
// a view that plays every animation in one frame), and gives up after 1,000 frames.
struct FakeView {
    // All state is static because the hooks are bound as plain function pointers (captureless
    // lambdas turned by unary plus), which can reach no instance.
    static inline std::vector<Shot> shots;
    static inline std::vector<std::pair<void*, int>> shown;
    static inline int frames = 0;
    static inline int hooks = 0;
    static inline bool removes = true;

    // Every recorded list and counter is reset before the hooks are rebound, so each test counts
    // only its own calls; removes goes back to true.
    static void Bind()
    {
        shots.clear();
        shown.clear();
        frames = 0;
        hooks = 0;
        removes = true;
        BindFuncDelegate(g_onBattleObjectAnimate, +[](const BattleEvent& e) {
            ++hooks;
            shots.push_back({e.viewKey, e.code, e.from, e.to, e.mode, e.startFrame});
        });
        BindFuncDelegate(g_onBattleObjectShown, +[](void* key, uint8_t visible) {
            ++hooks;
            shown.push_back({key, visible});
        });
        BindFuncDelegate(g_onSquadHit, +[](void*, int32_t) { ++hooks; });
        BindFuncDelegate(g_onBattleObjectRemoved, +[](void*) { ++hooks; });
        BindFuncDelegate(g_onBattlePumpFrame, +[] { ++hooks; });
        // Each frame drops only the queue's first entry, so a wait on two queued keys takes two
        // frames, as the wait test expects.
        BindFuncDelegate(FrameDelegate, +[] {
            ++frames;
            if (removes && !g_battleAnimQueue.IsEmpty())
                RemoveQueuedAnimation(g_battleAnimQueue[0]);
            if (frames >= 1000)
                QuitFlag = 1;
        });
    }
};

// Each test gets its own grid and animation queue, and the hooks of the fake view are bound for
// it.
class AnimationTest : public ::testing::Test {
    TestSupport::KeptCoreGlobals m_keptCore;
    BattleTest::KeptBattleGlobals m_keptBattle;

protected:
    // The queue is emptied and the silent flag cleared here, since a test that waits would
    // otherwise find entries or silence left by an earlier one.
    void SetUp() override
    {
        FakeView::Bind();
        BindBattleAnimWait();
        g_battleSilent = 0;
        g_battleAnimQueue.SetSize(0);
        g_battleGrid = &grid;
    }
    // The grid pointer is reset because it points at this fixture's member grid, which dies with
    // the fixture.
    void TearDown() override
    {
        ReleaseBattleHooks();
        ReleaseDelegate(FrameDelegate);
        ReleaseDelegate(g_onBattleAnimWait);
        g_battleAnimQueue.SetSize(0);
        g_battleGrid = nullptr;
    }

    CBattleGrid grid;
    int keyA = 0;
    int keyB = 0;
};

// The landing point of each recorded shot, in call order: the positions a flight passed through.
std::vector<Point> Positions()
{
    std::vector<Point> out;
    for (const Shot& s : FakeView::shots)
        out.push_back(s.to);
    return out;
}

} // namespace

TEST_F(AnimationTest, QueueRemovesTheLastEntryAndNeverHoldsANullKey)
{
    // With removal off, frames never drain the queue, so its contents after the calls below show
    // exactly what queueing and removing did.
    FakeView::removes = false;
    EXPECT_FALSE(QueueAnimation(nullptr));
    QueueAnimation(&keyA);
    QueueAnimation(&keyB);
    QueueAnimation(&keyA);
    // Of the two entries for keyA, the later one goes: A, B, A becomes A, B.
    RemoveQueuedAnimation(&keyA);
    ASSERT_EQ(g_battleAnimQueue.GetSize(), 2);
    EXPECT_EQ(g_battleAnimQueue[0], &keyA);
    EXPECT_EQ(g_battleAnimQueue[1], &keyB);
    RemoveQueuedAnimation(&grid); // not queued: nothing
    EXPECT_EQ(g_battleAnimQueue.GetSize(), 2);
}

// Two queued keys, one removed per frame: the wait ends after two frames with the waiting flag
// back at 0.
TEST_F(AnimationTest, WaitRunsFramesUntilTheViewHasPlayedEverything)
{
    QueueAnimation(&keyA);
    QueueAnimation(&keyB);
    WaitForAnimations();
    EXPECT_TRUE(g_battleAnimQueue.IsEmpty());
    EXPECT_EQ(FakeView::frames, 2);
    EXPECT_EQ(g_battleAnimWaiting, 0);

    // Aborted: at once, with the key still queued.
    g_battleAborted = 1;
    QueueAnimation(&keyA);
    WaitForAnimations();
    EXPECT_EQ(FakeView::frames, 2);
    EXPECT_EQ(g_battleAnimQueue.GetSize(), 1);
}

// A waiting event drops whatever was already queued, fires once, queues its own key and waits one
// frame for it.
TEST_F(AnimationTest, WaitingPlaysEmptyTheQueueFirstAndSkipKeylessObjects)
{
    CBattleObject object;
    object.viewKey = &keyA;
    QueueAnimation(&keyB); // forgotten by a waiting play
    PostBattleObjectEvent(&object, kAnimHit, true);
    EXPECT_TRUE(g_battleAnimQueue.IsEmpty());
    EXPECT_EQ(FakeView::frames, 1);
    ASSERT_EQ(FakeView::shots.size(), 1u);
    EXPECT_EQ(FakeView::shots[0].code, kAnimHit);

    // An object with no view key still gets its current code; only the view side is skipped.
    CBattleObject unseen; // no view: its code changes, nothing is queued or waited for
    PostBattleObjectEvent(&unseen, kAnimDestroyed, true);
    EXPECT_EQ(unseen.currentCode, kAnimDestroyed);
    EXPECT_EQ(FakeView::frames, 1);
    EXPECT_EQ(FakeView::shots.size(), 1u);
}

// The second call has no key, so only the first reaches the view; it still sets the squad's code,
// and neither call queues or waits.
TEST_F(AnimationTest, ObjectAnimationsCarryTheBodyFlagAndNeverWait)
{
    CSquad squad;
    StartObjectAnimation(&squad, &keyA, kTypeSquad, 2337, 1);
    StartObjectAnimation(&squad, nullptr, kTypeSquad, 258, 0);
    ASSERT_EQ(FakeView::shots.size(), 1u);
    EXPECT_EQ(FakeView::shots[0].startFrame, 2);
    EXPECT_EQ(FakeView::shots[0].mode, 0);
    EXPECT_FALSE(FakeView::shots[0].to.IsSet());
    EXPECT_EQ(squad.currentCode, 258);
    EXPECT_EQ(FakeView::frames, 0);
    EXPECT_TRUE(g_battleAnimQueue.IsEmpty());
}

// The whole flight is about 41 pixels, under the 64 of one position, so it is shown as a single
// shot from launch to landing.
TEST_F(AnimationTest, ShortFlightIsItsLandingOnly)
{
    CMissile missile;
    missile.viewKey = &keyA;
    missile.speed = 2; // 64 pixels a position
    FlyMissile(&missile, Point(100, 50), Point(140, 60), 16, 0);
    ASSERT_EQ(FakeView::shots.size(), 1u);
    EXPECT_EQ(FakeView::shots[0].to, Point(140, 60));
    EXPECT_EQ(FakeView::shots[0].from, Point(100, 50));
    EXPECT_EQ(FakeView::shots[0].code, kFlightRight);
    EXPECT_EQ(FakeView::shots[0].startFrame, 0);
    EXPECT_EQ(FakeView::frames, 1);
    ASSERT_EQ(FakeView::shown.size(), 1u); // hidden again after the flight
    EXPECT_EQ(FakeView::shown[0].second, 0);
}

// Arc 32 with play mode 3 and view value 20: the first code is the rising one, the middle four
// level and the last two falling; only the first shot starts at frame 0.
TEST_F(AnimationTest, ArcedFlightRisesThenFallsAndLandsByTheViewValue)
{
    CMissile missile;
    missile.viewKey = &keyA;
    missile.viewValue = 20;
    missile.playMode = 3;
    // 192 pixels at 32 a position: 7 positions, 27 pixels apart; arc 32 over the chord y 100.
    FlyMissile(&missile, Point(32, 100), Point(224, 100), 32, 0);
    // Parabola 100 + ((x - 128)² × 14 >> 12) - 32, plus a landing shift growing by 11/4.
    const std::vector<Point> expected = {Point(59, 86),  Point(86, 79),  Point(113, 76), Point(140, 79),
                                         Point(167, 86), Point(194, 98), Point(224, 119)};
    EXPECT_EQ(Positions(), expected);
    const uint16_t codes[] = {261, 260, 260, 260, 260, 262, 262};
    for (size_t i = 0; i < FakeView::shots.size() && i < 7; ++i) {
        EXPECT_EQ(FakeView::shots[i].code, codes[i]) << i;
        EXPECT_EQ(FakeView::shots[i].mode, 3);
        EXPECT_EQ(FakeView::shots[i].startFrame, i == 0 ? 0 : 1);
        EXPECT_EQ(FakeView::shots[i].from, i == 0 ? Point(32, 100) : expected[i - 1]);
    }
    // One frame per position, and the trajectory coefficients are zeroed once the flight ends.
    EXPECT_EQ(FakeView::frames, 7);
    EXPECT_EQ(g_missileTrajectory.a, 0);
    EXPECT_EQ(g_missileTrajectory.b, 0);
}

// A straight-down flight moves three pixels per step for three steps, then jumps to the landing
// point; every shot uses the left-facing code.
TEST_F(AnimationTest, VerticalFlightStepsByCellHeightThenJumps)
{
    CMissile missile;
    missile.viewKey = &keyA;
    FlyMissile(&missile, Point(64, 16), Point(64, 112), 40, 0);
    const std::vector<Point> expected = {Point(64, 19), Point(64, 22), Point(64, 25), Point(64, 112)};
    EXPECT_EQ(Positions(), expected);
    for (const Shot& s : FakeView::shots)
        EXPECT_EQ(s.code, kFlightLeft);

    FakeView::shots.clear();
    FlyMissile(&missile, Point(200, 40), Point(100, 40), 0, 0); // flying left, level
    ASSERT_FALSE(FakeView::shots.empty());
    EXPECT_EQ(FakeView::shots[0].code, kFlightLeft);
    EXPECT_EQ(FakeView::shots.back().to, Point(100, 40));
}

// Replacing the fake's frame hook with one that aborts stops the flight after its first shot and
// first frame.
TEST_F(AnimationTest, AbortStopsAFlight)
{
    BindFuncDelegate(FrameDelegate, +[] {
        ++FakeView::frames;
        g_battleAborted = 1;
    });
    CMissile missile;
    missile.viewKey = &keyA;
    FlyMissile(&missile, Point(32, 100), Point(224, 100), 32, 0);
    EXPECT_EQ(FakeView::shots.size(), 1u);
    EXPECT_EQ(FakeView::frames, 1);
}

// Only the waiting impact runs a frame and hides the missile afterwards; the impact is shown at a
// single point, from and to equal, in mode 1.
TEST_F(AnimationTest, ImpactPlaysAtThePointAndHidesAfterAWait)
{
    CMissile missile;
    missile.viewKey = &keyA;
    PlayMissileImpact(&missile, Point(80, 90), false);
    PlayMissileImpact(&missile, Point(81, 91), true);
    ASSERT_EQ(FakeView::shots.size(), 2u);
    EXPECT_EQ(FakeView::shots[1].code, kAnimImpact);
    EXPECT_EQ(FakeView::shots[1].from, Point(81, 91));
    EXPECT_EQ(FakeView::shots[1].to, Point(81, 91));
    EXPECT_EQ(FakeView::shots[1].mode, 1);
    EXPECT_EQ(FakeView::frames, 1);
    EXPECT_EQ(FakeView::shown.size(), 1u);
    EXPECT_EQ(missile.currentCode, kAnimImpact);
}

// In a silent battle no call reaches a hook or runs a frame, even a wait with a key still queued.
TEST_F(AnimationTest, SilentBattleFiresNothingAndNeverWaits)
{
    g_battleSilent = 1;
    CSquad squad;
    squad.viewKey = &keyA;
    CMissile missile;
    missile.viewKey = &keyB;
    QueueAnimation(&keyA);
    WaitForAnimations();
    StartObjectAnimation(&squad, &keyA, kTypeSquad, 258, 0);
    PostBattleObjectEvent(&squad, kAnimHit, true);
    NotifySquadHit(&squad);
    RemoveObjectView(&keyA);
    FlyMissile(&missile, Point(32, 100), Point(224, 100), 32, 0);
    PlayMissileImpact(&missile, Point(1, 1), true);
    EXPECT_EQ(FakeView::hooks, 0);
    EXPECT_EQ(FakeView::frames, 0);

    // With sound back, the hit, the removal and one wait step each fire exactly one hook.
    g_battleSilent = 0;
    NotifySquadHit(&squad);
    RemoveObjectView(&keyA);
    BattleWaitStep();
    EXPECT_EQ(FakeView::hooks, 3);
}

namespace {

// The pack fixture's Mount supplies the missile files read by name below.
class MissileDescrTest : public WorldTest::PackFixture {};

} // namespace

// Comment lines are skipped; the first number is the play mode and the next the speed, and any
// value missing, or the whole file, counts as 1. Every missile is named after its file.
TEST_F(MissileDescrTest, ReadsModeAndSpeedWithOnesForMissingLines)
{
    Mount({{"Objects/Units/Archer/missile.trtd", "// arrow\r\n3\r\n2\r\n"},
           {"Objects/Battle/Catapult/missile.trtd", "5\r\n"},
           {"Objects/Battle/Trebuchet/missile.trtd", "// nothing\r\n"}});
    struct Case {
        const char* folder;
        uint8_t mode;
        uint8_t speed;
    } cases[] = {
        {"/Objects/Units/Archer", 3, 2},
        {"/Objects/Battle/Catapult", 5, 1},
        {"/Objects/Battle/Trebuchet", 1, 1},
        {"/Objects/Units/Knight", 1, 1},
    };
    for (const Case& c : cases) {
        CMissile missile(c.folder);
        EXPECT_EQ(missile.playMode, c.mode) << c.folder;
        EXPECT_EQ(missile.speed, c.speed) << c.folder;
        EXPECT_EQ(missile.name, CString("missile"));
    }
}
