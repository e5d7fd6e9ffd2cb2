/*
 * Tests the battle results window. Fill reads a BattleResultRequest and sets the title, the sound
 * path, a squad strip of losses for each side, and the experience label and value. AddLoss builds
 * the loss armies one squad at a time. The first test runs four outcomes in both the portrait and
 * landscape UI sets, and checks that each widget stays inside the client area. The second fills
 * both strips with five-digit counts under the real fonts and checks where the counts and squads
 * are drawn. The third shows that any tap ends the modal loop with 0 and hides the window.
 */
#include <gtest/gtest.h>

#include "battlescreen/BattleResultsWnd.h"
#include "core/FontList.h"
#include "gamewidgets/SquadStrip.h"
#include "strategy/UiRequests.h"
#include "tests/battlescreen/BattleScreenFixture.h"
#include "tests/gamewidgets/SquadStripChecks.h"
#include "widgets/IconItem.h"
#include "widgets/LabelWnd.h"
#include "world/Squad.h"

namespace {

using TestSupport::TapOn;

class BattleResultsWndTest : public BattleScreenTest::Fixture {
protected:
    // Copies a squad of unit index `type` holding `count` units into the army. A count of 0 makes
    // a squad the window is expected to leave out.
    static void AddLoss(CArmy& army, int32_t type, int32_t count)
    {
        CSquad squad;
        squad.SetUnitType(CUnitMgr::GetAt(type));
        squad.count = count;
        army.AddSquadCopy(squad);
    }
};

TEST_F(BattleResultsWndTest, ShowsTheOutcomeAndTheLossesInBothLayouts)
{
    // The title and sound follow `won`. A win with experience shows the label "BattleExp" and the
    // value. A win with 0 shows "NoExpGain" and hides the value. A loss hides both the label and
    // the value.
    struct Case {
        uint8_t won;
        int32_t experience;
        bool ownLosses;
        const char* title;
        const char* expText; // empty: hidden
        bool valueShown;
        const char* sound;
    } cases[] = {
        {1, 120, true, "YouWon", "BattleExp", true, "/Sounds/battle_victory"},
        {1, 0, true, "YouWon", "NoExpGain", false, "/Sounds/battle_victory"},
        {0, 0, true, "YouLost", "", false, "/Sounds/battle_lose"},
        {0, 0, false, "YouLost", "", false, "/Sounds/battle_lose"}, // nothing lost: the caption
    };
    // Each UI set has its own layout, so every case is checked in both sizes.
    for (const char* size : {"240x320", "320x240"}) {
        ASSERT_TRUE(CUIMgr::SelectUISet(size));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(size) + " " + c.title + " " + std::to_string(c.experience));
            BattleResultRequest request;
            request.won = c.won;
            request.experience = c.experience;
            if (c.ownLosses) {
                AddLoss(request.ownLosses, 0, 3);
                // With this empty squad dropped, the own-loss strip holds one element, showing
                // "3".
                AddLoss(request.ownLosses, 1, 0); // no units: not shown
            }
            AddLoss(request.enemyLosses, 2, 7);
            auto* w = new CBattleResultsWnd(nullptr, "/Map/MapWnd/BattleResultsWnd");
            // The rectangle is already set before Fill, so the window took its layout from the
            // selected UI set when it was built.
            ASSERT_TRUE(w->GetWindowRect().IsSet());
            w->Fill(request);
            EXPECT_EQ(Text(w->GetText()), Tr(c.title));
            EXPECT_EQ(w->GetSoundPath(), CString(c.sound));
            EXPECT_EQ(w->GetOwnerLost()->GetCount(), c.ownLosses ? 1 : 0);
            if (c.ownLosses) {
                EXPECT_EQ(Text(w->GetOwnerLost()->GetElement(0)->GetTopText().GetText()), "3");
            }
            ASSERT_EQ(w->GetEnemyLost()->GetCount(), 1);
            EXPECT_EQ(Text(w->GetEnemyLost()->GetElement(0)->GetTopText().GetText()), "7");
            // Losses have no recruits to tell: each squad shows its count alone.
            for (CSquadStrip* lost : {w->GetOwnerLost(), w->GetEnemyLost()})
                for (int32_t i = 0; i < lost->GetCount(); ++i)
                    EXPECT_FALSE(lost->GetElement(i)->GetFlags() & CIconItem::kBottomShown) << i;
            // Testing the first character tells an empty expText, meaning hidden, from a key to
            // translate.
            EXPECT_EQ(w->GetExpLabel()->IsVisible(), c.expText[0] != 0);
            if (c.expText[0]) {
                EXPECT_EQ(Text(w->GetExpLabel()->GetText()), Tr(c.expText));
            }
            EXPECT_EQ(w->GetExpValue()->IsVisible(), c.valueShown);
            if (c.valueShown) {
                // 120 is the only non-zero experience among the cases, so it is the only value
                // that can appear.
                EXPECT_EQ(Text(w->GetExpValue()->GetText()), "120");
            }
            // Every widget inside the window.
            const Rect& client = w->GetClientRect();
            // The casts give the initializer list a single element type, CWindow*.
            for (CWindow* child : {static_cast<CWindow*>(w->GetOwnerLost()), static_cast<CWindow*>(w->GetEnemyLost()),
                                   static_cast<CWindow*>(w->GetExpValue())}) {
                EXPECT_LE(child->GetWindowRect().GetRight(), client.GetRight());
                EXPECT_LE(child->GetWindowRect().GetBottom(), client.GetBottom());
            }
            delete w;
        }
    }
}

