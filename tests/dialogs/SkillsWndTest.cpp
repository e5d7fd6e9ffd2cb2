// The hero skills window: free points spent on three skills, never below the opening values
// nor past the cap, and the controller's own order taking the answer.

#include <gtest/gtest.h>

#include "dialogs/SkillsWnd.h"
#include "strategy/HumanPlayerCtl.h"
#include "strategy/UiRequests.h"
#include "tests/dialogs/OperationDialogFixture.h"
#include "widgets/RichTextWnd.h"
#include "widgets/SimpleBtn.h"
#include "widgets/ValueScroller.h"
#include "world/Hero.h"
#include "world/Player.h"

using namespace DialogTest;
using namespace TestSupport;

namespace {

// The fixture's helpers build a skills request for the human's hero and show a scroller's whole
// state in one string, so each check covers the minimum, the value and the maximum together.
class SkillsWndTest : public OperationDialogs {
protected:
    // Name, level and experience stay fixed, so the first test can compare them with the window's
    // texts. The record points at the human's own hero, which the window reads when it shows the
    // next level's experience.
    SkillsRequest Request(uint8_t battle, uint8_t builder, uint8_t stealth, uint8_t points)
    {
        SkillsRequest r;
        r.name = "Aldric";
        r.level = 3;
        r.experience = 700;
        r.battle = battle;
        r.builder = builder;
        r.stealth = stealth;
        r.points = points;
        r.hero = &Human().hero;
        return r;
    }
    // Formats a scroller as min..value..max. For example, battle 3 with 2 free points opens as
    // "3..3..5".
    static std::string Range(CValueScroller* s)
    {
        return std::to_string(s->GetMin()) + ".." + std::to_string(s->GetValue()) + ".." + std::to_string(s->GetMax());
    }
};

} // namespace

TEST_F(SkillsWndTest, TwoPointsRaiseTheSkillsUntilEveryMaximumIsPinned)
{
    // The body runs inside AtBothSizes, so it builds its own request and window and deletes the
    // window before it returns.
    AtBothSizes([&] {
        // The experience line reads the next threshold from this hero, so the hero's experience is
        // set back to the request's 700 on every run.
        Human().hero.experience = 700;
        SkillsRequest r = Request(3, 2, 1, 2);
        auto* w = new CSkillsWnd(nullptr, NodePath("SkillsWnd"));
        w->Fill(&r);
        EXPECT_EQ(Text(w->GetHero()), "Aldric");
        EXPECT_EQ(Text(w->GetLevel()), "Level 3");
        EXPECT_EQ(Text(w->GetExp()),
                  "Experience 700, next level at " + std::to_string(Human().hero.GetNextLevelExperience()));
        // With 2 points, each minimum is the opening value and each maximum is that value plus 2:
        // 3+2=5, 2+2=4 and 1+2=3.
        EXPECT_EQ(Range(w->GetBattle()), "3..3..5");
        EXPECT_EQ(Range(w->GetBuilder()), "2..2..4");
        EXPECT_EQ(Range(w->GetStealth()), "1..1..3");
        EXPECT_EQ(Text(w->GetPointsLeft()), "Points left: 2");
        EXPECT_TRUE(w->GetOk()->IsEnabled());

        // Battle up twice: the points are gone, every maximum sits on its value; the outer down
        // arrow stops at the opening value.
        w->Show(true, false);
        // The third tap comes after both points are spent on battle, so stealth stays at 1. With
        // no points left, every maximum drops to its current value.
        Play({TapOn(w->GetBattle()->GetInnerUp()), TapOn(w->GetBattle()->GetInnerUp()),
              TapOn(w->GetStealth()->GetInnerUp())});
        ASSERT_TRUE(RunScript());
        EXPECT_EQ(Range(w->GetBattle()), "3..5..5");
        EXPECT_EQ(Range(w->GetBuilder()), "2..2..2");
        EXPECT_EQ(Range(w->GetStealth()), "1..1..1");
        EXPECT_EQ(Text(w->GetPointsLeft()), "Points left: 0");
        // The builder's minimum is its opening value of 2, so the outer down arrow cannot go
        // lower.
        Play({TapOn(w->GetBuilder()->GetOuterDown())});
        ASSERT_TRUE(RunScript());
        EXPECT_EQ(w->GetBuilder()->GetValue(), 2);

        // OK writes the skills and nothing else.
        Play({TapOn(w->GetOk())});
        // RunRequestDialog gives 1 for OK. The other tests show 2 for Cancel and 255 for a quit.
        EXPECT_EQ(RunRequestDialog(*w), 1);
        EXPECT_EQ(r.confirmed, 1);
        EXPECT_EQ(int(r.battle), 5);
        EXPECT_EQ(int(r.builder), 2);
        EXPECT_EQ(int(r.stealth), 1);
        // The points field still holds the 2 it came with. OK writes only the three skills back.
        EXPECT_EQ(int(r.points), 2);
        EXPECT_EQ(r.level, 3);
        EXPECT_EQ(r.name, CString("Aldric"));
        delete w;
    });
}

