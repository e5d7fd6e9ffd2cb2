// The training battle from the application object: the set-up window, the battle screen and
// the way back to the main menu.

#include <gtest/gtest.h>

#include <string>

#include "app/GameApp.h"
#include "app/MainMenuWnd.h"
#include "battle/BattleSetup.h"
#include "battle/BattleUiHooks.h"
#include "battle/BattleCommandFlags.h"
#include "battlescreen/BattleTrainerWnd.h"
#include "battlescreen/MapBattleWnd.h"
#include "core/Core.h"
#include "core/Sound.h"
#include "core/TimerTask.h"
#include "platform/Platform.h"
#include "platform/headless/Headless.h"
#include "tests/app/AppFixture.h"
#include "tests/support/ui/QueuedTap.h"
#include "tests/ui/UIData.h"
#include "ui/AnimItem.h"
#include "ui/FullScreenWnd.h"
#include "ui/UISound.h"
#include "widgets/IconTextBtn.h"

namespace {

class GameAppTrainerTest : public AppTest::AppFixture {
protected:
    // A wallpaper animation on the main screen (the shipped one has none), to see it resumed.
    void SetUp() override
    {
        AppFixture::SetUp();
        ASSERT_TRUE(TestSupport::WritePack(data, "zanim.pak",
                                           {{"Skin/Main/animation001.ani", UITest::Anim(2, 4, 3, 100, 0)}}));
    }
    void TearDown() override
    {
        ReleaseDelegate(g_onHumanTurnBegins);
        AppFixture::TearDown();
    }
    static void QueueTap(CWindow* button) { TestSupport::QueueTapAt(TestSupport::ScreenMiddle(*button)); }
    // A tap on the trainer window's button, queued before the window opens (found on a probe).
    // Every message takes one frame.
    void QueueTrainerTap(bool start)
    {
        BattleSetup probeSetup;
        auto* probe = new CBattleTrainerWnd(&probeSetup, nullptr, "/Battle/BattleTrainerWnd");
        CWindow* button = start ? static_cast<CWindow*>(probe->GetStartButton()) : probe->GetCancelButton();
        const Point middle = TestSupport::ScreenMiddle(*button);
        delete probe;
        // The Loading label's frame takes the first message.
        Plat::HeadlessPost(Plat::kMsgActivate);
        TestSupport::QueueTapAt(middle);
    }
};

} // namespace

// Backing out of the set-up: the menu back with its music and animation; a leftover that opens as a
// versioned file (version 6 or more) is gone all the same, anything else stays.
TEST_F(GameAppTrainerTest, CancelRemovesALeftoverAndBringsTheMenuBack)
{
    ASSERT_TRUE(Start());
    Frames(2);
    // The shipped main screen is silent: a looping tune shows the music stopped and started.
    CUISound* music = TheGameApp->GetMainScreen()->GetMusic();
    ASSERT_TRUE(music && music->CSound::Load(CString("/Sounds/click")));
    music->SetLooping(true);
    ASSERT_TRUE(music->Play());
    const struct {
        std::string bytes;
        bool gone;
    } cases[] = {
        {std::string("\x09\x00", 2) + "left over", true},
        {std::string("\x06\x00", 2), true},
        {std::string("\x05\x00", 2) + "older", false},
        {std::string("\x09", 1), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.size());
        data.Write("trvtrainer.sav", c.bytes);
        QueueTrainerTap(false);
        TheGameApp->TrainerBattle();
        EXPECT_EQ(!Plat::FileExists(data.File("trvtrainer.sav").c_str()), c.gone);
        EXPECT_EQ(QuitFlag, 0);
        EXPECT_TRUE(TheGameApp->GetMainMenu()->IsShownChain());
        EXPECT_TRUE(TheGameApp->GetMainScreen()->IsVisible());
        EXPECT_TRUE(music->IsPlaying());
        ASSERT_EQ(TheGameApp->GetMainScreen()->GetAnimationCount(), 1);
        EXPECT_FALSE(TheGameApp->GetMainScreen()->GetAnimation(0)->GetTimer()->IsPaused());
        EXPECT_EQ(TheGameApp->GetBattleSetup().attacker, nullptr) << "the set-up is released";
        EXPECT_EQ(TheGameApp->GetBattleWnd(), nullptr);
    }
}

TEST_F(GameAppTrainerTest, QuittingInTheBattleShowsNothingAgain)
{
    ASSERT_TRUE(Start());
    Frames(2);
    // The human attacker's first turn quits the program.
    BindFuncDelegate(g_onHumanTurnBegins, +[]() { CoreRequestQuit(); });
    QueueTrainerTap(true);
    // Then the command bar's Start ends the deployment (its place found on a probe screen).
    auto* probe = new CMapBattleWnd(nullptr, "/Map/MapWnd/MapBattleWnd");
    ASSERT_TRUE(probe->IsUsable());
    Plat::HeadlessPost(Plat::kMsgActivate); // the Loading label's frame
    Plat::HeadlessPost(Plat::kMsgActivate);
    QueueTap(probe->GetCommandWidget(kBattleCmdStart));
    delete probe;
    TheGameApp->TrainerBattle();
    EXPECT_EQ(QuitFlag, 1);
    EXPECT_FALSE(TheGameApp->GetMainScreen()->IsVisible());
    EXPECT_FALSE(TheGameApp->GetMainMenu()->IsVisible());
    EXPECT_EQ(TheGameApp->GetBattleWnd(), nullptr);
    EXPECT_EQ(TheGameApp->GetBattleSetup().castle, nullptr);
}
