// People sharing one device: from the main menu's New game through the mission chooser to Four
// Banners with four human players (two rounds) and to Three Crowns with three (one round), each
// player's set-up, then rounds in which every player is greeted by his turn banner and ends his
// turn with the map's turn button. Every control is found in the window tree and tapped through
// the device's queue, as a player would, on both screen shapes.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <typeinfo>
#include <vector>

#include "app/GameApp.h"
#include "app/MainMenuWnd.h"
#include "app/NewGameWnd.h"
#include "app/PickSlotWnd.h"
#include "app/SelScenarioWnd.h"
#include "core/Core.h"
#include "core/TimerTask.h"
#include "dialogs/CustPlrWnd.h"
#include "dialogs/ReportWnd.h"
#include "mapscreen/MapWnd.h"
#include "platform/headless/Headless.h"
#include "strategy/GameSession.h"
#include "tests/app/AppFixture.h"
#include "tests/support/ui/NodeChild.h"
#include "tests/support/ui/QueuedTap.h"
#include "ui/Interface.h"
#include "ui/WindowMgr.h"
#include "widgets/MenuItemWnd.h"
#include "widgets/RichTextBtn.h"
#include "widgets/RichTextView.h"
#include "widgets/RichTextWnd.h"
#include "widgets/SimpleBtn.h"
#include "widgets/ValueScroller.h"
#include "widgets/standard/MessageWnd.h"
#include "world/Map.h"
#include "world/Player.h"

namespace {

// A hot-seat game: its mission, as many people as it has rulers, and the rounds played.
struct Game {
    const char* mission;
    int32_t humans;
    uint32_t rounds;
    std::vector<std::string> heroes; // the rulers in player order
};
const Game kGames[] = {
    {"Four Banners", 4, 2, {"Aldric", "Morwen", "Hrothgar", "Sigrun"}},
    {"Three Crowns", 3, 1, {"Aldric", "Morwen", "Hrothgar"}},
};
const Game* g_game = &kGames[0];

// A turn banner as it came up: whose turn the game was at, and what the box said.
struct Banner {
    uint32_t turn;
    int32_t player;
    std::string title;
    std::string text;
};

struct Seat {
    int ticks = 0;
    int humanTaps = 0;                    // taps on the player count's up arrow
    std::vector<std::string> setUps;      // the set-up windows' titles
    std::vector<Banner> banners;
    std::vector<std::string> turnEnds;    // "turn.player" of every turn button tap
    std::vector<std::string> unexpected;  // what stopped the game before its third round
    CWindow* lastTop = nullptr;           // only compared: a window is acted on once it settled
};
Seat g;

void Tap(CWindow* w) { TestSupport::QueueTapAt(TestSupport::ScreenMiddle(*w)); }

// For people to look at: the screen as it shows, named after the moment and the shape.
std::string g_shape;
std::string g_mission; // the mission's name without blanks
void Shoot(const std::string& name)
{
    std::filesystem::create_directories("shots");
    const std::string path = "shots/app-hotseat-" + g_mission + "-" + name + "-" + g_shape + ".png";
    EXPECT_TRUE(Plat::HeadlessWritePng(path.c_str())) << path;
}

void Stop(const std::string& why)
{
    g.unexpected.push_back(why);
    CoreRequestQuit();
}

void OnNewGame(CNewGameWnd& w)
{
    if (std::string(w.GetMissionName()->GetText().c_str()) != g_game->mission) {
        Tap(w.GetSelectMission());
        return;
    }
    CValueScroller* humans = w.GetHumansScroller();
    if (humans->GetValue() < g_game->humans) {
        CSimpleBtn* up = humans->GetInnerUp() ? humans->GetInnerUp() : humans->GetOuterUp();
        if (up == nullptr || ++g.humanTaps > 2 * g_game->humans)
            return Stop("the player count stops at " + std::to_string(humans->GetValue()));
        Tap(up);
        return;
    }
    Shoot("newgame");
    Tap(w.GetStart());
}

void OnChooser(CSelScenarioWnd& w)
{
    if (std::string(w.GetTitle()->GetText().c_str()) == g_game->mission) {
        Tap(w.GetOk());
        return;
    }
    for (int32_t i = 0; i < w.GetButtonCount(); ++i)
        if (w.GetButton(i)->IsVisible() && std::string(w.GetButton(i)->GetCaption().c_str()) == g_game->mission) {
            Tap(w.GetButton(i));
            return;
        }
    Tap(w.GetDown());
}

void OnBox(CMessageWnd& box)
{
    const std::string title = box.GetText().c_str();
    if (title.rfind("Player ", 0) == 0) {
        g.banners.push_back({TurnNumber, g_world ? g_world->GetCurrentPlayerIndex() : -1, title,
                             box.GetView() ? box.GetView()->GetText().c_str() : ""});
        if (g.banners.size() == g_game->rounds * uint32_t(g_game->humans))
            Shoot("banner");
        if (TurnNumber > g_game->rounds) {
            CoreRequestQuit();
            return;
        }
    }
    // Ok (Yes to the end-turn question), or a tap on a box without buttons.
    CTextBtn* ok = box.GetOkButton();
    Tap(ok && ok->IsVisible() ? static_cast<CWindow*>(ok) : &box);
}

void OnMap(CMapWnd& map)
{
    const CPlayer* player = GetCurrentPlayer();
    CWindow* turn = TestSupport::FindChild(map.GetMapTopPanel(), "BtnTurn");
    if (player == nullptr || !player->human || turn == nullptr || !turn->IsShownChain())
        return;
    g.turnEnds.push_back(std::to_string(TurnNumber) + "." + std::to_string(g_world->GetCurrentPlayerIndex()));
    Tap(turn);
}

// Every tick: the window on top of the modal stack, once it has stayed there a tick and no
// tap is on its way, gets the tap a player would give it.
void Drive(CTimerTask*)
{
    if (++g.ticks > 4000)
        return Stop("the game never reached its third round");
    const int count = CWindowMgr::ModalCount();
    CWindow* top = count > 0 ? CWindowMgr::ModalAt(count - 1)->window : nullptr;
    const bool settled = top == g.lastTop;
    g.lastTop = top;
    // A pressed button holds the stack's top while the pen is down.
    if (!settled || top == nullptr || Plat::HeadlessPendingMessages() > 0 || top->GetInterface(kIdClickable) != nullptr)
        return;
    if (auto* w = dynamic_cast<CNewGameWnd*>(top))
        OnNewGame(*w);
    else if (auto* w = dynamic_cast<CSelScenarioWnd*>(top))
        OnChooser(*w);
    else if (auto* w = dynamic_cast<CCustPlrWnd*>(top)) {
        g.setUps.push_back(w->GetText().c_str());
        if (g.setUps.size() == size_t(g_game->humans))
            Shoot("setup");
        Tap(w->GetStart());
    } else if (auto* w = dynamic_cast<CMessageWnd*>(top))
        OnBox(*w);
    else if (auto* w = dynamic_cast<CPickSlotWnd*>(top)) // the earlier shape's game is saved
        Tap(w->GetOk());
    else if (auto* w = dynamic_cast<CReportWnd*>(top))
        Tap(w->GetOk());
    else if (auto* w = dynamic_cast<CMapWnd*>(top))
        OnMap(*w);
    else
        Stop(std::string("a window the player did not expect: ") + typeid(*top).name());
    // A tapped window may stay on top a while: wait until it has gone or the tap is spent.
    g.lastTop = nullptr;
}

class HotSeatGameTest : public AppTest::AppFixture {};

} // namespace

