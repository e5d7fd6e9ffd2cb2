// Full-screen windows: skins (wallpaper, numbered animations, title pieces), wallpaper
// placement, the settings node, the title bar and its inset, animation repaints, music, and
// the palette stack over shows, hides, many windows and windows never shown.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Display.h"
#include "core/Drawing.h"
#include "core/TimerTask.h"
#include "tests/ui/FrameFixture.h"
#include "ui/FullScreenWnd.h"
#include "ui/PaletteStack.h"

using namespace TestSupport;
using namespace FrameTest;

namespace {

constexpr uint32_t kMusic = 2500;

std::string Palette(uint8_t value) { return std::string(768, char(value)); }

// Records the rectangles it is asked to paint.
class RecordingWnd : public CFullScreenWnd {
public:
    using CFullScreenWnd::CFullScreenWnd;
    void Paint(const Rect& dirty) override
    {
        painted.push_back(dirty);
        CFullScreenWnd::Paint(dirty);
    }
    std::vector<Rect> painted;
};

class FullScreenWndTest : public Fixture {
protected:
    std::string Description() const override
    {
        return "Main()\n"
               "\tWide(0, 0, 0, 0, 240, 320, \"Wide\", \"Hello\", 9)\n"
               "\t\tSettings_(\"Warm\", -1, -1)\n"
               "\t\tSndMusic_(\"music\", 1)\n"
               "\tNarrow(0, 0, 0, 0, 240, 320, \"Narrow\", \"\", 9)\n"
               "\t\tSettings_(\"\", -1, 5)\n"
               "\tAnims(0, 0, 0, 0, 240, 320, \"/Elsewhere/Anims\", \"\", 9)\n"
               "\tCold(0, 0, 0, 0, 240, 320, \"Narrow\", \"\", 9)\n"
               "\t\tSettings_(\"Missing\", -1, -1)\n"
               "\tBig(0, 0, 0, 0, 240, 320, \"Big\", \"\", 9)\n";
    }
    void AddItems(Items& items) const override
    {
        items.push_back({"Skin/Wide/wallpaper.img", Piece(480, 2, 1, 2, 1)});
        items.push_back({"Skin/Wide/title_l.img", Piece(6, 20, 10)});
        items.push_back({"Skin/Wide/title_c.img", Piece(4, 20, 11)});
        items.push_back({"Skin/Wide/title_r.img", Piece(6, 20, 12)});
        items.push_back({"Skin/Narrow/wallpaper.img", Piece(200, 2, 2)});
        items.push_back({"Skin/Big/wallpaper.img", Piece(480, 330, 3)});
        // Numbered 1, 2 and 4: the gap ends the list.
        for (int n : {1, 2, 4})
            items.push_back({"Elsewhere/Anims/animation00" + std::to_string(n) + ".ani",
                             UITest::Anim(2, 4, 3, 100, 0)});
        items.push_back({"Palettes/Warm.pal", Palette(0x40)});
        items.push_back({"Sounds/music.wav", Wave(kMusic)});
    }
    void SetUp() override
    {
        Fixture::SetUp();
        ResetDrawHooks();
        PaletteStack = PaletteStackData();
    }
    void TearDown() override
    {
        Fixture::TearDown();
        ResetDrawHooks();
        PaletteStack = PaletteStackData();
    }
    static uint8_t DisplayRed() { return g_display->GetPalette()[0][0]; }
};

} // namespace

