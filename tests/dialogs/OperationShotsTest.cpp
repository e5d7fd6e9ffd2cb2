// Every covert-operation, economy and army dialog painted on the shipped packs at both screen
// sizes, filled from the running game, and written as PNG files for people to look at: each
// lies inside the screen and shows no raw text key.

#include <gtest/gtest.h>

#include "core/Display.h"
#include "dialogs/DeceaseFailureWnd.h"
#include "dialogs/DeceaseSuccessWnd.h"
#include "dialogs/DeceaseWnd.h"
#include "dialogs/InvasionWnd.h"
#include "dialogs/RobberyEmptyWnd.h"
#include "dialogs/RobberyFailureWnd.h"
#include "dialogs/RobberySuccessWnd.h"
#include "dialogs/RobberyWnd.h"
#include "dialogs/ScoutFailureWnd.h"
#include "dialogs/ScoutSuccessWnd.h"
#include "dialogs/ScoutWnd.h"
#include "dialogs/SkillsWnd.h"
#include "dialogs/TaxesWnd.h"
#include "dialogs/TradingWnd.h"
#include "dialogs/TransferWnd.h"
#include "dialogs/VolunteersWnd.h"
#include "gamewidgets/CastleView.h"
#include "gamewidgets/SquadStrip.h"
#include "strategy/UiRequests.h"
#include "tests/dialogs/OperationDialogFixture.h"
#include "tests/support/ui/DrawnPictureCheck.h"
#include "ui/ImageWnd.h"
#include "widgets/ScrollBar.h"
#include "widgets/ValueScroller.h"
#include "world/Castle.h"
#include "world/MapRules.h"
#include "world/Player.h"
#include "world/Province.h"
#include "world/Requests.h"
#include "world/Squad.h"

using namespace DialogTest;
using namespace TestSupport;

namespace {

// Adds a paint-and-check helper and a way to find the enemy player and one of its provinces.
class OperationShotsTest : public OperationDialogs {
protected:
    // Takes ownership: it shows, shoots and checks the window, then deletes it, so callers pass a
    // new window and must not touch it afterwards.
    void Check(CWindow* w, const char* name)
    {
        SCOPED_TRACE(name);
        w->Show(true, false);
        if (g_display) // the whole screen presented: no earlier dialog stays in the shot
            g_display->AddDirtyRect(g_display->GetScreenRect());
        Shoot(w, name);
        ExpectOnScreenAndTranslated(w);
        delete w;
    }
    // The enemy is the world's player 1.
    CPlayer& Enemy() { return *g_world->GetPlayer(1); }
    // The first province, in world order, owned by the enemy; province 0 when the enemy owns none.
    CProvince& EnemyProvince()
    {
        for (int32_t i = 0; i < g_world->GetProvinceCount(); ++i)
            if (g_world->GetProvince(i)->owner == &Enemy())
                return *g_world->GetProvince(i);
        return *g_world->GetProvince(0);
    }
};

} // namespace

