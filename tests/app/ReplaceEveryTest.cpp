// The scripts' folder written in place of "DIR": a folder whose own name holds "DIR" (as a
// random temporary name may) is written once, and the rewrite ends.

#include <gtest/gtest.h>

#include "tests/support/ReplaceEvery.h"

TEST(ReplaceEvery, AFolderWhoseNameHoldsTheMarkIsWrittenOnce)
{
    struct Case {
        const char* text;
        const char* from;
        const char* to;
        const char* expected;
    } cases[] = {
        {"shot DIR/a.png\nshot DIR/b.png\n", "DIR", "/tmp/x", "shot /tmp/x/a.png\nshot /tmp/x/b.png\n"},
        {"shot DIR/p1.png\n", "DIR/", "/tmp/tarnvale-HDIRuB/", "shot /tmp/tarnvale-HDIRuB/p1.png\n"},
        {"DIR DIR", "DIR", "DIRDIR", "DIRDIR DIRDIR"},
        {"DIRDIR", "DIR", "/DIR", "/DIR/DIR"},
        {"no mark", "DIR", "/tmp/DIR", "no mark"},
        {"DIR", "DIR", "", ""},
        {"DIR", "", "x", "DIR"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TestSupport::ReplaceEvery(c.text, c.from, c.to), c.expected) << c.text << " / " << c.to;
}
