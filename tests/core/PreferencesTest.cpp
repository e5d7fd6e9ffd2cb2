/*
 * Tests CPreferencesMgr over "trvprefs.sav": a version-9 word followed by a 28-byte body. Init
 * loads a current-version file into Prefs, clamps the loaded values, and hands the volume to
 * CSoundMgr and the brightness and contrast steps to the display. A missing or old file leads to
 * defaults. Done writes the preferences back through a temporary file. A last fixture checks the
 * folder strings CPathMgr::Init puts in PathTable.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/Display.h"
#include "core/PathMgr.h"
#include "core/PreferencesMgr.h"
#include "core/SoundMgr.h"
#include "platform/headless/Headless.h"
#include "tests/support/KeptGlobal.h"
#include "tests/support/TempDir.h"

namespace {

// The default file: version 9 and the 28 bytes of the defaults.
const std::string kDefaultFile("\x09\x00"
                               "\x01\x7F\x00\x00\x00\x00\x05\x05\x00\x01\x01\x01\x01\x00"
                               "\x00\x01\x00\x01\x01\x01\x01\x01\x00\x00\x00\x00\x01\x00",
                               30);

// Remembers what reached the driver's colour table.
class PaletteDisplay : public CDisplay {
public:
    // PaletteDisplay draws nothing; it only records what DriverSetPalette receives.
    bool Open() override { return true; }
    void Close() override {}
    bool CreateSurface(Surface&) override { return false; }
    bool FreeSurface(Surface&) override { return true; }
    void Blit(Surface&, const Surface&, const Rect&, const Point&) override {}
    void Present(const Rect&) override {}
    // Counts the calls and copies the adjusted triples into table, so a test can see what reached
    // the driver.
    void DriverSetPalette(int32_t first, int32_t count, const PaletteEntry* rgb) override
    {
        ++applied;
        for (int32_t i = 0; i < count; ++i)
            for (int c = 0; c < 3; ++c)
                table[first + i][c] = rgb[i][c];
    }
    bool DriverSetMode(const DisplayMode&) override { return true; }
    // Copies the 768 bytes of 256 triples directly into the kept palette. DriverSetPalette is not
    // called, so applied stays 0.
    void Keep(const PaletteEntry* rgb) { std::copy(&rgb[0][0], &rgb[0][0] + 768, &m_palette[0][0]); }

    PaletteEntry table[256] = {};
    int applied = 0;
};

class PreferencesTest : public ::testing::Test {
    TestSupport::KeptCoreGlobals m_keptCore;
    TestSupport::KeptGlobal<uint8_t> m_loaded{PrefsLoaded};

protected:
    void SetUp() override
    {
        Plat::HeadlessReset();
        dir.UseAsDataDir();
        // Prefs is reset to a default-constructed record, so no values carry over between tests.
        Prefs = PrefsRecord();
        PrefsLoaded = 0;
        CSoundMgr::Init();
    }

    void WriteFile(const std::string& bytes) const { dir.Write("trvprefs.sav", bytes); }
    std::string File() const { return dir.Read("trvprefs.sav"); }

    TestSupport::TempDir dir;
};

// Prefixes the version word for 9, little-endian.
std::string Body(std::string bytes) { return std::string("\x09\x00", 2) + bytes; }

} // namespace

TEST_F(PreferencesTest, WithoutAFileTheDefaultsAreUsedAndWritten)
{
    // Non-default values, so the test can see that the defaults are restored.
    Prefs.Brightness = 9; // not the defaults, to see them restored
    Prefs.LastDifficulty = 3;
    ASSERT_TRUE(CPreferencesMgr::Init());
    EXPECT_EQ(PrefsLoaded, 1);
    EXPECT_EQ(Prefs.SoundOn, 1);
    EXPECT_EQ(Prefs.MasterVolume, 127);
    EXPECT_EQ(Prefs.Brightness, 5);
    EXPECT_EQ(Prefs.LastDifficulty, 1);
    EXPECT_EQ(CSoundMgr::MasterVolume, 127);
    // Done writes the file and clears PrefsLoaded.
    ASSERT_TRUE(CPreferencesMgr::Done());
    EXPECT_EQ(File(), kDefaultFile);
    EXPECT_EQ(PrefsLoaded, 0);
}

TEST_F(PreferencesTest, AnOldVersionCountsAsMissing)
{
    // A version-5 file counts as missing even though its body is full length, so the defaults are
    // used and written.
    WriteFile(std::string("\x05\x00", 2) + kDefaultFile.substr(2, 1) + std::string(27, '\x02'));
    Prefs.ShowGrid = 0;
    ASSERT_TRUE(CPreferencesMgr::Init());
    EXPECT_EQ(Prefs.ShowGrid, 1);
    ASSERT_TRUE(CPreferencesMgr::Done());
    EXPECT_EQ(File(), kDefaultFile);
}

TEST_F(PreferencesTest, AnEmptyBodyChangesNothingAndIsNotRewritten)
{
    // A current-version file with an empty body loads nothing. Prefs and the sound volume keep
    // their earlier values, and Done does not rewrite the file.
    WriteFile(std::string("\x09\x00", 2));
    Prefs.Contrast = 8;
    CSoundMgr::MasterVolume = 200;
    ASSERT_TRUE(CPreferencesMgr::Init());
    EXPECT_EQ(PrefsLoaded, 0);
    EXPECT_EQ(Prefs.Contrast, 8);
    EXPECT_EQ(CSoundMgr::MasterVolume, 200);
    ASSERT_TRUE(CPreferencesMgr::Done());
    EXPECT_EQ(File(), std::string("\x09\x00", 2));
}

// The volume is a four-byte little-endian field at body offsets 1 to 4 (C8 00 00 00 is 200).
// Fields beyond the 10 bytes keep their defaults.
TEST_F(PreferencesTest, AShortBodyFillsTheFieldsItCovers)
{
    // SoundOn 0, volume 200, screen mode 2, brightness 7, contrast 3, split 1, catapults 0.
    WriteFile(Body(std::string("\x00\xC8\x00\x00\x00\x02\x07\x03\x01\x00", 10)));
    ASSERT_TRUE(CPreferencesMgr::Init());
    EXPECT_EQ(PrefsLoaded, 1);
    EXPECT_EQ(Prefs.SoundOn, 0);
    EXPECT_EQ(Prefs.MasterVolume, 200);
    EXPECT_EQ(CSoundMgr::MasterVolume, 200);
    EXPECT_EQ(Prefs.ScreenMode, 2);
    EXPECT_EQ(Prefs.Brightness, 7);
    EXPECT_EQ(Prefs.Contrast, 3);
    EXPECT_EQ(Prefs.AllowSplit, 1);
    EXPECT_EQ(Prefs.AutoCatapults, 0);
    EXPECT_EQ(Prefs.AutoTrebuchets, 1);
    EXPECT_EQ(Prefs.LastDifficulty, 1);
    ASSERT_TRUE(CPreferencesMgr::Done());
    std::string expected = kDefaultFile;
    // The written file is the defaults with the first 10 body bytes replaced by the loaded ones.
    expected.replace(2, 10, std::string("\x00\xC8\x00\x00\x00\x02\x07\x03\x01\x00", 10));
    EXPECT_EQ(File(), expected);
}

// Offsets 8 to 21 hold one byte flag each. Offsets 22 to 27 are three little-endian 16-bit values.
// For example, 16 01 gives 0x116 for LastMissionB. The "tail" past byte 28 is ignored.
TEST_F(PreferencesTest, EveryFieldRoundTripsInFileOrder)
{
    // Each byte of the body tells its offset, so a field read from the wrong place shows.
    std::string body = std::string("\x01\x32\x00\x00\x00\x03\x0A\x00", 8) +
                       std::string("\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F\x10\x11\x12\x13\x14\x15", 14) +
                       std::string("\x16\x01\x18\x01\x02\x00", 6) + "tail";
    WriteFile(Body(body));
    ASSERT_TRUE(CPreferencesMgr::Init());
    EXPECT_EQ(Prefs.MasterVolume, 0x32);
    EXPECT_EQ(Prefs.ScreenMode, 3);
    EXPECT_EQ(Prefs.Brightness, 10);
    EXPECT_EQ(Prefs.Contrast, 0);
    EXPECT_EQ(Prefs.AllowSplit, 8);
    EXPECT_EQ(Prefs.AutoCatapults, 9);
    EXPECT_EQ(Prefs.AutoTrebuchets, 10);
    EXPECT_EQ(Prefs.ShowNumbers, 11);
    EXPECT_EQ(Prefs.ShowGrid, 12);
    EXPECT_EQ(Prefs.BattleAutoOption, 13);
    EXPECT_EQ(Prefs.ExpertMode, 14);
    EXPECT_EQ(Prefs.AutoTaxes, 15);
    EXPECT_EQ(Prefs.QuickBattles, 16);
    EXPECT_EQ(Prefs.OwnMarkersOnly, 17);
    EXPECT_EQ(Prefs.NoMovingFlag, 18);
    EXPECT_EQ(Prefs.ShowReports, 19);
    EXPECT_EQ(Prefs.MapOption6, 20);
    EXPECT_EQ(Prefs.Confirmations, 21);
    EXPECT_EQ(Prefs.LastMissionB, 0x116);
    EXPECT_EQ(Prefs.LastMissionA, 0x118);
    EXPECT_EQ(Prefs.LastDifficulty, 2);
    ASSERT_TRUE(CPreferencesMgr::Done());
    // Only the 28 body bytes are written back, so the tail disappears.
    EXPECT_EQ(File(), Body(body.substr(0, 28))); // a longer body is read up to its 28 bytes
}

// Case 1: volume 300 clamps to 255, screen mode 7 to 3, brightness 200 and contrast 11 to 10,
// mission -1 to 0, and difficulty 4 to 3. Case 2: volume -5 clamps to 0 and mission -32768 to 0.
// Case 3 holds the maximum values, which stay unchanged.
TEST_F(PreferencesTest, LoadedValuesAreClampedToTheirRanges)
{
    struct Case {
        std::string body; // the first 8 bytes, then the last 6
        int32_t volume;
        uint8_t screenMode, brightness, contrast;
        int16_t missionB, missionA, difficulty;
    } cases[] = {
        {std::string("\x01\x2C\x01\x00\x00\x07\xC8\x0B", 8) + std::string("\xFF\xFF\x05\x00\x04\x00", 6),
         255, 3, 10, 10, 0, 5, 3},
        {std::string("\x01\xFB\xFF\xFF\xFF\xFF\x00\xFF", 8) + std::string("\x03\x00\x00\x80\xFF\xFF", 6),
         0, 3, 0, 10, 3, 0, 0},
        {std::string("\x01\xFF\x00\x00\x00\x03\x0A\x0A", 8) + std::string("\x00\x00\x00\x00\x03\x00", 6),
         255, 3, 10, 10, 0, 0, 3},
    };
    for (const Case& c : cases) {
        Prefs = PrefsRecord();
        // Fourteen flag bytes of 1 are inserted between the first 8 and the last 6 bytes to fill
        // the 28-byte body.
        WriteFile(Body(c.body.substr(0, 8) + std::string(14, '\x01') + c.body.substr(8)));
        ASSERT_TRUE(CPreferencesMgr::Init());
        EXPECT_EQ(Prefs.MasterVolume, c.volume);
        EXPECT_EQ(CSoundMgr::MasterVolume, c.volume);
        EXPECT_EQ(Prefs.ScreenMode, c.screenMode);
        EXPECT_EQ(Prefs.Brightness, c.brightness);
        EXPECT_EQ(Prefs.Contrast, c.contrast);
        EXPECT_EQ(Prefs.LastMissionB, c.missionB);
        EXPECT_EQ(Prefs.LastMissionA, c.missionA);
        EXPECT_EQ(Prefs.LastDifficulty, c.difficulty);
    }
}

TEST_F(PreferencesTest, BrightnessAndContrastSteps)
{
    // Brightness is 58 + 14 × step. Step 5 gives 128 for both tables, the neutral value.
    const uint8_t brightness[] = {58, 72, 86, 100, 114, 128, 142, 156, 170, 184, 198};
    const uint8_t contrast[] = {37, 56, 74, 92, 110, 128, 146, 164, 182, 200, 219};
    for (uint8_t step = 0; step <= 10; ++step) {
        EXPECT_EQ(CPreferencesMgr::BrightnessByte(step), brightness[step]) << int(step);
        EXPECT_EQ(CPreferencesMgr::ContrastByte(step), contrast[step]) << int(step);
    }
}

TEST_F(PreferencesTest, LoadedStepsAreAppliedToThePalette)
{
    PaletteDisplay display;
    PaletteEntry palette[256];
    for (int i = 0; i < 256; ++i)
        palette[i][0] = palette[i][1] = palette[i][2] = 100;
    palette[1][0] = 0;
    palette[1][1] = 255;
    display.Keep(palette);

    // Brightness step 10 maps to byte 198 and contrast step 5 to the neutral 128.
    WriteFile(Body(std::string("\x01\x7F\x00\x00\x00\x00\x0A\x05", 8) + std::string(20, '\x01')));
    ASSERT_TRUE(CPreferencesMgr::Init());
    EXPECT_EQ(display.GetBrightness(), 198);
    EXPECT_EQ(display.GetContrast(), 128);
    // Init sets brightness and then contrast, and each setting pushes the palette to the driver.
    EXPECT_EQ(display.applied, 2); // once per step
    // 100 + (198 - 128) = 170, and contrast 128 leaves the distance from 128 unchanged.
    EXPECT_EQ(display.table[0][0], 170);
    EXPECT_EQ(display.table[255][2], 170);
    EXPECT_EQ(display.table[1][0], 70);
    // Green 255 + 70 saturates at 255.
    EXPECT_EQ(display.table[1][1], 255);
    EXPECT_EQ(display.GetPalette()[0][0], 100); // the kept palette stays unadjusted

    // Without a file the display keeps its neutral setting.
    Plat::HeadlessReset();
    TestSupport::TempDir empty;
    empty.UseAsDataDir();
    display.SetBrightness(128);
    display.applied = 0;
    ASSERT_TRUE(CPreferencesMgr::Init());
    EXPECT_EQ(display.applied, 0);
    EXPECT_EQ(display.GetBrightness(), 128);
}

TEST_F(PreferencesTest, AFailedWriteKeepsTheOldFile)
{
    std::string old = Body(std::string(28, '\x01'));
    WriteFile(old);
    ASSERT_TRUE(CPreferencesMgr::Init());
    Prefs.SoundOn = 0;
    // A folder where the temporary file would go makes the write fail.
    std::filesystem::create_directories(dir.File("trvprefs.sav.tmp/x"));
    ASSERT_TRUE(CPreferencesMgr::Done());
    EXPECT_EQ(File(), old);
}

namespace {

// The table goes back as it was after each test.
class PathTableTest : public ::testing::Test {
    TestSupport::KeptGlobal<CString[kPathSlots]> m_paths{PathTable};
};

} // namespace

TEST_F(PathTableTest, FoldersBySlot)
{
    ASSERT_TRUE(CPathMgr::Init());
    // The root slot is the empty string. The named slots hold folders with leading and trailing
    // slashes.
    EXPECT_EQ(PathTable[kPathRoot], "");
    EXPECT_EQ(PathTable[kPathObjectsUnits], "/Objects/Units/");
    EXPECT_EQ(PathTable[kPathImagesBtn], "/Images/Btn/");
    EXPECT_EQ(PathTable[kPathLocaleFonts], "/Locale/Fonts/");
    EXPECT_EQ(PathTable[kPathSounds], "/Sounds/");
    // The slots after kPathSounds are left empty.
    for (int32_t i = kPathSounds + 1; i < kPathSlots; ++i)
        EXPECT_EQ(PathTable[i].GetLength(), 0) << i;
    EXPECT_TRUE(CPathMgr::Done());
}
