#pragma once
// The window harness over the packs the build made, set up as the program sets itself up for
// one screen size: locale, skins, the size's folder mapped over the root, its UI description,
// the palette list, the three fonts and sound output. Windows of the end-of-game, report and
// preference families are built on it; Shot() writes the screen to "shots/<name>.png" under
// the tests' working folder for people to look at, once it holds its layout and its texts read.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/DeviceMgr.h"
#include "core/Display.h"
#include "core/Drawing.h"
#include "core/FontList.h"
#include "core/PaletteList.h"
#include "core/PathMgr.h"
#include "core/PreferencesMgr.h"
#include "core/ResourceLoads.h"
#include "core/ResourceMgr.h"
#include "core/SoundMgr.h"
#include "platform/headless/Headless.h"
#include "tests/strategy/KeptSessionGlobals.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPack.h"
#include "tests/support/ui/LayoutCheck.h"
#include "tests/support/ui/TextContrast.h"
#include "tests/support/ui/UiHarness.h"
#include "ui/SkinMgr.h"
#include "ui/UIMgr.h"
#include "ui/UIReader.h"
#include "ui/WindowMgr.h"
#include "widgets/WidgetRegistry.h"
#include "world/LocaleText.h"

namespace TestSupport {

class InfoWindowsTest : public UiTest {
    StrategyTest::KeptSessionGlobals m_keptSession;

protected:
    void SetUp() override
    {
        UiTest::SetUp();
        m_prefs = Prefs;
        ScreenModeAvailable[0] = 1;
        ScreenModeAvailable[1] = 1;
        ScreenModeAvailable[2] = ScreenModeAvailable[3] = 0;
        ASSERT_TRUE(MakePacks());
        m_dir.UseAsDataDir();
        CPathMgr::Init();
        ASSERT_TRUE(CResourceMgr::Init());
        ASSERT_TRUE(CUIMgr::Init());
        SetLocaleTextProvider(CUIMgr::Translate);
        ASSERT_TRUE(CSkinMgr::Init());
        RegisterWidgets();
        ASSERT_TRUE(LoadPaletteListRes(PathTable[kPathPalettes] + "pallist", PaletteList));
        ASSERT_NO_FATAL_FAILURE(TestSupport::LoadShippedFonts());
        ASSERT_TRUE(CSoundMgr::Init());
        CSoundMgr::Enable(true);
    }

    void TearDown() override
    {
        CSoundMgr::StopAll();
        CSoundMgr::Done();
        UiTest::TearDown();
        FontList.RemoveAll();
        PaletteList = PaletteListData();
        CurrentPaletteData = PaletteData();
        ResetDrawHooks();
        CSkinMgr::Done();
        UIReader.Unload();
        SetLocaleTextProvider(nullptr);
        CUIMgr::Done();
        CResourceMgr::Done();
        Prefs = m_prefs;
    }

    // The packs in the data folder: the ones the build made, unless a fixture brings its own.
    virtual ::testing::AssertionResult MakePacks() { return CopyBuiltPacks(m_dir); }

    // The screen of that size (a fresh device and window manager), its folder mapped over
    // the root, its UI description selected and the dialogs' palette shown. Once per test.
    ::testing::AssertionResult UseSize(int w, int h)
    {
        if (w != 240 || h != 320) {
            CWindowMgr::Destroy();
            CDeviceMgr::Done();
            Plat::HeadlessSetScreen(w, h);
            if (!CDeviceMgr::Init() || !CWindowMgr::Create())
                return ::testing::AssertionFailure() << "no device of " << w << "x" << h;
            ClearScreen();
        }
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        if (!CResourceMgr::AddMapping(CString(), CString(("/Size" + size).c_str())))
            return ::testing::AssertionFailure() << "no folder for " << size;
        if (!CUIMgr::SelectUISet(size.c_str()))
            return ::testing::AssertionFailure() << "no UI description for " << size;
        SelectPalette(0);
        return ::testing::AssertionSuccess();
    }

    // Frames until the screen is painted, then the PNG.
    void Shot(const std::string& name)
    {
        RunFrames(2);
        EXPECT_TRUE(SameAsFullRepaint()) << name;
        ExpectTidyScreen(Screen(), name);
        ExpectReadableTexts(TopWindow(Screen()), name, [&] { RunFrames(2); });
        std::filesystem::create_directories("shots");
        EXPECT_TRUE(Plat::HeadlessWritePng(("shots/" + name + ".png").c_str())) << name;
    }

    TempDir m_dir;
    PrefsRecord m_prefs;
};

} // namespace TestSupport
