/*
 * Tests the battle preferences window against the global Prefs record, which SetUp saves and
 * resets and TearDown restores. One test loads Prefs values and compares the checkboxes the window
 * shows. The other plays taps on boxes and buttons, then runs the window modally. OK must write
 * the boxes back into Prefs and call writtenDelegate once, after the window has hidden. Cancel
 * must write nothing and make no call.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "battlescreen/BattlePrefsWnd.h"
#include "core/PreferencesMgr.h"
#include "tests/battlescreen/BattleScreenFixture.h"
#include "widgets/CheckBox.h"
#include "widgets/SimpleBtn.h"

namespace {

using TestSupport::TapOn;

class BattlePrefsWndTest : public BattleScreenTest::Fixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Fixture::SetUp());
        // Prefs is a global, so without this copy one test's writes would carry into the next.
        m_kept = Prefs;
        Prefs = PrefsRecord();
    }
    void TearDown() override
    {
        Prefs = m_kept;
        Fixture::TearDown();
    }
    CBattlePrefsWnd* Make() { return new CBattlePrefsWnd(nullptr, "/Map/MapWnd/MapBattleWnd/BattlePrefsWnd"); }
    static std::vector<bool> Boxes(const CBattlePrefsWnd* w)
    {
        std::vector<bool> down;
        // A missing box reads as unchecked, so a missing widget fails the comparison instead of
        // crashing.
        for (int i = 0; i < CBattlePrefsWnd::kBoxes; ++i)
            down.push_back(w->GetBox(i) && w->GetBox(i)->IsDown());
        return down;
    }

    PrefsRecord m_kept;
};

TEST_F(BattlePrefsWndTest, BoxesOpenFromThePreferences)
{
    // The numbers box is inverted: ShowNumbers 1 leaves it clear and 0 checks it. The fourth box
    // is checked when either AutoTrebuchets or AutoCatapults is set, as in the second case (0 and
    // 1).
    struct Case {
        uint8_t grid, numbers, trebs, catapults, split, expert;
        std::vector<bool> boxes;
    } cases[] = {
        {1, 1, 1, 1, 0, 0, {true, false, true, false, false}}, // the defaults
        {0, 0, 0, 1, 1, 1, {false, true, true, true, true}},   // either engine checks the box
        {1, 1, 0, 0, 0, 0, {true, false, false, false, false}},
    };
    for (const Case& c : cases) {
        Prefs.ShowGrid = c.grid;
        Prefs.ShowNumbers = c.numbers;
        Prefs.AutoTrebuchets = c.trebs;
        Prefs.AutoCatapults = c.catapults;
        Prefs.AllowSplit = c.split;
        Prefs.ExpertMode = c.expert;
        CBattlePrefsWnd* w = Make();
        w->Show(true, true);
        EXPECT_EQ(Boxes(w), c.boxes);
        delete w;
    }
}

TEST_F(BattlePrefsWndTest, OkWritesEveryBoxAndCancelNothing)
{
    // The engines disagree, 0 and 1, so the box opens checked. After OK both fields read 1, which
    // shows the one box writes both. BattleAutoOption has no box and must keep its 7.
    Prefs.AutoTrebuchets = 0;
    Prefs.AutoCatapults = 1;
    Prefs.BattleAutoOption = 7;
    // The screen beneath hears of OK once, with the options written and the window gone.
    struct Heard {
        CBattlePrefsWnd* window = nullptr;
        std::vector<std::pair<uint8_t, bool>> calls; // counts shown, window visible
    } heard;
    // The unary + turns the lambda, which captures nothing, into a plain function pointer for the
    // delegate. Each call records ShowNumbers and the window's visibility as they are at that
    // moment.
    auto listen = +[](Heard* h) {
        h->calls.push_back({Prefs.ShowNumbers, h->window->IsVisible()});
        return 0;
    };
    CBattlePrefsWnd* w = Make();
    heard.window = w;
    BindFuncDataDelegate(w->writtenDelegate, &heard, listen);
    // Checking this box hides the counts, so OK should store ShowNumbers 0. The single recorded
    // {0, false} shows Prefs was written and the window hidden before the delegate ran.
    Play({TapOn(w->GetBox(CBattlePrefsWnd::kNumbers))}); // checked: counts hidden
    Play({TapOn(w->GetOkButton())});
    // Play only queues the taps; DoModal plays them and returns 1 for OK, or 2 for Cancel below.
    EXPECT_EQ(w->DoModal(), 1);
    delete w;
    EXPECT_EQ(heard.calls, (std::vector<std::pair<uint8_t, bool>>{{0, false}}));
    EXPECT_EQ(Prefs.ShowGrid, 1);
    EXPECT_EQ(Prefs.ShowNumbers, 0);
    EXPECT_EQ(Prefs.AutoTrebuchets, 1);
    EXPECT_EQ(Prefs.AutoCatapults, 1);
    EXPECT_EQ(Prefs.AllowSplit, 0);
    EXPECT_EQ(Prefs.BattleAutoOption, 7);

    const PrefsRecord before = Prefs;
    w = Make();
    // The listener reads heard.window, so it must point at the new window before the delegate is
    // bound again.
    heard = Heard{w, {}};
    BindFuncDataDelegate(w->writtenDelegate, &heard, listen);
    Play({TapOn(w->GetBox(CBattlePrefsWnd::kGrid))});
    Play({TapOn(w->GetBox(CBattlePrefsWnd::kExpertMode))});
    Play({TapOn(w->GetCancelButton())});
    EXPECT_EQ(w->DoModal(), 2);
    delete w;
    EXPECT_EQ(Prefs.ShowGrid, before.ShowGrid);
    EXPECT_EQ(Prefs.ExpertMode, before.ExpertMode);
    EXPECT_EQ(Prefs.ShowNumbers, before.ShowNumbers);
    EXPECT_TRUE(heard.calls.empty());
}

} // namespace
