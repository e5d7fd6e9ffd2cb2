#include <gtest/gtest.h>

#include "battlescreen/RecruitWnd.h"
#include "strategy/UiRequests.h"
#include "tests/battlescreen/BattleScreenFixture.h"
#include "tests/battlescreen/RecruitOrderFill.h"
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
        return Text(w->GetSquadButton(i)->GetIconItem().GetTopText().GetText());
    }

    CPlayer m_player;
    RecruitOrder m_order;
};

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
            EXPECT_EQ(w->GetSquadButton(i)->IsChecked(), i == 0) << i;
        }
        EXPECT_EQ(w->GetSelected(), 0);
        EXPECT_EQ(w->GetSelectedSquad(), m_player.army.GetAt(0));
        EXPECT_EQ(w->GetTypeLabel()->GetText(), CUnitMgr::GetAt(0)->GetDisplayName());
        EXPECT_EQ(w->GetSpinner()->GetMax(), 99);
        EXPECT_EQ(w->GetSpinner()->GetPos(), 10);
        EXPECT_EQ(Top(w, 0), "10");
        delete w;
    }
}

TEST_F(RecruitWndTest, EntriesStopAtTheShorterOfArmyAndArrays)
{
    MakeOrder(3);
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
        m_order.confirmed = ok ? 0 : 1;
        CRecruitWnd* w = Make();
        w->GetSpinner()->SetPos(4, false, true);
        Play({TapOn(ok ? w->GetOkButton() : w->GetCancelButton())});
        EXPECT_EQ(w->DoModal(), ok ? 1 : 2);
        EXPECT_EQ(m_order.confirmed, ok ? 1 : 0);
        EXPECT_EQ(m_order.pending[0], 4);
        delete w;
    }
}

} // namespace
