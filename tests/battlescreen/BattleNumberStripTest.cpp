/*
 * Checks how the battle number strip turns a count into pictures. SetNumber splits the value into
 * decimal digits, least significant first. Width adds the two borders and one picture per digit,
 * all taken from the left-hand set. Draw writes a border, then the digits from most significant,
 * then the other border, in the left or right set as its last argument chooses. A RunRecorder
 * notes each colour run a draw writes, so the order of colours shows which pictures were drawn.
 */
#include <gtest/gtest.h>

#include "tests/battlescreen/BattleViewFixture.h"

namespace BattleViewTest {
namespace {

class BattleNumberStripTest : public Fixture {};

TEST_F(BattleNumberStripTest, DigitsWidthAndDrawOrder)
{
    CBattleNumberStrip strip;
    struct Case {
        int32_t number;
        std::vector<uint8_t> digits; // least significant first
        std::vector<uint8_t> leftRuns;
        std::vector<uint8_t> rightRuns;
    };
    // 0 gives no digits at all, so only the two borders are drawn. 255 gives 5, 5, 2 and Width 4 +
    // 15 = 19. It is drawn as 2, 5 because the recorder merges the two equal 5 runs into one.
    const Case cases[] = {
        {0, {}, {kLBorderL, kLBorderR}, {kRBorderL, kRBorderR}},
        {10, {0, 1}, {kLBorderL, kLDigit + 1, kLDigit + 0, kLBorderR}, {kRBorderL, kRDigit + 1, kRDigit + 0, kRBorderR}},
        {255, {5, 5, 2}, {kLBorderL, kLDigit + 2, kLDigit + 5, kLBorderR}, {kRBorderL, kRDigit + 2, kRDigit + 5, kRBorderR}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        CGrowArray<uint8_t> digits;
        // The stale 9 proves SetNumber clears the array first: otherwise 0 would leave {9} instead
        // of an empty list.
        digits.Append(uint8_t(9)); // emptied first
        CBattleNumberStrip::SetNumber(uint32_t(c.number), digits);
        EXPECT_EQ(std::vector<uint8_t>(digits.begin(), digits.end()), c.digits);
        // Left-hand borders 2 + 2, digits 5: the wider right-hand set is never measured.
        EXPECT_EQ(strip.Width(digits), 4 + 5 * int32_t(c.digits.size()));
        {
            // Each recorder empties the shared run list and takes over the row hooks. Its scope
            // ends before the next draw, so the default hooks come back between draws.
            RunRecorder rec;
            strip.Draw(digits, canvas, 10, 20, true);
            EXPECT_EQ(RunRecorder::Runs(), c.leftRuns);
        }
        {
            RunRecorder rec;
            strip.Draw(digits, canvas, 10, 40, false);
            EXPECT_EQ(RunRecorder::Runs(), c.rightRuns);
        }
    }
    // The pieces sit side by side: 10 drawn at x 10 puts "1" at 12..16 and "0" at 17..21.
    CGrowArray<uint8_t> ten;
    CBattleNumberStrip::SetNumber(10, ten);
    strip.Draw(ten, canvas, 10, 60, true);
    // The left border is 2 wide at x 10..11 and the right border sits at 22..23, so 24 is the
    // first pixel past the strip.
    const uint8_t* row = canvas.GetSurface().At(0, 60);
    EXPECT_EQ(row[11], kLBorderL);
    EXPECT_EQ(row[12], kLDigit + 1);
    EXPECT_EQ(row[16], kLDigit + 1);
    EXPECT_EQ(row[17], kLDigit + 0);
    EXPECT_EQ(row[22], kLBorderR);
    EXPECT_EQ(row[24], 0);
}

TEST_F(BattleNumberStripTest, MissingPicturesStayEmpty)
{
    Items items;
    AddViewItems(items);
    // "LNum3" matches only the left-hand 3 picture, so just that one digit picture leaves the
    // pack.
    items.erase(std::remove_if(items.begin(), items.end(),
                               [](const auto& i) { return i.path.find("LNum3") != std::string::npos; }),
                items.end());
    Remount(items);
    CBattleNumberStrip strip;
    CGrowArray<uint8_t> digits;
    // 33 becomes two 3s, and neither has a picture: the width is the 4 of the borders alone, and
    // no digit run is drawn.
    CBattleNumberStrip::SetNumber(33, digits);
    EXPECT_EQ(strip.Width(digits), 4);
    RunRecorder rec;
    strip.Draw(digits, canvas, 0, 0, true);
    EXPECT_EQ(RunRecorder::Runs(), (std::vector<uint8_t>{kLBorderL, kLBorderR}));
}

} // namespace
} // namespace BattleViewTest