// Five-digit losses on both sides, four squads each: every count beside its own icon, every
// squad inside its strip, in both sizes.
TEST_F(BattleResultsWndTest, FiveDigitLossesStandBesideTheirOwnIcons)
{
    // Real fonts make the text widths realistic. FontList.RemoveAll at the end empties the table
    // again for later tests.
    ASSERT_NO_FATAL_FAILURE(TestSupport::LoadShippedFonts());
    for (const char* size : {"240x320", "320x240"}) {
        ASSERT_TRUE(CUIMgr::SelectUISet(size));
        BattleResultRequest request;
        request.won = 1;
        for (int32_t i = 0; i < 4; ++i) {
            // 65535, 65424, 65313 and 65202: four five-digit counts, one per unit type 0 to 3, the
            // same on both sides.
            AddLoss(request.ownLosses, i, 65535 - 111 * i);
            AddLoss(request.enemyLosses, i, 65535 - 111 * i);
        }
        auto* w = new CBattleResultsWnd(nullptr, "/Map/MapWnd/BattleResultsWnd");
        w->Fill(request);
        for (CSquadStrip* lost : {w->GetOwnerLost(), w->GetEnemyLost()}) {
            const char* side = lost == w->GetOwnerLost() ? " own losses" : " enemy losses";
            ASSERT_EQ(lost->GetCount(), 4) << size << side;
            // An empty report from the check is expected for each strip in both sizes.
            EXPECT_EQ(TestSupport::CountNearerTheNextIcon(*lost), "") << size << side;
            CGrowArray<Rect> drawn;
            lost->GetDrawnRects(drawn);
            const Rect& client = lost->GetClientRect();
            // Every drawn squad rectangle must lie wholly inside its strip's client area, and the
            // message gives both sets of corners.
            for (int32_t i = 0; i < drawn.GetSize(); ++i)
                EXPECT_TRUE(drawn[i].GetTop() >= client.GetTop() && drawn[i].GetBottom() <= client.GetBottom() &&
                            drawn[i].GetLeft() >= client.GetLeft() && drawn[i].GetRight() <= client.GetRight())
                    << size << side << " squad " << i + 1 << " drawn from (" << drawn[i].GetLeft() << ", "
                    << drawn[i].GetTop() << ") to (" << drawn[i].GetRight() << ", " << drawn[i].GetBottom()
                    << "), the strip from (" << client.GetLeft() << ", " << client.GetTop() << ") to ("
                    << client.GetRight() << ", " << client.GetBottom() << ")";
        }
        delete w;
    }
    FontList.RemoveAll();
}

TEST_F(BattleResultsWndTest, APenUpAnywhereEndsItWithZero)
{
    BattleResultRequest request;
    request.won = 1;
    auto* w = new CBattleResultsWnd(nullptr, "/Map/MapWnd/BattleResultsWnd");
    w->Fill(request);
    // The tap lands on a strip that takes no input, yet it still closes the window.
    Play({TapOn(w->GetEnemyLost())}); // the widgets take no input
    EXPECT_EQ(w->DoModal(), 0);
    EXPECT_FALSE(w->IsVisible());
    delete w;
}

} // namespace
