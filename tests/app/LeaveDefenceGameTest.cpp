// A battle the computer brought, left by the person defending it: the whole program from the
// main menu's New game on the first mission, in portrait and in landscape. In the person's
// first turn the computer's army is made to stand next to the capital (a siege, the campaign
// army and the garrison defending) or next to an open province (the garrison alone); the
// person ends the turn, the computer attacks, the person defends on the battle screen, guards
// every squad, and leaves the battle from the battle menu in the computer's turn or in its own.
// The main menu must be up within two frames of the confirmation: once nothing showed and the
// battle's result waited, unseen, for a tap. The save written before the battle stays as it
// was, and a resume shows the game as that save holds it. Every frame is held against a full
// repaint. The shots stay in shots/leave-defence/ for people to look at.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/MainMenuWnd.h"
#include "app/NewGameWnd.h"
#include "battle/BattleCommandFlags.h"
#include "battle/BattleGlobals.h"
#include "battlescreen/MapBattleWnd.h"
#include "core/Core.h"
#include "core/Display.h"
#include "core/TaskMgr.h"
#include "dialogs/CustPlrWnd.h"
#include "dialogs/InvasionWnd.h"
#include "gamewidgets/MenuWnd.h"
#include "mapscreen/MapView.h"
#include "mapscreen/MapWnd.h"
#include "platform/headless/Headless.h"
#include "strategy/GameSession.h"
#include "strategy/HumanPlayerCtl.h"
#include "strategy/SessionHooks.h"
#include "tests/app/AppFixture.h"
#include "tests/support/ArmyCounts.h"
#include "tests/support/ui/NodeChild.h"
#include "tests/support/ui/QueuedTap.h"
#include "ui/RepaintCheck.h"
#include "ui/WindowMgr.h"
#include "widgets/CheckBox.h"
#include "widgets/MenuItemWnd.h"
#include "widgets/RichTextWnd.h"
#include "widgets/RichTextView.h"
#include "widgets/SimpleBtn.h"
#include "widgets/standard/MessageWnd.h"
#include "world/Map.h"
#include "world/Player.h"
#include "world/Province.h"
#include "world/SaveMgr.h"
#include "world/Squad.h"

namespace {

// The first mission's provinces the cases use.
constexpr int32_t kTarnford = 0;   // the person's capital, castled
constexpr int32_t kMillbrook = 1;  // the person's, open, next to the capital
constexpr int32_t kGreywater = 2;  // nobody's, next to Millbrook

struct Case {
    const char* name;
    int32_t target;        // the person's province the computer attacks
    int32_t from;          // where the computer's army is put, given to the computer
    int32_t strength;      // the computer's army, as many times 20/13/13/3 of its squads
    bool inComputersTurn;  // the battle is left in the computer's turn, else in the person's
};

// The battle left is settled from the forces: a small army loses at the castle, a large one
// takes it, and the person with it, which ends the game.
const Case kCases[] = {
    {"the capital, left in the computer's turn", kTarnford, kMillbrook, 3, true},
    {"an open province, left in the computer's turn", kMillbrook, kGreywater, 3, true},
    {"the capital, left in the person's turn", kTarnford, kMillbrook, 3, false},
    {"the capital falling to the forces, left in the computer's turn", kTarnford, kMillbrook, 30, true},
};

enum class Phase { kNewGame, kFirstTurn, kAttacked, kBattle, kMenuOpen, kAsked, kConfirmed, kResumed, kResumedShown, kDone };

// What the person had when the computer attacked: every province's owner, the person's
// garrisons and army. The battle and what the game settled from it changed them.
struct Held {
    std::vector<int32_t> owners; // player index, -1 for nobody
    std::vector<std::vector<int32_t>> garrisons;
    std::vector<int32_t> army;

