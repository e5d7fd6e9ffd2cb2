// The layout check's margin between a text and the sides of its frame, on a shipped dialog
// frame with the shipped fonts: the text's own columns count, not its window's, to the pixel.

#include <gtest/gtest.h>

#include <string>

#include "tests/dialogs/ShippedDialogFixture.h"
#include "tests/support/ui/LayoutCheck.h"
#include "ui/DialogWnd.h"
#include "widgets/LabelWnd.h"
#include "widgets/RichTextView.h"

using namespace DialogTest;

namespace {

const char* const kFrame = "/Map/MapWnd/NERWnd";

class TextMarginCheck : public ShippedDialogs {};

TEST_F(TextMarginCheck, TextColumnsAgainstTheFramesSides)
{
    ASSERT_NO_FATAL_FAILURE(UseSize(320, 240));
    CDialogWnd frame(nullptr, CString(kFrame), true);
    const Rect& inside = frame.GetClientRect();
    ASSERT_TRUE(inside.IsSet());
    const int32_t width = inside.Width();
    const std::string longest = "Do you really want to pull the castle down? Do you really";

    struct Case {
        const char* what;
        int32_t left, right; // the window's columns in the frame's inside
        int align;           // 2 left, 1 centre, 3 right
        std::string text;
        bool fault;
    };
    const Case cases[] = {
        {"a caption 3 px from the left side", 3, 120, 2, "Attackers:", true},
        {"a caption 4 px from the left side", 4, 120, 2, "Attackers:", false},
        {"a short centred text across the whole inside", 0, width - 1, 1, "Owner:", false},
        {"a caption set right, at the right side", 0, width - 1, 3, "Attackers:", true},
        {"a caption set right, 3 px off the right side", 0, width - 4, 3, "Attackers:", true},
        {"a caption set right, 4 px off the right side", 0, width - 5, 3, "Attackers:", false},
        {"a long text across the whole inside", 0, width - 1, 1, longest, true},
    };
    for (const Case& c : cases) {
        auto* label = new CLabelWnd(&frame, CString(), false);
        label->SetRect(Rect(c.left, 0, c.right, 15), false);
        label->SetAlign(c.align, 1);
        label->SetText(CString(c.text.c_str()), false);
        EXPECT_EQ(!TestSupport::TextMarginFault(label, "/label").empty(), c.fault) << c.what;
        delete label;
    }

    // A rich text wraps inside its box: its widest line is what comes near the sides.
    auto* view = new CRichTextView(&frame, CString(), false);
    view->SetText(CString(longest.c_str()), false);
    view->SetRect(Rect(0, 0, width - 1, 47), false);
    view->Layout();
    EXPECT_FALSE(TestSupport::TextMarginFault(view, "/view").empty()) << "wrapped across the whole inside";
    view->SetRect(Rect(4, 0, width - 5, 47), false);
    view->Layout();
    EXPECT_EQ(TestSupport::TextMarginFault(view, "/view"), "") << "wrapped 4 px inside each side";
    delete view;
}

} // namespace
