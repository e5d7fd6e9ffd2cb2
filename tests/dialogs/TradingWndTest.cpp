// The market: the two slider modes, accepted trades adding up, the answers, and the guards
// for worlds and rates that offer no trade.

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <utility>
#include <vector>

#include "dialogs/TradingWnd.h"
#include "strategy/UiRequests.h"
#include "tests/dialogs/OperationDialogFixture.h"
#include "widgets/IconTextBtn.h"
#include "widgets/RichTextWnd.h"
#include "widgets/ScrollBar.h"
#include "widgets/SimpleBtn.h"
#include "world/ResourceSet.h"

using namespace DialogTest;
using namespace TestSupport;

namespace {

using Rates = std::map<std::pair<int32_t, int32_t>, std::pair<int32_t, int32_t>>;

// The market with the test's rates (every pair 10 for 10 unless given) and a count of previews.
class CFixedRateTradingWnd : public CTradingWnd {
public:
    CFixedRateTradingWnd(const CString& path, Rates rates) : CTradingWnd(nullptr, path), m_rates(std::move(rates)) {}
    void OnAmountChanged(CScrollBar* s) override
    {
        ++previews;
        CTradingWnd::OnAmountChanged(s);
    }
    int previews = 0;

protected:
    bool ExchangeRate(int32_t give, int32_t get, int32_t& a, int32_t& b) const override
    {
        const auto it = m_rates.find({give, get});
        a = it == m_rates.end() ? 10 : it->second.first;
        b = it == m_rates.end() ? 10 : it->second.second;
        return true;
    }

private:
    Rates m_rates;
};

class TradingWndTest : public OperationDialogs {
protected:
    TradingRequest Request(int32_t gold, int32_t metal, int32_t stone)
    {
        TradingRequest r;
        r.resources[0] = gold;
        r.resources[1] = metal;
        r.resources[2] = stone;
        r.player = &Human();
        return r;
    }
    static std::string Set(const CResourceSet& s)
    {
        std::string out;
        for (int32_t i = 0; i < s.GetSize(); ++i)
            out += std::string(i ? " " : "") + std::to_string(s[i]);
        return out;
    }
    static std::string Line(const char* give, int32_t a, const char* get, int32_t b, const char* lead = "")
    {
        return std::string(lead) + "{img src=/Images/Icons/" + give + "} " + std::to_string(a) + " for {img src=/Images/Icons/" +
               get + "} " + std::to_string(b);
    }
};

} // namespace

TEST_F(TradingWndTest, TheTwoWorkedExamples)
{
    AtBothSizes([&] {
        // 15 for 10 counts the units received: 7 gold buy up to 10 metal; 10 metal cost 7 gold.
        TradingRequest r = Request(7, 0, 0);
        auto* w = new CFixedRateTradingWnd(NodePath("TradingWnd"), {{{0, 1}, {10, 15}}});
        w->Fill(&r);
        EXPECT_EQ(w->previews, 1); // the slider was at 0 already: the explicit run alone
        EXPECT_EQ(w->GetShown(), 3);
        EXPECT_EQ(w->GetRateCount(), 6);
        EXPECT_EQ(w->GetGive(), 0);
        EXPECT_EQ(w->GetGet(), 1);
        EXPECT_EQ(w->GetGiveButton(0)->GetSecondCaption().GetText(), CString("Gold"));
        EXPECT_EQ(w->GetGetButton(2)->GetSecondCaption().GetText(), CString("Stone"));
        EXPECT_FALSE(w->GetGiveButton(0)->GetIcon().IsEmpty());
        EXPECT_TRUE(w->GetGiveButton(0)->IsChecked());
        EXPECT_TRUE(w->GetGetButton(1)->IsChecked());
        EXPECT_FALSE(w->GetGetButton(0)->IsEnabled());
        EXPECT_EQ(Text(w->GetRateText()), Line("gold", 10, "metl", 15, "Rate: "));
        EXPECT_EQ(w->GetSlider()->GetMax(), 10);
        EXPECT_TRUE(w->GetSlider()->IsVisible());
        EXPECT_FALSE(w->GetAccept()->IsEnabled());
        w->GetSlider()->SetPos(10, true, true);
        EXPECT_EQ(w->previews, 2);
        EXPECT_EQ(Text(w->GetTradeText()), Line("gold", 7, "metl", 10));
        EXPECT_EQ(Set(w->GetWorking()), "0 10 0");
        EXPECT_TRUE(w->GetAccept()->IsEnabled());
        // OK without Accept keeps the trade.
        w->Show(true, false);
        Play({TapOn(w->GetOk())});
        EXPECT_EQ(RunRequestDialog(*w), 1);
        EXPECT_EQ(r.confirmed, 1);
        EXPECT_EQ(Set(r.resources), "0 10 0");
        delete w;

        // 30 for 10 counts the units given: 0..7; one gold buys 3 metal.
        TradingRequest s = Request(7, 0, 0);
        auto* v = new CFixedRateTradingWnd(NodePath("TradingWnd"), {{{0, 1}, {10, 30}}});
        v->Fill(&s);
        EXPECT_EQ(v->GetSlider()->GetMax(), 7);
        v->GetSlider()->SetPos(1, true, true);
        EXPECT_EQ(Text(v->GetTradeText()), Line("gold", 1, "metl", 3));
        EXPECT_EQ(Set(v->GetWorking()), "6 3 0");
        delete v;
    });
}

