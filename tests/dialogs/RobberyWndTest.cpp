// The two raider windows (robbery and assassination) and their notices: the selector's limits,
// the preview for the raiders chosen, the answers, and what the notices show.

#include <gtest/gtest.h>

#include "dialogs/DeceaseFailureWnd.h"
#include "dialogs/DeceaseSuccessWnd.h"
#include "dialogs/DeceaseWnd.h"
#include "dialogs/RobberyEmptyWnd.h"
#include "dialogs/RobberyFailureWnd.h"
#include "dialogs/RobberySuccessWnd.h"
#include "dialogs/RobberyWnd.h"
#include "gamewidgets/SquadStrip.h"
#include "strategy/UiRequests.h"
#include "tests/dialogs/OperationDialogFixture.h"
#include "widgets/IconItem.h"
#include "widgets/RichTextWnd.h"
#include "widgets/SimpleBtn.h"
#include "widgets/ValueScroller.h"
#include "world/Hero.h"
#include "world/MapRules.h"
#include "world/Player.h"
#include "world/Province.h"
#include "world/Requests.h"
#include "world/Squad.h"

using namespace DialogTest;
using namespace TestSupport;

namespace {

// Counts the previews each window runs.
class CCountingRobberyWnd : public CRobberyWnd {
public:
    using CRobberyWnd::CRobberyWnd;
    // Counts each call, then runs the window's own preview, so behaviour is unchanged.
    void OnRaidersChanged(CValueScroller* s) override
    {
        ++previews;
        CRobberyWnd::OnRaidersChanged(s);
    }
    int previews = 0;
};

class CCountingDeceaseWnd : public CDeceaseWnd {
public:
    using CDeceaseWnd::CDeceaseWnd;
    // Same counting as the robbery window, for the assassination window's preview.
    void OnRaidersChanged(CValueScroller* s) override
    {
        ++previews;
        CDeceaseWnd::OnRaidersChanged(s);
    }
    int previews = 0;
};

class RobberyWndTest : public OperationDialogs {
protected:
    // Fixed rules: a raider costs 30 gold with a base limit of 3, an assassin costs 40 with a
    // limit of 10, and the hero's stealth is 2. The tests' expected numbers follow from these.
    void SetUp() override
    {
        OperationDialogs::SetUp();
        OperationRules& op = CMapRules::Operations();
        op.robberyCost = CResourceSet();
        op.robberyCost.SetAmount(kResGold, 30);
        op.robberyRaiders = 3;
        op.deceaseCost = CResourceSet();
        op.deceaseCost.SetAmount(kResGold, 40);
        op.deceaseRaiders = 10;
        Human().hero.stealth = 2;
    }
    // The enemy is always player 1.
    CPlayer& Enemy() { return *g_world->GetPlayer(1); }
    CProvince& EnemyProvince()
    {
        // Returns the first province the enemy owns. If there is none, the failure is recorded and
        // province 0 is returned so the test can go on.
        for (int32_t i = 0; i < g_world->GetProvinceCount(); ++i)
            if (g_world->GetProvince(i)->owner == &Enemy())
                return *g_world->GetProvince(i);
        ADD_FAILURE() << "the enemy holds no province";
        return *g_world->GetProvince(0);
    }
    RobberyRequest Robbery(int32_t gold, int32_t price)
    {
        RobberyRequest r;
        r.targetName = Enemy().name;
        r.ownHero = &Human().hero;
        r.targetHero = &Enemy().hero;
        // Gold is set by the test, and 7 metal lets the treasury rows show an untouched second
        // resource.
        r.resources.SetAmount(kResGold, gold);
        r.resources.SetAmount(kResMetal, 7);
        r.raiderPrice = price;
        return r;
    }
    OperationRequest Decease(int32_t gold)
    {
        CProvince& p = EnemyProvince();
        OperationRequest r;
        r.provinceName = p.name;
        r.ownerName = Enemy().name;
        r.actor = &Human().hero;
        r.target = &Enemy().hero;
        r.province = &p;
        r.treasury.SetAmount(kResGold, gold);
        r.treasury.SetAmount(kResMetal, 7);
        return r;
    }
    // The robbery's chance line names its raiders; the assassination's, its assassins' each.
    static std::string Chance(int32_t chance, int32_t sent, const std::string& per = "per raider")
    {
        // For example, Chance(40, 3) gives "40% per raider, 3 sent".
        return std::to_string(chance) + "% " + per + ", " + std::to_string(sent) + " sent";
    }
    // One strike at most, whatever the count sent.
    static std::string DeceaseChance(int32_t chance, int32_t sent)
    {
        return Chance(chance, sent, "per assassin") + "; only the first to get in strikes";
    }
    static std::string Gold(int32_t amount) { return "{img src=/Images/Icons/gold} " + std::to_string(amount); }
};

} // namespace

