/*
 * Tests the log file "trvlog.sav" in the data folder. LogInit deletes the previous log and clears
 * LogNesting and LogOff, and the file is created only by the first line written. Each line is
 * indented by one tab per nesting level, written as "TAG: text" or just the text, and ended with
 * CR LF. LogDisable sets LogOff and lines are then dropped; a failed write drops the line but
 * leaves the log on.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/File.h"
#include "core/Log.h"
#include "platform/Platform.h"
#include "tests/support/KeptGlobal.h"
#include "tests/support/TempDir.h"

namespace {

class LogTest : public ::testing::Test {
    TestSupport::KeptGlobal<uint16_t> m_nesting{LogNesting};
    TestSupport::KeptGlobal<uint8_t> m_off{LogOff};

protected:
    void SetUp() override { dir.UseAsDataDir(); }
    // Leaves the log off after every test.
    void TearDown() override { LogDisable(); }

    TestSupport::TempDir dir;
};

} // namespace

TEST_F(LogTest, InitDeletesTheOldLog)
{
    dir.Write("trvlog.sav", "last run\r\n");
    ASSERT_TRUE(LogInit());
    // The old log is deleted and no new file exists until a line is written.
    EXPECT_FALSE(std::filesystem::exists(dir.File("trvlog.sav")));
    EXPECT_EQ(LogNesting, 0);
    EXPECT_EQ(LogOff, 0);
}

TEST_F(LogTest, LinesAreIndentedByNestingAndEndInCrLf)
{
    ASSERT_TRUE(LogInit());
    LogWrite("MAIN", "Starting core...");
    LogNesting = 2;
    // Nesting 2 gives two tabs. A line without a tag has no "TAG: " part.
    LogWrite(CString("deep"));
    LogNesting = 1;
    LogWrite("RESOURCE_MGR", CString("Found file x"));
    LogNesting = 0;
    // An empty line still writes CR LF.
    LogWrite(CString());
    EXPECT_EQ(dir.Read("trvlog.sav"),
              "MAIN: Starting core...\r\n"
              "\t\tdeep\r\n"
              "\tRESOURCE_MGR: Found file x\r\n"
              "\r\n");
    EXPECT_EQ(LogOff, 0);
}

TEST_F(LogTest, DisabledLogWritesNothingAndCreatesNoFile)
{
    ASSERT_TRUE(LogInit());
    LogDisable();
    EXPECT_EQ(LogOff, 1);
    LogWrite("MAIN", "dropped");
    EXPECT_FALSE(std::filesystem::exists(dir.File("trvlog.sav")));

    // Turned on again by the next start.
    ASSERT_TRUE(LogInit());
    LogWrite("MAIN", "kept");
    EXPECT_EQ(dir.Read("trvlog.sav"), "MAIN: kept\r\n");
}

TEST_F(LogTest, UnwritableLogDropsTheLineAndStaysOn)
{
    ASSERT_TRUE(LogInit());
    Plat::SetDataDirOverride((dir.Path() + "nothere/").c_str());
    // The data folder does not exist here. The line is lost, but LogOff stays 0, so the next line
    // can still be written.
    LogWrite("MAIN", "lost");
    EXPECT_EQ(LogOff, 0);
    dir.UseAsDataDir();
    LogWrite("MAIN", "next");
    EXPECT_EQ(dir.Read("trvlog.sav"), "MAIN: next\r\n");
}
