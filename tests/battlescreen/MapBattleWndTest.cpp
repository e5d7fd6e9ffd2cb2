#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "battle/BattleCommandFlags.h"
#include "battle/BattleGlobals.h"
#include "battle/BattleGrid.h"
#include "battle/BattleHumanSide.h"
#include "battle/BattleRules.h"
#include "battle/BattleRun.h"
#include "battle/BattleSetup.h"
#include "battle/BattleSide.h"
#include "battle/BattleState.h"
#include "battle/BattleTrainer.h"
#include "battle/BattleUiHooks.h"
#include "battle/DeployState.h"
#include "battle/Gates.h"
#include "battle/SiegeBattleField.h"
#include "battle/TrebuchetState.h"
#include "battlescreen/BattlePrefsWnd.h"
#include "battlescreen/BattleDrawable.h"
#include "battlescreen/BattleTrainerWnd.h"
#include "battlescreen/MapBattleWnd.h"
#include "battlescreen/SplitSquadWnd.h"
#include "core/Core.h"
#include "core/Display.h"
#include "core/DeviceMgr.h"
#include "core/Drawing.h"
#include "core/FontList.h"
#include "core/PreferencesMgr.h"
#include "core/ResourceLoads.h"
#include "core/TaskMgr.h"
#include "core/TimeMgr.h"
#include "gamewidgets/MenuWnd.h"
#include "platform/headless/Headless.h"
#include "tests/battlescreen/AutoButtonWatch.h"
#include "tests/battlescreen/BattleScreenFixture.h"
#include "tests/support/ErrorBoxes.h"
#include "tests/support/KeptGlobal.h"
#include "tests/support/Paths.h"
#include "tests/support/ui/QueuedTap.h"
#include "core/PathMgr.h"
#include "ui/FrameWnd.h"
#include "ui/ImageWnd.h"
#include "ui/NamedPart.h"
#include "ui/PaletteStack.h"
#include "widgets/ScrollBar.h"
#include "widgets/LabelWnd.h"
#include "widgets/MenuItemWnd.h"
#include "widgets/CheckBox.h"
#include "widgets/ButtonSkin.h"
#include "widgets/SimpleBtn.h"
#include "widgets/standard/MessageWnd.h"
#include "world/Castle.h"
#include "world/GameRandom.h"
#include "world/Player.h"
#include "world/Squad.h"
#include "world/UnitType.h"

namespace {

using TestSupport::ScreenMiddle;
using TestSupport::TapOn;

std::vector<Point> g_taps;

class MapBattleWndTest : public BattleScreenTest::Fixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Fixture::SetUp());
        for (CPlayer* p : {&m_attacker, &m_defender})
            for (int32_t type : {0, 1}) {
                CSquad squad;
                squad.SetUnitType(CUnitMgr::GetAt(type));
                squad.count = 6;
                p->army.AddSquadCopy(squad);
            }
        m_attacker.colour = 2;
        m_defender.colour = 5;
        m_attacker.name = "Anna";
        m_defender.name = "Bert";
        m_setup.attacker = &m_attacker;
        m_setup.defender = &m_defender;
        m_setup.attackerControl = kSideQuickComputer;
        m_setup.defenderControl = kSideQuickComputer;
        m_setup.difficulty = 1;
        SetBattleRoundLimit(300);
        SetGameRandomSeed(5);
        g_taps.clear();
    }
    void TearDown() override
    {
        EndBattle();
        SetBattleRoundLimit(0);
        QuitFlag = 0;
        Fixture::TearDown();
    }
    CMapBattleWnd* Make()
    {
        auto* w = new CMapBattleWnd(nullptr, "/Map/MapWnd/MapBattleWnd");
        w->SetSetup(&m_setup);
        return w;
    }
    static int Count(int* n)
    {
        ++*n;
        return 0;
    }

    // Where a question box's Ok and Cancel will be (found on a box shown once beforehand).
    static void QuestionButtons(CWindow* parent, const char* text, const char* title, Point& ok, Point& cancel)
    {
        auto* probe = new CMessageWnd(parent);
        probe->Show(CUIMgr::Translate(text), title, 3, "/Sounds/msg_qst", false);
        ok = ScreenMiddle(*probe->GetOkButton());
        cancel = ScreenMiddle(*probe->GetCancelButton());
        delete probe;
    }
    // Whether the battle menu offers the retreat: opened and closed by a tap outside.
    bool RetreatOffered(CMapBattleWnd* w)
    {
        Play({TestSupport::Wait(3), TestSupport::Tap(2, 2)});
        w->OnMenu(nullptr, Point(0, 0));
        for (int32_t i = 0; i < w->GetBattleMenu()->GetItemCount(); ++i) {
            auto* item = static_cast<CMenuItemWnd*>(w->GetBattleMenu()->GetItem(i).window);
            if (item->itemId == CMapBattleWnd::kItemRetreat)
                return item->IsEnabled();
        }
        ADD_FAILURE() << "no retreat item";
        return false;
    }
    // A fresh device and window manager of that screen size ("320x240"), with its UI set: a
    // UI set alone would lay landscape out on the portrait screen of SetUp.
    void UseSize(const std::string& size)
    {
        CWindowMgr::Destroy();
        CDeviceMgr::Done();
        Plat::HeadlessSetScreen(std::stoi(size), std::stoi(size.substr(size.find('x') + 1)));
        ASSERT_TRUE(CDeviceMgr::Init());
        ClearScreen();
        ASSERT_TRUE(CWindowMgr::Create());
        CSkinMgr::Done();
        ASSERT_TRUE(CUIMgr::SelectUISet(size.c_str()));
        ASSERT_EQ(Screen()->GetWindowRect().Width(), std::stoi(size));
    }

    // Six of every squad on both sides and a whole castle.
    void WholeArmiesAndCastle()
    {
        for (CPlayer* p : {&m_attacker, &m_defender})
            for (int32_t i = 0; i < p->army.GetCount(); ++i)
                p->army.GetAt(i)->count = 6;
        m_castle.Reset();
        m_castle.condition = 100;
        m_castle.RebuildStructures();
    }

    CPlayer m_attacker, m_defender;
    CCastle m_castle;
    BattleSetup m_setup;
};

TEST_F(MapBattleWndTest, FieldPaletteNames)
{
    EXPECT_EQ(CMapBattleWnd::FieldPaletteName(kSiegeField, 0), CString("BattleSiege"));
    EXPECT_EQ(CMapBattleWnd::FieldPaletteName(kSiegeField, 7), CString("BattleSiege"));
    EXPECT_EQ(CMapBattleWnd::FieldPaletteName(kOpenField, 0), CString("BattleTopImg1"));
    EXPECT_EQ(CMapBattleWnd::FieldPaletteName(kOpenField, 5), CString("BattleTopImg1"));
    EXPECT_EQ(CMapBattleWnd::FieldPaletteName(kOpenField, 7), CString("BattleTopImg3"));
}

TEST_F(MapBattleWndTest, TeamRampsComeFromTheUnitsPaletteByFlagColour)
{
    CMapBattleWnd* w = Make();
    ASSERT_TRUE(w->IsUsable());
    ASSERT_TRUE(w->LoadBattlePalette());
    w->ApplyPlayerColours();
    const uint8_t* working = w->GetWorkingPalette().data;
    const uint8_t* units = w->GetUnitsPalette().data;
    const uint8_t* field = w->GetFieldPalette().data;
    EXPECT_EQ(std::memcmp(working, field, 220 * 3), 0);
    EXPECT_EQ(std::memcmp(working + 220 * 3, units + 36 * 3, 18 * 3), 0);
    EXPECT_EQ(std::memcmp(working + 238 * 3, units + 90 * 3, 18 * 3), 0);
    // A colour outside the six is held to the last ramp.
    m_defender.colour = 9;
    w->ApplyPlayerColours();
    EXPECT_EQ(std::memcmp(working + 238 * 3, units + 90 * 3, 18 * 3), 0);
    delete w;
}

TEST_F(MapBattleWndTest, TheBottomPanelReachesDownFromItsRequestedTop)
{
    for (const char* size : {"240x320", "320x240"}) {
        SCOPED_TRACE(size);
        ASSERT_TRUE(CUIMgr::SelectUISet(size));
        CMapBattleWnd* w = Make();
        ASSERT_TRUE(w->IsUsable());
        const Rect& r = w->GetBottomPanel()->GetRequestedRect();
        const Rect& a = w->GetBottomPanel()->GetWindowRect();
        EXPECT_EQ(a.GetLeft(), r.GetLeft());
        EXPECT_EQ(a.GetTop(), 177);
        EXPECT_EQ(a.GetRight(), r.GetLeft() + r.GetRight());
        EXPECT_EQ(w->GetViewOrigin(), Point(a.GetLeft(), 0));
        // Nothing of the bar lies on the field.
        EXPECT_GE(a.GetTop(), w->GetView().GetViewHeight());
        delete w;
    }
}

