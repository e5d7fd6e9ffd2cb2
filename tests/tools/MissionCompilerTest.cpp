// The mission compiler as its users run it: a description of the sample mission becomes
// exactly the sample's world stream and text, and descriptions that do not hold together
// are refused with the line at fault.

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/wait.h>
#include <string>
#include <vector>

#include "tests/support/Paths.h"
#include "tests/support/TempDir.h"

namespace {

const char kSample[] = "// The sample mission.\n"
                       "title Test Mission\n"
                       "resources gold metl ston\n"
                       "units Archer\n"
                       "player 0\n"
                       "  name Player One\n"
                       "  capital 0\n"
                       "  skills 2 2 2\n"
                       "  army 10\n"
                       "  treasury 100 0 0\n"
                       "province 0\n"
                       "  name Northmarch\n"
                       "  owner 0\n"
                       "  income 5 1 1\n"
                       "  castle 100\n"
                       "  rect 0 0 99 99\n"
                       "  castlepoint 50 50\n"
                       "  armypoint 40 60   # where its army stands\n"
                       "  garrison 5\n"
                       "  neighbours 1\n"
                       "province 1\n"
                       "  name Southfield\n"
                       "  owner none\n"
                       "  income 3 0 0\n"
                       "  rect 100 0 199 99\n"
                       "  castlepoint 150 50\n"
                       "  armypoint 140 60\n"
                       "  neighbours 0\n";

// Each test gets its own temporary folder, so output from one test never reaches another; within
// one test, every Run shares the folder.
class MissionCompilerTest : public ::testing::Test {
protected:
    // Runs the command; its exit code, with its messages in `errors`.
    int Run(const std::string& description, std::string& errors)
    {
        // The input is rewritten on each call, so a loop over refused variants reuses one input
        // path.
        m_dir.Write("mission.mis", description);
        // The arguments are, in order, the input, the world stream and the text output, and
        // standard error goes to errors.txt so the test can search the messages.
        const std::string command = TestSupport::BinDir() + "/tarnvale-mission " + m_dir.File("mission.mis") +
                                    " " + m_dir.File("out/mission.dat") + " " + m_dir.File("out/mission.txt") +
                                    " 2>" + m_dir.File("errors.txt");
        // On POSIX, std::system returns a wait status, not the exit code itself.
        const int status = std::system(command.c_str());
        errors = m_dir.Read("errors.txt");
        // A compiler killed by a signal gives -1, which never equals the 0 or 1 that the tests
        // expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    TestSupport::TempDir m_dir;
};

} // namespace

TEST_F(MissionCompilerTest, SampleDescriptionGivesTheSampleWorld)
{
    std::string errors;
    // 0 is success; on failure, the compiler's messages are printed with the assertion.
    ASSERT_EQ(Run(kSample, errors), 0) << errors;
    // All 110 bytes of the stream are compared, so any change to the layout of the world stream
    // must change this table too.
    const std::vector<uint8_t> expected = {
        0x00, 0x00, 0x00, 0x00, 0x03, 0x67, 0x6f, 0x6c, 0x64, 0x03, 0x6d, 0x65, 0x74, 0x6c, 0x03, 0x73, 0x74, 0x6f,
        0x6e, 0x03, 0x01, 0x01, 0x00, 0x00, 0x02, 0x02, 0x02, 0x00, 0x00, 0x0a, 0x00, 0x00, 0x00, 0x41, 0x72, 0x63,
        0x68, 0x65, 0x72, 0x00, 0x64, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02,
        0x05, 0x01, 0x01, 0x00, 0x01, 0x00, 0x00, 0x64, 0x00, 0x00, 0x00, 0x00, 0x63, 0x00, 0x63, 0x00, 0x32, 0x00,
        0x32, 0x00, 0x28, 0x00, 0x3c, 0x00, 0x01, 0x05, 0x00, 0x00, 0x00, 0x01, 0x01, 0x03, 0x00, 0x00, 0xff, 0x00,
        0x64, 0x00, 0x00, 0x00, 0xc7, 0x00, 0x63, 0x00, 0x96, 0x00, 0x32, 0x00, 0x8c, 0x00, 0x3c, 0x00, 0x00, 0x01,
        0x00, 0x00};
    const std::string dat = m_dir.Read("out/mission.dat");
    EXPECT_EQ(std::vector<uint8_t>(dat.begin(), dat.end()), expected);
    // The text output is the title, then the player name, then each province name, with every
    // line, the last included, ended by CR LF.
    EXPECT_EQ(m_dir.Read("out/mission.txt"), "Test Mission\r\nPlayer One\r\nNorthmarch\r\nSouthfield\r\n");
}

TEST_F(MissionCompilerTest, ConditionAndExtraRecordsGoOutAsTheirKindsCarryThem)
{
    std::string description = kSample;
    // A condition's first field is its kind, and the kind fixes what follows. Under condition1,
    // kind 3 takes five bytes. Under condition2, kind 2 takes one 16-bit value, so 4660 is stored
    // low byte first as 0x34, 0x12.
    const std::string records = "condition1 3 1 2 3 4 5\n"  // a byte per resource, then two
                                "condition2 2 4660\n"       // a 16-bit value
                                "extra 300 1 9 7 8 9\n";    // a player byte, then the resources
    // The records go just before the first player statement, so the players and provinces keep
    // their sample order.
    description.insert(description.find("player 0"), records);
    std::string errors;
    ASSERT_EQ(Run(description, errors), 0) << errors;
    const std::string dat = m_dir.Read("out/mission.dat");
    // The sample's stream is 110 bytes, and the three conditions and one extra add 13 more.
    ASSERT_EQ(dat.size(), 110u + 6 + 7); // conditions 3 -> 9 bytes, extras 1 -> 8
    // In this stream the conditions section starts at byte 50.
    const std::vector<uint8_t> conditions(dat.begin() + 50, dat.begin() + 50 + 9);
    EXPECT_EQ(conditions, (std::vector<uint8_t>{3, 1, 2, 3, 4, 5, 2, 0x34, 0x12}));
    // The extra record ends the stream, and its 300 is stored as the 16-bit pair 0x2C, 0x01.
    const std::vector<uint8_t> extras(dat.end() - 8, dat.end());
    EXPECT_EQ(extras, (std::vector<uint8_t>{1, 0x2C, 0x01, 9, 1, 7, 8, 9}));

    // Nothing is cut to fit a field or filled in for a value left out.
    const struct {
        std::string line;
        std::string message;
    } refused[] = {
        {"condition1 3 1 2 3\n", "condition kind 3 carries 5 values"},
        {"condition1 0 300\n", "a condition byte is from 0 to 255"},
        {"condition1 260 1\n", "a condition kind is a byte"},
        {"condition2 1 300\n", "condition kind 1 carries a byte"},
        {"condition2 0 5\n", "carry one value, the others none"},
        {"condition2 2\n", "carry one value, the others none"},
        {"extra 1 0 9\n", "carries 4 bytes"},
        {"extra 1 256 9\n", "kind is a byte"},
        {"extra 1 2 300\n", "bytes are from 0 to 255"},
    };
    // Each refused line is tried alone on a fresh copy of the sample, so one refusal cannot hide
    // another.
    for (const auto& row : refused) {
        SCOPED_TRACE(row.line);
        std::string text = kSample;
        text.insert(text.find("player 0"), row.line);
        // Exit code 1 marks a refused description, distinct from 0 for success and -1 for a
        // signal.
        EXPECT_EQ(Run(text, errors), 1);
        EXPECT_NE(errors.find(row.message), std::string::npos) << errors;
    }
}

TEST_F(MissionCompilerTest, DescriptionsThatDoNotHoldTogetherAreRefused)
{
    const std::string sample = kSample;
    // Only the first match is replaced. If find returned npos, replace would throw
    // std::out_of_range, so every from string must occur in the sample.
    auto replace = [&sample](const std::string& from, const std::string& to) {
        std::string text = sample;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const struct {
        std::string description;
        std::string message;
    } table[] = {
        {replace("  neighbours 0\n", "\n"), "line 11: province 1 does not list this province"},
        {replace("  neighbours 1\n", "  neighbours 1 7\n"), "neighbour 7 is not another province"},
        {replace("  owner none\n", "  owner 3\n"), "line 21: the owner is not a player"},
        {replace("  owner none\n", "  owner none\n  garrison 4\n"), "without owner has no garrison"},
        {replace("  capital 0\n", "  capital 1\n"), "the capital is not owned by the player"},
        {replace("  army 10\n", "  army 10 4\n"), "one count per unit type"},
        {replace("  income 3 0 0\n", "  income 3 0 300\n"), "line 24: \"300\" is not a number from 0 to 255"},
        {replace("  skills 2 2 2\n", "  skills 0 0 2\n"), "cannot both be 0"},
        {replace("  skills 2 2 2\n", "  skills 2 48 2\n"), "\"48\" is not a number from 0 to 47"},
        {replace("province 1\n", "province 2\n"), "numbered 0, 1, 2"},
        {replace("title Test Mission\n", "tittle x\n"), "unknown statement \"tittle\""},
        {replace("title Test Mission\n", ""), "no title"},
        {replace("  name Southfield\n", ""), "the province has no name"},
        {replace("province 0\n", "player 1\n  name B\nplayer 2\n  name C\nplayer 3\n  name D\nplayer 4\n  name E\n"
                                  "player 5\n  name F\nplayer 6\n  name G\nprovince 0\n"),
         "line 21: at most six players"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.message);
        std::string errors;
        // Every row must be refused with exit code 1 and must carry its message somewhere in
        // standard error.
        EXPECT_EQ(Run(row.description, errors), 1);
        EXPECT_NE(errors.find(row.message), std::string::npos) << errors;
        // No stream file appears after a refusal; the folder belongs to this test alone, so an
        // earlier success cannot have left one.
        EXPECT_EQ(m_dir.Read("out/mission.dat"), ""); // nothing written
    }
}
