#pragma once
// The dialogs over the packs the build made, with a game: both packs in a fresh data folder
// mounted by the game harness, the first shipped mission started with one human player (the
// current player, at the device), the locale, the three fonts and the widgets. A test picks
// its screen size with UseSize (the device, the window manager, the size folder, the UI set,
// the default palette and the hint manager made for it); 240x320 until then.
//
// Shots: Shoot writes the screen as a PNG into the test's output folder ("dialog-shots"
// beside the test programs) for people to look at, after holding the screen as it was
// against a full repaint, the shown widgets against each other and their frames' borders
// (tests/support/ui/LayoutCheck.h) and their texts against what they lie on, in each state of
// the controls (tests/support/ui/TextContrast.h).

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Drawing.h"
#include "core/FontList.h"
#include "core/PaletteList.h"
#include "core/PathMgr.h"
#include "core/ResourceLoads.h"
#include "core/ResourceMgr.h"
#include "core/Core.h"
#include "core/DeviceMgr.h"
#include "core/Display.h"
#include "platform/headless/Headless.h"
#include "gamewidgets/MiniMap.h"
#include "strategy/GameSession.h"
#include "tests/battle/KeptBattleGlobals.h"
#include "tests/harness/GameHarness.h"
#include "tests/harness/UiRequestDouble.h"
#include "tests/strategy/KeptSessionGlobals.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPack.h"
#include "tests/support/ui/LayoutCheck.h"
#include "tests/support/ui/OnScreen.h"
#include "tests/support/ui/TextContrast.h"
#include "tests/support/ui/UiHarness.h"
#include "ui/LoadablePart.h"
#include "ui/SkinMgr.h"
#include "ui/UIMgr.h"
#include "ui/UIReader.h"
#include "ui/WindowMgr.h"
#include "widgets/standard/HintMgr.h"
#include "widgets/LabelWnd.h"
#include "widgets/RichTextView.h"
#include "widgets/WidgetRegistry.h"
#include "world/BattleEvent.h"
#include "world/LocaleText.h"
#include "world/Map.h"
#include "world/Player.h"
#include "world/Province.h"

namespace DialogTest {

constexpr const char* kMission = "/Scenarios/scenario01/Mission001";

class ShippedDialogs : public TestSupport::UiTest {
    // The game, its battles and the mini map's blinking highlight change these.
    StrategyTest::KeptSessionGlobals m_keptSession;
    BattleTest::KeptBattleGlobals m_keptBattle;
    TestSupport::KeptGlobal<uint8_t> m_miniMapHighlight{MiniMapHighlight};

protected:
    void SetUp() override
    {
        TestSupport::UiTest::SetUp();
        ASSERT_TRUE(TestSupport::CopyBuiltPacks(m_dir));
        ASSERT_TRUE(GameHarness::MountData(m_dir.Path()));
        m_mounted = true;
        ASSERT_TRUE(CUIMgr::Init());
        ASSERT_NO_FATAL_FAILURE(TestSupport::LoadShippedFonts());
        PaletteListData list;
        ASSERT_TRUE(LoadPaletteListRes(PathTable[kPathPalettes] + "pallist", list));
        PaletteList = list;
        RegisterWidgets();
        ASSERT_NO_FATAL_FAILURE(NewGame(kMission, 1));
        ASSERT_TRUE(g_world->SetCurrentPlayerIndex(0));
        ASSERT_NO_FATAL_FAILURE(UseSize(240, 320));
    }

    void TearDown() override
    {
        CHintMgr::Done();
        SetLocaleTextProvider(nullptr); // a test may bind the program's translator
        ReleaseDelegate(g_onBattleAnimWait); // bound by the first battle fought
        TestSupport::UiTest::TearDown();
        m_game.reset();
        CSkinMgr::Done();
        UIReader.Unload();
        FontList.RemoveAll();
        PaletteList = PaletteListData();
        CurrentPaletteData = PaletteData();
        CurrentPalette = 255;
        CUIMgr::Done();
        if (m_mounted)
            GameHarness::UnmountData();
    }

    // A new game of the mission with that many humans in place of the fixture's (one game at
    // a time), its UI requests coming to m_ui.
    void NewGame(const char* mission, uint8_t humans)
    {
        m_game.reset();
        m_game = std::make_unique<GameHarness::CHeadlessGame>();
        ASSERT_TRUE(m_game->NewGame(CString(mission), humans, 1));
        m_ui.Attach(*m_game);
        m_game->BindHooks(); // the request handler, now that there is one
    }

    // A fresh device and window manager of that screen size, with its pictures and UI set.
    void UseSize(int w, int h)
    {
        CHintMgr::Done();
        CWindowMgr::Destroy();
        CDeviceMgr::Done();
        Plat::HeadlessSetScreen(w, h);
        ASSERT_TRUE(CDeviceMgr::Init());
        ClearScreen();
        ASSERT_TRUE(CWindowMgr::Create());
        CSkinMgr::Done();
        const std::string set = std::to_string(w) + "x" + std::to_string(h);
        ASSERT_TRUE(CUIMgr::SelectUISet(CString(set.c_str())));
        CurrentPalette = 255;
        SelectPalette(0); // the dialogs' own
        ASSERT_TRUE(CHintMgr::Init());
        m_size = set;
    }

