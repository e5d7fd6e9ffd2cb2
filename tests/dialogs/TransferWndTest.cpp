// The transfer window: rows of unit types between the campaign army and the garrison, the
// slider as what the garrison keeps, the revolt mark, and the controller applying the plan.

#include <gtest/gtest.h>

#include "dialogs/TransferWnd.h"
#include "strategy/HumanPlayerCtl.h"
#include "strategy/UiRequests.h"
#include "tests/dialogs/OperationDialogFixture.h"
#include "ui/ImageWnd.h"
#include "widgets/IconTextBtn.h"
#include "widgets/RichTextWnd.h"
#include "widgets/ScrollBar.h"
#include "widgets/SimpleBtn.h"
#include "world/MapRules.h"
#include "world/Player.h"
#include "world/Province.h"
#include "world/Squad.h"

using namespace DialogTest;
using namespace TestSupport;

namespace {

// The fixture's helpers build a province with a garrison, set squad counts and compute the revolt
// chance the window should mark.
class TransferWndTest : public OperationDialogs {
protected:
    // An own province without a castle (where a revolt can happen), with a garrison.
    CProvince& Garrisoned()
    {
        // The castle flag is cleared and the garrison flag set on an own province from the
        // fixture, because a revolt can happen only without a castle.
        CProvince& p = OwnProvince(false);
        p.castled = 0;
        p.garrisoned = 1;
        return p;
    }
    // Counts are assigned to squads in order, and each assigned squad's recruits are cleared.
    // Extra counts past the army's size are skipped. Squads past the list get count 0 and keep
    // their recruits.
    static void SetCounts(CArmy& army, std::initializer_list<int32_t> counts)
    {
        int32_t i = 0;
        for (int32_t c : counts)
            if (i < army.GetCount()) {
                army.GetAt(i)->count = c;
                army.GetAt(i++)->recruits = 0;
            }
        for (; i < army.GetCount(); ++i)
            army.GetAt(i)->count = 0;
    }
    // The changes list gets one entry per squad of the campaign army, and the window writes each
    // row's planned move into it.
    TransferRequest Request(CArmy& army, CArmy& garrison, CProvince* province)
    {
        TransferRequest r;
        r.army = &army;
        r.garrison = &garrison;
        r.province = province;
        r.changes.SetSize(army.GetCount());
        return r;
    }
    // Reads the number shown on a squad button.
    static std::string Caption(CIconTextBtn* b) { return b->GetSecondCaption().GetText().c_str(); }
    // The revolt mark is expected to be visible exactly when the province's revolt chance, given
    // the planned changes, is above zero.
    bool RevoltAhead(const TransferRequest& r)
    {
        return CMapRules::GetRevoltChanceWithTransfer(Human(), *r.province, r.changes, true, false) > 0;
    }
};

} // namespace

