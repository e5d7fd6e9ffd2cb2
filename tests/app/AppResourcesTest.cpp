/*
 * Runs the application's start-up against a pack built in a temporary folder from a few small
 * resources, then checks the palette list, fonts, locale text and sounds it loads, and that
 * shutdown releases them. Each test calls Start with the pack paths to leave out. Start writes the
 * pack, resets the headless device, and initialises the device manager and the log before
 * InitApplication, keeping its result in ok. TearDown undoes these steps in reverse order. The log
 * file read back from the data folder shows how far the start-up got.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Application.h"
#include "core/DeviceMgr.h"
#include "core/Drawing.h"
#include "core/FontList.h"
#include "core/Log.h"
#include "core/PaletteList.h"
#include "core/ResourceLoads.h"
#include "core/Sound.h"
#include "core/SoundMgr.h"
#include "platform/headless/Headless.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPack.h"
#include "tests/support/TestWave.h"
#include "tests/support/ui/KeptUiGlobals.h"
#include "tests/ui/UIData.h"
#include "tools/PackBuilder.h"
#include "world/LocaleText.h"

namespace {

// A font of one glyph whose height tells the fonts apart.
std::string Font(int height) { return std::string{char(height), 0, 'A', 0, 1} + std::string(size_t(height) + 1, '\1'); }

// One second of silence.
std::string ClickWave()
{
    const std::vector<uint8_t> wave = TestSupport::TestWave(1000, 1000);
    return std::string(wave.begin(), wave.end());
}

class AppResourcesTest : public ::testing::Test {
    // Puts back the UI layer's globals that the start-up sets, once each test ends.
    TestSupport::KeptUiGlobals m_keptUi;

protected:
    // Entries in leaveOut must match a pack path exactly: {"Locale/Fonts/smallestnum.fnt"} drops
    // that one font and nothing else.
    void Start(const std::vector<std::string>& leaveOut)
    {
        std::vector<PackBuilder::Item> items;
        std::vector<PackBuilder::Item> all = {
            {"Palettes/pallist.plt", std::string("default") + std::string(9, '\0')},
            {"Palettes/default.pal", std::string(768, '\x10')},
            {"Locale/Fonts/font.fnt", Font(5)},
            {"Locale/Fonts/smallnum.fnt", Font(4)},
            {"Locale/Fonts/smallestnum.fnt", Font(3)},
            {"Sounds/click.wav", ClickWave()},
            {"Locale/locale.txt", "Hello=World\r\nEmpty=\r\n"},
            {"sizes.txt", "240 320 Tall\r\n"},
            {"Tall/marker.dat", "Tall"},
        };
        // The UI files for the 240x320 layout go into the same item list, so a test can leave them
        // out by path too.
        UITest::AddUI(all, "240x320", "Main()\n");
        for (const auto& item : all)
            if (std::find(leaveOut.begin(), leaveOut.end(), item.path) == leaveOut.end())
                items.push_back(item);
        // A failed ASSERT here returns only from Start, which leaves ok false and InitApplication
        // not run.
        ASSERT_TRUE(TestSupport::WritePack(dir, "base.pak", items));
        // The screen mode is chosen among the display's.
        Plat::HeadlessReset();
        dir.UseAsDataDir();
        // The device manager and the log come up before the application, because its start-up
        // writes each step to trvlog.sav.
        ASSERT_TRUE(CDeviceMgr::Init());
        LogInit();
        // A failed start-up is recorded here rather than asserted, so the failure tests can
        // inspect what stayed loaded.
        ok = InitApplication();
    }
    void TearDown() override
    {
        DoneApplication();
        LogDisable();
        CDeviceMgr::Done();
        Plat::HeadlessReset();
    }
    std::string Log() const { return dir.Read("trvlog.sav"); }
    // The last step that logs before the palette list and the fonts.
    bool LogEndsWithSkinMgr() const
    {
        // Every log line ends in "\r\n", so the match includes it.
        const std::string last = "MAIN: CSkinMgr initialization ok.\r\n";
        std::string log = Log();
        // The size check keeps compare from starting before the beginning of a log shorter than
        // the line.
        return log.size() >= last.size() && log.compare(log.size() - last.size(), last.size(), last) == 0;
    }

    TestSupport::TempDir dir;
    bool ok = false;
};

} // namespace

TEST_F(AppResourcesTest, PaletteListAndFontsLoadInOrder)
{
    Start({});
    ASSERT_TRUE(ok) << Log();
    EXPECT_EQ(PaletteList.count, 1);
    EXPECT_EQ(PaletteList.GetName(0), "default");
    ASSERT_EQ(FontList.GetCount(), 3);
    EXPECT_EQ(FontList.GetAt(0).header->Height(), 5);
    EXPECT_EQ(FontList.GetAt(1).header->Height(), 4);
    EXPECT_EQ(FontList.GetAt(2).header->Height(), 3);
    EXPECT_EQ(SelectFont(1).header->Height(), 4);
    EXPECT_EQ(SelectFont(0x102).header->Height(), 3); // only the low 8 bits count
    EXPECT_EQ(FontList.GetCursorIndex(), 2);
    EXPECT_TRUE(SelectFont(3).IsEmpty()); // past the list: a font that draws nothing
    // The loads themselves log nothing: the next step follows the skin manager at once.
    EXPECT_NE(Log().find("MAIN: CSkinMgr initialization ok.\r\nMAIN: Initializing CWindowMgr...\r\n"),
              std::string::npos)
        << Log();

    // Selecting the palette works once the list is there; shutdown forgets it all.
    SelectPalette(0);
    EXPECT_FALSE(CurrentPaletteData.IsEmpty());
    DoneApplication();
    EXPECT_EQ(FontList.GetCount(), 0);
    EXPECT_TRUE(PaletteList.IsEmpty());
    EXPECT_TRUE(CurrentPaletteData.IsEmpty());
    EXPECT_EQ(CurrentPalette, 255);
}

TEST_F(AppResourcesTest, AMissingFontFailsTheStartUpAndLoadsNothing)
{
    // With the last font missing, the two fonts before it are not kept either, and the palette
    // list is released too.
    Start({"Locale/Fonts/smallestnum.fnt"});
    EXPECT_FALSE(ok);
    EXPECT_EQ(FontList.GetCount(), 0);
    EXPECT_TRUE(PaletteList.IsEmpty());
    EXPECT_TRUE(LogEndsWithSkinMgr()) << Log();
}

TEST_F(AppResourcesTest, AMissingPaletteListStopsBeforeTheFonts)
{
    // The palette list loads before the fonts, so losing it means no font is ever read.
    Start({"Palettes/pallist.plt"});
    EXPECT_FALSE(ok);
    EXPECT_EQ(FontList.GetCount(), 0);
    EXPECT_TRUE(LogEndsWithSkinMgr()) << Log();
}

TEST_F(AppResourcesTest, TheUIManagerTranslatesForTheGameLogic)
{
    Start({});
    ASSERT_TRUE(ok) << Log();
    EXPECT_NE(Log().find("MAIN: CPreferencesMgr initialization ok.\r\nMAIN: Initializing CUIMgr...\r\n"
                         "\tUI_MGR: Getting locale file...\r\n\tUI_MGR: Sorting locale...\r\n"
                         "MAIN: CUIMgr initialization ok.\r\nMAIN: Initializing CSkinMgr...\r\n"),
              std::string::npos)
        << Log();
    CString text;
    // "hello" finds the "Hello=World" entry, so the key lookup ignores case.
    GetLocaleText("hello", text);
    EXPECT_EQ(text, "World");
    GetLocaleText("Empty", text); // the translator's answer is final
    EXPECT_EQ(text, "");
    GetLocaleText("Missing", text);
    // A key that is not in the locale comes back as the key itself.
    EXPECT_EQ(text, "Missing");
    DoneApplication();
    GetLocaleText("hello", text); // unbound again
    EXPECT_EQ(text, "hello");
}

TEST_F(AppResourcesTest, AMissingLocaleStopsTheStartUp)
{
    Start({"Locale/locale.txt"});
    EXPECT_FALSE(ok);
    const std::string last = "MAIN: CUIMgr initialization failed.\r\n";
    EXPECT_EQ(Log().substr(Log().size() - last.size()), last) << Log();
    EXPECT_EQ(FontList.GetCount(), 0);
}

TEST_F(AppResourcesTest, ShutdownStopsTheSoundsStillPlayingFromThePacks)
{
    // The audio device and the sound manager are set up before the start-up, so sounds loaded from
    // the packs can play.
    Plat::HeadlessResetAudio();
    CSoundMgr::Init();
    Start({});
    ASSERT_TRUE(ok) << Log();
    SoundData click;
    ASSERT_TRUE(LoadSoundRes("/Sounds/click", click));
    // A click's temporary sound, and a looping one whose owner outlives the packs.
    ASSERT_TRUE(PlaySoundData(click, 255));
    CSound music;
    music.SetLooping(true);
    ASSERT_TRUE(music.SetData(click));
    ASSERT_TRUE(music.Play());
    // One voice for the click's temporary sound and one for the looping music.
    ASSERT_EQ(Plat::HeadlessOpenVoices(), 2);

    DoneApplication();
    EXPECT_EQ(Plat::HeadlessOpenVoices(), 0);
    EXPECT_FALSE(music.IsPlaying());
    // ReleaseCount at 0 shows that shutdown also released the temporary sound that PlaySoundData
    // created.
    EXPECT_EQ(CSoundMgr::ReleaseCount, 0); // the temporary sound is gone too
    for (const SoundVoice& v : CSoundMgr::Voices)
        EXPECT_TRUE(v.IsFree());
    CSoundMgr::Done();
}
