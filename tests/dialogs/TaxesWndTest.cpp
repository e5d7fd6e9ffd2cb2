// The taxes window: the income and satisfaction each band brings, the rate in the selector,
// and the band the record keeps.

#include <gtest/gtest.h>

#include "dialogs/TaxesWnd.h"
#include "strategy/UiRequests.h"
#include "tests/dialogs/OperationDialogFixture.h"
#include "widgets/LabelWnd.h"
#include "widgets/RichTextWnd.h"
#include "widgets/SimpleBtn.h"
#include "widgets/ValueScroller.h"

using namespace DialogTest;
using namespace TestSupport;

namespace {

// Counts the Refresh calls and then hands each one to the base window, so a test can see how many
// times Fill refreshes.
class CCountingTaxesWnd : public CTaxesWnd {
public:
    using CTaxesWnd::CTaxesWnd;
    void Refresh() override
    {
        ++refreshes;
        CTaxesWnd::Refresh();
    }
    int refreshes = 0;
};

class TaxesWndTest : public OperationDialogs {};

} // namespace

TEST_F(TaxesWndTest, EachBandShowsItsIncomeSatisfactionAndRate)
{
    struct Case {
        // Bands 0 to 3 give rates of 40%, 70%, 100% and 130%. Income rounds toward zero: 7 at 40%
        // is 2.8, which gives 2, and -7 at 130% is -9.1, which gives -9. Satisfaction depends only
        // on the band: 9, 3, 0 and -10.
        int32_t band, base, income, satisfaction;
        const char* rate;
    };
    // The last case gives 1400000000, the exact value of 2000000000 at 70%. That would not fit if
    // it were taken from a 32-bit product of 2000000000 and 70.
    const Case cases[] = {
        {0, 7, 2, 9, "40%"},      {3, 7, 9, -10, "130%"},  {1, 100, 70, 3, "70%"}, {2, 100, 100, 0, "100%"},
        {0, 0, 0, 9, "40%"},      {3, 0, 0, -10, "130%"},  {0, -7, -2, 9, "40%"},  {3, -7, -9, -10, "130%"},
        {1, 2000000000, 1400000000, 3, "70%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.band << " " << c.base);
        EXPECT_EQ(CTaxesWnd::Income(c.band, c.base), c.income);
        TaxesRequest r;
        r.taxRate = c.band;
        r.baseIncome = c.base;
        auto* w = new CCountingTaxesWnd(nullptr, NodePath("TaxesWnd"));
        // The selector's range of 0 to 3 is already set when the window is built, before any Fill.
        EXPECT_EQ(w->GetRate()->GetMin(), 0);
        EXPECT_EQ(w->GetRate()->GetMax(), 3);
        w->Fill(&r);
        // The notified value and the explicit second run.
        EXPECT_EQ(w->refreshes, 2);
        EXPECT_EQ(Text(w->GetIncome()), "{img src=/Images/Icons/gold} " + std::to_string(c.income));
        EXPECT_EQ(Text(w->GetSatisfaction()), std::to_string(c.satisfaction));
        EXPECT_EQ(Text(w->GetRate()), c.rate);
        EXPECT_EQ(Text(w->GetRate()->GetLabel()), c.rate);
        delete w;
    }
}

TEST_F(TaxesWndTest, TheRecordKeepsTheLastBandWhateverTheAnswer)
{
    AtBothSizes([&] {
        TaxesRequest r;
        r.taxRate = 3;
        r.baseIncome = 50;
        auto* w = new CTaxesWnd(nullptr, NodePath("TaxesWnd"));
        w->Fill(&r);
        w->Show(true, false);
        // The outer down arrow takes band 3 to 0 in one tap. The record changes at once, and
        // income becomes 50 at 40%, which is 20.
        Play({TapOn(w->GetRate()->GetOuterDown())});
        ASSERT_TRUE(RunScript());
        EXPECT_EQ(r.taxRate, 0);
        EXPECT_EQ(Text(w->GetIncome()), "{img src=/Images/Icons/gold} 20");
        // Cancel leaves band 0 in the record, because the band is written as the selector moves
        // and not only on OK.
        Play({TapOn(w->GetCancel())});
        EXPECT_EQ(RunRequestDialog(*w), 2);
        EXPECT_EQ(r.taxRate, 0);
        EXPECT_EQ(r.confirmed, 0);
        delete w;

        TaxesRequest k;
        k.taxRate = 1;
        auto* v = new CTaxesWnd(nullptr, NodePath("TaxesWnd"));
        v->Fill(&k);
        // The inner up arrow steps one band, from 1 to 2.
        Play({TapOn(v->GetRate()->GetInnerUp()), TapOn(v->GetOk())});
        EXPECT_EQ(RunRequestDialog(*v), 1);
        EXPECT_EQ(k.taxRate, 2);
        EXPECT_EQ(k.confirmed, 1);
        delete v;

        // A band outside 0..3 from the sender is shown as it comes and never written back.
        TaxesRequest odd;
        // Band 9 is outside the selector's 0 to 3. The record still holds 9 after Fill.
        odd.taxRate = 9;
        odd.baseIncome = 10;
        auto* x = new CTaxesWnd(nullptr, NodePath("TaxesWnd"));
        x->Fill(&odd);
        EXPECT_EQ(odd.taxRate, 9);
        delete x;
    });
}