TEST_F(TransferWndTest, RowsSlidersAndTheRevoltMark)
{
    AtBothSizes([&] {
        CProvince& p = Garrisoned();
        ASSERT_EQ(p.garrison.GetCount(), 4);
        ASSERT_EQ(Human().army.GetCount(), 4);
        // The province's own garrison gets the same first four counts as the copy given to the
        // window, so the revolt chance is worked out from matching numbers.
        SetCounts(p.garrison, {3, 0, 0, 5});
        // Armies of five squads: only four rows are shown.
        CArmy army(Human().army), garrison(p.garrison);
        ASSERT_TRUE(army.AddSquadCopy(*army.GetAt(0)));
        ASSERT_TRUE(garrison.AddSquadCopy(*garrison.GetAt(0)));
        SetCounts(army, {4, 0, 2, 0, 9});
        SetCounts(garrison, {3, 0, 0, 5, 6});
        TransferRequest r = Request(army, garrison, &p);
        auto* w = new CTransferWnd(nullptr, NodePath("TransferWnd"));
        w->Fill(&r);
        EXPECT_EQ(Text(w->GetCampaign()), "{ico src=Flag" + std::to_string(Human().colour + 1) + "} Army");
        EXPECT_EQ(w->GetRows(), 4);
        // Entry: each slider at the garrison's count, the captions as they stand.
        const int32_t c[4] = {4, 0, 2, 0}, g[4] = {3, 0, 0, 5};
        for (int32_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(Caption(w->GetLeft(i)), std::to_string(c[i]));
            EXPECT_EQ(Caption(w->GetRight(i)), std::to_string(g[i]));
            EXPECT_TRUE(w->GetLeft(i)->IsVisible());
            EXPECT_FALSE(w->GetLeft(i)->GetIcon().IsEmpty());
            EXPECT_FALSE(w->GetRight(i)->GetIcon().IsEmpty());
            // A row with no units on either side has its button disabled and its slider hidden.
            // Otherwise the slider runs from 0 to c+g and starts at g, the count the garrison
            // keeps.
            const bool any = c[i] + g[i] > 0;
            EXPECT_EQ(w->GetLeft(i)->IsEnabled(), any);
            EXPECT_EQ(w->GetSlider(i)->IsVisible(), any);
            if (any) {
                EXPECT_EQ(w->GetSlider(i)->GetMax(), c[i] + g[i]);
                EXPECT_EQ(w->GetSlider(i)->GetPos(), g[i]);
            }
        }
        EXPECT_EQ(w->GetRevoltMark()->IsVisible(), RevoltAhead(r));

        // Row 0 to 0: the army takes all; row 3 to its end: the garrison takes all.
        w->GetSlider(0)->SetPos(0, true, true);
        EXPECT_EQ(Caption(w->GetLeft(0)), "7");
        EXPECT_EQ(Caption(w->GetRight(0)), "0");
        EXPECT_EQ(r.changes[0], 3);
        w->GetSlider(2)->SetPos(2, true, true);
        EXPECT_EQ(Caption(w->GetLeft(2)), "0");
        EXPECT_EQ(Caption(w->GetRight(2)), "2");
        EXPECT_EQ(r.changes[2], -2);
        w->GetSlider(3)->SetPos(0, true, true);
        EXPECT_EQ(r.changes[3], 5);
        // The empty type and the fifth type are never touched.
        EXPECT_EQ(r.changes[1], 0);
        EXPECT_EQ(r.changes[4], 0);
        // With the garrison emptied, the mark follows the province's chance.
        EXPECT_EQ(w->GetRevoltMark()->IsVisible(), RevoltAhead(r));
        // Setting the sliders back to 7 and 5 undoes the emptied garrison, and the mark is checked
        // again.
        w->GetSlider(0)->SetPos(7, true, true);
        w->GetSlider(3)->SetPos(5, true, true);
        EXPECT_EQ(w->GetRevoltMark()->IsVisible(), RevoltAhead(r));
        Play({TapOn(w->GetOk())});
        EXPECT_EQ(RunRequestDialog(*w), 1);
        EXPECT_EQ(r.confirmed, 1);
        delete w;
    });
}

TEST_F(TransferWndTest, BothColumnsKeepTheSameMarginInsideTheFrame)
{
    AtBothSizes([&] {
        CProvince& p = Garrisoned();
        SetCounts(Human().army, {1, 2, 3, 4});
        SetCounts(p.garrison, {4, 3, 2, 1});
        TransferRequest r = Request(Human().army, p.garrison, &p);
        auto* w = new CTransferWnd(nullptr, NodePath("TransferWnd"));
        w->Fill(&r);
        w->Show(true, true);
        CFrameWnd* frame = w->GetFrame();
        ASSERT_NE(frame, nullptr);
        // The frame's inside (within its border) and a widget, on the screen.
        const Rect outer = OnScreen(frame), border = frame->GetClientInsets();
        // The frame's inside is its screen rectangle shrunk by the border insets on each side.
        const Rect inside(outer.GetLeft() + border.GetLeft(), outer.GetTop() + border.GetTop(),
                          outer.GetRight() - border.GetRight(), outer.GetBottom() - border.GetBottom());
        const Rect client = w->ClientToScreen(w->GetClientRect());
        // The frame sits with equal gaps to the window's client area on its left and right.
        EXPECT_EQ(outer.GetLeft() - client.GetLeft(), client.GetRight() - outer.GetRight()) << "frame";
        for (int32_t i = 0; i < w->GetRows(); ++i) {
            SCOPED_TRACE(i);
            const Rect left = OnScreen(w->GetLeft(i)), right = OnScreen(w->GetRight(i)), slider = OnScreen(w->GetSlider(i));
            // In every row, the left button's gap from the inside's left edge equals the right
            // button's gap from its right edge, and each gap is at least 2 px. The slider follows
            // the same rule.
            const int32_t leftGap = left.GetLeft() - inside.GetLeft(), rightGap = inside.GetRight() - right.GetRight();
            EXPECT_GE(leftGap, 2);
            EXPECT_EQ(rightGap, leftGap) << "squad buttons";
            const int32_t sliderLeft = slider.GetLeft() - inside.GetLeft(), sliderRight = inside.GetRight() - slider.GetRight();
            EXPECT_GE(sliderLeft, 2);
            EXPECT_EQ(sliderRight, sliderLeft) << "slider";
        }
        delete w;
    });
}

