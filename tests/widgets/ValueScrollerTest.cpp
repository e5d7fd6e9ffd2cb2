// The value scroller: arrows enabled by the ends, the repeat clipping at the end, outer jumps,
// the step delegate's amounts before the value delegate, the label's format and own text,
// the node's part flags and the layout they give, and clicks on the label.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/TaskMgr.h"
#include "platform/headless/Headless.h"
#include "tests/widgets/RangeFixture.h"
#include "ui/UIReader.h"
#include "widgets/LabelWnd.h"
#include "widgets/SimpleBtn.h"
#include "widgets/ValueScroller.h"

using namespace TestSupport;
using namespace WidgetTest;

namespace {

std::vector<std::string> g_heard; // "step N", "value N", "click"

void OnValue(CValueScroller* s) { g_heard.push_back("value " + std::to_string(s->GetValue())); }
void OnStep(CValueScroller*, int32_t step) { g_heard.push_back("step " + std::to_string(step)); }
void OnClickFn(CWindow*, Point) { g_heard.push_back("click"); }

std::vector<std::string> Steps()
{
    std::vector<std::string> out;
    for (const std::string& e : g_heard)
        if (e.compare(0, 5, "step ") == 0)
            out.push_back(e);
    return out;
}

class ValueScrollerTest : public Fixture {
protected:
    std::string Description() const override
    {
        return "Test()\n"
               "\tSpin(1, 0, 20, 100, 100, 30, \"%d of %d\", 1, 0, 1, 1, 0)\n"
               "\tOne(1, 0, 20, 100, 100, 30, \"%d\", 1, 1, 1, 1, 1)\n"
               "\tHostile(1, 0, 20, 100, 100, 30, \"%s|%d|%d|%d\", 1, 1, 1, 1, 1)\n"
               "\tOdd(1, 0, 20, 100, 100, 30, \"%n%*d%f\", 1, 1, 1, 1, 1)\n"
               "\tEmpty(1, 0, 20, 100, 100, 30, \"\", 1, 1, 1, 1, 1)\n";
    }
    void AddItems(Items& items) const override { AddRangeSkins(items); }

    void SetUp() override
    {
        Fixture::SetUp();
        g_heard.clear();
    }

    // At (20, 100), 100 wide; arrows 6 x 8: outer down 20..25, inner down 26..31, inner up
    // 108..113, outer up 114..119; the label between.
    CValueScroller* MakeScroller(int32_t min, int32_t max, int32_t value)
    {
        auto* s = new CValueScroller(nullptr, CString(), false);
        s->SetRect(Rect(20, 100, 119, 129), false);
        s->SetMax(max, false);
        s->SetMin(min, false);
        s->SetValue(value, false, false);
        s->Show(true, false);
        BindFuncDelegate(s->valueChangedDelegate, OnValue);
        BindFuncDelegate(s->stepDelegate, OnStep);
        BindFuncDelegate(s->clickDelegate, OnClickFn);
        Settle();
        return s;
    }

    static std::vector<bool> Enabled(CValueScroller* s)
    {
        return {s->GetOuterDown()->IsEnabled(), s->GetInnerDown()->IsEnabled(), s->GetInnerUp()->IsEnabled(),
                s->GetOuterUp()->IsEnabled()};
    }
};

} // namespace

