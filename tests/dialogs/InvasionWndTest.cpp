// The battle questions (attack and defence) and the volunteers' offer: what they show, the
// quick-battle choice, and the answers the controller's own orders receive.

#include <gtest/gtest.h>

#include <cstdlib>

#include <functional>
#include <vector>

#include "core/Canvas.h"
#include "core/PreferencesMgr.h"
#include "dialogs/DeceaseSuccessWnd.h"
#include "dialogs/ScoutSuccessWnd.h"
#include "dialogs/InvasionWnd.h"
#include "dialogs/VolunteersWnd.h"
#include "gamewidgets/SquadStrip.h"
#include "strategy/HumanPlayerCtl.h"
#include "strategy/UiRequests.h"
#include "tests/dialogs/OperationDialogFixture.h"
#include "tests/gamewidgets/SquadStripChecks.h"
#include "tests/support/ui/DrawnPixels.h"
#include "widgets/Button.h"
#include "widgets/CheckBox.h"
#include "widgets/IconItem.h"
#include "widgets/IconValueList.h"
#include "widgets/RichTextWnd.h"
#include "widgets/SimpleBtn.h"
#include "world/Player.h"
#include "world/Province.h"
#include "world/Squad.h"

using namespace DialogTest;
using TestSupport::CountNearerTheNextIcon;
using namespace TestSupport;

namespace {

// The fixture for the battle questions and the volunteers' offer. Tests here switch
// Prefs.QuickBattles on, so TearDown puts it back to off before the base fixture tears down,
// whatever value a test left.
class InvasionWndTest : public OperationDialogs {
protected:
    void TearDown() override
    {
        Prefs.QuickBattles = 0;
        OperationDialogs::TearDown();
    }
    // Returns the first province that has an owner other than the human player. If the world has
    // none, it records a failure and still returns province 0, so callers get a reference and the
    // test goes on with the failure already reported.
    CProvince& EnemyProvince()
    {
        for (int32_t i = 0; i < g_world->GetProvinceCount(); ++i) {
            CProvince* p = g_world->GetProvince(i);
            if (p->owner && p->owner != &Human())
                return *p;
        }
        ADD_FAILURE() << "no enemy province";
        return *g_world->GetProvince(0);
    }
    // The dynamic_cast yields null when the human's controller is not a CHumanPlayerCtl; the tests
    // that use it assert on that before calling it.
    CHumanPlayerCtl* Ctl() { return dynamic_cast<CHumanPlayerCtl*>(Human().GetController()); }
};

// The strip's squads drawn on a blank scratch canvas, pixel by pixel.
std::vector<uint8_t> DrawnStrip(CSquadStrip& strip)
{
    // Only DrawItems is passed to DrawnPixels, so the pixels hold the squads' icons and texts
    // without the strip's frame.
    return TestSupport::DrawnPixels(strip, [&](CCanvas& canvas, int32_t x, int32_t y) {
        strip.DrawItems(canvas, x, y);
    });
}

// What the strip draws of its squads' second numbers (pending recruits): the drawing as it is
// against the same drawing with those texts emptied. "none" when they leave no pixel; "count
// missing" when the counts themselves leave none.
std::string PendingMarkDrawn(CSquadStrip& strip)
{
    // Draws the strip three times: as it is, with every bottom text emptied, and with the top
    // texts emptied as well. Both texts are put back before the comparisons, so the strip is left
    // as it was found. Because the bottom texts stay empty while the top texts are cleared, the
    // third drawing shows neither text, and its difference from the second is the counts' ink
    // alone.
    if (strip.GetCount() == 0)
        return "no squads";
    const std::vector<uint8_t> shown = DrawnStrip(strip);
    std::vector<CString> marks, counts;
    for (int32_t i = 0; i < strip.GetCount(); ++i) {
        marks.push_back(strip.GetElement(i)->GetBottomText().GetText());
        strip.GetElement(i)->GetBottomText().SetText(CString(), true);
    }
    const std::vector<uint8_t> unmarked = DrawnStrip(strip);
    for (int32_t i = 0; i < strip.GetCount(); ++i) {
        counts.push_back(strip.GetElement(i)->GetTopText().GetText());
        strip.GetElement(i)->GetTopText().SetText(CString(), true);
    }
    const std::vector<uint8_t> bare = DrawnStrip(strip);
    for (int32_t i = 0; i < strip.GetCount(); ++i) {
        strip.GetElement(i)->GetBottomText().SetText(marks[size_t(i)], true);
        strip.GetElement(i)->GetTopText().SetText(counts[size_t(i)], true);
    }
    // Any pixel that the bottom texts change counts, but the message names only the first squad's
    // mark. For example, a "+0" under squad 0 returns "\"+0\" drawn".
    if (shown != unmarked)
        return std::string("\"") + marks[0].c_str() + "\" drawn";
    // Identical drawings with and without the top texts mean that the counts drew nothing.
    return bare == unmarked ? "count missing" : "none";
}

} // namespace