TEST_F(RobberyWndTest, TheSelectorStopsAtTheSmallerLimit)
{
    struct Case {
        uint8_t stealth;
        int32_t gold, divisor, expected;
    };
    // The limit is the smaller of stealth plus robberyRaiders and gold divided by the raider
    // price. A price of zero or less drops the gold's limit, and the result never falls below 0.
    // First case: 2 + 3 = 5 against 300 / 2 = 150, so 5.
    const Case cases[] = {
        {2, 300, 2, 5},  // the hero's limit (2 + 3) below the gold's (150)
        {2, 6, 2, 3},    // the gold's (6 / 2) below the hero's
        {7, 300, 0, 10}, // no divisor: the hero's limit alone
        {7, 300, -4, 10},
        {2, 0, 2, 0},    // nothing affordable: the value still starts at 1
        {2, -50, 2, 0},  // a debt never gives a negative limit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.stealth) << " " << c.gold << " / " << c.divisor);
        Human().hero.stealth = c.stealth;
        RobberyRequest r = Robbery(c.gold, c.divisor);
        EXPECT_EQ(CRobberyWnd::MaxRaiders(r), c.expected);
        auto* w = new CRobberyWnd(nullptr, NodePath("RobberyWnd"));
        w->Fill(&r);
        // The selector starts at 1 and has a minimum of 1, even when its maximum is 0.
        EXPECT_EQ(w->GetRaiders()->GetMin(), 1);
        EXPECT_EQ(w->GetRaiders()->GetMax(), c.expected);
        EXPECT_EQ(w->GetRaiders()->GetValue(), 1);
        delete w;
    }
    // Limits past 16 bits stop at 32767 instead of wrapping.
    CMapRules::Operations().robberyRaiders = 30000;
    Human().hero.stealth = 47;
    RobberyRequest r = Robbery(1000000, 0);
    // With no price, only the hero's limit counts: 30000 + 47 = 30047.
    EXPECT_EQ(CRobberyWnd::MaxRaiders(r), 30047);
    // 0x7FFF plus stealth 47 goes past 32767, yet the limit stays non-negative.
    CMapRules::Operations().robberyRaiders = 0x7FFF;
    EXPECT_GE(CRobberyWnd::MaxRaiders(r), 0);
}

TEST_F(RobberyWndTest, TheAssassinsAreLimitedByWhatTheTreasuryPays)
{
    // 3 raiders paid exactly, the rules allowing 10: 1..3; a rich treasury: the rules' 10.
    for (auto [gold, expected] : {std::pair{120, 3}, std::pair{119, 2}, std::pair{100000, 10}}) {
        // At 40 gold each: 120 / 40 = 3, 119 / 40 = 2, and 100000 / 40 = 2500 capped by the rules'
        // 10.
        OperationRequest r = Decease(gold);
        EXPECT_EQ(CDeceaseWnd::MaxRaiders(r), expected) << gold;
        auto* w = new CDeceaseWnd(nullptr, NodePath("DeceaseWnd"));
        w->Fill(&r);
        EXPECT_EQ(w->GetRaiders()->GetMin(), 1);
        EXPECT_EQ(w->GetRaiders()->GetMax(), expected);
        delete w;
    }
}

