/*
 * Tests CSplitSquadWnd, whose scroller runs from 1 to `most` and whose `answer` holds the chosen
 * position. Make sets both fields before the window is shown. The first Show clamps answer into
 * 1..most, moves the scroller there and writes the text. Moving the scroller rewrites both answer
 * and the text. DoModal returns 1 for OK, with answer kept, and 2 for Cancel.
 */
#include <gtest/gtest.h>

#include "battlescreen/SplitSquadWnd.h"
#include "tests/battlescreen/BattleScreenFixture.h"
#include "widgets/RichTextWnd.h"
#include "widgets/ScrollBar.h"
#include "widgets/SimpleBtn.h"

namespace {

using TestSupport::TapOn;

class SplitSquadWndTest : public BattleScreenTest::Fixture {
protected:
    CSplitSquadWnd* Make(int32_t most, int32_t preset)
    {
        auto* w = new CSplitSquadWnd(nullptr, "/Map/MapWnd/MapBattleWnd/SplitSquadWnd");
        w->most = most;
        w->answer = preset;
        return w;
    }
    std::string Shown(const CSplitSquadWnd* w) { return Text(w->GetText()->GetText()); }
    static std::string Split(int stay, int go)
    {
        // The expected text uses stay = most - pos + 1. With most 9 and position 5 that gives 5
        // staying and 5 leaving.
        return "Stay: " + std::to_string(stay) + ", split off: " + std::to_string(go);
    }
};

TEST_F(SplitSquadWndTest, FirstShowFillsTheTextFromTheClampedPreset)
{
    struct Case {
        int32_t most, preset, pos;
    } cases[] = {
        {1, 1, 1},  // a squad of 2: the single position
        {9, 5, 5},  // a squad of 10
        {9, 0, 1},  // below the range
        {9, 20, 9}, // above it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.most * 100 + c.preset);
        CSplitSquadWnd* w = Make(c.most, c.preset);
        ASSERT_NE(w->GetScroller(), nullptr);
        ASSERT_NE(w->GetText(), nullptr);
        w->Show(true, true);
        EXPECT_EQ(w->GetScroller()->GetMin(), 1);
        EXPECT_EQ(w->GetScroller()->GetMax(), c.most);
        EXPECT_EQ(w->answer, c.pos);
        // A preset of 0 clamps to 1 and gives "Stay: 9", while 20 clamps to 9 and gives "Stay: 1".
        EXPECT_EQ(Shown(w), Split(c.most - c.pos + 1, c.pos));
        delete w;
    }
}

TEST_F(SplitSquadWndTest, MovingTheScrollerRewritesBothNumbers)
{
    CSplitSquadWnd* w = Make(9, 5);
    w->Show(true, true);
    w->GetScroller()->SetPos(9, true, true);
    EXPECT_EQ(Shown(w), Split(1, 9));
    EXPECT_EQ(w->answer, 9);
    delete w;
}

TEST_F(SplitSquadWndTest, OkReturnsOneWithTheChoiceAndCancelTwo)
{
    for (bool ok : {true, false}) {
        CSplitSquadWnd* w = Make(9, 7);
        Play({ok ? TapOn(w->GetOkButton()) : TapOn(w->GetCancelButton())});
        const uint16_t result = w->DoModal();
        EXPECT_EQ(result, ok ? 1 : 2);
        if (ok) {
            EXPECT_EQ(w->answer, 7);
        }
        delete w;
    }
}

} // namespace
