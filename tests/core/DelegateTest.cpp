/*
 * Exercises the delegate and signal machinery the core uses for callbacks. A delegate field is a
 * raw pointer managed by the Bind functions. Binding replaces and deletes the previous delegate,
 * releasing deletes it and sets the field to null, and invoking a null field or a delegate with no
 * target returns 0. A signal keeps an ordered list of delegates, each tied to a SignalConnection
 * record; a record sits on at most one signal, and destroying either side detaches the other.
 * Later tests change the list from inside a firing and fill a signal to its limit, and the last
 * fixture checks the core's frame and quit slots.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/Core.h"
#include "core/Delegate.h"
#include "core/Signal.h"
#include "tests/support/KeptGlobal.h"

namespace {

// Ids appended by the handlers under test; cleared before each firing that is checked.
std::vector<int> g_calls;

// Counts its own deletions, to check who owns what.
struct CountedDelegate : CDelegate<>
{
    // Each destructor adds one, so tests can read how many delegates a field or signal freed;
    // tests that count reset it first.
    static int s_deleted;
    explicit CountedDelegate(int id) : m_id(id) {}
    ~CountedDelegate() override { ++s_deleted; }
    // Records its id and returns it, so both the call order and the result are visible.
    int32_t Invoke() override
    {
        g_calls.push_back(m_id);
        return m_id;
    }
    int m_id;
};
int CountedDelegate::s_deleted = 0;

struct Sender
{
    int id;
};
// Used only as a pointer type and never defined.
struct FakeTimer;
struct Pt
{
    int16_t x, y;
};

// The member sits in the second base, so calling it needs the target pointer adjusted.
struct Padding
{
    virtual ~Padding() = default;
    // With the virtual destructor, this puts Handler at a nonzero offset inside Screen.
    int64_t filler[3] = {};
};
struct Handler
{
    // Each input lands in its own digits, so a wrong argument or target shows in the result.
    int32_t OnClick(Sender* sender, const Pt* point) { return sender->id * 1000 + point->x * 10 + point->y + m_bias; }
    void OnShow(Sender* sender) { m_lastShown = sender->id; }
    int m_bias = 0;
    int m_lastShown = 0;
};
struct Screen : Padding, Handler
{
};

int32_t TwoArgs(int32_t a, int32_t b) { return a - b; }
int32_t NoArgs() { return 7; }
bool OnTimer(FakeTimer* timer) { return timer != nullptr; }
// Takes the bound context pointer first, then the invoked argument.
int32_t WithContext(Screen* screen, int32_t code) { return screen->m_bias + code; }

} // namespace

TEST(Delegate, EachKindCallsItsHandlerWithTheArguments)
{
    Screen screen;
    screen.m_bias = 5;
    Sender sender{3};
    Pt point{4, 2};

    CDelegate<Sender*, const Pt*>* click = nullptr;
    BindEventDelegate(click, &screen, &Screen::OnClick);
    ASSERT_NE(click, nullptr);
    // 3 * 1000 + 4 * 10 + 2 + bias 5 = 3047; the bias is right only if OnClick ran on the Handler
    // part of screen.
    EXPECT_EQ(InvokeDelegate(click, &sender, &point), 3047);

    CDelegate<Sender*>* show = nullptr;
    BindEventDelegate(show, &screen, &Handler::OnShow);
    EXPECT_EQ(InvokeDelegate(show, &sender), 0); // a handler without result gives 0
    EXPECT_EQ(screen.m_lastShown, 3);

    CDelegate<>* frame = nullptr;
    BindFuncDelegate(frame, &NoArgs);
    EXPECT_EQ(InvokeDelegate(frame), 7);

    CDelegate<int32_t, int32_t>* pair = nullptr;
    BindFuncDelegate(pair, &TwoArgs);
    // 10 - 3: the arguments arrive in order.
    EXPECT_EQ(InvokeDelegate(pair, 10, 3), 7);

    CDelegate<FakeTimer*>* timer = nullptr;
    BindFuncDelegate(timer, &OnTimer);
    // OnTimer only compares its pointer with null, so any non-null address gives true, returned as
    // 1.
    EXPECT_EQ(InvokeDelegate(timer, reinterpret_cast<FakeTimer*>(&screen)), 1);

    CDelegate<int32_t>* code = nullptr;
    BindFuncDataDelegate(code, &screen, &WithContext);
    // The bound screen's bias 5 plus the invoked 100.
    EXPECT_EQ(InvokeDelegate(code, 100), 105);

    ReleaseDelegate(click);
    ReleaseDelegate(show);
    ReleaseDelegate(frame);
    ReleaseDelegate(pair);
    ReleaseDelegate(timer);
    ReleaseDelegate(code);
    // Release sets the field to null as well as deleting the delegate.
    EXPECT_EQ(click, nullptr);
    EXPECT_EQ(code, nullptr);
}

TEST(Delegate, UnsetHandlerReturnsZeroAndCallsNothing)
{
    Screen screen;
    Sender sender{1};
    Pt point{1, 1};
    // One of each delegate kind, built directly with a missing target: no object, no member, no
    // function, and a context with no function.
    std::unique_ptr<CDelegate<Sender*, const Pt*>> cases[] = {
        std::make_unique<CEventDelegate<Handler, int32_t, Sender*, const Pt*>>(&screen, nullptr),
        std::make_unique<CEventDelegate<Handler, int32_t, Sender*, const Pt*>>(nullptr, &Handler::OnClick),
        std::make_unique<CFuncDelegate<int32_t, Sender*, const Pt*>>(nullptr),
        std::make_unique<CFuncDataDelegate<Screen*, int32_t, Sender*, const Pt*>>(&screen, nullptr),
    };
    for (auto& delegate : cases)
        EXPECT_EQ(delegate->Invoke(&sender, &point), 0);

    CDelegate<>* empty = nullptr;
    // A null field is not called at all and yields 0.
    EXPECT_EQ(InvokeDelegate(empty), 0);
}

TEST(Delegate, BindingReplacesAndDeletesTheOldDelegateOnce)
{
    CountedDelegate::s_deleted = 0;
    CDelegate<>* field = nullptr;
    // The field takes ownership of the new object.
    BindDelegate(field, new CountedDelegate(1));
    CDelegate<>* second = new CountedDelegate(2);
    // Binding a different delegate deletes the one held before.
    BindDelegate(field, second);
    EXPECT_EQ(CountedDelegate::s_deleted, 1);
    BindDelegate(field, second); // the same object again is kept, not freed
    EXPECT_EQ(CountedDelegate::s_deleted, 1);
    g_calls.clear();
    InvokeDelegate(field);
    EXPECT_EQ(g_calls, std::vector<int>{2});
    // Deletes CountedDelegate 2, the second deletion.
    BindFuncDelegate(field, &NoArgs); // another kind replaces it just the same
    EXPECT_EQ(CountedDelegate::s_deleted, 2);
    ReleaseDelegate(field);
    EXPECT_EQ(field, nullptr);
}

namespace {
// A window whose click handler rebinds or releases the very field it runs from.
struct SelfBinder
{
    // The field that both handlers rebind or release while their own delegate is running.
    CDelegate<int32_t>* click = nullptr;
    std::vector<int> seen;

    int32_t First(int32_t value)
    {
        seen.push_back(value);
        // This replaces and deletes the delegate that is running this call; the return value must
        // still reach the caller.
        BindEventDelegate(click, this, &SelfBinder::Second);
        return value + 1;
    }
    int32_t Second(int32_t value)
    {
        seen.push_back(-value);
        ReleaseDelegate(click);
        return value + 2;
    }
    static int32_t FirstData(SelfBinder* self, int32_t value)
    {
        self->seen.push_back(value * 10);
        BindFuncDataDelegate(self->click, self, &SelfBinder::SecondData);
        return value;
    }
    static int32_t SecondData(SelfBinder* self, int32_t value)
    {
        self->seen.push_back(value * 100);
        ReleaseDelegate(self->click);
        return value;
    }
};
} // namespace

TEST(Delegate, HandlerMayRebindOrReleaseItsOwnField)
{
    SelfBinder window;
    BindEventDelegate(window.click, &window, &SelfBinder::First);
    // 4 runs First and returns 5; 6 then runs Second, which releases the field and returns 8; the
    // now-null field gives 0 for 9.
    EXPECT_EQ(InvokeDelegate(window.click, 4), 5);
    EXPECT_EQ(InvokeDelegate(window.click, 6), 8);
    EXPECT_EQ(window.click, nullptr);
    EXPECT_EQ(InvokeDelegate(window.click, 9), 0);

    BindFuncDataDelegate(window.click, &window, &SelfBinder::FirstData);
    // 1 records 10 and binds SecondData; 2 records 200 and releases the field.
    InvokeDelegate(window.click, 1);
    InvokeDelegate(window.click, 2);
    EXPECT_EQ(window.click, nullptr);
    EXPECT_EQ(window.seen, (std::vector<int>{4, -6, 10, 200}));
}

namespace {
int32_t LogPoint(const Pt* point)
{
    g_calls.push_back(point->x);
    return 0;
}
void LogA(const Pt*) { g_calls.push_back(1); }
void LogB(const Pt*) { g_calls.push_back(2); }
void LogC(const Pt*) { g_calls.push_back(3); }
} // namespace

TEST(Signal, FiresInConnectionOrderAndSkipsTheDisconnected)
{
    CSignal<const Pt*> signal;
    SignalConnection a, b, c;
    EXPECT_TRUE(signal.ConnectFunc(&LogA, a));
    EXPECT_TRUE(signal.ConnectFunc(&LogB, b));
    EXPECT_TRUE(signal.ConnectFunc(&LogC, c));
    Pt point{0, 0};
    g_calls.clear();
    signal.Fire(&point);
    EXPECT_EQ(g_calls, (std::vector<int>{1, 2, 3}));

    // Disconnect clears the record and drops LogB; the others keep their order.
    EXPECT_TRUE(signal.Disconnect(b));
    EXPECT_FALSE(b.IsConnected());
    EXPECT_EQ(signal.Count(), 2);
    g_calls.clear();
    signal.Fire(&point);
    EXPECT_EQ(g_calls, (std::vector<int>{1, 3}));
}

TEST(Signal, ARecordIsConnectedToOneSignalAtATime)
{
    CSignal<const Pt*> first, second;
    SignalConnection record, other;
    first.ConnectFunc(&LogA, record);
    first.ConnectFunc(&LogB, other);
    // Connecting a record that is already on another signal first takes it off there, so first
    // keeps only other.
    second.ConnectFunc(&LogPoint, record);
    EXPECT_EQ(first.Count(), 1);
    EXPECT_EQ(second.Count(), 1);
    EXPECT_EQ(record.GetSignal(), &second);

    // Disconnect refuses what it does not hold and changes nothing.
    EXPECT_FALSE(first.Disconnect(record));
    EXPECT_EQ(record.GetSignal(), &second);
    SignalConnection loose;
    EXPECT_FALSE(first.Disconnect(loose));

    // Connecting again on the same signal moves the record to the end.
    first.ConnectFunc(&LogC, record);
    EXPECT_EQ(second.Count(), 0);
    Pt point{9, 0};
    g_calls.clear();
    first.Fire(&point);
    // Only other (LogB) and then record (now LogC) remain on first; LogPoint is not on it, so
    // point.x is never logged.
    EXPECT_EQ(g_calls, (std::vector<int>{2, 3}));
}

TEST(Signal, RecordAndSignalMayEachDieFirst)
{
    CountedDelegate::s_deleted = 0;
    auto signal = std::make_unique<CSignal<>>();
    SignalConnection kept;
    {
        SignalConnection shortLived;
        // The signal takes ownership of both delegates.
        signal->Connect(new CountedDelegate(1), shortLived);
        signal->Connect(new CountedDelegate(2), kept);
        EXPECT_EQ(signal->Count(), 2);
    }
    // Destroying shortLived disconnected it and deleted its delegate.
    EXPECT_EQ(signal->Count(), 1);
    EXPECT_EQ(CountedDelegate::s_deleted, 1);
    g_calls.clear();
    signal->Fire();
    EXPECT_EQ(g_calls, std::vector<int>{2});

    // Deleting the signal deletes its remaining delegate and detaches kept.
    signal.reset();
    EXPECT_FALSE(kept.IsConnected());
    EXPECT_EQ(CountedDelegate::s_deleted, 2);
    // `kept` is destroyed after its signal without touching it.
}

namespace {
// Device signals are globals that other globals may connect to while starting: no constructor
// may run for them at load.
constinit CSignal<int8_t> g_globalBytes;
// The record for the global signal; like the signal, it needs no constructor.
constinit SignalConnection g_globalRecord;

int16_t g_shortSeen = 0;
void OnChar(int16_t value) { g_shortSeen = value; }
} // namespace

TEST(Signal, CharacterShortFormIsSignExtended)
{
    CSignal<int8_t>& bytes = g_globalBytes;
    CSignal<char> chars;
    SignalConnection b;
    bytes.ConnectFuncShort(&OnChar, g_globalRecord);
    chars.ConnectFuncShort(&OnChar, b);

    // 0xE9 as int8_t is -23; widened to int16_t it keeps its sign and reads back as 0xFFE9.
    bytes.Fire(static_cast<int8_t>(0xE9));
    EXPECT_EQ(static_cast<uint16_t>(g_shortSeen), 0xFFE9);
    g_shortSeen = 0;
    // The short form is expected to sign-extend plain char the same way.
    chars.Fire(static_cast<char>(0xE9));
    EXPECT_EQ(static_cast<uint16_t>(g_shortSeen), 0xFFE9);
    // A positive byte passes through unchanged.
    bytes.Fire(static_cast<int8_t>('A'));
    EXPECT_EQ(g_shortSeen, 'A');
}

namespace {
// What the acting listener does to the signal during a firing.
enum class Act { None, DisconnectSelf, DisconnectOther, DestroyOther, DestroySelf, ConnectExtra, ReconnectSelf,
                 DisconnectAll, FireAgain, ConnectExtraDropFirst };

struct MutationFixture;
struct Listener
{
    MutationFixture* fixture;
    int id;
};

struct MutationCase
{
    const char* name;
    // The index of the listener whose call performs the act, and the record index the act targets
    // where it has one.
    int actor;
    Act act;
    int other;
    // Expected listener ids in call order, for the firing that acts and for the one after it.
    std::vector<int> firstFiring;
    std::vector<int> secondFiring;
};

struct MutationFixture
{
    // Records are held as unique_ptrs so a case can destroy one mid-firing; ConnectExtra connects
    // the spare record at index 4.
    static constexpr int kListeners = 4; // plus one spare record, index 4
    CSignal<int32_t> signal;
    std::unique_ptr<SignalConnection> records[kListeners + 1];
    Listener listeners[kListeners + 1];
    const MutationCase* current = nullptr;
    // Set on the first matching call, so each case acts once across both firings and any nested
    // firing.
    bool acted = false;
    std::vector<int> calls;

    static int32_t OnEvent(Listener* listener, int32_t);

    void Connect(int index)
    {
        // Each listener passes itself as the context, so OnEvent knows both its id and the
        // fixture.
        signal.ConnectFuncData(&listeners[index], &MutationFixture::OnEvent, *records[index]);
    }

    void Perform(int actor)
    {
        const MutationCase& c = *current;
        if (acted || actor != c.actor)
            return;
        acted = true;
        switch (c.act) {
        case Act::None:
            break;
        case Act::DisconnectSelf:
            EXPECT_TRUE(signal.Disconnect(*records[actor]));
            break;
        case Act::DisconnectOther:
            EXPECT_TRUE(signal.Disconnect(*records[c.other]));
            break;
        case Act::DestroyOther:
            records[c.other].reset();
            break;
        case Act::DestroySelf:
            records[actor].reset(); // deletes the delegate that is running right now
            break;
        case Act::ConnectExtra:
            Connect(kListeners);
            break;
        case Act::ReconnectSelf:
            Connect(actor);
            break;
        case Act::DisconnectAll:
            for (int i = 0; i < kListeners; ++i)
                signal.Disconnect(*records[i]);
            break;
        // The nested firing starts after acted is set, so the handlers it reaches only record
        // their ids.
        case Act::FireAgain:
            signal.Fire(0);
            break;
        case Act::ConnectExtraDropFirst:
            Connect(kListeners);
            signal.Disconnect(*records[0]);
            break;
        }
    }
};

int32_t MutationFixture::OnEvent(Listener* listener, int32_t)
{
    listener->fixture->calls.push_back(listener->id);
    listener->fixture->Perform(listener->id);
    return 0;
}
} // namespace

TEST(Signal, ListenersMayChangeTheListWhileItFires)
{
    // Disconnecting a later listener removes it before its turn, so the first firing already skips
    // it. Reconnecting self moves 1 to the end but does not call it again in the same firing. For
    // fire again, 0 and 1 run, the nested firing runs 0 to 3, and the outer firing resumes with 2
    // and 3.
    const MutationCase cases[] = {
        {"nothing", 1, Act::None, 0, {0, 1, 2, 3}, {0, 1, 2, 3}},
        {"disconnect self", 1, Act::DisconnectSelf, 0, {0, 1, 2, 3}, {0, 2, 3}},
        {"disconnect a later one", 1, Act::DisconnectOther, 2, {0, 1, 3}, {0, 1, 3}},
        {"disconnect an earlier one", 2, Act::DisconnectOther, 0, {0, 1, 2, 3}, {1, 2, 3}},
        {"disconnect the last one", 0, Act::DisconnectOther, 3, {0, 1, 2}, {0, 1, 2}},
        {"destroy a later record", 1, Act::DestroyOther, 2, {0, 1, 3}, {0, 1, 3}},
        {"destroy an earlier record", 3, Act::DestroyOther, 1, {0, 1, 2, 3}, {0, 2, 3}},
        {"destroy own record", 1, Act::DestroySelf, 0, {0, 1, 2, 3}, {0, 2, 3}},
        {"connect a new one", 1, Act::ConnectExtra, 0, {0, 1, 2, 3}, {0, 1, 2, 3, 4}},
        {"reconnect self", 1, Act::ReconnectSelf, 0, {0, 1, 2, 3}, {0, 2, 3, 1}},
        {"disconnect everyone", 0, Act::DisconnectAll, 0, {0}, {}},
        {"fire again from a handler", 1, Act::FireAgain, 0, {0, 1, 0, 1, 2, 3, 2, 3}, {0, 1, 2, 3}},
        {"last one connects and drops", 3, Act::ConnectExtraDropFirst, 0, {0, 1, 2, 3}, {1, 2, 3, 4}},
    };
    // For the last case, 4 joins after the firing has passed its place and 0 leaves after being
    // called, so the change shows only in the second firing.
    for (const MutationCase& c : cases) {
        SCOPED_TRACE(c.name);
        MutationFixture fixture;
        fixture.current = &c;
        // All five records and listeners are made, but only the first four are connected; index 4
        // waits for the connect cases.
        for (int i = 0; i <= MutationFixture::kListeners; ++i) {
            fixture.records[i] = std::make_unique<SignalConnection>();
            fixture.listeners[i] = {&fixture, i};
        }
        for (int i = 0; i < MutationFixture::kListeners; ++i)
            fixture.Connect(i);

        // The first firing performs the act; the second shows the list it left behind.
        fixture.signal.Fire(0);
        EXPECT_EQ(fixture.calls, c.firstFiring);
        fixture.calls.clear();
        fixture.signal.Fire(0);
        EXPECT_EQ(fixture.calls, c.secondFiring);
    }
}

TEST(Signal, FullSignalRefusesTheNextConnection)
{
    CSignal<const Pt*> signal;
    std::vector<std::unique_ptr<SignalConnection>> records;
    // Fills the signal to kMaxConnections, which the count below shows to be 255.
    for (int i = 0; i < CSignalBase::kMaxConnections; ++i) {
        records.push_back(std::make_unique<SignalConnection>());
        ASSERT_TRUE(signal.ConnectFunc(&LogPoint, *records.back()));
    }
    SignalConnection extra;
    // A refused connect leaves the record unconnected.
    EXPECT_FALSE(signal.ConnectFunc(&LogPoint, extra));
    EXPECT_FALSE(extra.IsConnected());
    EXPECT_EQ(signal.Count(), 255);

    Pt point{1, 0};
    g_calls.clear();
    signal.Fire(&point);
    // Every one of the 255 delegates still runs.
    EXPECT_EQ(g_calls.size(), 255u);
}

namespace {
int g_quitCalls = 0;
void OnQuit() { ++g_quitCalls; }
// Requests quit again from inside the quit handler.
void QuitAgainFromHandler()
{
    ++g_quitCalls;
    CoreRequestQuit();
}

int g_frameCalls = 0;
void SecondFrame() { g_frameCalls += 100; }
void FirstFrame()
{
    ++g_frameCalls;
    BindFuncDelegate(FrameDelegate, &SecondFrame); // deletes the delegate running now
}

// The core's slots empty and its flags and error stack as they were after each test.
class CoreDelegates : public ::testing::Test {
    TestSupport::KeptCoreGlobals m_kept;

protected:
    void TearDown() override { ReleaseCoreDelegates(); }
};
} // namespace

TEST_F(CoreDelegates, QuitDelegateRunsOnceWhenQuitIsFirstRequested)
{
    ASSERT_EQ(QuitDelegate, nullptr);
    QuitFlag = 0;
    g_quitCalls = 0;
    BindFuncDelegate(QuitDelegate, &OnQuit);
    CoreRequestQuit();
    CoreRequestQuit();
    // The second request finds QuitFlag already set, so the delegate does not run again.
    EXPECT_EQ(g_quitCalls, 1);

    // A quit code on the error stack is a first request too; a request from the handler is ignored.
    QuitFlag = 0;
    BindFuncDelegate(QuitDelegate, &QuitAgainFromHandler);
    ResetEngineErrors();
    PushEngineError(0xFF07);
    // 2 = 1 from before plus 1 from the pushed error; the handler's own request added no further
    // call.
    EXPECT_EQ(g_quitCalls, 2);
    EXPECT_EQ(QuitFlag, 1);

    ReleaseCoreDelegates();
    EXPECT_EQ(QuitDelegate, nullptr);
}

TEST_F(CoreDelegates, FrameSlotOwnsItsDelegateAndMayBeReboundFromItsHandler)
{
    ASSERT_EQ(FrameDelegate, nullptr);
    CountedDelegate::s_deleted = 0;
    BindDelegate(FrameDelegate, new CountedDelegate(1));
    // Replacing the counted delegate deletes it: the first deletion.
    BindFuncDelegate(FrameDelegate, &FirstFrame);
    EXPECT_EQ(CountedDelegate::s_deleted, 1);

    g_frameCalls = 0;
    InvokeDelegate(FrameDelegate);
    InvokeDelegate(FrameDelegate);
    // 1 from FirstFrame, which rebinds the slot, then 100 from SecondFrame.
    EXPECT_EQ(g_frameCalls, 101);

    BindDelegate(FrameDelegate, new CountedDelegate(2));
    BindDelegate(QuitDelegate, new CountedDelegate(3));
    ReleaseCoreDelegates();
    // Releasing deletes both counted delegates bound above, bringing the total to 3 and emptying
    // both slots.
    EXPECT_EQ(CountedDelegate::s_deleted, 3);
    EXPECT_EQ(FrameDelegate, nullptr);
    EXPECT_EQ(QuitDelegate, nullptr);
}