TEST_F(MapBattleWndTest, TapsReachTheViewMovedByTheOrigin)
{
    CMapBattleWnd* w = Make();
    w->GetView().engine.tapAt = +[](Point p) { g_taps.push_back(p); };
    w->GetView().engine.doubleTapAt = +[](Point p) { g_taps.push_back(Point(-p.GetX(), -p.GetY())); };
    w->OnClick(Point(100, 60));
    w->OnDoubleClick(Point(30, 90));
    const int32_t x = w->GetViewOrigin().GetX();
    ASSERT_FALSE(g_taps.empty());
    // The view turns its own points into the grid's.
    const Point grid = w->GetView().GetGridOrigin();
    EXPECT_EQ(g_taps.front(), Point(100 - x - grid.GetX(), 60 - grid.GetY()));
    delete w;
}

TEST_F(MapBattleWndTest, CommandButtonsFollowTheirBitsOfTheFlagWords)
{
    CMapBattleWnd* w = Make();
    BattleCommandFlags f;
    f.visible = kBattleCmdQuit | kBattleCmdSplit | kBattleCmdStart | kBattleCmdGuard;
    f.enabled = kBattleCmdQuit | kBattleCmdStart;
    f.pressed = kBattleCmdSplit;
    w->OnCommandFlags(f, 0);
    for (uint32_t bit : {kBattleCmdQuit, kBattleCmdSplit, kBattleCmdJoin, kBattleCmdStart, kBattleCmdTurn,
                         kBattleCmdBridge, kBattleCmdGuard, kBattleCmdAuto}) {
        SCOPED_TRACE(bit);
        CWindow* widget = w->GetCommandWidget(bit);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->IsVisible(), (f.visible & bit) != 0);
        EXPECT_EQ(widget->IsEnabled(), (f.enabled & bit) != 0);
    }
    auto* split = static_cast<CTextBtn*>(w->GetCommandWidget(kBattleCmdSplit));
    EXPECT_TRUE(split->IsChecked());

    // A mask of several bits (Guard, Turn and Auto at once) moves those three only.
    BattleCommandFlags g;
    g.visible = g.enabled = kBattleCmdGuard | kBattleCmdTurn | kBattleCmdAuto;
    w->OnCommandFlags(g, kBattleCmdGuard | kBattleCmdTurn | kBattleCmdAuto);
    EXPECT_TRUE(w->GetCommandWidget(kBattleCmdTurn)->IsVisible());
    EXPECT_TRUE(w->GetCommandWidget(kBattleCmdAuto)->IsVisible());
    EXPECT_TRUE(w->GetCommandWidget(kBattleCmdStart)->IsVisible()) << "outside the mask";
    EXPECT_TRUE(split->IsChecked()) << "outside the mask";

    // Auto shown down with its bit pressed is left as it is; a difference is followed.
    auto* autoBtn = static_cast<CTextBtn*>(w->GetCommandWidget(kBattleCmdAuto));
    autoBtn->SetChecked(true, false);
    g.pressed = kBattleCmdAuto;
    w->OnCommandFlags(g, kBattleCmdAuto);
    EXPECT_TRUE(autoBtn->IsChecked());
    g.pressed = 0;
    w->OnCommandFlags(g, kBattleCmdAuto);
    EXPECT_FALSE(autoBtn->IsChecked());
    delete w;
}

TEST_F(MapBattleWndTest, TogglesWriteTheirPressedBit)
{
    auto* w = new CMapBattleWnd(nullptr, "/Map/MapWnd/MapBattleWnd"); // no battle to run
    BattleCommandFlags all;
    all.visible = all.enabled = 0xFFFF;
    w->OnCommandFlags(all, 0);
    w->Show(true, false);
    g_battleCommandFlags.pressed = 0;
    for (uint32_t bit : {kBattleCmdSplit, kBattleCmdJoin, kBattleCmdBridge, kBattleCmdAuto}) {
        SCOPED_TRACE(bit);
        CWindow* button = w->GetCommandWidget(bit);
        Play({TapOn(button)});
        ASSERT_TRUE(RunScript());
        EXPECT_NE(g_battleCommandFlags.pressed & bit, 0u);
        Play({TapOn(button)});
        ASSERT_TRUE(RunScript());
        EXPECT_EQ(g_battleCommandFlags.pressed & bit, 0u);
    }
    w->Show(false, false);
    delete w;
}

TEST_F(MapBattleWndTest, TheSquadPanelShowsTheInspectedSquad)
{
    CMapBattleWnd* w = Make();
    CSquad squad;
    squad.SetUnitType(CUnitMgr::GetAt(1));
    squad.count = 12;
    squad.strength = 0; // a front unit without hit points reads 1
    const long hp = CUnitMgr::GetAt(1)->GetHitPoints();
    w->ShowSquad(&squad, 1);
    EXPECT_EQ(w->GetInspected(), &squad);
    for (CWindow* c : {static_cast<CWindow*>(w->GetSquadIcon()), static_cast<CWindow*>(w->GetSquadLabel()),
                       static_cast<CWindow*>(w->GetHpIcon()), static_cast<CWindow*>(w->GetHpLabel()),
                       static_cast<CWindow*>(w->GetSquadNameLabel())})
        EXPECT_TRUE(c->IsVisible());
    EXPECT_EQ(Text(w->GetSquadLabel()->GetText()), "12");
    EXPECT_EQ(Text(w->GetHpLabel()->GetText()), "1(" + std::to_string(hp) + ")");
    EXPECT_EQ(w->GetSquadNameLabel()->GetText(), CUnitMgr::GetAt(1)->GetDisplayName());
    EXPECT_FALSE(w->GetSquadIcon()->GetImage().IsEmpty());
    EXPECT_EQ(w->GetInfoButton()->IsVisible(), w->GetInfoButton()->GetRequestedRect().GetLeft() > 0);

    // A report for another squad leaves the panel; 0 units of the inspected one clears it.
    w->OnSquadHit(nullptr, 0);
    EXPECT_EQ(w->GetInspected(), &squad);
    w->ShowSquad(nullptr, 0);
    EXPECT_EQ(w->GetInspected(), nullptr);
    EXPECT_FALSE(w->GetSquadLabel()->IsVisible());
    EXPECT_FALSE(w->GetSquadNameLabel()->IsVisible());
    EXPECT_EQ(w->GetInfoButton()->IsVisible(), w->GetInfoButton()->GetRequestedRect().GetLeft() > 0);
    delete w;
}

// The inspected squad's count, from one digit to the five of a squad a 65,000-gold treasury
// buys, reads whole in its label on both screens, and the label keeps clear of the heart and
// of the hit points beside it.
TEST_F(MapBattleWndTest, TheSquadCountReadsWholeBesideTheHeartOnBothScreens)
{
    if (FontList.IsEmpty()) {
        FontData font;
        ASSERT_TRUE(LoadFontRes(PathTable[kPathLocaleFonts] + "font", font));
        FontList.Append(font);
    }
    for (const char* set : {"240x320", "320x240"}) {
        SCOPED_TRACE(set);
        ASSERT_TRUE(CUIMgr::SelectUISet(set));
        CMapBattleWnd* w = Make();
        for (int32_t count : {1, 12, 123, 1234, 65000}) {
            SCOPED_TRACE(count);
            CSquad squad;
            squad.SetUnitType(CUnitMgr::GetAt(3));
            squad.count = count;
            w->ShowSquad(&squad, 1);
            CLabelWnd* label = w->GetSquadLabel();
            ASSERT_EQ(Text(label->GetText()), std::to_string(count));
            EXPECT_LE(TextWidth(label->GetText(), SelectFont(0)), label->GetAreaWidth());
            const Rect r = TestSupport::OnScreen(label), heart = TestSupport::OnScreen(w->GetHpIcon()),
                       hp = TestSupport::OnScreen(w->GetHpLabel());
            EXPECT_FALSE(r.Overlaps(heart)) << r.GetRight() << " reaches " << heart.GetLeft();
            EXPECT_FALSE(r.Overlaps(hp));
            EXPECT_FALSE(heart.Overlaps(hp));
        }
        // The hit points of the sturdiest unit type, and each type's name, whole too.
        for (int32_t t = 0; t < CUnitMgr::GetCount(); ++t) {
            CSquad squad;
            squad.SetUnitType(CUnitMgr::GetAt(t));
            squad.count = 1;
            w->ShowSquad(&squad, 1);
            SCOPED_TRACE(Text(w->GetHpLabel()->GetText()) + " " + Text(w->GetSquadNameLabel()->GetText()));
            EXPECT_LE(TextWidth(w->GetHpLabel()->GetText(), SelectFont(0)), w->GetHpLabel()->GetAreaWidth());
            EXPECT_LE(TextWidth(w->GetSquadNameLabel()->GetText(), SelectFont(0)),
                      w->GetSquadNameLabel()->GetAreaWidth());
        }
        delete w;
    }
}

