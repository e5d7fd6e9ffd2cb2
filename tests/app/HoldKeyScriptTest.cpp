// The action key held in a script of the headless program: its key-downs repeat as the
// desktop's do, so a second or more of it quits the program at once; half a second does not,
// nor do the repeats that come before the second is up.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/HeadlessRun.h"
#include "tests/support/ShownWindows.h"
#include "tests/support/TestPack.h"

TEST(HoldKeyScript, ActionHeldForASecondQuits)
{
    struct Case {
        int frames; // 50 ms each
        bool quits;
    };
    for (const Case c : {Case{10, false}, Case{16, false}, Case{22, true}, Case{40, true}}) {
        SCOPED_TRACE(c.frames);
        TestSupport::TempDir data, work;
        ASSERT_TRUE(TestSupport::CopyBuiltPacks(data));
        // The key held on the main menu; past the hold, a shot that only a program still
        // running writes.
        const std::string script = "frames 5\nshot " + work.File("menu.png") + "\nhold action\nframes " +
                                   std::to_string(c.frames) + "\nrelease action\nframes 5\nshot " +
                                   work.File("late.png") + "\n";
        EXPECT_EQ(TestSupport::RunHeadless(data, work, script), 0) << work.Read("err.txt");
        EXPECT_EQ(work.Read("out.txt").find("box:"), std::string::npos) << work.Read("out.txt");
        const TestSupport::ShownWindows menu = TestSupport::ReadShownWindows(work.File("menu.png"));
        EXPECT_TRUE(menu.OnTop("/Main/MainMenu")) << menu.listing;
        EXPECT_EQ(work.Read("late.png").empty(), c.quits);
        if (!c.quits) {
            const TestSupport::ShownWindows late = TestSupport::ReadShownWindows(work.File("late.png"));
            EXPECT_TRUE(late.OnTop("/Main/MainMenu")) << "a short hold left the menu: " << late.listing;
        }
    }
}
