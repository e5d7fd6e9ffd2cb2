/*
 * Tests how the device manager handles the headless platform: pen points turned back through the
 * system orientation and the display mode, key-downs mapped by the current key layout to KeySignal
 * codes, held-key queries, characters, and activation and close messages. Each test either calls
 * CDeviceMgr::Init itself or drives MainWndProc without it. The fixture resets the headless
 * platform before each test. Afterwards it runs Done, clears the quit and inactive flags that the
 * messages set, and resets the platform again.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/Core.h"
#include "core/DeviceMgr.h"
#include "core/Display.h"
#include "platform/Platform.h"
#include "platform/common/ScreenTurn.h"
#include "platform/headless/Headless.h"

namespace {

class DeviceMgr : public ::testing::Test {
protected:
    void SetUp() override { Plat::HeadlessReset(); }
    void TearDown() override
    {
        CDeviceMgr::Done();
        // The message tests set these flags, so they are cleared for the next test.
        QuitFlag = 0;
        InactiveFlag = 0;
        Plat::HeadlessReset();
    }
};

std::vector<Point> g_points;
// Copies the point out; all three pen signals share this handler.
void OnPen(Point* p) { g_points.push_back(*p); }

// The system reports the rotated screen; points go back to the panel's own orientation.
TEST_F(DeviceMgr, PenPointsTurnBackByTheSystemOrientation)
{
    // The screen size is given as the system reports it, so orientations 1 and 4 have width and
    // height swapped.
    struct Case {
        int orientation, width, height;
        Point expected;
    } cases[] = {
        {0, 240, 320, Point(10, 20)},
        {1, 320, 240, Point(20, 309)},
        {2, 240, 320, Point(229, 299)},
        {4, 320, 240, Point(219, 10)},
    };
    // Worked case: orientation 1 on a 320x240 screen turns (10, 20) into (20, 320 - 1 - 10 = 309),
    // and orientation 2 gives (240 - 1 - 10, 320 - 1 - 20) = (229, 299).
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        Plat::HeadlessReset();
        Plat::HeadlessSetScreen(c.width, c.height);
        Plat::HeadlessSetOrientation(c.orientation);
        ASSERT_TRUE(CDeviceMgr::Init());
        EXPECT_EQ(CDeviceMgr::SystemOrientation, c.orientation);
        g_points.clear();
        SignalConnection down, move, up;
        PenDownSignal.ConnectFunc(OnPen, down);
        PenMoveSignal.ConnectFunc(OnPen, move);
        PenUpSignal.ConnectFunc(OnPen, up);
        for (int kind : {Plat::kMsgPenDown, Plat::kMsgPenMove, Plat::kMsgPenUp}) {
            Plat::HeadlessPost(kind, 10, 20);
            // Handles just the one posted message, so each signal fires before the next message is
            // posted.
            EXPECT_TRUE(PeekOneMessage());
        }
        // Down, move and up all carry the same turned point.
        EXPECT_EQ(g_points, (std::vector<Point>{c.expected, c.expected, c.expected}));
        CDeviceMgr::Done();
    }
}

// The system's turn of the screen and the game's display mode together: a canvas pixel is
// shown at some point of the screen, and a tap on that point reaches the canvas pixel. The
// picture's turn the display tells the platform puts the canvas upright, as a desktop window
// shows it: the canvas pixel's point there is the one the system shows it at.
TEST_F(DeviceMgr, ATapOnAShownPixelReachesItInEveryOrientationAndMode)
{
    const Point drawn(17, 101);
    for (int orientation : {0, 1, 2, 4}) {
        Plat::HeadlessReset();
        const bool quarter = orientation == 1 || orientation == 4;
        Plat::HeadlessSetScreen(quarter ? 320 : 240, quarter ? 240 : 320);
        Plat::HeadlessSetOrientation(orientation);
        ASSERT_TRUE(CDeviceMgr::Init());
        // Palette entry 1 is made white, so the drawn pixel of value 1 is the one the scan below
        // looks for.
        const PaletteEntry white[1] = {{255, 255, 255}};
        g_display->SetPalette(1, 1, white);
        g_points.clear();
        SignalConnection down;
        PenDownSignal.ConnectFunc(OnPen, down);
        // Every display mode is tried in each orientation.
        for (int m = 0; m < g_display->GetModeCount(); ++m) {
            const DisplayMode mode = g_display->GetMode(m);
            SCOPED_TRACE(testing::Message() << "orientation " << orientation << " mode " << mode.GetWidth() << "x"
                                            << mode.GetHeight());
            ASSERT_TRUE(g_display->SetMode(mode));
            *g_display->GetScreenCanvas()->GetSurface().At(drawn.GetX(), drawn.GetY()) = 1;
            // Flush puts the canvas on the headless screen, where the scan reads it back.
            g_display->Flush();
            int found = 0;
            Point shown;
            for (int y = 0; y < Plat::HeadlessShownHeight(); ++y)
                for (int x = 0; x < Plat::HeadlessShownWidth(); ++x)
                    if (Plat::HeadlessShownPixel(x, y) == 0xFFFF) {
                        ++found;
                        shown.Set(x, y);
                    }
            // Exactly one match, so the canvas pixel was neither lost nor repeated on the way to
            // the screen.
            ASSERT_EQ(found, 1);
            const int picture = Plat::HeadlessPictureOrientation();
            const int panelWidth = Plat::HeadlessFrameWidth(), panelHeight = Plat::HeadlessFrameHeight();
            // A quarter-turned picture lays the display's width along the panel's height.
            EXPECT_EQ(Plat::QuarterTurned(picture) ? panelHeight : panelWidth, g_display->GetWidth());
            int x = 0, y = 0;
            // Predicts, from the picture's turn and the system's, where the canvas pixel should
            // appear on the shown screen.
            Plat::PictureToShown(picture, orientation, panelWidth, panelHeight, drawn.GetX(), drawn.GetY(), &x, &y);
            EXPECT_EQ(std::make_pair(x, y), std::make_pair(int(shown.GetX()), int(shown.GetY())))
                << "picture orientation " << picture;
            // A tap on the found point must lead back to the drawn canvas pixel.
            Plat::HeadlessPost(Plat::kMsgPenDown, shown.GetX(), shown.GetY());
            ASSERT_TRUE(PeekOneMessage());
            ASSERT_FALSE(g_points.empty());
            EXPECT_EQ(g_points.back(), drawn);
        }
        CDeviceMgr::Done();
    }
}

std::vector<uint32_t> g_codes;
void OnKey(uint32_t code) { g_codes.push_back(code); }

// Feeds each key straight to OnKeyDown and returns, in order, the codes KeySignal raised.
std::vector<uint32_t> PressEach(const std::vector<int>& keys)
{
    g_codes.clear();
    for (int vk : keys)
        CDeviceMgr::OnKeyDown(Plat::kMsgKeyDown, static_cast<uint32_t>(vk));
    return g_codes;
}

TEST_F(DeviceMgr, KeyLayoutsRemapTheArrowsOnly)
{
    ASSERT_TRUE(CDeviceMgr::Init());
    SignalConnection connection;
    KeySignal.ConnectFunc(OnKey, connection);
    const std::vector<int> arrows = {Plat::kKeyUp, Plat::kKeyDown, Plat::kKeyLeft, Plat::kKeyRight};
    // Expected codes for Up, Down, Left and Right, one row for each of layouts 0 to 3.
    const std::vector<std::vector<uint32_t>> rows = {
        {0x407, 0x408, 0x409, 0x40A},
        {0x409, 0x40A, 0x408, 0x407},
        {0x408, 0x407, 0x40A, 0x409},
        {0x40A, 0x409, 0x407, 0x408},
    };
    for (int layout = 0; layout < 4; ++layout) {
        SCOPED_TRACE(layout);
        CDeviceMgr::SetKeyLayout(layout);
        EXPECT_EQ(PressEach(arrows), rows[layout]);
        EXPECT_EQ(PressEach({Plat::kKeyPageUp, Plat::kKeyPageDown, Plat::kKeySelect}),
                  (std::vector<uint32_t>{0x205, 0x206, 0x40B}));
        // The key index of each code tests the button that raises it now.
        for (size_t j = 0; j < 4; ++j) {
            for (size_t k = 0; k < 4; ++k) {
                Plat::HeadlessSetKeyHeld(arrows[k], true);
                // rows[layout][j] & 0xFF is the index of the j-th code, so 0x409 gives 9; it must
                // read as down only while the arrow that raises that code under this layout is
                // held.
                EXPECT_EQ(CDeviceMgr::IsKeyDown(static_cast<int32_t>(rows[layout][j] & 0xFF)), j == k);
                Plat::HeadlessSetKeyHeld(arrows[k], false);
            }
        }
    }
    // Another number is recorded but keeps the row in force.
    CDeviceMgr::SetKeyLayout(7);
    // The loop left layout 3 in force, so its row still applies.
    EXPECT_EQ(CDeviceMgr::KeyLayout, 7);
    EXPECT_EQ(PressEach(arrows), rows[3]);
    // Key-downs of other keys raise nothing; a held button repeats.
    EXPECT_TRUE(PressEach({0, 0x41, 0x0D}).empty());
    // A character message is not treated as a key-down.
    EXPECT_FALSE(CDeviceMgr::OnKeyDown(Plat::kMsgChar, Plat::kKeyUp));
    CDeviceMgr::SetKeyLayout(0);
    EXPECT_EQ(PressEach({Plat::kKeyUp, Plat::kKeyUp}), (std::vector<uint32_t>{0x407, 0x407}));
}

TEST_F(DeviceMgr, IsKeyDownRefusesIndexesOutsideTheTable)
{
    ASSERT_TRUE(CDeviceMgr::Init());
    for (int vk : {Plat::kKeyPageUp, Plat::kKeyPageDown, Plat::kKeyUp, Plat::kKeyDown, Plat::kKeyLeft,
                   Plat::kKeyRight, Plat::kKeySelect})
        Plat::HeadlessSetKeyHeld(vk, true);
    // The seven held keys raise codes whose low bytes run from 5 to 11 (0x205, 0x206, 0x407 to
    // 0x40B), and every index listed lies outside that range.
    for (int32_t index : {0, 1, 4, 12, 13, 14, 100, 255, -1})
        EXPECT_FALSE(CDeviceMgr::IsKeyDown(index)) << index;
    EXPECT_TRUE(CDeviceMgr::IsKeyDown(11));
    EXPECT_TRUE(CDeviceMgr::IsKeyDown(0x40B)); // a whole code: its low byte is the index
    Plat::HeadlessSetKeyHeld(Plat::kKeySelect, false);
    // Only the Select key backs index 11.
    EXPECT_FALSE(CDeviceMgr::IsKeyDown(11));
}

std::vector<int16_t> g_chars;
void OnChar(int16_t c) { g_chars.push_back(c); }

TEST_F(DeviceMgr, CharactersArriveAsSignedCodePageBytes)
{
    SignalConnection connection;
    CharSignal.ConnectFunc(OnChar, connection);
    // Each code goes through MainWndProc as a character message: 0x41 arrives as 65, and 0xE9
    // arrives as the signed byte -23.
    for (int32_t c : {0x41, 0xE9, 0x20AC, 0x4E2D, 0x1F600})
        MainWndProc(Plat::kMsgChar, c, 0);
    // Characters the code page lacks come through as '?'.
    EXPECT_EQ(g_chars, (std::vector<int16_t>{65, -23, -128, 63, 63}));
}

TEST_F(DeviceMgr, ActivationRepaintsOnlyOnceTheDeviceIsReady)
{
    // Deactivation only changes the flag, so it works before Init.
    MainWndProc(Plat::kMsgDeactivate, 0, 0);
    EXPECT_EQ(InactiveFlag, 1);
    MainWndProc(Plat::kMsgActivate, 0, 0); // no display yet: nothing to touch
    EXPECT_EQ(InactiveFlag, 0);

    ASSERT_TRUE(CDeviceMgr::Init());
    ASSERT_NE(g_display, nullptr);
    // Flush clears the dirty list before the activation is sent.
    g_display->Flush();
    MainWndProc(Plat::kMsgActivate, 0, 0);
    // Activation with a ready device marks the whole screen as one dirty rectangle.
    ASSERT_EQ(g_display->GetDirtyCount(), 1);
    EXPECT_TRUE(g_display->GetDirtyRect(0) == g_display->GetScreenRect());
    CDeviceMgr::Done();
    // Done clears the display pointer and the ready flag.
    EXPECT_EQ(g_display, nullptr);
    EXPECT_EQ(CDeviceMgr::DeviceReady, 0);
}

TEST_F(DeviceMgr, CloseRequestQuitsUnlessAListenerRefuses)
{
    // No CloseSignal listener is connected, so nothing refuses the close.
    MainWndProc(Plat::kMsgClose, 0, 0);
    EXPECT_EQ(QuitFlag, 1);
}

} // namespace
