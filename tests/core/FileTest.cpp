/*
 * Tests the file layer against a temporary data folder. File names get a ".sav" suffix inside the
 * data folder. Versioned files begin with a two-byte little-endian version word: reads refuse
 * versions below 6 and files shorter than the word, and creates write version 9. Whole-file writes
 * go through a ".tmp" file and must leave the old file intact whenever they fail. The tests also
 * cover the open modes, seek and tell with origins 0, 1 and 2, null handles, reading a file's
 * remaining body, and delete.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/File.h"
#include "platform/Platform.h"
#include "tests/support/KeptGlobal.h"
#include "tests/support/TempDir.h"

namespace {

class FileTest : public ::testing::Test {
    TestSupport::KeptDataDirOverride m_dataDir;

protected:
    // Every test works in its own temporary folder, which becomes the data folder.
    void SetUp() override { dir.UseAsDataDir(); }

    bool Exists(const std::string& name) const { return std::filesystem::exists(dir.File(name)); }

    TestSupport::TempDir dir;
};

} // namespace

TEST_F(FileTest, DataFolderIsTheOverrideOrBesideTheExecutable)
{
    EXPECT_TRUE(DataDir() == dir.Path().c_str());
    // FilePath appends ".sav" to the name inside the data folder.
    EXPECT_TRUE(FilePath("trvprefs") == (dir.Path() + "trvprefs.sav").c_str());

    // Without an override, InitDataDir falls back to the executable's folder plus "Data/".
    Plat::SetDataDirOverride(nullptr);
    ASSERT_TRUE(InitDataDir());
    std::string expected = std::string(Plat::ExecutableDir()) + "Data/";
    EXPECT_TRUE(DataDir() == expected.c_str()) << DataDir().GetText();
    EXPECT_TRUE(FilePath("trvlog") == (expected + "trvlog.sav").c_str());
}

TEST_F(FileTest, VersionedReadRefusesShortAndOldFiles)
{
    struct Case {
        std::string bytes;
        bool opens;
    } cases[] = {
        {std::string("\x05\x00", 2), false},
        {std::string("\x06\x00", 2) + "body", true},
        {std::string("\x09\x00", 2), true},
        {std::string("\x00\x01", 2), true}, // 256
        {std::string("\x09", 1), false},
        {"", false},
    };
    for (const Case& c : cases) {
        dir.Write("v.sav", c.bytes);
        FileHandle f = FileOpenVersioned("v", kFileRead);
        EXPECT_EQ(f != nullptr, c.opens) << testing::PrintToString(c.bytes);
        if (f) {
            // A versioned open leaves the position just past the version word.
            EXPECT_EQ(FileTell(f), 2);
            FileClose(f);
        }
    }
    EXPECT_EQ(FileOpenVersioned("missing", kFileRead), nullptr);
}

TEST_F(FileTest, VersionedCreateWritesNineAndUpdateIsRefused)
{
    FileHandle f = FileOpenVersioned("new", kFileCreate);
    ASSERT_NE(f, nullptr);
    // FileWrite takes item size, then count, and returns the number of whole items written.
    EXPECT_EQ(FileWrite("xy", 1, 2, f), 2u);
    EXPECT_TRUE(FileClose(f));
    // Create writes version 9 little-endian before the caller's bytes.
    EXPECT_EQ(dir.Read("new.sav"), std::string("\x09\x00xy", 4));

    // Update mode is refused for versioned files.
    EXPECT_EQ(FileOpenVersioned("new", kFileUpdate), nullptr);

    // Append adds to the end and writes no version word.
    f = FileOpenVersioned("new", kFileAppend);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(FileWrite("z", 1, 1, f), 1u);
    EXPECT_TRUE(FileClose(f));
    EXPECT_EQ(dir.Read("new.sav"), std::string("\x09\x00xyz", 5));
}

TEST_F(FileTest, ReadVersionOfMissingOrShortFileIsZero)
{
    // A missing file or a one-byte file reports version 0.
    EXPECT_EQ(FileReadVersion("missing"), 0);
    dir.Write("one.sav", "\x07");
    EXPECT_EQ(FileReadVersion("one"), 0);
    dir.Write("old.sav", std::string("\x05\x00", 2));
    // FileReadVersion only reports. Refusing old versions is left to FileOpenVersioned.
    EXPECT_EQ(FileReadVersion("old"), 5); // reported, not refused: the caller decides
    dir.Write("big.sav", "\x07\x01rest");
    // "\x07\x01" read little-endian is 0x0107.
    EXPECT_EQ(FileReadVersion("big"), 0x0107);
}

TEST_F(FileTest, OpenModesSeekTellAndSize)
{
    EXPECT_EQ(FileOpen("missing", kFileRead), nullptr);
    EXPECT_EQ(FileOpen("missing", kFileUpdate), nullptr);
    // Modes outside the known range give a null handle.
    EXPECT_EQ(FileOpen("x", 4), nullptr);
    EXPECT_EQ(FileOpen("x", -1), nullptr);

    FileHandle f = FileOpen("data", kFileCreate);
    ASSERT_NE(f, nullptr);
    // Five items of two bytes write "0123456789", 10 bytes.
    EXPECT_EQ(FileWrite("0123456789", 2, 5, f), 5u);
    // Origin 0 counts from the start, so position 3 reads '3'. Origin 1 then moves from 4 to 6,
    // and origin 2 with -1 lands on the last byte.
    EXPECT_TRUE(FileSeek(f, 3, 0));
    EXPECT_EQ(FileSize(f), 10);
    EXPECT_EQ(FileTell(f), 3); // the size leaves the position where it was
    char c = 0;
    EXPECT_EQ(FileRead(&c, 1, 1, f), 1u);
    EXPECT_EQ(c, '3');
    EXPECT_TRUE(FileSeek(f, 2, 1));
    EXPECT_EQ(FileRead(&c, 1, 1, f), 1u);
    EXPECT_EQ(c, '6');
    EXPECT_TRUE(FileSeek(f, -1, 2));
    EXPECT_EQ(FileRead(&c, 1, 1, f), 1u);
    EXPECT_EQ(c, '9');
    char pair[2];
    // Only one byte remains before the end, so no whole two-byte item can be read.
    EXPECT_EQ(FileRead(pair, 2, 1, f), 0u); // whole items only
    EXPECT_TRUE(FileClose(f));

    f = FileOpen("data", kFileUpdate);
    ASSERT_NE(f, nullptr);
    // Update opens without truncating and overwrites the first two bytes in place.
    EXPECT_EQ(FileWrite("ab", 1, 2, f), 2u);
    EXPECT_TRUE(FileClose(f));
    EXPECT_EQ(dir.Read("data.sav"), "ab23456789");

    // Null handles report -1 for tell and size, and false for close.
    EXPECT_EQ(FileTell(nullptr), -1);
    EXPECT_EQ(FileSize(nullptr), -1);
    EXPECT_FALSE(FileClose(nullptr));
}

TEST_F(FileTest, ReadRestTakesTheBodyAfterTheVersionWord)
{
    dir.Write("body.sav", std::string("\x09\x00", 2) + "hello");
    FileHandle f = FileOpenVersioned("body", kFileRead);
    ASSERT_NE(f, nullptr);
    uint8_t* block = nullptr;
    // Seeded with 99 so the test shows that FileReadRest overwrites it.
    uint32_t size = 99;
    ASSERT_TRUE(FileReadRest(f, &block, &size));
    FileClose(f);
    ASSERT_EQ(size, 5u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(block), size), "hello");
    // The block is heap memory owned by the caller and released with free.
    std::free(block);

    dir.Write("empty.sav", std::string("\x09\x00", 2));
    f = FileOpenVersioned("empty", kFileRead);
    ASSERT_NE(f, nullptr);
    // An empty body still succeeds, and hands back a null block and size 0.
    EXPECT_TRUE(FileReadRest(f, &block, &size));
    EXPECT_EQ(block, nullptr);
    EXPECT_EQ(size, 0u);
    FileClose(f);

    // An unknown size never turns into a length.
    EXPECT_FALSE(FileReadRest(nullptr, &block, &size));
    EXPECT_EQ(block, nullptr);
    EXPECT_EQ(size, 0u);
}

TEST_F(FileTest, DeleteRemovesOnlyWhatIsThere)
{
    dir.Write("gone.sav", "x");
    EXPECT_TRUE(FileDelete("gone"));
    EXPECT_FALSE(Exists("gone.sav"));
    // The second delete finds nothing and reports false.
    EXPECT_FALSE(FileDelete("gone"));
}

TEST_F(FileTest, MissingDataFolderFailsEveryOpen)
{
    // A data folder that does not exist makes every open, create, delete and whole write fail.
    Plat::SetDataDirOverride((dir.Path() + "nothere/").c_str());
    EXPECT_EQ(FileOpen("a", kFileCreate), nullptr);
    EXPECT_EQ(FileOpenVersioned("a", kFileCreate), nullptr);
    EXPECT_EQ(FileReadVersion("a"), 0);
    EXPECT_FALSE(FileDelete("a"));
    EXPECT_FALSE(FileWriteWhole("a", "x", 1, true));
}

TEST_F(FileTest, WholeWriteReplacesTheFile)
{
    dir.Write("prefs.sav", "old contents");
    ASSERT_TRUE(FileWriteWhole("prefs", "abc", 3, true));
    // With its last argument true, FileWriteWhole prefixes the version word. With false it writes
    // the bytes as they are.
    EXPECT_EQ(dir.Read("prefs.sav"), std::string("\x09\x00" "abc", 5));
    ASSERT_TRUE(FileWriteWhole("prefs", "de", 2, false));
    EXPECT_EQ(dir.Read("prefs.sav"), "de");
    ASSERT_TRUE(FileWriteWhole("prefs", nullptr, 0, true));
    EXPECT_EQ(dir.Read("prefs.sav"), std::string("\x09\x00", 2));
    // A successful write leaves no temporary file behind.
    EXPECT_FALSE(Exists("prefs.sav.tmp"));
}

TEST_F(FileTest, FailedWholeWriteKeepsTheOldFile)
{
    const std::string old = std::string("\x09\x00", 2) + "the player's save";
    const std::string small(10, 'n');
    // 1 MiB is large enough that writing to /dev/full fails during the write itself, not only when
    // the file is closed and flushed.
    const std::string large(1 << 20, 'n'); // beyond any write buffer: fails in the write itself

    struct Case {
        const char* what;
        void (*prepare)(const std::string& temp);
        const std::string* bytes;
    } cases[] = {
        {"temporary name taken by a folder",
         [](const std::string& temp) { std::filesystem::create_directory(temp); }, &small},
        {"medium full at close",
         [](const std::string& temp) { std::filesystem::create_symlink("/dev/full", temp); }, &small},
        {"medium full while writing",
         [](const std::string& temp) { std::filesystem::create_symlink("/dev/full", temp); }, &large},
    };
    for (const Case& c : cases) {
        dir.Write("trvsave01.sav", old);
        std::string temp = dir.File("trvsave01.sav.tmp");
        // Clears anything left at the temporary name before this case prepares it.
        std::filesystem::remove_all(temp);
        c.prepare(temp);
        EXPECT_FALSE(FileWriteWhole("trvsave01", c.bytes->data(), static_cast<uint32_t>(c.bytes->size()), true))
            << c.what;
        // The real file must still hold the old bytes, because it is replaced only after the
        // temporary file was written completely.
        EXPECT_EQ(dir.Read("trvsave01.sav"), old) << c.what;
        std::filesystem::remove_all(temp);
    }
}
