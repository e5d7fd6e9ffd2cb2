// The castle, upgrade, trebuchet and shortage dialogs on the shipped packs: which widget
// shows which of the record's values, the two ways a cost is shown, the texts by building,
// the shortage message by operation, the answers, and a pack whose description lacks a
// dialog.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "dialogs/AddBuildingWnd.h"
#include "dialogs/AddCatapultWnd.h"
#include "dialogs/AddWallsWnd.h"
#include "dialogs/BuildCastleWnd.h"
#include "dialogs/CastleInfoWnd.h"
#include "dialogs/CompleteCastleWnd.h"
#include "dialogs/DemolishCastleWnd.h"
#include "dialogs/DigMoatWnd.h"
#include "dialogs/NERWnd.h"
#include "dialogs/PrepTrebWnd.h"
#include "dialogs/RepairCastleWnd.h"
#include "strategy/UiRequests.h"
#include "tests/dialogs/ShippedDialogFixture.h"
#include "tests/support/ErrorBoxes.h"
#include "tests/support/Paths.h"
#include "tests/support/ui/EmptyBand.h"
#include "tests/support/ui/LayoutCheck.h"
#include "tools/UICompiler.h"
#include "ui/WindowMgr.h"
#include "widgets/IconValueList.h"
#include "widgets/RichTextWnd.h"
#include "widgets/SimpleBtn.h"

using namespace DialogTest;
using namespace TestSupport;

namespace {

// Every request costs 120 and 5 in the first two kinds. An affordable one also carries what would
// be left (30, 1, 9), which the dialogs list; a short one leaves that empty. value1 and value2
// feed the message (turns, percent) and value3 carries the building flag.
CostConfirmRequest Request(bool affordable, uint8_t value1, uint8_t value2 = 0, int32_t value3 = 0)
{
    CostConfirmRequest r;
    r.affordable = affordable ? 1 : 0;
    r.value1 = value1;
    r.value2 = value2;
    r.value3 = value3;
    r.cost[0] = 120;
    r.cost[1] = 5;
    if (affordable) {
        r.left[0] = 30;
        r.left[1] = 1;
        r.left[2] = 9;
    }
    return r;
}

// A missing widget reads as "(none)", so a comparison fails with a readable value instead of
// dereferencing null.
std::string Text(const CWindow* w) { return w ? w->GetText().c_str() : "(none)"; }
std::string Tr(const char* key) { return CUIMgr::Translate(key).c_str(); }

// Row values are joined by single spaces, e.g. "120 5"; a null list gives an empty string. Zero
// kinds are not listed, which the trebuchet case below relies on.
std::string Rows(CIconValueList* list)
{
    std::string out;
    for (int32_t i = 0; list && i < list->GetRowCount(); ++i)
        out += std::string(i ? " " : "") + list->GetRowValue(i).GetText().c_str();
    return out;
}

// The widgets every cost dialog has, and its message widget.
struct CostView {
    CWindow* window;
    CRichTextWnd* message;
    CIconValueList* cost;
    CRichTextWnd* leftCaption;
    CIconValueList* left;
    CTextBtn* ok;
    CTextBtn* cancel;
};

// This works for any dialog type that has the five cost getters.
template <class W>
CostView ViewOf(W* w, CRichTextWnd* message)
{
    return {w, message, w->GetCost(), w->GetLeftCaption(), w->GetLeft(), w->GetOk(), w->GetCancel()};
}

class Confirmations : public ShippedDialogs {};

} // namespace

