#pragma once
// The battle windows over the shipped base pack: the UI set of a screen size, the locale,
// the unit database and the widget classes; helpers that tap a widget through the script.

#include <gtest/gtest.h>

#include <string>

#include "battlescreen/BatlAniCacheMgr.h"
#include "tests/support/ui/ShippedBaseUiTest.h"
#include "ui/UIMgr.h"
#include "ui/Window.h"
#include "widgets/WidgetRegistry.h"
#include "world/LocaleText.h"
#include "world/UnitMgr.h"

namespace BattleScreenTest {

class Fixture : public TestSupport::ShippedBaseUiTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ShippedBaseUiTest::SetUp());
        RegisterWidgets();
        ASSERT_TRUE(CUIMgr::Init());
        ASSERT_TRUE(CUIMgr::SelectUISet("240x320"));
        SetLocaleTextProvider(&CUIMgr::Translate);
        CUnitMgr::Load();
        ASSERT_GT(CUnitMgr::GetCount(), 4);
        SetFrameLimit(2000);
    }
    void TearDown() override
    {
        CBatlAniCacheMgr::Done(); // its sets point into the pack
        ShippedBaseUiTest::TearDown();
        CUnitMgr::Release();
        SetLocaleTextProvider(nullptr);
    }

    // The centre of a window on the screen.
    static Point CentreOf(const CWindow* w)
    {
        const Rect& r = w->GetWindowRect();
        const Rect s = w->ClientToScreen(Rect(0, 0, r.Width() - 1, r.Height() - 1));
        return Point((s.GetLeft() + s.GetRight()) / 2, (s.GetTop() + s.GetBottom()) / 2);
    }
    void TapOn(const CWindow* w)
    {
        const Point p = CentreOf(w);
        Play({TestSupport::Tap(p.GetX(), p.GetY())});
    }
    static std::string Text(const CString& s) { return std::string(s.c_str()); }
    static std::string Tr(const char* key) { return Text(CUIMgr::Translate(key)); }
};

} // namespace BattleScreenTest