TEST_F(TradingWndTest, SelectionsAcceptsAndAnswers)
{
    TradingRequest r = Request(100, 50, 20);
    auto* w = new CFixedRateTradingWnd(NodePath("TradingWnd"), {{{1, 2}, {10, 15}}, {{2, 0}, {10, 40}}});
    w->Fill(&r);
    w->Show(true, false);
    // Giving what is being received moves the received kind: to 1 from give 0, to 0 otherwise.
    Play({TapOn(w->GetGiveButton(1))});
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(w->GetGive(), 1);
    EXPECT_EQ(w->GetGet(), 0);
    EXPECT_FALSE(w->GetGetButton(1)->IsEnabled());
    EXPECT_TRUE(w->GetGetButton(0)->IsEnabled());
    // A tap on the disabled button changes nothing.
    Play({TapOn(w->GetGetButton(1)), TapOn(w->GetGetButton(2))});
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(w->GetGet(), 2);
    EXPECT_TRUE(w->GetGetButton(2)->IsChecked());
    EXPECT_FALSE(w->GetGetButton(0)->IsChecked());
    // 15 for 10 counts received stone: 50 metal buy 75; 30 stone cost 20 metal.
    EXPECT_EQ(w->GetSlider()->GetMax(), 75);
    w->GetSlider()->SetPos(30, true, true);
    EXPECT_EQ(Set(w->GetWorking()), "100 30 50");
    Play({TapOn(w->GetAccept())});
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(Set(w->GetCommitted()), "100 30 50");
    EXPECT_EQ(w->GetSlider()->GetPos(), 0);
    EXPECT_EQ(w->GetSlider()->GetMax(), 45);
    // A second trade, from stone to gold at 40 for 10 (units given), accepted too.
    Play({TapOn(w->GetGiveButton(2))});
    ASSERT_TRUE(RunScript());
    EXPECT_EQ(w->GetGet(), 0);
    EXPECT_EQ(w->GetSlider()->GetMax(), 50);
    w->GetSlider()->SetPos(5, true, true);
    EXPECT_EQ(Set(w->GetWorking()), "120 30 45");
    Play({TapOn(w->GetAccept())});
    ASSERT_TRUE(RunScript());
    // A trade set up and then dropped by a new selection does not count.
    w->GetSlider()->SetPos(10, true, true);
    const int before = w->previews;
    w->SelectGet(1);
    EXPECT_EQ(w->previews, before + 2); // the slider's return to 0 and the explicit run
    EXPECT_EQ(Set(w->GetWorking()), "120 30 45");
    Play({TapOn(w->GetOk())});
    EXPECT_EQ(RunRequestDialog(*w), 1);
    EXPECT_EQ(Set(r.resources), "120 30 45");
    delete w;

    // Cancel hands nothing back.
    TradingRequest c = Request(100, 50, 20);
    auto* v = new CFixedRateTradingWnd(NodePath("TradingWnd"), {});
    v->Fill(&c);
    v->GetSlider()->SetPos(40, true, true);
    v->OnAccept(nullptr, Point());
    Play({TapOn(v->GetCancel())});
    EXPECT_EQ(RunRequestDialog(*v), 2);
    EXPECT_EQ(c.confirmed, 0);
    EXPECT_EQ(Set(c.resources), "100 50 20");
    delete v;
}