// The attack and defence questions and the scouting report show each squad's count alone, as
// the battle results do: no "+0" under squads that have nothing pending.
TEST_F(InvasionWndTest, StripsShowCountsWithoutPendingMarks)
{
    AtBothSizes([&] {
        // A copy of the human's army, so the real army is untouched. The counts differ from squad
        // to squad (120, 121, …) and recruits are zero, so no squad has anything pending.
        CArmy army(Human().army);
        for (int32_t i = 0; i < army.GetCount(); ++i) {
            army.GetAt(i)->count = 120 + i;
            army.GetAt(i)->recruits = 0;
        }
        InvasionRequest r;
        r.provinceName = "Eastmarch";
        r.attackers = &army;
        r.defenders = &army;
        // Both questions are built from the same window class. The attacking and defending strips
        // get the same copied army, and each strip is checked on its own.
        for (const char* node : {"MapBtlAttackWnd", "MapBtlDefendWnd"}) {
            auto* w = new CInvasionWnd(nullptr, NodePath(node));
            w->Fill(r);
            EXPECT_EQ(PendingMarkDrawn(*w->GetInvaders()), "none") << node << " attackers";
            EXPECT_EQ(PendingMarkDrawn(*w->GetGuards()), "none") << node << " defenders";
            delete w;
        }
        ScoutReport report;
        report.provinceName = "Eastmarch";
        report.army = &army;
        auto* s = new CScoutSuccessWnd(nullptr, NodePath("ScoutSuccessWnd"));
        s->Fill(&report);
        EXPECT_EQ(PendingMarkDrawn(*s->GetGuards()), "none") << "scouting report";
        delete s;
    });
}

// Five-digit counts, the most a squad holds, each beside its own icon in every dialog strip
// of squads with counts: the attack and defence questions, the scouting report and the
// plague's losses.
TEST_F(InvasionWndTest, FiveDigitCountsStandBesideTheirOwnIcons)
{
    AtBothSizes([&] {
        // The counts go 65535, 65424, 65313, … down by 111 a squad. They stay five digits up to
        // the 501st squad (i = 500 gives 10035), and they differ so that a count drawn by the
        // wrong icon is not mistaken for the right one.
        CArmy army(Human().army);
        for (int32_t i = 0; i < army.GetCount(); ++i)
            army.GetAt(i)->count = 65535 - 111 * i;
        InvasionRequest r;
        r.provinceName = "Eastmarch";
        r.attackers = &army;
        r.defenders = &army;
        ScoutReport report;
        report.provinceName = "Eastmarch";
        report.army = &army;
        // Returns a plain CWindow*, so the invasion windows and the report windows share one
        // factory type in the table below.
        const auto Invasion = [&](const char* node, const InvasionRequest& request) {
            auto* w = new CInvasionWnd(nullptr, NodePath(node));
            w->Fill(request);
            return static_cast<CWindow*>(w);
        };
        DeceaseResult plague;
        plague.provinceName = "Eastmarch";
        plague.losses = &army;
        // Each entry names a strip, builds a fresh window and picks its strip from it. As a
        // result, the attack and defence questions are each built twice, once for each of their
        // strips.
        const struct {
            const char* name;
            std::function<CWindow*()> make;
            std::function<CSquadStrip*(CWindow*)> strip;
        } strips[] = {
            {"attack question, attackers", [&] { return Invasion("MapBtlAttackWnd", r); },
             [](CWindow* w) { return static_cast<CInvasionWnd*>(w)->GetInvaders(); }},
            {"attack question, defenders", [&] { return Invasion("MapBtlAttackWnd", r); },
             [](CWindow* w) { return static_cast<CInvasionWnd*>(w)->GetGuards(); }},
            {"defence question, attackers", [&] { return Invasion("MapBtlDefendWnd", r); },
             [](CWindow* w) { return static_cast<CInvasionWnd*>(w)->GetInvaders(); }},
            {"defence question, defenders", [&] { return Invasion("MapBtlDefendWnd", r); },
             [](CWindow* w) { return static_cast<CInvasionWnd*>(w)->GetGuards(); }},
            {"scouting report",
             [&] {
                 auto* s = new CScoutSuccessWnd(nullptr, NodePath("ScoutSuccessWnd"));
                 s->Fill(&report);
                 return static_cast<CWindow*>(s);
             },
             [](CWindow* w) { return static_cast<CScoutSuccessWnd*>(w)->GetGuards(); }},
            {"plague's losses",
             [&] {
                 auto* s = new CDeceaseSuccessWnd(nullptr, NodePath("DeceaseSuccessWnd"));
                 s->Fill(&plague);
                 return static_cast<CWindow*>(s);
             },
             [](CWindow* w) { return static_cast<CDeceaseSuccessWnd*>(w)->GetEnemyArmy(); }},
        };
        for (const auto& c : strips) {
            CWindow* w = c.make();
            CSquadStrip* strip = c.strip(w);
            ASSERT_NE(strip, nullptr) << c.name;
            // At least two squads, so that every count has a next icon to be compared against.
            EXPECT_GE(strip->GetCount(), 2) << c.name;
            EXPECT_EQ(CountNearerTheNextIcon(*strip), "") << c.name;
            delete w;
        }
    });
}

