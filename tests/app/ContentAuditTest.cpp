// The shipped content against the program's own lookups: the whole road from the main menu
// through a game, a second game with an attack fought on the battle screen, the resume
// chooser, a training battle and every menu screen, in both sizes, records each text key the
// locale lacks and each UI node asked for and not found. Both lists must end empty.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/MainMenuWnd.h"
#include "app/NewGameWnd.h"
#include "app/PickSlotWnd.h"
#include "battle/BattleCommandFlags.h"
#include "battle/BattleHumanSide.h"
#include "battle/BattleInput.h"
#include "battle/BattleRun.h"
#include "battle/BattleState.h"
#include "battle/BattleUiHooks.h"
#include "battlescreen/BattleTrainerWnd.h"
#include "battlescreen/MapBattleWnd.h"
#include "core/Core.h"
#include "core/PreferencesMgr.h"
#include "core/TimerTask.h"
#include "gamewidgets/MenuWnd.h"
#include "mapscreen/MapWnd.h"
#include "platform/headless/Headless.h"
#include "strategy/GameSession.h"
#include "strategy/PlayerCtl.h"
#include "strategy/SessionHooks.h"
#include "tests/app/AppFixture.h"
#include "ui/FrameWnd.h"
#include "ui/FullScreenWnd.h"
#include "ui/UIMgr.h"
#include "ui/UIReader.h"
#include "ui/WindowMgr.h"
#include "widgets/SimpleBtn.h"
#include "widgets/ValueScroller.h"
#include "widgets/standard/MessageWnd.h"
#include "world/Map.h"
#include "world/Player.h"
#include "world/Province.h"

