/*
 * Tests the battle trainer window, which edits a BattleSetup through one scroller and label per
 * row. SetUp lets CBattleTrainer::SetupBattle build the set-up with a stub window runner, so no
 * window is shown there, and keeps a copy of the castle. The tests check the rows shown first and
 * how the siege rows hide and return with the battle type. They also check that Start writes every
 * row into the set-up while Cancel writes none. The last test uses the army editor opened from the
 * trainer, with its OK and Cancel.
 */
#include <gtest/gtest.h>

#include "battle/BattleSetup.h"
#include "battle/BattleTrainer.h"
#include "battlescreen/BattleTrainerWnd.h"
#include "battlescreen/RecruitWnd.h"
#include "tests/battlescreen/BattleScreenFixture.h"
#include "widgets/IconTextBtn.h"
#include "widgets/LabelWnd.h"
#include "widgets/MenuItemWnd.h"
#include "widgets/ScrollBar.h"
#include "widgets/SimpleBtn.h"
#include "widgets/ValueScroller.h"
#include "world/Castle.h"
#include "world/Player.h"
#include "world/Squad.h"

namespace {

using Row = CBattleTrainerWnd::Row;
using TestSupport::ScreenMiddle;
using TestSupport::TapOn;

class BattleTrainerWndTest : public BattleScreenTest::Fixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Fixture::SetUp());
        // The engine's own set-up, with a runner that only keeps the window's record.
        SetTrainerWindowRunner(+[](BattleSetup&, CWindow*) { return int32_t(1); });
        // The stub returns 1 as if the window had been confirmed, so SetupBattle finishes. It is
        // cleared right after, so no later code meets it.
        ASSERT_TRUE(CBattleTrainer::SetupBattle(m_setup, nullptr));
        SetTrainerWindowRunner(nullptr);
        // Start writes castle fields, so each case puts this copy back before it runs.
        m_castleBefore = *m_setup.castle;
    }
    void TearDown() override
    {
        m_setup.Release();
        Fixture::TearDown();
    }
    std::string Word(CBattleTrainerWnd* w, Row row) { return Text(w->GetScroller(row)->GetText()); }
    // Checks that a row's label and scroller are shown together, and returns whether the row is
    // shown.
    bool Shown(CBattleTrainerWnd* w, Row row)
    {
        EXPECT_EQ(w->GetLabel(row)->IsVisible(), w->GetScroller(row)->IsVisible()) << row;
        return w->GetScroller(row)->IsVisible();
    }
    CBattleTrainerWnd* Make() { return new CBattleTrainerWnd(&m_setup, nullptr, "/Battle/BattleTrainerWnd"); }

    BattleSetup m_setup;
    CCastle m_castleBefore;
};

TEST_F(BattleTrainerWndTest, OpensOnASiegeWithAHumanAttackerAndAComputerDefender)
{
    CBattleTrainerWnd* w = Make();
    EXPECT_EQ(Word(w, Row::kBtlType), Tr("Siege"));
    EXPECT_EQ(Word(w, Row::kSiegeMoat), Tr("Yes"));
    EXPECT_EQ(Word(w, Row::kSiegeWalls), Tr("Yes"));
    EXPECT_EQ(w->GetScroller(Row::kSiegeCatap)->GetValue(), 2);
    EXPECT_EQ(Word(w, Row::kAtkType), Tr("Human"));
    EXPECT_EQ(Word(w, Row::kDfdType), Tr("Computer"));
    EXPECT_FALSE(Shown(w, Row::kOFSeed));
    for (Row r : {Row::kSiegeMoat, Row::kSiegeWalls, Row::kSiegeCatap})
        EXPECT_TRUE(Shown(w, r));

    // Open field and back: the rows follow, the hidden values stay.
    w->GetScroller(Row::kSiegeCatap)->SetValue(3, false, true);
    // On this row 0 reads "OpenField" and 1 reads siege. The catapult value 3 set while the siege
    // rows are hidden has to survive the round trip.
    w->GetScroller(Row::kBtlType)->SetValue(0, true, true);
    EXPECT_EQ(Word(w, Row::kBtlType), Tr("OpenField"));
    EXPECT_TRUE(Shown(w, Row::kOFSeed));
    for (Row r : {Row::kSiegeMoat, Row::kSiegeWalls, Row::kSiegeCatap})
        EXPECT_FALSE(Shown(w, r));
    w->GetScroller(Row::kBtlType)->SetValue(1, true, true);
    EXPECT_FALSE(Shown(w, Row::kOFSeed));
    EXPECT_EQ(w->GetScroller(Row::kSiegeCatap)->GetValue(), 3);
    delete w;
}