TEST_F(InvasionWndTest, TheAttackQuestionWithAndWithoutScouting)
{
    AtBothSizes([&] {
        // The preference is set off explicitly, so the first window opens with the quick box up.
        Prefs.QuickBattles = 0;
        CArmy guards(Human().army);
        InvasionRequest r;
        r.castle = 0;
        r.provinceName = "Eastmarch";
        r.ownerName = "Bertram";
        r.attackers = &Human().army;
        r.defenders = nullptr; // not scouted
        r.quickAllowed = 1;
        auto* w = new CInvasionWnd(nullptr, NodePath("MapBtlAttackWnd"));
        w->Fill(r);
        EXPECT_EQ(Text(w->GetProvince()), "Attack {s1}Eastmarch{/s1}?");
        EXPECT_EQ(Text(w->GetPlayer()), "Owner: Bertram");
        EXPECT_GT(w->GetInvaders()->GetCount(), 0);
        EXPECT_EQ(w->GetGuards()->GetCount(), 0);
        EXPECT_TRUE(w->GetCancel()->IsVisible());
        EXPECT_FALSE(w->GetQuick()->IsDown());
        // The caption centred, the box at the row's end.
        EXPECT_EQ(w->GetQuick()->GetCaption().GetAlignModes() & 15, 1);
        EXPECT_EQ(w->GetQuick()->GetImageItem().GetAlignModes() & 15, 3);
        w->Show(true, false);
        Play({TapOn(w->GetQuick()), TapOn(w->GetCancel())});
        const uint16_t result = RunRequestDialog(*w);
        // The tap on Cancel ends the dialog with 2. ReadAnswer then leaves the answer at 0 but
        // still records the quick box the player ticked.
        EXPECT_EQ(result, 2);
        w->ReadAnswer(result, r);
        EXPECT_EQ(r.answer, 0);
        EXPECT_EQ(r.quick, 1);
        delete w;

        // A castle, scouted guards, and the preference on: checked at opening, unchecked
        // for this battle only.
        Prefs.QuickBattles = 1;
        InvasionRequest c;
        c.castle = 1;
        c.provinceName = "Eastmarch";
        c.attackers = &Human().army;
        c.defenders = &guards;
        c.quickAllowed = 1;
        auto* v = new CInvasionWnd(nullptr, NodePath("MapBtlAttackWnd"));
        v->Fill(c);
        // With castle set, the question's wording changes from the open-field attack above.
        EXPECT_EQ(Text(v->GetProvince()), "Storm the castle of {s1}Eastmarch{/s1}?");
        EXPECT_GT(v->GetGuards()->GetCount(), 0);
        EXPECT_TRUE(v->GetQuick()->IsDown());
        Play({TapOn(v->GetQuick()), TapOn(v->GetOk())});
        const uint16_t ok = RunRequestDialog(*v);
        v->ReadAnswer(ok, c);
        EXPECT_EQ(c.answer, 1);
        EXPECT_EQ(c.quick, 0);
        // Unticking the box changes only this battle's request; the saved preference stays on.
        EXPECT_EQ(Prefs.QuickBattles, 1);
        delete v;

        // A quit answers nothing.
        InvasionRequest q;
        // The request is preset to 7. Since it is still 7 after the quit, ReadAnswer wrote nothing
        // for result 255.
        q.quick = 7;
        auto* x = new CInvasionWnd(nullptr, NodePath("MapBtlAttackWnd"));
        x->Fill(q);
        Play({Close()});
        const uint16_t quit = RunRequestDialog(*x);
        EXPECT_EQ(quit, 255);
        x->ReadAnswer(quit, q);
        EXPECT_EQ(q.answer, 0);
        EXPECT_EQ(q.quick, 7);
        delete x;
    });
}

