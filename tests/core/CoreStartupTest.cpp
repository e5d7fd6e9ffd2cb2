/*
 * Drives the program's startup, frame and shutdown path through the headless platform, and checks
 * the log file, error boxes, failure marker and call counts each path leaves behind. A marker file
 * left in the data directory turns logging on. Startup writes the marker as "Error" before
 * bringing the core up and removes it unless the core itself fails, so only a core failure leaves
 * it for the next run. The Spine fixture resets the headless platform and points the data
 * directory at a fresh temporary directory before each test, then shuts the core down and empties
 * its delegate slots afterwards. The frame tests post platform messages and then run CoreFrame or
 * CoreMainLoop by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Core.h"
#include "core/DeviceMgr.h"
#include "core/Display.h"
#include "core/Log.h"
#include "core/TaskMgr.h"
#include "platform/Platform.h"
#include "platform/headless/Headless.h"
#include "tests/support/ErrorBoxes.h"
#include "tests/support/KeptGlobal.h"
#include "tests/support/TempDir.h"

// The application shell as these tests play it: it can fail, and it records its calls.
namespace {
// Set by a test to make InitApplication report failure; SetUp clears it.
bool g_appFails = false;
// Call counts checked after WinMain; the failure tests expect DoneApplication to run even when
// InitApplication never did.
int g_appInits = 0;
int g_appDones = 0;
} // namespace

bool InitApplication()
{
    ++g_appInits;
    // The expected logs show this line one tab deeper than "MAIN: Initializing application...",
    // because it is written inside that step.
    LogWrite("MAIN", "Initializing CPathMgr...");
    return !g_appFails;
}

void DoneApplication() { ++g_appDones; }

namespace {

const char kMarkerFile[] = "trvInitTest.sav";
const char kLogFile[] = "trvlog.sav";

// Builds a log file's expected content, with each line ending in CR LF: {"a", "b"} gives
// "a\r\nb\r\n", and an empty list gives an empty string.
std::string Lines(const std::vector<std::string>& lines)
{
    std::string s;
    for (const std::string& l : lines)
        s += l + "\r\n";
    return s;
}

class Spine : public ::testing::Test {
    // Keeps the core's flags and error stack as they were, so a test that changes them does not
    // leak into the next.
    TestSupport::KeptCoreGlobals m_keptCore;

protected:
    void SetUp() override
    {
        Plat::HeadlessReset();
        dir.UseAsDataDir();
        g_appFails = false;
        g_appInits = g_appDones = 0;
    }
    void TearDown() override
    {
        // Shutdown runs first and the slots are emptied next; the platform is reset last, so the
        // next SetUp starts from a fresh headless state even after a failed startup.
        CoreShutdown();
        ReleaseCoreDelegates();
        Plat::HeadlessReset();
    }

    TestSupport::TempDir dir;
};

TEST_F(Spine, FirstRunLeavesNoMarkerAndAnEmptyLog)
{
    // Posted before WinMain so that its first frame takes the close request and the loop ends.
    Plat::HeadlessPost(Plat::kMsgClose);
    EXPECT_EQ(WinMain(nullptr), 0);
    EXPECT_FALSE(Plat::FileExists(dir.File(kMarkerFile).c_str()));
    // There was no marker, so logging stayed off and the log file is empty.
    EXPECT_EQ(dir.Read(kLogFile), "");
    EXPECT_TRUE(Plat::HeadlessBoxes().empty());
    EXPECT_EQ(g_appInits, 1);
    EXPECT_EQ(g_appDones, 1);
    EXPECT_EQ(Plat::TickCount(), 50u); // one frame took the close request
}

TEST_F(Spine, LeftoverMarkerTurnsTheLogOnWithItsNesting)
{
    dir.Write(kMarkerFile, "Error");
    Plat::HeadlessPost(Plat::kMsgClose);
    EXPECT_EQ(WinMain(nullptr), 0);
    EXPECT_EQ(TestSupport::ErrorBoxes(), std::vector<std::string>{"Previous load was failed. Log enabled, press 'OK' to continue."});
    EXPECT_EQ(dir.Read(kLogFile), Lines({
                                      "MAIN: Starting core...",
                                      "\tMAIN: Memory info: Free: 0; Max chunk: 0 ",
                                      "\tMAIN: Initializing CDeviceMgr...",
                                      "\tMAIN: CDeviceMgr initialization ok.",
                                      "\tMAIN: Initializing CTimeMgr...",
                                      "\tMAIN: CTimeMgr initialization ok.",
                                      "\tMAIN: Initializing CSoundMgr...",
                                      "\tMAIN: CSoundMgr initialization ok.",
                                      "\tMAIN: Initializing CTaskMgr...",
                                      "\tMAIN: CTaskMgr initialization ok.",
                                      "MAIN: Core initialized.",
                                      "MAIN: Initializing application...",
                                      "\tMAIN: Initializing CPathMgr...",
                                      "MAIN: Application initialization ok.",
                                      "MAIN: All main initialization complete.",
                                  }));
    // A successful startup removes the marker again.
    EXPECT_FALSE(Plat::FileExists(dir.File(kMarkerFile).c_str()));
}

TEST_F(Spine, MarkerHoldsErrorWhileTheCoreComesUp)
{
    // A failing core leaves the marker as it was written, so the next run logs.
    Plat::HeadlessRefuseWindow(true);
    EXPECT_FALSE(::CoreStartup());
    // The refused window stops the core after the marker was written and before it could be
    // removed.
    EXPECT_EQ(dir.Read(kMarkerFile), "Error");
    EXPECT_EQ(dir.Read(kLogFile), ""); // this run had no marker: logging was off
}

// A failing device manager (no window, or a display that cannot open) skips every later
// manager; shutdown still runs every Done step.
TEST_F(Spine, FailingDeviceManagerSkipsTheRest)
{
    // Both ways of failing the device manager run in one test, so each pass repeats the SetUp
    // steps itself and writes the marker again to turn the log on.
    for (bool noWindow : {true, false}) {
        SCOPED_TRACE(noWindow ? "no window" : "no frame buffer");
        Plat::HeadlessReset();
        dir.UseAsDataDir();
        g_appInits = g_appDones = 0;
        dir.Write(kMarkerFile, "Error");
        (noWindow ? Plat::HeadlessRefuseWindow : Plat::HeadlessRefuseFrameBuffer)(true);

        // WinMain still returns 0 after a core failure, having shown the second error box.
        EXPECT_EQ(WinMain(nullptr), 0);
        EXPECT_EQ(dir.Read(kLogFile), Lines({
                                          "MAIN: Starting core...",
                                          "\tMAIN: Memory info: Free: 0; Max chunk: 0 ",
                                          "\tMAIN: Initializing CDeviceMgr...",
                                          "\tMAIN: CDeviceMgr initialization failed.",
                                          "MAIN: Core initialization failed.",
                                      }));
        EXPECT_EQ(TestSupport::ErrorBoxes(), (std::vector<std::string>{"Previous load was failed. Log enabled, press 'OK' to continue.",
                                                        "Core initialization failed. See log file for details."}));
        // The core failed, so the marker stays for the next run.
        EXPECT_TRUE(Plat::FileExists(dir.File(kMarkerFile).c_str()));
        EXPECT_EQ(g_appInits, 0);
        // DoneApplication runs at shutdown even though startup never reached InitApplication.
        EXPECT_EQ(g_appDones, 1);
        EXPECT_EQ(g_display, nullptr);
        EXPECT_FALSE(Plat::HeadlessFrameBufferOpen());
        EXPECT_FALSE(Plat::HeadlessInputOpen());
        // Done must close the frame buffer and input and clear the display pointer and the ready
        // flag even though Init failed partway.
        EXPECT_EQ(CDeviceMgr::DeviceReady, 0);
    }
}

TEST_F(Spine, FailingApplicationStillRemovesTheMarkerAndShutsDown)
{
    dir.Write(kMarkerFile, "Error");
    g_appFails = true;
    // No close message is posted, so the test expects WinMain to return without entering the frame
    // loop once the application fails.
    EXPECT_EQ(WinMain(nullptr), 0);
    std::string log = dir.Read(kLogFile);
    EXPECT_NE(log.find("MAIN: Core initialized.\r\nMAIN: Initializing application...\r\n"
                       "\tMAIN: Initializing CPathMgr...\r\nMAIN: Application initialization failed.\r\n"),
              std::string::npos)
        << log;
    // Startup stops at the failed application, so the completion line is never written.
    EXPECT_EQ(log.find("All main initialization complete."), std::string::npos);
    EXPECT_EQ(TestSupport::ErrorBoxes().back(), "Application initialization failed. See log file for details.");
    // Unlike a core failure, a failed application still removes the marker.
    EXPECT_FALSE(Plat::FileExists(dir.File(kMarkerFile).c_str()));
    EXPECT_EQ(g_appDones, 1);
    EXPECT_EQ(g_display, nullptr);
}

// ---- Frames ----

int g_idleCalls = 0;
// Bound as the frame delegate; counts the frames that call it.
void CountIdle() { ++g_idleCalls; }

// Counts its Update calls; the test never registers it by hand and expects CoreFrame to update it
// once it exists.
struct CountingTask : CTask {
    int updates = 0;
    void Update() override { ++updates; }
};

TEST_F(Spine, InactiveFramesOnlyTakeMessagesAndSleep)
{
    ASSERT_TRUE(::CoreStartup());
    // Cleared after startup so that only the frames below are counted.
    g_idleCalls = 0;
    BindFuncDelegate(FrameDelegate, CountIdle);
    CountingTask task;
    CoreFrame(); // an active frame presents what is queued
    ASSERT_EQ(g_idleCalls, 1);
    ASSERT_EQ(task.updates, 1);

    // Three messages are queued: the first frame takes the deactivate, and the second takes the
    // key, which raises no idle call or update, leaving only the activate pending.
    Plat::HeadlessPost(Plat::kMsgDeactivate);
    Plat::HeadlessPost(Plat::kMsgKeyDown, Plat::kKeyUp);
    Plat::HeadlessPost(Plat::kMsgActivate);
    uint32_t start = Plat::TickCount();
    int presents = Plat::HeadlessPresents();
    CoreFrame(); // deactivates
    EXPECT_EQ(InactiveFlag, 1);
    CoreFrame(); // the key is still taken
    EXPECT_EQ(Plat::HeadlessPendingMessages(), 1);
    EXPECT_EQ(g_idleCalls, 1);
    EXPECT_EQ(task.updates, 1);
    // Each of the two inactive frames sleeps, adding 100 ticks between them.
    EXPECT_EQ(Plat::TickCount() - start, 100u);

    CoreFrame(); // activation: the whole screen is presented again, once
    EXPECT_EQ(InactiveFlag, 0);
    EXPECT_EQ(g_idleCalls, 2);
    EXPECT_EQ(task.updates, 2);
    EXPECT_EQ(Plat::HeadlessPresents(), presents + 1);
    // The activation repaint was presented, so no dirty rectangle remains.
    EXPECT_EQ(g_display->GetDirtyCount(), 0);
    CoreFrame();
    // Nothing new is dirty, so a further frame presents nothing.
    EXPECT_EQ(Plat::HeadlessPresents(), presents + 1);
}

// Handlers may run frames of their own (modal loops do): they take the next messages in
// order, and the outer loop carries on and ends on the quit request.
std::vector<uint32_t> g_keys;
// Records every key code; a PageUp runs two nested frames before the handler returns.
void NestingKeyHandler(uint32_t code)
{
    g_keys.push_back(code);
    if (code == kGameKeyPageUp) {
        CoreFrame();
        CoreFrame();
    }
}

TEST_F(Spine, FramesRunFromHandlersNestInsideTheLoop)
{
    ASSERT_TRUE(::CoreStartup());
    g_keys.clear();
    SignalConnection connection;
    KeySignal.ConnectFunc(NestingKeyHandler, connection);
    Plat::HeadlessPost(Plat::kMsgKeyDown, Plat::kKeyPageUp);
    Plat::HeadlessPost(Plat::kMsgKeyDown, Plat::kKeyPageUp);
    Plat::HeadlessPost(Plat::kMsgKeyDown, Plat::kKeyDown);
    Plat::HeadlessPost(Plat::kMsgKeyDown, Plat::kKeySelect);
    Plat::HeadlessPost(Plat::kMsgClose);
    Plat::HeadlessPost(Plat::kMsgKeyDown, Plat::kKeyPageDown);
    // Trace: the loop's frame takes PageUp 1, whose nested frames take PageUp 2 and then Close.
    // PageUp 2's own nested frames take Down and Select. The keys are therefore PageUp, PageUp,
    // Down, Action; QuitFlag is set, and the outer loop stops with PageDown left queued.
    CoreMainLoop();
    EXPECT_EQ(g_keys, (std::vector<uint32_t>{kGameKeyPageUp, kGameKeyPageUp, kGameKeyDown, kGameKeyAction}));
    EXPECT_EQ(QuitFlag, 1);
    EXPECT_EQ(Plat::HeadlessPendingMessages(), 1); // the loop stopped at the quit
}

// A CloseSignal listener: clearing the flag it is given refuses the close.
void Veto(uint8_t* allow) { *allow = 0; }

TEST_F(Spine, CloseRequestCanBeRefused)
{
    ASSERT_TRUE(::CoreStartup());
    {
        SignalConnection veto;
        CloseSignal.ConnectFunc(Veto, veto);
        Plat::HeadlessPost(Plat::kMsgClose);
        CoreFrame();
        EXPECT_EQ(QuitFlag, 0);
    }
    // The veto's connection ended with its scope, so this close is allowed.
    Plat::HeadlessPost(Plat::kMsgClose);
    CoreFrame();
    EXPECT_EQ(QuitFlag, 1);
}

} // namespace