TEST_F(RobberyWndTest, ThePreviewFollowsTheRaidersButNotTheChance)
{
    // The checks run once for each screen shape.
    AtBothSizes([&] {
        Human().hero.stealth = 4;
        RobberyRequest r = Robbery(100, 30);
        // The chance depends only on the two heroes, so every preview shows the same percentage
        // whatever the count sent.
        const int32_t chance = CMapRules::GetRobberyChance(Human().hero, Enemy().hero);
        auto* w = new CCountingRobberyWnd(nullptr, NodePath("RobberyWnd"));
        w->Fill(&r);
        // The notified value and the explicit call: two previews.
        EXPECT_EQ(w->previews, 2);
        EXPECT_EQ(Text(w->GetPlayer()), "Send raiders to steal the gold of {s1}" + std::string(Enemy().name.c_str()) +
                                            "{/s1}.");
        EXPECT_EQ(Text(w->GetChance()), Chance(chance, 1));
        EXPECT_EQ(Text(w->GetCost()), Gold(30));
        // The treasury after one raider: 100 - 30 = 70 gold, 7 metal, and 0 for the third
        // resource.
        EXPECT_EQ(Rows(w->GetTreasury()), "70 7 0");
        w->Show(true, false);
        // The third tap finds the selector's end: 100 gold pays three raiders.
        Play({TapOn(w->GetRaiders()->GetInnerUp()), TapOn(w->GetRaiders()->GetInnerUp()),
              TapOn(w->GetRaiders()->GetInnerUp())});
        ASSERT_TRUE(RunScript());
        EXPECT_EQ(w->GetRaiders()->GetValue(), 3);
        EXPECT_EQ(Text(w->GetChance()), Chance(chance, 3));
        EXPECT_EQ(Text(w->GetCost()), Gold(90));
        EXPECT_EQ(Rows(w->GetTreasury()), "10 7 0");
        // Four raiders, past the selector's end, cost more than the treasury holds: the gold
        // shows 0, never less.
        w->GetRaiders()->SetValue(4, true, true);
        EXPECT_EQ(Text(w->GetCost()), Gold(120));
        EXPECT_EQ(Rows(w->GetTreasury()), "0 7 0");
        // OK answers the raiders.
        w->GetRaiders()->SetValue(3, true, true);
        Play({TapOn(w->GetOk())});
        // The request dialog returns 1 for OK and writes the raider count and the confirmation
        // into the request.
        EXPECT_EQ(RunRequestDialog(*w), 1);
        EXPECT_EQ(r.raiders, 3);
        EXPECT_EQ(r.confirmed, 1);
        delete w;

        // Cancel, and a quit, answer nothing.
        RobberyRequest c = Robbery(100, 30);
        auto* v = new CRobberyWnd(nullptr, NodePath("RobberyWnd"));
        v->Fill(&c);
        Play({TapOn(v->GetRaiders()->GetInnerUp()), TapOn(v->GetCancel())});
        // Cancel returns 2 and leaves the request untouched: no confirmation, and no raiders even
        // though Up was tapped.
        EXPECT_EQ(RunRequestDialog(*v), 2);
        EXPECT_EQ(c.confirmed, 0);
        EXPECT_EQ(c.raiders, 0);
        delete v;
    });
}

