// The frame animation player: steps on the virtual clock, loops, play-once, movement with its
// arrival and snap, still pictures, and hit tests.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Drawing.h"
#include "core/TaskMgr.h"
#include "core/TimeMgr.h"
#include "core/TimerTask.h"
#include "platform/Platform.h"
#include "platform/headless/Headless.h"
#include "tests/support/KeptGlobal.h"
#include "tests/ui/UIData.h"
#include "ui/FrameAnimation.h"

namespace {

// What the notifications told, in order.
struct Recorder {
    std::vector<std::string> events;

    static int Before(Recorder* r, CFrameAnimation* a, const Rect&) { return r->Add("before", a); }
    static int After(Recorder* r, CFrameAnimation* a, const Rect&) { return r->Add("after", a); }
    static int Arrival(Recorder* r, CFrameAnimation* a) { return r->Add("arrival", a); }
    static int End(Recorder* r, CFrameAnimation* a) { return r->Add("end", a); }
    static int Movement(Recorder* r, CFrameAnimation* a) { return r->Add("move", a); }
    int Add(const char* what, CFrameAnimation* a)
    {
        events.push_back(std::string(what) + " " + std::to_string(a->GetCurrentFrame()));
        return 0;
    }
    void Listen(CFrameAnimation& a)
    {
        BindFuncDataDelegate(a.BeforeChange, this, Before);
        BindFuncDataDelegate(a.AfterChange, this, After);
        BindFuncDataDelegate(a.Arrival, this, Arrival);
        BindFuncDataDelegate(a.End, this, End);
        BindFuncDataDelegate(a.Movement, this, Movement);
    }
    int Count(const std::string& what) const
    {
        int n = 0;
        for (const std::string& e : events)
            n += e.rfind(what, 0) == 0;
        return n;
    }
};

class FrameAnimationTest : public ::testing::Test {
    TestSupport::KeptGlobal<uint8_t> m_hitValue{HitValue};

protected:
    void SetUp() override
    {
        CTaskMgr::Init();
        Plat::HeadlessSetTicks(0); // the player's timer has never fired
    }
    void TearDown() override { CTaskMgr::Done(); }

    // An engine frame as the timers see it.
    static void Frame()
    {
        Plat::Sleep(50);
        CTaskMgr::Update();
    }
    // A player of `bytes`, kept alive by the test.
    std::unique_ptr<CFrameAnimation> Player(const std::string& bytes)
    {
        kept.push_back(bytes);
        auto player = std::make_unique<CFrameAnimation>(CString());
        EXPECT_TRUE(player->SetFrames(UITest::AnimRecord(kept.back())));
        return player;
    }

    std::vector<std::string> kept;
};

} // namespace

TEST_F(FrameAnimationTest, FirstStepAfterSixtySixMillisecondsKeepsFrameZero)
{
    auto a = Player(UITest::Anim(4, 4, 4, 100, 0)); // 10 frames a second, looping to frame 0
    Recorder r;
    r.Listen(*a);
    a->Play(0);
    EXPECT_EQ(a->GetTimer()->GetPeriod(), 66);
    Frame(); // 50 ms
    EXPECT_TRUE(r.events.empty());
    Frame(); // 100 ms: the first step
    EXPECT_EQ(r.events, (std::vector<std::string>{"before 0", "after 0"}));
    EXPECT_EQ(a->GetTimer()->GetRate(), 100); // the animation's own rate from now on
    std::vector<int> frames;
    std::vector<int> loops;
    for (int i = 0; i < 20; ++i) {
        Frame();
        frames.push_back(a->GetCurrentFrame());
        loops.push_back(a->GetLoopsPlayed());
    }
    // One step every other frame (100 ms): 1, 2, 3, then the loop frame 0 with a loop counted.
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 1, 2, 2, 3, 3, 0, 0, 1, 1, 2, 2, 3, 3, 0, 0, 1, 1, 2}));
    EXPECT_EQ(loops, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2}));
    EXPECT_EQ(r.Count("arrival") + r.Count("move") + r.Count("end"), 0);
}

TEST_F(FrameAnimationTest, PlayOnceStopsOnTheLastFrame)
{
    auto a = Player(UITest::Anim(3, 4, 4, 100, 255));
    Recorder r;
    r.Listen(*a);
    a->Play(0);
    for (int i = 0; i < 4; ++i)
        a->Step();
    EXPECT_EQ(r.events, (std::vector<std::string>{"before 0", "after 0", "before 0", "after 1", "before 1",
                                                  "after 2", "before 2", "end 2", "after 2"}));
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_EQ(a->GetCurrentFrame(), 2);
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_EQ(r.Count("end"), 1);
    // Replaying starts over.
    a->Play(0);
    EXPECT_EQ(a->GetCurrentFrame(), 0);
    EXPECT_TRUE(a->IsPlaying());
}

TEST_F(FrameAnimationTest, EvenMovementArrivesTwiceAndSnaps)
{
    auto a = Player(UITest::Anim(10, 4, 4, 100, 0));
    Recorder r;
    r.Listen(*a);
    a->SetPosition(Point(0, 0));
    a->SetTarget(Point(40, 0));
    a->SetMoveLoops(1);
    a->Play(0);
    EXPECT_EQ(a->GetStep(), Point(16, 0)); // quarter pixels: 4 pixels a step
    std::vector<int> xs;
    for (int i = 1; i <= 11; ++i) {
        a->Step();
        xs.push_back(a->GetPosition().GetX());
        if (i == 10) {
            EXPECT_EQ(r.Count("arrival"), 1) << "on the 10th step";
            EXPECT_TRUE(a->IsPlaying());
        }
    }
    EXPECT_EQ(xs, (std::vector<int>{16, 32, 48, 64, 80, 96, 112, 128, 144, 160, 160}));
    EXPECT_EQ(r.Count("arrival"), 2); // and again on the snapping step
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_EQ(a->GetCurrentFrame(), 9);
    EXPECT_EQ(r.events.back(), "arrival 9");
    EXPECT_EQ(r.Count("move"), 11);
}

