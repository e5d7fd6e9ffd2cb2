#pragma once
// The window harness over the packs the build made (base and scenarios), with the UI set of
// a screen size selected and the reader in "/Map/MapWnd", where the map view finds its bars.

#include <gtest/gtest.h>

#include "core/Display.h"
#include "core/FontList.h"
#include "core/ResourceLoads.h"
#include "core/PathMgr.h"
#include "core/ResourceMgr.h"
#include "tests/strategy/KeptSessionGlobals.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPack.h"
#include "tests/support/ui/UiHarness.h"
#include "ui/SkinMgr.h"
#include "ui/UIMgr.h"
#include "ui/UIReader.h"
#include "ui/WindowMgr.h"

namespace MapTest {

class ShippedMapFixture : public TestSupport::UiTest {
    StrategyTest::KeptSessionGlobals m_keptSession;

protected:
    void SetUp() override
    {
        UiTest::SetUp();
        ASSERT_TRUE(TestSupport::CopyBuiltPacks(m_dir));
        m_dir.UseAsDataDir();
        CPathMgr::Init();
        ASSERT_TRUE(CResourceMgr::Init());
        ASSERT_TRUE(CUIMgr::Init());
        ASSERT_NO_FATAL_FAILURE(TestSupport::LoadShippedFonts());
        ASSERT_NO_FATAL_FAILURE(UseScreen(240, 320));
    }
    void TearDown() override
    {
        UiTest::TearDown();
        CSkinMgr::Done();
        UIReader.Unload();
        FontList.RemoveAll();
        CUIMgr::Done();
        CResourceMgr::Done();
    }

    // The display in that mode, a new window tree over it, the size's UI set, the reader in
    // the map screen's node.
    void UseScreen(int32_t width, int32_t height)
    {
        CWindowMgr::Destroy();
        ASSERT_TRUE(g_display->SetMode(DisplayMode(width, height)));
        ASSERT_TRUE(CWindowMgr::Create());
        ClearScreen();
        CSkinMgr::Done();
        ASSERT_TRUE(CUIMgr::SelectUISet(CString(std::to_string(width).c_str()) + "x" +
                                        CString(std::to_string(height).c_str())));
        ASSERT_TRUE(UIReader.Enter("/Map/MapWnd"));
    }

    TestSupport::TempDir m_dir;
};

} // namespace MapTest