TEST_F(OperationShotsTest, EveryDialogAtBothSizes)
{
    AtBothSizes([&] {
        CPlayer& human = Human();
        // Treasury amounts with three, two and two digits.
        human.treasury[0] = 420;
        human.treasury[1] = 35;
        human.treasury[2] = 12;
        CArmy army(human.army);
        for (int32_t i = 0; i < army.GetCount(); ++i)
            army.GetAt(i)->count = 3 + 4 * i;

        SkillsRequest skills;
        skills.name = human.name;
        skills.level = human.hero.level;
        skills.experience = human.hero.experience;
        skills.battle = 3;
        skills.builder = 2;
        skills.stealth = 4;
        skills.points = 2;
        skills.hero = &human.hero;
        auto* sk = new CSkillsWnd(nullptr, NodePath("SkillsWnd"));
        sk->Fill(&skills);
        Check(sk, "skills");

        ScoutRequest scout;
        scout.provinceName = EnemyProvince().name;
        scout.ownerName = Enemy().name;
        scout.chance = 55;
        scout.cost.SetAmount(kResGold, 50);
        auto* sc = new CScoutWnd(nullptr, NodePath("ScoutWnd"));
        sc->Fill(&scout);
        Check(sc, "scout");
        // The scout failure window is filled from a bare province name.
        CString name = EnemyProvince().name;
        auto* sf = new CScoutFailureWnd(nullptr, NodePath("ScoutFailureWnd"));
        sf->Fill(&name);
        Check(sf, "scout-failure");
        // The report at its fullest: three-digit squads and a castle with every upgrade, its
        // pictures whole, apart and on their two rows.
        CProvince& capital = OwnProvince(true);
        // Built from the capital's castle, then given every upgrade and building flag.
        CCastle castle(capital.castle);
        castle.condition = 80;
        castle.capital = castle.moat = castle.fortifiedWalls = 1;
        castle.catapults = 4;
        castle.buildings = CCastle::kHasMarket | CCastle::kHasBank | CCastle::kHasMetalMine | CCastle::kHasStoneMine;
        CArmy scouted(army);
        for (int32_t i = 0; i < scouted.GetCount(); ++i)
            scouted.GetAt(i)->count = 888 - 111 * i;
        ScoutReport report;
        report.provinceName = EnemyProvince().name;
        report.army = &scouted;
        report.castle = &castle;
        auto* ss = new CScoutSuccessWnd(nullptr, NodePath("ScoutSuccessWnd"));
        ss->Fill(&report);
        EXPECT_GT(ss->GetGuards()->GetCount(), 0);
        // Shown here, because ExpectPicturesApart checks before Check shows and deletes the
        // window.
        ss->Show(true, false);
        ExpectPicturesApart(ss, "scout-report");
        Check(ss, "scout-report");

        RobberyRequest robbery;
        robbery.targetName = Enemy().name;
        robbery.ownHero = &human.hero;
        robbery.targetHero = &Enemy().hero;
        robbery.resources = human.treasury;
        // The raider price comes from the rules, as the game would pass it.
        robbery.raiderPrice = CMapRules::Operations().robberyCost.GetAmount(kResGold);
        auto* rb = new CRobberyWnd(nullptr, NodePath("RobberyWnd"));
        rb->Fill(&robbery);
        // Two raiders, so the cost line shows a multiple of the price.
        rb->GetRaiders()->SetValue(2, true, true);
        Check(rb, "robbery");
        CString victim = Enemy().name;
        auto* re = new CRobberyEmptyWnd(nullptr, NodePath("RobberyEmptyWnd"));
        re->Fill(&victim);
        Check(re, "robbery-empty");
        // Failure windows are checked without a Fill.
        Check(new CRobberyFailureWnd(nullptr, NodePath("RobberyFailureWnd")), "robbery-failure");
        RobberyResult won;
        won.name = Enemy().name;
        won.stolen = 75;
        won.experience = 22;
        auto* rs = new CRobberySuccessWnd(nullptr, NodePath("RobberySuccessWnd"));
        rs->Fill(&won);
        Check(rs, "robbery-success");

        OperationRequest op;
        op.provinceName = EnemyProvince().name;
        op.ownerName = Enemy().name;
        op.actor = &human.hero;
        op.target = &Enemy().hero;
        op.province = &EnemyProvince();
        op.treasury = human.treasury;
        auto* dc = new CDeceaseWnd(nullptr, NodePath("DeceaseWnd"));
        dc->Fill(&op);
        // As many as the treasury and the rules allow: the chance line at its longest.
        dc->GetRaiders()->SetValue(dc->GetRaiders()->GetMax(), true, true);
        Check(dc, "decease");
        Check(new CDeceaseFailureWnd(nullptr, NodePath("DeceaseFailureWnd")), "decease-failure");
        DeceaseResult struck;
        struck.provinceName = EnemyProvince().name;
        struck.losses = &army;
        struck.experience = 40;
        auto* ds = new CDeceaseSuccessWnd(nullptr, NodePath("DeceaseSuccessWnd"));
        ds->Fill(&struck);
        Check(ds, "decease-success");

        TaxesRequest taxes;
        // A tax rate of 1 over an income of 230.
        taxes.taxRate = 1;
        taxes.baseIncome = 230;
        auto* tx = new CTaxesWnd(nullptr, NodePath("TaxesWnd"));
        tx->Fill(&taxes);
        Check(tx, "taxes");

        // The market mid-trade, with its icons (rates from what the provinces bring in).
        BringInEveryResource(human);
        TradingRequest trade;
        trade.resources = human.treasury;
        trade.player = &human;
        auto* tr = new CTradingWnd(nullptr, NodePath("TradingWnd"));
        tr->Fill(&trade);
        // The market needs room to move; the slider is then set halfway, so the shot shows a trade
        // in progress.
        EXPECT_GT(tr->GetSlider()->GetMax(), 0);
        tr->GetSlider()->SetPos(tr->GetSlider()->GetMax() / 2, true, true);
        Check(tr, "trading");

        // The transfer rows, the garrison emptied so that the revolt mark shows.
        CProvince* outpost = nullptr;
        // The first own province that is not the capital.
        for (int32_t i = 0; i < g_world->GetProvinceCount() && !outpost; ++i) {
            CProvince* p = g_world->GetProvince(i);
            if (p->owner == &human && p->index != human.capital)
                outpost = p;
        }
        ASSERT_TRUE(outpost);
        outpost->castled = 0;
        for (int32_t i = 0; i < outpost->garrison.GetCount(); ++i)
            outpost->garrison.GetAt(i)->count = i == 3 ? 0 : 2 + i;
        TransferRequest transfer;
        transfer.army = &army;
        transfer.garrison = &outpost->garrison;
        transfer.province = outpost;
        transfer.changes.SetSize(army.GetCount());
        auto* tf = new CTransferWnd(nullptr, NodePath("TransferWnd"));
        tf->Fill(&transfer);
        // Only the visible sliders are set to 0.
        for (int32_t i = 0; i < tf->GetRows(); ++i)
            if (tf->GetSlider(i)->IsVisible())
                tf->GetSlider(i)->SetPos(0, true, true);
        // Read before Check deletes the window; it is recorded below but not asserted.
        const bool revolt = tf->GetRevoltMark()->IsVisible();
        Check(tf, "transfer");
        RecordProperty("transfer_revolt_mark", revolt ? "shown" : "hidden");

        VolunteersRequest volunteers;
        volunteers.provinceName = capital.name;
        volunteers.cost[0] = 150;
        volunteers.cost[1] = 40;
        // The second squad of the army is the offer.
        volunteers.offered.AddSquadCopy(*army.GetAt(1));
        auto* vo = new CVolunteersWnd(nullptr, NodePath("VolunteersWnd"));
        vo->Fill(&volunteers);
        Check(vo, "volunteers");

        // Both battle questions with both strips.
        CArmy guards(army);
        // Attack and defence share one window class on different nodes, with the two armies and
        // both flags swapped between them.
        auto* at = new CInvasionWnd(nullptr, NodePath("MapBtlAttackWnd"));
        at->Fill(EnemyProvince().name, Enemy().name, &army, &guards, true, true);
        EXPECT_GT(at->GetGuards()->GetCount(), 0);
        Check(at, "attack");
        auto* df = new CInvasionWnd(nullptr, NodePath("MapBtlDefendWnd"));
        df->Fill(capital.name, Enemy().name, &guards, &army, false, false);
        Check(df, "defence");
    });
}
