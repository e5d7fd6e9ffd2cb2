// The human controller's own covert and market orders on a started game, with the session's
// request hook bound to a small dispatch that opens these windows and taps them; and a pack
// whose description lacks the market.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "dialogs/DeceaseFailureWnd.h"
#include "dialogs/DeceaseSuccessWnd.h"
#include "dialogs/DeceaseWnd.h"
#include "dialogs/RobberyEmptyWnd.h"
#include "dialogs/RobberyFailureWnd.h"
#include "dialogs/RobberySuccessWnd.h"
#include "dialogs/RobberyWnd.h"
#include "dialogs/TaxesWnd.h"
#include "dialogs/TradingWnd.h"
#include "dialogs/TransferWnd.h"
#include "gamewidgets/SquadStrip.h"
#include "strategy/HumanPlayerCtl.h"
#include "strategy/UiRequests.h"
#include "tests/dialogs/OperationDialogFixture.h"
#include "tests/support/ErrorBoxes.h"
#include "tests/support/Paths.h"
#include "tools/UICompiler.h"
#include "widgets/IconTextBtn.h"
#include "widgets/RichTextWnd.h"
#include "widgets/ScrollBar.h"
#include "widgets/SimpleBtn.h"
#include "widgets/ValueScroller.h"
#include "world/MapRules.h"
#include "world/Player.h"
#include "world/Province.h"
#include "world/Squad.h"
#include "world/UnitType.h"

using namespace DialogTest;
using namespace TestSupport;

namespace {

// Adds to the operation-dialog fixture fixed operation prices, the human player's controller, and
// a dispatch that records what each request window showed and returned.
class OperationOrdersTest : public OperationDialogs {
protected:
    void SetUp() override
    {
        OperationDialogs::SetUp();
        OperationRules& op = CMapRules::Operations();
        op.deceaseCost = CResourceSet();
        op.deceaseCost.SetAmount(kResGold, 40);
        op.deceaseRaiders = 10;
        op.robberyCost = CResourceSet();
        op.robberyCost.SetAmount(kResGold, 30);
        op.robberyRaiders = 3;
        // The tests call the controller directly; the ASSERT stops the test when the human player
        // has no CHumanPlayerCtl.
        ctl = dynamic_cast<CHumanPlayerCtl*>(Human().GetController());
        ASSERT_TRUE(ctl);
        // Opens the window of each request it knows, taps `tap` on it, and notes what it showed.
        dispatch = [this](int32_t id, void* record) {
            // Every request id is recorded first, so an id with no window here still appears in
            // `seen`, with no entry in `results`.
            seen.push_back(id);
            const CString node = NodePath(Node(id));
            CFrameWnd* w = nullptr;
            CRequestDialog* dialog = nullptr;
            CWindow* target = nullptr;
            CWindow* up = nullptr;
            if (id == kUiReqDecease) {
                auto* d = new CDeceaseWnd(nullptr, node);
                d->Fill(static_cast<OperationRequest*>(record));
                // Read right after Fill and before SetValue, so it is the upper limit the request
                // itself allowed, not one left by the value chosen below.
                shownMost = d->GetRaiders()->GetMax();
                d->GetRaiders()->SetValue(raiders, true, true);
                up = d->GetRaiders()->GetInnerUp();
                // The comma operators set all three pointers. The target is the OK button, so the
                // tap branch below is taken, with arrow taps first.
                w = d, dialog = d, target = d->GetOk();
            } else if (id == kUiReqDeceaseSuccess) {
                auto* d = new CDeceaseSuccessWnd(nullptr, node);
                d->Fill(static_cast<DeceaseResult*>(record));
                shownLosses = d->GetEnemyArmy()->GetCount();
                // Outcome windows make the window itself the target: a single tap on it closes it.
                w = d, dialog = d, target = d;
            } else if (id == kUiReqDeceaseFailure) {
                auto* d = new CDeceaseFailureWnd(nullptr, node);
                w = d, dialog = d, target = d;
            } else if (id == kUiReqRobbery) {
                auto* d = new CRobberyWnd(nullptr, node);
                d->Fill(static_cast<RobberyRequest*>(record));
                shownMost = d->GetRaiders()->GetMax();
                d->GetRaiders()->SetValue(raiders, true, true);
                up = d->GetRaiders()->GetInnerUp();
                w = d, dialog = d, target = d->GetOk();
            } else if (id == kUiReqRobberySuccess) {
                auto* d = new CRobberySuccessWnd(nullptr, node);
                d->Fill(static_cast<RobberyResult*>(record));
                shownText = Text(d->GetMessage());
                w = d, dialog = d, target = d;
            } else if (id == kUiReqRobberyEmpty) {
                auto* d = new CRobberyEmptyWnd(nullptr, node);
                d->Fill(static_cast<CString*>(record));
                shownText = Text(d->GetMessage());
                w = d, dialog = d, target = d;
            } else if (id == kUiReqRobberyFailure) {
                auto* d = new CRobberyFailureWnd(nullptr, node);
                w = d, dialog = d, target = d;
            } else if (id == kUiReqTrading) {
                auto* d = new CTradingWnd(nullptr, node);
                d->Fill(static_cast<TradingRequest*>(record));
                // Lets a test drive the market on the filled window before the OK tap; with no
                // steps set, OK is tapped on the window as filled.
                if (tradeSteps)
                    tradeSteps(*d);
                w = d, dialog = d, target = d->GetOk();
            } else {
                // Ids this dispatch does not know open nothing and add no result.
                return;
            }
            // Request windows with an OK button get `ups` arrow taps and then OK, in one sequence.
            // Outcome windows are shown and tapped once.
            if (target != w) {
                // More raiders, as a player asks for them: taps on the selector's arrow.
                std::vector<UiEvent> taps;
                // No arrow taps when `up` is null, as for the market. Example: ups = 1 gives [tap
                // up-arrow, tap OK].
                for (int32_t i = 0; i < ups && up; ++i)
                    taps = Then({taps, TapOn(up)});
                Play({taps, TapOn(target)});
            }
            else {
                w->Show(true, false);
                Play({TapOn(w)});
            }
            // RunRequestDialog runs the dialog on the queued taps. Results keep the order of the
            // requests: 1 for a confirmed order, 0 for an outcome window closed by a tap.
            results.push_back(RunRequestDialog(*w, *dialog));
            delete w;
        };
    }
    // Maps each request id to its node name under "/Map/MapWnd"; NodePath adds the prefix.
    static const char* Node(int32_t id)
    {
        switch (id) {
        case kUiReqDecease: return "DeceaseWnd";
        case kUiReqDeceaseSuccess: return "DeceaseSuccessWnd";
        case kUiReqDeceaseFailure: return "DeceaseFailureWnd";
        case kUiReqRobbery: return "RobberyWnd";
        case kUiReqRobberySuccess: return "RobberySuccessWnd";
        case kUiReqRobberyEmpty: return "RobberyEmptyWnd";
        case kUiReqRobberyFailure: return "RobberyFailureWnd";
        case kUiReqTrading: return "TradingWnd";
        default: return "";
        }
    }
    // A province of the second player beside the human player's.
    CProvince* Target()
    {
        for (int32_t i = 0; i < g_world->GetProvinceCount(); ++i) {
            CProvince* p = g_world->GetProvince(i);
            if (p->owner != &Human() && ctl->BordersProvince(*p)) {
                if (!p->owner)
                    p->owner = g_world->GetPlayer(1);
                return p;
            }
        }
        return nullptr;
    }

