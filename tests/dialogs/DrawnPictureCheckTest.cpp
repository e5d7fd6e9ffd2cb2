// The layout check's rule for pictures a widget lays out itself: their drawn pixels stay
// inside the widget, a pixel apart and off the rules; transparent pixels may lie anywhere.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ui/LayoutCheck.h"

namespace {

using TestSupport::DrawnPicture;
using TestSupport::DrawnPictureFaults;
using TestSupport::Panel;
using TestSupport::StrayInkFault;

// A picture with its top-left at (x, y), drawn where the rows show '#'.
DrawnPicture Picture(int32_t x, int32_t y, const std::vector<std::string>& rows)
{
    const int32_t w = int32_t(rows[0].size()), h = int32_t(rows.size());
    DrawnPicture p{Rect(x, y, x + w - 1, y + h - 1), {}};
    for (const std::string& row : rows)
        for (char c : row)
            p.ink.push_back(c == '#');
    return p;
}

TEST(DrawnPictureCheck, DrawnPixelsStandApartInsideAndOffTheRules)
{
    const Panel widget{"view", Rect(0, 0, 39, 19)};
    const std::vector<Panel> rules = {{"rule", Rect(0, 18, 39, 18)}};
    struct Case {
        const char* what;
        std::vector<DrawnPicture> pictures;
        const char* fault; // the one fault expected, "" for none
    };
    const Case cases[] = {
        {"side by side, the drawn pixels a column apart", {Picture(0, 0, {".###"}), Picture(4, 0, {".##."})}, ""},
        {"drawn pixels side by side", {Picture(0, 0, {"..##"}), Picture(4, 0, {"##.."})}, "touches picture 2"},
        {"drawn pixels corner to corner", {Picture(0, 0, {"...#", "...."}), Picture(4, 0, {"....", "#..."})},
         "touches picture 2"},
        {"overlapping pictures whose drawn pixels keep apart", {Picture(0, 0, {"##...."}), Picture(2, 0, {"....##"})},
         ""},
        {"a transparent margin past the widget's edge", {Picture(36, 0, {"..##.."})}, ""},
        {"a drawn pixel past the widget's edge", {Picture(37, 0, {"..##"})}, "is cut by the edge"},
        {"a transparent row over the rule", {Picture(10, 16, {"##", "..", ".."})}, ""},
        {"a drawn pixel on the rule", {Picture(10, 16, {"..", "..", "#."})}, "lies on the rule"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> faults = DrawnPictureFaults(widget, c.pictures, rules);
        if (*c.fault == '\0') {
            EXPECT_TRUE(faults.empty()) << c.what << ": " << faults[0];
        } else {
            ASSERT_EQ(faults.size(), 1u) << c.what;
            EXPECT_NE(faults[0].find(c.fault), std::string::npos) << c.what << ": " << faults[0];
        }
    }
}

// The check above holds only what lies in the pictures' rectangles: a widget that draws past
// them (a text centred in too few rows) is caught where it does.
TEST(DrawnPictureCheck, PixelsDrawnOutsideEveryPictureAreAFault)
{
    const Panel widget{"view", Rect(0, 0, 39, 19)};
    const std::vector<DrawnPicture> pictures = {Picture(0, 1, {"##"}), Picture(3, 1, {"#."})};
    const struct {
        std::vector<std::string> drawn; // all the widget drew, from (0, 0)
        const char* fault;
    } cases[] = {
        {{"......", "##.#..", "......"}, ""},
        {{"......", "##.##.", "......"}, ""},
        {{"......", "###...", "......"}, "view draws outside its pictures at (2,1)"},
        {{"#.....", "##.#..", "......"}, "view draws outside its pictures at (0,0)"},
        {{"......", "##.#..", ".....#"}, "view draws outside its pictures at (5,2)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StrayInkFault(widget, Picture(0, 0, c.drawn), pictures), c.fault) << c.drawn[1];
}

} // namespace