TEST_F(RobberyWndTest, ThreeHundredRaidersCostThreeHundredTimesOne)
{
    // Both limits are raised so that 300 is within the selector's range.
    CMapRules::Operations().robberyRaiders = 400;
    CMapRules::Operations().deceaseRaiders = 400;
    RobberyRequest r = Robbery(100000, 30);
    auto* w = new CRobberyWnd(nullptr, NodePath("RobberyWnd"));
    w->Fill(&r);
    w->GetRaiders()->SetValue(300, true, true);
    // 300 × 30 = 9000, and 256 × 30 = 7680.
    EXPECT_EQ(Text(w->GetCost()), Gold(9000));
    w->GetRaiders()->SetValue(256, true, true);
    EXPECT_EQ(Text(w->GetCost()), Gold(7680));
    delete w;
    OperationRequest d = Decease(100000);
    auto* v = new CDeceaseWnd(nullptr, NodePath("DeceaseWnd"));
    v->Fill(&d);
    v->GetRaiders()->SetValue(300, true, true);
    // 300 × 40 = 12000, leaving 100000 - 12000 = 88000 gold.
    EXPECT_EQ(Text(v->GetCost()), Gold(12000));
    EXPECT_EQ(Rows(v->GetTreasury()), "88000 7 0");
    delete v;
}

TEST_F(RobberyWndTest, TheAssassinationPreviewAndTheCastlesQuarter)
{
    AtBothSizes([&] {
        CProvince& p = EnemyProvince();
        // The castle flag is saved and cleared here, then restored at the end, so later tests find
        // the province as it was.
        const uint8_t castled = p.castled;
        p.castled = 0;
        OperationRequest r = Decease(200);
        auto* w = new CCountingDeceaseWnd(nullptr, NodePath("DeceaseWnd"));
        w->Fill(&r);
        // The notified value alone runs the preview.
        EXPECT_EQ(w->previews, 1);
        // The chance without a castle, used as the base for the castle case below.
        const int32_t open = CMapRules::GetDeceaseChance(Human().hero, Enemy().hero, p);
        EXPECT_EQ(Text(w->GetChance()), DeceaseChance(open, 1));
        EXPECT_EQ(Text(w->GetProvince()), "{s1}" + std::string(p.name.c_str()) + "{/s1}");
        EXPECT_EQ(Text(w->GetPlayer()), "Owner: " + std::string(Enemy().name.c_str()));
        EXPECT_EQ(Text(w->GetCost()), Gold(40));
        // 200 - 40 = 160 gold for one assassin.
        EXPECT_EQ(Rows(w->GetTreasury()), "160 7 0");
        w->GetRaiders()->SetValue(2, true, true);
        EXPECT_EQ(Text(w->GetChance()), DeceaseChance(open, 2));
        Play({TapOn(w->GetOk())});
        EXPECT_EQ(RunRequestDialog(*w), 1);
        EXPECT_EQ(r.raiders, 2);
        EXPECT_EQ(r.confirmed, 1);
        delete w;

        // A castle: three quarters of the same pair's chance.
        p.castled = 1;
        OperationRequest c = Decease(200);
        auto* v = new CDeceaseWnd(nullptr, NodePath("DeceaseWnd"));
        v->Fill(&c);
        // A castle takes the base chance to 75/100 of its value, with integer division.
        EXPECT_EQ(Text(v->GetChance()), DeceaseChance(open * 75 / 100, 1));
        Play({TapOn(v->GetCancel())});
        EXPECT_EQ(RunRequestDialog(*v), 2);
        EXPECT_EQ(c.confirmed, 0);
        delete v;
        p.castled = castled;

        // Empty names keep the texts the description gives.
        OperationRequest e = Decease(200);
        e.provinceName = CString();
        e.ownerName = CString();
        auto* x = new CDeceaseWnd(nullptr, NodePath("DeceaseWnd"));
        // The labels' texts are read before Fill. With empty names, Fill must leave both texts
        // unchanged.
        const std::string province = Text(x->GetProvince()), player = Text(x->GetPlayer());
        x->Fill(&e);
        EXPECT_EQ(Text(x->GetProvince()), province);
        EXPECT_EQ(Text(x->GetPlayer()), player);
        delete x;
    });
}