TEST_F(Confirmations, EachDialogShowsTheRecordsValuesInItsMessage)
{
    struct Case {
        const char* node;
        uint8_t value1, value2;
        std::string expected;
    };
    // value1 and value2 are formatted into each dialog's own sentence, e.g. 40 % missing and 2
    // turns for completing.
    const Case cases[] = {
        {"BuildCastleWnd", 1, 0, "Turns to build the castle: 1."},
        {"CompleteCastleWnd", 40, 2, "40% of the castle is missing; turns to complete it: 2."},
        {"RepairCastleWnd", 75, 0, "The castle stands at 75%. Finish it at once?"},
        {"DigMoatWnd", 1, 0, "Turns to dig the moat: 1."},
        {"AddCatapultWnd", 2, 0, "Turns to build it: 2."},
        {"AddWallsWnd", 4, 0, "Turns to build it: 4."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        const CString path = CString("/Map/MapWnd/") + c.node;
        CostConfirmRequest r = Request(true, c.value1, c.value2);
        CostView v{};
        CFrameWnd* w = nullptr;
        const std::string node = c.node;
        // Each node is built as its own class; the comma expressions record both the view and the
        // window to run modally.
        if (node == "BuildCastleWnd") {
            auto* d = new CBuildCastleWnd(nullptr, path);
            d->Fill(&r);
            v = ViewOf(d, d->GetMessage()), w = d;
        } else if (node == "CompleteCastleWnd") {
            auto* d = new CCompleteCastleWnd(nullptr, path);
            d->Fill(&r);
            v = ViewOf(d, d->GetCaption()), w = d;
        } else if (node == "RepairCastleWnd") {
            auto* d = new CRepairCastleWnd(nullptr, path);
            d->Fill(&r);
            v = ViewOf(d, d->GetAmount()), w = d;
        } else if (node == "DigMoatWnd") {
            auto* d = new CDigMoatWnd(nullptr, path);
            d->Fill(&r);
            v = ViewOf(d, d->GetMessage()), w = d;
        } else if (node == "AddCatapultWnd") {
            auto* d = new CAddCatapultWnd(nullptr, path);
            d->Fill(&r);
            v = ViewOf(d, d->GetMessage()), w = d;
        } else {
            auto* d = new CAddWallsWnd(nullptr, path);
            d->Fill(&r);
            v = ViewOf(d, d->GetMessage()), w = d;
        }
        EXPECT_EQ(Text(v.message), c.expected);
        EXPECT_EQ(Rows(v.cost), "120 5");
        EXPECT_EQ(Text(v.leftCaption), Tr("ResLeftCaption"));
        // Being affordable, the request shows its left list with 30, 1 and 9, and Ok.
        EXPECT_TRUE(v.left->IsVisible());
        EXPECT_EQ(Rows(v.left), "30 1 9");
        EXPECT_TRUE(v.ok->IsVisible());

        // Ok answers yes.
        Play({TapOn(v.ok)});
        w->Show(true, false);
        EXPECT_EQ(w->DoModal(), 1);
        EXPECT_EQ(r.confirmed, 1);
        delete w;
    }
}

TEST_F(Confirmations, AnUnaffordableOperationOffersOnlyCancel)
{
    // Unaffordable: the caption switches to NotEnoughRes, and the left list and Ok are hidden.
    CostConfirmRequest r = Request(false, 3);
    auto* d = new CDigMoatWnd(nullptr, "/Map/MapWnd/DigMoatWnd");
    d->Fill(&r);
    EXPECT_EQ(Rows(d->GetCost()), "120 5");
    EXPECT_EQ(Text(d->GetLeftCaption()), Tr("NotEnoughRes"));
    EXPECT_FALSE(d->GetLeft()->IsVisible());
    EXPECT_FALSE(d->GetOk()->IsVisible());
    EXPECT_TRUE(d->GetCancel()->IsVisible());
    // confirmed is preset to 5, so the 0 read after Cancel shows the dialog wrote it.
    r.confirmed = 5;
    Play({TapOn(d->GetCancel())});
    EXPECT_EQ(RunRequestDialog(*d), 2);
    EXPECT_EQ(r.confirmed, 0);
    delete d;

    // The trebuchet keeps Ok in sight, disabled; a tap on it does nothing, Cancel closes.
    CostConfirmRequest t = Request(false, 0);
    t.cost[1] = 0; // only the kinds asked for are listed
    auto* p = new CPrepTrebWnd(nullptr, "/Map/MapWnd/PrepTrebWnd");
    p->Fill(&t);
    EXPECT_EQ(Rows(p->GetCost()), "120");
    EXPECT_EQ(Text(p->GetLeftCaption()), Tr("NotEnoughRes"));
    EXPECT_FALSE(p->GetLeft()->IsVisible());
    EXPECT_TRUE(p->GetOk()->IsVisible());
    EXPECT_FALSE(p->GetOk()->IsEnabled());
    // Ok is tapped first; the result 2 and confirmed 0 show that tap did nothing and Cancel closed
    // the dialog.
    Play({TapOn(p->GetOk()), TapOn(p->GetCancel())});
    EXPECT_EQ(RunRequestDialog(*p), 2);
    EXPECT_EQ(t.confirmed, 0);
    delete p;

    // A demolition always offers Ok, also when nothing comes back.
    DemolishRequest none;
    // A default DemolishRequest still shows Ok, and tapping it returns 1.
    auto* x = new CDemolishCastleWnd(nullptr, "/Map/MapWnd/DemolishCastleWnd");
    x->Fill(&none);
    EXPECT_TRUE(x->GetOk()->IsVisible());
    Play({TapOn(x->GetOk())});
    EXPECT_EQ(RunRequestDialog(*x), 1);
    EXPECT_EQ(none.confirmed, 1);
    delete x;
}

TEST_F(Confirmations, BuildingsTakeTheirTextsInTheirOwnOrder)
{
    struct Case {
        int32_t flag;
        const char* descr;
        const char* shortage;
    };
    // Flags 1, 4, 2, 8, 16 and 32 pick market, tavern, bank, guild, metal mine and stone mine; 64
    // matches none.
    const Case cases[] = {
        {1, "DescMarket", "ShortMarket"},     {4, "DescTavern", "ShortTavern"},
        {2, "DescBank", "ShortBank"},         {8, "DescGuild", "ShortGuild"},
        {16, "DescMetlMine", "ShortMetlMine"}, {32, "DescStonMine", "ShortStonMine"},
        {64, nullptr, nullptr}, // no building: the texts stay, the time line goes
    };
    for (const Case& c : cases) {
        for (bool affordable : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.flag << (affordable ? " affordable" : " short"));
            auto* d = new CAddBuildingWnd(nullptr, "/Map/MapWnd/AddBuildingWnd");
            // The texts as loaded are captured before Fill, so the unmatched flag can be checked
            // to leave them as they were.
            const std::string descrBefore = Text(d->GetDescr()), leftBefore = Text(d->GetLeftCaption());
            CostConfirmRequest r = Request(affordable, 1, 0, c.flag);
            d->Fill(&r);
            EXPECT_EQ(Text(d->GetDescr()), c.descr ? Tr(c.descr) : descrBefore);
            EXPECT_EQ(Text(d->GetMessage()), c.descr ? "Turns to build it: 1." : "");
            // An affordable request shows ResLeftCaption; a short one shows the building's
            // shortage key, or the loaded caption when no building matches.
            const std::string left = affordable ? Tr("ResLeftCaption") : c.shortage ? Tr(c.shortage) : leftBefore;
            EXPECT_EQ(Text(d->GetLeftCaption()), left);
            EXPECT_EQ(d->GetOk()->IsVisible(), affordable);
            EXPECT_EQ(d->GetLeft()->IsVisible(), affordable);
            Play({TapOn(d->GetCancel())});
            EXPECT_EQ(RunRequestDialog(*d), 2);
            EXPECT_EQ(r.confirmed, 0);
            delete d;
        }
    }
}

