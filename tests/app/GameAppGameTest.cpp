// A game from the application object: which save slot a new or resumed game takes and when
// the player is asked, the box before a slot that cannot be loaded, and the way back to the
// main menu (or, once quitting, to nothing).

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/GameApp.h"
#include "app/MainMenuWnd.h"
#include "app/NewGameWnd.h"
#include "app/PageWnd.h"
#include "app/PickSlotWnd.h"
#include "core/Core.h"
#include "core/Sound.h"
#include "core/TimerTask.h"
#include "dialogs/GamePrefsWnd.h"
#include "dialogs/HallOfFameWnd.h"
#include "mapscreen/MapWnd.h"
#include "platform/Platform.h"
#include "platform/headless/Headless.h"
#include "strategy/GameSession.h"
#include "strategy/SessionHooks.h"
#include "tests/app/AppFixture.h"
#include "tests/support/Paths.h"
#include "tests/support/ui/QueuedTap.h"
#include "tests/ui/UIData.h"
#include "tools/UICompiler.h"
#include "ui/AnimItem.h"
#include "ui/FrameWnd.h"
#include "ui/FullScreenWnd.h"
#include "ui/UIMgr.h"
#include "ui/UIReader.h"
#include "ui/UISound.h"
#include "ui/WindowMgr.h"
#include "widgets/MenuItemWnd.h"
#include "widgets/RichTextView.h"
#include "widgets/SimpleBtn.h"
#include "widgets/ValueScroller.h"
#include "widgets/standard/MessageWnd.h"
#include "world/SaveMgr.h"

