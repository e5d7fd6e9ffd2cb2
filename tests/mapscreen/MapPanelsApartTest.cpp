// The map screen's panels at both sizes, in every mode and every state of the province panel:
// the shown panels and the map view tile the window (pairwise apart, nothing left between
// them) and each panel holds its widgets; and in one game a tap on every bare spot of the
// panels (their surface, rims and the gaps between widgets, on an 8-pixel grid) leaves every
// control that was showing the window a tap at its middle reaches. A framed panel is raised
// when tapped: one lying over another would cover the other's controls for good.

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "mapscreen/MapView.h"
#include "mapscreen/MapWnd.h"
#include "tests/mapscreen/MapScreenFixture.h"
#include "tests/support/ui/LayoutCheck.h"
#include "tests/support/ui/OnScreen.h"
#include "tests/support/ui/QueuedTap.h"
#include "ui/FrameWnd.h"
#include "ui/PanelWnd.h"
#include "ui/WindowMgr.h"
#include "widgets/SimpleBtn.h"

using namespace MapScreenTest;

namespace {

struct State {
    const char* name;
    int32_t mode;
    bool sections; // the garrison and castle rows open
    bool army;     // the campaign army's panel shown
};
const State kStates[] = {
    {"map", CMapWnd::kModeMap, false, true},
    {"map, sections open", CMapWnd::kModeMap, true, true},
    {"map, sections open, army off", CMapWnd::kModeMap, true, false},
    {"map, army off", CMapWnd::kModeMap, false, false},
    {"domain", CMapWnd::kModeDomain, false, true},
    {"computer player's turn", CMapWnd::kModeAIInfo, false, true},
    {"recruit", CMapWnd::kModeRecruit, false, true},
};

using TestSupport::OnScreen;

std::string Show(const Rect& r)
{
    std::ostringstream s;
    s << "(" << r.GetLeft() << ", " << r.GetTop() << ")-(" << r.GetRight() << ", " << r.GetBottom() << ")";
    return s.str();
}

// A window's node path in a report; a part no node built (a scroll bar's arrow) by its class
// under the window holding it.
std::string Label(CWindow* w)
{
    if (w == nullptr)
        return "nothing";
    return TestSupport::WindowPath(w, w->GetParent() != nullptr ? Label(w->GetParent()) : std::string());
}

int64_t Area(const Rect& r) { return int64_t(r.Width()) * r.Height(); }

// A panel or a part of one (the province panel's sections): its bare surface is no control.
bool Container(CWindow* w) { return dynamic_cast<CFrameWnd*>(w) != nullptr || dynamic_cast<CPanelWnd*>(w) != nullptr; }

// The shown windows the map window holds itself: the mode's panels and the map view.
std::vector<CWindow*> ShownParts(CMapWnd* wnd)
{
    std::vector<CWindow*> parts;
    for (CWindow* c = wnd->GetFirstChild(); c != nullptr; c = c->GetNextSibling())
        if (c->IsVisible())
            parts.push_back(c);
    return parts;
}

std::vector<CWindow*> ShownPanels(CMapWnd* wnd)
{
    std::vector<CWindow*> panels;
    for (CWindow* c : ShownParts(wnd))
        if (c != wnd->GetMapFrame())
            panels.push_back(c);
    return panels;
}

void AddControls(CWindow* w, std::vector<CWindow*>& controls)
{
    for (CWindow* c = w->GetFirstChild(); c != nullptr; c = c->GetNextSibling()) {
        if (!c->IsVisible())
            continue;
        if (!Container(c))
            controls.push_back(c);
        AddControls(c, controls);
    }
}

// Every shown widget of the shown panels, the parts of a widget (a scroll bar's buttons) too.
std::vector<CWindow*> Controls(CMapWnd* wnd)
{
    std::vector<CWindow*> controls;
    for (CWindow* panel : ShownPanels(wnd))
        AddControls(panel, controls);
    return controls;
}

// Whether a tap at the control's middle reaches it (or a part of it).
bool Reached(CWindow* control)
{
    WindowNode* hit = CWindowMgr::WindowAt(TestSupport::ScreenMiddle(*control));
    for (; hit != nullptr; hit = hit->parent)
        if (hit->window == control)
            return true;
    return false;
}

class MapPanels : public MapScreen {
protected:
    // The state set as the buttons set it.
    void Enter(CMapWnd* wnd, const State& s)
    {
        wnd->SetMode(s.mode, false);
        wnd->GetProvArmyButton()->SetChecked(s.sections, false);
        wnd->GetCampArmyButton()->SetChecked(s.army, false);
        if (s.mode == CMapWnd::kModeMap)
            wnd->LayoutInfoPanel();
        Settle();
    }