TEST_F(Confirmations, TheShortageMessageFollowsTheOperation)
{
    struct Case {
        int32_t operation;
        const char* key; // null: unchanged
    };
    // Operations 0 to 2 pick their shortage message; -1 and 3 leave it alone.
    for (const Case& c : {Case{-1, nullptr}, Case{0, "NERAssassin"}, Case{1, "NERRobbery"}, Case{2, "NERScout"},
                          Case{3, nullptr}}) {
        SCOPED_TRACE(c.operation);
        auto* d = new CNERWnd(nullptr, "/Map/MapWnd/NERWnd");
        // The message is preset, so "unchanged" afterwards proves Fill did not touch it.
        d->GetMessage()->SetText("unchanged", false);
        NotEnoughResourcesRequest r;
        r.operation = c.operation;
        r.cost[0] = 40;
        d->Fill(&r);
        EXPECT_EQ(Text(d->GetMessage()), c.key ? Tr(c.key) : "unchanged");
        EXPECT_EQ(Rows(d->GetCost()), "40");
        Play({TapOn(d->GetClose())});
        // Close answers 0 and hides the dialog.
        EXPECT_EQ(RunRequestDialog(*d), 0);
        EXPECT_FALSE(d->IsVisible());
        delete d;
    }
}

TEST_F(Confirmations, APackWithoutTheWallsDialogReportsItAndGoesOn)
{
    // The shipped description without the walls dialog's block.
    std::ifstream in(SourceDir() + "/content/base/UI/240x320.ui");
    ASSERT_TRUE(in);
    std::string text, line;
    bool skipping = false;
    // Skipping starts at the line that opens with two tabs and AddWallsWnd(. It ends at the next
    // line whose first non-tab character sits at indent 2 or less and is not a // comment, which
    // is kept; blank lines (npos) never end it. For example, three-tab lines inside the block are
    // dropped, and a following two-tab sibling line is kept.
    while (std::getline(in, line)) {
        const size_t indent = line.find_first_not_of('\t');
        if (skipping && indent != std::string::npos && indent <= 2 && line.compare(indent, 2, "//") != 0)
            skipping = false;
        if (line.compare(0, 14, "\t\tAddWallsWnd(") == 0)
            skipping = true;
        if (!skipping)
            text += line + "\n";
    }
    UICompiler::Output ui;
    std::string error;
    ASSERT_TRUE(UICompiler::Compile(text, "240x320.ui", ui, error)) << error;
    // LoadData takes 16-bit sizes, hence the casts of the pool and table sizes.
    ASSERT_TRUE(UIReader.LoadData(reinterpret_cast<const uint8_t*>(ui.pool.data()), uint16_t(ui.pool.size()),
                                  reinterpret_cast<const uint8_t*>(ui.table.data()), uint16_t(ui.table.size())));

    // Both dialogs are built by names relative to /Map/MapWnd while the reader is inside it;
    // PopPos then restores the reader's position.
    UIReader.PushPos();
    ASSERT_TRUE(UIReader.Enter("/Map/MapWnd"));
    auto* walls = new CAddWallsWnd(nullptr, "AddWallsWnd");
    auto* catapult = new CAddCatapultWnd(nullptr, "AddCatapultWnd");
    UIReader.PopPos();
    CostConfirmRequest r = Request(true, 1);
    walls->Fill(&r);
    walls->Show(true, false);
    Pump(); // painting what never loaded draws nothing amiss
    // With no scripted tap the walls dialog still returns, with 0 and nothing confirmed, after one
    // error box naming the missing path.
    EXPECT_EQ(RunRequestDialog(*walls), 0);
    EXPECT_EQ(r.confirmed, 0);
    EXPECT_EQ(ErrorBoxes(), std::vector<std::string>{"UI description missing: /Map/MapWnd/AddWallsWnd"});
    delete walls;

    // The run goes on: the next dialog works.
    CostConfirmRequest next = Request(true, 2);
    // The catapult dialog was built from the same reduced description and still answers Ok with 1.
    catapult->Fill(&next);
    Play({TapOn(catapult->GetOk())});
    EXPECT_EQ(RunRequestDialog(*catapult), 1);
    EXPECT_EQ(next.confirmed, 1);
    delete catapult;
}