namespace {

using ChooserStep = std::function<void(CPickSlotWnd&)>;

// What the windows over the menu met while an operation ran, and how they are answered.
struct Driver {
    int ticks = 0;
    int busy = 0;            // ticks left for a queued tap to arrive
    int mapFrames = 0;
    int quitAtMapFrame = 30; // the program is closed after this many frames of a game (0: never)
    bool quitAtBox = false;
    uint16_t newGameAnswer = CFrameWnd::kResultOk;
    std::vector<ChooserStep> chooserSteps; // one per time the chooser is met on top
    std::vector<int32_t> chooserModes;     // of each chooser opened
    std::vector<int32_t> chooserFirstSlots;
    std::vector<std::string> boxes; // titles of the message boxes met
    std::vector<std::string> others; // classes of the other windows met
    bool quitAtOther = false;
    CWindow* lastChooser = nullptr; // only compared
    bool seenMap = false;
    bool seenResumed = false;
    int turnsToPlay = 0; // turns ended on the map screen, then the program is closed
    int64_t firstTurn = -1;
};
Driver g;

void SeeGameFrame()
{
    if (CMapWnd* map = TheGameApp->GetMapWnd()) {
        g.seenMap = true;
        g.seenResumed = map->IsResumed();
    }
    if (++g.mapFrames == g.quitAtMapFrame)
        CoreRequestQuit();
}

// The game's long work pumps frames of its own.
int32_t PumpAndCount()
{
    SeeGameFrame();
    CoreFrame();
    return 0;
}

// A driver that plays on ends the turn from a timer of its own (so that the driver answers
// the question) while the map screen is on top, as its button would.
void EndTurns(CTimerTask*)
{
    CMapWnd* map = TheGameApp->GetMapWnd();
    const int count = CWindowMgr::ModalCount();
    if (g.turnsToPlay == 0 || map == nullptr || count == 0 || CWindowMgr::ModalAt(count - 1)->window != map)
        return;
    if (g.firstTurn < 0)
        g.firstTurn = TurnNumber;
    if (TurnNumber >= g.firstTurn + g.turnsToPlay)
        CoreRequestQuit();
    else
        map->OnEndTurn(nullptr, Point(0, 0));
}

// A tap in the middle of a window, through the device's queue (a message a frame).
void QueueTap(CWindow* w)
{
    TestSupport::QueueTapAt(TestSupport::ScreenMiddle(*w));
    g.busy = 3;
}

void Close(CWindow* w, uint16_t result)
{
    w->SetModalResult(result);
    w->EndModal();
}

// Every tick: the top modal window is answered, the map screen's frames are counted, and a
// run that never ends is stopped.
void Drive(CTimerTask*)
{
    if (++g.ticks > 2000) {
        ADD_FAILURE() << "the operation never ended";
        CoreRequestQuit();
        return;
    }
    const int count = CWindowMgr::ModalCount();
    CWindow* top = count > 0 ? CWindowMgr::ModalAt(count - 1)->window : nullptr;
    if (top == nullptr)
        return;
    if (top == TheGameApp->GetMapWnd()) {
        SeeGameFrame();
        return;
    }
    if (g.busy > 0) {
        --g.busy;
        return;
    }
    if (auto* box = dynamic_cast<CMessageWnd*>(top)) {
        g.boxes.push_back(box->GetText().c_str());
        if (g.quitAtBox)
            CoreRequestQuit();
        else
            Close(box, box->GetMode() == 3 ? CFrameWnd::kResultYes : CFrameWnd::kResultOk);
        return;
    }
    if (auto* chooser = dynamic_cast<CPickSlotWnd*>(top)) {
        if (chooser != g.lastChooser) {
            g.lastChooser = chooser;
            g.chooserModes.push_back(chooser->GetMode());
            g.chooserFirstSlots.push_back(chooser->ShownSlot());
        }
        if (g.chooserSteps.empty()) {
            ADD_FAILURE() << "an unexpected chooser";
            QueueTap(chooser->GetCancel());
            return;
        }
        const ChooserStep step = g.chooserSteps.front();
        g.chooserSteps.erase(g.chooserSteps.begin());
        step(*chooser);
        return;
    }
    if (dynamic_cast<CNewGameWnd*>(top)) {
        Close(top, g.newGameAnswer);
        return;
    }
    // The players' set-up windows at a new game's start, and the menu's other screens.
    g.others.push_back(typeid(*top).name());
    if (g.quitAtOther)
        CoreRequestQuit();
    else
        Close(top, CFrameWnd::kResultOk);
}

// Chooser steps: the value shown, then a button.
ChooserStep TakeValue(int32_t value)
{
    return [value](CPickSlotWnd& w) {
        w.GetScroller()->SetValue(value, true, true);
        QueueTap(w.GetOk());
    };
}
ChooserStep DeleteValue(int32_t value)
{
    return [value](CPickSlotWnd& w) {
        w.GetScroller()->SetValue(value, true, true);
        QueueTap(w.GetDelete());
    };
}
ChooserStep Cancel()
{
    return [](CPickSlotWnd& w) { QueueTap(w.GetCancel()); };
}

class GameAppGameTest : public AppTest::AppFixture {
protected:
    // The shipped main screen has no wallpaper animation: one is added, so that pausing and
    // resuming the animations shows.
    void SetUp() override
    {
        AppFixture::SetUp();
        ASSERT_TRUE(TestSupport::WritePack(data, "zanim.pak",
                                           {{"Skin/Main/animation001.ani", UITest::Anim(2, 4, 3, 100, 0)}}));
    }
    void TearDown() override
    {
        m_player.reset();
        m_timer.reset();
        ReleaseDelegate(g_onPumpFrame);
        AppFixture::TearDown();
    }
    bool StartApp()
    {
        if (!Start())
            return false;
        Frames(2);
        if (TheGameApp->GetMainScreen()->GetAnimationCount() != 1)
            return false;
        // The shipped main screen is silent: it gets a looping tune, so that stopping and
        // starting it shows.
        CUISound* music = TheGameApp->GetMainScreen()->GetMusic();
        if (!music || !music->CSound::Load(CString("/Sounds/click")))
            return false;
        music->SetLooping(true);
        return music->Play();
    }
    // One menu operation with the driver answering its windows; the menu comes up first
    // (after a quit nothing showed it again).
    void Run(void (CGameApp::*operation)(), Driver driver = {})
    {
        QuitFlag = 0;
        g = std::move(driver);
        ShowMenu();
        BindFuncDelegate(g_onPumpFrame, &PumpAndCount);
        m_timer = std::make_unique<CTimerTask>(100);
        BindFuncDelegate(m_timer->Handler, &Drive);
        m_player = std::make_unique<CTimerTask>(500);
        BindFuncDelegate(m_player->Handler, &EndTurns);
        (TheGameApp->*operation)();
        m_player.reset();
        m_timer.reset();
        ReleaseDelegate(g_onPumpFrame);
        EXPECT_TRUE(g.chooserSteps.empty()) << "the chooser was not met as often as planned";
    }
    // The menu as the start-up leaves it.
    static void ShowMenu()
    {
        // Leaving a game hides the screen window too.
        if (CWindow* root = CWindowMgr::GetScreenWnd(); !root->IsVisible())
            root->Show(true, true);
        CFullScreenWnd* screen = TheGameApp->GetMainScreen();
        if (!screen->IsVisible())
            screen->Show(true, true);
        if (!TheGameApp->GetMainMenu()->IsVisible())
            TheGameApp->GetMainMenu()->Show(true, true);
        screen->StartAnimations();
        if (screen->GetMusic() && !screen->GetMusic()->IsPlaying())
            screen->PlayMusic(true);
    }
    void NewGame(Driver driver = {}) { Run(&CGameApp::NewGame, std::move(driver)); }
    void Resume(Driver driver = {}) { Run(&CGameApp::ResumeGame, std::move(driver)); }

