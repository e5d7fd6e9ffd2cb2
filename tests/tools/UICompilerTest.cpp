// The UI description compiler: the text form into the string pool and the node table, its
// refusals, its command and its step in the pack build.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/PackFormat.h"
#include "tests/support/Paths.h"
#include "tests/support/TempDir.h"
#include "tools/PackBuilder.h"
#include "tools/UICompiler.h"

namespace {

// Builds a byte string from small integers, one byte each.
std::string Bytes(std::initializer_list<int> bytes)
{
    std::string s;
    for (int b : bytes)
        s.push_back(char(b));
    return s;
}

// Compiles under the file name t.ui and marks the running test failed, without stopping it, if the
// compiler refuses.
UICompiler::Output Compile(const std::string& text)
{
    UICompiler::Output out;
    std::string error;
    EXPECT_TRUE(UICompiler::Compile(text, "t.ui", out, error)) << error;
    return out;
}

// One record of the table: subtree, depth, name offset and values.
struct Record {
    // The number of records in this node's subtree, the node itself included, so a leaf has 1.
    uint16_t subtree;
    uint8_t depth;
    // The offset of the node name in the string pool.
    uint16_t name;
    // Each value is 16 bits: either a number or the pool offset of a string.
    std::vector<uint16_t> values;
    bool operator==(const Record&) const = default;
};

// Parses a node table: a 16-bit record count, then records of 6 bytes plus 2 per value. Each
// record holds the subtree at +0, depth at +2, value count at +3, name offset at +4 and values
// from +6. The final check that the walk ends at the table's size catches stray or missing bytes.
std::vector<Record> Records(const std::string& table)
{
    auto p = reinterpret_cast<const uint8_t*>(table.data());
    std::vector<Record> out;
    size_t at = 2;
    for (uint16_t i = 0; i < PackFormat::ReadU16(p); ++i) {
        Record r{PackFormat::ReadU16(p + at), p[at + 2], PackFormat::ReadU16(p + at + 4), {}};
        for (int k = 0; k < p[at + 3]; ++k)
            r.values.push_back(PackFormat::ReadU16(p + at + 6 + 2 * k));
        out.push_back(r);
        at += 6 + 2 * size_t(p[at + 3]);
    }
    EXPECT_EQ(at, table.size());
    return out;
}

TEST(UICompiler, WorkedExampleByteForByte)
{
    // Main sits at pool offset 1 and MessageWnd at 6. The 22-byte table is 2 bytes of count, 6 for
    // Main with no values, and 14 for MessageWnd with four values.
    UICompiler::Output out = Compile("Main()\n\tMessageWnd(70, 120, 150, 50)\n");
    EXPECT_EQ(out.pool, std::string("\0Main\0MessageWnd\0", 17));
    EXPECT_EQ(out.table, Bytes({0x02, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x04, 0x06, 0x00,
                                0x46, 0x00, 0x78, 0x00, 0x96, 0x00, 0x32, 0x00}));
}

TEST(UICompiler, SharesStringsAndKeepsBytes)
{
    // Names and values share one pool; "" is offset 0; escapes and 8-bit bytes go in as written.
    UICompiler::Output out = Compile("// a comment\r\n"
                                     "Btn(\"Btn\", \"\", \"a\\\\b\\n\\r\\t\\\"\", \"\xE9t\xE9\")\r\n"
                                     "\r\n"
                                     "\t// indented comment\n"
                                     "Btn( \"Btn\" ,\t0 )\n");
    // The empty string is at 0, Btn at 1, the escaped string at 5 (seven bytes and a zero), and
    // the 8-bit string at 13; the second Btn is not stored again.
    EXPECT_EQ(out.pool, std::string("\0Btn\0a\\b\n\r\t\"\0\xE9t\xE9\0", 17));
    std::vector<Record> r = Records(out.table);
    ASSERT_EQ(r.size(), 2u);
    // Btn as a name and Btn as a value share offset 1. The comments, the blank line and the CR LF
    // ends add no records.
    EXPECT_EQ(r[0], (Record{1, 0, 1, {1, 0, 5, 13}}));
    // Blanks and a tab around values are ignored, and a bare 0 is a number, not a string.
    EXPECT_EQ(r[1], (Record{1, 0, 1, {1, 0}}));
}

// A line break escape is one byte where it is written, however it is surrounded and whatever
// the source's line ends; an escaped backslash before "n" or "r" is no line break.
TEST(UICompiler, LineBreakEscapesStayWhereTheyStand)
{
    const struct {
        const char* source; // between the quotes
        std::string bytes;
    } cases[] = {
        {R"(\nab)", "\nab"},
        {R"(\rab)", "\rab"},
        {R"(a\nb)", "a\nb"},
        {R"(a\rb)", "a\rb"},
        {R"(ab\n)", "ab\n"},
        {R"(ab\r)", "ab\r"},
        {R"(\n)", "\n"},
        {R"(\r)", "\r"},
        {R"(\r\n)", "\r\n"},
        {R"(\n\r)", "\n\r"},
        {R"(\r\nmid\n\rend\r\n)", "\r\nmid\n\rend\r\n"},
        {R"(\t\n\"\r\\)", "\t\n\"\r\\"},
        {R"(\\\n\\\r\"\n\t\r\t)", "\\\n\\\r\"\n\t\r\t"},
        {R"(\\n\\r)", "\\n\\r"},
    };
    for (const auto& c : cases)
        for (const char* end : {"\n", "\r\n", ""}) {
            // The trace names the line end in use: CR LF, LF, or none, where the second line is
            // also the last.
            SCOPED_TRACE(std::string(c.source) + (*end == '\r' ? " CR LF" : *end ? " LF" : " last line"));
            // The string alone and beside a number, so that what follows the quote varies too;
            // the second line ends the text.
            const std::string quoted = std::string("\"") + c.source + "\"";
            const UICompiler::Output out =
                Compile("A(" + quoted + ")" + (*end ? end : "\n") + "B(" + quoted + ", 1)" + end);
            const std::vector<Record> r = Records(out.table);
            ASSERT_EQ(r.size(), 2u);
            ASSERT_EQ(r[0].values.size(), 1u);
            // Equal strings share one pool offset, so B's first value must equal A's only value.
            ASSERT_EQ(r[1].values, (std::vector<uint16_t>{r[0].values[0], 1}));
            const size_t at = r[0].values[0];
            // At that offset the pool must hold the expected bytes and then a terminating zero.
            ASSERT_LE(at + c.bytes.size() + 1, out.pool.size());
            for (size_t i = 0; i < c.bytes.size(); ++i)
                EXPECT_EQ(int(uint8_t(out.pool[at + i])), int(uint8_t(c.bytes[i]))) << "byte " << i;
            EXPECT_EQ(out.pool[at + c.bytes.size()], '\0') << "the text runs on";
        }
}

TEST(UICompiler, NumbersInSixteenBits)
{
    // Negative numbers are stored in two's complement: -1 gives 65535, -5 gives 65531 and -32768
    // gives 32768.
    std::vector<Record> r = Records(Compile("N(0, -1, -5, -32768, 32767, 65535, 007)").table);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].values, (std::vector<uint16_t>{0, 65535, 65531, 32768, 32767, 65535, 7}));
}

