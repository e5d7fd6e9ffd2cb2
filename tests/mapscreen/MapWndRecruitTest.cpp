// The map screen's recruit mode over a started game: marks, the orders spread over the marked
// provinces with their payments and refunds, the limits, the slider, the texts, the market.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dialogs/TradingWnd.h"
#include "strategy/UiRequests.h"
#include "mapscreen/MapView.h"
#include "mapscreen/MapWnd.h"
#include "platform/headless/Headless.h"
#include "tests/dialogs/ShippedDialogFixture.h"
#include "tests/support/ErrorBoxes.h"
#include "ui/FrameWnd.h"
#include "ui/UIMgr.h"
#include "widgets/IconTextBtn.h"
#include "widgets/IconValueList.h"
#include "widgets/IconWnd.h"
#include "widgets/LabelWnd.h"
#include "widgets/RichTextWnd.h"
#include "widgets/ScrollBar.h"
#include "widgets/SimpleBtn.h"
#include "world/MapRules.h"
#include "world/Squad.h"
#include "world/UnitType.h"

namespace {

using TestSupport::TapOn;

class MapWndRecruitTest : public DialogTest::ShippedDialogs {
protected:
    // The screen at that size, the human owning the capital and two more provinces (`own`,
    // lowest index first), the army at the capital, a rich treasury, recruit mode entered.
    CMapWnd* MakeScreen(int32_t w, int32_t h)
    {
        // A deleted map screen ended the game it showed.
        if (g_world == nullptr) {
            EXPECT_TRUE(m_game->NewGame(CString(DialogTest::kMission), 1, 1));
            m_game->BindHooks();
            EXPECT_TRUE(g_world->SetCurrentPlayerIndex(0));
        }
        UseSize(w, h);
        own = {Human().capital};
        for (int32_t i = 0; i < g_world->GetProvinceCount() && own.size() < 3; ++i) {
            CProvince* p = g_world->GetProvince(i);
            if (p->owner == nullptr) {
                p->SetOwner(&Human());
                own.push_back(i);
            }
        }
        std::sort(own.begin(), own.end());
        foreign = -1;
        for (int32_t i = 0; i < g_world->GetProvinceCount() && foreign < 0; ++i)
            if (g_world->GetProvince(i)->owner != &Human())
                foreign = i;
        Human().armyLocation = Human().capital;
        for (int32_t i = 0; i < Human().treasury.GetSize(); ++i)
            Human().treasury[i] = 100000;
        auto* wnd = new CMapWnd(nullptr, "/Map/MapWnd");
        wnd->SetRect(Rect(0, 0, w - 1, h - 1), false);
        EXPECT_NE(wnd->GetMapFrame(), nullptr);
        if (wnd->GetMapFrame() != nullptr) {
            EXPECT_TRUE(wnd->GetMapFrame()->LoadMap(DialogTest::kMission));
            wnd->GetMapFrame()->SetMapPalette(true);
        }
        wnd->Show(true, false);
        wnd->SetMode(CMapWnd::kModeRecruit, false);
        return wnd;
    }

    CSquad& Guard(int32_t province, int32_t type) { return *g_world->GetProvince(province)->garrison.GetAt(type); }
    const CResourceSet& Cost(int32_t type) { return Human().army.GetAt(type)->GetUnitType()->GetCost(); }
    static CResourceSet Times(const CResourceSet& set, int32_t n)
    {
        CResourceSet r(set);
        r.Multiply(n);
        return r;
    }
    static std::string Amounts(const CResourceSet& set)
    {
        std::string s;
        for (int32_t i = 0; i < set.GetSize(); ++i)
            s += std::to_string(set[i]) + " ";
        return s;
    }
    static std::string Label(const CLabelWnd* label) { return label->GetText().c_str(); }
    static std::string Preset(const CRichTextWnd* text, uint8_t i)
    {
        CString key;
        text->GetPreset(i, key);
        return key.c_str();
    }
    static std::string Text(const CRichTextWnd* text) { return text->GetText().c_str(); }
    // The orders of a type in the three own provinces, lowest index first.
    std::vector<int32_t> Orders(int32_t type)
    {
        std::vector<int32_t> v;
        for (int32_t p : own)
            v.push_back(Guard(p, type).recruits);
        return v;
    }
    // What can be ordered of a type: room in the provinces, capped by the treasury.
    int32_t ExpectedPossible(int32_t type)
    {
        int32_t owned = 0, pending = 0;
        for (int32_t i = 0; i < g_world->GetProvinceCount(); ++i)
            if (CProvince* p = g_world->GetProvince(i); p->owner == &Human()) {
                ++owned;
                pending += p->garrison.GetAt(type)->recruits;
            }
        const int32_t room = owned * CMapRules::GetRecruitQuantity(&Human().hero, *Human().army.GetAt(type)) - pending;
        return std::max(0, std::min(room, Human().treasury.AffordableCount(Cost(type))));
    }
    void Commit(CMapWnd* wnd, int32_t pos)
    {
        CScrollBar* bar = wnd->GetRecruitScroll();
        bar->SetPos(pos, false, false);
        InvokeDelegate(bar->changeDoneDelegate, bar);
    }

