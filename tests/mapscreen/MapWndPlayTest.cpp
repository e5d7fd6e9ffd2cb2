// A game played on the map screen from its start: the first mission with one human player,
// the session's own turn loop inside the modal show, the windows it opens answered by taps as
// a player would. The human ends turns with BtnTurn while the computer player moves, attacks
// a defended province of the computer once one is within reach, retreats on the battle
// screen, plays the next turn on the rebuilt map and closes the program while the computer
// plays. Played again with the battle fought until the computer's turn, the retreat confirmed
// there takes half of the army it left, and the battle screen goes at once. In a game of two
// humans, one beaten, the map comes back from the end window as it was.
// The action key under the end-turn question scrolls the map beneath it, and only the map.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "battle/BattleCommandFlags.h"
#include "battle/BattleGlobals.h"
#include "battle/BattleRun.h"
#include "battle/BattleSide.h"
#include "battlescreen/BatlAniCacheMgr.h"
#include "battlescreen/MapBattleWnd.h"
#include "core/DeviceMgr.h"
#include "core/Display.h"
#include "core/Drawing.h"
#include "core/PreferencesMgr.h"
#include "gamewidgets/MenuWnd.h"
#include "mapscreen/MapView.h"
#include "mapscreen/MapWnd.h"
#include "platform/headless/Headless.h"
#include "strategy/GameSession.h"
#include "strategy/HumanPlayerCtl.h"
#include "strategy/PlayerCtl.h"
#include "strategy/SessionHooks.h"
#include "tests/mapscreen/MapScreenFixture.h"
#include "ui/UIMgr.h"
#include "widgets/MenuItemWnd.h"
#include "widgets/RichTextWnd.h"
#include "widgets/SimpleBtn.h"
#include "widgets/standard/MessageWnd.h"
#include "world/HallOfFame.h"
#include "world/LocaleText.h"
#include "world/Map.h"
#include "world/Player.h"
#include "world/Province.h"
#include "world/SaveMgr.h"
#include "world/ScenarioMgr.h"
#include "world/Squad.h"
#include "world/UnitType.h"

using namespace MapScreenTest;