TEST_F(MapBattleWndTest, AttackModesPickTheTurnButtonsFace)
{
    CMapBattleWnd* w = Make();
    CWindow* turn = w->GetCommandWidget(kBattleCmdTurn);
    turn->Show(true, false);
    w->OnAttackModeChanged(0);
    EXPECT_FALSE(turn->IsVisible());
    for (int32_t mode : {1, 2, 3}) {
        w->OnAttackModeChanged(mode);
        EXPECT_TRUE(turn->IsVisible());
    }
    w->OnAttackModeChanged(0);
    w->OnAttackModeChanged(4);
    EXPECT_FALSE(turn->IsVisible()) << "mode 4 changes nothing";
    delete w;
}

TEST_F(MapBattleWndTest, BannerKeysBySideAndPhase)
{
    struct Case {
        bool attacker, placement;
        const char *title, *text;
    } cases[] = {
        {true, true, "BtlPlacTA", "BtlPlacM"},
        {false, true, "BtlPlacTD", "BtlPlacM"},
        {true, false, "BtlTurnTA", "BtlTurnM"},
        {false, false, "BtlTurnTD", "BtlTurnM"},
    };
    for (const Case& c : cases) {
        const char *title = nullptr, *text = nullptr;
        CMapBattleWnd::BannerKeys(c.attacker, c.placement, title, text);
        EXPECT_STREQ(title, c.title);
        EXPECT_STREQ(text, c.text);
    }
}

TEST_F(MapBattleWndTest, MenuChoices)
{
    auto* w = new CMapBattleWnd(nullptr, "/Map/MapWnd/MapBattleWnd"); // no battle to run
    w->Show(true, false);
    // Without an active side the retreat is not offered; a tap outside chooses nothing.
    Play({TestSupport::Wait(3), TestSupport::Tap(2, 2)});
    w->OnMenu(nullptr, Point(0, 0));
    bool retreatEnabled = true;
    for (int32_t i = 0; i < w->GetBattleMenu()->GetItemCount(); ++i) {
        auto* item = static_cast<CMenuItemWnd*>(w->GetBattleMenu()->GetItem(i).window);
        if (item->itemId == CMapBattleWnd::kItemRetreat)
            retreatEnabled = item->IsEnabled();
    }
    EXPECT_FALSE(retreatEnabled);

    // Quit: Cancel keeps the program, Ok quits. The question's buttons are found on a probe.
    auto* probe = new CMessageWnd(w);
    probe->Show(CUIMgr::Translate("QuitGameM"), "QuitGameT", 3, "/Sounds/msg_qst", false);
    const Point ok = ScreenMiddle(*probe->GetOkButton()), cancel = ScreenMiddle(*probe->GetCancelButton());
    delete probe;
    Play({TestSupport::Wait(3), TestSupport::Tap(cancel.GetX(), cancel.GetY())});
    w->RunMenuChoice(CMapBattleWnd::kItemQuit);
    EXPECT_EQ(QuitFlag, 0);
    Play({TestSupport::Wait(3), TestSupport::Tap(ok.GetX(), ok.GetY())});
    w->RunMenuChoice(CMapBattleWnd::kItemQuit);
    EXPECT_EQ(QuitFlag, 1);
    QuitFlag = 0;

    // Battle options: Cancel writes nothing.
    const PrefsRecord prefs = Prefs;
    auto* options = new CBattlePrefsWnd(w, "/Map/MapWnd/MapBattleWnd/BattlePrefsWnd");
    const Point grid = ScreenMiddle(*options->GetBox(CBattlePrefsWnd::kGrid));
    const Point no = ScreenMiddle(*options->GetCancelButton());
    delete options;
    Play({TestSupport::Wait(3), TestSupport::Tap(grid.GetX(), grid.GetY()), TestSupport::Tap(no.GetX(), no.GetY())});
    w->RunMenuChoice(CMapBattleWnd::kItemBattlePrefs);
    EXPECT_EQ(Prefs.ShowGrid, prefs.ShowGrid);
    w->Show(false, false);
    delete w;
}

TEST_F(MapBattleWndTest, ANewBattleRunsInsideTheShowAndLeavesThePaletteAsItWas)
{
    for (uint8_t silent : {0, 1}) {
        SCOPED_TRACE(silent);
        m_setup.silent = silent;
        m_setup.fieldKind = kOpenField;
        const uint16_t depth = PaletteStack.count;
        int completions = 0, shows = 0, hides = 0;
        CMapBattleWnd* w = Make();
        BindFuncDataDelegate(w->completion, &completions, &Count);
        BindFuncDataDelegate(w->showDelegate, &shows, +[](int* n, CWindow*) { return Count(n); });
        BindFuncDataDelegate(w->hideDelegate, &hides, +[](int* n, CWindow*) { return Count(n); });
        w->resume = 0;
        w->DoModal();
        EXPECT_EQ(completions, 1);
        // A silent battle takes none of the visible steps.
        EXPECT_EQ(shows, silent ? 0 : 1);
        EXPECT_EQ(hides, silent ? 0 : 1);
        EXPECT_EQ(PaletteStack.count, depth);
        EXPECT_EQ(PaletteLock, 0);
        EXPECT_NE(g_battleEndState, kBattleRunning);
        EXPECT_EQ(g_battleField, nullptr) << "OnHide ended the battle";
        delete w;
        EXPECT_EQ(g_onBattlePumpFrame, nullptr);
    }
}

TEST_F(MapBattleWndTest, AResumedBattleContinuesWithoutStartingAgain)
{
    m_setup.fieldKind = kOpenField;
    ASSERT_TRUE(BattleScreenTest::StopAndRestore(m_setup, 2, 300));

    int completions = 0;
    CMapBattleWnd* w = Make();
    BindFuncDataDelegate(w->completion, &completions, &Count);
    w->resume = 1;
    w->DoModal();
    EXPECT_EQ(completions, 1);
    EXPECT_GT(g_battleRound, 2);
    EXPECT_EQ(PaletteLock, 0);
    delete w;
}

// Watches the command bar at the end of every frame a battle runs on the screen: no button
// shows that the engine's visible word does not hold, and every button the word holds shows
// (Turn aside, which an attack mode of none may hide). It plays a human attacker through the
// script: at its deployment a tap where Turn and one where Bridge stand in a turn, then Start
// (still in the deployment), then Auto whenever it shows released.
class BarWatch : public CTask {
public:
    using Tapper = std::function<void(int32_t, int32_t)>;
    BarWatch(CMapBattleWnd* screen, Tapper tap) : m_screen(screen), m_tap(std::move(tap)) {}
    void Update() override
    {
        if (!m_screen->IsVisible() || !g_battleField)
            return;
        const uint32_t words = g_battleCommandFlags.visible;
        for (uint32_t bit : {kBattleCmdQuit, kBattleCmdSplit, kBattleCmdJoin, kBattleCmdStart, kBattleCmdAuto,
                             kBattleCmdBridge, kBattleCmdGuard, kBattleCmdTurn}) {
            const bool shown = m_screen->GetCommandWidget(bit)->IsVisible();
            if (shown != ((words & bit) != 0) && !(bit == kBattleCmdTurn && !shown) && faults.size() < 8)
                faults.push_back("frame " + std::to_string(frames) + " (phase " + std::to_string(g_battlePhase) +
                                 "): command " + std::to_string(bit) +
                                 (shown ? " shown, its word hides it" : " hidden, its word shows it"));
        }
        ++frames;
        if (m_screen->GetCommandWidget(kBattleCmdSplit)->IsVisible())
            ++splitShown;
        if (m_wait > 0) {
            --m_wait;
            return;
        }
        const bool deploying = g_battlePhase == kPhaseDeployment && (words & kBattleCmdStart);
        switch (m_step) {
        case 0: // where Turn and Bridge stand in a turn: nothing there during the deployment
        case 1:
            if (deploying)
                TapCommand(m_step++ == 0 ? kBattleCmdTurn : kBattleCmdBridge);
            break;
        case 2:
            startInDeployment = deploying;
            TapCommand(kBattleCmdStart);
            ++m_step;
            break;
        default: // again whenever a state of the turn shows Auto released
            if ((words & kBattleCmdAuto) && !(g_battleCommandFlags.pressed & kBattleCmdAuto))
                TapCommand(kBattleCmdAuto);
            break;
        }
    }

    int frames = 0;
    int splitShown = 0; // frames
    bool startInDeployment = false;
    std::vector<std::string> faults;

private:
    void TapCommand(uint32_t bit)
    {
        const Point p = ScreenMiddle(*m_screen->GetCommandWidget(bit));
        m_tap(p.GetX(), p.GetY());
        m_wait = 12;
    }

    CMapBattleWnd* m_screen;
    Tapper m_tap;
    int m_step = 0;
    int m_wait = 10;
};