TEST_F(FullScreenWndTest, SkinLoadsWallpaperAnimationsUntilTheFirstGapAndTitle)
{
    auto* w = new CFullScreenWnd(nullptr, "/Main/Anims", true);
    EXPECT_EQ(w->GetInterface(kIdFullScreenWnd), static_cast<CWindow*>(w));
    EXPECT_NE(w->GetInterface(kIdSkinnable), nullptr);
    EXPECT_FALSE(w->IsTransparent());
    ASSERT_EQ(w->GetAnimationCount(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(w->GetAnimation(i)->IsRunning());
    EXPECT_TRUE(w->GetWallpaper().IsEmpty());

    // A second skin replaces the animations and keeps what it lacks (here: a title).
    w->SetSkin("Wide", false);
    EXPECT_EQ(w->GetAnimationCount(), 0);
    EXPECT_FALSE(w->GetWallpaper().IsEmpty());
    w->SetSkin("/Elsewhere/Anims", false);
    EXPECT_EQ(w->GetAnimationCount(), 2);
    EXPECT_EQ(w->GetWallpaper().header->Width(), 480);
}

TEST_F(FullScreenWndTest, WallpaperIsPlacedAgainstTheWindowEdges)
{
    struct Case {
        const char* node;
        Point anchor;
        Point position;
    };
    const Case cases[] = {
        // 480 wide, hotspot (2, 1), settings (-1, -1): the hotspot stays the anchor; the left
        // edge at the window's.
        {"/Main/Wide", Point(2, 1), Point(2, 319)},
        // 200 wide, hotspot 0, anchor (-1, 5) from the settings: x clamped to -1, then moved
        // right so that the right edge meets the window's.
        {"/Main/Narrow", Point(-1, 5), Point(39, 323)},
        // The same picture with the hotspot as anchor: 0, then 40.
        {"/Main/Cold", Point(0, 0), Point(40, 318)},
        // Larger than the window both ways, hotspot 0: at the window's top-left.
        {"/Main/Big", Point(0, 0), Point(0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        auto* w = new CFullScreenWnd(nullptr, c.node, true);
        EXPECT_TRUE(w->GetWallpaperAnchor().Equals(c.anchor));
        EXPECT_TRUE(w->GetWallpaperPos().Equals(c.position))
            << w->GetWallpaperPos().GetX() << "," << w->GetWallpaperPos().GetY();
        delete w;
    }
}

TEST_F(FullScreenWndTest, TitleBarSitsAtTheTopWithInsetOneLessThanItsHeight)
{
    auto* w = new CFullScreenWnd(nullptr, "/Main/Wide", true);
    EXPECT_EQ(w->GetTitle(), "Hello");
    EXPECT_EQ(w->GetText(), "Hello");
    EXPECT_EQ(w->GetTitleColour(), 9);
    // 6 + 25 + 6 = 37 wide, 20 high, centred in 240.
    EXPECT_EQ(w->GetTitleRect(), Rect(101, 0, 137, 19));
    EXPECT_EQ(w->GetClientInsets(), Rect(0, 19, 0, 0));

    auto* plain = new CFullScreenWnd(nullptr, "/Main/Narrow", true);
    plain->SetClientInsets(Rect(1, 2, 3, 4), false);
    plain->SetTitle("", true);
    EXPECT_EQ(plain->GetTitleRect(), Rect(0, 0, -1, -1));
    EXPECT_EQ(plain->GetClientInsets(), Rect(1, 2, 3, 4));
}

TEST_F(FullScreenWndTest, AnimationFrameRepaintsOnlyItsFrameWhileShown)
{
    auto* w = new RecordingWnd(nullptr, "/Main/Anims", true);
    w->GetAnimation(0)->Step(); // hidden: nothing is asked
    Settle();
    EXPECT_TRUE(w->painted.empty());
    w->Show(true, false);
    Settle();
    w->painted.clear();
    w->GetAnimation(1)->Step();
    Settle();
    ASSERT_EQ(w->painted.size(), 1u);
    EXPECT_EQ(w->painted[0], Rect(0, 0, 3, 2));

    // Hiding pauses the animations, showing resumes them.
    w->Show(false, false);
    EXPECT_TRUE(w->GetAnimation(0)->GetTimer()->IsPaused());
    w->Show(true, false);
    EXPECT_FALSE(w->GetAnimation(0)->GetTimer()->IsPaused());
}

TEST_F(FullScreenWndTest, MusicPlaysOnlyOnRequest)
{
    auto* w = new CFullScreenWnd(nullptr, "/Main/Wide", true);
    ForgetSounds();
    w->Show(true, false);
    EXPECT_EQ(Sounds(), std::vector<uint32_t>{});
    w->PlayMusic(true);
    EXPECT_EQ(Sounds(), std::vector<uint32_t>{kMusic});
    EXPECT_TRUE(w->GetMusic()->IsLooping());
    w->PlayMusic(false);
    EXPECT_FALSE(w->GetMusic()->IsPlaying());
    // Without a music node nothing plays.
    auto* quiet = new CFullScreenWnd(nullptr, "/Main/Narrow", true);
    quiet->PlayMusic(true);
    EXPECT_FALSE(quiet->GetMusic()->IsPlaying());
}

TEST_F(FullScreenWndTest, PaletteIsPushedAtTheFirstShowAndPoppedAtDestruction)
{
    CurrentPalette = 3;
    auto* w = new CFullScreenWnd(nullptr, "/Main/Wide", true);
    EXPECT_EQ(w->GetPaletteName(), "Warm");
    EXPECT_EQ(PaletteStack.count, 0);
    w->Show(true, false);
    EXPECT_EQ(PaletteLock, 1);
    ASSERT_EQ(PaletteStack.count, 1);
    EXPECT_EQ(PaletteStack.entries[0], 3);
    EXPECT_EQ(DisplayRed(), 0x40);
    EXPECT_EQ(CurrentPalette, 3); // installing does not change the index
    // Hidden and shown again: installed, not pushed again.
    w->Show(false, false);
    EXPECT_EQ(DisplayRed(), 0x40);
    w->Show(true, false);
    EXPECT_EQ(PaletteStack.count, 1);
    delete w;
    EXPECT_EQ(PaletteStack.count, 0);
    EXPECT_EQ(PaletteLock, 0);
    EXPECT_EQ(CurrentPalette, 3); // 255, then the saved index selected again

    // A window never shown pops nothing; a missing palette pushes but leaves the display.
    auto* never = new CFullScreenWnd(nullptr, "/Main/Wide", true);
    auto* cold = new CFullScreenWnd(nullptr, "/Main/Cold", true);
    g_display->SetPalette(0, 1, reinterpret_cast<const PaletteEntry*>("\x11\x11\x11"));
    cold->Show(true, false);
    EXPECT_EQ(PaletteStack.count, 1);
    EXPECT_EQ(DisplayRed(), 0x11);
    delete never;
    EXPECT_EQ(PaletteStack.count, 1);
    delete cold;
    EXPECT_EQ(PaletteStack.count, 0);
}

TEST_F(FullScreenWndTest, NinthPaletteWindowIsRefusedAndTheStackStaysPaired)
{
    std::vector<CFullScreenWnd*> windows;
    for (int i = 0; i < 9; ++i) {
        CurrentPalette = uint8_t(i);
        windows.push_back(new CFullScreenWnd(nullptr, "/Main/Wide", true));
        windows.back()->Show(true, false);
    }
    EXPECT_EQ(PaletteStack.count, 8);
    EXPECT_TRUE(windows[7]->HasPushedPalette());
    EXPECT_FALSE(windows[8]->HasPushedPalette());
    for (int i = 8; i >= 0; --i)
        delete windows[size_t(i)];
    EXPECT_EQ(PaletteStack.count, 0);
    EXPECT_EQ(CurrentPalette, 0);
}

TEST_F(FullScreenWndTest, ShowingAgainLocksThePaletteAfterAnInnerScreenUnlockedIt)
{
    auto* outer = new CFullScreenWnd(nullptr, "/Main/Wide", true);
    outer->Show(true, false);
    auto* inner = new CFullScreenWnd(nullptr, "/Main/Wide", true);
    inner->Show(true, false);
    EXPECT_EQ(PaletteStack.count, 2);
    outer->Show(false, false);
    delete inner;
    EXPECT_EQ(PaletteLock, 0);
    // The outer screen comes back: its palette is installed and held again, not pushed twice.
    outer->Show(true, false);
    EXPECT_EQ(PaletteLock, 1);
    EXPECT_EQ(PaletteStack.count, 1);
    EXPECT_EQ(DisplayRed(), 0x40);
    delete outer;
    EXPECT_EQ(PaletteStack.count, 0);
    EXPECT_EQ(PaletteLock, 0);
}