TEST_F(TransferWndTest, AShortGarrisonOrListIsNeverReadPastItsEnd)
{
    CProvince& p = Garrisoned();
    SetCounts(Human().army, {1, 1, 1, 1, 1});
    CArmy shortGarrison;
    // The garrison has only two squads, so only two rows appear even though the army has more. Row
    // 2 and beyond stay hidden.
    shortGarrison.AddSquadCopy(*p.garrison.GetAt(0));
    shortGarrison.AddSquadCopy(*p.garrison.GetAt(1));
    shortGarrison.GetAt(0)->count = 2;
    shortGarrison.GetAt(1)->count = 0;
    TransferRequest r = Request(Human().army, shortGarrison, &p);
    auto* w = new CTransferWnd(nullptr, NodePath("TransferWnd"));
    w->Fill(&r);
    EXPECT_EQ(w->GetRows(), 2);
    EXPECT_FALSE(w->GetLeft(2)->IsVisible());
    EXPECT_FALSE(w->GetSlider(2)->IsVisible());
    delete w;

    TransferRequest shortList = Request(Human().army, p.garrison, &p);
    // A one-entry changes list also limits the window to one row.
    shortList.changes.SetSize(1);
    auto* v = new CTransferWnd(nullptr, NodePath("TransferWnd"));
    v->Fill(&shortList);
    EXPECT_EQ(v->GetRows(), 1);
    delete v;
}

TEST_F(TransferWndTest, TheControllerAppliesOnlyAConfirmedPlan)
{
    CProvince& p = Garrisoned();
    SetCounts(Human().army, {4, 0, 0, 0, 0});
    SetCounts(p.garrison, {3, 2, 0, 0, 0});
    auto* ctl = dynamic_cast<CHumanPlayerCtl*>(Human().GetController());
    ASSERT_TRUE(ctl);
    // The province is selected first, so the controller's transfer works on this province's
    // garrison.
    ctl->OnSelectProvince(uint8_t(p.index));
    bool confirm = false;
    int opened = 0;
    dispatch = [&](int32_t id, void* record) {
        if (id != kUiReqTransfer)
            return;
        ++opened;
        auto* w = new CTransferWnd(nullptr, NodePath("TransferWnd"));
        w->Fill(static_cast<TransferRequest*>(record));
        // Row 0 at 0 sends all 4+3=7 to the army. Row 1 at 2 keeps both of the garrison's units
        // where they are.
        w->GetSlider(0)->SetPos(0, true, true); // all seven to the army
        w->GetSlider(1)->SetPos(2, true, true);
        // The first request is cancelled and the second is confirmed, as set by the confirm flag.
        Play({TapOn(confirm ? static_cast<CWindow*>(w->GetOk()) : w->GetCancel())});
        RunRequestDialog(*w);
        delete w;
    };
    ctl->AskTransfer();
    EXPECT_EQ(opened, 1);
    // After the cancel, the counts are still 4 and 3, so nothing was applied.
    EXPECT_EQ(Human().army.GetAt(0)->count, 4);
    EXPECT_EQ(p.garrison.GetAt(0)->count, 3);
    confirm = true;
    ctl->AskTransfer();
    EXPECT_EQ(opened, 2);
    // After OK, the army holds 7, the garrison's first squad 0 and its second squad still 2.
    EXPECT_EQ(Human().army.GetAt(0)->count, 7);
    EXPECT_EQ(p.garrison.GetAt(0)->count, 0);
    EXPECT_EQ(p.garrison.GetAt(1)->count, 2);
}