    std::vector<int32_t> own;
    int32_t foreign = -1;
};

TEST_F(MapWndRecruitTest, MarksSpreadOrdersPayAndRefund)
{
    for (auto [w, h] : {std::pair{240, 320}, std::pair{320, 240}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        CMapWnd* wnd = MakeScreen(w, h);
        ASSERT_EQ(own.size(), 3u);
        ASSERT_NE(wnd->GetRecruitScroll(), nullptr);
        CMapView* view = wnd->GetMapFrame();
        const CRichTextWnd* where = wnd->GetRecruitProvince();
        ASSERT_GE(where->GetPresetCount(), 4);

        // Entry: only the army's province marked, the first type selected, the copy's counts 0
        // and its pending recruits what can be ordered; drags no longer scroll.
        EXPECT_EQ(wnd->GetMode(), CMapWnd::kModeRecruit);
        EXPECT_EQ(wnd->MarkedCount(), 1);
        EXPECT_TRUE(view->IsHighlighted(Human().capital));
        EXPECT_EQ(view->dragScrolling, 0);
        EXPECT_TRUE(view->GetRenderer().ShowsRecruitMarks());
        EXPECT_EQ(Text(where), Preset(where, 3));
        EXPECT_EQ(wnd->GetSelectedSquad(), 0);
        ASSERT_GE(wnd->GetSquadButtonCount(), 1);
        EXPECT_TRUE(wnd->GetSquadButton(0)->IsChecked());
        EXPECT_EQ(Label(wnd->GetRecruitSquadName()), Human().army.GetAt(0)->GetUnitType()->GetDisplayName().c_str());
        for (int32_t i = 0; i < wnd->GetRecruitArmy().GetCount(); ++i)
            EXPECT_EQ(wnd->GetRecruitArmy().GetAt(i)->count, 0);
        const int32_t total = ExpectedPossible(0);
        ASSERT_GE(total, 6) << "the mission's recruit quantity leaves too little room";
        EXPECT_EQ(wnd->PossibleRecruits(0), total);
        EXPECT_TRUE(wnd->GetRecruitScroll()->IsVisible());
        EXPECT_EQ(wnd->GetRecruitScroll()->GetMax(), total);
        EXPECT_EQ(Label(wnd->GetRecruitValue()), "+0/" + std::to_string(total));

        // A tap elsewhere than on an own province changes nothing; on an own one it is the
        // only mark; drags add marks.
        wnd->OnProvincePenDown(int16_t(foreign));
        EXPECT_EQ(wnd->MarkedCount(), 1);
        wnd->OnProvincePenDown(int16_t(own[0] == Human().capital ? own[1] : own[0]));
        EXPECT_EQ(wnd->MarkedCount(), 1);
        EXPECT_FALSE(view->IsHighlighted(Human().capital));
        const CProvince* tapped = g_world->GetProvince(own[0] == Human().capital ? own[1] : own[0]);
        EXPECT_NE(Text(where).find(tapped->name.c_str()), std::string::npos) << Text(where);
        for (int32_t p : own)
            wnd->OnProvinceDragOver(int16_t(p));
        wnd->OnProvinceDragOver(int16_t(foreign));
        EXPECT_EQ(wnd->MarkedCount(), 3);
        EXPECT_EQ(Text(where), Preset(where, 2));

        // Three marks: the slider counts per province; 2 orders 6, two a province.
        const CResourceSet before = Human().treasury;
        const CResourceSet spentBefore = Human().stats.spent;
        EXPECT_EQ(wnd->GetRecruitScroll()->GetMax(), (total + 2) / 3);
        Commit(wnd, 2);
        EXPECT_EQ(Orders(0), (std::vector<int32_t>{2, 2, 2}));
        CResourceSet paid(before);
        paid.Subtract(Times(Cost(0), 6));
        EXPECT_EQ(Amounts(Human().treasury), Amounts(paid));
        CResourceSet spent(spentBefore);
        spent.Add(Times(Cost(0), 6));
        EXPECT_EQ(Amounts(Human().stats.spent), Amounts(spent));
        EXPECT_EQ(wnd->OrderedRecruits(0), 6);
        EXPECT_EQ(wnd->GetSquadButton(0)->GetIconItem().GetTopText().GetText(), CString("+6"));
        EXPECT_EQ(wnd->PossibleRecruits(0), total - 6);
        view->Show(true, false); // as the screen's show handler does
        Shoot(wnd, "recruit");

        // BtnClear takes every order back with a refund, the spent set too.
        wnd->OnClearOrders(nullptr, Point(0, 0));
        EXPECT_EQ(Orders(0), (std::vector<int32_t>{0, 0, 0}));
        EXPECT_EQ(Amounts(Human().treasury), Amounts(before));
        EXPECT_EQ(Amounts(Human().stats.spent), Amounts(spentBefore));

        // A treasury for five: the slider's per-province maximum rounds up, the label while
        // dragging shows the request capped at the total, the commit gives the lowest index one.
        CResourceSet five = Times(Cost(0), 5);
        Human().treasury = five;
        wnd->OnTreasuryChanged(&Human().treasury);
        EXPECT_EQ(wnd->PossibleRecruits(0), 5);
        EXPECT_EQ(wnd->GetRecruitScroll()->GetMax(), 2);
        wnd->GetRecruitScroll()->SetPos(2, false, true);
        EXPECT_EQ(Label(wnd->GetRecruitValue()), "+5/5");
        Commit(wnd, 2);
        EXPECT_EQ(Orders(0), (std::vector<int32_t>{1, 2, 2}));
        EXPECT_EQ(Label(wnd->GetRecruitValue()), "+2/2");

        // Lowering the slider withdraws from the highest index down, only where orders are.
        Commit(wnd, 1);
        EXPECT_EQ(Orders(0), (std::vector<int32_t>{1, 1, 1}));
        EXPECT_EQ(Amounts(Human().treasury), Amounts(Times(Cost(0), 2)));
        Commit(wnd, 0);
        EXPECT_EQ(Orders(0), (std::vector<int32_t>{0, 0, 0}));
        EXPECT_EQ(Amounts(Human().treasury), Amounts(five));

        // Leaving keeps the orders and drops the marks; entering again marks the army's
        // province alone.
        Human().treasury = before;
        wnd->OnTreasuryChanged(&Human().treasury);
        Commit(wnd, 1);
        wnd->OnMapMode(nullptr, Point(0, 0));
        EXPECT_EQ(wnd->GetMode(), CMapWnd::kModeMap);
        EXPECT_EQ(wnd->MarkedCount(), 0);
        EXPECT_EQ(Text(where), Preset(where, 0));
        EXPECT_EQ(view->dragScrolling, 1);
        EXPECT_FALSE(view->GetRenderer().ShowsRecruitMarks());
        EXPECT_EQ(Orders(0), (std::vector<int32_t>{1, 1, 1}));
        wnd->SetMode(CMapWnd::kModeRecruit, false);
        EXPECT_EQ(wnd->MarkedCount(), 1);
        EXPECT_TRUE(view->IsHighlighted(Human().capital));
        EXPECT_EQ(wnd->PossibleRecruits(0), ExpectedPossible(0));
        wnd->OnClearOrders(nullptr, Point(0, 0));
        delete wnd;
    }
}

TEST_F(MapWndRecruitTest, LimitsClampAndHideTheSlider)
{
    CMapWnd* wnd = MakeScreen(240, 320);
    ASSERT_EQ(own.size(), 3u);
    // Orders pending beyond the room (provinces lost since): nothing more, never below 0.
    const int32_t quantity = CMapRules::GetRecruitQuantity(&Human().hero, *Human().army.GetAt(0));
    Guard(own[0], 0).recruits = quantity * 10;
    wnd->OnTreasuryChanged(&Human().treasury);
    EXPECT_EQ(wnd->PossibleRecruits(0), 0);
    Guard(own[0], 0).recruits = 0;

    // An empty treasury: nothing can be ordered and, nothing being ordered, no slider.
    CResourceSet empty(Human().treasury);
    for (int32_t i = 0; i < empty.GetSize(); ++i)
        empty[i] = 0;
    Human().treasury = empty;
    wnd->OnTreasuryChanged(&Human().treasury);
    EXPECT_EQ(wnd->PossibleRecruits(0), 0);
    EXPECT_FALSE(wnd->GetRecruitScroll()->IsVisible());
    EXPECT_EQ(Label(wnd->GetRecruitValue()), "+0/0");

    // A type that costs nothing stays unorderable.
    CUnitType* type = Human().army.GetAt(0)->GetUnitType();
    const CResourceSet cost = type->cost;
    for (int32_t i = 0; i < type->cost.GetSize(); ++i)
        type->cost[i] = 0;
    wnd->OnTreasuryChanged(&Human().treasury);
    EXPECT_EQ(wnd->PossibleRecruits(0), 0);
    type->cost = cost;

    // A marked province of another player counts as a mark only: it names nothing and takes
    // no orders.
    for (int32_t i = 0; i < Human().treasury.GetSize(); ++i)
        Human().treasury[i] = 100000;
    wnd->OnTreasuryChanged(&Human().treasury);
    const CRichTextWnd* where = wnd->GetRecruitProvince();
    wnd->ClearMarks(true);
    EXPECT_EQ(Text(where), Preset(where, 0));
    wnd->GetMapFrame()->SetProvinceState(0, foreign, false);
    wnd->ShowRecruitProvinces(true);
    EXPECT_EQ(Text(where), Preset(where, 0));
    const CResourceSet before = Human().treasury;
    wnd->SetOrderTotal(0, 3);
    EXPECT_EQ(Guard(own[0], 0).recruits + Guard(own[1], 0).recruits + Guard(own[2], 0).recruits, 0);
    EXPECT_EQ(Amounts(Human().treasury), Amounts(before));

    // Two marks, an odd total: per-province values rounded up.
    for (int32_t i = 0; i < Human().treasury.GetSize(); ++i)
        Human().treasury[i] = 100000;
    wnd->OnProvincePenDown(int16_t(own[0]));
    wnd->OnProvinceDragOver(int16_t(own[1]));
    ASSERT_EQ(wnd->MarkedCount(), 2);
    Human().treasury = Times(Cost(0), 5);
    wnd->OnTreasuryChanged(&Human().treasury);
    EXPECT_EQ(wnd->GetRecruitScroll()->GetMax(), 3);
    Commit(wnd, 2); // 4 of 5
    EXPECT_EQ(Guard(own[0], 0).recruits + Guard(own[1], 0).recruits, 4);
    Commit(wnd, 3); // capped at 5: the higher index gets the odd one
    EXPECT_EQ(Guard(own[0], 0).recruits, 2);
    EXPECT_EQ(Guard(own[1], 0).recruits, 3);
    EXPECT_EQ(Label(wnd->GetRecruitValue()), "+3/3");
    wnd->OnClearOrders(nullptr, Point(0, 0));
    delete wnd;
}

TEST_F(MapWndRecruitTest, AtMostFourButtonsAndShortGarrisons)
{
    // Six unit types in the campaign army; the garrisons keep their own (shorter) lists.
    ASSERT_GE(Human().army.GetCount(), 1);
    while (Human().army.GetCount() < 6)
        ASSERT_TRUE(Human().army.AddSquadCopy(*Human().army.GetAt(0)));
    CMapWnd* wnd = MakeScreen(240, 320);
    EXPECT_EQ(wnd->GetSquadButtonCount(), CMapWnd::kSquadButtons);
    for (int32_t i = 0; i < CMapWnd::kSquadButtons; ++i)
        EXPECT_TRUE(wnd->GetSquadButton(i)->IsVisible()) << i;
    // A garrison (the marked one) shorter than the unit-type list: a type past its end counts
    // nothing there and takes no orders.
    CArmy& garrison = g_world->GetProvince(Human().capital)->garrison;
    CArmy first;
    ASSERT_TRUE(first.AddSquadCopy(*garrison.GetAt(0)));
    garrison.Assign(first);
    const int32_t past = 1;
    wnd->OnSquadButton(wnd->GetSquadButton(past), Point(0, 0));
    EXPECT_EQ(wnd->GetSelectedSquad(), past);
    EXPECT_TRUE(wnd->GetSquadButton(past)->IsChecked());
    EXPECT_FALSE(wnd->GetSquadButton(0)->IsChecked());
    const CResourceSet before = Human().treasury;
    wnd->SetOrderTotal(past, 3);
    EXPECT_EQ(wnd->OrderedRecruits(past), 0);
    EXPECT_EQ(Amounts(Human().treasury), Amounts(before));
    delete wnd;
}

TEST_F(MapWndRecruitTest, MarketTradeShowsInTheLimitsAtOnceAndInfoOpensTheDescription)
{
    CMapWnd* wnd = MakeScreen(240, 320);
    // The treasury buys exactly four of the first type, and gold is part of its price.
    ASSERT_GT(Cost(0).GetAmount(kResGold), 0);
    Human().treasury = Times(Cost(0), 4);
    wnd->OnTreasuryChanged(&Human().treasury);
    ASSERT_EQ(wnd->PossibleRecruits(0), std::min(4, ExpectedPossible(0)));

    // Where the market's widgets lie: a window built like the one the screen opens.
    std::vector<TestSupport::UiEvent> script;
    {
        ASSERT_TRUE(UIReader.PushPos());
        ASSERT_TRUE(UIReader.Enter("/Map/MapWnd"));
        auto* probe = new CTradingWnd(wnd, "TradingWnd");
        UIReader.PopPos();
        TradingRequest r;
        r.resources = Human().treasury;
        r.player = &Human();
        probe->Fill(&r);
        probe->Show(true, false);
        // A pair the market offers, giving what the price needs: one unit less buys one fewer.
        int32_t give = -1, get = -1;
        for (int32_t g = 0; g < probe->GetShown() && give < 0; ++g)
            for (int32_t r = 0; r < probe->GetShown() && give < 0; ++r) {
                if (g == r || Human().treasury[g] <= 0)
                    continue;
                probe->SelectGive(g);
                probe->SelectGet(r);
                if (probe->GetSlider()->GetMax() > 0) {
                    give = g;
                    get = r;
                }
            }
        ASSERT_GE(give, 0) << "the market offers nothing for the price's resources";
        script = TestSupport::Then({TestSupport::Wait(2), TapOn(probe->GetGiveButton(give)), TapOn(probe->GetGetButton(get)),
                                    TapOn(probe->GetSlider()->GetInnerEnd()), TapOn(probe->GetAccept()),
                                    TapOn(probe->GetOk())});
        delete probe;
    }
    Play(script);
    wnd->OnMarket(nullptr, Point(0, 0));
    EXPECT_NE(Amounts(Human().treasury), Amounts(Times(Cost(0), 4))); // gold went for something
    EXPECT_EQ(wnd->PossibleRecruits(0), ExpectedPossible(0));
    EXPECT_LT(wnd->PossibleRecruits(0), 4);

    // BtnInfo: the unit type's description, closed by a tap, leaves no window behind.
    auto children = [wnd] {
        int n = 0;
        for (CWindow* c = wnd->GetFirstChild(); c != nullptr; c = c->GetNextSibling())
            ++n;
        return n;
    };
    const int before = children();
    Play({TestSupport::Wait(2), TestSupport::Tap(120, 160)});
    wnd->OnSquadInfo(nullptr, Point(0, 0));
    EXPECT_EQ(children(), before);
    delete wnd;
}

TEST_F(MapWndRecruitTest, MarketWithoutItsNodeSaysSoAndTradesNothing)
{
    // A description whose map screen node has no market: the window is not run.
    delete MakeScreen(240, 320);
    if (g_world == nullptr) {
        ASSERT_TRUE(m_game->NewGame(CString(DialogTest::kMission), 1, 1));
        m_game->BindHooks();
        ASSERT_TRUE(g_world->SetCurrentPlayerIndex(0));
    }
    auto* wnd = new CMapWnd(nullptr, "/Map/MapWnd/MapTopPanel");
    wnd->SetRect(Rect(0, 0, 239, 319), false);
    ASSERT_NE(wnd->GetMapFrame(), nullptr);
    wnd->SetMode(CMapWnd::kModeRecruit, false);
    ASSERT_EQ(wnd->GetRecruitingPlayer(), &Human());
    const CResourceSet before = Human().treasury;
    const size_t boxes = TestSupport::ErrorBoxes().size();
    wnd->OnMarket(nullptr, Point(0, 0));
    std::vector<std::string> errors = TestSupport::ErrorBoxes();
    errors.erase(errors.begin(), errors.begin() + std::ptrdiff_t(boxes));
    EXPECT_EQ(errors, std::vector<std::string>{"UI description missing: /Map/MapWnd/MapTopPanel/TradingWnd"});
    EXPECT_EQ(Amounts(Human().treasury), Amounts(before));
    EXPECT_EQ(QuitFlag, 0);
    delete wnd;
}

} // namespace

// The largest counts a squad button shows: five-digit garrisons in the marked province, and
// the most a player can order in a turn over a one-digit garrison. The room for orders is the
// provinces owned times the units a purchase brings, so a player owning every province of the
// map, with 65,000 gold, orders the widest marks: "+100" here, "+240" on the largest map (the
// layout audit fills the buttons with five characters in each place). Each count stands whole
// inside its button's skin, on every button, in both sizes; a single digit too, whose number
// is indented past its column.
TEST_F(MapWndRecruitTest, LargestCountsStandInsideTheButtons)
{
    for (const auto& [w, h] : {std::pair{240, 320}, std::pair{320, 240}}) {
        CMapWnd* wnd = MakeScreen(w, h);
        ASSERT_GE(wnd->GetSquadButtonCount(), 4);
        for (int32_t p = 0; p < g_world->GetProvinceCount(); ++p)
            g_world->GetProvince(p)->SetOwner(&Human());
        Human().treasury.SetAmount(kResGold, 65000);
        wnd->OnTreasuryChanged(&Human().treasury);
        for (const int32_t count : {65535, 7}) {
            for (int32_t type = 0; type < wnd->GetSquadButtonCount(); ++type) {
                Guard(Human().capital, type).count = count;
                wnd->OnSquadButton(wnd->GetSquadButton(type), Point(0, 0));
                wnd->SetOrderTotal(type, count == 7 ? 9999 : 0);
            }
            wnd->RefreshRecruitCounts(true, true); // as the slider's commit does
            wnd->OnTreasuryChanged(&Human().treasury);
            RunFrames(2);
            int32_t widest = 0;
            for (int32_t i = 0; i < wnd->GetSquadButtonCount(); ++i)
                widest = std::max(widest, wnd->GetSquadButton(i)->GetIconItem().GetTopText().GetText().GetLength());
            if (count == 7) {
                EXPECT_EQ(widest, 4) << w << "x" << h << ": the widest order mark has " << widest << " characters";
            }
            for (int32_t i = 0; i < wnd->GetSquadButtonCount(); ++i) {
                CIconWnd* button = wnd->GetSquadButton(i);
                Rect inner = button->GetClientRect();
                inner.Deflate(button->GetCurrentSet()->GetInsets());
                const Rect& area = button->GetClientRect();
                const Rect drawn = button->GetIconItem().DrawnRect(area.GetLeft(), area.GetTop(), false);
                EXPECT_TRUE(drawn.GetLeft() >= inner.GetLeft() && drawn.GetRight() <= inner.GetRight())
                    << w << "x" << h << " button " << i + 1 << " \"" << button->GetIconItem().GetTopText().GetText().c_str()
                    << "\" over \"" << button->GetIconItem().GetBottomText().GetText().c_str() << "\" drawn from x "
                    << drawn.GetLeft() << " to " << drawn.GetRight() << ", the skin's inside from " << inner.GetLeft()
                    << " to " << inner.GetRight();
            }
            ShootScreen(count == 7 ? "recruit-one-digit" : "recruit-five-digits");
        }
        delete wnd;
    }
}