namespace {

// Lookups that probe for something optional and have a fallback, by name.
const std::set<std::string> kOptionalKeys = {
    "Report", // the report's Messages node names its separators' skin folder through the text reader
};
// The last component of a path.
const std::set<std::string> kOptionalNodes = {
    "Hint_", "Help_",                      // a widget's hint and help texts are optional
    "SndShow_", "SndHide_", "SndClick_",   // a dialog without sounds is silent
    "SndMusic_",                           // a screen without music is silent
    "Label", "Icon",                       // a panel's extra static labels and icons
};

std::set<std::string> g_missingKeys;
std::set<std::string> g_missingNodes;

void OnMissingKey(const CString& key)
{
    if (!kOptionalKeys.count(key.GetText()))
        g_missingKeys.insert(key.GetText());
}

void OnMissingNode(const CString& current, const CString& path)
{
    const std::string p = path.GetText();
    if (kOptionalNodes.count(p.substr(p.rfind('/') + 1)))
        return;
    const std::string where = path.GetLength() > 0 && path[0] == '/' ? "" : std::string(current.GetText()) + " + ";
    g_missingNodes.insert(where + path.GetText());
}

// The player's script on the map screen, one step each time the map is on top and settled;
// after the last the program is closed.
enum Step { kGameInfo, kMapPrefs, kGamePrefs, kEndTurn, kAttack, kQuitGame };
constexpr int32_t kCmdGameInfo = 6, kCmdMapPrefs = 7, kCmdQuitGame = 9, kCmdGamePrefs = 20;

struct Driver {
    int ticks = 0;
    int mapTicks = 0;
    std::vector<Step> plan;
    size_t step = 0;
    std::vector<int32_t> choosers; // the modes of the slot choosers met
    bool seenBattle = false;
    int32_t menuCommand = 0;
    uint32_t firstTurn = 0;
    bool seenMap = false;
    bool pending = false; // a step for the actor's timer (a timer is not re-entered)
    bool acting = false;
    std::set<std::string> windows; // classes met over the menu or the map
};
Driver g;

void Close(CWindow* w, uint16_t result)
{
    w->SetModalResult(result);
    w->EndModal();
}

void OnMenu(CMapWnd* map, int32_t command)
{
    g.menuCommand = command;
    map->OnMenuCommand();
}

// The player's army is put in the free province beside the other player's Hollowmere (the
// first mission's) and attacks it with quick battles off: the battle is fought on the screen.
void Attack()
{
    CMap* world = CGameSession::GetWorld();
    CPlayer* me = GetCurrentPlayer();
    CPlayerCtl* ctl = GetCurrentPlayerCtl();
    CProvince* from = world != nullptr ? world->GetProvince(2) : nullptr;
    CProvince* target = world != nullptr ? world->GetProvince(3) : nullptr;
    if (me == nullptr || ctl == nullptr || from == nullptr || target == nullptr || target->owner == me) {
        ADD_FAILURE() << "the first mission's Greywater and Hollowmere";
        return;
    }
    from->SetOwner(me);
    me->armyLocation = from->index;
    ctl->ComputeMoveRange();
    Prefs.QuickBattles = 0;
    CGameSession::SelectProvinceIndex(target->index, 0);
    CGameSession::MapCommand(32);
}

void Act(CMapWnd* map)
{
    if (g.step >= g.plan.size()) {
        CoreRequestQuit();
        return;
    }
    switch (g.plan[g.step++]) {
    case kGameInfo: OnMenu(map, kCmdGameInfo); break;
    case kMapPrefs: OnMenu(map, kCmdMapPrefs); break;
    case kGamePrefs: OnMenu(map, kCmdGamePrefs); break;
    case kEndTurn: map->OnEndTurn(nullptr, Point(0, 0)); break;
    case kAttack: Attack(); break;
    case kQuitGame: OnMenu(map, kCmdQuitGame); break;
    }
}

CBattleHumanSide* ActiveHuman()
{
    CBattleSide* side = GetActiveSide();
    return side != nullptr && side->GetControllerKind() == kSideHuman ? static_cast<CBattleHumanSide*>(side) : nullptr;
}

// On the battle screen a human side's deployment is ended with Start, from a timer of its own
// (the battle runs on inside that command) ...
void StartWhenDeploying(CTimerTask*)
{
    const int count = CWindowMgr::ModalCount();
    CWindow* top = count > 0 ? CWindowMgr::ModalAt(count - 1)->window : nullptr;
    CBattleHumanSide* side = ActiveHuman();
    if (dynamic_cast<CMapBattleWnd*>(top) != nullptr && side != nullptr && side->stateKind == kStateDeploy)
        BattleCommand(kBattleCmdStart);
}

// ... and each of its turns handed to the computer, as the Auto button does.
void PlayAutomatically()
{
    g.seenBattle = true;
    g_battleCommandFlags.pressed |= kBattleCmdAuto;
    BattleCommand(kBattleCmdAuto);
}

// The step runs from a timer of its own, so that the driver answers the windows it opens.
void ActWhenAsked(CTimerTask*)
{
    CMapWnd* map = TheGameApp->GetMapWnd();
    if (!g.pending || map == nullptr)
        return;
    g.pending = false;
    g.acting = true;
    Act(map);
    g.acting = false;
}

// Every tick the top modal window is answered: questions yes, the map's menu with the
// command planned, every other window Ok.
void Drive(CTimerTask*)
{
    if (++g.ticks > 3000) {
        ADD_FAILURE() << "the road never ended";
        CoreRequestQuit();
        return;
    }
    const int count = CWindowMgr::ModalCount();
    CWindow* top = count > 0 ? CWindowMgr::ModalAt(count - 1)->window : nullptr;
    if (top == nullptr)
        return;
    g.windows.insert(typeid(*top).name());
    if (CMapWnd* map = TheGameApp->GetMapWnd(); map != nullptr && top == map) {
        if (!g.seenMap)
            g.firstTurn = TurnNumber;
        g.seenMap = true;
        if (++g.mapTicks % 5 == 0 && !g.acting)
            g.pending = true;
        return;
    }
    if (auto* menu = dynamic_cast<CMenuWnd*>(top)) {
        Close(menu, uint16_t(CMenuWnd::kDismissed + g.menuCommand));
        return;
    }
    if (auto* box = dynamic_cast<CMessageWnd*>(top)) {
        Close(box, box->GetMode() == 3 ? CFrameWnd::kResultYes : CFrameWnd::kResultOk);
        return;
    }
    if (auto* chooser = dynamic_cast<CPickSlotWnd*>(top)) {
        // The slot it opens on; its overwrite question is answered yes.
        g.choosers.push_back(chooser->GetMode());
        chooser->OnOk(chooser->GetOk(), Point());
        return;
    }
    if (auto* trainer = dynamic_cast<CBattleTrainerWnd*>(top)) {
        // Human attacker, computer defender.
        if (CValueScroller* defender = trainer->GetScroller(CBattleTrainerWnd::kDfdType))
            defender->SetValue(1, true, true);
        trainer->OnStart(nullptr, Point());
        return;
    }
    if (dynamic_cast<CMapBattleWnd*>(top) != nullptr)
        return; // fought by its own timer
    Close(top, CFrameWnd::kResultOk);
}

// The game's long work pumps frames of its own.
int32_t Pump()
{
    CoreFrame();
    return 0;
}

struct Size {
    int width, height;
};

class ContentAuditTest : public AppTest::AppFixture, public ::testing::WithParamInterface<Size> {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        g_missingKeys.clear();
        g_missingNodes.clear();
        CUIMgr::OnMissingKey = &OnMissingKey;
        CUIReader::OnMissingNode = &OnMissingNode;
    }
    void TearDown() override
    {
        m_fighter.reset();
        m_actor.reset();
        m_timer.reset();
        ReleaseDelegate(g_onPumpFrame);
        ReleaseDelegate(g_onHumanTurnBegins);
        CUIMgr::OnMissingKey = nullptr;
        CUIReader::OnMissingNode = nullptr;
        AppFixture::TearDown();
    }
    // One menu operation, its map screen following the plan.
    void Run(void (CGameApp::*operation)(), std::vector<Step> plan = {})
    {
        QuitFlag = 0;
        const std::set<std::string> seen = std::move(g.windows);
        g = Driver{};
        g.windows = seen;
        g.plan = std::move(plan);
        m_timer = std::make_unique<CTimerTask>(100);
        BindFuncDelegate(m_timer->Handler, &Drive);
        m_actor = std::make_unique<CTimerTask>(100);
        BindFuncDelegate(m_actor->Handler, &ActWhenAsked);
        m_fighter = std::make_unique<CTimerTask>(100);
        BindFuncDelegate(m_fighter->Handler, &StartWhenDeploying);
        BindFuncDelegate(g_onPumpFrame, &Pump);
        BindFuncDelegate(g_onHumanTurnBegins, &PlayAutomatically);
        (TheGameApp->*operation)();
        ReleaseDelegate(g_onHumanTurnBegins);
        ReleaseDelegate(g_onPumpFrame);
        m_fighter.reset();
        m_actor.reset();
        m_timer.reset();
    }
    void ExpectGameLeftForTheMenu()
    {
        EXPECT_TRUE(g.seenMap) << "the game ran inside the map screen";
        EXPECT_EQ(g.step, g.plan.size()) << "the map screen's script ran through";
        EXPECT_EQ(QuitFlag, 0) << "the game was left for the menu";
        EXPECT_TRUE(TheGameApp->GetMainMenu()->IsShownChain());
    }

