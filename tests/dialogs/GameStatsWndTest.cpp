// The statistics of a stored result: the four pages filled from the entry, paging, the exit
// that is always there, and a result of an unknown difficulty.

#include <gtest/gtest.h>

#include <string>

#include "dialogs/GameStatsWnd.h"
#include "tests/dialogs/InfoWindowsFixture.h"
#include "ui/PanelWnd.h"
#include "widgets/IconValueList.h"
#include "widgets/RichTextView.h"
#include "widgets/RichTextWnd.h"
#include "widgets/SimpleBtn.h"
#include "widgets/ValueScroller.h"
#include "world/HallOfFame.h"
#include "world/MapRules.h"
#include "world/ResourceSet.h"

namespace {

using TestSupport::TapOn;

// Window path handed to each CGameStatsWnd constructor below.
const char kPath[] = "/Map/MapWnd/VictoryWnd";

// Loads the hall of fame and builds one entry whose fields hold distinct values, so each text on
// the pages can be traced back to a single field.
class GameStatsWndTest : public TestSupport::InfoWindowsTest {
protected:
    void SetUp() override
    {
        // Stops here if the base setup failed, before the tables are loaded.
        ASSERT_NO_FATAL_FAILURE(InfoWindowsTest::SetUp());
        // The score shown on the pages comes from CHallOfFame::Score, so the tables must be loaded
        // first; TearDown releases them before the base teardown, in reverse order.
        ASSERT_TRUE(CHallOfFame::Load());
        entry.name = "Aldric";
        entry.secondName = "Sir Aldric";
        entry.turn = 37;
        entry.difficulty = 2;
        entry.battleSkill = 5;
        entry.builderSkill = 3;
        entry.stealthSkill = 1;
        entry.experience = 2500;
        entry.victories = 4;
        entry.defeats = 2;
        entry.retreats = 1;
        // Only gold is set in each resource set, so the stolen and theft texts are the plain gold
        // amounts 350 and 120.
        entry.stolen.SetAmount(kResGold, 350);
        entry.theft.SetAmount(kResGold, 120);
        entry.taxes.SetAmount(kResGold, 4000);
        entry.treasury.SetAmount(kResGold, 777);
    }
    void TearDown() override
    {
        CHallOfFame::Release();
        InfoWindowsTest::TearDown();
    }
    static std::string Text(const CWindow* w) { return w ? std::string(w->GetText().c_str()) : "<none>"; }

    CHofEntry entry;
};

} // namespace

TEST_F(GameStatsWndTest, PagesShowTheEntryAndTheSelectorPagesThem)
{
    ASSERT_TRUE(UseSize(240, 320));
    auto* w = new CGameStatsWnd(Screen(), kPath);
    // Fill runs before Show, and the title takes name ("Aldric"), not secondName.
    w->Fill(entry);
    EXPECT_EQ(w->GetTitle(), "Aldric");
    w->Show(true, true);
    CStatsPages& p = w->GetPages();
    EXPECT_TRUE(p.GetPage(1)->IsVisible());
    EXPECT_FALSE(p.GetPage(2)->IsVisible());
    EXPECT_EQ(w->GetSelector()->GetValue(), 1);
    EXPECT_EQ(w->GetSelector()->GetMin(), 1);
    EXPECT_EQ(w->GetSelector()->GetMax(), 4);
    EXPECT_EQ(Text(p.GetTurns()), "Turns played: 37");
    // Difficulty 2 reads "Hard", and the expected score uses that same difficulty 2.
    EXPECT_EQ(Text(p.GetDifficulty()), "Difficulty: Hard");
    EXPECT_EQ(Text(p.GetScore()), "Score: " + std::to_string(CHallOfFame::Score(2, entry)));
    // Name, battle, builder, stealth, level, experience: in this order.
    EXPECT_EQ(Text(p.GetHero()), "Hero Sir Aldric{br}Battle 5, builder 3, stealth 1{br}Level " +
                                     std::to_string(LevelFromExperience(2500)) + ", experience 2500");
    EXPECT_EQ(Text(p.GetStolen()), "350");
    EXPECT_EQ(Text(p.GetTheft()), "120");
    // The total is victories plus defeats plus retreats: 4 + 2 + 1 = 7.
    EXPECT_EQ(Text(p.GetTotal()), "Results: 7");
    EXPECT_EQ(Text(p.GetVictories()), "Victories: 4");
    EXPECT_EQ(Text(p.GetDefeats()), "Defeats: 2");
    EXPECT_EQ(Text(p.GetRetreats()), "Retreats: 1");
    EXPECT_GT(p.GetTaxes()->GetRowCount(), 0);
    Shot("GameStatsWnd_page1_240x320");
    for (int32_t n = 2; n <= 4; ++n) {
        // Setting the selector with notification turns page n on and every other page off, as the
        // inner loop checks.
        w->GetSelector()->SetValue(n, true, true);
        for (int32_t k = 1; k <= 4; ++k)
            EXPECT_EQ(p.GetPage(k)->IsVisible(), k == n) << n << " " << k;
        Shot("GameStatsWnd_page" + std::to_string(n) + "_240x320");
    }
    // Page numbers outside 1..4 are not clamped: ShowPage(0) and ShowPage(5) leave every page
    // hidden.
    for (int32_t n : {0, 5}) {
        w->ShowPage(n);
        for (int32_t k = 1; k <= 4; ++k)
            EXPECT_FALSE(p.GetPage(k)->IsVisible()) << n << " " << k;
    }
}

TEST_F(GameStatsWndTest, SelectorAndExitShowThoughTheDescriptionHidesThem)
{
    ASSERT_TRUE(UseSize(320, 240));
    auto* w = new CGameStatsWnd(Screen(), kPath);
    // Both are hidden before Fill and Show, which must make them visible again.
    w->GetSelector()->Show(false, false); // as a description that hides them would
    w->GetExit()->Show(false, false);
    w->Fill(entry);
    w->Show(true, true);
    EXPECT_TRUE(w->GetSelector()->IsVisible());
    EXPECT_TRUE(w->GetExit()->IsVisible());
    Shot("GameStatsWnd_page1_320x240");
    for (int32_t n = 2; n <= 4; ++n) {
        w->GetSelector()->SetValue(n, true, true);
        Shot("GameStatsWnd_page" + std::to_string(n) + "_320x240");
    }
    // The tap on exit is queued before DoModal, whose loop then returns 0.
    Play({TapOn(w->GetExit())});
    EXPECT_EQ(w->DoModal(), 0);
    delete w;
}

// A difficulty outside 0..3 has no name and is scored as the normal one; a player named
// like a text key keeps the name.
TEST_F(GameStatsWndTest, UnknownDifficultyAndANameLikeAKey)
{
    ASSERT_TRUE(UseSize(240, 320));
    // 7 lies outside 0..3, so the difficulty text stays empty and the score is computed with
    // difficulty 1.
    entry.difficulty = 7;
    // The name is shown unchanged in the title, not translated as a text key.
    entry.name = "StatGame"; // a text key: "The game"
    auto* w = new CGameStatsWnd(Screen(), kPath);
    w->Fill(entry);
    EXPECT_EQ(Text(w->GetPages().GetDifficulty()), "Difficulty: ");
    EXPECT_EQ(Text(w->GetPages().GetScore()), "Score: " + std::to_string(CHallOfFame::Score(1, entry)));
    EXPECT_EQ(w->GetTitle(), "StatGame");
    delete w;
}
