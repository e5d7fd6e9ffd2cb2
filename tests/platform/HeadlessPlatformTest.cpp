/*
 * Checks the headless virtual clock, the file calls against a real temporary folder, and how the
 * headless message queue merges pen moves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/headless/Headless.h"
#include "tests/support/TempDir.h"

TEST(HeadlessClock, SleepAdvancesVirtualTimeAndWraps)
{
    // 0xFFFFFFF0 plus 50 is 0x100000022; the tick count keeps the low 32 bits, 0x22, and 8 more
    // give 0x2A.
    Plat::HeadlessSetTicks(0xFFFFFFF0u);
    Plat::Sleep(50);
    EXPECT_EQ(Plat::TickCount(), 0x22u); // wrapped past 2^32
    Plat::HeadlessAdvance(8);
    EXPECT_EQ(Plat::TickCount(), 0x2Au);
}

TEST(PlatformFiles, ListsMatchingFilesCaseInsensitivelyInNameOrder)
{
    TestSupport::TempDir dir;
    // Only names ending in .pak, in any case, match; notes.txt and the bare word pak do not.
    for (const char* n : {"b.pak", "A.PAK", "c.Pak", "notes.txt", "pak"})
        dir.Write(n, "x");
    std::vector<std::string> names;
    int count = Plat::ListFiles(dir.Path().c_str(), ".pak",
        [](const char* name, void* ctx) { static_cast<std::vector<std::string>*>(ctx)->push_back(name); }, &names);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(names, (std::vector<std::string>{"A.PAK", "b.pak", "c.Pak"}));
    // A folder that does not exist gives -1, not a count of zero.
    EXPECT_EQ(Plat::ListFiles((dir.Path() + "missing").c_str(), ".pak", [](const char*, void*) {}, nullptr), -1);
}

TEST(PlatformFiles, RenameReplacesAndDeleteReports)
{
    TestSupport::TempDir dir;
    dir.Write("old", "old bytes");
    dir.Write("new", "new bytes");
    // The first path moves onto the second, replacing the file already there.
    EXPECT_TRUE(Plat::FileRename(dir.File("new").c_str(), dir.File("old").c_str()));
    EXPECT_EQ(dir.Read("old"), "new bytes");
    EXPECT_TRUE(Plat::FileDelete(dir.File("old").c_str()));
    // A second delete finds nothing and reports false.
    EXPECT_FALSE(Plat::FileDelete(dir.File("old").c_str()));
}

TEST(HeadlessQueue, MergesPenMovesToTheLatestPointOnly)
{
    Plat::HeadlessReset();
    Plat::HeadlessPost(Plat::kMsgPenDown, 1, 1);
    Plat::HeadlessPost(Plat::kMsgPenMove, 2, 2);
    // Two moves in a row keep only the later point, 3,4; the key between breaks the run, so the
    // move to 5,5 stays a message of its own.
    Plat::HeadlessPost(Plat::kMsgPenMove, 3, 4);
    Plat::HeadlessPost(Plat::kMsgKeyDown, Plat::kKeyUp);
    Plat::HeadlessPost(Plat::kMsgPenMove, 5, 5);
    Plat::HeadlessPost(Plat::kMsgPenUp, 5, 5);
    struct Expected {
        int kind, a, b;
    } expected[] = {{Plat::kMsgPenDown, 1, 1},
                    {Plat::kMsgPenMove, 3, 4},
                    {Plat::kMsgKeyDown, Plat::kKeyUp, 0},
                    {Plat::kMsgPenMove, 5, 5},
                    {Plat::kMsgPenUp, 5, 5}};
    // Six posts leave five messages.
    EXPECT_EQ(Plat::HeadlessPendingMessages(), 5);
    for (const Expected& e : expected) {
        Plat::Message m;
        ASSERT_TRUE(Plat::PeekMessage(&m));
        EXPECT_EQ(m.kind, e.kind);
        EXPECT_EQ(m.a, e.a);
        EXPECT_EQ(m.b, e.b);
    }
    Plat::Message m;
    EXPECT_FALSE(Plat::PeekMessage(&m));
}