TEST_F(RobberyWndTest, TheNoticesTellTheOutcomeAndCloseOnAnyTap)
{
    AtBothSizes([&] {
        RobberyResult won;
        won.name = "Bertram";
        won.stolen = 120;
        won.experience = 36;
        auto* s = new CRobberySuccessWnd(nullptr, NodePath("RobberySuccessWnd"));
        s->Fill(&won);
        EXPECT_EQ(Text(s->GetMessage()), "Your raiders brought back 120 gold from Bertram.");
        EXPECT_EQ(Text(s->GetExp()), "Experience gained: 36");
        // The message is disabled, yet tapping on it still closes the notice. Every notice's
        // request dialog returns 0.
        EXPECT_FALSE(s->GetMessage()->IsEnabled());
        s->Show(true, false);
        Play({TapOn(s->GetMessage())});
        EXPECT_EQ(RunRequestDialog(*s), 0);
        delete s;

        CString name = "Bertram";
        auto* e = new CRobberyEmptyWnd(nullptr, NodePath("RobberyEmptyWnd"));
        // This notice is filled from the target's name alone.
        e->Fill(&name);
        EXPECT_EQ(Text(e->GetMessage()), "Your raiders got into the treasury of Bertram but brought back no gold.");
        Play({TapOn(e->GetMessage())});
        EXPECT_EQ(RunRequestDialog(*e), 0);
        delete e;

        auto* f = new CRobberyFailureWnd(nullptr, NodePath("RobberyFailureWnd"));
        // With nothing to fill, the failure notice shows the description's translated text.
        EXPECT_EQ(Text(f->GetMessage()), Tr("RobberyFailMsg"));
        Play({TapOn(f->GetMessage())});
        EXPECT_EQ(RunRequestDialog(*f), 0);
        delete f;

        auto* g = new CDeceaseFailureWnd(nullptr, NodePath("DeceaseFailureWnd"));
        EXPECT_EQ(Text(g->GetMessage()), Tr("DeceaseFailMsg"));
        Play({TapOn(g)});
        EXPECT_EQ(RunRequestDialog(*g), 0);
        delete g;

        // The assassination's notice lists only the squads that lost units.
        CArmy losses;
        losses.Assign(Human().army);
        ASSERT_GE(losses.GetCount(), 3);
        for (int32_t i = 0; i < losses.GetCount(); ++i) {
            // Squad counts run 3, 0, 2, 0 and so on, with no recruits. The squads with no losses
            // are left out, so the strip holds two entries, "3" and "2", in order.
            losses.GetAt(i)->count = i == 0 ? 3 : i == 2 ? 2 : 0;
            losses.GetAt(i)->recruits = 0;
        }
        DeceaseResult result;
        result.provinceName = "Eastmarch";
        result.losses = &losses;
        result.experience = 50;
        auto* d = new CDeceaseSuccessWnd(nullptr, NodePath("DeceaseSuccessWnd"));
        d->Fill(&result);
        EXPECT_EQ(Text(d->GetProvince()), "Your assassins struck in {s1}Eastmarch{/s1}.");
        EXPECT_EQ(Text(d->GetExp()), "Experience gained: 50");
        ASSERT_EQ(d->GetEnemyArmy()->GetCount(), 2);
        EXPECT_EQ(d->GetEnemyArmy()->GetElement(0)->GetTopText().GetText(), "3");
        EXPECT_EQ(d->GetEnemyArmy()->GetElement(1)->GetTopText().GetText(), "2");
        // Losses have no recruits to tell: each squad shows its count alone.
        for (int32_t i = 0; i < d->GetEnemyArmy()->GetCount(); ++i)
            EXPECT_FALSE(d->GetEnemyArmy()->GetElement(i)->GetFlags() & CIconItem::kBottomShown) << i;
        d->Show(true, false);
        Play({TapOn(d->GetEnemyArmy())});
        EXPECT_EQ(RunRequestDialog(*d), 0);
        delete d;
    });
}