    CHumanPlayerCtl* ctl = nullptr;
    int32_t raiders = 1;
    int32_t ups = 0; // taps on the raider selector's up arrow before OK
    std::vector<int32_t> seen;
    std::vector<uint16_t> results;
    int32_t shownMost = -1; // the raider selector's upper limit
    // Size of the success window's enemy-army strip; -1 until a success window opens.
    int32_t shownLosses = -1;
    // Message text of the last robbery outcome window that has a message.
    std::string shownText;
    std::function<void(CTradingWnd&)> tradeSteps;
};

} // namespace

// The assassination order with 3 raiders on a garrison of 20 per squad: the treasury pays 3 × 40,
// and the garrison shrinks only when the success window follows.
TEST_F(OperationOrdersTest, AnAssassinationIsPaidByTheRaidersChosen)
{
    CProvince* target = Target();
    ASSERT_TRUE(target);
    // A full garrison, so that any losses show as a drop in the summed counts.
    target->garrisoned = 1;
    for (int32_t i = 0; i < target->garrison.GetCount(); ++i)
        target->garrison.GetAt(i)->count = 20;
    ctl->OnSelectProvince(uint8_t(target->index));
    Human().treasury.SetAmount(kResGold, 1000);
    ctl->movePoints = 10;
    // Picked up by the dispatch, which sets the selector to 3 before OK.
    raiders = 3;
    int32_t before = 0;
    for (int32_t i = 0; i < target->garrison.GetCount(); ++i)
        before += target->garrison.GetAt(i)->count;
    ctl->AskDecease();
    // Two requests: the order window, then one outcome window.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], kUiReqDecease);
    // 1000 − 3 × 40 = 880: the cost follows the raiders chosen, not the selector's maximum.
    EXPECT_EQ(Human().treasury.GetAmount(kResGold), 1000 - 3 * 40);
    int32_t after = 0;
    for (int32_t i = 0; i < target->garrison.GetCount(); ++i)
        after += target->garrison.GetAt(i)->count;
    // Either outcome passes; each must agree with the garrison: losses shown with success, none
    // with failure.
    if (seen[1] == kUiReqDeceaseSuccess) {
        EXPECT_LT(after, before);
        EXPECT_GT(shownLosses, 0);
    } else {
        EXPECT_EQ(seen[1], kUiReqDeceaseFailure);
        EXPECT_EQ(after, before);
    }
    // 1 from the confirmed order, 0 from the outcome window.
    EXPECT_EQ(results, (std::vector<uint16_t>{1, 0}));
}