TEST_F(Confirmations, PicturesOfAnAffordableAndAnUnaffordableConfirmation)
{
    for (auto [w, h] : {std::pair{240, 320}, std::pair{320, 240}}) {
        SCOPED_TRACE(w);
        ASSERT_NO_FATAL_FAILURE(UseSize(w, h));
        // value3 2 is the bank's flag; the short request reads as 40 % missing over 2 turns.
        CostConfirmRequest yes = Request(true, 1, 0, 2);
        auto* bank = new CAddBuildingWnd(nullptr, "/Map/MapWnd/AddBuildingWnd");
        bank->Fill(&yes);
        bank->Show(true, false);
        Shoot(bank, "bank-affordable");
        ExpectOnScreenAndTranslated(bank);
        delete bank;

        CostConfirmRequest no = Request(false, 40, 2);
        auto* complete = new CCompleteCastleWnd(nullptr, "/Map/MapWnd/CompleteCastleWnd");
        complete->Fill(&no);
        complete->Show(true, false);
        Shoot(complete, "complete-short");
        ExpectOnScreenAndTranslated(complete);
        delete complete;

        // The others, for people to look at.
        auto* build = new CBuildCastleWnd(nullptr, "/Map/MapWnd/BuildCastleWnd");
        build->Fill(&yes);
        build->Show(true, false);
        Shoot(build, "build-affordable");
        ExpectOnScreenAndTranslated(build);
        delete build;
        auto* treb = new CPrepTrebWnd(nullptr, "/Map/MapWnd/PrepTrebWnd");
        treb->Fill(&no);
        treb->Show(true, false);
        Shoot(treb, "trebuchet-short");
        ExpectOnScreenAndTranslated(treb);
        delete treb;
        auto* walls = new CAddWallsWnd(nullptr, "/Map/MapWnd/AddWallsWnd");
        walls->Fill(&yes);
        walls->Show(true, false);
        Shoot(walls, "walls-affordable");
        ExpectOnScreenAndTranslated(walls);
        delete walls;
        DemolishRequest refund;
        refund.refund[0] = 60;
        auto* demolish = new CDemolishCastleWnd(nullptr, "/Map/MapWnd/DemolishCastleWnd");
        demolish->Fill(&refund);
        demolish->Show(true, false);
        Shoot(demolish, "demolish");
        ExpectOnScreenAndTranslated(demolish);
        delete demolish;
        // Operation 1 is the robbery shortage.
        NotEnoughResourcesRequest short2;
        short2.operation = 1;
        short2.cost[0] = 75;
        auto* ner = new CNERWnd(nullptr, "/Map/MapWnd/NERWnd");
        ner->Fill(&short2);
        ner->Show(true, false);
        Shoot(ner, "not-enough");
        ExpectOnScreenAndTranslated(ner);
        delete ner;
    }
}