// From a battle's first frame to its end the command bar shows what the engine's words hold,
// in both sizes, on a siege and an open field (splitting allowed), new or resumed; taps where
// Turn and Bridge stand in a turn leave the deployment going.
TEST_F(MapBattleWndTest, FromTheFirstFrameTheBarShowsTheCommandsTheWordsHold)
{
    struct KeptOption {
        uint8_t allowSplit = Prefs.AllowSplit;
        ~KeptOption() { Prefs.AllowSplit = allowSplit; }
    } kept;
    for (const char* size : {"240x320", "320x240"})
        for (int32_t field : {kSiegeField, kOpenField})
            for (bool resumed : {false, true}) {
                SCOPED_TRACE(std::string(size) + (field == kSiegeField ? " siege" : " open field") +
                             (resumed ? " resumed" : " new"));
                ASSERT_NO_FATAL_FAILURE(UseSize(size));
                WholeArmiesAndCastle(); // whatever the battle before left
                SetFrameLimit(8000);
                m_setup.fieldKind = field;
                m_setup.castle = field == kSiegeField ? &m_castle : nullptr;
                Prefs.AllowSplit = field == kOpenField ? 1 : 0; // Split and Join in its deployment
                m_setup.obstacleSeed = 3;
                // The computer that plays with animations: a battle of frames to watch.
                m_setup.attackerControl = resumed ? kSideComputer : kSideHuman;
                m_setup.defenderControl = kSideComputer;
                SetBattleRoundLimit(2);
                if (resumed) { // a battle stopped after its first round, restored
                    ASSERT_TRUE(BattleScreenTest::StopAndRestore(m_setup, 1, 3));
                }
                CMapBattleWnd* w = Make();
                w->resume = resumed ? 1 : 0;
                BarWatch watch(w, [this](int32_t x, int32_t y) { Play({TestSupport::Tap(x, y)}); });
                ASSERT_TRUE(CTaskMgr::Add(&watch));
                w->DoModal();
                CTaskMgr::Remove(&watch);
                EXPECT_TRUE(resumed || BattleStoppedByRoundGuard()) << "the battle did not run its rounds";
                EXPECT_GT(watch.frames, 0);
                EXPECT_EQ(watch.faults, std::vector<std::string>());
                EXPECT_TRUE(resumed || watch.startInDeployment)
                    << "a tap where Turn or Bridge stands ended the deployment";
                EXPECT_EQ(watch.splitShown > 0, !resumed && Prefs.AllowSplit);
                delete w;
                EndBattle();
            }
    SetBattleRoundLimit(300);
}

// Watches the gate cell of a siege on the screen at every frame: the look of the gates and of
// the drawbridge must say what the cell's type says (shut while squads cannot pass, open once
// they can); and it counts the frames before the first box (the defender's deployment in a
// siege between two people). It taps every box away, Start in the deployments, then Auto
// whenever it shows released. Storming, it first plays the gates down as players would: the
// attacker aims the trebuchet with a tap on the gate cell's mark, and once the gates are down
// the defender taps Bridge to lower the drawbridge and again to raise it; until then the
// defender ends its turns with Guard, as Auto would hold into the turn with the drawbridge.
// PNG shots of the field at its start, with the box, after the deployment and at each step of
// the storm, for people to look at.
class GateWatch : public CTask {
public:
    using Tapper = std::function<void(int32_t, int32_t)>;
    GateWatch(CMapBattleWnd* screen, Tapper tap, std::string shots, bool storm)
        : m_screen(screen), m_tap(std::move(tap)), m_shots(std::move(shots)), m_step(storm ? kAim : kStormed)
    {
    }
    void Update() override
    {
        CSiegeBattleField* field = GetSiegeField();
        if (!m_screen->IsVisible() || !field || !field->GetBridge())
            return;
        ++frames;
        CheckTheGate(*field->GetBridge());
        if (frames == 2)
            Shot("start");
        if (!m_shot.empty()) { // the frame before painted it
            Shot(m_shot);
            m_shot.clear();
        }
        CMessageWnd* box = Box();
        if (box && boxAt < 0) {
            boxAt = frames;
            deploymentBox = g_battlePhase == kPhaseDeployment;
            m_shot = "box";
            m_wait = 3;
        }
        if (m_wait > 0) {
            --m_wait;
            return;
        }
        const uint32_t words = g_battleCommandFlags.visible;
        if (box) {
            Tap(*box);
        } else if (g_battlePhase == kPhaseDeployment) {
            if (words & kBattleCmdStart)
                Tap(*m_screen->GetCommandWidget(kBattleCmdStart));
        } else if (!m_deployedShot) {
            m_shot = "deployed";
            m_deployedShot = true;
        } else if (m_step == kStormed || !Storm(*field->GetBridge())) {
            if ((words & kBattleCmdAuto) && !(g_battleCommandFlags.pressed & kBattleCmdAuto))
                Tap(*m_screen->GetCommandWidget(kBattleCmdAuto));
        }
    }

    // The gate cell as the view draws it, at the first frame and wherever it changes:
    // "shut", "open" or what is wrong, with the frame.
    void CheckTheGate(const CBridge& bridge)
    {
        CBattleView& view = m_screen->GetView();
        const CBattleDrawable* g = bridge.gates ? view.FindDrawable(bridge.gates->viewKey) : nullptr;
        const CBattleDrawable* d = view.FindDrawable(bridge.viewKey);
        const bool passable = g_battleGrid && g_battleGrid->GetType(bridge.cell) == kCellFree;
        // The slot of a code is its low byte less one. Gates: 0 whole, 3 hit, 4 the ruin (an
        // open passage), 5 the drawbridge's damaged look; all but the ruin are a shut door.
        // Drawbridge: 0 lying whole, 5 lying broken, 6 rising.
        const int gs = g && g->IsVisible() ? Slot(*g) : -1, ds = d && d->IsVisible() ? Slot(*d) : -1;
        const bool doorShut = gs == 0 || gs == 3 || gs == 5;
        const bool shut = (ds == 6 && (gs < 0 || doorShut)) || (doorShut && ds < 0);
        const bool open = gs < 0 && (ds == 0 || ds == 5);
        std::string look = shut ? "shut" : open ? "open" : "gates " + std::to_string(gs) + ", drawbridge " + std::to_string(ds);
        if (passable ? !open : !shut)
            look += passable ? " over a passable cell" : " over a blocked cell";
        if (looks.empty() || looks.back().second != look)
            looks.emplace_back(frames, look);
    }

    int frames = 0;
    int boxAt = -1;             // the frame the first box showed in
    bool deploymentBox = false; // it showed during the deployment
    std::vector<std::pair<int, std::string>> looks;
    int fellAt = -1;            // storming: the frame the gates were first seen down
    bool fellRaised = false;    // the drawbridge stood raised then
    bool Stormed() const { return m_step == kStormed; }

private:
    enum Step { kAim, kLower, kRaise, kRaised, kStormed };

    // The storm's next tap, at a frame with no animation waited for: true while it holds the
    // side (or tapped), false to let it go on with Auto.
    bool Storm(const CBridge& bridge)
    {
        if (fellAt < 0 && bridge.gates && bridge.gates->strength == 0) {
            fellAt = frames;
            fellRaised = !bridge.IsLowered();
        }
        if (g_battleAnimWaiting)
            return true;
        const uint32_t usable = g_battleCommandFlags.visible & g_battleCommandFlags.enabled;
        if (g_attackerActive) {
            if (m_step != kAim)
                return false;
            const auto* side = dynamic_cast<const CBattleHumanSide*>(g_attackerSide);
            Point at;
            if (side && side->stateKind == kStateTrebuchet && side->GetTrebuchetState()->HasTargetAt(bridge.cell) &&
                m_screen->GetView().CellPoint(bridge.cell, at)) {
                Shot("aim");
                at.Add(m_screen->GetViewOrigin());
                at.Add(TestSupport::OnScreen(m_screen).TopLeft());
                m_tap(at.GetX(), at.GetY());
                m_wait = 8;
                m_step = kLower;
            }
            return true;
        }
        if (m_step == kAim || fellAt < 0) { // before the gates are down
            if (!(usable & kBattleCmdGuard))
                return false;
            Tap(*m_screen->GetCommandWidget(kBattleCmdGuard));
            return true;
        }
        if (m_step == kRaised) {
            if (!bridge.IsLowered()) {
                m_shot = "raised";
                m_step = kStormed;
            }
            return true;
        }
        if ((usable & kBattleCmdBridge) && bridge.IsLowered() == (m_step == kRaise)) {
            Shot(m_step == kLower ? "fallen" : "lowered");
            Tap(*m_screen->GetCommandWidget(kBattleCmdBridge));
            m_step = m_step == kLower ? kRaise : kRaised;
        }
        return true;
    }
    static int Slot(const CBattleDrawable& d)
    {
        for (uint32_t i = 0; i < 7; ++i)
            if (const AnimData* a = d.Animation(i); a && a->header == d.anim.GetAnim().header)
                return int(i);
        return 99;
    }
    // A message box shown anywhere in the window tree.
    static CMessageWnd* Box(CWindow* under = CWindowMgr::GetScreenWnd())
    {
        for (CWindow* c = under ? under->GetFirstChild() : nullptr; c; c = c->GetNextSibling()) {
            if (!c->IsVisible())
                continue;
            if (auto* box = dynamic_cast<CMessageWnd*>(c))
                return box;
            if (CMessageWnd* box = Box(c))
                return box;
        }
        return nullptr;
    }
    void Tap(const CWindow& w)
    {
        const Point p = ScreenMiddle(w);
        m_tap(p.GetX(), p.GetY());
        m_wait = 8;
    }
    void Shot(const std::string& what)
    {
        std::filesystem::create_directories("shots/gate-setup");
        g_display->Flush();
        EXPECT_TRUE(Plat::HeadlessWritePng(("shots/gate-setup/" + m_shots + "_" + what + ".png").c_str()));
    }