// The robbery order first, then its three outcome windows, driven through fields set on the
// controller by hand.
TEST_F(OperationOrdersTest, ARobberyIsSetUpAndItsOutcomeShown)
{
    CProvince* target = Target();
    ASSERT_TRUE(target);
    ctl->OnSelectProvince(uint8_t(target->index));
    Human().treasury.SetAmount(kResGold, 300);
    ctl->movePoints = 10;
    raiders = 2;
    ctl->AskRobbery();
    // Only the order window opens here; no outcome follows it in this call.
    ASSERT_EQ(seen, std::vector<int32_t>{kUiReqRobbery});
    EXPECT_EQ(ctl->robberyRaiders, 2);
    EXPECT_EQ(ctl->robberyTarget, target->owner);

    // The outcome, once the theft was resolved: stolen gold, nothing to steal, or caught.
    ctl->robbedPlayerName = "Bertram";
    ctl->robberySucceeded = 1;
    ctl->stolenAmount = 120;
    ctl->robberyExperience = 36;
    ctl->ShowRobberyResult();
    EXPECT_EQ(seen.back(), kUiReqRobberySuccess);
    // The message names the amount and the robbed player.
    EXPECT_EQ(shownText, "Your raiders brought back 120 gold from Bertram.");
    ctl->stolenAmount = 0;
    ctl->ShowRobberyResult();
    EXPECT_EQ(seen.back(), kUiReqRobberyEmpty);
    EXPECT_EQ(shownText, "Your raiders got into the treasury of Bertram but brought back no gold.");
    ctl->robberySucceeded = 0;
    ctl->ShowRobberyResult();
    EXPECT_EQ(seen.back(), kUiReqRobberyFailure);
    // 1 for the confirmed order, then 0 for each of the three outcome windows.
    EXPECT_EQ(results, (std::vector<uint16_t>{1, 0, 0, 0}));
}

// A treasury a gold piece short of two raiders (or assassins) offers one: the player who asks
// for two sends one, and pays for one.
TEST_F(OperationOrdersTest, ATreasuryShortOfTwoRaidersSendsOne)
{
    CProvince* target = Target();
    ASSERT_TRUE(target);
    ctl->OnSelectProvince(uint8_t(target->index));
    // The hero's own limits stand well above two.
    Human().hero.stealth = 8;
    // One up-arrow tap from the starting 1 asks for two raiders.
    ups = 1;

    // 59 gold at 30 per raider affords one, so the selector tops out at 1, the tap cannot reach 2,
    // and 30 is paid, leaving 29.
    Human().treasury.SetAmount(kResGold, 2 * 30 - 1);
    ctl->movePoints = 10;
    ctl->AskRobbery();
    ASSERT_EQ(seen, std::vector<int32_t>{kUiReqRobbery});
    EXPECT_EQ(shownMost, 1);
    EXPECT_EQ(ctl->robberyRaiders, 1);
    EXPECT_EQ(Human().treasury.GetAmount(kResGold), 30 - 1);

    seen.clear();
    shownMost = -1;
    // The pending-robbery flag and the end-turn request are cleared, and the move points restored,
    // before the assassination is asked for.
    ctl->flags = uint8_t(ctl->flags & ~CPlayerCtl::kRobberyPending);
    ctl->endTurnRequested = 0;
    // The same check at 40 per raider: 79 gold affords one, leaving 39.
    Human().treasury.SetAmount(kResGold, 2 * 40 - 1);
    ctl->movePoints = 10;
    ctl->AskDecease();
    // Only the first request is checked here; an outcome window may follow it in `seen`.
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0], kUiReqDecease);
    EXPECT_EQ(shownMost, 1);
    EXPECT_EQ(Human().treasury.GetAmount(kResGold), 40 - 1);
}

