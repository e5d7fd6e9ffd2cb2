// The layout check's rule for a dialog opened over another: it covers the lower one whole, or
// lies inside it with the lower one's frame showing on every side.

#include <gtest/gtest.h>

#include "tests/support/ui/LayoutCheck.h"

namespace {

using TestSupport::Panel;
using TestSupport::StackedDialogFaults;

TEST(StackedDialogCheck, TheLowerDialogIsHiddenOrShowsRoundTheUpperOne)
{
    const Panel lower{"lower", Rect(0, 0, 319, 239)};
    const Rect border(6, 6, 6, 10); // left, top, right, bottom
    struct Case {
        const char* what;
        Rect upper;
        bool fault;
    };
    const Case cases[] = {
        {"the same place", Rect(0, 0, 319, 239), false},
        {"larger all round", Rect(-4, -4, 323, 243), false},
        {"a box its frame's width in from every side", Rect(6, 6, 313, 229), false},
        {"a box a pixel short of the foot's frame", Rect(6, 6, 313, 230), true},
        {"a strip of 40 px at the left alone", Rect(40, 0, 319, 239), true},
        {"strips at the left and the foot", Rect(40, 0, 319, 199), true},
        {"a box across the lower one's right edge", Rect(100, 20, 339, 200), true},
        {"apart from it", Rect(320, 0, 400, 100), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(!StackedDialogFaults({"upper", c.upper}, lower, border).empty(), c.fault) << c.what;
    // A frame thinner than the least that must show asks for that least.
    EXPECT_FALSE(StackedDialogFaults({"upper", Rect(1, 1, 318, 238)}, lower, Rect(0, 0, 0, 0)).empty());
    EXPECT_TRUE(StackedDialogFaults({"upper", Rect(2, 2, 317, 237)}, lower, Rect(0, 0, 0, 0)).empty());
}

} // namespace
