// The scouting question and its two notices, alone and behind the controller's own order.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "dialogs/ScoutFailureWnd.h"
#include "dialogs/ScoutSuccessWnd.h"
#include "dialogs/ScoutWnd.h"
#include "gamewidgets/CastleView.h"
#include "gamewidgets/SquadStrip.h"
#include "strategy/HumanPlayerCtl.h"
#include "strategy/UiRequests.h"
#include "tests/dialogs/OperationDialogFixture.h"
#include "tests/support/SeedSearch.h"
#include "widgets/LabelWnd.h"
#include "widgets/RichTextWnd.h"
#include "widgets/SimpleBtn.h"
#include "world/GameRandom.h"
#include "world/MapRules.h"
#include "world/Player.h"
#include "world/Province.h"
#include "world/Squad.h"

using namespace DialogTest;
using namespace TestSupport;

namespace {

// Fixture for the scouting dialogs over the operation dialogs' game, adding the human player's
// controller and a province it can scout.
class ScoutWndTest : public OperationDialogs {
protected:
    // The dynamic_cast yields nullptr when the human's controller is some other kind, which is why
    // the controller test asserts on it before going on.
    CHumanPlayerCtl* Ctl() { return dynamic_cast<CHumanPlayerCtl*>(Human().GetController()); }
    // A province beside the human player's that the second player holds (given to it when
    // the mission starts otherwise), so that it may be scouted.
    CProvince* Target()
    {
        // Provinces are tried in index order, and only the first that is not the human's and
        // borders the human's land is used: if that one cannot be scouted, the result is nullptr
        // and no later province is tried.
        for (int32_t i = 0; i < g_world->GetProvinceCount(); ++i) {
            CProvince* p = g_world->GetProvince(i);
            if (p->owner != &Human() && Ctl()->BordersProvince(*p)) {
                // Giving the province an owner changes the world for the rest of the test, and the
                // scouting chance later reads that owner's hero.
                if (!p->owner)
                    p->owner = g_world->GetPlayer(1);
                return Ctl()->CanScout(*p) ? p : nullptr;
            }
        }
        // No bordering foreign province at all gives nullptr, which the controller test asserts
        // against.
        return nullptr;
    }
};

} // namespace

// Filling the question from a request and answering it: OK returns 1 and sets `confirmed` to 1,
// Cancel returns 2 and sets it to 0.
TEST_F(ScoutWndTest, TheQuestionShowsTheGoldOfTheCostAndAnswers)
{
    AtBothSizes([&] {
        ScoutRequest r;
        r.provinceName = "Eastmarch";
        r.ownerName = "Bertram";
        r.chance = 40;
        r.cost.SetAmount(kResGold, 50);
        // Stone is set so that the cost text is seen to carry the gold alone.
        r.cost.SetAmount(kResStone, 9); // shown nowhere
        auto* w = new CScoutWnd(nullptr, NodePath("ScoutWnd"));
        w->Fill(&r);
        EXPECT_EQ(Text(w->GetProvince()), "{s1}Eastmarch{/s1}");
        EXPECT_EQ(Text(w->GetPlayer()), "Bertram");
        EXPECT_EQ(Text(w->GetChance()), "Chance of success: 40%");
        // Only gold makes up the cost text: 50 gold and 9 stone give the gold icon and "50".
        EXPECT_EQ(Text(w->GetCost()), "{img src=/Images/Icons/gold} 50");
        w->Show(true, false);
        Play({TapOn(w->GetOk())});
        EXPECT_EQ(RunRequestDialog(*w), 1);
        EXPECT_EQ(r.confirmed, 1);
        delete w;

        ScoutRequest n;
        n.cost.SetAmount(kResMetal, 30); // no gold: 0
        auto* v = new CScoutWnd(nullptr, NodePath("ScoutWnd"));
        v->Fill(&n);
        EXPECT_EQ(Text(v->GetCost()), "{img src=/Images/Icons/gold} 0");
        // `confirmed` is preset to 1 so that the 0 checked after Cancel has to be written by the
        // dialog and is not left over from the start.
        n.confirmed = 1;
        Play({TapOn(v->GetCancel())});
        EXPECT_EQ(RunRequestDialog(*v), 2);
        EXPECT_EQ(n.confirmed, 0);
        delete v;
    });
}