namespace {

class MapWndPlay : public MapScreen {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MapScreen::SetUp());
        ASSERT_TRUE(CHallOfFame::Load());
        ASSERT_TRUE(Map::CSrenarionMgr::Init());
        SetLocaleTextProvider(CUIMgr::Translate); // as the application binds it
    }
    void TearDown() override
    {
        delete m_wnd;
        m_wnd = nullptr;
        CSaveMgr::DeselectSlot();
        Map::CSrenarionMgr::Clear();
        CHallOfFame::Release();
        CBatlAniCacheMgr::Done(); // the battle's sets point into the pack
        QuitFlag = 0;
        SetLocaleTextProvider(nullptr);
        MapScreen::TearDown();
    }

    // A new game of the first mission on a map screen over the whole display, the player's
    // set-up window answered with its start button.
    CMapWnd* StartPlay(uint8_t humans = 1)
    {
        delete m_wnd; // the harness's game goes with the old screen
        m_wnd = nullptr;
        TestSupport::ShowScreenAgain();
        m_game->BindHooks();
        m_wnd = new CMapWnd(nullptr, "/Map/MapWnd");
        const Rect& screen = Screen()->GetWindowRect();
        m_wnd->SetRect(Rect(0, 0, screen.Width() - 1, screen.Height() - 1), false);
        NewGameOptions options;
        options.humans = humans;
        m_wnd->SetNewGameOptions(options);
        Tapper().pick = [this](CWindow* top) { return Answer(top); };
        Tapper().ignore = "MapWnd"; // the screen's own modal run
        EXPECT_TRUE(m_wnd->StartGame(false));
        return m_wnd;
    }

    // The player's answer to a window on top: questions yes, the invasion question Ok, on the
    // battle screen the menu and there the retreat; anything else is tapped in its middle.
    CWindow* Answer(CWindow* top)
    {

        if (auto* box = dynamic_cast<CMessageWnd*>(top)) {
            CWindow* ok = box->GetOkButton();
            if (m_retreatAsked) {
                // The engine stands still under the question: the army as the retreat leaves it.
                m_retreatAsked = false;
                m_halfAtRetreat = UnitsByType(Human().army, 2);
                m_retreatConfirmed = true;
                Shot("mapwnd-play-retreat-question");
            }

            return ok != nullptr && ok->IsVisible() ? ok : top;
        }
        const std::string node = NodeName(top);
        if (node == "CustPlrWnd")
            return FindChild(top, "BtnStart");
        if (node == "MapBtlAttackWnd")
            return FindChild(top, "BtnOk");
        if (node == "MapBtlDefendWnd") {
            // The computer attacks: a quick battle where one is allowed, else the province is given up.
            CWindow* quick = FindChild(top, "CbQuick");
            if (quick == nullptr || !quick->IsEnabled())
                return FindChild(top, "BtnCancel");
            Play(TapOn(quick));
            return FindChild(top, "BtnOk");
        }
        if (auto* battle = dynamic_cast<CMapBattleWnd*>(top)) {
            OnBattleShown(battle);
            // Either the retreat at once, or the deployment ends and the battle is played.
            return battle->GetCommandWidget(m_inComputersTurn ? kBattleCmdStart : kBattleCmdQuit);
        }
        if (auto* menu = dynamic_cast<CMenuWnd*>(top)) {
            for (int32_t i = 0; i < menu->GetItemCount(); ++i) {
                auto* item = dynamic_cast<CMenuItemWnd*>(menu->GetItem(i).window);
                if (item != nullptr && item->itemId == CMapBattleWnd::kItemRetreat) {
                    EXPECT_TRUE(item->IsEnabled()) << "the attacker may retreat";
                    m_retreatAsked = true;
                    return item;
                }
            }
        }
        if (node == "DefeatWnd" || node == "VictoryWnd") {
            // A tap turns to the statistics, their exit button closes.
            Play(TapOn(top));
            for (CWindow* c = top->GetFirstChild(); c != nullptr; c = c->GetNextSibling())
                if (NodeName(c) == "BtnExit")
                    return c;
        }
        if (node == "BattleResultsWnd" && m_battles > 0 && m_returns == 0)
            OnBackFromBattle();
        return top;
    }

    // The battle screen at its start: the human player's army attacks, played by the player.
    void OnBattleShown(CMapBattleWnd* battle)
    {
        EXPECT_EQ(battle, m_wnd->GetBattleWnd());
        ASSERT_NE(g_attackerSide, nullptr);
        ASSERT_NE(g_defenderSide, nullptr);
        EXPECT_EQ(g_attackerArmy, &Human().army);
        EXPECT_EQ(g_attackerSide->GetControllerKind(), kSideHuman);
        EXPECT_EQ(g_defenderSide->GetControllerKind(), kSideComputer);
        EXPECT_EQ(m_wnd->GetMapFrame(), nullptr) << "the map goes while the battle is shown";
        if (m_inComputersTurn) {
            // Enough archers that one volley of the computer's kills some of the person's troops.
            for (int32_t i = 0; i < g_defenderArmy->GetCount(); ++i) {
                CSquad* squad = g_defenderArmy->GetAt(i);
                if (squad->count > 0 && squad->GetUnitType() && squad->GetUnitType()->GetRangedAttack() > 0)
                    squad->count = 60;
            }
        }
        Shot("mapwnd-play-battle");
        ++m_battles;
    }

    // The result of the battle comes over the map, rebuilt in the computer players' mode.
    void OnBackFromBattle()
    {
        EXPECT_EQ(g_battleEndState, kBattleAttackerRetreated);
        EXPECT_EQ(m_wnd->GetBattleWnd(), nullptr);
        EXPECT_EQ(m_wnd->GetMode(), CMapWnd::kModeAIInfo);
        ASSERT_NE(m_wnd->GetMapFrame(), nullptr);
        EXPECT_TRUE(m_wnd->GetMapFrame()->IsVisible());
        EXPECT_TRUE(m_wnd->GetMapFrame()->GetRenderer().IsLoaded());
        EXPECT_TRUE(m_wnd->GetAIInfoPanel()->IsVisible());
        EXPECT_FALSE(m_wnd->GetMapTopPanel()->IsVisible());
        EXPECT_EQ(Human().armyLocation, Human().capital) << "the beaten army is back home";
        if (m_inComputersTurn) {
            // Half of each squad the army had when the retreat was confirmed.
            EXPECT_TRUE(m_retreatConfirmed);
            EXPECT_EQ(UnitsByType(Human().army), m_halfAtRetreat) << "the army on the map after the retreat";
        }
        ++m_returns;
    }

    // The human player's turn on the map, nothing open over it.
    bool HumanWaits() const
    {
        const CPlayer* player = GetCurrentPlayer();
        const CPlayerCtl* ctl = GetCurrentPlayerCtl();
        return player != nullptr && player->human && ctl != nullptr && ctl->IsTurnRunning() &&
               (g_sessionState[0] & CHumanPlayerCtl::kStateWaiting) != 0 && CWindowMgr::ModalCount() == 1 &&
               CWindowMgr::ModalAt(0)->window == m_wnd && m_wnd->GetMode() == CMapWnd::kModeMap;
    }

    // The province under a point of the view's window.
    static int16_t ProvinceUnder(CMapView* view, int32_t x, int32_t y)
    {
        const Rect& v = view->GetViewport();
        const Point o = view->GetScrollOrigin();
        return view->GetRenderer().ProvinceAt(Point(x - v.GetLeft() - o.GetX(), y - v.GetTop() - o.GetY()));
    }

    // Every province on the screen shows its owner's colours: most of its pixels are the
    // plain shade of the owner's block (the selected one may be in another shade of it).
    void ExpectOwnerColours()
    {
        CMapView* view = m_wnd->GetMapFrame();
        ASSERT_NE(view, nullptr);
        const Rect& v = view->GetViewport();
        const Rect onScreen = view->ClientToScreen(Rect(0, 0, 0, 0));
        const Surface& screen = g_display->GetScreenCanvas()->GetSurface();
        std::map<int16_t, std::map<uint8_t, int>> seen;
        for (int32_t y = v.GetTop(); y <= v.GetBottom(); ++y)
            for (int32_t x = v.GetLeft(); x <= v.GetRight(); ++x) {
                const int16_t p = ProvinceUnder(view, x, y);
                if (p >= 0)
                    ++seen[p][*screen.At(onScreen.GetLeft() + x, onScreen.GetTop() + y)];
            }
        EXPECT_GE(seen.size(), 2u) << "provinces on the screen";
        for (const auto& [province, colours] : seen) {
            uint8_t most = 0;
            int count = 0;
            for (auto [colour, n] : colours)
                if (n > count) {
                    most = colour;
                    count = n;
                }
            const int32_t block = 128 + 8 * g_world->OwnerColour(province);
            if (province == SelectedProvince) {
                EXPECT_TRUE(most >= block && most < block + 8) << "province " << province << ": " << int(most);
            } else {
                EXPECT_EQ(most, block + 4) << "province " << province;
            }
        }
    }

    // A point of the province on the screen, the view centred on it.
    Point ProvincePoint(int32_t index)
    {
        CMapView* view = m_wnd->GetMapFrame();
        view->CenterOnProvince(index, true);
        const Rect& v = view->GetViewport();
        const Rect onScreen = view->ClientToScreen(Rect(0, 0, 0, 0));
        std::vector<Point> points;
        for (int32_t y = v.GetTop(); y <= v.GetBottom(); y += 2)
            for (int32_t x = v.GetLeft(); x <= v.GetRight(); x += 2)
                if (ProvinceUnder(view, x, y) == index)
                    points.emplace_back(onScreen.GetLeft() + x, onScreen.GetTop() + y);
        return points.empty() ? UnsetPoint : points[points.size() / 2];
    }

    // The human player's next step: a defended province of the computer within reach is
    // tapped (true), else the turn ends (false). The army waits at home for the computer to
    // come near.
    bool NextHumanStep()
    {
        CPlayerCtl* ctl = CPlayerCtl::Of(&Human());
        if (ctl == nullptr) {
            ADD_FAILURE() << "the human player is out";
            return false;
        }
        for (int32_t i = 0; i < g_world->GetProvinceCount(); ++i) {
            const CProvince& p = *g_world->GetProvince(i);
            if ((ctl->TapActionCode(&p) & 0xFF) != CPlayerCtl::kActAttack || p.castled || p.owner == nullptr ||
                p.owner == &Human() || !ctl->IsProvinceDefended(p))
                continue;
            const Point at = ProvincePoint(i);
            EXPECT_TRUE(at.IsSet()) << "province " << i << " on the screen";
            Play(TestSupport::Tap(at.GetX(), at.GetY()));
            m_target = i;
            return true;
        }
        TapWindow(FindChild(m_wnd->GetMapTopPanel(), "BtnTurn"));
        return false;
    }

    void Shot(const std::string& name)
    {
        EXPECT_TRUE(SameAsFullRepaint()) << name;
        const std::string dir = TestSupport::BinDir() + "/../tests/dialog-shots";
        std::filesystem::create_directories(dir);
        // The battle played to the computer's turn keeps its own pictures.
        const std::string shown = m_inComputersTurn && name.rfind("mapwnd-play", 0) == 0
                                      ? "mapwnd-retreat" + name.substr(std::string("mapwnd-play").size())
                                      : name;
        const std::string path = dir + "/" + shown + "-" + m_size + ".png";
        EXPECT_TRUE(Plat::HeadlessWritePng(path.c_str())) << path;
    }

    void TapWindow(CWindow* w)
    {
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->IsVisible());
        Play(TapOn(w));
    }

    // The units of each type, each squad's count divided first (a retreat halves squad by squad).
    static std::map<std::string, int32_t> UnitsByType(const CArmy& army, int32_t divisor = 1)
    {
        std::map<std::string, int32_t> units;
        for (int32_t i = 0; i < army.GetCount(); ++i)
            if (const CUnitType* type = army.GetAt(i)->GetUnitType())
                units[type->internalName.GetText()] += army.GetAt(i)->count / divisor;
        return units;
    }

    void PlayOneGame();
    void EndOneOfTwoHumans();
    void EnterUnderTheEndTurnQuestion();

    int32_t m_battles = 0, m_returns = 0;
    int32_t m_target = -1;
    // The battle is played: Start, every squad guards, and the retreat comes in the computer's turn.
    bool m_inComputersTurn = false;
    bool m_retreatAsked = false, m_retreatConfirmed = false;
    std::map<std::string, int32_t> m_halfAtRetreat;
};

