#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/TimeMgr.h"
#include "core/TimerTask.h"
#include "platform/Platform.h"
#include "platform/headless/Headless.h"

namespace {

// An engine frame as far as timers see it: the 50 ms sleep, then the task walk.
void Frame()
{
    Plat::Sleep(50);
    CTaskMgr::Update();
}

// Counts the firings of a timer and runs what the test asks of it from inside the handler.
struct Listener {
    std::vector<uint32_t> firedAt; // ticks
    std::function<void(CTimerTask*)> onFire;

    void OnTimer(CTimerTask* timer)
    {
        firedAt.push_back(GetTicks());
        if (onFire)
            onFire(timer);
    }
    void Listen(CTimerTask& timer) { BindEventDelegate(timer.Handler, this, &Listener::OnTimer); }
};

class TimerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CTaskMgr::Init();
        Plat::HeadlessSetTicks(100000); // the device has been up for a while
    }
    void TearDown() override { CTaskMgr::Done(); }
};

} // namespace

TEST(TimerPeriod, IsTenThousandDividedByTheRate)
{
    struct Case {
        uint16_t rate, period;
    } cases[] = {{200, 50}, {100, 100}, {10, 1000}, {3, 3333}, {1, 10000}, {0, 0}, {10000, 1}, {10001, 0}, {65535, 0}};
    for (const Case& c : cases) {
        CTimerTask timer;
        timer.SetFrequency(c.rate);
        EXPECT_EQ(timer.GetPeriod(), c.period) << c.rate;
        EXPECT_EQ(timer.GetRate(), c.rate);
    }
    CTaskMgr::Done();
}

TEST(Ticks, SinceIsCorrectAcrossTheWrap)
{
    Plat::HeadlessSetTicks(0xFFFFFFF0u);
    uint32_t start = GetTicks();
    Plat::HeadlessAdvance(0x30);
    EXPECT_EQ(GetTicks(), 0x20u);
    EXPECT_EQ(TicksSince(start), 0x30u);
    EXPECT_EQ(TicksPerSecond, 1000u);
}

TEST_F(TimerTest, FiresInTheFirstFrameThenOncePerPeriod)
{
    Listener l;
    CTimerTask timer(10); // a second
    l.Listen(timer);
    for (int i = 0; i < 41; ++i)
        Frame();
    // First frame (100050), then a second after each firing: 20 frames apart.
    EXPECT_EQ(l.firedAt, (std::vector<uint32_t>{100050, 101050, 102050}));
    EXPECT_EQ(timer.GetReferenceTick(), 102050u);
}

TEST_F(TimerTest, AShortPeriodFiresOncePerFrameAndNeverCatchesUp)
{
    Listener fast, stopped;
    CTimerTask every50(200), every20(500), never(0);
    fast.Listen(every20);
    stopped.Listen(never);
    for (int i = 0; i < 5; ++i)
        Frame();
    Plat::HeadlessAdvance(1000); // a long stall
    Frame();
    EXPECT_EQ(fast.firedAt.size(), 6u);
    EXPECT_TRUE(stopped.firedAt.empty());
}

TEST_F(TimerTest, TimersOfOnePeriodFireInConstructionOrder)
{
    std::vector<int> order;
    CTimerTask a(100), b(100);
    Listener la, lb;
    la.onFire = [&](CTimerTask*) { order.push_back(1); };
    lb.onFire = [&](CTimerTask*) { order.push_back(2); };
    lb.Listen(b);
    la.Listen(a);
    Frame();
    Frame();
    Frame();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 1, 2}));
}