    CMapBattleWnd* m_screen;
    Tapper m_tap;
    std::string m_shots;
    std::string m_shot; // to take at the next frame
    int m_wait = 0;
    bool m_deployedShot = false;
    Step m_step;
};

// A siege of a castle whose gates enter damaged (10) or fallen (0) starts as one with whole
// gates: the defender's deployment box shows after as many frames, and from the first frame
// the gate cell is drawn shut under the raised drawbridge. Resumed with such gates under a
// raised, lowered or broken drawbridge, the cell looks as passable as it is at every frame,
// through a round of the computer's trebuchet and the defender on Auto. Stormed by two people
// (gates 10, every trebuchet shot a hit), the gates fall under the raised drawbridge, which is
// then lowered, raised and broken: shut, open, shut, open, and never anything else. Both sizes.
TEST_F(MapBattleWndTest, GatesThatEnterDamagedHoldNothingUpAndLookAsPassableAsTheyAre)
{
    const std::vector<std::pair<int, std::string>> shutThroughout{{1, "shut"}};
    // The shots' boxes and labels with their texts.
    struct ShippedFonts {
        const bool loaded = FontList.IsEmpty();
        ~ShippedFonts()
        {
            if (loaded)
                FontList.RemoveAll();
        }
    } fonts;
    if (fonts.loaded) {
        ASSERT_NO_FATAL_FAILURE(TestSupport::LoadShippedFonts());
    }
    for (const char* size : {"240x320", "320x240"}) {
        ASSERT_NO_FATAL_FAILURE(UseSize(size));
        int wholeBoxAt = -1;
        struct Case {
            uint8_t gate;
            const char* resumed; // the drawbridge when resumed; "stormed": a new siege played so
        };
        const Case cases[] = {{50, nullptr},   {10, nullptr},  {0, nullptr},   {10, "raised"}, {0, "raised"},
                              {10, "lowered"}, {0, "lowered"}, {10, "broken"}, {0, "broken"}, {10, "stormed"}};
        for (const Case& c : cases) {
            const bool storm = c.resumed && std::string(c.resumed) == "stormed";
            const bool resumed = c.resumed && !storm;
            const std::string name = std::string(size) + "_gates" + std::to_string(c.gate) + "_" +
                                     (c.resumed ? std::string(c.resumed) : std::string("new"));
            SCOPED_TRACE(name);
            WholeArmiesAndCastle();
            m_castle.gate = c.gate;
            SetFrameLimit(8000);
            SetGameRandomSeed(5);
            Prefs.AutoTrebuchets = storm ? 0 : 1; // storming, the attacker aims
            m_setup.fieldKind = kSiegeField;
            m_setup.castle = &m_castle;
            m_setup.obstacleSeed = 3;
            // Two people: the deployments open with their boxes.
            m_setup.attackerControl = resumed ? kSideComputer : kSideHuman;
            m_setup.defenderControl = resumed ? kSideComputer : kSideHuman;
            // The defender's turn with the drawbridge comes in the second round.
            SetBattleRoundLimit(storm ? 2 : 1);
            if (resumed) { // stored after a round of the computers, the drawbridge set so
                ASSERT_TRUE(BattleScreenTest::StopAndRestore(m_setup, 1, 1));
                CBridge* bridge = GetSiegeField()->GetBridge();
                ASSERT_NE(bridge, nullptr);
                const std::string want = c.resumed;
                if (want == "broken")
                    bridge->Damage(bridge->strength);
                else if ((want == "lowered") != bridge->IsLowered())
                    bridge->Toggle();
                ASSERT_EQ(bridge->IsLowered(), want != "raised");
                ASSERT_EQ(bridge->strength == 0, want == "broken");
            }
            CMapBattleWnd* w = Make();
            w->resume = resumed ? 1 : 0;
            if (storm)
                g_battleRules.trebuchetHitChance = 100; // the rules are read by the screen
            GateWatch watch(w, [this](int32_t x, int32_t y) { Play({TestSupport::Tap(x, y)}); }, name, storm);
            ASSERT_TRUE(CTaskMgr::Add(&watch));
            w->DoModal();
            CTaskMgr::Remove(&watch);
            EXPECT_GT(watch.frames, 20);
            EXPECT_NE(g_battleEndState, kBattleRunning) << "the battle did not end";
            if (storm) {
                EXPECT_TRUE(watch.Stormed()) << "the gates did not fall, or the drawbridge did not go down and up";
                EXPECT_GT(watch.fellAt, 0);
                EXPECT_TRUE(watch.fellRaised) << "the gates fell under a lowered drawbridge";
                std::vector<std::string> seen;
                for (const auto& [frame, look] : watch.looks)
                    seen.push_back(look);
                EXPECT_EQ(seen, (std::vector<std::string>{"shut", "open", "shut", "open"}))
                    << "the gates down at frame " << watch.fellAt << "; the gate cell: "
                    << ::testing::PrintToString(watch.looks);
            } else if (!resumed) {
                EXPECT_TRUE(watch.deploymentBox) << "the first box, at frame " << watch.boxAt;
                if (c.gate == 50)
                    wholeBoxAt = watch.boxAt;
                else
                    EXPECT_EQ(watch.boxAt, wholeBoxAt) << "frames before the defender's deployment box";
                EXPECT_EQ(watch.looks, shutThroughout) << "the gate cell before and through the first round";
            } else {
                ASSERT_FALSE(watch.looks.empty());
                for (const auto& [frame, look] : watch.looks)
                    EXPECT_TRUE(look == "shut" || look == "open") << "frame " << frame << ": " << look;
                EXPECT_EQ(watch.looks.front().second, std::string(c.resumed) == "raised" ? "shut" : "open");
            }
            delete w;
            EndBattle();
        }
    }
    SetBattleRoundLimit(300);
}

// A screen that cannot run says so once and binds nothing; a missing field palette only costs
// the battle its colours.
TEST_F(MapBattleWndTest, MissingPalettesPicturesOrNode)
{
    const CString palettes = PathTable[kPathPalettes];
    PathTable[kPathPalettes] = "/NoPalettes/";
    auto* w = Make();
    EXPECT_FALSE(w->IsUsable());
    EXPECT_EQ(TestSupport::ErrorBoxes(), std::vector<std::string>{"Cannot load units palette"});
    EXPECT_EQ(g_onBattlePumpFrame, nullptr);
    EXPECT_EQ(w->GetBottomPanel(), nullptr);
    delete w;
    PathTable[kPathPalettes] = palettes;

    auto* noNode = new CMapBattleWnd(nullptr, "/Map/MapWnd/NoSuchWnd");
    EXPECT_FALSE(noNode->IsUsable());
    EXPECT_EQ(TestSupport::ErrorBoxes(),
              (std::vector<std::string>{"Cannot load units palette", "Cannot load battle pictures"}));
    EXPECT_EQ(g_onBattlePumpFrame, nullptr);
    // Shown without a battle to run, it ends its modal run at once.
    EXPECT_EQ(noNode->DoModal(), 0);
    delete noNode;

    w = Make();
    ASSERT_TRUE(w->IsUsable());
    std::vector<uint8_t> before(w->GetWorkingPalette().data, w->GetWorkingPalette().data + 768);
    PathTable[kPathPalettes] = "/NoPalettes/";
    EXPECT_FALSE(w->LoadBattlePalette());
    PathTable[kPathPalettes] = palettes;
    EXPECT_EQ(TestSupport::ErrorBoxes().back(), "Cannot load battle palette");
    EXPECT_EQ(TestSupport::ErrorBoxes().size(), 3u);
    EXPECT_EQ(std::vector<uint8_t>(w->GetWorkingPalette().data, w->GetWorkingPalette().data + 768), before);
    delete w;
}

// The engine reports a squad's units after hits, splits and joins; the panel follows the
// inspected squad only, the view's count every squad.
TEST_F(MapBattleWndTest, UnitReportsRefreshOrClearTheInspectedSquadOnly)
{
    m_setup.fieldKind = kOpenField;
    CMapBattleWnd* w = Make();
    ASSERT_TRUE(w->IsUsable());
    StartBattle(m_setup);
    CBattleDrawable *mine = nullptr, *other = nullptr;
    for (int32_t i = 0; CBattleDrawable* d = w->GetView().GetDrawable(i); ++i)
        if (dynamic_cast<CSquad*>(d->object)) {
            if (!mine)
                mine = d;
            else if (!other)
                other = d;
        }
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(other, nullptr);
    auto* squad = static_cast<CSquad*>(mine->object);
    w->ShowSquad(squad, 1);
    const std::string hp = Text(w->GetHpLabel()->GetText());

    squad->count = 4;
    w->OnSquadHit(mine, 4);
    EXPECT_EQ(Text(w->GetSquadLabel()->GetText()), "4");
    EXPECT_EQ(mine->digits.GetSize(), 1);

    w->OnSquadHit(other, 0);
    EXPECT_EQ(w->GetInspected(), squad) << "another squad's report";
    EXPECT_TRUE(w->GetSquadLabel()->IsVisible());
    EXPECT_EQ(Text(w->GetHpLabel()->GetText()), hp);

    squad->count = 0;
    w->OnSquadHit(mine, 0);
    EXPECT_EQ(w->GetInspected(), nullptr);
    for (CWindow* c : {static_cast<CWindow*>(w->GetSquadIcon()), static_cast<CWindow*>(w->GetSquadLabel()),
                       static_cast<CWindow*>(w->GetHpIcon()), static_cast<CWindow*>(w->GetHpLabel())})
        EXPECT_FALSE(c->IsVisible());
    EndBattle();
    delete w;
}