// The capital's defence offers Ok alone, in the middle of the button row; with Cancel offered
// again Ok goes back where it stood beside it.
TEST_F(InvasionWndTest, OkAloneStandsInTheMiddle)
{
    AtBothSizes([&] {
        auto* w = new CInvasionWnd(nullptr, NodePath("MapBtlDefendWnd"));
        // Taken before Fill, this is Ok's place in the layout as described, beside Cancel.
        const Rect beside = w->GetOk()->GetWindowRect();
        w->Fill(CString("Eastmarch"), CString("Bertram"), &Human().army, &Human().army, false, true);
        const Rect client = w->GetClientRect();
        const Rect alone = w->GetOk()->GetWindowRect();
        // The gaps from Ok to the client's left and right edges differ by at most one pixel, which
        // allows an odd pixel left over from centring.
        EXPECT_LE(std::abs((alone.GetLeft() - client.GetLeft()) - (client.GetRight() - alone.GetRight())), 1);
        EXPECT_EQ(alone.GetTop(), beside.GetTop());
        EXPECT_EQ(alone.Width(), beside.Width());
        // The fifth argument on again: Ok must come back to exactly its described rectangle, left
        // of Cancel.
        w->Fill(CString("Eastmarch"), CString("Bertram"), &Human().army, &Human().army, true, true);
        EXPECT_EQ(w->GetOk()->GetWindowRect(), beside);
        EXPECT_LT(beside.GetRight(), w->GetCancel()->GetWindowRect().GetLeft());
        delete w;
    });
}

TEST_F(InvasionWndTest, TheControllersOrdersGetTheirAnswers)
{
    // The controller's own calls are answered through the dispatch hook below instead of a running
    // program loop.
    CHumanPlayerCtl* ctl = Ctl();
    ASSERT_TRUE(ctl);
    int asked = 0;
    bool tapQuick = false;
    bool cancelShown = true;
    // Only invasion and defence requests are handled; other ids fall through untouched. Each
    // request builds the matching window, may tick the quick box, taps Ok and writes the answer
    // back into the controller's record. It counts the requests and notes whether Cancel was
    // visible.
    dispatch = [&](int32_t id, void* record) {
        if (id != kUiReqInvasion && id != kUiReqDefence)
            return;
        ++asked;
        auto* r = static_cast<InvasionRequest*>(record);
        auto* w = new CInvasionWnd(nullptr, NodePath(id == kUiReqInvasion ? "MapBtlAttackWnd" : "MapBtlDefendWnd"));
        w->Fill(*r);
        cancelShown = w->GetCancel()->IsVisible();
        w->Show(true, false);
        if (tapQuick)
            Play({TapOn(w->GetQuick())});
        Play({TapOn(w->GetOk())});
        w->ReadAnswer(RunRequestDialog(*w), *r);
        delete w;
    };
    // An attack: unscouted, so no guards; Ok with the quick box ticked.
    CProvince& enemy = EnemyProvince();
    enemy.castled = 0; // no trebuchet to prepare first
    uint8_t quick = 0;
    tapQuick = true;
    // quick starts at 0, so reading 1 afterwards shows that the ticked box reached the
    // controller's variable.
    EXPECT_TRUE(ctl->AskAttack(&enemy, quick));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(quick, 1);
    EXPECT_TRUE(cancelShown);
    // The capital's defence: no Cancel, Ok fights.
    asked = 0;
    tapQuick = false;
    CArmy attackers(Human().army);
    // Both outputs start at 9, so a 0 afterwards proves that the controller wrote them.
    uint8_t giveUp = 9, quickDefence = 9;
    ctl->OnProvinceAttacked(&attackers, &OwnProvince(true), giveUp, quickDefence);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(cancelShown);
    EXPECT_EQ(giveUp, 0);
    EXPECT_EQ(quickDefence, 0);
}

