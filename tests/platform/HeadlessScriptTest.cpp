#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/headless/Headless.h"
#include "tests/support/TempDir.h"

namespace {

class HeadlessScript : public ::testing::Test {
protected:
    void SetUp() override { Plat::HeadlessReset(); }
    void TearDown() override { Plat::HeadlessReset(); }

    std::vector<Plat::ScriptCommand> Parse(const std::string& text)
    {
        std::vector<Plat::ScriptCommand> commands;
        std::string error;
        EXPECT_TRUE(Plat::ParseScript(text, &commands, &error)) << error;
        return commands;
    }
};

TEST_F(HeadlessScript, ReadsEveryCommandAndSkipsComments)
{
    auto c = Parse("# a comment\n"
                   "\n"
                   "frames 3   # wait\r\n"
                   "tap 10 -20\n"
                   "  down 1 2\nmove 3 4\nup 5 6\n"
                   "key pageup\nhold action\nrelease left\n"
                   "char #\nchar \xC3\xA9  # e acute\n"
                   "close\ndeactivate\nactivate\nshot out.png\n");
    ASSERT_EQ(c.size(), 14u);
    EXPECT_EQ(c[0].op, Plat::ScriptCommand::kFrames);
    EXPECT_EQ(c[0].a, 3);
    EXPECT_EQ(c[0].line, 3);
    EXPECT_EQ(c[1].op, Plat::ScriptCommand::kTap);
    EXPECT_EQ(c[1].b, -20);
    EXPECT_EQ(c[5].op, Plat::ScriptCommand::kKey);
    EXPECT_EQ(c[5].a, Plat::kKeyPageUp);
    EXPECT_EQ(c[6].a, Plat::kKeySelect);
    EXPECT_EQ(c[8].op, Plat::ScriptCommand::kChar);
    EXPECT_EQ(c[8].a, '#');
    EXPECT_EQ(c[9].a, 0xE9);
    EXPECT_EQ(c[12].op, Plat::ScriptCommand::kActivate);
    EXPECT_EQ(c[13].file, "out.png");
}

TEST_F(HeadlessScript, RefusesLinesItCannotRead)
{
    const char* bad[] = {
        "jump 1 2",     "frames",     "frames -1", "frames 2x", "frames 1 2",      "tap 1",
        "tap 1 y",      "key",        "key home",  "hold 5",    "close now",       "shot",
        "char",         "char ab",    "move 99999999999 1",     "char \xFF",
    };
    for (const char* line : bad) {
        std::vector<Plat::ScriptCommand> commands;
        std::string error;
        EXPECT_FALSE(Plat::ParseScript(std::string("frames 1\n") + line + "\n", &commands, &error)) << line;
        EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << line << " -> " << error;
    }
}

std::vector<Plat::Message> Frames(int n)
{
    std::vector<Plat::Message> got;
    for (int i = 0; i < n; ++i) {
        Plat::Message m;
        got.push_back(Plat::PeekMessage(&m) ? m : Plat::Message());
    }
    return got;
}

int g_gaveUp = 0;
void GiveUp() { ++g_gaveUp; }

TEST_F(HeadlessScript, PlaysOneMessageAFrameThenAsksToClose)
{
    Plat::HeadlessRunScript(Parse("tap 1 2\nframes 2\nhold up\nkey up\nchar A\n"), GiveUp);
    auto got = Frames(8);
    std::vector<int> kinds;
    for (const Plat::Message& m : got)
        kinds.push_back(m.kind);
    // The hold is a key-down too, as a key pressed on the desktop.
    EXPECT_EQ(kinds, (std::vector<int>{Plat::kMsgPenDown, Plat::kMsgPenUp, Plat::kMsgNone, Plat::kMsgNone,
                                       Plat::kMsgKeyDown, Plat::kMsgKeyDown, Plat::kMsgChar, Plat::kMsgClose}));
    EXPECT_EQ(got[1].a, 1);
    EXPECT_EQ(got[1].b, 2);
    EXPECT_EQ(got[4].a, Plat::kKeyUp);
    EXPECT_EQ(got[6].a, 'A');
    EXPECT_TRUE(Plat::IsKeyHeld(Plat::kKeyUp));
    EXPECT_TRUE(Plat::HeadlessScriptDone());

    // A program that never quits: a close a frame, then the runner gives up.
    g_gaveUp = 0;
    int closes = 1;
    for (int i = 0; i < 1100 && g_gaveUp == 0; ++i) {
        Plat::Message m;
        if (Plat::PeekMessage(&m) && m.kind == Plat::kMsgClose)
            ++closes;
    }
    EXPECT_EQ(closes, 1000);
    EXPECT_EQ(g_gaveUp, 1);
}

// A held key repeats as on the desktop: the press, nothing for 660 ms, then a key-down every
// frame (their 50 ms pause is longer than the 40 ms interval) until the release. A frame that
// delivers another message (the tap's two) delivers no repeat.
TEST_F(HeadlessScript, HeldKeyRepeatsAfterTheDelayUntilReleased)
{
    Plat::HeadlessRunScript(Parse("hold action\nframes 20\ntap 3 4\nframes 4\nrelease action\nframes 20\n"), GiveUp);
    std::vector<uint32_t> downs; // milliseconds after the press
    int taps = 0;
    for (int frame = 0; frame < 50; ++frame) {
        Plat::Message m;
        if (Plat::PeekMessage(&m) && m.kind == Plat::kMsgKeyDown) {
            EXPECT_EQ(m.a, Plat::kKeySelect);
            downs.push_back(uint32_t(frame) * 50);
        }
        taps += m.kind == Plat::kMsgPenUp;
        Plat::Sleep(50);
    }
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(downs, (std::vector<uint32_t>{0, 700, 750, 800, 850, 900, 950, 1000, 1150, 1200, 1250, 1300}));
    EXPECT_FALSE(Plat::IsKeyHeld(Plat::kKeySelect));
}

bool g_checkPasses = true;
bool Check(std::string* reason)
{
    *reason = "differs";
    return g_checkPasses;
}

// A shot check runs after each shot, stays for the next script and counts what failed it.
TEST_F(HeadlessScript, ShotCheckRunsAfterEveryShot)
{
    TestSupport::TempDir dir;
    Plat::HeadlessSetShotCheck(Check);
    for (bool passes : {true, false}) {
        g_checkPasses = passes;
        Plat::HeadlessRunScript(Parse("shot " + dir.File("a.png") + "\nshot " + dir.File("b.png") + "\n"), GiveUp);
        Frames(1);
        EXPECT_EQ(Plat::HeadlessFailedChecks(), passes ? 0 : 2);
    }
}

int g_checkedFrames = 0;
bool FailFromFrame3(std::string* reason)
{
    *reason = "stale";
    return ++g_checkedFrames < 3;
}

// The frame check runs at the start of every frame, before the script's next commands: each
// failing frame counts, reported with its number and the script line run last, the first ten.
TEST_F(HeadlessScript, FrameCheckRunsAtEveryFrame)
{
    g_checkedFrames = 0;
    Plat::HeadlessSetFrameCheck(FailFromFrame3);
    Plat::HeadlessRunScript(Parse("tap 1 2\nframes 20\n"), GiveUp);
    ::testing::internal::CaptureStderr();
    Frames(15);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(Plat::HeadlessFrames(), 15);
    EXPECT_EQ(g_checkedFrames, 15);
    EXPECT_EQ(Plat::HeadlessFailedChecks(), 13);
    EXPECT_EQ(err.rfind("frame 3 (script line 1): stale\nframe 4 (script line 2): stale\n", 0), 0u) << err;
    EXPECT_NE(err.find("frame 12 (script line 2): stale\nframe 12: later frame differences are not listed\n"),
              std::string::npos)
        << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 11);
}

