// The custom skills window on the shipped packs: the chain of notified values through Fill and
// every change, the bounds, Ok and Cancel, a refill, and a mission's seven-point hero.

#include <gtest/gtest.h>

#include <string>

#include "core/CString.h"
#include "dialogs/CustSkillsWnd.h"
#include "tests/dialogs/InfoWindowsFixture.h"
#include "widgets/LabelWnd.h"
#include "widgets/RichTextWnd.h"
#include "widgets/SimpleBtn.h"
#include "widgets/ValueScroller.h"
#include "world/Player.h"

namespace {

using TestSupport::TapOn;

const char kPath[] = "/Map/MapWnd/CustPlrWnd/CustSkillsWnd";

class CustSkillsWndTest : public TestSupport::InfoWindowsTest {
protected:
    CCustSkillsWnd* Open(CPlayer& player, uint8_t battle, uint8_t builder, uint8_t stealth)
    {
        // Skills are set before Fill, which reads them from the hero to give each scroller its
        // value and range.
        player.hero.battle = battle;
        player.hero.builder = builder;
        player.hero.stealth = stealth;
        auto* w = new CCustSkillsWnd(Screen(), kPath);
        w->Fill(&player.hero);
        w->Show(true, true);
        return w;
    }
    // ASSERT_NE returns only from this helper on a null scroller, so the three checks below are
    // skipped and the test goes on.
    static void Expect(CValueScroller* s, int32_t value, int32_t min, int32_t max)
    {
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->GetValue(), value);
        EXPECT_EQ(s->GetMin(), min);
        EXPECT_EQ(s->GetMax(), max);
    }

    // A second player lets a refill be checked against another hero while the first keeps its
    // values.
    CPlayer m_first;
    CPlayer m_second;
};

} // namespace

TEST_F(CustSkillsWndTest, DefaultHeroOpensReadyAndLoweringFreesAPoint)
{
    ASSERT_TRUE(UseSize(240, 320));
    m_first.name = "Aldric";
    CCustSkillsWnd* w = Open(m_first, 2, 2, 2);
    EXPECT_EQ(w->GetHeroLabel()->GetText(), "Aldric");
    // Three skills at 2 spend all six points, so none are left and Ok is enabled; each maximum is
    // its value plus the points left, here 2 + 0.
    EXPECT_EQ(w->GetPointsLeft(), 0);
    EXPECT_TRUE(w->GetOk()->IsEnabled());
    Expect(w->GetBattle(), 2, 1, 2);
    Expect(w->GetBuilder(), 2, 1, 2);
    Shot("custskills_240x320");

    // The notifying set updates the count: battle at 1 frees one point, and Ok stays off until
    // none are left.
    w->GetBattle()->SetValue(1, true, true);
    EXPECT_EQ(w->GetPointsLeft(), 1);
    EXPECT_FALSE(w->GetOk()->IsEnabled());
    EXPECT_EQ(w->GetPointsText()->GetText(), "Points left: 1");
    Shot("custskills_okdisabled_240x320");
    Expect(w->GetBattle(), 1, 1, 2);
    // Builder and stealth may now rise to 2 + 1 = 3, while battle's maximum stays 2, its value 1
    // plus the free point.
    Expect(w->GetBuilder(), 2, 1, 3);
    Expect(w->GetStealth(), 2, 1, 3);

    // The furthest any skill goes is 4, with the two others at 1.
    w->GetBuilder()->SetValue(1, true, true);
    // With builder also at 1, two points are free, so stealth's maximum becomes 2 + 2 = 4.
    w->GetStealth()->SetValue(4, true, true);
    Expect(w->GetStealth(), 4, 1, 4);
    EXPECT_EQ(w->GetPointsLeft(), 0);
    EXPECT_TRUE(w->GetOk()->IsEnabled());
    Play({TapOn(w->GetOk())});
    // The tap is queued before DoModal, which runs until Ok ends it; only then are the scrollers
    // written back into the hero.
    EXPECT_EQ(w->DoModal(), CFrameWnd::kResultOk);
    EXPECT_EQ(m_first.hero.battle, 1);
    EXPECT_EQ(m_first.hero.builder, 1);
    EXPECT_EQ(m_first.hero.stealth, 4);
    delete w;
}

TEST_F(CustSkillsWndTest, CancelLeavesTheHeroAndARefillTakesAnotherHero)
{
    ASSERT_TRUE(UseSize(320, 240));
    m_first.name = "Aldric";
    m_second.name = "Mira";
    CCustSkillsWnd* w = Open(m_first, 2, 2, 2);
    w->GetBattle()->SetValue(1, true, true);
    w->GetStealth()->SetValue(3, true, true);
    Play({TapOn(w->GetCancel())});
    // Cancel ends the run with the hero's skills unchanged, though two scrollers had moved.
    EXPECT_EQ(w->DoModal(), CFrameWnd::kResultCancel);
    EXPECT_EQ(m_first.hero.battle, 2);
    EXPECT_EQ(m_first.hero.stealth, 2);

    m_second.hero.battle = 4;
    m_second.hero.builder = 1;
    m_second.hero.stealth = 1;
    // Fill on the same window binds it to another hero and rereads name and skills; 4 + 1 + 1
    // spends all six points, so each maximum equals its value.
    w->Fill(&m_second.hero);
    EXPECT_EQ(w->GetHero(), &m_second.hero);
    EXPECT_EQ(w->GetHeroLabel()->GetText(), "Mira");
    Expect(w->GetBattle(), 4, 1, 4);
    Expect(w->GetBuilder(), 1, 1, 1);
    Expect(w->GetStealth(), 1, 1, 1);
    EXPECT_TRUE(w->GetOk()->IsEnabled());
    w->Show(true, true);
    Shot("custskills_320x240");
    delete w;
}

TEST_F(CustSkillsWndTest, SevenPointHeroOpensAtItsValuesAndConfirmsAfterLowering)
{
    ASSERT_TRUE(UseSize(240, 320));
    CCustSkillsWnd* w = Open(m_first, 3, 2, 2);
    // 3 + 2 + 2 is seven points, one over six, so the count goes negative and Ok is off.
    EXPECT_EQ(w->GetPointsLeft(), -1);
    EXPECT_FALSE(w->GetOk()->IsEnabled());
    // The maxima never fall below the values, so nothing moved.
    Expect(w->GetBattle(), 3, 1, 3);
    Expect(w->GetBuilder(), 2, 1, 2);
    Expect(w->GetStealth(), 2, 1, 2);
    // Lowering builder by one brings the total back to six, leaving no points and enabling Ok.
    w->GetBuilder()->SetValue(1, true, true);
    EXPECT_EQ(w->GetPointsLeft(), 0);
    EXPECT_TRUE(w->GetOk()->IsEnabled());
    Play({TapOn(w->GetOk())});
    EXPECT_EQ(w->DoModal(), CFrameWnd::kResultOk);
    EXPECT_EQ(m_first.hero.battle, 3);
    EXPECT_EQ(m_first.hero.builder, 1);
    EXPECT_EQ(m_first.hero.stealth, 2);
    delete w;
}