TEST_F(BattleTrainerWndTest, StartWritesTheChosenFieldAndSides)
{
    struct Case {
        // The fields follow the window's row order, because the loop below sets row `i` from the
        // i-th value.
        int type, seed, moat, walls, catapults, attacker, defender;
    } cases[] = {
        {1, 7, 0, 1, 4, 0, 1},   // a siege: moat no, walls yes, 4 catapults
        {0, 100, 1, 1, 2, 1, 1}, // open field 100, both computer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        *m_setup.castle = m_castleBefore;
        // Zeroing the seed lets the siege case prove that Start leaves it alone there.
        m_setup.obstacleSeed = 0;
        CBattleTrainerWnd* w = Make();
        const int values[] = {c.type, c.seed, c.moat, c.walls, c.catapults, c.attacker, c.defender};
        // The values array is indexed by row number, so its order must match the row enumeration.
        for (int row = 0; row < CBattleTrainerWnd::kRows; ++row)
            w->GetScroller(row)->SetValue(values[row], false, true);
        Play({TapOn(w->GetStartButton())});
        EXPECT_EQ(w->DoModal(), 1);
        delete w;
        // Battle type 1 becomes the siege field and 0 the open field.
        EXPECT_EQ(m_setup.fieldKind, c.type == 1 ? kSiegeField : kOpenField);
        EXPECT_EQ(m_setup.attackerControl, c.attacker);
        EXPECT_EQ(m_setup.defenderControl, c.defender);
        // No row sets the difficulty; it keeps 1 in both cases.
        EXPECT_EQ(m_setup.difficulty, 1);
        if (c.type == 1) {
            EXPECT_EQ(m_setup.castle->moat, 0);
            EXPECT_EQ(m_setup.castle->fortifiedWalls, 1);
            EXPECT_EQ(m_setup.castle->catapults, 4);
            EXPECT_EQ(m_setup.obstacleSeed, 0);
        } else {
            EXPECT_EQ(m_setup.obstacleSeed, 100);
            // An open-field Start leaves the castle as SetUp's copy had it.
            EXPECT_EQ(m_setup.castle->moat, m_castleBefore.moat);
            EXPECT_EQ(m_setup.castle->catapults, m_castleBefore.catapults);
        }
    }
}

TEST_F(BattleTrainerWndTest, CancelLeavesTheSetUp)
{
    CBattleTrainerWnd* w = Make();
    w->GetScroller(Row::kBtlType)->SetValue(0, false, true);
    Play({TapOn(w->GetCancelButton())});
    EXPECT_EQ(w->DoModal(), 2);
    delete w;
    EXPECT_EQ(m_setup.fieldKind, kOpenField); // as SetupBattle left it
    // The window showed "Computer" for the defender when it opened, but after Cancel the set-up
    // still has the human that SetupBattle chose.
    EXPECT_EQ(m_setup.defenderControl, kSideHuman);
}

// The army editor runs inside the trainer: its spinner's lower end, then OK or Cancel.
TEST_F(BattleTrainerWndTest, AnArmyEditChangesTheSquadsOnlyWhenConfirmed)
{
    // Where the editor's widgets will be: the same window built once beforehand.
    CBattleTrainerWnd* w = Make();
    w->Show(true, true);
    // A throwaway editor, deleted at once, gives the screen centres of the spinner's lower end and
    // the OK and Cancel buttons. The real editor is expected to open in the same place.
    auto* probe = new CRecruitWnd(w, "/Map/MapWnd/RecruitWnd");
    const Point toMin = ScreenMiddle(*probe->GetSpinner()->GetOuterStart());
    const Point ok = ScreenMiddle(*probe->GetOkButton()), cancel = ScreenMiddle(*probe->GetCancelButton());
    delete probe;
    ASSERT_EQ(m_setup.attacker->army.GetCount(), 4);
    for (bool confirm : {false, true}) {
        SCOPED_TRACE(confirm);
        Play({TapOn(w->GetOwnArmyButton())});
        // The waits let the editor open and settle between taps. RunScript then plays the queued
        // army-button tap and this sequence.
        Play({TestSupport::Wait(3), TestSupport::Tap(toMin.GetX(), toMin.GetY()), TestSupport::Wait(3),
              TestSupport::Tap((confirm ? ok : cancel).GetX(), (confirm ? ok : cancel).GetY()), TestSupport::Wait(3)});
        ASSERT_TRUE(RunScript());
        // Cancel runs first, so the confirming pass still starts from 10. Only OK takes the first
        // squad down to 0, and the other squads keep 10.
        EXPECT_EQ(m_setup.attacker->army.GetAt(0)->count, confirm ? 0 : 10);
        EXPECT_EQ(m_setup.attacker->army.GetAt(1)->count, 10);
        EXPECT_EQ(m_setup.defender->army.GetAt(0)->count, 10);
    }
    delete w;
}

} // namespace