// The split question: nothing to ask for a squad of one, the preset on Ok, 0 on Cancel.
TEST_F(MapBattleWndTest, SplitQuestionAnswers)
{
    auto* w = new CMapBattleWnd(nullptr, "/Map/MapWnd/MapBattleWnd"); // no battle to run
    w->Show(true, false);
    auto* probe = new CSplitSquadWnd(w, "/Map/MapWnd/MapBattleWnd/SplitSquadWnd");
    const Point ok = ScreenMiddle(*probe->GetOkButton()), cancel = ScreenMiddle(*probe->GetCancelButton());
    delete probe;
    struct Case {
        int32_t most, preset;
        const Point* tap; // none: no window opens
        int32_t answer;
    } cases[] = {
        {0, 1, nullptr, 0},
        {9, 5, &ok, 5},
        {9, 5, &cancel, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        if (c.tap)
            Play({TestSupport::Wait(3), TestSupport::Tap(c.tap->GetX(), c.tap->GetY())});
        SplitCountRequest request;
        request.largest = c.most;
        request.answer = c.preset;
        const uint32_t before = GetTicks();
        w->OnAskSplitCount(request);
        EXPECT_EQ(request.answer, c.answer);
        if (!c.tap) {
            EXPECT_EQ(GetTicks(), before) << "a window ran";
        }
        EXPECT_EQ(w->GetSplitWnd(), nullptr);
    }
    w->Show(false, false);
    delete w;
}

// Retreat and end of battle ask first and send their command only on the affirmative answer;
// the retreat is offered only when the active side may leave.
TEST_F(MapBattleWndTest, MenuQuestionsSendTheirCommandOnlyWhenConfirmed)
{
    m_setup.fieldKind = kOpenField;
    {
        auto* w = new CMapBattleWnd(nullptr, "/Map/MapWnd/MapBattleWnd"); // the battle runs outside it
        w->Show(true, false);
        StartBattle(m_setup); // two computer sides: neither may leave
        EXPECT_FALSE(RetreatOffered(w));
        EndBattle();
        w->Show(false, false);
        delete w;
    }
    struct Case {
        int32_t item;
        const char *text, *title;
        bool ok;
        int32_t endState;
    } cases[] = {
        {CMapBattleWnd::kItemRetreat, "RetreatMsg", "RetreatMsgT", false, kBattleRunning},
        {CMapBattleWnd::kItemRetreat, "RetreatMsg", "RetreatMsgT", true, kBattleAttackerRetreated},
        {CMapBattleWnd::kItemEndBattle, "EndBattleM", "QuitGameT", false, kBattleRunning},
        {CMapBattleWnd::kItemEndBattle, "EndBattleM", "QuitGameT", true, kBattleAborted},
    };
    m_setup.attackerControl = kSideHuman;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.ok ? " ok" : " cancel"));
        auto* w = new CMapBattleWnd(nullptr, "/Map/MapWnd/MapBattleWnd");
        w->Show(true, false);
        StartBattle(m_setup);
        EXPECT_TRUE(RetreatOffered(w)) << "a human side away from any castle";
        Point ok, cancel;
        QuestionButtons(w, c.text, c.title, ok, cancel);
        const Point tap = c.ok ? ok : cancel;
        Play({TestSupport::Wait(3), TestSupport::Tap(tap.GetX(), tap.GetY())});
        w->RunMenuChoice(c.item);
        EXPECT_EQ(g_battleEndState, c.endState);
        EndBattle();
        w->Show(false, false);
        delete w;
    }
}

// The Bridge button against the siege's drawbridge, after each way the drawbridge changes,
// on both screens: down while it is lowered, up while raised; once the drawbridge cannot be
// raised any more, down and deaf to taps. A lowered drawbridge keeps the button drawn down
// also while the engine disables it. A tap, carried out or not, leaves the two agreeing at
// once, and a frame in which nothing changes paints nothing of the button. An open-field
// battle shown after a siege shows no Bridge. The looks a player meets (raised, lowered,
// fallen while raised, fallen while lowered, the Auto play) are written as PNG files for
// people to look at, before and after the tap.
class BridgeButtonTest : public MapBattleWndTest {
protected:
    enum Step {
        kStalePressed,   // the pressed bit left set by a battle before
        kTap,            // a tap on the button
        kTapWhileMoving, // a tap while an animation plays: the engine takes no command then
        kSquadInTheWay,  // a defender's squad steps onto the gate cell
        kComputerLowers, // the battle AI's lowering (a computer defender, or Auto play)
        kAutoPlay,       // the Auto play's layout: Bridge shown, disabled
        kFall,           // a trebuchet hit that breaks it, then the defender's next turn
        kResume,         // stored, and shown again by a program started afresh
        kOpenFieldAfter, // the siege over, the same screen shows an open-field battle
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        bool lowered;     // the drawbridge at the end
        bool tappable;    // the button enabled and shown
        const char* shot; // the picture's name, or none
    };