TEST_F(FrameAnimationTest, UnevenMovementStopsShortThenSnapsOnce)
{
    auto a = Player(UITest::Anim(3, 4, 4, 100, 0));
    Recorder r;
    r.Listen(*a);
    a->SetPosition(Point(0, 0));
    a->SetTarget(Point(10, -5)); // 40, -20 quarter pixels over 3 steps
    a->SetMoveLoops(1);
    a->Play(0);
    EXPECT_EQ(a->GetStep(), Point(13, -6)); // truncated toward zero
    for (int i = 0; i < 3; ++i)
        a->Step();
    EXPECT_EQ(a->GetPosition(), Point(39, -18));
    EXPECT_EQ(r.Count("arrival"), 0);
    a->Step();
    EXPECT_EQ(a->GetPosition(), Point(40, -20));
    EXPECT_EQ(r.Count("arrival"), 1);
    EXPECT_FALSE(a->IsPlaying());
}

TEST_F(FrameAnimationTest, StillPictureNotifiesFromPlayOnly)
{
    auto a = Player(UITest::Anim(1, 4, 4, 100, 255));
    Recorder r;
    r.Listen(*a);
    a->Play(0);
    EXPECT_EQ(r.events, (std::vector<std::string>{"after 0"}));
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_EQ(r.events, (std::vector<std::string>{"after 0", "end 0"}));
    EXPECT_FALSE(a->IsPlaying());
}

// A still picture restarted from its own end notification, then deleted by the movement
// notification of the same step: the step must stop touching it.
TEST_F(FrameAnimationTest, StillPictureRestartedFromItsEndMayBeDeletedInTheSameStep)
{
    struct Owner {
        int moves = 0;
        bool gone = false;
        static int End(Owner*, CFrameAnimation* a)
        {
            a->Play(0);
            return 0;
        }
        static int Move(Owner* o, CFrameAnimation* a)
        {
            if (++o->moves == 2) {
                delete a;
                o->gone = true;
            }
            return 0;
        }
    } owner;
    CFrameAnimation* a = Player(UITest::Anim(1, 4, 4, 100, 255)).release();
    BindFuncDataDelegate(a->End, &owner, Owner::End);
    BindFuncDataDelegate(a->Movement, &owner, Owner::Move);
    a->SetPosition(Point(0, 0));
    a->SetTarget(Point(40, 0));
    a->SetMoveLoops(2);
    a->Play(0);
    a->Step(); // first step: moves half way
    ASSERT_EQ(owner.moves, 1);
    a->Step(); // the end restarts it, the move deletes it
    EXPECT_TRUE(owner.gone);
}

TEST_F(FrameAnimationTest, SetUpChangesOnlyWhileStopped)
{
    const std::string other = UITest::Anim(2, 4, 4, 50, 0);
    auto a = Player(UITest::Anim(4, 4, 4, 100, 0));
    a->SetPosition(Point(10, 10));
    a->Play(0);
    a->SetPosition(Point(50, 50));
    a->SetTarget(Point(50, 50));
    a->SetMoveLoops(3);
    EXPECT_FALSE(a->SetFrames(UITest::AnimRecord(other)));
    EXPECT_EQ(a->GetPosition(), Point(40, 40));
    EXPECT_EQ(a->GetAnim().FrameCount(), 4);
    a->Play(0); // already running: nothing
    a->Step();
    a->Step();
    EXPECT_EQ(a->GetCurrentFrame(), 1);

    // Records it cannot step through count as missing.
    std::string badLoop = UITest::Anim(4, 4, 4, 100, 0);
    badLoop[12] = 4; // the loop frame past the last frame
    CFrameAnimation b{CString()};
    EXPECT_FALSE(b.SetFrames(UITest::AnimRecord(badLoop)));
    EXPECT_FALSE(b.SetFrames(AnimData()));
    b.Play(0); // no frames: nothing
    EXPECT_FALSE(b.IsPlaying());
}

TEST_F(FrameAnimationTest, ScreenRectAndHitTestFollowThePositionAndHotspot)
{
    // A 6 by 4 frame with a transparent hole in its middle, hotspot (2, 1).
    const std::string bytes = [] {
        auto hole = [](int x, int y) { return (x == 2 || x == 3) && (y == 1 || y == 2); };
        std::vector<Sprites::Picture> frames{UITest::Picture(6, 4, 9, hole)};
        Sprites::AnimOptions o;
        o.palette = 0xFE;
        o.hotspotX = 2;
        o.hotspotY = 1;
        o.loopFrame = 0;
        std::string out, error;
        EXPECT_TRUE(Sprites::BuildAnimation(frames, o, out, error)) << error;
        return out;
    }();
    auto a = Player(bytes);
    a->SetPosition(Point(20, 30));
    a->Play(0);
    EXPECT_EQ(a->GetScreenRect(), Rect(18, 29, 24, 33)); // right and bottom one past
    EXPECT_TRUE(a->HitTest(Point(18, 29)));
    EXPECT_TRUE(a->HitTest(Point(23, 32)));
    EXPECT_FALSE(a->HitTest(Point(24, 32))); // one past
    EXPECT_FALSE(a->HitTest(Point(20, 30))); // inside, on the transparent hole
    EXPECT_TRUE(a->HitTest(Point(22, 30)));
}