// The success report with nothing to show and with guards and a castle, then the failure notice: a
// tap on any of them closes it with 0.
TEST_F(ScoutWndTest, TheReportWithoutCastleOrLiveSquadsAndTapsThatClose)
{
    AtBothSizes([&] {
        // No castle and only squads without units: an empty strip, the no-castle text.
        CArmy empty(Human().army);
        for (int32_t i = 0; i < empty.GetCount(); ++i) {
            empty.GetAt(i)->count = 0;
            empty.GetAt(i)->recruits = 0;
        }
        ScoutReport report;
        report.provinceName = "Eastmarch";
        report.army = &empty;
        auto* w = new CScoutSuccessWnd(nullptr, NodePath("ScoutSuccessWnd"));
        w->Fill(&report);
        EXPECT_EQ(Text(w->GetProvince()), "{s1}Eastmarch{/s1}");
        EXPECT_EQ(w->GetGuards()->GetCount(), 0);
        EXPECT_EQ(w->GetCastle()->GetCastle(), nullptr);
        EXPECT_TRUE(w->GetGuardsCaption()->IsVisible());
        // Both captions stay visible even though the strip and the castle view are empty.
        EXPECT_TRUE(w->GetCastleCaption()->IsVisible());
        // A tap on a text closes it.
        w->Show(true, false);
        Play({TapOn(w->GetInfo())});
        EXPECT_EQ(RunRequestDialog(*w), 0);
        delete w;

        // Guards and a castle.
        CArmy guards(Human().army);
        CProvince& capital = OwnProvince(true);
        ScoutReport full;
        full.provinceName = capital.name;
        full.army = &guards;
        full.castle = &capital.castle;
        auto* v = new CScoutSuccessWnd(nullptr, NodePath("ScoutSuccessWnd"));
        v->Fill(&full);
        EXPECT_GT(v->GetGuards()->GetCount(), 0);
        EXPECT_EQ(v->GetCastle()->GetCastle(), &capital.castle);
        Play({TapOn(v->GetGuards())});
        EXPECT_EQ(RunRequestDialog(*v), 0);
        delete v;

        CString name = "Eastmarch";
        auto* f = new CScoutFailureWnd(nullptr, NodePath("ScoutFailureWnd"));
        f->Fill(&name);
        EXPECT_EQ(Text(f->GetProvince()), "{s1}Eastmarch{/s1}");
        EXPECT_EQ(Text(f->GetMessage()), Tr("ScoutFailMsg"));
        // The message is disabled, yet a tap on it still closes the notice with 0.
        EXPECT_FALSE(f->GetMessage()->IsEnabled());
        Play({TapOn(f->GetMessage())});
        EXPECT_EQ(RunRequestDialog(*f), 0);
        delete f;
    });
}

// Through the controller: a missed roll shows the failure notice and then a new question, and the
// hit after it shows the report. Both attempts are paid for, and the province ends up scouted.
TEST_F(ScoutWndTest, AFailureIsFollowedByAFreshQuestionAndThenTheReport)
{
    CHumanPlayerCtl* ctl = Ctl();
    ASSERT_TRUE(ctl);
    // A known starting amount lets the final check work out what the two attempts cost.
    Human().treasury.SetAmount(kResGold, 1000);
    CProvince* target = Target();
    ASSERT_TRUE(target);
    // The selected province is the one the closing checks expect to be scouted.
    ctl->OnSelectProvince(uint8_t(target->index));
    const int32_t chance = CMapRules::GetScoutChance(Human().hero, target->owner->hero);
    // A seed is searched for whose first two draws of 0..100 miss and then hit. At 40%, for
    // example, the first must be 40 or more and the second below 40.
    const std::optional<uint32_t> seed =
        TestSupport::SeedSearch("a miss, then a hit at " + std::to_string(chance) + "%", [chance] {
            // The two initialisers run in order, so `first` is the earlier draw.
            const int32_t first = GameRandom() % 101, second = GameRandom() % 101;
            return first >= chance && second < chance;
        });
    ASSERT_TRUE(seed);
    std::vector<int32_t> seen;
    // Each UI request is recorded and answered: OK on the question, a tap on either notice.
    dispatch = [&](int32_t id, void* record) {
        seen.push_back(id);
        if (id == kUiReqScout) {
            auto* w = new CScoutWnd(nullptr, NodePath("ScoutWnd"));
            w->Fill(static_cast<ScoutRequest*>(record));
            EXPECT_EQ(Text(w->GetProvince()), "{s1}" + std::string(target->name.c_str()) + "{/s1}");
            Play({TapOn(w->GetOk())});
            RunRequestDialog(*w);
            delete w;
        } else if (id == kUiReqScoutFailure) {
            auto* w = new CScoutFailureWnd(nullptr, NodePath("ScoutFailureWnd"));
            w->Fill(static_cast<CString*>(record));
            Play({TapOn(w)});
            RunRequestDialog(*w);
            delete w;
        } else if (id == kUiReqScoutSuccess) {
            auto* w = new CScoutSuccessWnd(nullptr, NodePath("ScoutSuccessWnd"));
            w->Fill(static_cast<ScoutReport*>(record));
            // A castle is shown exactly when the target province has one.
            EXPECT_EQ(w->GetCastle()->GetCastle() != nullptr, target->castled != 0);
            Play({TapOn(w)});
            RunRequestDialog(*w);
            delete w;
        }
    };
    // The cost is read before the seed is set, so that reading it draws nothing from the searched
    // sequence.
    const int32_t cost = CMapRules::GetScoutCost(*target).GetAmount(kResGold);
    // The seed is set right before AskScout, so that its rolls follow the searched miss-then-hit
    // sequence.
    SetGameRandomSeed(*seed);
    ctl->AskScout();
    EXPECT_EQ(seen, (std::vector<int32_t>{kUiReqScout, kUiReqScoutFailure, kUiReqScout, kUiReqScoutSuccess}));
    // Both attempts are charged: with a cost of 50 gold, 1000 becomes 900.
    EXPECT_EQ(Human().treasury.GetAmount(kResGold), 1000 - 2 * cost);
    EXPECT_TRUE(ctl->IsScouted(*target));
}