TEST_F(TimerTest, APausedTimerResumesAtOnceWhenItsPeriodHasPassed)
{
    Listener l;
    CTimerTask timer(20); // 500 ms
    l.Listen(timer);
    Frame(); // fires at 100050
    timer.SetPaused(true);
    for (int i = 0; i < 20; ++i)
        Frame();
    EXPECT_EQ(l.firedAt.size(), 1u);
    timer.SetPaused(false);
    Frame();
    EXPECT_EQ(l.firedAt, (std::vector<uint32_t>{100050, 101100}));

    // Stopped and restarted: the reference tick stays, so it fires once a period has passed.
    timer.SetFrequency(0);
    Frame();
    timer.SetFrequency(20);
    Frame();
    EXPECT_EQ(l.firedAt.size(), 2u);
    for (int i = 0; i < 8; ++i)
        Frame();
    EXPECT_EQ(l.firedAt.back(), 101600u);
}

TEST_F(TimerTest, PeriodsRunOnAcrossTheWrapOfTheTickCount)
{
    Plat::HeadlessSetTicks(0xFFFFFFFFu - 120);
    Listener l;
    CTimerTask timer(100); // 100 ms
    l.Listen(timer);
    for (int i = 0; i < 8; ++i)
        Frame();
    // -70 (first frame), 29 after the wrap (100 later), 129, 229.
    const uint32_t first = 0xFFFFFFFFu - 70;
    EXPECT_EQ(l.firedAt, (std::vector<uint32_t>{first, first + 100, first + 200, first + 300}));
}

TEST_F(TimerTest, AHandlerMayDeleteItsOwnTimer)
{
    Listener l, other;
    auto* timer = new CTimerTask(200);
    CTimerTask later(200);
    l.Listen(*timer);
    other.Listen(later);
    l.onFire = [&](CTimerTask* t) {
        EXPECT_EQ(t, timer);
        delete t; // with it goes the handler that is running now
        timer = nullptr;
    };
    Frame();
    Frame();
    EXPECT_EQ(l.firedAt.size(), 1u);
    EXPECT_EQ(other.firedAt.size(), 2u);
    EXPECT_EQ(CTaskMgr::GetCount(), 1);
}

// A handler that runs nested frames (as modal loops do): the timer does not fire again
// inside its own handler, other timers go on, and its next period counts from the end of
// the handler.
TEST_F(TimerTest, NestedFramesInAHandlerDoNotFireItsTimerAgain)
{
    Listener modal, ticker;
    CTimerTask opensModal(200), other(200);
    modal.Listen(opensModal);
    ticker.Listen(other);
    modal.onFire = [&](CTimerTask*) {
        if (modal.firedAt.size() == 1)
            for (int i = 0; i < 5; ++i)
                Frame();
    };
    Frame();
    EXPECT_EQ(modal.firedAt.size(), 1u);
    EXPECT_EQ(ticker.firedAt.size(), 5u); // in the nested frames; by the outer walk's turn no period has passed
    EXPECT_EQ(opensModal.GetReferenceTick(), 100300u);
    Frame();
    EXPECT_EQ(modal.firedAt.size(), 2u);
    EXPECT_EQ(ticker.firedAt.size(), 6u);

    // Deleting the timer from inside a nested frame of its own handler is safe too.
    CTimerTask* doomed = new CTimerTask(200);
    Listener d;
    d.Listen(*doomed);
    Listener killer;
    CTimerTask k(200);
    killer.Listen(k);
    killer.onFire = [&](CTimerTask*) {
        delete doomed;
        doomed = nullptr;
    };
    d.onFire = [&](CTimerTask*) {
        if (d.firedAt.size() == 1)
            Frame(); // k fires in here and deletes this timer
    };
    Frame();
    EXPECT_EQ(doomed, nullptr);
    EXPECT_EQ(d.firedAt.size(), 1u);
}

TEST_F(TimerTest, DestroyingATimerUnlistsItAndDeletesItsHandler)
{
    {
        CTimerTask timer(100);
        Listener l;
        l.Listen(timer);
        EXPECT_EQ(CTaskMgr::GetCount(), 1);
    } // LeakSanitizer sees the handler go
    EXPECT_EQ(CTaskMgr::GetCount(), 0);

    CTimerTask survivor(100);
    CTaskMgr::Done();
    EXPECT_FALSE(survivor.IsListed());
}
