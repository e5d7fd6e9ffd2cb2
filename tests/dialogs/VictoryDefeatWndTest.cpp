// The window at a game's end over a running game: the message phase and the switch to the
// statistics, paging, the player's statistics, and the mission's texts and sounds.

#include <gtest/gtest.h>

#include <string>

#include "core/ResourceMgr.h"
#include "dialogs/VictoryDefeatWnd.h"
#include "gamewidgets/SquadStrip.h"
#include "strategy/GameSession.h"
#include "tests/dialogs/ShippedDialogFixture.h"
#include "ui/PanelWnd.h"
#include "widgets/RichTextView.h"
#include "widgets/SimpleBtn.h"
#include "widgets/ValueScroller.h"
#include "world/HallOfFame.h"
#include "world/MapRules.h"

namespace {

using DialogTest::ShippedDialogs;

class VictoryDefeatWndTest : public ShippedDialogs {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ShippedDialogs::SetUp());
        ASSERT_TRUE(CHallOfFame::Load());
    }
    void TearDown() override
    {
        CHallOfFame::Release();
        ShippedDialogs::TearDown();
    }
    // The size's own pictures (the wallpapers) are found first, as the program maps them.
    void Pictures() { ASSERT_TRUE(CResourceMgr::AddMapping(CString(), CString(("/Size" + m_size).c_str()))); }
    // Open builds the window from the victory or defeat layout, fills it with 1 or 0 as the
    // outcome for the human player, and shows it; the caller owns the window and must delete it.
    CVictoryDefeatWnd* Open(bool victory)
    {
        auto* w = new CVictoryDefeatWnd(Screen(), victory ? "/Map/MapWnd/VictoryWnd" : "/Map/MapWnd/DefeatWnd");
        w->Fill(victory ? 1 : 0, Human());
        w->Show(true, true);
        return w;
    }
    static std::string Text(const CWindow* w) { return w->GetText().c_str(); }
    // NoPage is true only when none of pages 1 to 4 is visible, which holds in the message phase
    // and after asking for a page outside that range.
    static bool NoPage(CVictoryDefeatWnd* w)
    {
        for (int32_t n = 1; n <= 4; ++n)
            if (w->GetPages().GetPage(n)->IsVisible())
                return false;
        return true;
    }
};

} // namespace

TEST_F(VictoryDefeatWndTest, FirstPenDownSwitchesToTheStatisticsAndLaterOnesDoNothing)
{
    Pictures();
    CVictoryDefeatWnd* w = Open(true);
    EXPECT_FALSE(w->IsStatisticsMode());
    EXPECT_TRUE(w->GetMessage()->IsVisible());
    EXPECT_FALSE(w->GetSelector()->IsVisible());
    EXPECT_FALSE(w->GetExit()->IsVisible());
    EXPECT_TRUE(NoPage(w));
    EXPECT_NE(w->GetMessage()->GetText().Find("border march"), -1) << w->GetMessage()->GetText().c_str();
    EXPECT_EQ(w->GetTitle(), Human().name);
    // The shot is taken before any pen down, so it captures the message phase rather than the
    // statistics.
    Shoot(w, "VictoryWnd-message");
    w->OnPenDown(Point(5, 5));
    EXPECT_TRUE(w->IsStatisticsMode());
    EXPECT_FALSE(w->GetMessage()->IsVisible());
    EXPECT_TRUE(w->GetSelector()->IsVisible());
    EXPECT_TRUE(w->GetExit()->IsVisible());
    EXPECT_TRUE(w->GetPages().GetPage(1)->IsVisible());
    EXPECT_EQ(w->GetSelector()->GetValue(), 1);
    Shoot(w, "VictoryWnd-page1");
    // After the selector moves to page 3, the next pen down must leave page 3 showing, which shows
    // that only the first pen down switches modes.
    w->GetSelector()->SetValue(3, true, true);
    Shoot(w, "VictoryWnd-page3");
    w->OnPenDown(Point(5, 5));
    EXPECT_TRUE(w->GetPages().GetPage(3)->IsVisible());
    // The values 0 and 5 sit just outside pages 1 to 4; asking for either hides every page instead
    // of clamping to the nearest one.
    for (int32_t n : {0, 5}) {
        w->ShowPage(n);
        EXPECT_TRUE(NoPage(w)) << n;
    }
    // Shown again: the message first, the selector back at 1 once switched.
    w->Show(false, false);
    w->Show(true, true);
    EXPECT_FALSE(w->IsStatisticsMode());
    EXPECT_TRUE(w->GetMessage()->IsVisible());
    // Switching through the message's own pen handler also puts the selector back at page 1, even
    // though it was left at 3 before the window was hidden.
    w->OnMessagePenDown(w->GetMessage(), Point(1, 1));
    EXPECT_TRUE(w->IsStatisticsMode());
    EXPECT_EQ(w->GetSelector()->GetValue(), 1);
    delete w;
}

