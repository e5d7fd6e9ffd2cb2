// The game preferences on the shipped packs: live brightness, contrast and volume, what Ok
// stores and Cancel undoes, the orientation texts and the restart notice.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/Display.h"
#include "core/PreferencesMgr.h"
#include "core/SoundMgr.h"
#include "dialogs/GamePrefsWnd.h"
#include "tests/dialogs/InfoWindowsFixture.h"
#include "widgets/CheckBox.h"
#include "widgets/LabelWnd.h"
#include "widgets/ScrollBar.h"
#include "widgets/SimpleBtn.h"
#include "widgets/ValueScroller.h"

namespace {

using TestSupport::CTestWnd;
using TestSupport::TapOn;

const char kPath[] = "/Map/MapWnd/GamePrefsWnd";

class GamePrefsWndTest : public TestSupport::InfoWindowsTest {
protected:
    CGamePrefsWnd* Open()
    {
        auto* w = new CGamePrefsWnd(Screen(), kPath);
        w->Show(true, true);
        return w;
    }
};

// The host of a modal run, as the map screen is: it runs the preferences from its own show.
class CHostWnd : public CTestWnd {
public:
    explicit CHostWnd(CWindow* parent) : CTestWnd(parent, Rect(0, 0, 239, 319), '1', false, "host") {}
    void OnShow() override
    {
        CTestWnd::OnShow();
        auto* prefs = new CGamePrefsWnd(this, kPath);
        script(prefs);
        result = prefs->DoModal();
        delete prefs;
    }
    // The host's own run ends at the first tap that reaches it.
    void OnPenDown(Point p) override
    {
        CTestWnd::OnPenDown(p);
        EndModal();
    }
    std::function<void(CGamePrefsWnd*)> script;
    uint16_t result = 0;
};

} // namespace

TEST_F(GamePrefsWndTest, BrightnessAndContrastStepsGiveTheDisplayBytes)
{
    ASSERT_TRUE(UseSize(240, 320));
    CGamePrefsWnd* w = Open();
    const uint8_t brightness[] = {72, 86, 100, 114, 128, 142, 156, 170, 184};
    const uint8_t contrast[] = {56, 74, 92, 110, 128, 146, 164, 182, 200};
    for (int v = 1; v <= 9; ++v) {
        SCOPED_TRACE(v);
        w->GetBrightness()->SetValue(v, false, true);
        w->GetContrast()->SetValue(v, false, true);
        EXPECT_EQ(g_display->GetBrightness(), brightness[v - 1]);
        EXPECT_EQ(g_display->GetContrast(), contrast[v - 1]);
    }
    EXPECT_EQ(w->GetBrightness()->GetMin(), 1);
    EXPECT_EQ(w->GetBrightness()->GetMax(), 9);
}

TEST_F(GamePrefsWndTest, ShowLoadsTheStoredValuesWithoutTouchingTheScreen)
{
    ASSERT_TRUE(UseSize(240, 320));
    Prefs.Brightness = 10; // the stored range is wider than the selector's: shown as it is
    Prefs.Contrast = 0;
    Prefs.MasterVolume = 200;
    g_display->SetBrightness(128);
    g_display->SetContrast(128);
    CGamePrefsWnd* w = Open();
    EXPECT_EQ(w->GetBrightness()->GetValue(), 10);
    EXPECT_EQ(w->GetContrast()->GetValue(), 0);
    EXPECT_EQ(g_display->GetBrightness(), 128);
    EXPECT_EQ(g_display->GetContrast(), 128);
    EXPECT_EQ(w->GetVolume()->GetPos(), 200);
    EXPECT_TRUE(w->GetSounds()->IsChecked());
    EXPECT_EQ(w->GetModes()->GetLabel()->GetText(), "Portrait (0\xB0)");
}

TEST_F(GamePrefsWndTest, CancelRestoresBrightnessContrastAndVolume)
{
    ASSERT_TRUE(UseSize(240, 320));
    Prefs.MasterVolume = 127;
    CSoundMgr::MasterVolume = 127;
    CGamePrefsWnd* w = Open();
    w->GetBrightness()->SetValue(9, false, true);
    w->GetContrast()->SetValue(1, false, true);
    w->GetVolume()->SetPos(255, false, true);
    EXPECT_EQ(CSoundMgr::MasterVolume, 255);
    EXPECT_EQ(g_display->GetBrightness(), 184);
    Play({TapOn(w->GetCancel())});
    EXPECT_EQ(w->DoModal(), CFrameWnd::kResultCancel);
    EXPECT_EQ(g_display->GetBrightness(), 128);
    EXPECT_EQ(g_display->GetContrast(), 128);
    EXPECT_EQ(CSoundMgr::MasterVolume, 127);
    EXPECT_EQ(Prefs.Brightness, 5);
    EXPECT_EQ(Prefs.MasterVolume, 127);
}

TEST_F(GamePrefsWndTest, VolumeRoundTripFollowsTheSliderScale)
{
    ASSERT_TRUE(UseSize(240, 320));
    const struct {
        int32_t max, stored, pos, back;
    } cases[] = {{255, 127, 127, 127}, {100, 127, 49, 124}, {100, 255, 100, 255}, {0, 90, 0, 90}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.max);
        Prefs.MasterVolume = c.stored;
        auto* w = new CGamePrefsWnd(Screen(), kPath);
        w->GetVolume()->SetMax(c.max, false); // 0: a slider without range never divides
        w->Show(true, true);
        EXPECT_EQ(w->GetVolume()->GetPos(), c.pos);
        w->OnOk(nullptr, Point());
        EXPECT_EQ(Prefs.MasterVolume, c.back);
        delete w;
    }
}