TEST_F(OperationOrdersTest, TradesReachTheTreasuryOnlyWhenConfirmed)
{
    // Income in every resource, so that the market has rates.
    BringInEveryResource(Human());
    Human().treasury[0] = 500;
    Human().treasury[1] = 20;
    Human().treasury[2] = 20;
    // Two accepted trades and a third one set up: all three reach the treasury.
    tradeSteps = [&](CTradingWnd& w) {
        w.GetSlider()->SetPos(10, true, true);
        w.OnAccept(nullptr, Point());
        w.SelectGet(2);
        w.GetSlider()->SetPos(10, true, true);
        w.OnAccept(nullptr, Point());
        w.SelectGive(1);
        w.GetSlider()->SetPos(1, true, true);
    };
    CResourceSet expected;
    // The earlier steps are copied into `steps`; capturing `tradeSteps` by reference would make
    // the new lambda call itself. `expected` is the working set after all steps, just before OK.
    tradeSteps = [&, steps = tradeSteps](CTradingWnd& w) {
        steps(w);
        expected = w.GetWorking();
    };
    ctl->AskTrade();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], 1);
    // Gold went down and stone (index 2) went up, and the treasury equals the working set exactly.
    EXPECT_NE(Human().treasury[0], 500);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(Human().treasury[i], expected[i]) << i;
    EXPECT_LT(Human().treasury[0], 500);
    EXPECT_GT(Human().treasury[2], 20);
}

// Runs on a pack whose description has no TradingWnd node: the missing node is reported, the trade
// is declined, and the next dialog still works.
TEST_F(OperationOrdersTest, APackWithoutTheMarketReportsItDeclinesAndGoesOn)
{
    std::ifstream in(SourceDir() + "/content/base/UI/240x320.ui");
    ASSERT_TRUE(in);
    std::string text, line;
    bool skipping = false;
    while (std::getline(in, line)) {
        // Drops the TradingWnd node and its children. Skipping starts at the line
        // "\t\tTradingWnd(" and ends at the next line indented two tabs or less that is not a
        // comment. A three-tab child is dropped; a following "\t\tTaxesWnd(" is kept. Blank lines
        // have no tab position (npos), so they neither end nor start a skip.
        const size_t indent = line.find_first_not_of('\t');
        if (skipping && indent != std::string::npos && indent <= 2 && line.compare(indent, 2, "//") != 0)
            skipping = false;
        if (line.compare(0, 13, "\t\tTradingWnd(") == 0)
            skipping = true;
        if (!skipping)
            text += line + "\n";
    }
    UICompiler::Output ui;
    std::string error;
    // The edited text is compiled and loaded in place of the shipped UI data.
    ASSERT_TRUE(UICompiler::Compile(text, "240x320.ui", ui, error)) << error;
    ASSERT_TRUE(UIReader.LoadData(reinterpret_cast<const uint8_t*>(ui.pool.data()), uint16_t(ui.pool.size()),
                                  reinterpret_cast<const uint8_t*>(ui.table.data()), uint16_t(ui.table.size())));
    Human().treasury[0] = 500;
    // The window is shown and its slider moved with no node loaded; neither may fail.
    tradeSteps = [](CTradingWnd& w) {
        w.Show(true, false);
        w.GetSlider()->SetPos(3, true, true); // nothing loaded: nothing to move
    };
    ctl->AskTrade();
    // A trade declined (0), the treasury untouched, and exactly one error box naming the missing
    // path.
    EXPECT_EQ(results, std::vector<uint16_t>{0});
    EXPECT_EQ(Human().treasury[0], 500);
    EXPECT_EQ(ErrorBoxes(), std::vector<std::string>{"UI description missing: /Map/MapWnd/TradingWnd"});

    // The run goes on: the next dialog works.
    TaxesRequest taxes;
    auto* w = new CTaxesWnd(nullptr, NodePath("TaxesWnd"));
    w->Fill(&taxes);
    Play({TapOn(w->GetOk())});
    EXPECT_EQ(RunRequestDialog(*w), 1);
    EXPECT_EQ(taxes.confirmed, 1);
    delete w;
}

// A unit type whose icon cannot be found: the transfer row draws no icon but still shows the squad
// count.
TEST_F(OperationOrdersTest, MissingUnitIconsDrawNothing)
{
    CUnitType* type = Human().army.GetAt(0)->GetUnitType();
    ASSERT_TRUE(type);
    const CString name = type->internalName;
    // Renamed so the icon lookup finds nothing; the name is restored at the end.
    type->internalName = "NoSuchUnit";
    CProvince& p = OwnProvince(true);
    TransferRequest r;
    r.army = &Human().army;
    r.garrison = &p.garrison;
    r.province = &p;
    // One change entry per squad of the army.
    r.changes.SetSize(Human().army.GetCount());
    Human().army.GetAt(0)->count = 4;
    auto* w = new CTransferWnd(nullptr, NodePath("TransferWnd"));
    w->Fill(&r);
    EXPECT_TRUE(w->GetLeft(0)->GetIcon().IsEmpty());
    EXPECT_EQ(w->GetLeft(0)->GetSecondCaption().GetText(), CString("4"));
    w->Show(true, false);
    Shoot(w, "transfer-missing-icon");
    delete w;
    type->internalName = name;
}
