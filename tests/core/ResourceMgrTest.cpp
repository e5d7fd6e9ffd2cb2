/*
 * Tests for CResourceMgr over pack files that PackBuilder writes into a temporary data directory.
 * Each test writes its packs, calls Init to mount them, queries through paths and tags, and ends
 * with Done, which TearDown repeats. The tests cover which pack wins a name (the greater key, with
 * ties going to the later file), pack-scoped ":name" paths, name matching in plain and scrambled
 * packs, merged directory listings, the current-directory stack, mappings, size limits, start-up
 * logging and the refusal of damaged packs. The fixture holds core globals and LogOff through
 * KeptGlobal helpers.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/Core.h"
#include "core/DataBlock.h"
#include "core/Log.h"
#include "core/PackFormat.h"
#include "core/ResourceMgr.h"
#include "core/StringList.h"
#include "tests/support/KeptGlobal.h"
#include "tests/support/TempDir.h"
#include "tools/PackBuilder.h"

namespace {

using Items = std::vector<PackBuilder::Item>;

// Build failures are reported as test failures carrying PackBuilder's error text. The bytes are
// still returned, so the caller writes whatever was built.
std::vector<uint8_t> MakePack(const Items& items, uint32_t key = 0, bool scrambled = false)
{
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(PackBuilder::Build(items, {key, scrambled}, bytes, error)) << error;
    return bytes;
}

class ResourceMgrTest : public ::testing::Test {
    TestSupport::KeptCoreGlobals m_keptCore;
    TestSupport::KeptGlobal<uint8_t> m_logOff{LogOff};

protected:
    void SetUp() override
    {
        // Pending engine errors are drained here because a pending error makes Init fail, as the
        // last start-up test shows.
        dir.UseAsDataDir();
        while (PopEngineError() != 0) {
        }
    }
    // Tests often call Done themselves before this runs, so Done is called twice in those tests.
    void TearDown() override { CResourceMgr::Done(); }

    void Write(const std::string& file, const std::vector<uint8_t>& bytes) const
    {
        dir.Write(file, std::string(bytes.begin(), bytes.end()));
    }
    void Pack(const std::string& file, const Items& items, uint32_t key = 0, bool scrambled = false) const
    {
        Write(file, MakePack(items, key, scrambled));
    }

    // The resource's text, or "<none>".
    static std::string Text(const char* path, ResourceTag tag = kTagText)
    {
        const uint8_t* data = nullptr;
        uint16_t size = 0;
        // FindData reports the size in 16 bits, so the text returned here is cut the same way.
        if (!CResourceMgr::FindData(path, tag, data, size))
            return "<none>";
        return std::string(reinterpret_cast<const char*>(data), size);
    }

    // Tag 0 lists entries of any tag, and the prefix filters names.
    static std::vector<std::string> List(const char* path, const char* prefix = "", ResourceTag tag = 0)
    {
        CStringList out;
        CResourceMgr::ListDir(path, prefix, tag, out);
        std::vector<std::string> names;
        for (int32_t i = 0; i < out.GetCount(); ++i)
            names.push_back(out.GetAt(i).GetText());
        return names;
    }

    TestSupport::TempDir dir;
};

TEST_F(ResourceMgrTest, GreatestKeyWinsAndEqualKeysGoToTheLaterFile)
{
    struct Case {
        uint32_t keyA, keyB, keyC;
        const char* winner;
    };
    const Case cases[] = {
        {1, 5, 5, "c"}, // equal keys: the later file name
        {5, 5, 1, "b"},
        {9, 1, 5, "a"}, // the key decides, not the file order
        {0, 0, 0, "c"},
        {0xFFFFFFFFu, 0x80000000u, 1, "a"}, // keys compare unsigned
    };
    // Each pass rewrites all three packs and mounts them again, so no case sees the state left by
    // the one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.winner);
        Pack("a.pak", {{"Rules/map.trtd", "a"}, {"Only/a.txt", "only a"}}, c.keyA);
        Pack("b.pak", {{"Rules/map.trtd", "b"}, {"Only/b.txt", "only b"}}, c.keyB);
        Pack("c.pak", {{"Rules/map.trtd", "c"}, {"Only/c.txt", "only c"}}, c.keyC);
        ASSERT_TRUE(CResourceMgr::Init());
        EXPECT_EQ(Text("/Rules/map", kTagGameData), c.winner);
        // With no current directory set, a relative path starts at the root.
        EXPECT_EQ(Text("Rules/map", kTagGameData), c.winner); // relative to the root
        // Every pack's own paths stay reachable through the chain.
        EXPECT_EQ(Text("/Only/a"), "only a");
        EXPECT_EQ(Text("/Only/b"), "only b");
        EXPECT_EQ(Text("/Only/c"), "only c");
        CResourceMgr::Done();
    }
}

TEST_F(ResourceMgrTest, PackPathsSearchThatPackAndThePacksChainedBehindIt)
{
    Pack("base.pak", {{"Rules/map.trtd", "base"}, {"base.txt", "base only"}}, 1);
    Pack("mod.pak", {{"Rules/map.trtd", "mod"}, {"mod.txt", "mod only"}}, 2);
    ASSERT_TRUE(CResourceMgr::Init());

    // Going by these assertions, a search from :base reaches mod's Rules/map and returns it
    // because mod's key is greater. A search from :mod never reaches base's files.
    EXPECT_EQ(Text(":mod/Rules/map", kTagGameData), "mod");
    EXPECT_EQ(Text(":MOD/mod"), "mod only"); // mount names ignore case
    EXPECT_EQ(Text(":mod/base"), "<none>");  // the root pack is not behind mod
    EXPECT_EQ(Text(":base/Rules/map", kTagGameData), "mod");
    EXPECT_EQ(Text(":base/base"), "base only");
    EXPECT_EQ(Text(":nothing/base"), "<none>");

    // A pack name alone is the pack's root, whatever the tag.
    ResourceNode root = CResourceMgr::Resolve(":mod", kTagImage);
    ASSERT_TRUE(root.IsValid());
    EXPECT_EQ(root.index, -1);
    EXPECT_EQ(root.mount->name, "mod");
    EXPECT_TRUE(CResourceMgr::Resolve(":mod/", kTagText).IsValid());
    EXPECT_FALSE(CResourceMgr::Resolve(":nothing", kTagDirectory).IsValid());
}

TEST_F(ResourceMgrTest, NamesMatchByTheCaseRulesOfPlainAndScrambledPacks)
{
    const Items items = {
        {"Images/Logo.img", "logo"},
        {"Images/abcdefghijklmnop.txt", "sixteen"}, // 16 bytes: stored without a terminator
        {"Images/abcdefghijklmno.txt", "fifteen"},
    };
    // Both pack formats must give the same lookups, so every assertion runs once per format.
    for (bool scrambled : {false, true}) {
        SCOPED_TRACE(scrambled ? "scrambled" : "plain");
        Pack("p.pak", items, 0, scrambled);
        ASSERT_TRUE(CResourceMgr::Init());
        EXPECT_EQ(Text("/Images/Logo", kTagImage), "logo");
        EXPECT_EQ(Text("/IMAGES/logo", kTagImage), "logo");
        EXPECT_EQ(Text("/iMaGeS/LOGO", kTagImage), "logo");
        EXPECT_EQ(Text("/Images/Logo", kTagText), "<none>");
        EXPECT_EQ(Text("/Images/abcdefghijklmnop"), "sixteen");
        EXPECT_EQ(Text("/Images/ABCDEFGHIJKLMNOP"), "sixteen");
        // Names compare over 16 bytes: a longer lookup name matches on its first 16.
        EXPECT_EQ(Text("/Images/abcdefghijklmnopq"), "sixteen");
        EXPECT_EQ(Text("/Images/abcdefghijklmno"), "fifteen");
        EXPECT_EQ(Text("/Images/abcdefghijklmn"), "<none>");
        EXPECT_EQ(List("/Images", "", kTagText),
                  (std::vector<std::string>{"abcdefghijklmno", "abcdefghijklmnop"}));
        // Listings give the name as stored: scrambled packs store lower case.
        EXPECT_EQ(List("/Images", "", kTagImage), std::vector<std::string>{scrambled ? "logo" : "Logo"});
        CResourceMgr::Done();
    }
}

TEST_F(ResourceMgrTest, OneNameWithThreeTagsInOneFolder)
{
    // Three entries share the name mission in the same folder and differ only by tag: data, text,
    // and directory (the folder holding preview).
    Pack("p.pak", {{"Scen/mission.dat", "data"}, {"Scen/mission.txt", "text"}, {"Scen/mission/preview.img", "pic"}});
    ASSERT_TRUE(CResourceMgr::Init());
    EXPECT_EQ(Text("/Scen/mission", kTagData), "data");
    EXPECT_EQ(Text("/Scen/mission", kTagText), "text");
    EXPECT_EQ(Text("/Scen/mission/preview", kTagImage), "pic");
    ResourceNode folder = CResourceMgr::Resolve("/Scen/mission", kTagDirectory);
    ASSERT_TRUE(folder.IsValid());
    EXPECT_EQ(CResourceMgr::EntryTag(folder), kTagDirectory);
    EXPECT_EQ(CResourceMgr::EntryName(folder), "mission");
    // A folder has no bytes to hand out.
    EXPECT_EQ(Text("/Scen/mission", kTagDirectory), "<none>");
    // The folder lists mission only once, even though three entries carry that name.
    EXPECT_EQ(List("/Scen"), std::vector<std::string>{"mission"});
}

TEST_F(ResourceMgrTest, ListDirMergesThePacksEachNameOnceWithFilters)
{
    Pack("a.pak", {{"Units/archer.trtd", ""}, {"Units/Knight.trtd", ""}, {"Units/knight.img", ""}, {"Empty/", ""}}, 1);
    Pack("b.pak", {{"Units/ARCHER.trtd", ""}, {"Units/pikeman.trtd", ""}}, 2);
    Pack("c.pak", {{"Units/zealot.trtd", ""}, {"Units/Kobold.txt", ""}}, 3);
    ASSERT_TRUE(CResourceMgr::Init());

    // Highest precedence first in stored order, then the names not listed yet.
    EXPECT_EQ(List("/Units"), (std::vector<std::string>{"Kobold", "zealot", "ARCHER", "pikeman", "Knight"}));
    EXPECT_EQ(List("/Units/"), List("/Units"));
    EXPECT_EQ(List("/Units", "k"), (std::vector<std::string>{"Kobold", "Knight"}));
    EXPECT_EQ(List("/Units", "", kTagImage), std::vector<std::string>{"knight"});
    EXPECT_EQ(List("/Units", "KN", kTagGameData), std::vector<std::string>{"Knight"});
    EXPECT_EQ(List("/Units", "x"), std::vector<std::string>{});

    CStringList out;
    // ListDir's result tracks whether the list ends up non-empty. An empty or missing folder adds
    // nothing and returns false, but once "knight" is already in the list, both calls return true.
    // Knight is not added a second time, so the count stays 1.
    EXPECT_FALSE(CResourceMgr::ListDir("/Empty", "", 0, out));
    EXPECT_FALSE(CResourceMgr::ListDir("/Missing", "", 0, out));
    out.Append("knight"); // names already in the list count and are not repeated
    EXPECT_TRUE(CResourceMgr::ListDir("/Empty", "", 0, out));
    EXPECT_TRUE(CResourceMgr::ListDir("/Units", "kn", 0, out));
    EXPECT_EQ(out.GetCount(), 1);

    // The top of the tree lists every pack's top-level names.
    EXPECT_EQ(List(""), (std::vector<std::string>{"Units", "Empty"}));
}

TEST_F(ResourceMgrTest, CurrentDirectoryAcrossPacksAndItsStack)
{
    Pack("a.pak", {{"UI/a.txt", "a"}, {"UI/both.txt", "from a"}, {"Rules/r.txt", "r"}}, 1);
    Pack("b.pak", {{"UI/b.txt", "b"}, {"UI/both.txt", "from b"}}, 2);
    ASSERT_TRUE(CResourceMgr::Init());

    // The trailing slash is dropped from the stored name. Resolve, however, does not accept "/UI/"
    // for a directory.
    EXPECT_TRUE(CResourceMgr::SetCurrentDir("/UI/"));
    EXPECT_EQ(CResourceMgr::GetCurrentDir(), "/UI");
    EXPECT_FALSE(CResourceMgr::Resolve("/UI/", kTagDirectory).IsValid());
    EXPECT_EQ(Text("a"), "a");
    EXPECT_EQ(Text("b"), "b");
    // Both packs have UI/both, and b's key is greater.
    EXPECT_EQ(Text("both"), "from b");

    ASSERT_TRUE(CResourceMgr::PushCurrentDir());
    EXPECT_FALSE(CResourceMgr::SetCurrentDir("/Nowhere"));
    // After the failed change, GetCurrentDir still reports /UI, but relative lookups find nothing
    // until the pop.
    EXPECT_EQ(Text("a"), "<none>"); // a failed change leaves no current directory
    EXPECT_EQ(CResourceMgr::GetCurrentDir(), "/UI");
    EXPECT_TRUE(CResourceMgr::PopCurrentDir());
    EXPECT_EQ(Text("a"), "a");

    // Nested brackets restore in reverse order.
    ASSERT_TRUE(CResourceMgr::PushCurrentDir());
    ASSERT_TRUE(CResourceMgr::SetCurrentDir("/Rules"));
    ASSERT_TRUE(CResourceMgr::PushCurrentDir());
    // The empty name makes the root current, so a relative path runs from the top of the tree.
    ASSERT_TRUE(CResourceMgr::SetCurrentDir(""));
    EXPECT_EQ(Text("Rules/r"), "r");
    EXPECT_TRUE(CResourceMgr::PopCurrentDir());
    EXPECT_EQ(Text("r"), "r");
    EXPECT_TRUE(CResourceMgr::PopCurrentDir());
    EXPECT_EQ(Text("both"), "from b");

    // A relative change goes from the current directory.
    ASSERT_TRUE(CResourceMgr::PushCurrentDir());
    ASSERT_TRUE(CResourceMgr::SetCurrentDir(""));
    // From the root, "Rules/" resolves to /Rules. A second "Rules" would mean /Rules/Rules, which
    // does not exist. After that failure nothing is current, so even "UI" cannot be resolved.
    EXPECT_TRUE(CResourceMgr::SetCurrentDir("Rules/"));
    EXPECT_EQ(CResourceMgr::GetCurrentDir(), "/Rules");
    EXPECT_EQ(Text("r"), "r");
    EXPECT_FALSE(CResourceMgr::SetCurrentDir("Rules"));
    EXPECT_FALSE(CResourceMgr::SetCurrentDir("UI")); // nothing is current after a failure
    EXPECT_TRUE(CResourceMgr::PopCurrentDir());
    EXPECT_EQ(CResourceMgr::GetCurrentDir(), "/UI");

    // 15 saved names at most; a pop with nothing saved is refused.
    EXPECT_FALSE(CResourceMgr::PopCurrentDir());
    // kDirStackDepth pushes succeed and one more is refused. Popping the same number restores /UI,
    // and a further pop is refused.
    for (int i = 0; i < CResourceMgr::kDirStackDepth; ++i)
        EXPECT_TRUE(CResourceMgr::PushCurrentDir());
    EXPECT_FALSE(CResourceMgr::PushCurrentDir());
    for (int i = 0; i < CResourceMgr::kDirStackDepth; ++i)
        EXPECT_TRUE(CResourceMgr::PopCurrentDir());
    EXPECT_FALSE(CResourceMgr::PopCurrentDir());
    EXPECT_EQ(CResourceMgr::GetCurrentDir(), "/UI");
}

TEST_F(ResourceMgrTest, MappingsPutADirectoryInFrontAndNeverCloseACycle)
{
    Pack("a.pak", {{"Main/MainMenu.uit", "root menu"}, {"Main/Other.uit", "root other"},
                   {"UI/240x320/Main/MainMenu.uit", "small menu"}}, 1);
    Pack("b.pak", {{"b.txt", "b"}}, 2);
    ASSERT_TRUE(CResourceMgr::Init());
    // Mapping the root to /UI/240x320 puts that folder in front of the root. MainMenu is found
    // there, while Other falls through to a's Main and b's files stay reachable.
    ASSERT_TRUE(CResourceMgr::AddMapping("", "/UI/240x320"));
    EXPECT_EQ(Text("/Main/MainMenu", kTagUIStrings), "small menu");
    EXPECT_EQ(Text("/Main/Other", kTagUIStrings), "root other");
    EXPECT_EQ(Text("/b"), "b");

    // A mapping is refused if it maps a directory to itself, names a missing target, or would
    // close a cycle between the root and its chain. After the refusals, lookups still work as
    // before.
    EXPECT_FALSE(CResourceMgr::AddMapping("/Main", "/Main"));
    EXPECT_FALSE(CResourceMgr::AddMapping("/Main", "/Missing"));
    EXPECT_FALSE(CResourceMgr::AddMapping(":b", ""));           // b is in the root's chain
    EXPECT_FALSE(CResourceMgr::AddMapping("/UI/240x320", ":a")); // :a is the root
    EXPECT_EQ(Text("/b"), "b");
}

TEST_F(ResourceMgrTest, PackNamesDifferingOnlyInCaseMountOnce)
{
    Pack("Base.pak", {{"x.txt", "upper"}}, 1);
    Pack("base.pak", {{"x.txt", "lower"}}, 2);
    // LogInit makes the log file exist, so the refusal can be read from trvlog.sav afterwards.
    ASSERT_TRUE(LogInit());
    ASSERT_TRUE(CResourceMgr::Init());
    // Base.pak stays mounted even though base.pak has the greater key, and the mount name :BASE
    // matches it without regard to case.
    EXPECT_EQ(Text("/x"), "upper");
    EXPECT_EQ(Text(":BASE/x"), "upper");
    EXPECT_NE(dir.Read("trvlog.sav").find("base.pak refused"), std::string::npos);
}

TEST_F(ResourceMgrTest, FindDataCutsTheSizeTo16BitsFindBlockDoesNot)
{
    std::string big(65536 + 7, 'x');
    Pack("p.pak", {{"big.img", big}, {"small.dat", "12345"}});
    ASSERT_TRUE(CResourceMgr::Init());
    const uint8_t* data = nullptr;
    uint16_t size = 0;
    // The blob is 65543 bytes, and 65543 mod 65536 is 7, so FindData reports 7. FindBlock reports
    // the full total at the same address.
    ASSERT_TRUE(CResourceMgr::FindData("/big", kTagImage, data, size));
    EXPECT_EQ(size, 7);
    CDataBlock block;
    ASSERT_TRUE(CResourceMgr::FindBlock("/big", kTagImage, block));
    EXPECT_EQ(block.GetTotal(), big.size());
    EXPECT_EQ(block.GetPtr(), data);
    ASSERT_TRUE(CResourceMgr::FindData("small", kTagData, data, size));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), size), "12345");
    // FindBlock needs the right tag, and the root has no data for FindData.
    EXPECT_FALSE(CResourceMgr::FindBlock("/small", kTagImage, block));
    EXPECT_FALSE(CResourceMgr::FindData("", kTagDirectory, data, size)); // the root
}

TEST_F(ResourceMgrTest, StartUpLogsEachPackAndFailsWithoutAValidOne)
{
    ASSERT_TRUE(LogInit());
    // An empty data folder has no pack to mount, so Init fails.
    EXPECT_FALSE(CResourceMgr::Init()); // empty folder
    CResourceMgr::Done();

    std::vector<uint8_t> other = MakePack({{"x.txt", "x"}});
    other[4] = 'X'; // correct first magic, another second one
    Write("other.pak", other);
    dir.Write("short.pak", "TRVL");
    // Neither the file with the altered byte nor the four-byte file mounts, so Init fails again.
    EXPECT_FALSE(CResourceMgr::Init());
    CResourceMgr::Done();

    Pack("good.pak", {{"x.txt", "x"}});
    // LogInit runs again so that the log read below holds only this start-up.
    ASSERT_TRUE(LogInit());
    ASSERT_TRUE(CResourceMgr::Init());
    EXPECT_EQ(Text("/x"), "x");
    EXPECT_EQ(Text(":other"), "<none>");
    const std::string log = dir.Read("trvlog.sav");
    const std::string& d = dir.Path();
    // The log must match exactly, so other.pak and short.pak appear only as found, never as opened
    // or refused. The directory path already ends with a separator.
    const std::string expected = "RESOURCE_MGR: Initializing resource loader...\r\n"
                                 "RESOURCE_MGR: Initializing generic manager...\r\n"
                                 "RESOURCE_MGR: Opening resource files...\r\n"
                                 "\tRESOURCE_MGR: Found file " + d + "good.pak\r\n"
                                 "\tRESOURCE_MGR: " + d + "good.pak opened\r\n"
                                 "\tRESOURCE_MGR: Found file " + d + "other.pak\r\n"
                                 "\tRESOURCE_MGR: Found file " + d + "short.pak\r\n"
                                 "RESOURCE_MGR: Adding mapping entries...\r\n";
    EXPECT_EQ(log, expected);
}

TEST_F(ResourceMgrTest, PendingEngineErrorFailsStartUp)
{
    Pack("good.pak", {{"x.txt", "x"}});
    // A single pending error is enough to make Init fail even though a valid pack is present.
    PushEngineError(3);
    EXPECT_FALSE(CResourceMgr::Init());
}

// Offsets inside the fixture: entries from 16, 30 bytes each.
size_t EntryField(int index, size_t field) { return PackFormat::kHeaderSize + size_t(index) * PackFormat::kEntrySize + field; }

TEST_F(ResourceMgrTest, DamagedPacksAreRefusedAndTheOthersMounted)
{
    // Entries in order: 0 "A/" (span 3), 1 "A/B/" (span 2), 2 "A/B/f.txt", 3 "g.txt".
    const std::vector<uint8_t> valid = MakePack({{"A/B/f.txt", "ffff"}, {"g.txt", "gg"}});
    // These asserts pin the layout that the damage cases below rely on, so a change in
    // PackBuilder's output fails here rather than in a misleading case.
    ASSERT_EQ(PackFormat::ReadU16(&valid[EntryField(0, PackFormat::kSpanOffset)]), 3);
    ASSERT_EQ(PackFormat::ReadU16(&valid[EntryField(1, PackFormat::kSpanOffset)]), 2);

    struct Case {
        const char* what;
        const char* reason;
        void (*damage)(std::vector<uint8_t>&);
    };
    // The entry count is the 32-bit value at byte 12. uint32(-5) and 0x7FFFFFFF both ask for more
    // entries than the file holds, while 0x80000000 is refused by the range check instead. g.txt's
    // two data bytes come last, so a size of 3 runs one byte past the end.
    const Case cases[] = {
        {"cut inside the header", "header is cut short", [](std::vector<uint8_t>& p) { p.resize(14); }},
        {"entry table past the end", "entry table runs past",
         [](std::vector<uint8_t>& p) { PackFormat::WriteU32(&p[12], uint32_t(-5)); }},
        {"huge entry count", "entry table runs past",
         [](std::vector<uint8_t>& p) { PackFormat::WriteU32(&p[12], 0x7FFFFFFF); }},
        {"smallest entry count", "entry count out of range",
         [](std::vector<uint8_t>& p) { PackFormat::WriteU32(&p[12], 0x80000000u); }},
        {"data offset past the end", "data runs past",
         [](std::vector<uint8_t>& p) { PackFormat::WriteU32(&p[EntryField(2, PackFormat::kDataOffset)], uint32_t(p.size())); }},
        {"data size past the end", "data runs past",
         [](std::vector<uint8_t>& p) { PackFormat::WriteU32(&p[EntryField(3, PackFormat::kSizeOffset)], 3); }},
        {"offset and size wrapping", "data runs past",
         [](std::vector<uint8_t>& p) {
             // 0xFFFFFFF0 + 0x20 is 0x100000010, which wraps to 0x10 in 32 bits, so the bounds
             // check must not be fooled by the small wrapped sum.
             PackFormat::WriteU32(&p[EntryField(3, PackFormat::kDataOffset)], 0xFFFFFFF0u);
             PackFormat::WriteU32(&p[EntryField(3, PackFormat::kSizeOffset)], 0x20);
         }},
        {"span 0", "span", [](std::vector<uint8_t>& p) { PackFormat::WriteU16(&p[EntryField(1, PackFormat::kSpanOffset)], 0); }},
        {"span past its parent", "span",
         [](std::vector<uint8_t>& p) { PackFormat::WriteU16(&p[EntryField(1, PackFormat::kSpanOffset)], 3); }},
        {"span past the table", "span",
         [](std::vector<uint8_t>& p) { PackFormat::WriteU16(&p[EntryField(0, PackFormat::kSpanOffset)], 9); }},
        {"first entry nested", "depths", [](std::vector<uint8_t>& p) { p[EntryField(0, PackFormat::kDepthOffset)] = 1; }},
        {"depth jumping two levels", "depths", [](std::vector<uint8_t>& p) { p[EntryField(2, PackFormat::kDepthOffset)] = 3; }},
        {"entry under a file", "depths", [](std::vector<uint8_t>& p) { p[EntryField(3, PackFormat::kDepthOffset)] = 3; }},
        {"sub-tree ending early", "depths", [](std::vector<uint8_t>& p) { p[EntryField(2, PackFormat::kDepthOffset)] = 1; }},
    };
    // Span and depth damage works as follows: entry 0's span of 3 covers indexes 1..3, so entry 1
    // with a span of 3 would reach index 4. A span of 9 passes the four-entry table. The depth
    // cases break nesting: a first entry at depth 1, a jump of two levels, a child under g.txt, or
    // f.txt leaving A/B early.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> damaged = valid;
        c.damage(damaged);
        Write("bad.pak", damaged);
        ASSERT_TRUE(LogInit());
        EXPECT_FALSE(CResourceMgr::Init()); // the only pack
        CResourceMgr::Done();
        EXPECT_NE(dir.Read("trvlog.sav").find(dir.Path() + "bad.pak refused: "), std::string::npos);
        EXPECT_NE(dir.Read("trvlog.sav").find(c.reason), std::string::npos);

        // bad.pak is still in the folder here, so the damaged pack is refused while good.pak
        // mounts beside it.
        Pack("good.pak", {{"g.txt", "good"}});
        ASSERT_TRUE(CResourceMgr::Init());
        EXPECT_EQ(Text("/g"), "good");
        EXPECT_EQ(Text("/A/B/f"), "<none>");
        EXPECT_FALSE(CResourceMgr::Resolve(":bad", kTagDirectory).IsValid());
        CResourceMgr::Done();
        // good.pak is removed so that the next case again finds bad.pak as the only pack.
        std::filesystem::remove(dir.File("good.pak"));
    }
}

TEST_F(ResourceMgrTest, ScrambledPackStoresNoPlainNamesOrTags)
{
    std::vector<uint8_t> bytes = MakePack({{"Rules/map.trtd", "m"}}, 7, true);
    // The positive count marks the scrambled format, and the two entries are Rules/ and map.
    EXPECT_EQ(PackFormat::ReadU32(&bytes[12]), 2u); // scrambled: a positive count
    std::string all(bytes.begin(), bytes.end());
    // Neither the folder name nor the tag text appears in the bytes, even in lower case.
    EXPECT_EQ(all.find("rules"), std::string::npos);
    EXPECT_EQ(all.find("trtd"), std::string::npos);
    Write("s.pak", bytes);
    ASSERT_TRUE(CResourceMgr::Init());
    // Lookups still match without regard to case, and the listing shows the lower-case name the
    // pack stores.
    EXPECT_EQ(Text("/RULES/Map", kTagGameData), "m");
    EXPECT_EQ(List("/"), std::vector<std::string>{"rules"});
}

} // namespace