    // The window painted alone on a cleared screen, written as "<name>-<size>.png". First the
    // screen as the windows' own repaints left it is held against a full repaint.
    std::string Shoot(CWindow* window, const std::string& name)
    {
        EXPECT_TRUE(SameAsFullRepaint()) << name << "-" << m_size;
        TestSupport::ExpectTidyLayout(window, name + "-" + m_size);
        TestSupport::ExpectReadableTexts(window, name + "-" + m_size, [&] { RunFrames(2); });
        return WriteShot(window, name);
    }

    // The whole screen, each shown window over those below it, written as "<name>-<size>.png":
    // held first against a full repaint, and the windows against each other as well as their
    // own layouts.
    std::string ShootScreen(const std::string& name)
    {
        EXPECT_TRUE(SameAsFullRepaint()) << name << "-" << m_size;
        TestSupport::ExpectTidyScreen(Screen(), name + "-" + m_size);
        TestSupport::ExpectReadableTexts(TestSupport::TopWindow(Screen()), name + "-" + m_size, [&] { RunFrames(2); });
        return WriteShot(Screen(), name);
    }

    // Every shown descendant lies inside the screen, and no caption or text is a raw key:
    // a translated text never equals its key.
    void ExpectOnScreenAndTranslated(CWindow* window)
    {
        const Rect& screen = Screen()->GetWindowRect();
        ASSERT_TRUE(window->GetNode());
        std::vector<CWindow*> todo = {window};
        while (!todo.empty()) {
            CWindow* w = todo.back();
            todo.pop_back();
            if (!w->IsVisible())
                continue;
            const Rect r = TestSupport::OnScreen(w);
            auto* part = static_cast<CLoadablePart*>(w->GetInterface(kIdLoadablePart));
            const std::string name = part ? part->GetPath().c_str() : "?";
            EXPECT_GE(r.GetLeft(), screen.GetLeft()) << name;
            EXPECT_GE(r.GetTop(), screen.GetTop()) << name;
            EXPECT_LE(r.GetRight(), screen.GetRight()) << name;
            EXPECT_LE(r.GetBottom(), screen.GetBottom()) << name;
            ExpectNotAKey(w->GetText(), name);
            for (CWindow* c = w->GetFirstChild(); c; c = c->GetNextSibling())
                todo.push_back(c);
        }
    }
    // A key of the locale, or a word that looks like one (CamelCase, no blank): the key of a
    // text the locale lacks.
    static void ExpectNotAKey(const CString& text, const std::string& where)
    {
        const std::string t = text.c_str();
        bool camel = !t.empty() && std::isupper(static_cast<unsigned char>(t[0]));
        bool inner = false;
        for (size_t i = 1; camel && i < t.size(); ++i) {
            camel = std::isalnum(static_cast<unsigned char>(t[i])) != 0;
            inner = inner || std::isupper(static_cast<unsigned char>(t[i]));
        }
        EXPECT_FALSE(CUIMgr::Translate(text) != text) << where << " shows the key " << t;
        EXPECT_FALSE(camel && inner) << where << " shows what looks like a key: " << t;
    }

    CPlayer& Human() { return *g_world->GetPlayer(0); }
    // A province of the human player: the capital, or another one.
    CProvince& OwnProvince(bool capital)
    {
        for (int32_t i = 0; i < g_world->GetProvinceCount(); ++i) {
            CProvince* p = g_world->GetProvince(i);
            if (p->owner == &Human() && (p->index == Human().capital) == capital)
                return *p;
        }
        ADD_FAILURE() << "no such province";
        return *g_world->GetProvince(0);
    }

    TestSupport::TempDir m_dir;
    bool m_mounted = false;
    std::unique_ptr<GameHarness::CHeadlessGame> m_game;
    GameHarness::CUiRequestDouble m_ui;
    std::string m_size;

private:
    // `window` painted again on a cleared screen, the screen written as "<name>-<size>.png".
    std::string WriteShot(CWindow* window, const std::string& name)
    {
        ClearScreen();
        // The whole screen goes out again, so that no window shot before shows around this one.
        if (CCanvas* screen = g_display ? g_display->GetScreenCanvas() : nullptr)
            g_display->AddDirtyRect(screen->GetClipRect());
        window->Invalidate(UnsetRect, true);
        Pump();
        CoreFrame();
        const std::string dir = TestSupport::BinDir() + "/../tests/dialog-shots";
        std::filesystem::create_directories(dir);
        const std::string path = dir + "/" + name + "-" + m_size + ".png";
        EXPECT_TRUE(Plat::HeadlessWritePng(path.c_str())) << path;
        return path;
    }
};

} // namespace DialogTest