TEST_F(TradingWndTest, NoTradeIsOfferedWithoutAPairOrWithAZeroRate)
{
    // Zero (or less) on either side of the rate: nothing to trade, nothing divided.
    for (auto rate : {std::pair{10, 0}, std::pair{0, 10}, std::pair{0, 0}, std::pair{-10, 15}, std::pair{10, -30}}) {
        TradingRequest r = Request(100, 50, 20);
        auto* w = new CFixedRateTradingWnd(NodePath("TradingWnd"), {{{0, 1}, rate}});
        w->Fill(&r);
        EXPECT_EQ(w->GetSlider()->GetMax(), 0);
        EXPECT_FALSE(w->GetSlider()->IsVisible());
        EXPECT_FALSE(w->GetAccept()->IsVisible());
        EXPECT_EQ(Text(w->GetTradeText()), Line("gold", 0, "metl", 0));
        delete w;
    }
    // A world of one kind offers no pair: the slider and Accept stay away, the lines show
    // zeros, and OK hands the treasury back as it came.
    const int32_t kinds = ResourceWorld::Count();
    std::vector<uint32_t> keys;
    for (int32_t i = 0; i < kinds; ++i)
        keys.push_back(ResourceWorld::Key(i));
    ResourceWorld::Bind(keys.data(), 1);
    TradingRequest one;
    one.resources[0] = 100;
    one.player = &Human();
    auto* w = new CFixedRateTradingWnd(NodePath("TradingWnd"), {});
    w->Fill(&one);
    EXPECT_EQ(w->GetShown(), 1);
    EXPECT_EQ(w->GetRateCount(), 0);
    EXPECT_FALSE(w->GetGiveButton(1)->IsVisible());
    EXPECT_FALSE(w->GetSlider()->IsVisible());
    EXPECT_FALSE(w->GetAccept()->IsVisible());
    const std::string rate = Text(w->GetRateText());
    EXPECT_NE(rate.find("} 0 for {"), std::string::npos) << rate;
    EXPECT_EQ(rate.substr(rate.size() - 3), "} 0") << rate;
    Play({TapOn(w->GetOk())});
    EXPECT_EQ(RunRequestDialog(*w), 1);
    EXPECT_EQ(one.resources[0], 100);
    delete w;
    ResourceWorld::Bind(keys.data(), kinds);
}

TEST_F(TradingWndTest, AmountsNearTheLimitStayInRange)
{
    TradingRequest r = Request(INT_MAX, INT_MAX - 5, 0);
    auto* w = new CFixedRateTradingWnd(NodePath("TradingWnd"), {{{0, 1}, {10, 15}}, {{0, 2}, {1, 1000000}}});
    w->Fill(&r);
    EXPECT_EQ(w->GetSlider()->GetMax(), INT_MAX);
    w->GetSlider()->SetPos(INT_MAX, true, true);
    EXPECT_EQ(w->GetWorking()[1], INT_MAX);
    EXPECT_GE(w->GetWorking()[0], 0);
    w->SelectGet(2);
    EXPECT_EQ(w->GetSlider()->GetMax(), INT_MAX);
    w->GetSlider()->SetPos(INT_MAX, true, true);
    EXPECT_EQ(w->GetWorking()[0], 0);
    EXPECT_EQ(w->GetWorking()[2], INT_MAX);
    delete w;
}