    void TearDown() override
    {
        Close();
        MapBattleWndTest::TearDown();
    }
    // A siege of a whole castle with the defender's turn begun.
    void Open(bool stalePressed)
    {
        WholeArmiesAndCastle();
        m_setup.fieldKind = kSiegeField;
        m_setup.castle = &m_castle;
        m_setup.attackerControl = kSideComputer;
        m_setup.defenderControl = kSideHuman;
        g_battleCommandFlags = BattleCommandFlags();
        if (stalePressed)
            g_battleCommandFlags.pressed = kBattleCmdBridge;
        NewScreen();
        StartBattle(m_setup);
        g_battleField->OnBeforeFirstRound();
        g_attackerActive = 0;
        TurnBegins();
    }
    // The screen shown without a battle of its own to run, in the battle's palette.
    void NewScreen()
    {
        delete m_screen;
        m_screen = new CMapBattleWnd(nullptr, "/Map/MapWnd/MapBattleWnd");
        m_screen->Show(true, false); // no set-up yet: nothing runs
        m_screen->SetSetup(&m_setup);
        EXPECT_TRUE(m_screen->LoadBattlePalette());
        m_screen->ApplyPlayerColours();
        UsePalette(m_screen->GetWorkingPalette());
    }
    void Close()
    {
        if (g_battleField)
            EndBattle();
        delete m_screen;
        m_screen = nullptr;
    }
    // The layouts the defender's states show.
    static void TurnBegins()
    {
        CDeployState state(static_cast<CBattleHumanSide*>(g_defenderSide));
        state.ShowTurnCommands();
    }
    static void AutoPlays()
    {
        CDeployState state(static_cast<CBattleHumanSide*>(g_defenderSide));
        state.ShowAutoCommands();
    }
    // A frame as the engine's wait loops run it: through the screen's pump.
    static void PumpFrame()
    {
        ASSERT_NE(g_onBattlePumpFrame, nullptr);
        InvokeDelegate(g_onBattlePumpFrame);
    }
    CTextBtn* Button() const { return static_cast<CTextBtn*>(m_screen->GetCommandWidget(kBattleCmdBridge)); }
    void Tap()
    {
        Play({TapOn(Button())});
        ASSERT_TRUE(RunScript());
    }
    void Run(Step step)
    {
        CSiegeBattleField* field = GetSiegeField();
        ASSERT_NE(field, nullptr);
        switch (step) {
        case kStalePressed:
            break;
        case kTap:
            Tap();
            return; // checked straight after
        case kTapWhileMoving:
            g_battleAnimWaiting = 1;
            Tap();
            g_battleAnimWaiting = 0;
            return;
        case kSquadInTheWay:
            g_defenderSide->MoveSquadTo(m_defender.army.GetAt(0), g_battleRules.gateCell);
            break;
        case kComputerLowers:
            field->LowerBridge();
            break;
        case kAutoPlay:
            AutoPlays();
            break;
        case kFall: // the attacker's turn, Bridge hidden meanwhile; then the defender's
            HideCommand(kBattleCmdBridge);
            g_attackerActive = 1;
            field->DamageObjectsAt(g_battleRules.gateCell, 1000);
            g_attackerActive = 0;
            TurnBegins();
            break;
        case kResume: {
            CStreamSizer sizer;
            ASSERT_TRUE(SerializeBattle(sizer));
            std::vector<uint8_t> bytes(sizer.Size());
            CMemWriter writer(bytes.data(), uint32_t(bytes.size()));
            ASSERT_TRUE(SerializeBattle(writer));
            Close();
            g_battleCommandFlags = BattleCommandFlags();
            StartBattle(m_setup);
            CMemReader reader(bytes.data(), uint32_t(bytes.size()));
            ASSERT_TRUE(SerializeBattle(reader));
            // What the screen's resumed run does before the side's turn goes on.
            NewScreen();
            m_screen->OnViewReset();
            g_attackerActive = 0;
            GetSiegeField()->OnResume();
            TurnBegins();
            break;
        }
        case kOpenFieldAfter:
            ASSERT_NO_FATAL_FAILURE(OpenFieldAfter());
            return;
        }
        PumpFrame();
    }
    // The siege ends as every one does, its last state hiding its commands; the same screen
    // then runs an open-field battle with the defender played through the bar (Start, Auto),
    // Bridge watched at every frame.
    void OpenFieldAfter()
    {
        HideStateCommands();
        EndBattle();
        m_screen->Show(false, false);
        m_setup.fieldKind = kOpenField;
        m_setup.castle = nullptr;
        m_setup.obstacleSeed = 3;
        m_screen->resume = 0;
        SetBattleRoundLimit(2);
        struct Watch : CTask {
            CTextBtn* bridge = nullptr;
            int frames = 0, shown = 0, down = 0;
            void Update() override
            {
                if (!g_battleField)
                    return;
                ++frames;
                shown += bridge->IsVisible() ? 1 : 0;
                down += bridge->IsDown() ? 1 : 0;
            }
        } watch;
        watch.bridge = Button();
        BarWatch bar(m_screen, [this](int32_t x, int32_t y) { Play({TestSupport::Tap(x, y)}); });
        ASSERT_TRUE(CTaskMgr::Add(&watch));
        ASSERT_TRUE(CTaskMgr::Add(&bar));
        m_screen->DoModal();
        CTaskMgr::Remove(&bar);
        CTaskMgr::Remove(&watch);
        SetBattleRoundLimit(300);
        EXPECT_TRUE(BattleStoppedByRoundGuard()) << "the open-field battle did not run its rounds";
        EXPECT_GT(watch.frames, 0);
        EXPECT_EQ(watch.shown, 0) << "frames with Bridge shown in the open field";
        EXPECT_EQ(watch.down, 0) << "frames with Bridge down in the open field";
        EXPECT_EQ(bar.faults, std::vector<std::string>());
        EXPECT_FALSE(Button()->IsVisible());
    }
    // The button against the drawbridge; the drawn set as the look says.
    void ExpectAgree(bool tappable) const
    {
        const CBridge* bridge = GetSiegeField()->GetBridge();
        const CTextBtn* button = Button();
        EXPECT_EQ(button->IsDown(), bridge->IsLowered())
            << "the drawbridge is " << (bridge->IsLowered() ? "lowered" : "raised");
        EXPECT_EQ(button->IsEnabled() && button->IsVisible(), tappable);
        const CButtonSkin* skin = button->GetSkin();
        const CFrameSkin* drawn =
            button->IsDown() ? &skin->Pushed : button->IsEnabled() ? &skin->Normal : &skin->Disabled;
        EXPECT_EQ(button->GetCurrentSet(), drawn) << "drawn with another set than its look";
    }
    // A frame with nothing changing, a change on the field and the same words again queue no
    // paint over the button.
    void ExpectIdleFramePaintsNoBridge()
    {
        PumpFrame(); // what the last step left delivered
        const Rect button = TestSupport::OnScreen(Button());
        const auto queuedOverButton = [&button]() {
            int n = 0;
            for (int i = 0; i < CWindowMgr::QueuedCount(); ++i) {
                const WindowMsg& m = CWindowMgr::QueuedAt(i);
                if (m.id != kMsgPaint || !m.window)
                    continue;
                n += m.window->ClientToScreen(m.GetRect()).Overlaps(button) ? 1 : 0;
            }
            return n;
        };
        {
            // The frame without the window manager's delivery, so what it queued stays to be seen.
            TestSupport::KeptGlobal<CDelegate<>*> keptFrame(FrameDelegate);
            FrameDelegate = nullptr;
            PumpFrame();
            EXPECT_EQ(queuedOverButton(), 0) << "an idle frame paints Bridge";
            m_screen->InvalidateField(Rect(0, 0, 20, 20));
            EXPECT_EQ(queuedOverButton(), 0) << "a change on the field paints Bridge";
            // The engine says the same words again: the computer or a resume lowering a lowered drawbridge.
            CBridge* bridge = GetSiegeField()->GetBridge();
            if (bridge->IsLowered()) {
                bridge->Lower();
                EXPECT_EQ(queuedOverButton(), 0) << "the same words again paint Bridge";
            }
        }
        PumpFrame();
    }
    void Shoot(const std::string& name)
    {
        PumpFrame();
        const std::string dir = TestSupport::BinDir() + "/../tests/battle-shots";
        std::filesystem::create_directories(dir);
        const std::string path = dir + "/bridge-" + name + "-" + m_size + ".png";
        EXPECT_TRUE(Plat::HeadlessWritePng(path.c_str())) << path;
    }

    CMapBattleWnd* m_screen = nullptr;
    std::string m_size; // the screen size, in the shots' names
};

TEST_F(BridgeButtonTest, TheButtonSaysWhatTheDrawbridgeIs)
{
    const Case cases[] = {
        {"a new siege", {kStalePressed}, false, true, "raised"},
        {"lowered by a tap", {kTap}, true, true, "lowered"},
        {"raised again by a tap", {kTap, kTap}, false, true, nullptr},
        {"a tap while an animation plays", {kTapWhileMoving}, false, true, nullptr},
        {"raising refused: a squad in the way", {kTap, kSquadInTheWay, kTap}, true, true, nullptr},
        {"lowered by the computer", {kComputerLowers}, true, true, nullptr},
        {"the Auto play", {kAutoPlay}, false, false, "auto-raised"},
        {"lowered in the Auto play", {kAutoPlay, kComputerLowers}, true, false, "auto-lowered"},
        {"lowered, then the Auto play", {kTap, kAutoPlay}, true, false, nullptr},
        {"resumed lowered", {kTap, kResume}, true, true, nullptr},
        {"resumed raised", {kTap, kTap, kResume}, false, true, nullptr},
        {"fallen while raised", {kFall}, true, false, "fallen-raised"},
        {"fallen while lowered", {kTap, kFall}, true, false, "fallen-lowered"},
        {"fallen, resumed", {kFall, kResume}, true, false, nullptr},
    };
    for (const std::string size : {"240x320", "320x240"}) {
        ASSERT_NO_FATAL_FAILURE(UseSize(size));
        m_size = size;
        for (const Case& c : cases) {
            SCOPED_TRACE(size + ", " + c.name);
            Open(!c.steps.empty() && c.steps.front() == kStalePressed);
            PumpFrame();
            for (Step step : c.steps)
                ASSERT_NO_FATAL_FAILURE(Run(step));
            ASSERT_EQ(GetSiegeField()->GetBridge()->IsLowered(), c.lowered);
            ExpectAgree(c.tappable);
            ExpectIdleFramePaintsNoBridge();
            if (c.shot)
                Shoot(c.shot);
            // A tap there: carried out or not, the button agrees again at once.
            ASSERT_NO_FATAL_FAILURE(Tap());
            if (!c.tappable) {
                EXPECT_EQ(GetSiegeField()->GetBridge()->IsLowered(), c.lowered) << "a tap reached the drawbridge";
            }
            ExpectAgree(c.tappable);
            ExpectIdleFramePaintsNoBridge();
            if (c.shot)
                Shoot(std::string(c.shot) + "-tapped");
            Close();
        }
        // The siege over, lowered or fallen, an open-field battle on the same screen.
        for (const std::vector<Step>& before : {std::vector<Step>{kTap}, std::vector<Step>{kFall}}) {
            SCOPED_TRACE(size + ", an open-field battle after a siege " +
                         (before.front() == kTap ? "ended lowered" : "whose drawbridge fell"));
            Open(false);
            PumpFrame();
            for (Step step : before)
                ASSERT_NO_FATAL_FAILURE(Run(step));
            ASSERT_TRUE(Button()->IsVisible() && Button()->IsDown());
            ASSERT_NO_FATAL_FAILURE(Run(kOpenFieldAfter));
            Close();
        }
    }
}

