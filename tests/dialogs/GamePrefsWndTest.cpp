// The game preferences on the shipped packs: live brightness, contrast and volume, seen on the
// presented screen and heard on the voices that play, what Ok stores and Cancel undoes, the
// orientation texts and the restart notice.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core/Display.h"
#include "core/PreferencesMgr.h"
#include "core/Sound.h"
#include "core/SoundData.h"
#include "core/SoundMgr.h"
#include "core/TaskMgr.h"
#include "dialogs/GamePrefsWnd.h"
#include "platform/headless/Headless.h"
#include "tests/dialogs/InfoWindowsFixture.h"
#include "tests/support/TestWave.h"
#include "tests/support/ui/OnScreen.h"
#include "widgets/CheckBox.h"
#include "widgets/LabelWnd.h"
#include "widgets/ScrollBar.h"
#include "widgets/SimpleBtn.h"
#include "widgets/ValueScroller.h"

namespace {

using TestSupport::CTestWnd;
using TestSupport::Down;
using TestSupport::Move;
using TestSupport::TapOn;
using TestSupport::Up;
using TestSupport::Wait;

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

// A backdrop over the whole screen in bands of colours from across the palette: once the
// window over it closes, any brightness or contrast other than the one it was presented with
// shows on some of it.
class CBandsWnd : public CTestWnd {
public:
    explicit CBandsWnd(CWindow* parent) : CTestWnd(parent, parent->GetWindowRect(), '0', true, "bands") {}
    void Paint(const Rect& dirty) override
    {
        const int32_t w = GetWindowRect().Width();
        const int32_t h = GetWindowRect().Height();
        for (int32_t band = 0; band < 16; ++band) {
            Rect part(0, band * h / 16, w - 1, (band + 1) * h / 16 - 1);
            part.Intersect(dirty);
            if (!part.IsSet())
                continue;
            m_canvas.FillRect(part, uint8_t(band * 16 + 8));
            m_canvas.Invalidate(part); // a fill alone is not presented
        }
    }
};

// The screen as the device presents it, a 16-bit pixel a point, row by row.
std::vector<uint16_t> Presented()
{
    std::vector<uint16_t> picture;
    for (int y = 0; y < Plat::HeadlessShownHeight(); ++y)
        for (int x = 0; x < Plat::HeadlessShownWidth(); ++x)
            picture.push_back(Plat::HeadlessShownPixel(x, y));
    return picture;
}

// How a presented picture looks: its mean level and its mean distance from mid-grey, both
// over every colour channel on the 0..255 scale.
struct Look {
    double level = 0;
    double spread = 0;
};

Look LookOf(const std::vector<uint16_t>& picture)
{
    Look look;
    for (uint16_t p : picture)
        for (int c : {(p >> 11 & 31) * 255 / 31, (p >> 5 & 63) * 255 / 63, (p & 31) * 255 / 31}) {
            look.level += c;
            look.spread += std::abs(c - 128);
        }
    const double n = 3.0 * double(picture.size());
    look.level /= n;
    look.spread /= n;
    return look;
}

size_t Differing(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b)
{
    size_t n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        n += a[i] != b[i];
    return n;
}

// What each present showed: whether the preferences stood on the screen, the value of the
// control under test and the picture.
struct Presents {
    const CGamePrefsWnd* window = nullptr;
    const CValueScroller* control = nullptr;
    struct One {
        bool window;
        int32_t value;
        std::vector<uint16_t> picture;
    };
    std::vector<One> seen;
};
Presents* g_presents = nullptr;

// Notes every present into `presents` while it lives.
class PresentsWatch {
public:
    explicit PresentsWatch(Presents& presents)
    {
        g_presents = &presents;
        CDisplay::SetPresentWatch(+[] {
            g_presents->seen.push_back(
                {g_presents->window->IsVisible(), g_presents->control->GetValue(), Presented()});
        });
    }
    ~PresentsWatch()
    {
        CDisplay::SetPresentWatch(nullptr);
        g_presents = nullptr;
    }
    PresentsWatch(const PresentsWatch&) = delete;
    PresentsWatch& operator=(const PresentsWatch&) = delete;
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

// Moved in the open window, as a player moves them (the window's show loads what is stored). The
// first tap comes a moment after the window is up, as a player's does: an arrow steps on its
// repeat timer, whose first period counts from the window's making.
TEST_F(GamePrefsWndTest, CancelRestoresBrightnessContrastAndVolumeAndStoresNothing)
{
    ASSERT_TRUE(UseSize(240, 320));
    Prefs.MasterVolume = 127;
    CSoundMgr::MasterVolume = 127;
    CGamePrefsWnd* w = Open();
    Play({Wait(3), TapOn(w->GetBrightness()->GetInnerUp()), TapOn(w->GetContrast()->GetInnerDown()),
          TapOn(w->GetVolume()->GetInnerEnd())});
    RunScript();
    EXPECT_EQ(g_display->GetBrightness(), 142);
    EXPECT_EQ(g_display->GetContrast(), 110);
    EXPECT_EQ(CSoundMgr::MasterVolume, 143);
    Play({TapOn(w->GetCancel())});
    RunScript();
    EXPECT_FALSE(w->IsVisible());
    EXPECT_EQ(g_display->GetBrightness(), 128);
    EXPECT_EQ(g_display->GetContrast(), 128);
    EXPECT_EQ(CSoundMgr::MasterVolume, 127);
    EXPECT_EQ(Prefs.Brightness, 5);
    EXPECT_EQ(Prefs.Contrast, 5);
    EXPECT_EQ(Prefs.MasterVolume, 127);
}

// What the player sees while an arrow moves: in the frame that shows the new step most of the
// screen takes it, not the control alone, the way the control says; Cancel presents the screen
// under the window as it was before the window opened.
TEST_F(GamePrefsWndTest, AStepShowsOnTheWholeScreenInItsFrameAndCancelBringsTheScreenBack)
{
    ASSERT_TRUE(UseSize(240, 320));
    struct Case {
        const char* name;
        bool brightness; // or the contrast
        bool up;
    };
    const Case cases[] = {
        {"brightness up", true, true},
        {"brightness down", true, false},
        {"contrast up", false, true},
        {"contrast down", false, false},
    };
    auto* bands = new CBandsWnd(Screen());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunFrames(2);
        const std::vector<uint16_t> before = Presented();
        auto* w = new CGamePrefsWnd(Screen(), kPath);
        CValueScroller* control = c.brightness ? w->GetBrightness() : w->GetContrast();
        Presents presents{w, control, {}};
        {
            const PresentsWatch watch(presents);
            Play({Wait(2), TapOn(c.up ? control->GetInnerUp() : control->GetInnerDown()), Wait(2),
                  TapOn(w->GetCancel())});
            EXPECT_EQ(w->DoModal(), CFrameWnd::kResultCancel);
            RunFrames(2);
        }
        delete w;
        size_t moved = 0;
        while (moved < presents.seen.size() && presents.seen[moved].value == 5)
            ++moved;
        ASSERT_LT(moved, presents.seen.size()) << "the step never showed";
        ASSERT_GT(moved, 0u);
        ASSERT_TRUE(presents.seen[moved - 1].window);
        const std::vector<uint16_t>& was = presents.seen[moved - 1].picture;
        const std::vector<uint16_t>& now = presents.seen[moved].picture;
        EXPECT_EQ(presents.seen[moved].value, c.up ? 6 : 4);
        EXPECT_GT(Differing(was, now), now.size() / 2) << "the step showed on the control alone";
        const Look a = LookOf(was), b = LookOf(now);
        if (c.brightness)
            EXPECT_EQ(b.level > a.level, c.up) << a.level << " -> " << b.level;
        else
            EXPECT_EQ(b.spread > a.spread, c.up) << a.spread << " -> " << b.spread;
        size_t closed = moved;
        while (closed < presents.seen.size() && presents.seen[closed].window)
            ++closed;
        ASSERT_LT(closed, presents.seen.size()) << "the window never closed";
        EXPECT_EQ(Differing(presents.seen[closed].picture, before), 0u) << "Cancel left the screen changed";
        EXPECT_EQ(Differing(presents.seen.back().picture, before), 0u) << "the screen changed after Cancel";
    }
    delete bands;
}

// Ok keeps what the controls show: the steps stored, the screen as they left it; the window
// opened again shows them, and cancelled there leaves the screen as it is.
TEST_F(GamePrefsWndTest, OkKeepsTheBrightnessAndContrastShownAndTheWindowOpensWithThem)
{
    ASSERT_TRUE(UseSize(240, 320));
    auto* bands = new CBandsWnd(Screen());
    RunFrames(2);
    const std::vector<uint16_t> before = Presented();
    auto* w = new CGamePrefsWnd(Screen(), kPath);
    Play({Wait(2), TapOn(w->GetBrightness()->GetInnerUp()), TapOn(w->GetBrightness()->GetInnerUp()),
          TapOn(w->GetContrast()->GetInnerDown()), TapOn(w->GetOk())});
    EXPECT_EQ(w->DoModal(), CFrameWnd::kResultOk);
    delete w;
    RunFrames(2);
    const std::vector<uint16_t> set = Presented();
    EXPECT_EQ(Prefs.Brightness, 7);
    EXPECT_EQ(Prefs.Contrast, 4);
    EXPECT_GT(Differing(set, before), set.size() / 2) << "the screen lost the steps at Ok";

    w = new CGamePrefsWnd(Screen(), kPath);
    Play({Wait(2), TapOn(w->GetCancel())});
    EXPECT_EQ(w->DoModal(), CFrameWnd::kResultCancel);
    EXPECT_EQ(w->GetBrightness()->GetValue(), 7);
    EXPECT_EQ(w->GetContrast()->GetValue(), 4);
    delete w;
    RunFrames(2);
    EXPECT_EQ(Differing(Presented(), set), 0u) << "the screen changed under a window that changed nothing";
    delete bands;
}

// What the player hears while the volume moves: a sound already playing takes each new volume
// at once, and none with the box unticked; each finished move plays the check sound, which a
// move under way silences; Cancel gives what plays the stored volume back.
TEST_F(GamePrefsWndTest, WhatPlaysFollowsTheVolumeAsItMovesAndCancelGivesTheStoredOneBack)
{
    ASSERT_TRUE(UseSize(240, 320));
    Prefs.MasterVolume = 128;
    CSoundMgr::MasterVolume = 128;
    const std::vector<uint8_t> wave = TestSupport::TestWave(60000, 60000); // a minute
    SoundData data;
    ASSERT_TRUE(MakeSoundData(CDataBlock(wave.data(), uint32_t(wave.size())), data));
    CSound playing;
    ASSERT_TRUE(playing.SetData(data));
    playing.SetVolume(255);
    ASSERT_TRUE(playing.Play());
    auto volume = [&] { return Plat::HeadlessVoice(playing.GetVoice() ? playing.GetVoice()->device : 0).volume; };
    const uint32_t stored = volume();
    ASSERT_EQ(stored, CSoundMgr::DeviceVolume(255));

    CGamePrefsWnd* w = Open();
    CScrollBar* slider = w->GetVolume();
    ASSERT_EQ(slider->GetPos(), 128);
    // Where the thumb stands one arrow step on: the drag starts there, in the frames the check
    // sound of the arrow still plays.
    slider->SetPos(144, false, false);
    const Point thumb = TestSupport::ScreenMiddle(*slider->GetThumb());
    slider->SetPos(128, false, false);

    struct Heard {
        int32_t pos;
        bool ticked;
        uint32_t volume;
        bool check; // the check sound plays
    };
    // What each frame left to be heard.
    class CEar : public CTask {
    public:
        std::function<void()> note;
        void Update() override { note(); }
    } ear;
    std::vector<Heard> heard;
    ear.note = [&] {
        heard.push_back({slider->GetPos(), w->GetSounds()->IsChecked(), volume(), w->GetTestSound().IsPlaying()});
    };
    ASSERT_TRUE(CTaskMgr::Add(&ear));
    Play({Wait(3), TapOn(slider->GetInnerEnd()), Down(thumb.GetX(), thumb.GetY()),
          Move(thumb.GetX() + 30, thumb.GetY()), Wait(1), Up(thumb.GetX() + 30, thumb.GetY()), Wait(1),
          TapOn(w->GetSounds()), Wait(1), TapOn(w->GetCancel())});
    RunScript();
    CTaskMgr::Remove(&ear);
    EXPECT_FALSE(w->IsVisible());
    EXPECT_EQ(volume(), stored) << "Cancel left what plays at the chosen volume";
    EXPECT_EQ(CSoundMgr::MasterVolume, 128);

    // The arrow: a step louder, heard at once, and the check sound.
    size_t i = 0;
    while (i < heard.size() && heard[i].pos == 128)
        ++i;
    ASSERT_LT(i, heard.size());
    EXPECT_EQ(heard[i].pos, 144);
    EXPECT_GT(heard[i].volume & 0xFFFF, stored & 0xFFFF) << "the playing sound did not take the volume";
    bool checked = false;
    for (; i < heard.size() && heard[i].pos == 144; ++i)
        checked = heard[i].check;
    EXPECT_TRUE(checked) << "no check sound after the arrow, or it ended before the drag";
    // The thumb dragged: the check sound stops while it moves and plays again at its release.
    ASSERT_LT(i, heard.size());
    EXPECT_GT(heard[i].pos, 144);
    EXPECT_GT(heard[i].volume & 0xFFFF, heard[i - 1].volume & 0xFFFF);
    EXPECT_FALSE(heard[i].check) << "the check sound played on while the thumb moved";
    bool released = false;
    for (; i < heard.size() && heard[i].ticked; ++i)
        released = released || heard[i].check;
    EXPECT_TRUE(released) << "no check sound at the thumb's release";
    // The box unticked: nothing heard.
    ASSERT_LT(i, heard.size());
    EXPECT_EQ(heard[i].volume, 0u);
    playing.Stop();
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