    bool operator==(const Held&) const = default;
};

Held PersonsNow()
{
    Held held;
    const CPlayer* person = g_world->GetPlayer(0);
    for (int32_t v = 0; v < g_world->GetProvinceCount(); ++v) {
        const CProvince* p = g_world->GetProvince(v);
        held.owners.push_back(p->owner ? p->owner->id : -1);
        if (p->owner == person)
            held.garrisons.push_back(TestSupport::ArmyCounts(p->garrison));
    }
    held.army = TestSupport::ArmyCounts(person->army);
    return held;
}

struct Played {
    const Case* c = nullptr;
    std::string shape;
    Phase phase = Phase::kNewGame;
    CWindow* lastTop = nullptr; // only compared
    int settled = 0;            // frames the top window has stayed on top
    int computerFrames = 0;     // frames of the computer's battle turn seen
    int64_t confirmedAt = -1;   // the frame whose tap confirmed the leave
    int64_t menuAt = -1;        // the first frame that presented the main menu after it
    std::string defended;       // the province the defence question named
    std::string saveBefore;     // the slot's bytes when the battle came
    Held heldBefore;            // the person's as the attack found them
    Held resumed;               // the same in the game resumed after the leave
    std::vector<std::string> unexpected;
    std::string firstFault; // the first frame that presented what a full repaint does not draw
    int presents = 0;       // the presents checked
    bool gameOver = false;  // what the game settled after the leave ended it
};
Played g;

const TestSupport::TempDir* g_data = nullptr; // the data folder of the run

// The game's save (a new game takes the first slot in a fresh data folder).
std::string SlotBytes() { return g_data->Read(std::string(GetSaveSlotFileName(0).GetText()) + ".sav"); }

void Shoot(const std::string& name)
{
    std::filesystem::create_directories("shots/leave-defence");
    const std::string path = "shots/leave-defence/" + name + "-" + g.shape + ".png";
    EXPECT_TRUE(Plat::HeadlessWritePng(path.c_str())) << path;
}

void Stop(const std::string& why)
{
    g.unexpected.push_back(why);
    CoreRequestQuit();
}

void Tap(CWindow* w)
{
    if (w == nullptr)
        return Stop("nothing to tap");
    TestSupport::QueueTapAt(TestSupport::ScreenMiddle(*w));
}

// The per-frame check, right after each present.
void CheckPresent()
{
    ++g.presents;
    if (!g.firstFault.empty())
        return;
    const Rect r = CRepaintCheck::Run(false);
    if (r.IsSet())
        g.firstFault = "frame " + std::to_string(Plat::HeadlessFrames()) + ": differs from a full repaint in (" +
                       std::to_string(r.GetLeft()) + ", " + std::to_string(r.GetTop()) + ")-(" +
                       std::to_string(r.GetRight()) + ", " + std::to_string(r.GetBottom()) + ")";
}

CPlayer& Computer() { return *g_world->GetPlayer(1); }

// The person's turn on the map, nothing over it.
bool PersonWaits(CMapWnd& map)
{
    const CPlayer* player = GetCurrentPlayer();
    const CPlayerCtl* ctl = GetCurrentPlayerCtl();
    return player != nullptr && player->human && ctl != nullptr && ctl->IsTurnRunning() &&
           (g_sessionState[0] & CHumanPlayerCtl::kStateWaiting) != 0 && map.GetMapFrame() != nullptr;
}

// The computer's army, large, next to the target; the map told of every change.
void ReadyTheAttack()
{
    CProvince& from = *g_world->GetProvince(g.c->from);
    from.SetOwner(&Computer());
    for (int32_t k = 0; k < from.garrison.GetCount(); ++k)
        from.garrison.GetAt(k)->count = 0;
    const int32_t counts[] = {20, 13, 13, 3};
    for (int32_t k = 0; k < Computer().army.GetCount() && k < 4; ++k)
        Computer().army.GetAt(k)->count = counts[k] * g.c->strength;
    Computer().armyLocation = int16_t(g.c->from);
    InvokeDelegate(g_onProvinceChanged, uint8_t(g.c->from));
    CGameSession::RefreshPlayerPanels();
}

void OnMap(CMapWnd& map)
{
    if (g.phase == Phase::kFirstTurn && PersonWaits(map)) {
        ReadyTheAttack();
        Tap(TestSupport::FindChild(map.GetMapTopPanel(), "BtnTurn"));
        g.phase = Phase::kAttacked;
    }
}

// The resumed game in its first settled frame, before the computer's turn is played again.
void ShowResumed()
{
    Shoot("resumed");
    g.phase = Phase::kDone;
    CoreRequestQuit();
}

// The computer attacks: the battle is fought on the battle screen.
void OnDefence(CInvasionWnd& w)
{
    if (g.phase != Phase::kAttacked)
        return Stop("a defence question out of turn");
    g.defended = w.GetProvince() ? w.GetProvince()->GetText().c_str() : "";
    g.saveBefore = SlotBytes();
    g.heldBefore = PersonsNow();
    if (w.GetQuick() && w.GetQuick()->IsChecked())
        return Tap(w.GetQuick());
    Shoot("defence");
    Tap(w.GetOk());
    g.phase = Phase::kBattle;
}

// Start, every squad guards, and the battle menu opens in the computer's turn (some frames
// into it) or at once in the person's.
void OnBattle(CMapBattleWnd& battle)
{
    if (g.phase != Phase::kBattle)
        return;
    auto tapCommand = [&](uint32_t bit) {
        CWindow* w = battle.GetCommandWidget(bit);
        if (w == nullptr || !w->IsVisible() || !w->IsEnabled())
            return false;
        Tap(w);
        return true;
    };
    if (g_battlePhase == kPhaseDeployment) {
        tapCommand(kBattleCmdStart);
        return;
    }
    if (!g_battleRoundsStarted)
        return;
    const bool personsTurn = g_battlePhase == kPhaseDefenderTurn && !g_attackerActive && !g_battleAnimWaiting;
    if (personsTurn && !g.c->inComputersTurn) {
        Shoot("persons-turn");
        if (tapCommand(kBattleCmdQuit))
            g.phase = Phase::kMenuOpen;
    } else if (personsTurn) {
        tapCommand(kBattleCmdGuard);
    } else if (g_battlePhase == kPhaseAttackerTurn && ++g.computerFrames >= 5) {
        Shoot("computers-turn");
        if (tapCommand(kBattleCmdQuit))
            g.phase = Phase::kMenuOpen;
    }
}

void OnBattleMenu(CMenuWnd& menu)
{
    if (g.phase != Phase::kMenuOpen)
        return Stop("the battle menu out of turn");
    for (int32_t i = 0; i < menu.GetItemCount(); ++i) {
        auto* item = dynamic_cast<CMenuItemWnd*>(menu.GetItem(i).window);
        if (item != nullptr && item->itemId == CMapBattleWnd::kItemEndBattle) {
            Tap(item);
            g.phase = Phase::kAsked;
            return;
        }
    }
    Stop("no Leave the battle in the battle menu");
}

void OnBox(CMessageWnd& box)
{
    const std::string text = box.GetView() ? box.GetView()->GetText().c_str() : "";
    if (g.phase == Phase::kAsked) {
        if (text.find("Leave the battle") == std::string::npos)
            return Stop("not the leave question: " + text);
        Shoot("leave-question");
        Tap(box.GetOkButton());
        g.phase = Phase::kConfirmed;
        return;
    }
    // The turn's greeting and the end-turn question.
    CWindow* ok = box.GetOkButton();
    Tap(ok != nullptr && ok->IsVisible() ? ok : &box);
}

void OnMainMenu(CMainMenuWnd& menu)
{
    if (g.phase == Phase::kNewGame) {
        Tap(menu.GetItem(0)); // New game
        g.phase = Phase::kFirstTurn;
        return;
    }
    if (g.phase != Phase::kConfirmed)
        return Stop("the main menu out of turn");
    Shoot("menu");
    g.gameOver = CGameSession::GetGameFinished() != 0;
    EXPECT_EQ(SlotBytes(), g.saveBefore) << "the save written before the battle";
    Tap(menu.GetItem(1)); // Resume game
    g.phase = Phase::kResumed;
}

// Every frame, after the present: the confirmation's frame and the menu's first, then the
// window on top, once settled and no tap is on its way, gets the player's answer.
class CDriver : public CTask {
public:
    void Update() override
    {
        if (g.phase == Phase::kConfirmed && g.confirmedAt < 0 && Plat::HeadlessPendingMessages() == 0)
            g.confirmedAt = Plat::HeadlessFrames();
        if (g.phase == Phase::kConfirmed && g.menuAt < 0 && TheGameApp->GetMainMenu()->IsShownChain())
            g.menuAt = Plat::HeadlessFrames();
        // The game as loaded, in the first frame the resumed map runs.
        if (g.phase == Phase::kResumed && g_world != nullptr && TheGameApp->GetMapWnd() != nullptr) {
            g.resumed = PersonsNow();
            g.phase = Phase::kResumedShown;
        }
        const int count = CWindowMgr::ModalCount();
        // The main menu runs in the program's own loop, not modally.
        CWindow* top = count > 0 ? CWindowMgr::ModalAt(count - 1)->window
                       : TheGameApp->GetMainMenu()->IsShownChain() ? TheGameApp->GetMainMenu()
                                                                   : nullptr;
        g.settled = top == g.lastTop ? g.settled + 1 : 0;
        g.lastTop = top;
        // A pressed button holds the stack's top while the pen is down, the map view while the
        // computer's army marches.
        if (g.settled < 2 || top == nullptr || Plat::HeadlessPendingMessages() > 0 ||
            top->GetInterface(kIdClickable) != nullptr || dynamic_cast<CMapView*>(top) != nullptr)
            return;
        if (g.phase == Phase::kResumedShown)
            ShowResumed();
        else if (auto* w = dynamic_cast<CMainMenuWnd*>(top))
            OnMainMenu(*w);
        else if (auto* w = dynamic_cast<CNewGameWnd*>(top))
            Tap(w->GetStart());
        else if (auto* w = dynamic_cast<CCustPlrWnd*>(top))
            Tap(w->GetStart());
        else if (auto* w = dynamic_cast<CMapWnd*>(top))
            OnMap(*w);
        else if (auto* w = dynamic_cast<CInvasionWnd*>(top))
            OnDefence(*w);
        else if (auto* w = dynamic_cast<CMapBattleWnd*>(top))
            OnBattle(*w);
        else if (auto* w = dynamic_cast<CMenuWnd*>(top))
            OnBattleMenu(*w);
        else if (auto* w = dynamic_cast<CMessageWnd*>(top))
            OnBox(*w);
        else
            return Stop(std::string("a window the player did not expect: ") + TestSupport::NodeName(top));
        g.settled = 0; // a tapped window may stay on top a while
    }
};

class LeaveDefenceGameTest : public AppTest::AppFixture {
protected:
    void TearDown() override
    {
        CDisplay::SetPresentWatch(nullptr);
        AppFixture::TearDown();
    }
};

} // namespace