// The frame buffer is the panel; a shot shows the screen as the system turns it, so that a
// tap at a pixel of the shot lands on what the shot shows there (a tap at (10, 20) turned
// back to the panel as the window procedure turns it).
TEST_F(HeadlessScript, ShotShowsTheScreenAsTheSystemTurnsIt)
{
    struct Case {
        int orientation, width, height; // the screen's metrics
        int panelX, panelY;              // where a tap at (10, 20) lands on the panel
    } cases[] = {{0, 240, 320, 10, 20}, {1, 320, 240, 20, 309}, {2, 240, 320, 229, 299}, {4, 320, 240, 219, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        Plat::HeadlessReset();
        Plat::HeadlessSetScreen(c.width, c.height);
        Plat::HeadlessSetOrientation(c.orientation);
        Plat::FrameBufferInfo info;
        ASSERT_TRUE(Plat::OpenFrameBuffer(&info));
        EXPECT_EQ(info.width, c.orientation & 5 ? 240 : c.width); // the panel stays 240 x 320
        EXPECT_EQ(info.height, c.orientation & 5 ? 320 : c.height);
        const std::vector<uint8_t> before = Plat::HeadlessFrameBytes();
        int left = 0, top = 0, right = 0, bottom = 0;
        EXPECT_FALSE(Plat::HeadlessShownChange(before, &left, &top, &right, &bottom));
        uint8_t* base = Plat::BeginDraw();
        uint16_t white = 0xFFFF;
        std::memcpy(base + c.panelY * info.yPitch + c.panelX * info.xPitch, &white, 2);
        Plat::EndDraw();
        EXPECT_EQ(Plat::HeadlessPixel(c.panelX, c.panelY), 0xFFFF);
        // The change as a shot shows it.
        ASSERT_TRUE(Plat::HeadlessShownChange(before, &left, &top, &right, &bottom));
        EXPECT_EQ((std::vector<int>{left, top, right, bottom}), (std::vector<int>{10, 20, 10, 20}));
        EXPECT_EQ(Plat::HeadlessShownWidth(), c.width);
        EXPECT_EQ(Plat::HeadlessShownHeight(), c.height);
        EXPECT_EQ(Plat::HeadlessShownPixel(10, 20), 0xFFFF);
        EXPECT_EQ(Plat::HeadlessShownPixel(20, 10), 0);
    }

    TestSupport::TempDir dir;
    std::string file = dir.File("s.png");
    Plat::HeadlessRunScript(Parse("shot " + file + "\nshot " + dir.File("missing/s.png") + "\n"), GiveUp);
    Frames(1);
    std::string png = dir.Read("s.png");
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1A\n", 8));
    EXPECT_EQ(png.substr(16, 8), std::string("\0\0\x01\x40\0\0\0\xF0", 8)); // 320 x 240, as shown
    EXPECT_EQ(Plat::HeadlessFailedShots(), 1);
}

TEST_F(HeadlessScript, MirroredPanelHasNegativePitches)
{
    Plat::HeadlessSetMirror(true, true);
    Plat::HeadlessSetPixelFormat(Plat::kPixel555);
    Plat::FrameBufferInfo info;
    ASSERT_TRUE(Plat::OpenFrameBuffer(&info));
    EXPECT_EQ(info.format, Plat::kPixel555);
    EXPECT_EQ(info.xPitch, -2);
    EXPECT_EQ(info.yPitch, -480);
    const std::vector<uint8_t> before = Plat::HeadlessFrameBytes();
    uint8_t* base = Plat::BeginDraw();
    uint16_t v = 0x1234;
    std::memcpy(base + 319 * info.yPitch + 239 * info.xPitch, &v, 2); // the block's first bytes
    EXPECT_EQ(Plat::HeadlessPixel(239, 319), 0x1234);
    int left = 0, top = 0, right = 0, bottom = 0;
    ASSERT_TRUE(Plat::HeadlessShownChange(before, &left, &top, &right, &bottom));
    EXPECT_EQ((std::vector<int>{left, top, right, bottom}), (std::vector<int>{239, 319, 239, 319}));
}

} // namespace