TEST_F(InvasionWndTest, TheVolunteersOffer)
{
    AtBothSizes([&] {
        // The treasury holds 50, 10 and 0 against a cost of 80 and 4. The expected treasury row is
        // what would remain: 50 − 80 is shown as 0, 10 − 4 as 6, and the third kind, neither held
        // nor charged, as 0.
        Human().treasury[0] = 50;
        Human().treasury[1] = 10;
        Human().treasury[2] = 0;
        VolunteersRequest r;
        r.provinceName = "Greenhold";
        r.cost[0] = 80;
        r.cost[1] = 4;
        r.offered.AddSquadCopy(*Human().army.GetAt(0));
        r.offered.GetAt(0)->count = 6;
        auto* w = new CVolunteersWnd(nullptr, NodePath("VolunteersWnd"));
        w->Fill(&r);
        EXPECT_EQ(Text(w->GetMessage()), "Volunteers from {s1}Greenhold{/s1} offer to join your army.");
        EXPECT_EQ(Rows(w->GetCost()), "80 4");
        // Short by 30 gold: 0, never below; every kind listed.
        EXPECT_EQ(Rows(w->GetTreasury()), "0 6 0");
        ASSERT_EQ(w->GetArmy()->GetCount(), 1);
        // The offered squad's count of 6 is drawn as its top text.
        EXPECT_EQ(w->GetArmy()->GetElement(0)->GetTopText().GetText(), "6");
        w->Show(true, false);
        Play({TapOn(w->GetYes())});
        // Yes ends the dialog with 3 and sets the answer to 1. No ends it with 4 and a close with
        // 255, and both leave the answer at 0.
        EXPECT_EQ(RunRequestDialog(*w), 3);
        EXPECT_EQ(r.answer, 1);
        delete w;

        VolunteersRequest n;
        n.answer = 0;
        auto* v = new CVolunteersWnd(nullptr, NodePath("VolunteersWnd"));
        v->Fill(&n);
        Play({TapOn(v->GetNo())});
        EXPECT_EQ(RunRequestDialog(*v), 4);
        EXPECT_EQ(n.answer, 0);
        delete v;

        VolunteersRequest q;
        auto* x = new CVolunteersWnd(nullptr, NodePath("VolunteersWnd"));
        x->Fill(&q);
        Play({Close()});
        EXPECT_EQ(RunRequestDialog(*x), 255);
        EXPECT_EQ(q.answer, 0);
        delete x;
    });
}

TEST_F(InvasionWndTest, TheControllerPaysForAcceptedVolunteers)
{
    CHumanPlayerCtl* ctl = Ctl();
    ASSERT_TRUE(ctl);
    // The price is 100 of the first kind only. A paid offer therefore takes the first kind from
    // 500 to 400 and leaves the other two kinds as they are.
    Human().treasury[0] = 500;
    Human().treasury[1] = 10; // the offer is paid only from a treasury above the price in every kind
    Human().treasury[2] = 10;
    const int32_t before = Human().army.GetAt(0)->count;
    bool yes = true;
    dispatch = [&](int32_t id, void* record) {
        if (id != kUiReqVolunteers)
            return;
        auto* w = new CVolunteersWnd(nullptr, NodePath("VolunteersWnd"));
        w->Fill(static_cast<VolunteersRequest*>(record));
        Play({TapOn(yes ? w->GetYes() : w->GetNo())});
        RunRequestDialog(*w);
        delete w;
    };
    CSquad squad;
    // The offered squad has the first squad's unit type, and the five volunteers are expected to
    // join that squad's count rather than form a new squad.
    ASSERT_TRUE(squad.SetUnitType(Human().army.GetAt(0)->GetUnitType()));
    squad.count = 5;
    CResourceSet price;
    price[0] = 100;
    ctl->OfferVolunteers(&OwnProvince(true), squad, price);
    EXPECT_EQ(Human().treasury[0], 400);
    EXPECT_EQ(Human().army.GetAt(0)->count, before + 5);
    // Declining a second offer must change neither the treasury nor the squad's count.
    yes = false;
    CSquad more;
    ASSERT_TRUE(more.SetUnitType(Human().army.GetAt(0)->GetUnitType()));
    more.count = 5;
    ctl->OfferVolunteers(&OwnProvince(true), more, price);
    EXPECT_EQ(Human().treasury[0], 400);
    EXPECT_EQ(Human().army.GetAt(0)->count, before + 5);
}