    std::unique_ptr<CTimerTask> m_timer;
    std::unique_ptr<CTimerTask> m_actor;
    std::unique_ptr<CTimerTask> m_fighter;
};

} // namespace

TEST_P(ContentAuditTest, TheWholeRoadFindsEveryTextAndNode)
{
    Plat::HeadlessSetScreen(GetParam().width, GetParam().height);
    ASSERT_TRUE(Start());
    Frames(2);

    Run(&CGameApp::NewGame, {kGameInfo, kMapPrefs, kGamePrefs, kEndTurn, kEndTurn, kQuitGame});
    ExpectGameLeftForTheMenu();
    EXPECT_GE(TurnNumber, g.firstTurn + 2) << "two turns were ended";
    EXPECT_TRUE(g.choosers.empty());

    // A second game, in the next slot, with a battle on the battle screen.
    Run(&CGameApp::NewGame, {kAttack, kQuitGame});
    ExpectGameLeftForTheMenu();
    EXPECT_EQ(g.choosers, std::vector<int32_t>{CPickSlotWnd::kNewGame});
    EXPECT_TRUE(g.seenBattle) << "the attack was fought on the battle screen";

    Run(&CGameApp::ResumeGame, {kQuitGame});
    ExpectGameLeftForTheMenu();
    EXPECT_EQ(g.choosers, std::vector<int32_t>{CPickSlotWnd::kResume});

    Run(&CGameApp::TrainerBattle);
    EXPECT_TRUE(g.seenBattle) << "the training battle was fought";
    EXPECT_EQ(QuitFlag, 0);
    EXPECT_TRUE(TheGameApp->GetMainMenu()->IsShownChain());

    Run(&CGameApp::ShowHallOfFame);
    Run(&CGameApp::ShowPreferences);
    Run(&CGameApp::ShowCredits);
    Run(&CGameApp::ShowIntroHelp);
    EXPECT_EQ(QuitFlag, 0);

    std::string windows;
    for (const std::string& w : g.windows)
        windows += w + " ";
    SCOPED_TRACE("windows met: " + windows);
    for (const std::string& key : g_missingKeys)
        ADD_FAILURE() << "no text for the key \"" << key << "\"";
    for (const std::string& node : g_missingNodes)
        ADD_FAILURE() << "no UI node \"" << node << "\"";
}

INSTANTIATE_TEST_SUITE_P(BothSizes, ContentAuditTest, ::testing::Values(Size{240, 320}, Size{320, 240}),
                         [](const auto& info) { return std::to_string(info.param.width) + "x" + std::to_string(info.param.height); });