TEST(UICompiler, SubtreeSizesAndDepthsInPreOrder)
{
    // Depth is the number of leading tabs. A holds B, C, D and E, so its subtree is 5, and B holds
    // C and D, so its subtree is 3. A name without parentheses is a node with no values.
    std::vector<Record> r = Records(Compile("A\n"
                                            "\tB()\n"
                                            "\t\tC\n"
                                            "\t\t\tD\n"
                                            "\tE\n"
                                            "F\n"
                                            "\tG\n")
                                        .table);
    std::vector<std::pair<int, int>> shape; // subtree, depth
    for (const Record& rec : r)
        shape.push_back({rec.subtree, rec.depth});
    EXPECT_EQ(shape, (std::vector<std::pair<int, int>>{{5, 0}, {3, 1}, {2, 2}, {1, 3}, {1, 1}, {2, 0}, {1, 1}}));
}

TEST(UICompiler, EmptyTextGivesAnEmptyTable)
{
    UICompiler::Output out = Compile("// nothing\n\n");
    // The pool still holds the empty string's zero byte, and the table holds only a count of 0.
    EXPECT_EQ(out.pool, std::string(1, '\0'));
    EXPECT_EQ(out.table, std::string(2, '\0'));
}

TEST(UICompiler, RefusalsNameTheLine)
{
    // 256 values, one more than the byte that stores a record's value count can hold.
    std::string values256 = "N(";
    for (int i = 0; i < 256; ++i)
        values256 += i ? ",1" : "1";
    values256 += ")";
    struct Case {
        std::string text;
        const char* error;
    } cases[] = {
        {"A(bare)", "t.ui:1: unknown value \"bare\""},
        {"A(\"open)", "t.ui:1: string not closed"},
        {"A(\"a\\x\")", "t.ui:1: bad escape \"\\x\""},
        {"A(65536)", "t.ui:1: number 65536 out of range"},
        {"A(-32769)", "t.ui:1: number -32769 out of range"},
        {"A(12ab)", "t.ui:1: bad number \"12ab\""},
        {"A(1 2)", "t.ui:1: \",\" or \")\" expected after value 1"},
        {"A(1,)", "t.ui:1: unknown value \")\""},
        {"A(1", "t.ui:1: missing \")\""},
        {"A() x", "t.ui:1: text after \")\""},
        {"A-b", "t.ui:1: bad character '-' in the node name"},
        {"(1)", "t.ui:1: a node name"},
        {"A\n  B", "t.ui:2: blanks in the indentation"},
        {"A\n\t B", "t.ui:2: blanks in the indentation"},
        {"\tA", "t.ui:1: the first node is indented"},
        {"// c\n\nA\n\t\tB", "t.ui:4: indented more than one level"},
        {values256, "t.ui:1: more than 255 values"},
    };
    // Each refusal must start with the file name and line, and must leave both outputs empty.
    for (const Case& c : cases) {
        UICompiler::Output out;
        std::string error;
        EXPECT_FALSE(UICompiler::Compile(c.text, "t.ui", out, error)) << c.text;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " -> " << error;
        EXPECT_TRUE(out.pool.empty() && out.table.empty());
    }
}