TEST_F(VictoryDefeatWndTest, ATapOnTheMessageSwitchesAndExitCloses)
{
    CVictoryDefeatWnd* w = Open(false);
    // Exit is placed from the bottom; where it will be once shown.
    Play({TestSupport::TapOn(w->GetMessage()), TestSupport::Wait(3), TestSupport::TapOn(w->GetExit())});
    // The played taps end the modal loop through Exit, which returns 0; the mode check afterwards
    // confirms that the tap on the message switched first.
    EXPECT_EQ(w->DoModal(), 0);
    EXPECT_TRUE(w->IsStatisticsMode());
    delete w;
}

TEST_F(VictoryDefeatWndTest, StatisticsOfAPlayerWithoutBattles)
{
    CPlayer& p = Human();
    p.hero.battle = 3;
    p.hero.builder = 2;
    p.hero.stealth = 1;
    p.hero.experience = 700;
    // With 12 turns and difficulty 0, the expected lines are "Turns played: 12" and "Difficulty:
    // Easy".
    TurnNumber = 12;
    Difficulty = 0;
    CVictoryDefeatWnd* w = Open(true);
    CStatsPages& s = w->GetPages();
    EXPECT_EQ(Text(s.GetTurns()), "Turns played: 12");
    EXPECT_EQ(Text(s.GetDifficulty()), "Difficulty: Easy");
    CHofEntry entry;
    // The expected score is built the same way the hall of fame builds it, through an entry from
    // the player and difficulty 0, so no number is written into the test.
    CHallOfFame::BuildEntry(p, entry);
    EXPECT_EQ(Text(s.GetScore()), "Score: " + std::to_string(CHallOfFame::Score(0, entry)));
    EXPECT_EQ(Text(s.GetHero()), std::string("Hero ") + p.hero.name.c_str() + "{br}Battle 3, builder 2, stealth 1{br}Level " +
                                     std::to_string(LevelFromExperience(700)) + ", experience 700");
    EXPECT_EQ(CHallOfFame::GetMissionCount(MissionPath), 0) << "nothing is stored";
    // Total, victories, defeats and retreats each end in ": 0", because no mission is stored under
    // the mission path.
    for (CRichTextView* v : {s.GetTotal(), s.GetVictories(), s.GetDefeats(), s.GetRetreats()})
        EXPECT_EQ(Text(v).substr(Text(v).size() - 3), ": 0");
    EXPECT_EQ(s.GetKilled()->GetCount(), 0);
    EXPECT_EQ(s.GetLost()->GetCount(), 0);
    // The final army strip is filled from the player's own troops, while the killed and lost
    // strips stay empty without battles.
    EXPECT_GT(s.GetFinalArmy()->GetCount(), 0);
    delete w;
}

TEST_F(VictoryDefeatWndTest, MissingTextsAndSoundsStopNothing)
{
    // The mission path names a folder that does not exist, so neither its text nor its sounds can
    // be found.
    MissionPath = "/Scenarios/scenario01/NoSuchMission";
    // Another mission's folder is current: its text is a namesake, never the message.
    ASSERT_TRUE(CResourceMgr::PushCurrentDir());
    ASSERT_TRUE(CResourceMgr::SetCurrentDir("/Scenarios/scenario01/Mission002"));
    CVictoryDefeatWnd* w = Open(true);
    // Opening the window must restore the current directory it found, even though it looked for
    // the mission's files elsewhere.
    EXPECT_EQ(CResourceMgr::GetCurrentDir(), "/Scenarios/scenario01/Mission002") << "the directory came back";
    CResourceMgr::PopCurrentDir();
    // The message stays empty rather than taking the current folder's text of the same name.
    EXPECT_TRUE(w->GetMessage()->GetText().IsEmpty()) << w->GetMessage()->GetText().c_str();
    w->OnPenDown(Point(1, 1));
    EXPECT_TRUE(w->IsStatisticsMode());
    delete w;
}

TEST_F(VictoryDefeatWndTest, DefeatAtBothSizes)
{
    // Both portrait and landscape are covered; Pictures runs after UseSize so that the mapping
    // follows the size just set.
    for (auto [wd, h] : {std::pair{240, 320}, std::pair{320, 240}}) {
        UseSize(wd, h);
        Pictures();
        CVictoryDefeatWnd* w = Open(false);
        EXPECT_NE(w->GetMessage()->GetText().Find("lost"), -1);
        ExpectOnScreenAndTranslated(w);
        Shoot(w, "DefeatWnd-message");
        w->OnPenDown(Point(1, 1));
        for (int32_t n = 1; n <= 4; ++n) {
            w->GetSelector()->SetValue(n, true, true);
            ExpectOnScreenAndTranslated(w);
            Shoot(w, "DefeatWnd-page" + std::to_string(n));
        }
        delete w;
    }
}
