// The layout check's named exceptions hold for what they name and nothing more: the province
// panel's garrison rule may lie over the garrison's foot only, of the widgets built by code
// only a message box's buttons may lie in its frame's border, and no window may reach past the
// one it opens in.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mapscreen/MapWnd.h"
#include "strategy/SessionHooks.h"
#include "tests/mapscreen/MapScreenFixture.h"
#include "tests/support/ui/DrawnPictureCheck.h"
#include "tests/support/ui/LayoutCheck.h"
#include "ui/FrameWnd.h"
#include "widgets/SimpleBtn.h"
#include "widgets/standard/MessageWnd.h"
#include "world/Castle.h"
#include "world/Player.h"
#include "world/Province.h"

using namespace MapScreenTest;

namespace {

class LayoutExceptions : public MapScreen {};

// The faults that name the text.
std::vector<std::string> Naming(const std::vector<std::string>& faults, const std::string& text)
{
    std::vector<std::string> found;
    for (const std::string& f : faults)
        if (f.find(text) != std::string::npos)
            found.push_back(f);
    return found;
}

std::string Lines(const std::vector<std::string>& faults)
{
    std::string all;
    for (const std::string& f : faults)
        all += f + "\n";
    return all;
}

TEST_F(LayoutExceptions, TheGarrisonRuleMovedOverTheCastlePicturesFails)
{
    for (auto [w, h] : {std::pair{240, 320}, std::pair{320, 240}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        ASSERT_NO_FATAL_FAILURE(AtSize(w, h));
        CMapWnd* wnd = MakeScreen();
        CProvince& capital = OwnProvince(true);
        capital.castled = 1;
        capital.castle.condition = 100;
        capital.castle.fortifiedWalls = 1;
        capital.castle.catapults = 2;
        capital.castle.buildings = CCastle::kHasMarket | CCastle::kHasBank;
        InvokeDelegate(g_onProvinceInfoChanged, &capital);
        wnd->GetProvArmyButton()->SetChecked(true, false);
        wnd->LayoutInfoPanel();
        Settle();
        const std::string rule = "/Map/MapWnd/MapInfoPanel/HorzLine2";
        EXPECT_EQ(Lines(Naming(TestSupport::LayoutFaults(wnd), rule)), "");
        EXPECT_EQ(Lines(TestSupport::DrawnPictureFaultsUnder(wnd->GetMapInfoPanel())), "");

        // Moved down over the castle's first row.
        CWindow* line = FindChild(wnd->GetMapInfoPanel(), "HorzLine2");
        ASSERT_NE(line, nullptr);
        Rect r = line->GetWindowRect();
        const int32_t dy = wnd->GetCastleDetails()->GetWindowRect().GetTop() + 8 - r.GetTop();
        r.Offset(0, dy);
        line->SetRect(r, false);
        EXPECT_FALSE(Naming(Naming(TestSupport::LayoutFaults(wnd), rule + " "), "CastleDetails").empty())
            << Lines(TestSupport::LayoutFaults(wnd));
        EXPECT_FALSE(Naming(TestSupport::DrawnPictureFaultsUnder(wnd->GetMapInfoPanel()), "lies on the rule").empty());
    }
}

// Closed, the panel is shorter than the garrison's rule lies deep: the rule goes with the
// garrison, so that it needs no leave to lie past the panel's edge.
TEST_F(LayoutExceptions, TheShortProvincePanelShowsNoRulePastItsFoot)
{
    for (auto [w, h] : {std::pair{240, 320}, std::pair{320, 240}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        ASSERT_NO_FATAL_FAILURE(AtSize(w, h));
        CMapWnd* wnd = MakeScreen();
        InvokeDelegate(g_onProvinceInfoChanged, &OwnProvince(true));
        for (bool open : {true, false}) {
            wnd->GetProvArmyButton()->SetChecked(open, false);
            wnd->LayoutInfoPanel();
            Settle();
            ASSERT_EQ(wnd->GetArmyDetails()->IsVisible(), open);
            CWindow* line = FindChild(wnd->GetMapInfoPanel(), "HorzLine2");
            EXPECT_EQ(line != nullptr, open);
            EXPECT_EQ(Lines(Naming(TestSupport::LayoutFaults(wnd), "/Map/MapWnd/MapInfoPanel/")), "") << open;
        }
    }
}

TEST_F(LayoutExceptions, OfTheWidgetsBuiltByCodeOnlyAMessageBoxsButtonsLieInTheBorder)
{
    ASSERT_NO_FATAL_FAILURE(AtSize(240, 320));
    // A question box: its Ok and Cancel set into the frame's bottom border pass.
    auto* box = new CMessageWnd(Screen());
    box->Show(CUIMgr::Translate("QuitGameM"), CString("QuitGameT"), 3, CString(), false);
    Settle();
    ASSERT_TRUE(box->GetOkButton()->IsVisible());
    const Rect inner = box->GetClientRect();
    EXPECT_GT(box->GetOkButton()->GetWindowRect().GetBottom(), inner.GetBottom())
        << "the buttons no longer lie in the border";
    EXPECT_EQ(Lines(TestSupport::LayoutFaults(box)), "");
    delete box;

    // Any other frame and button built by code: the button in the border fails.
    auto* frame = new CFrameWnd(Screen(), CString(), true);
    frame->SetSkin("Scroll", false);
    frame->SetRect(Rect(20, 40, 219, 159), false);
    auto* button = new CTextBtn(frame, CString(), true);
    button->SetSkin("Btn", false);
    const Rect& in = frame->GetClientRect();
    button->SetRect(Rect(in.GetLeft() + 10, in.GetBottom() - 16, in.GetLeft() + 79, in.GetBottom() + 3), false);
    button->CWindow::Show(true, false);
    frame->Show(true, false);
    Settle();
    const std::vector<std::string> faults = TestSupport::LayoutFaults(frame);
    EXPECT_EQ(Naming(faults, "lies on the border").size(), 1u) << Lines(faults);
    delete frame;
}

// A titled dialog opened as the child of another is cut where it reaches past that window's
// edges, whichever side; lying inside it, over its frame or not, it is whole.
TEST_F(LayoutExceptions, ADialogReachingPastTheWindowItOpensInIsCut)
{
    ASSERT_NO_FATAL_FAILURE(AtSize(320, 240));
    auto* window = new CFrameWnd(Screen(), CString(), true);
    window->SetSkin("Scroll", false);
    window->SetText("Training battle", false);
    window->SetRect(Rect(10, 2, 309, 221), false); // 300 x 220
    window->Show(true, false);
    const struct {
        const char* what;
        Rect rect; // from the window's client area, which starts at (6, 22) and is 288 x 188
        bool cut;
    } cases[] = {
        {"in its client area", Rect(0, 0, 287, 187), false},
        {"over its whole frame", Rect(-6, -22, 293, 197), false},
        {"a pixel past its right edge", Rect(0, 0, 294, 191), true},
        {"past its left edge", Rect(-8, 19, 227, 178), true},
        {"past its foot", Rect(0, 0, 287, 198), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* dialog = new CFrameWnd(window, CString(), true);
        dialog->SetSkin("Scroll", false);
        dialog->SetText("Army", false);
        dialog->SetRect(c.rect, false);
        dialog->Show(true, false);
        Settle();
        ASSERT_EQ(window->GetClientRect(), Rect(6, 22, 293, 209));
        const std::vector<std::string> faults = TestSupport::LayoutFaults(window);
        EXPECT_EQ(Naming(faults, "is cut by the window it opens in").size(), c.cut ? 1u : 0u) << Lines(faults);
        delete dialog;
    }
    delete window;
}

} // namespace