    void TapMiddle(CWindow* w)
    {
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(Reached(w)) << Label(w) << " is covered";
        const Point p = TestSupport::ScreenMiddle(*w);
        Play(TestSupport::Tap(p.GetX(), p.GetY()));
        ASSERT_TRUE(RunScript());
    }

    // Taps every bare grid point of the shown panels, one at a time, and after each checks that
    // the controls reached before are reached still. The first tap that covers one fails.
    void TapBareSpots(CMapWnd* wnd, const std::string& state)
    {
        SCOPED_TRACE(state);
        const int32_t mode = wnd->GetMode();
        const std::vector<CWindow*> controls = Controls(wnd);
        std::vector<CWindow*> reached;
        for (CWindow* c : controls) {
            if (Reached(c))
                reached.push_back(c);
            else if (c->GetInterface(kIdClickable) != nullptr)
                ADD_FAILURE() << Label(c) << " " << Show(OnScreen(c)) << " is covered before any tap";
        }
        ASSERT_FALSE(reached.empty());
        std::vector<Point> bare;
        const Rect screen = OnScreen(wnd);
        for (int32_t y = screen.GetTop(); y <= screen.GetBottom(); y += 8)
            for (int32_t x = screen.GetLeft(); x <= screen.GetRight(); x += 8) {
                bool onPanel = false, onControl = false;
                for (CWindow* panel : ShownPanels(wnd))
                    onPanel = onPanel || OnScreen(panel).ContainsXY(x, y);
                for (CWindow* c : controls)
                    onControl = onControl || OnScreen(c).ContainsXY(x, y);
                if (onPanel && !onControl)
                    bare.push_back(Point(x, y));
            }
        ASSERT_GT(bare.size(), 20u);
        for (const Point& p : bare) {
            Play(TestSupport::Tap(p.GetX(), p.GetY()));
            ASSERT_TRUE(RunScript());
            std::string covered;
            for (CWindow* c : reached)
                if (!Reached(c)) {
                    WindowNode* hit = CWindowMgr::WindowAt(TestSupport::ScreenMiddle(*c));
                    covered += "\n  " + Label(c) + " " + Show(OnScreen(c)) + " now reaches " +
                               Label(hit != nullptr ? hit->window : nullptr);
                }
            ASSERT_EQ(covered, "") << "a tap at (" << p.GetX() << ", " << p.GetY() << ") covered:";
            ASSERT_EQ(wnd->GetMode(), mode) << "a tap at (" << p.GetX() << ", " << p.GetY() << ")";
            ASSERT_EQ(CWindowMgr::ModalCount(), 0) << "a tap at (" << p.GetX() << ", " << p.GetY() << ")";
        }
        EXPECT_TRUE(SameAsFullRepaint());
    }
};

TEST_F(MapPanels, ShownPanelsAndTheViewTileTheWindowInEveryState)
{
    for (auto [w, h] : {std::pair{240, 320}, std::pair{320, 240}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        ASSERT_NO_FATAL_FAILURE(AtSize(w, h));
        CMapWnd* wnd = MakeScreen();
        for (const State& s : kStates) {
            SCOPED_TRACE(s.name);
            ASSERT_NO_FATAL_FAILURE(Enter(wnd, s));
            const std::vector<CWindow*> parts = ShownParts(wnd);
            ASSERT_GE(parts.size(), 2u);
            int64_t area = 0;
            for (size_t i = 0; i < parts.size(); ++i) {
                area += Area(OnScreen(parts[i]));
                for (size_t j = i + 1; j < parts.size(); ++j)
                    EXPECT_FALSE(TestSupport::Overlap(OnScreen(parts[i]), OnScreen(parts[j])))
                        << Label(parts[i]) << " " << Show(OnScreen(parts[i])) << " overlaps " << Label(parts[j]) << " "
                        << Show(OnScreen(parts[j]));
            }
            // Apart and as large as the window together: no strip of it left bare.
            EXPECT_EQ(area, Area(OnScreen(wnd)));
            // Each panel, at the height its state leaves it, holds its widgets.
            for (CWindow* panel : ShownPanels(wnd)) {
                const Rect inside = panel->ClientToScreen(panel->GetClientRect());
                std::vector<CWindow*> widgets;
                AddControls(panel, widgets);
                for (CWindow* c : widgets)
                    EXPECT_TRUE(TestSupport::Inside(OnScreen(c), inside))
                        << Label(c) << " " << Show(OnScreen(c)) << " outside " << Label(panel) << " " << Show(inside);
            }
        }
    }
}

// One game, each state reached by the button a player taps there (a panel and a node): the
// army panel comes back under nothing, and the map comes back from domain mode.
struct Step {
    const char* panel;
    const char* button;
    State state;
    bool tapBare = true;
};
const Step kWalk[] = {
    {"MapInfoPanel", "BtnProvArmy", {"map, sections open", CMapWnd::kModeMap, true, true}},
    {"MapInfoPanel", "BtnCampArmy", {"map, sections open, army off", CMapWnd::kModeMap, true, false}},
    {"MapInfoPanel", "BtnProvArmy", {"map, army off", CMapWnd::kModeMap, false, false}},
    {"MapInfoPanel", "BtnCampArmy", {"map, army back", CMapWnd::kModeMap, false, true}},
    {"MapTopPanel", "BtnDomain", {"domain", CMapWnd::kModeDomain, false, true}},
    {"DomainTopPanel", "BtnReturn", {"map again", CMapWnd::kModeMap, false, true}, false},
    {"MapTopPanel", "BtnRecruit", {"recruit", CMapWnd::kModeRecruit, false, true}},
};

TEST_F(MapPanels, ATapOnABareSpotLeavesEveryControlShowing)
{
    for (auto [w, h] : {std::pair{240, 320}, std::pair{320, 240}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        ASSERT_NO_FATAL_FAILURE(AtSize(w, h));
        SetFrameLimit(40000);
        CMapWnd* wnd = MakeScreen();
        ASSERT_TRUE(wnd->GetCampArmyButton()->IsDown());
        ASSERT_FALSE(wnd->GetProvArmyButton()->IsDown());
        ASSERT_NO_FATAL_FAILURE(TapBareSpots(wnd, "map"));
        for (const Step& step : kWalk) {
            SCOPED_TRACE(step.state.name);
            ASSERT_NO_FATAL_FAILURE(TapMiddle(FindChild(FindChild(wnd, step.panel), step.button)));
            ASSERT_EQ(wnd->GetMode(), step.state.mode);
            if (step.state.mode == CMapWnd::kModeMap) {
                ASSERT_EQ(wnd->GetProvArmyButton()->IsDown(), step.state.sections);
                ASSERT_EQ(wnd->GetMapCampArmy()->IsVisible(), step.state.army);
            }
            EXPECT_TRUE(SameAsFullRepaint());
            if (step.tapBare) {
                ASSERT_NO_FATAL_FAILURE(TapBareSpots(wnd, step.state.name));
            }
        }
    }
}

} // namespace

// A fresh screen (a new game's, a resumed one's, one rebuilt after a battle) goes from the
// computer players' mode to the map at its first human turn as at any later one: its panels
// stand where the switch lays them out, so it queues no more window messages than a later
// switch; nor does the rebuild itself, in whichever mode it comes back. Moved there in the
// switch, the landscape column was laid out twice over, against the province panel's loaded
// place and then its own, each time with the map view and scroll bars under it: ninety messages
// more in a frame that already queues two hundred, and a resumed turn overflowed the queue of
// 300 and lost the army strip's paint.
TEST_F(MapPanels, AFreshScreensFirstTurnQueuesNoMoreThanALaterOne)
{
    for (auto [w, h] : {std::pair{240, 320}, std::pair{320, 240}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        ASSERT_NO_FATAL_FAILURE(AtSize(w, h));
        CMapWnd* wnd = MakeScreen(CMapWnd::kModeAIInfo);
        auto toMap = [&] {
            EXPECT_EQ(CWindowMgr::QueuedCount(), 0);
            wnd->SetMode(CMapWnd::kModeMap, false);
            const int queued = CWindowMgr::QueuedCount();
            Settle();
            wnd->SetMode(CMapWnd::kModeAIInfo, false);
            Settle();
            return queued;
        };
        const int fresh = toMap();
        const int later = toMap();
        EXPECT_LE(fresh, later) << "fresh screen";
        // The rebuild itself, on the screen already, lays each panel out once as a switch does.
        for (int32_t mode : {CMapWnd::kModeMap, CMapWnd::kModeDomain, CMapWnd::kModeRecruit, CMapWnd::kModeAIInfo}) {
            wnd->SetMode(mode, false);
            Settle();
            const bool palette = wnd->TeardownMapInterface();
            Settle();
            wnd->RebuildMapInterface(palette);
            EXPECT_LE(CWindowMgr::QueuedCount(), later) << "rebuilt in mode " << mode;
            wnd->GetMapFrame()->Show(true, false);
            Settle();
            EXPECT_TRUE(SameAsFullRepaint()) << "rebuilt in mode " << mode;
        }
        EXPECT_LE(toMap(), later) << "rebuilt screen";
    }
}