TEST(UICompiler, RefusesWhatPassesTheSixteenBitLimits)
{
    std::string error;
    UICompiler::Output out;
    // The node limit is met while reading, before the table's size is known.
    std::string nodes;
    // The 16-bit count holds at most 65535 nodes, so the message names the line of the 65536th.
    for (int i = 0; i < 65536; ++i)
        nodes += "N\n";
    EXPECT_FALSE(UICompiler::Compile(nodes, "t.ui", out, error));
    EXPECT_EQ(error, "t.ui:65536: more than 65535 nodes");

    // 11000 records of 6 bytes pass the table's 65535 bytes.
    std::string big;
    // 11000 six-byte records plus the 2-byte count make 66002 bytes. This limit is met only after
    // reading, so the message has no line number.
    for (int i = 0; i < 11000; ++i)
        big += "N\n";
    EXPECT_FALSE(UICompiler::Compile(big, "t.ui", out, error));
    EXPECT_EQ(error.rfind("t.ui: the node table would pass 65535 bytes", 0), 0u) << error;

    // Distinct strings of 1000 bytes: the 66th passes the pool's limit.
    std::string strings;
    for (int i = 0; i < 70; ++i)
        strings += "S(\"" + std::string(996, 'x') + std::to_string(1000 + i) + "\")\n";
    EXPECT_FALSE(UICompiler::Compile(strings, "t.ui", out, error));
    EXPECT_EQ(error, "t.ui:66: the string pool would pass 65535 bytes");
}

TEST(UICompiler, PackBuildTurnsADescriptionIntoBothResources)
{
    TestSupport::TempDir src, out;
    std::filesystem::create_directories(src.File("UI"));
    // A .ui file in the source folder is compiled during the build.
    src.Write("UI/240x320.ui", "Main()\n\tMessageWnd(70, 120, 150, 50)\n");
    std::string error;
    ASSERT_TRUE(PackBuilder::BuildFromDir(src.Path(), out.File("t.pak"), {}, error)) << error;
    const std::string pack = out.Read("t.pak");
    // Both resources named "240x320" in "UI", the pair's bytes among the data.
    std::string name = "240x320";
    // The padded name followed by the tag's first bytes finds each entry in the plain directory,
    // where the stored tag begins with the type's letters.
    name.resize(PackFormat::kNameSize, '\0'); // then the tag
    EXPECT_NE(pack.find(name + "uib"), std::string::npos);
    EXPECT_NE(pack.find(name + "uit"), std::string::npos);
    // The compiled pool appears among the pack's data.
    EXPECT_NE(pack.find(std::string("\0Main\0MessageWnd\0", 17)), std::string::npos);

    src.Write("UI/bad.ui", "Main(x)\n");
    EXPECT_FALSE(PackBuilder::BuildFromDir(src.Path(), out.File("t.pak"), {}, error));
    // A compile failure names the path relative to the source folder and the line, then gives the
    // full compiler message.
    EXPECT_EQ(error, "UI/bad.ui:1: unknown value \"x\" (a number or a string in double quotes expected)");
}

TEST(UICompiler, CommandWritesThePairOrExplains)
{
    TestSupport::TempDir dir;
    // Runs the tool with the input and an output base path, sending standard error to errors.txt;
    // it returns the exit code, or -1 on a signal.
    auto run = [&](const std::string& text) {
        dir.Write("in.ui", text);
        const std::string command = TestSupport::BinDir() + "/tarnvale-ui " + dir.File("in.ui") + " " +
                                    dir.File("out") + " 2>" + dir.File("errors.txt");
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    ASSERT_EQ(run("Main()\n\tMessageWnd(70, 120, 150, 50)\n"), 0) << dir.Read("errors.txt");
    // From the base path, the tool writes out.uit with the pool and out.uib with the 22-byte table
    // from the worked example.
    EXPECT_EQ(dir.Read("out.uit"), std::string("\0Main\0MessageWnd\0", 17));
    EXPECT_EQ(dir.Read("out.uib").size(), 22u);
    // Any non-zero exit counts as refusal, with the file and line message on standard error.
    EXPECT_NE(run("Main\n\t\tX\n"), 0);
    EXPECT_NE(dir.Read("errors.txt").find("in.ui:2: indented more than one level"), std::string::npos);
}

} // namespace