// During the person's deployment it opens the battle options twice through the battle menu
// and taps Split squads and Ok: splitting allowed, then no longer; then it ends the battle.
class SplitOptionWatch : public CTask {
public:
    explicit SplitOptionWatch(CMapBattleWnd* screen) : m_screen(screen) {}
    void Update() override
    {
        CBattleHumanSide* person = BattleScreenTest::Person();
        if (!m_screen->IsVisible() || !person || m_step > 8)
            return;
        if (m_wait > 0) {
            --m_wait;
            return;
        }
        if (m_step == 0 && !BattleScreenTest::PersonDeploys(person))
            return;
        if (m_step == 8) {
            ++m_step;
            BattleCommand(kBattleCmdQuit);
            return;
        }
        switch (m_step++ % 4) {
        case 0: Tap(Named(m_screen->GetBottomPanel(), "Menu")); break;
        case 1: Tap(MenuItem(CMapBattleWnd::kItemBattlePrefs)); break;
        case 2: Tap(Options() ? Options()->GetBox(CBattlePrefsWnd::kAllowSplit) : nullptr); break;
        default: Tap(Options() ? Options()->GetOkButton() : nullptr); break;
        }
    }

    // The window open over the screen, or none.
    CBattlePrefsWnd* Options() const
    {
        for (CWindow* w = m_screen->GetFirstChild(); w; w = w->GetNextSibling())
            if (auto* options = dynamic_cast<CBattlePrefsWnd*>(w); options && options->IsVisible())
                return options;
        return nullptr;
    }

    int taps = 0;

private:
    static CWindow* Named(CWindow* parent, const char* name)
    {
        for (CWindow* w = parent ? parent->GetFirstChild() : nullptr; w; w = w->GetNextSibling())
            if (auto* part = static_cast<CNamedPart*>(w->GetInterface(kIdNamedPart)); part && part->GetPath() == name)
                return w;
        return nullptr;
    }
    CWindow* MenuItem(uint16_t id) const
    {
        CMenuWnd* menu = m_screen->GetBattleMenu();
        for (int32_t i = 0; menu && i < menu->GetItemCount(); ++i)
            if (auto* item = static_cast<CMenuItemWnd*>(menu->GetItem(i).window); item->itemId == id)
                return item;
        return nullptr;
    }
    void Tap(CWindow* w)
    {
        if (!w)
            return;
        TestSupport::QueueTapAt(TestSupport::ScreenMiddle(*w));
        ++taps;
        m_wait = 6;
    }

    CMapBattleWnd* m_screen;
    int m_step = 0;
    int m_wait = 4;
};

// What each present showed of the options window and the split commands.
struct SplitPresents {
    SplitOptionWatch* watch = nullptr;
    CMapBattleWnd* screen = nullptr;
    std::vector<std::pair<bool, bool>> shown; // options window, Split
};
SplitPresents* g_splitPresents = nullptr;

// In the frame that closes the battle options, the split commands of the deployment come (and
// go) with the option, not a frame after the window, in both sizes.
TEST_F(MapBattleWndTest, TheSplitCommandsFollowTheBattleOptionsInTheFrameTheirWindowCloses)
{
    const TestSupport::KeptGlobal<PrefsRecord> keptPrefs(Prefs);
    Prefs.AllowSplit = 0;
    for (const std::string size : {"240x320", "320x240"}) {
        SCOPED_TRACE(size);
        ASSERT_NO_FATAL_FAILURE(UseSize(size));
        WholeArmiesAndCastle();
        SetFrameLimit(4000);
        m_setup.fieldKind = kOpenField;
        m_setup.castle = nullptr;
        m_setup.obstacleSeed = 3;
        m_setup.attackerControl = kSideHuman;
        m_setup.defenderControl = kSideComputer;
        CMapBattleWnd* w = Make();
        w->resume = 0;
        SplitOptionWatch watch(w);
        ASSERT_TRUE(CTaskMgr::Add(&watch)); // before the present watch, which a failure here would leave set
        SplitPresents presents{&watch, w, {}};
        g_splitPresents = &presents;
        CDisplay::SetPresentWatch(+[] {
            SplitPresents* p = g_splitPresents;
            p->shown.push_back({p->watch->Options() != nullptr, p->screen->GetCommandWidget(kBattleCmdSplit)->IsVisible()});
        });
        w->DoModal();
        CTaskMgr::Remove(&watch);
        CDisplay::SetPresentWatch(nullptr);
        g_splitPresents = nullptr;
        delete w;
        EndBattle();
        EXPECT_EQ(watch.taps, 8) << "a tap found nothing to tap";
        // The Split command at each present that first showed the screen without the window.
        std::vector<bool> split;
        for (size_t i = 1; i < presents.shown.size(); ++i)
            if (presents.shown[i - 1].first && !presents.shown[i].first)
                split.push_back(presents.shown[i].second);
        EXPECT_EQ(split, (std::vector<bool>{true, false}));
        EXPECT_EQ(Prefs.AllowSplit, 0);
    }
}

// A battle that ended with Auto on leaves nothing of it to the next one. In each kind of battle
// that shows Auto before the person's turn (the computer's turn first, or the person's siege
// engines firing by themselves) Auto shows up and not in effect, stays down once tapped, and that
// one tap starts the automatic play with the person's turn. Each on a screen of its own, as the
// program shows them.
TEST_F(MapBattleWndTest, AfterABattleEndedWithAutoTheNextShowsItUpAndOneTapStartsIt)
{
    const TestSupport::KeptGlobal<PrefsRecord> keptPrefs(Prefs);
    Prefs.AutoTrebuchets = Prefs.AutoCatapults = 1; // as shipped
    struct Case {
        const char* name;
        int32_t field;
        bool personAttacks;
        bool training; // the trainer's own set-up, started as its window's Start leaves it
    };
    const Case cases[] = {
        {"open field, the computer attacking", kOpenField, false, false},
        {"siege, the person attacking: the computer's turn, then the trebuchet", kSiegeField, true, false},
        {"siege, the person defending: the catapults first", kSiegeField, false, false},
        {"the training siege", kSiegeField, true, true},
    };
    struct Ended {
        bool pressed = false, shownDown = false;
        CMapBattleWnd* screen = nullptr;
    };
    for (const std::string size : {"240x320", "320x240"})
        for (const Case& c : cases) {
            SCOPED_TRACE(size + ", " + c.name);
            ASSERT_NO_FATAL_FAILURE(UseSize(size));
            SetFrameLimit(20000);
            // The battle before: the person attacks in an open field and hands the turn to Auto,
            // which is still on when the round guard ends the battle.
            WholeArmiesAndCastle();
            m_setup.fieldKind = kOpenField;
            m_setup.castle = nullptr;
            m_setup.obstacleSeed = 3;
            m_setup.attackerControl = kSideHuman;
            m_setup.defenderControl = kSideComputer;
            SetBattleRoundLimit(1);
            Ended ended;
            ended.screen = Make();
            BindFuncDataDelegate(ended.screen->completion, &ended, +[](Ended* e) {
                e->pressed = (g_battleCommandFlags.pressed & kBattleCmdAuto) != 0;
                e->shownDown = static_cast<CTextBtn*>(e->screen->GetCommandWidget(kBattleCmdAuto))->IsDown();
                return 0;
            });
            BarWatch bar(ended.screen, [this](int32_t x, int32_t y) { Play({TestSupport::Tap(x, y)}); });
            ASSERT_TRUE(CTaskMgr::Add(&bar));
            ended.screen->resume = 0;
            ended.screen->DoModal();
            CTaskMgr::Remove(&bar);
            EXPECT_EQ(ended.screen->GetInspected(), nullptr) << "the panel holds a squad of the battle that ended";
            delete ended.screen;
            ASSERT_TRUE(ended.pressed && ended.shownDown) << "the battle before did not end with Auto on";

            // The next battle.
            BattleSetup training;
            BattleSetup* next = &m_setup;
            if (c.training) {
                const TrainerWindowRunner runner = SetTrainerWindowRunner(+[](BattleSetup& setup, CWindow* parent) {
                    auto* window = new CBattleTrainerWnd(&setup, parent, "/Battle/BattleTrainerWnd");
                    window->OnStart(nullptr, Point(0, 0));
                    delete window;
                    return int32_t(1);
                });
                const bool made = CBattleTrainer::SetupBattle(training, nullptr);
                SetTrainerWindowRunner(runner);
                ASSERT_TRUE(made);
                ASSERT_TRUE(training.fieldKind == kSiegeField && training.attackerControl == kSideHuman &&
                            training.defenderControl == kSideComputer);
                next = &training;
            } else {
                WholeArmiesAndCastle();
                m_castle.catapults = 2; // as the trainer's castle
                m_setup.fieldKind = c.field;
                m_setup.castle = c.field == kSiegeField ? &m_castle : nullptr;
                m_setup.attackerControl = c.personAttacks ? kSideHuman : kSideComputer;
                m_setup.defenderControl = c.personAttacks ? kSideComputer : kSideHuman;
            }
            auto* screen = new CMapBattleWnd(nullptr, "/Map/MapWnd/MapBattleWnd");
            screen->SetSetup(next);
            screen->resume = 0;
            BattleScreenTest::AutoButtonWatch watch(screen, kBattleCmdQuit); // nothing more to see
            ASSERT_TRUE(CTaskMgr::Add(&watch));
            screen->DoModal();
            CTaskMgr::Remove(&watch);
            delete screen;
            watch.ExpectUpThenStartedByOneTap();
        }
    SetBattleRoundLimit(300);
}

} // namespace