// The turns of a new game, played until the program is closed after the battle.
void MapWndPlay::PlayOneGame()
{
    m_battles = m_returns = 0;
    m_target = -1;
    m_retreatAsked = m_retreatConfirmed = false;
    m_halfAtRetreat.clear();
    CMapWnd* wnd = StartPlay();
    ASSERT_NE(g_world, nullptr);
    ASSERT_EQ(CGameSession::CountHumanPlayers(), 1);
    CPlayer* computer = nullptr;
    for (int32_t i = 0; i < g_world->GetPlayerCount(); ++i)
        if (!g_world->GetPlayer(i)->human)
            computer = g_world->GetPlayer(i);
    ASSERT_NE(computer, nullptr);

    enum Phase { kFirstTurn, kTurns, kSelecting, kFighting, kAfterBattle, kClosing };
    static const char* const kPhaseNames[] = {"first turn", "turns", "selecting", "fighting", "after the battle",
                                              "closing"};
    Phase phase = kFirstTurn;
    int32_t waited = 0;          // frames of the human player's wait so far
    bool computerShown = false;  // a computer player's turn in its mode, its name shown
    bool computerMoved = false;  // its army or its land changed over a turn
    int16_t armyBefore = -1;
    std::vector<const CPlayer*> ownersBefore;
    auto remember = [&] {
        armyBefore = computer->armyLocation;
        ownersBefore.clear();
        for (int32_t i = 0; i < g_world->GetProvinceCount(); ++i)
            ownersBefore.push_back(g_world->GetProvince(i)->owner);
    };
    auto changed = [&] {
        bool any = computer->armyLocation != armyBefore;
        for (int32_t i = 0; i < g_world->GetProvinceCount(); ++i)
            any = any || (g_world->GetProvince(i)->owner != ownersBefore[size_t(i)] &&
                          g_world->GetProvince(i)->owner == computer);
        return any;
    };

    CFrameWatch script([&] {
        if (g_world == nullptr || phase == kClosing)
            return;
        const CPlayer* current = GetCurrentPlayer();
        if (current == computer) {
            if (!computerShown && wnd->GetMode() == CMapWnd::kModeAIInfo && wnd->GetAIInfoPanel()->IsVisible() &&
                std::string(wnd->GetAIPlayer()->GetText().c_str()).find(computer->name.c_str()) != std::string::npos) {
                computerShown = true;
                Shot("mapwnd-play-computer");
            }
            if (phase == kAfterBattle) {
                // The turn after the battle has gone, the computer plays: the user closes the program.
                phase = kClosing;
                Play(TestSupport::Close());
            }
        }
        waited = HumanWaits() ? waited + 1 : 0;
        if (waited < 3)
            return; // the turn's first frames paint the map
        if (TurnNumber > 12) {
            ADD_FAILURE() << "no battle by turn 12";
            phase = kClosing;
            Play(TestSupport::Close());
            return;
        }
        switch (phase) {
        case kFirstTurn:
            EXPECT_EQ(TurnNumber, 1u);
            ExpectOwnerColours();
            Shot("mapwnd-play-turn");
            remember();
            TapWindow(FindChild(wnd->GetMapTopPanel(), "BtnTurn"));
            phase = kTurns;
            waited = -1000; // until the turn has gone
            break;
        case kTurns:
            computerMoved = computerMoved || changed();
            ExpectOwnerColours(); // the land the computer took in its colours
            remember();
            if (NextHumanStep()) {
                phase = kSelecting;
                waited = 0;
            } else {
                waited = -1000;
            }
            break;
        case kSelecting:
            if (SelectedProvince != m_target)
                break;
            // The province's attack is on the action button; it ends the turn.
            TapWindow(wnd->GetActionButton());
            phase = kFighting;
            m_target = -1;
            waited = -1000;
            break;
        case kFighting:
            if (m_returns == 0)
                break;
            // The next turn of the human player after the battle: the map and its panels as
            // in any turn.
            EXPECT_TRUE(wnd->GetMapTopPanel()->IsVisible());
            EXPECT_TRUE(wnd->GetMapCampArmy()->IsVisible());
            EXPECT_FALSE(wnd->GetAIInfoPanel()->IsVisible());
            EXPECT_FALSE(wnd->GetMapFrame()->IsBlinkPaused());
            ExpectOwnerColours();
            Shot("mapwnd-play-after-battle");
            TapWindow(FindChild(wnd->GetMapTopPanel(), "BtnTurn"));
            phase = kAfterBattle;
            waited = -1000;
            break;
        case kAfterBattle:
        case kClosing: break;
        }
    });
    // The human's wait counts again once the turn after the step has begun.
    CFrameWatch rearm([&] {
        if (waited < 0 && !HumanWaits())
            waited = 0;
    });

    // The battle played by the person: Start (the battle screen's answer), every squad guards
    // in its turns, and five frames into the computer's turn the battle menu opens (answered
    // with Retreat and Ok). Counted: the frames the battle goes on once it has been left.
    int32_t cooldown = 0, computerFrames = 0, leftFrames = 0;
    CFrameWatch battleSteps([&] {
        CMapBattleWnd* battle = wnd->GetBattleWnd();
        if (!m_inComputersTurn || battle == nullptr || !g_battleRoundsStarted)
            return;
        if (IsBattleAborted()) {
            ++leftFrames;
            return;
        }
        const int n = CWindowMgr::ModalCount();
        if (n == 0 || CWindowMgr::ModalAt(n - 1)->window != battle || --cooldown > 0)
            return;
        if (g_battlePhase == kPhaseAttackerTurn && g_attackerActive && !g_battleAnimWaiting) {
            CWindow* guard = battle->GetCommandWidget(kBattleCmdGuard);
            if (guard != nullptr && guard->IsVisible() && guard->IsEnabled()) {
                Play(TapOn(guard));
                cooldown = 4;
            }
        } else if (g_battlePhase == kPhaseDefenderTurn && ++computerFrames == 5) {
            Play(TapOn(battle->GetCommandWidget(kBattleCmdQuit)));
        }
    });

    SetFrameLimit(6000);
    const uint16_t result = wnd->DoModal();

    EXPECT_EQ(result, 255) << "the program quits";
    EXPECT_EQ(phase, kClosing) << "stopped at " << kPhaseNames[phase];
    EXPECT_TRUE(computerShown);
    EXPECT_TRUE(computerMoved);
    EXPECT_EQ(m_battles, 1);
    EXPECT_EQ(m_returns, 1);
    if (m_inComputersTurn) {
        EXPECT_GE(computerFrames, 5) << "the computer's turn came";
        EXPECT_LE(leftFrames, 1) << "frames of the battle after the retreat";
    }
    const std::vector<std::string>& seen = Tapper().seen;
    for (const char* node : {"CustPlrWnd", "MapBtlAttackWnd", "MapBattleWnd", "BattleMenu", "BattleResultsWnd"})
        EXPECT_NE(std::find(seen.begin(), seen.end(), node), seen.end()) << node;
    // The modal run ended, and the hide released the session and its hooks.
    EXPECT_FALSE(wnd->IsVisible());
    EXPECT_EQ(CGameSession::GetWorld(), nullptr);
    EXPECT_EQ(g_onPumpFrame, nullptr);
    EXPECT_EQ(g_onUIRequest, nullptr);
    EXPECT_EQ(CWindowMgr::ModalCount(), 0);
    QuitFlag = 0;
}