TEST_F(HotSeatGameTest, FourPeopleOnFourBannersAndThreeOnThreeCrownsPlayRoundByRound)
{
    for (const Game& game : kGames)
        for (const auto& [width, height] : {std::pair{240, 320}, std::pair{320, 240}}) {
            SCOPED_TRACE(std::string(game.mission) + ", " + std::to_string(width) + "x" + std::to_string(height));
            TearDown();
            SetUp();
            Plat::HeadlessSetScreen(width, height);
            ASSERT_TRUE(Start());
            Frames(2);
            g = Seat();
            g_game = &game;
            g_shape = std::to_string(width) + "x" + std::to_string(height);
            g_mission = game.mission;
            g_mission.erase(std::remove(g_mission.begin(), g_mission.end(), ' '), g_mission.end());
            CTimerTask driver(100);
            BindFuncDelegate(driver.Handler, &Drive);
            CMenuItemWnd* newGame = nullptr;
            for (int i = 0; i < CMainMenuWnd::kItems; ++i)
                if (std::string(CMainMenuWnd::kItemNames[i]) == "Map")
                    newGame = TheGameApp->GetMainMenu()->GetItem(i);
            ASSERT_NE(newGame, nullptr);
            Tap(newGame);
            // The whole game runs inside the frame that takes the tap.
            EXPECT_TRUE(RunUntilQuit(20));
            driver.SetFrequency(0);

            EXPECT_EQ(g.unexpected, std::vector<std::string>{});
            std::vector<std::string> setUps;
            for (int32_t p = 0; p < game.humans; ++p)
                setUps.push_back("Player " + std::to_string(p + 1));
            EXPECT_EQ(g.setUps, setUps);
            // Turn by turn, player by player, each greeted by name before his turn ends.
            const size_t humans = size_t(game.humans);
            std::vector<std::string> expectedEnds;
            ASSERT_EQ(g.banners.size(), game.rounds * humans + 1);
            for (size_t i = 0; i < g.banners.size(); ++i) {
                const Banner& b = g.banners[i];
                const uint32_t turn = uint32_t(1 + i / humans);
                const int32_t player = int32_t(i % humans);
                SCOPED_TRACE(b.title + ": " + b.text);
                EXPECT_EQ(b.turn, turn);
                EXPECT_EQ(b.player, player);
                EXPECT_EQ(b.title, "Player " + std::to_string(player + 1));
                EXPECT_NE(b.text.find(game.heroes[size_t(player)]), std::string::npos);
                EXPECT_NE(b.text.find("Turn " + std::to_string(turn)), std::string::npos);
                if (turn <= game.rounds)
                    expectedEnds.push_back(std::to_string(turn) + "." + std::to_string(player));
            }
            EXPECT_EQ(g.turnEnds, expectedEnds);
        }
}