// With no points, OK is disabled and every scroller is pinned at its opening value of 4.
TEST_F(SkillsWndTest, WithoutPointsOnlyCancelCloses)
{
    SkillsRequest r = Request(4, 4, 4, 0);
    auto* w = new CSkillsWnd(nullptr, NodePath("SkillsWnd"));
    w->Fill(&r);
    EXPECT_FALSE(w->GetOk()->IsEnabled());
    for (CValueScroller* s : {w->GetBattle(), w->GetBuilder(), w->GetStealth()})
        EXPECT_EQ(Range(s), "4..4..4");
    EXPECT_EQ(Text(w->GetPointsLeft()), "Points left: 0");
    // The field is set to 7 first, so the check below shows that Cancel wrote 0 and did not just
    // leave the field alone.
    r.confirmed = 7;
    // The tap on the disabled OK and the inner up arrow both change nothing. Only the Cancel tap
    // closes the dialog.
    Play({TapOn(w->GetOk()), TapOn(w->GetBattle()->GetInnerUp()), TapOn(w->GetCancel())});
    EXPECT_EQ(RunRequestDialog(*w), 2);
    EXPECT_EQ(r.confirmed, 0);
    EXPECT_EQ(int(r.battle), 4);
    delete w;

    // A quit answers nothing.
    SkillsRequest q = Request(3, 3, 3, 1);
    auto* v = new CSkillsWnd(nullptr, NodePath("SkillsWnd"));
    v->Fill(&q);
    Play({Close()});
    // Closing the window returns 255 and leaves the confirmation at 0.
    EXPECT_EQ(RunRequestDialog(*v), 255);
    EXPECT_EQ(q.confirmed, 0);
    delete v;
}

// The hero's stats are set directly, so the controller builds the request from them.
TEST_F(SkillsWndTest, TheCapStopsTheScrollerAndTheControllerTakesTheAnswer)
{
    CHero& hero = Human().hero;
    hero.battle = 2;
    hero.builder = 2;
    // Stealth 46 with 2 points would reach 48, but the scroller's maximum is 47, so the cap clips
    // it.
    hero.stealth = 46;
    auto* ctl = dynamic_cast<CHumanPlayerCtl*>(Human().GetController());
    ASSERT_TRUE(ctl);
    int32_t opened = 0;
    // The dispatch hook stands in for the dialog the controller opens. It reacts only to a skills
    // request and ignores every other id.
    dispatch = [&](int32_t id, void* record) {
        if (id != kUiReqSkills)
            return;
        ++opened;
        auto* r = static_cast<SkillsRequest*>(record);
        // Skills this high are past every level threshold: the points are handed in here.
        r->points = 2;
        auto* w = new CSkillsWnd(nullptr, NodePath("SkillsWnd"));
        w->Fill(r);
        EXPECT_EQ(Range(w->GetStealth()), "46..46..47");
        EXPECT_EQ(Range(w->GetBattle()), "2..2..4");
        w->Show(true, false);
        // The second tap hits the cap of 47, so only one point is spent and one remains. The tap
        // on battle after it spends that last point.
        Play({TapOn(w->GetStealth()->GetInnerUp()), TapOn(w->GetStealth()->GetInnerUp())});
        EXPECT_TRUE(RunScript());
        EXPECT_EQ(w->GetStealth()->GetValue(), 47);
        EXPECT_EQ(Text(w->GetPointsLeft()), "Points left: 1");
        Play({TapOn(w->GetBattle()->GetInnerUp()), TapOn(w->GetOk())});
        EXPECT_EQ(RunRequestDialog(*w), 1);
        delete w;
    };
    // One dialog opens, and after OK the hero itself holds the answer: stealth 47, battle 2+1=3,
    // builder unchanged at 2.
    ctl->AskSkills();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(int(hero.stealth), 47);
    EXPECT_EQ(int(hero.battle), 3);
    EXPECT_EQ(int(hero.builder), 2);
}
