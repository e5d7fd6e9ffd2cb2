/*
 * Tests CRecruitWnd against a RecruitOrder that FillRecruitOrder builds from the fixture's player.
 * Make creates the window and hands it the order. The window shows one squad button per entry and
 * a spinner for the selected squad, and it writes spinner changes straight into order.pending. The
 * pixel helpers draw a button's icon item twice, with and without one text, to tell whether that
 * text leaves any pixels. OK and Cancel are pressed through Play taps. DoModal's return value and
 * order.confirmed show which button was pressed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "battlescreen/RecruitWnd.h"
#include "core/Canvas.h"
#include "core/FontList.h"
#include "strategy/UiRequests.h"
#include "tests/battlescreen/BattleScreenFixture.h"
#include "tests/battlescreen/RecruitOrderFill.h"
#include "tests/support/ui/DrawnPixels.h"
#include "widgets/IconWnd.h"
#include "widgets/LabelWnd.h"
#include "widgets/ScrollBar.h"
#include "widgets/SimpleBtn.h"
#include "world/Player.h"
#include "world/Squad.h"
#include "world/UnitType.h"

namespace {

using TestSupport::TapOn;

class RecruitWndTest : public BattleScreenTest::Fixture {
protected:
    // A player recruiting the first `types` unit types, a squad of 10 + i of each.
    void MakeOrder(int32_t types)
    {
        // Squad i holds 10 + i, so squad 0 has 10 and squad 1 has 11. The purchase value 99
        // becomes the spinner's maximum, as the first test checks.
        TestSupport::FillRecruitOrder(m_player, m_order, types, [](int32_t i) { return 10 + i; }, 99);
    }
    CRecruitWnd* Make()
    {
        auto* w = new CRecruitWnd(nullptr, "/Map/MapWnd/RecruitWnd");
        w->SetOrder(&m_order);
        return w;
    }
    static std::string Top(CRecruitWnd* w, int i)
    {
        // The top text of a button's icon item is the squad count as the window shows it.
        return Text(w->GetSquadButton(i)->GetIconItem().GetTopText().GetText());
    }

    CPlayer m_player;
    RecruitOrder m_order;
};

// What a squad button draws over its skin, on a blank scratch canvas, pixel by pixel.
std::vector<uint8_t> DrawnItem(CIconWnd& button)
{
    return TestSupport::DrawnPixels(button, [&](CCanvas& canvas, int32_t x, int32_t y) {
        button.GetIconItem().Draw(canvas, x, y);
    });
}

// What the button draws of its second number (pending recruits): the drawing as it is against
// the same drawing with that text emptied; "none" when it leaves no pixel.
std::string PendingMarkDrawn(CIconWnd& button)
{
    CTextItem& mark = button.GetIconItem().GetBottomText();
    const CString text = mark.GetText();
    const std::vector<uint8_t> shown = DrawnItem(button);
    // Empties the text and draws again, then puts the original text back so the button is left as
    // it was found.
    mark.SetText(CString(), true);
    const std::vector<uint8_t> unmarked = DrawnItem(button);
    mark.SetText(text, true);
    // Equal pixel vectors mean the text added nothing visible, even when the text itself is not
    // empty.
    return shown == unmarked ? "none" : std::string("\"") + text.c_str() + "\" drawn";
}

TEST_F(RecruitWndTest, OneButtonPerRecruitableTypeAndTheFirstSelected)
{
    struct Case {
        int32_t types, shown;
    } cases[] = {{3, 3}, {2, 2}, {5, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.types);
        MakeOrder(c.types);
        CRecruitWnd* w = Make();
        EXPECT_EQ(w->GetEntryCount(), c.shown);
        for (int i = 0; i < CRecruitWnd::kButtons; ++i) {
            EXPECT_EQ(w->GetSquadButton(i)->IsVisible(), i < c.shown) << i;
            // After construction only button 0 is checked, which matches GetSelected() == 0.
            EXPECT_EQ(w->GetSquadButton(i)->IsChecked(), i == 0) << i;
        }
        EXPECT_EQ(w->GetSelected(), 0);
        EXPECT_EQ(w->GetSelectedSquad(), m_player.army.GetAt(0));
        EXPECT_EQ(w->GetTypeLabel()->GetText(), CUnitMgr::GetAt(0)->GetDisplayName());
        EXPECT_EQ(w->GetSpinner()->GetMax(), 99);
        // The spinner starts at squad 0's pending count, which MakeOrder set to 10.
        EXPECT_EQ(w->GetSpinner()->GetPos(), 10);
        EXPECT_EQ(Top(w, 0), "10");
        delete w;
    }
}

// The training army's squads have nothing pending: each button shows its count alone, with no
// "+0" under it, in both sizes; the count is drawn.
TEST_F(RecruitWndTest, ButtonsShowCountsWithoutPendingMarks)
{
    ASSERT_NO_FATAL_FAILURE(TestSupport::LoadShippedFonts());
    for (const char* size : {"240x320", "320x240"}) {
        ASSERT_TRUE(CUIMgr::SelectUISet(size));
        MakeOrder(4);
        CRecruitWnd* w = Make();
        for (int i = 0; i < w->GetEntryCount(); ++i) {
            CIconWnd& button = *w->GetSquadButton(i);
            EXPECT_EQ(PendingMarkDrawn(button), "none") << size << " button " << i + 1;
            CTextItem& count = button.GetIconItem().GetTopText();
            const CString text = count.GetText();
            const std::vector<uint8_t> shown = DrawnItem(button);
            count.SetText(CString(), true);
            // Emptying the count must change the drawing, unlike the pending mark, which shows the
            // count really is drawn.
            EXPECT_NE(shown, DrawnItem(button)) << size << " button " << i + 1 << ": the count is not drawn";
            count.SetText(text, true);
        }
        delete w;
    }
    // Drops the fonts LoadShippedFonts added, so later tests start without them.
    FontList.RemoveAll();
}

TEST_F(RecruitWndTest, EntriesStopAtTheShorterOfArmyAndArrays)
{
    MakeOrder(3);
    // Shrinks purchase to 1 while the army and pending still hold 3. The entry count must follow
    // the shortest of them.
    m_order.purchase.SetSize(1);
    CRecruitWnd* w = Make();
    EXPECT_EQ(w->GetEntryCount(), 1);
    EXPECT_FALSE(w->GetSquadButton(1)->IsVisible());
    delete w;
}

TEST_F(RecruitWndTest, TheSpinnerSetsTheCountAndTheTopNumber)
{
    MakeOrder(3);
    CRecruitWnd* w = Make();
    w->SelectSquad(1);
    // Moves squad 1's spinner to 0. Both pending[1] and button 1's top text follow it, while squad
    // 0's pending stays at 10.
    w->GetSpinner()->SetPos(0, true, true);
    EXPECT_EQ(m_order.pending[1], 0);
    EXPECT_EQ(Top(w, 1), "0");
    EXPECT_EQ(m_order.pending[0], 10);
    // Tapping the selected button keeps it selected.
    w->OnSquadBtn(w->GetSquadButton(1), Point(0, 0));
    EXPECT_EQ(w->GetSelected(), 1);
    EXPECT_TRUE(w->GetSquadButton(1)->IsChecked());
    EXPECT_FALSE(w->GetSquadButton(0)->IsChecked());
    EXPECT_EQ(w->GetSpinner()->GetPos(), 0);
    delete w;
}

TEST_F(RecruitWndTest, OkConfirmsAndCancelLeavesTheChangedCountsUnconfirmed)
{
    for (bool ok : {true, false}) {
        MakeOrder(3);
        // confirmed starts at the opposite of the expected result, so both runs must actually
        // change it.
        m_order.confirmed = ok ? 0 : 1;
        CRecruitWnd* w = Make();
        // The spinner change lands in pending[0] before the tap. The check below shows that Cancel
        // does not undo it.
        w->GetSpinner()->SetPos(4, false, true);
        Play({TapOn(ok ? w->GetOkButton() : w->GetCancelButton())});
        // DoModal runs the queued tap: OK returns 1 and Cancel returns 2.
        EXPECT_EQ(w->DoModal(), ok ? 1 : 2);
        EXPECT_EQ(m_order.confirmed, ok ? 1 : 0);
        EXPECT_EQ(m_order.pending[0], 4);
        delete w;
    }
}

} // namespace