TEST_F(ValueScrollerTest, ArrowsFollowTheEnds)
{
    CValueScroller* s = MakeScroller(1, 5, 5);
    EXPECT_EQ(Enabled(s), (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(s->GetWindowRect(), Rect(20, 100, 119, 107)); // as high as the arrows

    Plat::HeadlessSetTicks(10000);
    Pen(kMsgPenDown, 28, 103); // the inner down arrow: its first step at once
    RunClockTo(10010);
    Pen(kMsgPenUp, 28, 103);
    EXPECT_EQ(s->GetValue(), 4);
    EXPECT_EQ(g_heard, (std::vector<std::string>{"step -1", "value 4"}));
    EXPECT_EQ(Enabled(s), (std::vector<bool>{true, true, true, true}));

    s->SetMin(6, false); // raises the value without telling
    EXPECT_EQ(s->GetValue(), 6);
    EXPECT_EQ(g_heard.size(), 2u);
    s->SetValue(-3, false, true); // not clamped; below the minimum the arrows stay as they are
    EXPECT_EQ(s->GetValue(), -3);

    // Range 0..0: everything disabled; a tap on a disabled arrow does nothing, and neither
    // does the scroller's own click outside its label.
    CValueScroller* empty = MakeScroller(0, 0, 0);
    EXPECT_EQ(Enabled(empty), (std::vector<bool>{false, false, false, false}));
    Play({Tap(22, 103), Tap(116, 103)});
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(empty->GetValue(), 0);
    EXPECT_EQ(g_heard.size(), 3u); // only the "value -3" above
}

TEST_F(ValueScrollerTest, HeldArrowStopsExactlyAtTheEnd)
{
    for (bool accelerated : {true, false}) {
        SCOPED_TRACE(accelerated);
        g_heard.clear();
        CValueScroller* s = MakeScroller(0, 100, 0);
        if (!accelerated)
            s->flags &= uint8_t(~CValueScroller::kAccelerated);
        const uint32_t start = Plat::TickCount() + 1000;
        Plat::HeadlessSetTicks(start);
        Pen(kMsgPenDown, 110, 103); // the inner up arrow, held
        RunClockTo(start + 833 + 200 * 125);
        std::vector<std::string> expected;
        int32_t v = 0;
        for (int i = 0; v < 100; ++i) {
            int32_t step = accelerated ? i / 6 + 1 : 1;
            if (v + step >= 100)
                step = 100 - v;
            v += step;
            expected.push_back("step " + std::to_string(step));
        }
        EXPECT_EQ(Steps(), expected);
        EXPECT_EQ(s->GetValue(), 100);
        EXPECT_EQ(g_heard.back(), "value 100");
            EXPECT_FALSE(s->GetInnerUp()->IsEnabled()); // disabled under the pen
        Pen(kMsgPenUp, 110, 103);
        delete s;
    }
}

TEST_F(ValueScrollerTest, OuterArrowsJumpAfterTheStepDelegate)
{
    CValueScroller* s = MakeScroller(1, 10, 3);
    Play({Tap(116, 103)});
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(s->GetValue(), 10);
    Play({Tap(22, 103)});
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(g_heard, (std::vector<std::string>{"step 7", "value 10", "step -9", "value 1"}));

    // The far ends of the 32-bit range: the value lands; the reported change is cut to fit.
    CValueScroller* wide = MakeScroller(INT32_MIN, INT32_MAX, INT32_MAX);
    g_heard.clear();
    Play({Tap(22, 103)});
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(wide->GetValue(), INT32_MIN);
    EXPECT_EQ(g_heard.front(), "step " + std::to_string(INT32_MIN));
}

TEST_F(ValueScrollerTest, LabelFormatAndOwnText)
{
    struct Case {
        const char* node;
        const char* shown;
    } cases[] = {
        {"One", "7"},
        {"Spin", "7 of 9"},
        {"Hostile", "%s|7|9|%d"}, // only the value and the maximum are ever read
        {"Odd", "%n%*d%f"},
        {"Empty", "old"}, // no format: the text is left alone
    };
    UIReader.PushPos();
    UIReader.Enter("Test");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        auto* s = new CValueScroller(nullptr, c.node, true);
        s->SetText("old", false);
        s->SetMax(9, false);
        s->SetValue(7, false, false);
        EXPECT_STREQ(s->GetLabel()->GetText().c_str(), c.shown);
        delete s;
    }
    auto* spin = new CValueScroller(nullptr, "Spin", true);
    UIReader.PopPos();
    spin->SetMax(9, false);
    spin->SetValue(7, false, false);

    // Own text: the arrows leave the label alone.
    spin->flags |= CValueScroller::kOwnText;
    spin->SetText("Mine", false);
    Settle();
    Plat::HeadlessSetTicks(10000); // long after the timer's start: a tap makes one step
    Play({Tap(116, 103)}); // the inner up arrow, at the right end: this node shows no outer up
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(spin->GetValue(), 8);
    EXPECT_STREQ(spin->GetLabel()->GetText().c_str(), "Mine");
}

TEST_F(ValueScrollerTest, PartsFromTheNodeAndTheirPlaces)
{
    UIReader.PushPos();
    UIReader.Enter("Test");
    auto* s = new CValueScroller(nullptr, "Spin", true);
    // Node order outer down, inner down, label, inner up, outer up = 1, 0, 1, 1, 0.
    EXPECT_EQ(s->GetParts(), 0xFF & ~(CValueScroller::kInnerDown | CValueScroller::kOuterUp));
    EXPECT_TRUE(s->GetOuterDown()->IsVisible());
    EXPECT_FALSE(s->GetInnerDown()->IsVisible());
    EXPECT_TRUE(s->GetInnerUp()->IsVisible());
    EXPECT_FALSE(s->GetOuterUp()->IsVisible());
    EXPECT_EQ(s->GetOuterDown()->GetWindowRect(), Rect(0, 0, 5, 7));
    EXPECT_EQ(s->GetInnerUp()->GetWindowRect(), Rect(94, 0, 99, 7));
    EXPECT_EQ(s->GetLabel()->GetWindowRect(), Rect(6, 0, 93, 7));

    // A reload reads the parts again; another skin re-lays the arrows out.
    s->SetStyle(0xFF, false);
    ASSERT_TRUE(s->Load(true));
    UIReader.PopPos();
    EXPECT_FALSE(s->GetOuterUp()->IsVisible());
    s->SetSkin("Spin", false);
    EXPECT_EQ(s->GetWindowRect(), Rect(20, 100, 119, 111));
    EXPECT_EQ(s->GetInnerUp()->GetWindowRect(), Rect(91, 0, 99, 11));
    EXPECT_EQ(s->GetLabel()->GetWindowRect(), Rect(9, 0, 90, 11));
}

TEST_F(ValueScrollerTest, ClickOnTheLabel)
{
    MakeScroller(0, 10, 5);
    Play({Tap(60, 103)});
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(g_heard, (std::vector<std::string>{"click"}));
}

namespace {
CValueScroller* g_doomed = nullptr;
void DeleteOnValue(CValueScroller* s)
{
    if (s == g_doomed) {
        g_doomed = nullptr;
        delete s;
    }
}
void DeleteOnStep(CValueScroller* s, int32_t) { DeleteOnValue(s); }
} // namespace

// The owner may delete the scroller from either delegate of an arrow action.
TEST_F(ValueScrollerTest, OwnerDeletesTheScrollerFromADelegate)
{
    for (const bool onStep : {true, false}) {
        for (const bool held : {true, false}) {
            SCOPED_TRACE(testing::Message() << "step delegate " << onStep << " held " << held);
            CValueScroller* s = MakeScroller(0, 100, 50);
            g_doomed = s;
            if (onStep)
                BindFuncDelegate(s->stepDelegate, DeleteOnStep);
            else
                BindFuncDelegate(s->valueChangedDelegate, DeleteOnValue);
            if (held) {
                Pen(kMsgPenDown, 110, 103); // the inner up arrow
                RunClockTo(Plat::TickCount() + 1000);
                Pen(kMsgPenUp, 110, 103);
            } else {
                Play({Tap(116, 103)}); // the outer up arrow
                ASSERT_TRUE(RunScript());
            }
            EXPECT_EQ(g_doomed, nullptr);
            delete g_doomed;
        }
    }
}