// A hot-seat game of two humans: one of them is beaten while the other plays; the end window
// goes and the map comes back as it was before it, at the same scale with its panels filled.
void MapWndPlay::EndOneOfTwoHumans()
{
    CMapWnd* wnd = StartPlay(2);
    ASSERT_NE(g_world, nullptr);
    ASSERT_EQ(CGameSession::CountHumanPlayers(), 2);
    struct Look {
        bool half = false;
        Point origin;
        Rect frame;
        std::vector<uint8_t> panels; // the province and top panels' pixels on the screen
    };
    auto look = [&] {
        Look l;
        CMapView* view = wnd->GetMapFrame();
        if (view == nullptr)
            return l;
        l.half = view->GetRenderer().IsHalfScale();
        l.origin = view->GetScrollOrigin();
        l.frame = view->GetWindowRect();
        const Surface& screen = g_display->GetScreenCanvas()->GetSurface();
        for (CWindow* panel : {static_cast<CWindow*>(wnd->GetMapInfoPanel()), static_cast<CWindow*>(wnd->GetMapTopPanel())}) {
            const Rect r = panel->ClientToScreen(panel->GetClientRect());
            for (int32_t y = r.GetTop(); y <= r.GetBottom(); ++y)
                for (int32_t x = r.GetLeft(); x <= r.GetRight(); ++x)
                    l.panels.push_back(*screen.At(x, y));
        }
        return l;
    };
    Look before, after;
    int32_t waited = 0, phase = 0;
    std::vector<std::string> seen;
    CFrameWatch script([&] {
        waited = HumanWaits() ? waited + 1 : 0;
        if (waited < 3 || phase == 1)
            return;
        if (phase == 0) {
            before = look();
            Shot("mapwnd-end-before");
            phase = 1;
            // The other human is beaten: a last word for him, the defeat window, then the map.
            CPlayer* out = nullptr;
            for (int32_t i = 0; i < g_world->GetPlayerCount(); ++i)
                if (g_world->GetPlayer(i)->human && g_world->GetPlayer(i) != GetCurrentPlayer())
                    out = g_world->GetPlayer(i);
            ASSERT_NE(out, nullptr);
            Tapper().Forget();
            InvokeDelegate(g_onGameEnd, uint8_t(0), out);
            phase = 2;
            waited = 0;
        } else if (phase == 2) {
            after = look();
            Shot("mapwnd-end-after");
            phase = 3;
            Play(TestSupport::Close());
        }
    });
    SetFrameLimit(3000);
    wnd->DoModal();
    QuitFlag = 0;
    static const char* const kPhaseNames[] = {"waiting for the turn", "ending the other human's game",
                                              "waiting for the map again", "closing"};
    ASSERT_EQ(phase, 3) << "stopped at " << kPhaseNames[phase];
    EXPECT_NE(std::find(Tapper().seen.begin(), Tapper().seen.end(), "DefeatWnd"), Tapper().seen.end());
    EXPECT_EQ(after.half, before.half) << "the scale of the map";
    EXPECT_EQ(after.frame, before.frame);
    EXPECT_EQ(after.origin, before.origin);
    EXPECT_TRUE(after.panels == before.panels) << "the panels";
}