TEST_F(GamePrefsWndTest, UncheckingSoundSilencesAtOnceAndOkSwitchesItOff)
{
    ASSERT_TRUE(UseSize(240, 320));
    Prefs.SoundOn = 1;
    Prefs.MasterVolume = 200;
    CGamePrefsWnd* w = Open();
    EXPECT_EQ(CSoundMgr::MasterVolume, 200);
    Play({TapOn(w->GetSounds())});
    RunScript();
    EXPECT_FALSE(w->GetSounds()->IsChecked());
    EXPECT_EQ(CSoundMgr::MasterVolume, 0);
    w->OnOk(nullptr, Point());
    EXPECT_EQ(Prefs.SoundOn, 0);
    EXPECT_EQ(CSoundMgr::OutputOn, 0);
    EXPECT_EQ(Prefs.MasterVolume, 200);
}

TEST_F(GamePrefsWndTest, ModeTextsFollowTheDisplayShape)
{
    ASSERT_TRUE(UseSize(240, 320));
    EXPECT_EQ(CGamePrefsWnd::ModeText(0), "Portrait (0\xB0)");
    EXPECT_EQ(CGamePrefsWnd::ModeText(1), "Landscape (90\xB0)");
    EXPECT_EQ(CGamePrefsWnd::ModeText(2), "Portrait (180\xB0)");
    // The portrait device turned: wider than tall, but the axes are swapped.
    ASSERT_TRUE(g_display->SetMode(DisplayMode(320, 240)));
    ASSERT_TRUE(g_display->IsAxisSwapped());
    EXPECT_EQ(CGamePrefsWnd::ModeText(0), "Portrait (0\xB0)");
    EXPECT_EQ(CGamePrefsWnd::ModeText(3), "Landscape (270\xB0)");
}

TEST_F(GamePrefsWndTest, ModeTextsOnALandscapeDevice)
{
    ASSERT_TRUE(UseSize(320, 240));
    ASSERT_FALSE(g_display->IsAxisSwapped());
    EXPECT_EQ(CGamePrefsWnd::ModeText(0), "Landscape (0\xB0)");
    EXPECT_EQ(CGamePrefsWnd::ModeText(1), "Portrait (90\xB0)");
}

TEST_F(GamePrefsWndTest, OnlyModeZeroGivesARangeOfOne)
{
    ASSERT_TRUE(UseSize(240, 320));
    ScreenModeAvailable[1] = 0;
    Prefs.ScreenMode = 1; // absent from the list: the first entry
    CGamePrefsWnd* w = Open();
    EXPECT_EQ(w->GetModeCount(), 1);
    EXPECT_EQ(w->GetModes()->GetMin(), 0);
    EXPECT_EQ(w->GetModes()->GetMax(), 0);
    EXPECT_EQ(w->GetModes()->GetValue(), 0);
    EXPECT_EQ(w->SelectedMode(), 0);
}

// The notice comes only for a changed mode, and also when the preferences run inside
// another modal run (as over the map screen): its closing tap never reaches the host.
TEST_F(GamePrefsWndTest, RestartNoticeOnlyForAChangedModeAlsoAboveAModalParent)
{
    ASSERT_TRUE(UseSize(240, 320));
    for (int change : {0, 1, 2}) { // 2: changed and changed back
        SCOPED_TRACE(change);
        Prefs.ScreenMode = 0;
        auto* host = new CHostWnd(Screen());
        host->script = [&](CGamePrefsWnd* prefs) {
            if (change >= 1)
                Play({TapOn(static_cast<CWindow*>(prefs->GetModes()->GetInnerUp()))});
            if (change == 2)
                Play({TapOn(static_cast<CWindow*>(prefs->GetModes()->GetInnerDown()))});
            Play({TapOn(prefs->GetOk())});
            // The notice takes the first tap; the second reaches the host after the run.
            Play({TestSupport::Wait(3), TestSupport::Tap(120, 160), TestSupport::Wait(3), TestSupport::Tap(2, 2),
                  TestSupport::Wait(3)});
        };
        TestSupport::UiEvents().clear();
        host->DoModal();
        EXPECT_EQ(host->result, CFrameWnd::kResultOk);
        EXPECT_EQ(Prefs.ScreenMode, change == 1 ? 1 : 0);
        std::string firstDown;
        for (const std::string& e : TestSupport::UiEventsOf("host"))
            if (firstDown.empty() && e.rfind("down", 0) == 0)
                firstDown = e;
        EXPECT_EQ(firstDown, change == 1 ? "down 2,2" : "down 120,160") << "the notice showed only for a changed mode";
        delete host;
        RunScript();
    }
}

TEST_F(GamePrefsWndTest, ShotsAtBothSizes)
{
    for (auto [w, h] : {std::pair{240, 320}, std::pair{320, 240}}) {
        SCOPED_TRACE(w);
        if (w == 320) {
            TearDown();
            SetUp();
        }
        ASSERT_TRUE(UseSize(w, h));
        CGamePrefsWnd* prefs = Open();
        EXPECT_TRUE(prefs->GetWindowRect().IsSet());
        Shot("GamePrefsWnd_" + std::to_string(w) + "x" + std::to_string(h));
        delete prefs;
    }
}