    std::string SlotFile(int32_t slot) const { return std::string(GetSaveSlotFileName(slot).GetText()) + ".sav"; }
    bool HasSlotFile(int32_t slot) const { return Plat::FileExists(data.File(SlotFile(slot)).c_str()); }
    // The menu as it stands after an operation: shown, its wallpaper moving, its music on.
    static void ExpectMenuBack()
    {
        CFullScreenWnd* screen = TheGameApp->GetMainScreen();
        EXPECT_EQ(QuitFlag, 0);
        EXPECT_TRUE(TheGameApp->GetMainMenu()->IsShownChain());
        for (int32_t i = 0; i < screen->GetAnimationCount(); ++i) {
            const CAnimItem* anim = screen->GetAnimation(i);
            EXPECT_TRUE(anim->IsRunning() && !anim->GetTimer()->IsPaused()) << i;
        }
        EXPECT_TRUE(screen->GetMusic()->IsPlaying());
        EXPECT_EQ(CSaveMgr::GetSelectedSlot(), -1);
        EXPECT_EQ(TheGameApp->GetMapWnd(), nullptr);
    }
    // Quitting inside a game or a window: nothing came back.
    static void ExpectNothingShown()
    {
        EXPECT_EQ(QuitFlag, 1);
        EXPECT_FALSE(TheGameApp->GetMainMenu()->IsVisible());
        EXPECT_EQ(TheGameApp->GetMapWnd(), nullptr);
        EXPECT_EQ(CGameSession::GetWorld(), nullptr);
        EXPECT_EQ(CSaveMgr::GetSelectedSlot(), -1);
    }
    // A first game, whose save lands in slot 0, copied into the other slots named.
    void SaveGames(std::initializer_list<int32_t> copies)
    {
        NewGame();
        ASSERT_EQ(CSaveMgr::ProbeSlot(0), kSlotValid);
        for (int32_t slot : copies)
            data.Write(SlotFile(slot), data.Read(SlotFile(0)));
        ShowMenu();
        QuitFlag = 0;
    }
    static Driver Choosing(std::vector<ChooserStep> steps)
    {
        Driver d;
        d.chooserSteps = std::move(steps);
        return d;
    }

