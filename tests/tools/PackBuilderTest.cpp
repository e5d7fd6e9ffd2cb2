/*
 * Covers the pack builder, which turns named items, or the files of a source folder, into one
 * pack. A pack is a header with magic, version and a signed entry count, then a directory of
 * fixed-size entries laid out as a pre-order tree, then each file's bytes in directory order.
 * Entries reads the directory back so the tests can check names, tags, depths, folder spans and
 * offsets. A pack is either plain or scrambled, and the two differ in the sign of the count and in
 * how names and tags are stored. A refusal leaves an empty vector or no file, and its message
 * starts with the path at fault.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/PackFormat.h"
#include "tests/support/TempDir.h"
#include "tools/PackBuilder.h"

namespace {

using Items = std::vector<PackBuilder::Item>;

// One directory entry, as Entries decodes it.
struct Entry {
    std::string name;
    uint32_t tag;
    uint32_t offset, size;
    uint16_t span;
    uint8_t depth;
};

// Decodes every directory entry. When scrambled, each name byte is XORed with the 8-byte key
// cycled by position, and the tag is XORed with the mask. A name stops at the first zero byte or
// at kNameSize. The pack must be long enough to hold its header and directory.
std::vector<Entry> Entries(const std::vector<uint8_t>& pack, bool scrambled)
{
    int32_t stored = int32_t(PackFormat::ReadU32(&pack[12]));
    // A plain pack stores the count negated and a scrambled one stores it as is, so the magnitude
    // is the entry count either way.
    int32_t count = stored < 0 ? -stored : stored;
    std::vector<Entry> out;
    for (int32_t i = 0; i < count; ++i) {
        // Entries start right after the header, one every kEntrySize bytes.
        const uint8_t* e = &pack[PackFormat::kHeaderSize + size_t(i) * PackFormat::kEntrySize];
        Entry entry;
        for (size_t k = 0; k < PackFormat::kNameSize && e[k]; ++k)
            entry.name += char(scrambled ? e[k] ^ PackFormat::kNameKey[k % 8] : e[k]);
        entry.tag = PackFormat::ReadU32(e + 16) ^ (scrambled ? PackFormat::kTagMask : 0);
        entry.offset = PackFormat::ReadU32(e + 20);
        entry.size = PackFormat::ReadU32(e + 24);
        entry.span = PackFormat::ReadU16(e + 26);
        entry.depth = e[28];
        out.push_back(entry);
    }
    return out;
}

// The tag that marks a folder entry.
constexpr uint32_t kDir = 0x002E2E2E;

TEST(PackBuilderTest, LaysOutHeaderTreeAndData)
{
    std::vector<uint8_t> pack;
    std::string error;
    // The items are given out of order. A trailing slash with empty bytes makes an empty folder,
    // and the folder UI comes only from the paths under it.
    ASSERT_TRUE(PackBuilder::Build({{"UI/240x320.uit", "T"}, {"UI/240x320/Main.uib", "BB"}, {"UI/240x320.uib", "B"},
                                    {"Empty/", ""}, {"top.trtd", "top"}},
                                   {0x01020304, false}, pack, error))
        << error;
    ASSERT_EQ(std::string(pack.begin(), pack.begin() + 8), "TRVLRSRC");
    EXPECT_EQ(PackFormat::ReadU32(&pack[8]), 0x01020304u);
    EXPECT_EQ(int32_t(PackFormat::ReadU32(&pack[12])), -7); // plain: negative count

    std::vector<Entry> e = Entries(pack, false);
    ASSERT_EQ(e.size(), 7u);
    // Siblings sorted by name, then by tag; a folder's sub-tree follows it.
    const struct {
        const char* name;
        uint32_t tag;
        uint8_t depth;
        uint16_t span; // folders only
    } expected[] = {
        {"Empty", kDir, 0, 1},        {"top", 0x64747274, 0, 0},    {"UI", kDir, 0, 5},
        {"240x320", kDir, 1, 2},      {"Main", 0x00626975, 2, 0},   {"240x320", 0x00626975, 1, 0},
        {"240x320", 0x00746975, 1, 0},
    };
    for (size_t i = 0; i < e.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(e[i].name, expected[i].name);
        EXPECT_EQ(e[i].tag, expected[i].tag);
        EXPECT_EQ(e[i].depth, expected[i].depth);
        if (e[i].tag == kDir) {
            EXPECT_EQ(e[i].span, expected[i].span);
        }
    }
    // Data follows the directory, in entry order.
    uint32_t offset = uint32_t(PackFormat::kHeaderSize + 7 * PackFormat::kEntrySize);
    std::string data;
    for (const Entry& x : e) {
        if (x.tag == kDir)
            continue;
        EXPECT_EQ(x.offset, offset);
        offset += x.size;
        data += std::string(pack.begin() + x.offset, pack.begin() + x.offset + x.size);
    }
    // The data reads top, then Main's BB, then the two 240x320 files by tag, B before T; this is
    // directory order, not item order.
    EXPECT_EQ(data, "topBBBT");
    // The last file ends exactly at the end of the pack.
    EXPECT_EQ(offset, pack.size());
}

TEST(PackBuilderTest, ScrambledPacksStoreLowerCaseNamesAndMaskedTags)
{
    std::vector<uint8_t> pack;
    std::string error;
    // Version 0 with scrambling: one file in one folder gives two entries, folder first.
    ASSERT_TRUE(PackBuilder::Build({{"Rules/Map.trtd", "m"}}, {0, true}, pack, error)) << error;
    EXPECT_EQ(int32_t(PackFormat::ReadU32(&pack[12])), 2);
    std::vector<Entry> e = Entries(pack, true);
    ASSERT_EQ(e.size(), 2u);
    // Names are stored lower-cased in a scrambled pack.
    EXPECT_EQ(e[0].name, "rules");
    EXPECT_EQ(e[0].tag, kDir);
    EXPECT_EQ(e[1].name, "map");
    EXPECT_EQ(e[1].tag, 0x64747274u);
    // Padding after the name stays zero.
    EXPECT_EQ(pack[PackFormat::kHeaderSize + 5], 0);
    // Every key byte is at least 0x80 and scrambled names are 7-bit ASCII, so no name byte XORs to
    // zero and Entries never cuts a scrambled name short.
    for (uint8_t b : PackFormat::kNameKey)
        EXPECT_GE(b, 0x80);
}

TEST(PackBuilderTest, RefusesWhatTheReaderCouldNotServe)
{
    // One byte over the 65535 that txt and trtd resources may hold.
    const std::string big(65536, 'x');
    // The cases cover names over 16 bytes, including a folder, which the message names with its
    // slash; 8-bit names when scrambled; oversize txt and trtd files; unknown or missing
    // extensions; empty names; and same-type siblings whose names differ only in case, reported at
    // the later one. The last case shows the clash check is not limited to neighbours in sorted
    // order.
    const struct {
        Items items;
        bool scrambled;
        const char* message; // must name the file
    } cases[] = {
        {{{"Rules/abcdefghijklmnopq.txt", ""}}, false, "Rules/abcdefghijklmnopq.txt: name \"abcdefghijklmnopq\" is longer than 16 bytes"},
        {{{"abcdefghijklmnopq/x.txt", ""}}, false, "abcdefghijklmnopq/: name"},
        {{{"Caf\xE9.txt", ""}}, true, "Caf\xE9.txt: name \"Caf\xE9\" has a character outside 7-bit ASCII"},
        {{{"big.txt", big}}, false, "big.txt: 65536 bytes; a \"txt\" resource must be at most 65535 bytes"},
        {{{"big.trtd", big}}, false, "big.trtd: 65536 bytes"},
        {{{"map.bmp", ""}}, false, "map.bmp: unknown resource type (extension \"bmp\")"},
        {{{"README", ""}}, false, "README: unknown resource type"},
        {{{".txt", ""}}, false, ".txt: empty resource name"},
        {{{"a/Map.txt", ""}, {"a/map.txt", ""}}, false, "a/map.txt: same name and type as a/Map.txt"},
        {{{"A/x.txt", ""}, {"a/y.txt", ""}}, false, "a/: same name and type as A/"},
        // Another type of the same name between them does not hide the clash.
        {{{"b/Map.txt", ""}, {"b/map.img", ""}, {"b/map.txt", ""}}, false, "b/map.txt: same name and type as b/Map.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // The vector starts non-empty so the test proves that a refusal clears it.
        std::vector<uint8_t> pack{1, 2, 3};
        std::string error;
        EXPECT_FALSE(PackBuilder::Build(c.items, {0, c.scrambled}, pack, error));
        // Messages are compared by prefix, so the text after the given part may vary.
        EXPECT_EQ(error.substr(0, std::string(c.message).size()), c.message);
        EXPECT_TRUE(pack.empty());
    }

    // What is refused above is fine elsewhere: 16-byte names, 8-bit names in a plain pack,
    // big images, animations and sounds, one name with several tags.
    std::vector<uint8_t> pack;
    std::string error;
    // The 8-bit name passes with default options {}, so the default does not scramble.
    EXPECT_TRUE(PackBuilder::Build({{"abcdefghijklmnop.txt", ""}, {"Caf\xE9.txt", ""}, {"big.img", big},
                                    {"big.ani", big}, {"big.wav", big}, {"big.txt", "small"}},
                                   {}, pack, error))
        << error;
}

TEST(PackBuilderTest, BuildsFromAFolderAndLeavesNoFileOnRefusal)
{
    TestSupport::TempDir dir;
    std::filesystem::create_directories(dir.File("src/Scen/Mission001"));
    std::filesystem::create_directories(dir.File("src/Empty"));
    dir.Write("src/Scen/Mission001/mission.dat", "D");
    dir.Write("src/Scen/Mission001/mission.txt", "T");
    std::string error;
    // Builds a plain pack with version 3 from the source folder, empty folder included.
    ASSERT_TRUE(PackBuilder::BuildFromDir(dir.File("src"), dir.File("out.pak"), {3, false}, error)) << error;
    std::string bytes = dir.Read("out.pak");
    std::vector<Entry> e = Entries(std::vector<uint8_t>(bytes.begin(), bytes.end()), false);
    // The five entries are Empty, Scen, Mission001 and the two mission files; Scen's span of 4
    // covers itself and the three entries below it.
    ASSERT_EQ(e.size(), 5u);
    EXPECT_EQ(e[0].name, "Empty");
    EXPECT_EQ(e[1].name, "Scen");
    EXPECT_EQ(e[1].span, 4);
    EXPECT_EQ(e[3].name, "mission");
    EXPECT_EQ(e[4].name, "mission");
    // mission.dat and mission.txt become two entries with the same name, told apart by tag.
    EXPECT_NE(e[3].tag, e[4].tag);

    dir.Write("src/Scen/notes.doc", "x");
    EXPECT_FALSE(PackBuilder::BuildFromDir(dir.File("src"), dir.File("bad.pak"), {}, error));
    // The message gives the path relative to the source folder, with forward slashes.
    EXPECT_EQ(error, "Scen/notes.doc: unknown resource type (extension \"doc\")");
    EXPECT_FALSE(std::filesystem::exists(dir.File("bad.pak")));
    // Neither the pack nor a .tmp beside it remains after the refusal.
    EXPECT_FALSE(std::filesystem::exists(dir.File("bad.pak.tmp")));
    // A source folder that does not exist is also refused.
    EXPECT_FALSE(PackBuilder::BuildFromDir(dir.File("missing"), dir.File("bad.pak"), {}, error));
}

} // namespace
