/*
 * Tests how the screen size is chosen: single size table lines are parsed, the first table entry
 * of a size is found, and ChooseScreenMode is run against packs built in a temporary data folder.
 * Each fixture case resets the headless platform and device manager, writes base.pak with a locale
 * string, and starts the path, resource and UI managers in that order before choosing. Results are
 * read back through the ScreenModeAvailable flags, the stored preference, the key layout, the
 * display's current mode, the UI set name and a marker file seen from the root. Looping tests call
 * TearDown and SetUp themselves so every case starts from fresh globals.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ScreenMode.h"
#include "core/DeviceMgr.h"
#include "core/Display.h"
#include "core/PathMgr.h"
#include "core/PreferencesMgr.h"
#include "core/ResourceLoads.h"
#include "core/ResourceMgr.h"
#include "platform/common/ScreenTurn.h"
#include "platform/headless/Headless.h"
#include "tests/support/KeptGlobal.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPack.h"
#include "tests/ui/UIData.h"
#include "ui/UIMgr.h"

namespace {

using Items = UITest::Items;

// A device with a 240x320 native screen: its display registers (240, 320), (320, 240),
// (-240, -320) and (-320, -240).
class ScreenModeTest : public ::testing::Test {
    TestSupport::KeptCoreGlobals m_keptCore;

protected:
    void SetUp() override
    {
        Plat::HeadlessReset();
        ASSERT_TRUE(CDeviceMgr::Init());
        // Resetting the preference record keeps one case's stored ScreenMode from leaking into the
        // next.
        Prefs = PrefsRecord();
    }
    void TearDown() override
    {
        // Shuts the managers down in the reverse of their start order, then resets the headless
        // platform so boxes and posted messages do not carry over.
        CUIMgr::Done();
        CResourceMgr::Done();
        CDeviceMgr::Done();
        Plat::HeadlessReset();
    }

    // The packs' items: the locale, then whatever the case adds.
    bool Choose(Items items)
    {
        // The locale goes in last, whatever the case lists. Its GraphError text is what the error
        // box test expects to see.
        items.push_back({"Locale/locale.txt", "GraphError=No layout fits\r\n"});
        EXPECT_TRUE(TestSupport::WritePack(dir, "base.pak", items));
        // The pack has to exist before the path, resource and UI managers start, because they are
        // started against this data folder.
        dir.UseAsDataDir();
        EXPECT_TRUE(CPathMgr::Init());
        EXPECT_TRUE(CResourceMgr::Init());
        EXPECT_TRUE(CUIMgr::Init());
        // Returns ChooseScreenMode's own result, which is false when no listed size can be used.
        return ChooseScreenMode();
    }

    // A size folder with a marker telling it apart, and its UI description pair.
    static void AddSize(Items& items, const std::string& size, const std::string& folder, bool uit = true, bool uib = true)
    {
        // AddUI builds both description halves. The filter lets a case leave out the .uit or the
        // .uib half.
        Items ui;
        UITest::AddUI(ui, size, "Main()\n");
        for (const auto& item : ui)
            if ((uit && item.path.ends_with(".uit")) || (uib && item.path.ends_with(".uib")))
                items.push_back(item);
        // The marker's content is the folder's name, so RootMarker can tell which size folder the
        // root is mapped to.
        items.push_back({folder + "/marker.dat", folder});
    }

    static std::vector<int> Flags()
    {
        // One flag per orientation 0 to 3. A portrait-only pack gives {1, 0, 1, 0}: orientations 0
        // and 2 use the 240x320 layout.
        return {ScreenModeAvailable[0], ScreenModeAvailable[1], ScreenModeAvailable[2], ScreenModeAvailable[3]};
    }
    static std::pair<int32_t, int32_t> CurrentMode()
    {
        // Width and height keep their sign. The cases expect negative pairs such as (-240, -320)
        // for orientation 2.
        const DisplayMode& m = g_display->GetMode(g_display->GetCurrentModeIndex());
        return {m.GetWidth(), m.GetHeight()};
    }
    // The marker seen from the root: the mapped size folder's.
    static std::string RootMarker()
    {
        RawData raw;
        // An empty string when no marker loads, so a missing mapping never matches a folder name.
        if (!LoadRawRes("/marker", kTagData, raw))
            return "";
        return std::string(reinterpret_cast<const char*>(raw.data), raw.size);
    }

    TestSupport::TempDir dir;
};

// Collects every code that KeySignal delivers during the arrow check.
std::vector<uint32_t> g_codes;
void OnKey(uint32_t code) { g_codes.push_back(code); }

} // namespace

TEST(UiModeLineTest, LinesAreReadWithinTheirBounds)
{
    struct Case {
        const char* line;
        bool ok;
        int w, h;
        const char* folder;
    } cases[] = {
        {"240 320 Portrait", true, 240, 320, "Portrait"},
        {" \t320\t \t240  Wide  trailing words", true, 320, 240, "Wide"},
        {"2047 1 F", true, 2047, 1, "F"},
        {"240 320", false, 0, 0, ""},          // no folder
        {"240 320   ", false, 0, 0, ""},       // blanks are no folder
        {"240", false, 0, 0, ""},
        {"", false, 0, 0, ""},
        {"240x320 P", false, 0, 0, ""},        // the width must end at a blank
        {"240 32O P", false, 0, 0, ""},        // not digits
        {"-240 320 P", false, 0, 0, ""},
        {"70000 320 P", false, 0, 0, ""},      // past 16 bits
        {"65535 320 P", false, 0, 0, ""},      // fits 16 bits, but no display mode holds it
        {"2048 320 P", false, 0, 0, ""},
        {"Tarnvale base resources", false, 0, 0, ""},
    };
    for (const Case& c : cases) {
        UiModeEntry e;
        // The preset folder shows that a refused line leaves the entry as it was.
        e.folder = "untouched";
        EXPECT_EQ(ParseUiModeLine(c.line, e), c.ok) << c.line;
        if (c.ok) {
            EXPECT_EQ(e.width, c.w) << c.line;
            EXPECT_EQ(e.height, c.h) << c.line;
            EXPECT_STREQ(e.folder.c_str(), c.folder) << c.line;
        } else {
            EXPECT_STREQ(e.folder.c_str(), "untouched") << c.line;
        }
    }
    // Only the line's own bytes are read: a line cut short of its folder stays refused.
    const char bytes[] = "240 320 Folder";
    UiModeEntry cut;
    // The first 8 bytes are "240 320 ", which stops before the folder. The line must be refused
    // even though more bytes follow in memory.
    EXPECT_FALSE(ParseUiModeLine(CString(bytes, 8), cut));
}

TEST(UiModeLineTest, TheFirstEntryOfASizeIsFound)
{
    UiModeTable table;
    for (const char* line : {"240 320 A", "320 240 B", "240 320 C"}) {
        UiModeEntry e;
        ASSERT_TRUE(ParseUiModeLine(line, e));
        ASSERT_TRUE(table.Append(e));
    }
    // 240x320 is listed at indexes 0 and 2, and the lookup returns the first, 0.
    EXPECT_EQ(FindUiMode(table, 240, 320), 0);
    EXPECT_EQ(FindUiMode(table, 320, 240), 1);
    EXPECT_EQ(FindUiMode(table, 240, 240), -1);
    EXPECT_EQ(FindUiMode(UiModeTable(), 240, 320), -1);
}

TEST_F(ScreenModeTest, PortraitOnlyPacksOfferTheNativeSizeAndItsMirror)
{
    struct Case {
        uint8_t stored;
        uint8_t chosen;
        int keyLayout;
        std::pair<int32_t, int32_t> mode;
    } cases[] = {
        {0, 0, 0, {240, 320}},  {1, 0, 0, {240, 320}},   {2, 2, 2, {-240, -320}},
        {3, 0, 0, {240, 320}},  {200, 0, 0, {240, 320}}, // any byte of the file
    };
    // Stored 1 and 3 (the wide orientations) and an out-of-range 200 all fall back to 0 and (240,
    // 320). Only 2 is kept, giving (-240, -320) and key layout 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.stored));
        TearDown();
        SetUp();
        // about.txt is a text file that is not a size table, and it must not stop the real table
        // from being read.
        Items items = {{"sizes.txt", "240 320 Portrait\r\n"}, {"about.txt", "Not a size table\r\n"}};
        AddSize(items, "240x320", "Portrait");
        Prefs.ScreenMode = c.stored;
        ASSERT_TRUE(Choose(items));
        EXPECT_EQ(Flags(), (std::vector<int>{1, 0, 1, 0}));
        EXPECT_EQ(Prefs.ScreenMode, c.chosen);
        EXPECT_EQ(CDeviceMgr::KeyLayout, c.keyLayout);
        EXPECT_EQ(CurrentMode(), c.mode);
        EXPECT_STREQ(CUIMgr::GetUISetName().c_str(), "240x320");
        EXPECT_EQ(RootMarker(), "Portrait");
    }
}

TEST_F(ScreenModeTest, BothSizesOfferEveryOrientation)
{
    struct Case {
        uint8_t orientation;
        int keyLayout;
        std::pair<int32_t, int32_t> mode;
        const char* set;
        const char* folder;
    } cases[] = {
        {0, 0, {240, 320}, "240x320", "Tall"},
        {1, 3, {-320, -240}, "320x240", "Wide"},
        {2, 2, {-240, -320}, "240x320", "Tall"},
        {3, 1, {320, 240}, "320x240", "Wide"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.orientation));
        TearDown();
        SetUp();
        // Two tables; the second lists a size again, which the first entry decides.
        Items items = {{"a.txt", "240 320 Tall\r\n"}, {"b.txt", "320 240 Wide\r\n240 320 Wide\r\n"}};
        AddSize(items, "240x320", "Tall");
        AddSize(items, "320x240", "Wide");
        Prefs.ScreenMode = c.orientation;
        ASSERT_TRUE(Choose(items));
        EXPECT_EQ(Flags(), (std::vector<int>{1, 1, 1, 1}));
        EXPECT_EQ(Prefs.ScreenMode, c.orientation);
        EXPECT_EQ(CDeviceMgr::KeyLayout, c.keyLayout);
        EXPECT_EQ(CurrentMode(), c.mode);
        // The display reports the mode's absolute width, for example 320 for the (-320, -240)
        // mode.
        EXPECT_EQ(g_display->GetWidth(), std::abs(c.mode.first));
        EXPECT_STREQ(CUIMgr::GetUISetName().c_str(), c.set);
        EXPECT_EQ(RootMarker(), c.folder);
        // With the picture upright, as a desktop window shows it, each arrow goes its own way.
        const int picture = Plat::HeadlessPictureOrientation();
        g_codes.clear();
        SignalConnection connection;
        KeySignal.ConnectFunc(OnKey, connection);
        for (int arrow : {Plat::kKeyUp, Plat::kKeyDown, Plat::kKeyLeft, Plat::kKeyRight}) {
            // Each arrow is converted from the direction seen on the upright picture to the panel
            // key. Whatever the orientation, up, down, left and right must then come out as 0x407,
            // 0x408, 0x409 and 0x40A.
            Plat::HeadlessPost(Plat::kMsgKeyDown, Plat::PictureArrowToPanel(picture, arrow));
            // Handles the single posted key-down so KeySignal fires before the next arrow is
            // posted.
            EXPECT_TRUE(PeekOneMessage());
        }
        EXPECT_EQ(g_codes, (std::vector<uint32_t>{0x407, 0x408, 0x409, 0x40A})) << "picture orientation " << picture;
    }
}

TEST_F(ScreenModeTest, ASizeWithoutBothDescriptionHalvesIsNeverOffered)
{
    for (bool uit : {false, true}) {
        SCOPED_TRACE(uit);
        TearDown();
        SetUp();
        Items items = {{"sizes.txt", "240 320 Tall\r\n320 240 Wide\r\n"}};
        AddSize(items, "240x320", "Tall");
        // When uit is true only the .uit half is added, and when it is false only the .uib half,
        // so the wide size always lacks one half.
        AddSize(items, "320x240", "Wide", uit, !uit);
        Prefs.ScreenMode = 1;
        ASSERT_TRUE(Choose(items));
        EXPECT_EQ(Flags(), (std::vector<int>{1, 0, 1, 0}));
        // The stored wide orientation 1 cannot be served, so the choice falls back to 0.
        EXPECT_EQ(Prefs.ScreenMode, 0);
        EXPECT_EQ(CurrentMode(), (std::pair<int32_t, int32_t>{240, 320}));
    }
}

TEST_F(ScreenModeTest, NoFittingSizeShowsTheGraphErrorBox)
{
    struct Case {
        const char* name;
        Items items;
    } cases[] = {
        {"no size table", {}},
        {"only other sizes", {{"sizes.txt", "480 640 Big\r\n"}}},
        {"a damaged table", {{"sizes.txt", "240 320\r\nx 240 320 Tall\r\n"}}},
        {"no description", {{"sizes.txt", "240 320 Tall\r\n"}, {"Tall/marker.dat", "Tall"}}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Except for the two cases named here, a complete 240x320 description is added, so the
        // failure comes from the table alone.
        if (std::string(c.name) != "no description" && std::string(c.name) != "no size table")
            AddSize(c.items, "240x320", "Tall");
        EXPECT_FALSE(Choose(c.items));
        // Exactly one box is shown, with the fixed caption and the locale's GraphError text.
        ASSERT_EQ(Plat::HeadlessBoxes().size(), 1u);
        EXPECT_EQ(Plat::HeadlessBoxes()[0].caption, "Error!");
        EXPECT_EQ(Plat::HeadlessBoxes()[0].text, "No layout fits");
    }
}
