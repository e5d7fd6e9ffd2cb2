// The map preferences on the shipped packs: the boxes from the stored options (the moving
// flag inverted), Ok writes all five, Cancel none.

#include <gtest/gtest.h>

#include <string>

#include "core/PreferencesMgr.h"
#include "dialogs/MapPrefsWnd.h"
#include "tests/dialogs/InfoWindowsFixture.h"
#include "widgets/CheckBox.h"
#include "widgets/SimpleBtn.h"

namespace {

using TestSupport::TapOn;

// Node path under which both tests build the window from the UI description; the window reads its
// widgets from it.
const char kPath[] = "/Map/MapWnd/MapPrefsWnd";

// Adds nothing of its own; UseSize, Screen, Play, Shot and Prefs all come from InfoWindowsTest.
class MapPrefsWndTest : public TestSupport::InfoWindowsTest {};

} // namespace

// Every box is tapped once, then Ok or Cancel: Ok stores the flipped options, Cancel keeps them.
TEST_F(MapPrefsWndTest, BoxesFollowTheOptionsOkStoresAllFiveCancelNone)
{
    ASSERT_TRUE(UseSize(240, 320));
    // Four cases: each stored value (0 and 1) closed once with Ok and once with Cancel.
    const struct {
        uint8_t stored; // every option's value; NoMovingFlag too
        bool ok;
    } cases[] = {{0, true}, {1, true}, {0, false}, {1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + (c.ok ? " ok" : " cancel"));
        // All five options get one value, so one expected value serves every box and every stored
        // field.
        Prefs.QuickBattles = Prefs.AutoTaxes = Prefs.Confirmations = Prefs.NoMovingFlag = Prefs.ShowReports = c.stored;
        auto* w = new CMapPrefsWnd(Screen(), kPath);
        w->Show(true, true);
        EXPECT_EQ(w->GetQuickBattles()->IsChecked(), c.stored != 0);
        EXPECT_EQ(w->GetAutoTaxes()->IsChecked(), c.stored != 0);
        EXPECT_EQ(w->GetConfirms()->IsChecked(), c.stored != 0);
        // This box shows the opposite of NoMovingFlag: a stored 0 gives a checked box, a stored 1
        // an unchecked one.
        EXPECT_EQ(w->GetMovingFlag()->IsChecked(), c.stored == 0) << "checked when moves are not animated";
        EXPECT_EQ(w->GetReport()->IsChecked(), c.stored != 0);
        // Each box is tapped exactly once, so each ends showing the opposite of what it showed on
        // opening.
        for (CWindow* box : {static_cast<CWindow*>(w->GetQuickBattles()), static_cast<CWindow*>(w->GetAutoTaxes()),
                             static_cast<CWindow*>(w->GetConfirms()), static_cast<CWindow*>(w->GetMovingFlag()),
                             static_cast<CWindow*>(w->GetReport())})
            Play({TapOn(box)});
        // The closing tap is played before DoModal, and DoModal returns the result that tap chose.
        Play({TapOn(c.ok ? static_cast<CWindow*>(w->GetOk()) : static_cast<CWindow*>(w->GetCancel()))});
        EXPECT_EQ(w->DoModal(), c.ok ? CFrameWnd::kResultOk : CFrameWnd::kResultCancel);
        // With Ok, stored 0 becomes 1 and stored 1 becomes 0; with Cancel the stored value stays.
        // NoMovingFlag expects the same value, because its box is inverted both ways and one tap
        // flips the stored flag too.
        const uint8_t want = c.ok ? uint8_t(c.stored ? 0 : 1) : c.stored;
        EXPECT_EQ(Prefs.QuickBattles, want);
        EXPECT_EQ(Prefs.AutoTaxes, want);
        EXPECT_EQ(Prefs.Confirmations, want);
        EXPECT_EQ(Prefs.NoMovingFlag, want);
        EXPECT_EQ(Prefs.ShowReports, want);
        // A fresh window for each case, deleted before the next.
        delete w;
    }
}

TEST_F(MapPrefsWndTest, ShotsAtBothSizes)
{
    // Portrait first, then landscape; the fixture is set up again before the second size.
    for (auto [w, h] : {std::pair{240, 320}, std::pair{320, 240}}) {
        SCOPED_TRACE(w);
        if (w == 320) {
            TearDown();
            SetUp();
        }
        ASSERT_TRUE(UseSize(w, h));
        auto* prefs = new CMapPrefsWnd(Screen(), kPath);
        prefs->Show(true, true);
        // At each size the window got a rectangle, and both buttons are shown with every parent.
        EXPECT_TRUE(prefs->GetWindowRect().IsSet());
        EXPECT_TRUE(prefs->GetOk()->IsShownChain());
        EXPECT_TRUE(prefs->GetCancel()->IsShownChain());
        Shot("MapPrefsWnd_" + std::to_string(w) + "x" + std::to_string(h));
        delete prefs;
    }
}