// The map scrolled away from the hero, the end-turn question asked, the action key pressed
// under it: the map scrolls back to the hero beneath the question, carrying none of its
// pixels, and after Cancel the map is as a full repaint draws it. Every frame is held against
// a full repaint.
void MapWndPlay::EnterUnderTheEndTurnQuestion()
{
    const uint8_t confirmations = Prefs.Confirmations;
    Prefs.Confirmations = 1; // the end of a turn is asked
    CMapWnd* wnd = StartPlay();
    ASSERT_NE(g_world, nullptr);
    auto origin = [wnd] { return wnd->GetMapFrame() ? wnd->GetMapFrame()->GetScrollOrigin() : UnsetPoint; };
    enum Phase { kScroll, kAsk, kEnter, kCancel, kCancelled, kClosing };
    static const char* const kPhaseNames[] = {"scroll", "ask", "enter", "cancel", "cancelled", "closing"};
    Phase phase = kScroll;
    int32_t waited = 0;
    Point centred, scrolled = UnsetPoint, entered = UnsetPoint, cancelled = UnsetPoint;
    CMessageWnd* question = nullptr;
    std::string stale; // the first frame that differed from a full repaint
    CFrameWatch everyFrame([&] {
        const ::testing::AssertionResult same = SameAsFullRepaint();
        if (!same && stale.empty())
            stale = std::string(kPhaseNames[phase]) + ": " + same.message();
    });
    CFrameWatch script([&] {
        waited = phase == kScroll || phase == kCancelled ? (HumanWaits() ? waited + 1 : 0) : waited + 1;
        if (waited < 3)
            return;
        const int modal = CWindowMgr::ModalCount();
        auto* top = modal > 0 ? dynamic_cast<CMessageWnd*>(CWindowMgr::ModalAt(modal - 1)->window) : nullptr;
        switch (phase) {
        case kScroll:
            centred = origin();
            KeySignal.Fire(0x40A);
            KeySignal.Fire(0x408);
            break;
        case kAsk:
            scrolled = origin();
            Tapper().tap = false;
            TapWindow(FindChild(wnd->GetMapTopPanel(), "BtnTurn"));
            break;
        case kEnter:
            if (top == nullptr)
                return; // the question is still to come
            question = top;
            EXPECT_STREQ(top->GetText().c_str(), "End turn");
            KeySignal.Fire(0x40B);
            break;
        case kCancel:
            entered = origin();
            EXPECT_EQ(top, question) << "the question stays over the map";
            Shot("mapwnd-enter-under-question");
            TapWindow(question->GetCancelButton());
            break;
        case kCancelled:
            cancelled = origin();
            EXPECT_EQ(TurnNumber, 1u) << "Cancel keeps the turn";
            Shot("mapwnd-enter-cancelled");
            Play(TestSupport::Close());
            break;
        case kClosing: return;
        }
        phase = Phase(phase + 1);
        waited = 0;
    });
    SetFrameLimit(3000);
    wnd->DoModal();
    QuitFlag = 0;
    Prefs.Confirmations = confirmations;
    ASSERT_EQ(phase, kClosing) << "stopped at " << kPhaseNames[phase];
    EXPECT_NE(scrolled, centred) << "the keys did not scroll the map";
    EXPECT_EQ(entered, centred) << "the action key under the question centres the map on the hero";
    EXPECT_EQ(cancelled, centred);
    EXPECT_EQ(stale, "") << "a frame differed from a full repaint";
}

