// The shipped content against the program's own lookups: the whole road from the main menu
// through a game and every menu screen, in both sizes, records each text key the locale lacks
// and each UI node asked for and not found. Both lists must end empty.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "app/GameApp.h"
#include "app/MainMenuWnd.h"
#include "app/NewGameWnd.h"
#include "core/Core.h"
#include "core/TimerTask.h"
#include "gamewidgets/MenuWnd.h"
#include "mapscreen/MapWnd.h"
#include "platform/headless/Headless.h"
#include "strategy/GameSession.h"
#include "strategy/SessionHooks.h"
#include "tests/app/AppFixture.h"
#include "ui/FrameWnd.h"
#include "ui/FullScreenWnd.h"
#include "ui/UIMgr.h"
#include "ui/UIReader.h"
#include "ui/WindowMgr.h"
#include "widgets/standard/MessageWnd.h"

namespace {

// Lookups that probe for something optional and have a fallback, by name.
const std::set<std::string> kOptionalKeys = {
    "Report", // the report's Messages node names its separators' skin folder through the text reader
    "End turn", // message boxes translate their title again; these come composed or translated
    "Player 1",
};
// The last component of a path.
const std::set<std::string> kOptionalNodes = {
    "Hint_", "Help_",                      // a widget's hint and help texts are optional
    "SndShow_", "SndHide_", "SndClick_",   // a dialog without sounds is silent
    "SndMusic_",                           // a screen without music is silent
    "Label", "Icon",                       // a panel's extra static labels and icons
    "HorzLine1", "HorzLine2",              // the map info panel's rules: no picture drawn for them yet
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

// The player's script on the map screen, one step each time the map is on top and settled.
enum Step { kGameInfo, kMapPrefs, kGamePrefs, kEndTurn1, kEndTurn2, kQuitGame, kDone };
constexpr int32_t kCmdGameInfo = 6, kCmdMapPrefs = 7, kCmdQuitGame = 9, kCmdGamePrefs = 20;

struct Driver {
    int ticks = 0;
    int mapTicks = 0;
    int step = kGameInfo;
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

void Act(CMapWnd* map)
{
    switch (g.step++) {
    case kGameInfo: OnMenu(map, kCmdGameInfo); break;
    case kMapPrefs: OnMenu(map, kCmdMapPrefs); break;
    case kGamePrefs: OnMenu(map, kCmdGamePrefs); break;
    case kEndTurn1:
    case kEndTurn2: map->OnEndTurn(nullptr, Point(0, 0)); break;
    case kQuitGame: OnMenu(map, kCmdQuitGame); break;
    default: CoreRequestQuit(); break;
    }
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
        m_actor.reset();
        m_timer.reset();
        ReleaseDelegate(g_onPumpFrame);
        CUIMgr::OnMissingKey = nullptr;
        CUIReader::OnMissingNode = nullptr;
        AppFixture::TearDown();
    }
    void Run(void (CGameApp::*operation)())
    {
        QuitFlag = 0;
        const std::set<std::string> seen = std::move(g.windows);
        g = Driver{};
        g.windows = seen;
        m_timer = std::make_unique<CTimerTask>(100);
        BindFuncDelegate(m_timer->Handler, &Drive);
        m_actor = std::make_unique<CTimerTask>(100);
        BindFuncDelegate(m_actor->Handler, &ActWhenAsked);
        BindFuncDelegate(g_onPumpFrame, &Pump);
        (TheGameApp->*operation)();
        ReleaseDelegate(g_onPumpFrame);
        m_actor.reset();
        m_timer.reset();
    }

    std::unique_ptr<CTimerTask> m_timer;
    std::unique_ptr<CTimerTask> m_actor;
};

} // namespace

TEST_P(ContentAuditTest, TheWholeRoadFindsEveryTextAndNode)
{
    Plat::HeadlessSetScreen(GetParam().width, GetParam().height);
    ASSERT_TRUE(Start());
    Frames(2);

    Run(&CGameApp::NewGame);
    EXPECT_TRUE(g.seenMap) << "the game ran inside the map screen";
    EXPECT_EQ(g.step, kDone) << "the map screen's script ran through";
    EXPECT_GE(TurnNumber, g.firstTurn + 2) << "two turns were ended";
    EXPECT_EQ(QuitFlag, 0) << "the game was left for the menu";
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