// The confirmations the castle window opens (and that of building a castle, opened from the
// map), affordable and not, at both sizes: each covers the castle window whole or leaves it
// round itself, shows no wide band of bare sheet between its parts (what is left hidden when
// the player can't pay), and parts side by side in the description stay side by side.
TEST_F(Confirmations, ThoseOfTheCastleWindowCoverItWholeOrLeaveItRoundThemAndLeaveNoEmptyBand)
{
    // A little more than a line of text and the space round it.
    constexpr int32_t kLargestBand = 24;
    // The castle window is filled once per size from this owned, castled province.
    CProvince& province = OwnProvince(false);
    province.castled = 1;
    province.castle.province = &province;
    CastleInfoRequest info{&province, province.index, &province.castle};
    DemolishRequest refund;
    refund.refund[0] = 60;
    refund.refund[1] = 20;
    refund.refund[2] = 20;
    // One request is reassigned per case; the lambdas capture it by reference, so each Fill reads
    // the current one.
    CostConfirmRequest request;
    struct Case {
        const char* name;
        // open(false) builds the dialog without filling it, as the description places its parts,
        // to compare against the filled one.
        std::function<CFrameWnd*(bool fill)> open; // unfilled: as the description places its parts
        bool costs;      // opened affordable and not
        bool overCastle; // opened from the castle window
    };
    const auto upgrade = [&](auto* w, bool fill) {
        if (fill)
            w->Fill(&request);
        return w;
    };
    const Case cases[] = {
        {"walls", [&](bool f) { return upgrade(new CAddWallsWnd(nullptr, "/Map/MapWnd/AddWallsWnd"), f); }, true, true},
        {"moat", [&](bool f) { return upgrade(new CDigMoatWnd(nullptr, "/Map/MapWnd/DigMoatWnd"), f); }, true, true},
        {"catapult", [&](bool f) { return upgrade(new CAddCatapultWnd(nullptr, "/Map/MapWnd/AddCatapultWnd"), f); },
         true, true},
        {"building", [&](bool f) { return upgrade(new CAddBuildingWnd(nullptr, "/Map/MapWnd/AddBuildingWnd"), f); },
         true, true},
        {"repair", [&](bool f) { return upgrade(new CRepairCastleWnd(nullptr, "/Map/MapWnd/RepairCastleWnd"), f); },
         true, true},
        {"complete",
         [&](bool f) { return upgrade(new CCompleteCastleWnd(nullptr, "/Map/MapWnd/CompleteCastleWnd"), f); }, true,
         true},
        {"demolish",
         [&](bool f) {
             auto* w = new CDemolishCastleWnd(nullptr, "/Map/MapWnd/DemolishCastleWnd");
             if (f)
                 w->Fill(&refund);
             return w;
         },
         false, true},
        {"build-castle", [&](bool f) { return upgrade(new CBuildCastleWnd(nullptr, "/Map/MapWnd/BuildCastleWnd"), f); },
         true, false},
    };
    for (auto [w, h] : {std::pair{240, 320}, std::pair{320, 240}}) {
        ASSERT_NO_FATAL_FAILURE(UseSize(w, h));
        auto* castle = new CCastleInfoWnd(nullptr, "/Map/MapWnd/CastleInfoWnd");
        castle->Fill(&info);
        for (const Case& c : cases)
            for (const bool affordable : c.costs ? std::vector<bool>{true, false} : std::vector<bool>{true}) {
                const std::string name = std::string(c.name) + (affordable ? "" : "-short");
                SCOPED_TRACE(name + " " + std::to_string(w));
                // The short request carries flag 8, the guild, and the affordable one flag 2, the
                // bank.
                request = affordable ? Request(true, 2, 1, 2) : Request(false, 40, 2, 8);
                castle->Show(c.overCastle, false);
                CFrameWnd* described = c.open(false);
                CFrameWnd* confirmation = c.open(true);
                confirmation->Show(true, false);
                confirmation->BringToFront(false);
                Pump();
                // Either way the castle window is hidden or shows whole round the confirmation.
                if (c.overCastle) {
                    // Only dialogs opened over the castle window are checked against it; an empty
                    // fault list passes.
                    EXPECT_EQ(TestSupport::StackedDialogFaults(confirmation, castle), std::vector<std::string>());
                }
                std::string where;
                // No bare band between the shown parts may be taller than 24; where names it when
                // one is.
                EXPECT_LE(TestSupport::LargestEmptyBand(confirmation, where), kLargestBand) << where;
                // Two shown parts whose heights overlap in the description keep their offset.
                std::vector<std::pair<const CWindow*, const CWindow*>> parts;
                // Children of both dialogs are walked in step and paired by their order; only
                // parts shown in the filled dialog are kept.
                for (const CWindow *a = described->GetFirstChild(), *b = confirmation->GetFirstChild();
                     a != nullptr && b != nullptr; a = a->GetNextSibling(), b = b->GetNextSibling())
                    if (b->IsVisible())
                        parts.emplace_back(a, b);
                for (size_t i = 0; i < parts.size(); ++i)
                    for (size_t j = i + 1; j < parts.size(); ++j) {
                        const Rect di = parts[i].first->GetWindowRect(), dj = parts[j].first->GetWindowRect();
                        const Rect si = parts[i].second->GetWindowRect(), sj = parts[j].second->GetWindowRect();
                        // Parts whose heights overlap in the description must keep their top
                        // offset. For example, described tops 10 and 14 require shown tops 4
                        // apart.
                        if (di.GetTop() <= dj.GetBottom() && dj.GetTop() <= di.GetBottom()) {
                            EXPECT_EQ(sj.GetTop() - si.GetTop(), dj.GetTop() - di.GetTop())
                                << "parts " << i << " and " << j << " described at tops " << di.GetTop() << ", "
                                << dj.GetTop() << ", shown at " << si.GetTop() << ", " << sj.GetTop();
                        }
                    }
                ShootScreen("castle-" + name);
                delete described;
                delete confirmation;
                // Both dialogs are deleted and the UI pumped, so the next case starts without them
                // on screen.
                Pump();
            }
        delete castle;
        Pump();
    }
}