TEST_F(LeaveDefenceGameTest, TheMainMenuFollowsTheConfirmationAndTheSaveStays)
{
    for (const Case& c : kCases)
        for (const auto& [width, height] : {std::pair{240, 320}, std::pair{320, 240}}) {
            const std::string shape = std::to_string(width) + "x" + std::to_string(height);
            SCOPED_TRACE(std::string(c.name) + ", " + shape);
            TearDown();
            SetUp();
            for (int32_t slot = 0; slot < CSaveMgr::kSlots; ++slot)
                std::filesystem::remove(data.File(std::string(GetSaveSlotFileName(slot).GetText()) + ".sav"));
            Plat::HeadlessSetScreen(width, height);
            ASSERT_TRUE(Start());
            Frames(2);
            g = Played();
            g.c = &c;
            g.shape = shape + "-" + std::to_string(&c - kCases);
            g_data = &data;
            CDisplay::SetPresentWatch(&CheckPresent);
            g.phase = Phase::kNewGame;
            {
                CDriver driver;
                // The game (and the resumed one) runs inside the frames that take the taps.
                EXPECT_TRUE(RunUntilQuit(6000));
            }
            CDisplay::SetPresentWatch(nullptr);
            EXPECT_EQ(g.unexpected, std::vector<std::string>{});
            EXPECT_EQ(g.phase, Phase::kDone);
            const char* const names[] = {"Tarnford", "Millbrook"};
            EXPECT_NE(g.defended.find(names[c.target]), std::string::npos) << g.defended;
            if (c.inComputersTurn) {
                EXPECT_GE(g.computerFrames, 5) << "the computer's turn came";
            }
            EXPECT_GE(g.confirmedAt, 0) << "the leave was not confirmed";
            EXPECT_GE(g.menuAt, 0) << "the main menu never came";
            if (g.confirmedAt >= 0 && g.menuAt >= 0) {
                EXPECT_LE(g.menuAt - g.confirmedAt, 2) << "frames from the confirmation to the main menu";
            }
            EXPECT_FALSE(g.saveBefore.empty());
            EXPECT_TRUE(g.resumed == g.heldBefore) << "the resumed game is not the one saved before the battle";
            EXPECT_EQ(g.gameOver, c.strength > 3) << "the settlement ended the game";
            EXPECT_GT(g.presents, 50) << "the frames checked";
            EXPECT_EQ(g.firstFault, "");
        }
}