TEST_F(MapWndPlay, TheActionKeyUnderTheEndTurnQuestionScrollsTheMapAlone)
{
    for (auto [w, h] : {std::pair{240, 320}, std::pair{320, 240}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        ASSERT_NO_FATAL_FAILURE(AtSize(w, h));
        ASSERT_NO_FATAL_FAILURE(EnterUnderTheEndTurnQuestion());
    }
}

TEST_F(MapWndPlay, TheMapComesBackAfterAnEndWindow)
{
    for (auto [w, h] : {std::pair{240, 320}, std::pair{320, 240}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        ASSERT_NO_FATAL_FAILURE(AtSize(w, h));
        ASSERT_NO_FATAL_FAILURE(EndOneOfTwoHumans());
    }
}

// The same game with the battle played: the person starts, guards with every squad and
// retreats from the battle menu five frames into the computer's turn. Nothing is fought after
// the confirmation: the army on the map is half the army at the retreat, and the battle screen
// goes at once.
TEST_F(MapWndPlay, ARetreatInTheComputersTurnTakesHalfTheArmyAtTheRetreat)
{
    m_inComputersTurn = true;
    for (auto [w, h] : {std::pair{240, 320}, std::pair{320, 240}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        ASSERT_NO_FATAL_FAILURE(AtSize(w, h));
        ASSERT_NO_FATAL_FAILURE(PlayOneGame());
    }
}

TEST_F(MapWndPlay, APlayFromAStartedGame)
{
    for (auto [w, h] : {std::pair{240, 320}, std::pair{320, 240}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        ASSERT_NO_FATAL_FAILURE(AtSize(w, h));
        ASSERT_NO_FATAL_FAILURE(PlayOneGame());
    }
}

} // namespace