    // The shipped UI description with one node renamed, in place of the loaded one.
    void RenameNode(const std::string& from, const std::string& to)
    {
        std::ifstream in(TestSupport::SourceDir() + "/content/base/UI/240x320.ui", std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t at = text.find("\t" + from + "(");
        ASSERT_NE(at, std::string::npos);
        text.replace(at + 1, from.size(), to);
        std::string error;
        ASSERT_TRUE(UICompiler::Compile(text, "240x320.ui", m_ui, error)) << error;
        ASSERT_TRUE(UIReader.LoadData(reinterpret_cast<const uint8_t*>(m_ui.pool.data()), uint16_t(m_ui.pool.size()),
                                      reinterpret_cast<const uint8_t*>(m_ui.table.data()),
                                      uint16_t(m_ui.table.size())));
    }

    std::unique_ptr<CTimerTask> m_timer;
    std::unique_ptr<CTimerTask> m_player;
    UICompiler::Output m_ui; // what the reader reads after RenameNode
};

} // namespace

// No save: slot 0 without the chooser. One save: resumed without it. Two: the chooser, in
// either road, and the game of the slot picked.
TEST_F(GameAppGameTest, TheChooserAppearsOnlyWhenThereIsAChoice)
{
    ASSERT_TRUE(StartApp());
    NewGame();
    EXPECT_TRUE(g.seenMap) << "the game ran inside the map screen";
    EXPECT_TRUE(g.chooserModes.empty());
    EXPECT_EQ(CSaveMgr::ProbeSlot(0), kSlotValid) << "saved as it was left";
    ExpectNothingShown();
    EXPECT_FALSE(TheGameApp->GetMainScreen()->IsVisible());
    const uint32_t turn = TurnNumber;

    Resume();
    EXPECT_TRUE(g.seenResumed);
    EXPECT_TRUE(g.chooserModes.empty());
    EXPECT_EQ(TurnNumber, turn) << "the same turn goes on";
    ExpectNothingShown();

    // A new game with one save: the chooser on the first empty slot, taken.
    NewGame(Choosing({TakeValue(2)}));
    EXPECT_EQ(g.chooserModes, std::vector<int32_t>{CPickSlotWnd::kNewGame});
    EXPECT_EQ(g.chooserFirstSlots, std::vector<int32_t>{1});
    EXPECT_TRUE(g.seenMap);
    for (const std::string& title : g.boxes)
        EXPECT_NE(title, CUIMgr::Translate("OverwriteSlotT").c_str()) << "an empty slot is taken without a question";
    EXPECT_EQ(CSaveMgr::ProbeSlot(1), kSlotValid);

    // Two saves: the resume chooser.
    Resume(Choosing({TakeValue(2)}));
    EXPECT_EQ(g.chooserModes, std::vector<int32_t>{CPickSlotWnd::kResume});
    EXPECT_TRUE(g.seenResumed);
    ExpectNothingShown();
}

// Backing out of the new-game window or either chooser: the menu as it was, no file touched.
TEST_F(GameAppGameTest, BackingOutBringsTheMenuBackAsItWas)
{
    ASSERT_TRUE(StartApp());
    Driver cancelled;
    cancelled.newGameAnswer = CFrameWnd::kResultCancel;
    NewGame(cancelled);
    ExpectMenuBack();
    EXPECT_FALSE(HasSlotFile(0));

    SaveGames({4});
    const std::string saved = data.Read(SlotFile(0));
    NewGame(Choosing({Cancel()}));
    EXPECT_FALSE(g.seenMap);
    ExpectMenuBack();
    Resume(Choosing({Cancel()}));
    EXPECT_FALSE(g.seenMap);
    ExpectMenuBack();
    EXPECT_EQ(g.chooserModes, std::vector<int32_t>{CPickSlotWnd::kResume});
    EXPECT_EQ(data.Read(SlotFile(0)), saved);
    EXPECT_EQ(data.Read(SlotFile(4)), saved);
    for (int32_t slot : {1, 2, 3, 5, 6, 7, 8})
        EXPECT_FALSE(HasSlotFile(slot)) << slot;
}

// Options naming no mission: nothing to play, so no slot is taken and nothing written.
TEST_F(GameAppGameTest, ANewGameWithoutAMissionBringsTheMenuBack)
{
    ASSERT_TRUE(StartApp());
    g = Driver{};
    TheGameApp->GetMainMenu()->Show(false, true);
    TheGameApp->GetMainScreen()->StopAnimations();
    NewGameOptions none;
    none.scenario = 99;
    none.humans = 1;
    TheGameApp->PlayNewGame(none);
    EXPECT_FALSE(g.seenMap);
    ExpectMenuBack();
    for (int32_t slot = 0; slot < CSaveMgr::kSlots; ++slot)
        EXPECT_FALSE(HasSlotFile(slot)) << slot;
}

// Loadable: an empty slot or a valid save; not without a slot (which probes as unreadable),
// nor a damaged or an unreadable one.
TEST_F(GameAppGameTest, WhichSelectedSlotsAreLoadable)
{
    ASSERT_TRUE(StartApp());
    SaveGames({});
    std::string damaged = data.Read(SlotFile(0));
    damaged.back() ^= 1;
    data.Write(SlotFile(2), damaged);
    // Past 2 GiB a file's size is unknown: a read error.
    data.Write(SlotFile(3), std::string("\x09\x00", 2));
    std::filesystem::resize_file(data.File(SlotFile(3)), std::uintmax_t(3) << 30); // sparse
    EXPECT_FALSE(TheGameApp->IsCurrentSlotLoadable());
    const struct {
        int32_t slot, state;
        bool loadable;
    } cases[] = {{0, kSlotValid, true}, {1, kSlotEmpty, true}, {2, kSlotDamaged, false}, {3, kSlotUnreadable, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        ASSERT_TRUE(CSaveMgr::SelectSlot(c.slot));
        EXPECT_EQ(CSaveMgr::GetSelectedState(), c.state);
        EXPECT_EQ(TheGameApp->IsCurrentSlotLoadable(), c.loadable);
    }
    CSaveMgr::DeselectSlot();
    EXPECT_EQ(CSaveMgr::ProbeSlot(-1), kSlotUnreadable);
    std::filesystem::remove(data.File(SlotFile(3)));
}

// A save that goes bad while the chooser is open: the box, then the load is tried and fails
// on its own; the file stays.
TEST_F(GameAppGameTest, AnInvalidSlotIsReportedAndTheLoadStillTried)
{
    ASSERT_TRUE(StartApp());
    SaveGames({5});
    std::string damaged = data.Read(SlotFile(5));
    damaged.back() ^= 1;
    // Taken, then damaged before the chooser's run returns (the chooser looks again at Ok).
    Resume(Choosing({[&](CPickSlotWnd& w) {
        w.GetScroller()->SetValue(2, true, true);
        w.OnOk(w.GetOk(), Point());
        data.Write(SlotFile(5), damaged);
    }}));
    EXPECT_EQ(g.boxes, (std::vector<std::string>{CUIMgr::Translate("InvalidSlotT").c_str(),
                                                 CUIMgr::Translate("LoadFailT").c_str()}));
    EXPECT_FALSE(g.seenMap);
    ExpectMenuBack();
    EXPECT_EQ(data.Read(SlotFile(5)), damaged);

    // Quitting at the box: nothing more is shown.
    data.Write(SlotFile(5), data.Read(SlotFile(0)));
    Driver quitting = Choosing({[&](CPickSlotWnd& w) {
        w.GetScroller()->SetValue(2, true, true);
        w.OnOk(w.GetOk(), Point());
        data.Write(SlotFile(5), damaged);
    }});
    quitting.quitAtBox = true;
    Resume(std::move(quitting));
    EXPECT_EQ(g.boxes, std::vector<std::string>{CUIMgr::Translate("InvalidSlotT").c_str()});
    ExpectNothingShown();
}

// Resuming follows the saves: deleting in the chooser leaves the others; the last one gone
// ends the chooser, and the menu's Resume follows.
TEST_F(GameAppGameTest, ResumeFollowsSavesAndDeletions)
{
    ASSERT_TRUE(StartApp());
    CMenuItemWnd* resume = TheGameApp->GetMainMenu()->GetItem(1); // "ResumeGame"
    EXPECT_FALSE(resume->IsEnabled());
    Resume();
    ExpectMenuBack();
    EXPECT_TRUE(g.chooserModes.empty());

    SaveGames({3, 6});
    EXPECT_TRUE(resume->IsEnabled());
    // Three saves; the middle one deleted, then backed out.
    Resume(Choosing({DeleteValue(2), Cancel()}));
    EXPECT_EQ(g.boxes, std::vector<std::string>{CUIMgr::Translate("DeleteSlotT").c_str()});
    EXPECT_FALSE(HasSlotFile(3));
    EXPECT_TRUE(HasSlotFile(0));
    EXPECT_TRUE(HasSlotFile(6));
    ExpectMenuBack();
    EXPECT_TRUE(resume->IsEnabled());

    // Two left: both deleted; the chooser says so and closes.
    Resume(Choosing({DeleteValue(1), DeleteValue(1)}));
    EXPECT_EQ(g.boxes.back(), CUIMgr::Translate("NoSavedGamesT").c_str());
    EXPECT_EQ(CSaveMgr::GetValidCount(), 0);
    EXPECT_FALSE(g.seenMap);
    ExpectMenuBack();
    EXPECT_FALSE(resume->IsEnabled());
}

// Quitting while the chooser asks before overwriting: no game starts, the save stays and
// nothing is shown again.
TEST_F(GameAppGameTest, QuittingInTheChooserStartsNoGame)
{
    ASSERT_TRUE(StartApp());
    SaveGames({});
    ShowMenu();
    const std::string saved = data.Read(SlotFile(0));
    Driver d = Choosing({TakeValue(1)});
    d.quitAtBox = true;
    NewGame(std::move(d));
    EXPECT_EQ(g.boxes, std::vector<std::string>{CUIMgr::Translate("OverwriteSlotT").c_str()});
    EXPECT_FALSE(g.seenMap);
    EXPECT_TRUE(TheGameApp->GetMainScreen()->GetMusic()->IsPlaying()) << "a game's map screen was built";
    ExpectNothingShown();
    EXPECT_EQ(data.Read(SlotFile(0)), saved);
}

// The menu's screens without a game: each is the window it should be, the menu comes back as
// it was, and quitting inside one shows nothing again.
TEST_F(GameAppGameTest, TheOtherScreensComeAndGoUnderTheSameRules)
{
    ASSERT_TRUE(StartApp());
    const struct {
        void (CGameApp::*operation)();
        const char* window;
        bool hidesScreen;
    } cases[] = {
        {&CGameApp::ShowCredits, typeid(CPageWnd).name(), true},
        {&CGameApp::ShowIntroHelp, typeid(CPageWnd).name(), true},
        {&CGameApp::ShowHallOfFame, typeid(CHallOfFameWnd).name(), false},
        {&CGameApp::ShowPreferences, typeid(CGamePrefsWnd).name(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        Run(c.operation);
        EXPECT_EQ(g.others, std::vector<std::string>{c.window});
        ExpectMenuBack();
        EXPECT_TRUE(TheGameApp->GetMainScreen()->IsVisible());

        Driver quitting;
        quitting.quitAtOther = true;
        Run(c.operation, quitting);
        EXPECT_EQ(g.others.size(), 1u);
        EXPECT_EQ(QuitFlag, 1);
        EXPECT_FALSE(TheGameApp->GetMainMenu()->IsVisible());
        EXPECT_EQ(TheGameApp->GetMainScreen()->IsVisible(), !c.hidesScreen);
    }
}

// Without the chooser's UI node there is no slot to pick between saves: either road brings
// the menu back, and no save is touched.
TEST_F(GameAppGameTest, WithoutTheChoosersNodeTheMenuComesBack)
{
    ASSERT_TRUE(StartApp());
    SaveGames({4});
    const std::string saved = data.Read(SlotFile(0));
    RenameNode("PickSlotWnd", "PickSlotGone");
    NewGame();
    EXPECT_FALSE(g.seenMap);
    ExpectMenuBack();
    Resume();
    EXPECT_FALSE(g.seenMap);
    ExpectMenuBack();
    EXPECT_TRUE(g.chooserModes.empty());
    EXPECT_EQ(data.Read(SlotFile(0)), saved);
    EXPECT_EQ(data.Read(SlotFile(4)), saved);
    for (int32_t slot : {1, 2, 3, 5, 6, 7, 8})
        EXPECT_FALSE(HasSlotFile(slot)) << slot;
}

// A cut save and one of a mission other than the shipped one: the chooser calls both invalid,
// resuming never takes them, and they stay as they were.
TEST_F(GameAppGameTest, CutOrForeignSavesAreInvalidAndNeverResumed)
{
    ASSERT_TRUE(StartApp());
    SaveGames({});
    const std::string saved = data.Read(SlotFile(0));
    const std::string cut = saved.substr(0, saved.size() / 2);
    std::string foreign = saved;
    foreign[2 + 4] ^= 0x5A; // the body's mission id, its check byte mended
    SetSaveIntegrity(reinterpret_cast<uint8_t*>(foreign.data()) + 2, uint32_t(foreign.size() - 2));
    data.Write(SlotFile(1), cut);
    data.Write(SlotFile(2), foreign);

    std::vector<std::string> infos;
    NewGame(Choosing({[&](CPickSlotWnd& w) {
        for (int32_t value : {2, 3}) {
            w.GetScroller()->SetValue(value, true, true);
            infos.push_back(w.GetSlotInfo()->GetText().c_str());
        }
        QueueTap(w.GetCancel());
    }}));
    const std::string invalid = CUIMgr::Translate("SlotInvalid").c_str();
    EXPECT_EQ(infos, (std::vector<std::string>{invalid, invalid}));
    ExpectMenuBack();

    // One loadable save among them: resumed without a chooser.
    Resume();
    EXPECT_TRUE(g.seenResumed);
    EXPECT_TRUE(g.chooserModes.empty());
    ExpectNothingShown();
    // None loadable: nothing is resumed.
    data.Write(SlotFile(0), cut);
    Resume();
    EXPECT_FALSE(g.seenMap);
    ExpectMenuBack();
    EXPECT_EQ(data.Read(SlotFile(1)), cut);
    EXPECT_EQ(data.Read(SlotFile(2)), foreign);
}

// A data folder that takes no writes: the game plays on unsaved, turns end, nothing is
// reported and no save appears.
TEST_F(GameAppGameTest, AnUnwritableDataFolderLetsTheGamePlayOnUnsaved)
{
    // Every save is written beside its slot file first; a folder in that place refuses the
    // write to anyone, the folder's mode to anyone but the superuser.
    for (int32_t slot = 0; slot < CSaveMgr::kSlots; ++slot)
        ASSERT_EQ(mkdir(data.File(SlotFile(slot) + ".tmp").c_str(), 0755), 0);
    struct ReadOnly {
        std::string path;
        ~ReadOnly() { chmod(path.c_str(), 0755); }
    } readOnly{data.Path()};
    ASSERT_EQ(chmod(data.Path().c_str(), 0555), 0);

    ASSERT_TRUE(StartApp());
    Driver playing;
    playing.quitAtMapFrame = 0;
    playing.turnsToPlay = 2;
    NewGame(std::move(playing));
    EXPECT_TRUE(g.seenMap);
    EXPECT_GE(TurnNumber, g.firstTurn + 2) << "two turns were ended";
    // Only the turn's questions and greetings.
    const std::string endTurn = CUIMgr::Translate("EndTurn").c_str(), greeting = "Player 1";
    EXPECT_GE(std::count(g.boxes.begin(), g.boxes.end(), endTurn), 2);
    for (const std::string& title : g.boxes)
        EXPECT_TRUE(title == endTurn || title == greeting) << title;
    ExpectNothingShown();
    for (int32_t slot = 0; slot < CSaveMgr::kSlots; ++slot)
        EXPECT_EQ(CSaveMgr::ProbeSlot(slot), kSlotEmpty) << slot;
    EXPECT_EQ(CSaveMgr::GetValidCount(), 0);
}
