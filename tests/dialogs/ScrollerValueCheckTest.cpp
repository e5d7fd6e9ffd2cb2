// The layout check's gap between a scroller's value and its arrows, on the shipped arrows and
// label font: the value's own columns count, to the pixel, and only arrows that are shown.

#include <gtest/gtest.h>

#include <cstdint>

#include "core/Drawing.h"
#include "core/FontList.h"
#include "tests/dialogs/ShippedDialogFixture.h"
#include "tests/support/ui/LayoutCheck.h"
#include "widgets/LabelWnd.h"
#include "widgets/SimpleBtn.h"
#include "widgets/ValueScroller.h"

using namespace DialogTest;

namespace {

// Fixture over the shipped packs, giving the shipped arrow pictures and label font.
class ScrollerValueCheck : public ShippedDialogs {};

// For each case, the label is sized to the value's text width plus `spare`, and the check is
// expected to report a fault only where the case says so.
TEST_F(ScrollerValueCheck, TheValueKeepsItsGapFromEachShownArrow)
{
    using S = CValueScroller;
    // Style masks: arrows on both sides, only the up arrows to the right, or only the down arrows
    // to the left.
    constexpr uint8_t kBoth = S::kOuterDown | S::kInnerDown | S::kLabel | S::kInnerUp | S::kOuterUp;
    constexpr uint8_t kRightOnly = S::kLabel | S::kInnerUp | S::kOuterUp;
    constexpr uint8_t kLeftOnly = S::kOuterDown | S::kInnerDown | S::kLabel;
    const CString value("Ravenspire");
    struct Case {
        const char* what;
        uint8_t parts;
        int32_t spare; // the label's width less the value's, shared out by centring it
        bool fault;
    };
    // The spare pixels are split around the centred value. 2 gives 1 px each side (fault), 3 gives
    // 1 and 2 (fault), 4 gives 2 and 2 (no fault), and -6 overflows the label.
    const Case cases[] = {
        {"1 px from each arrow", kBoth, 2, true},
        {"1 px from one arrow, 2 px from the other", kBoth, 3, true},
        {"2 px from each arrow", kBoth, 4, false},
        {"wider than the label", kBoth, -6, true},
        {"arrows at its right only, 1 px from them", kRightOnly, 2, true},
        {"arrows at its right only, 2 px from them", kRightOnly, 4, false},
        {"arrows at its left only, 1 px from them", kLeftOnly, 2, true},
    };
    for (const Case& c : cases) {
        auto* s = new CValueScroller(nullptr, CString(), false);
        s->flags |= S::kOwnText;
        s->SetStyle(c.parts, false);
        // Only visible arrows take up width, so the one-sided styles count two arrows.
        int32_t arrows = 0;
        for (CSimpleBtn* a : {s->GetOuterDown(), s->GetInnerDown(), s->GetInnerUp(), s->GetOuterUp()})
            if (a->IsVisible())
                arrows += a->GetWindowRect().Width();
        ASSERT_GT(arrows, 0) << c.what;
        const int32_t label = TextWidth(value, SelectFont(s->GetLabel()->GetFont())) + c.spare;
        // The right edge is inclusive, so the rect is `arrows + label` wide. With 40 px of arrows
        // and a 60 px label, it spans x 10..109.
        s->SetRect(Rect(10, 40, 10 + arrows + label - 1, 60), false);
        s->Layout();
        s->SetText(value, false);
        // The label has to receive exactly the width left over by the arrows, or the spare pixels
        // in the case would not be what the case says.
        ASSERT_EQ(s->GetLabel()->GetWindowRect().Width(), label) << c.what;
        // An empty fault text means the check passed. It is printed when the expectation fails.
        EXPECT_EQ(!TestSupport::ScrollerValueFault(s).empty(), c.fault)
            << c.what << ": " << TestSupport::ScrollerValueFault(s);
        delete s;
    }
}

} // namespace
