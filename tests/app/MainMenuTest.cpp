#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/MainMenuWnd.h"
#include "core/Core.h"
#include "core/Delegate.h"
#include "core/TimerTask.h"
#include "core/DeviceMgr.h"
#include "core/Stream.h"
#include "gamewidgets/MiniMap.h"
#include "ui/FrameWnd.h"
#include "ui/NamedPart.h"
#include "ui/WindowMgr.h"
#include "platform/Platform.h"
#include "platform/headless/Headless.h"
#include "tests/app/AppFixture.h"
#include "tests/support/ui/QueuedTap.h"
#include "tests/support/ui/TextContrast.h"
#include "ui/FullScreenWnd.h"
#include "widgets/LabelWnd.h"
#include "widgets/MenuItemWnd.h"
#include "world/SaveMgr.h"
#include "world/SaveSlotHeader.h"

namespace {

const char kMission[] = "/Scenarios/scenario01/Mission001";

// A slot file as the game writes it: version word, header, mission path, body, check byte.
std::string ValidSave()
{
    std::vector<uint8_t> body(512);
    CMemWriter writer(body.data(), uint32_t(body.size()));
    CSaveSlotHeader header;
    header.missionId = MissionChecksum(kMission);
    header.title = "Test";
    header.Serialize(writer);
    CString path(kMission);
    writer.SerializeString(&path);
    const uint32_t size = writer.Position() + 1;
    SetSaveIntegrity(body.data(), size);
    return std::string("\x09\x00", 2) + std::string(body.begin(), body.begin() + size);
}

class MainMenuTest : public AppTest::AppFixture {
protected:
    CMainMenuWnd* Menu() const { return TheGameApp->GetMainMenu(); }
    CMenuItemWnd* Item(const char* name) const
    {
        for (int i = 0; i < CMainMenuWnd::kItems; ++i)
            if (std::string(CMainMenuWnd::kItemNames[i]) == name)
                return Menu()->GetItem(i);
        return nullptr;
    }
    // A tap in the middle of the window, through the device's queue.
    void Tap(CWindow* w)
    {
        TestSupport::QueueTapAt(TestSupport::ScreenMiddle(*w));
        Frames(3);
    }
    void ShowAgain()
    {
        Menu()->Show(false, true);
        Menu()->Show(true, true);
    }
    std::string SlotFile(int slot) const { return std::string(GetSaveSlotFileName(slot).GetText()) + ".sav"; }
    // The title screen's texts, the menu's items in each of their states among them.
    void ExpectTitleReads()
    {
        ASSERT_TRUE(Start());
        Frames(2);
        TestSupport::ExpectReadableTexts(TheGameApp->GetMainScreen(), "title screen", [&] { Frames(2); });
    }
};

// The windows the menu's items open, by resource path, each closed as soon as it is on top.
std::vector<std::string> g_opened;

void CloseTopWindow(CTimerTask*)
{
    const int count = CWindowMgr::ModalCount();
    CWindow* top = count > 0 ? CWindowMgr::ModalAt(count - 1)->window : nullptr;
    // A pressed item holds the stylus until it is let go.
    if (!top || dynamic_cast<CMenuItemWnd*>(top))
        return;
    auto* named = dynamic_cast<CNamedPart*>(top);
    g_opened.push_back(named ? named->GetPath().c_str() : "?");
    top->SetModalResult(CFrameWnd::kResultCancel);
    top->EndModal();
}

} // namespace

TEST_F(MainMenuTest, TitleTextsReadInPortrait) { ExpectTitleReads(); }

TEST_F(MainMenuTest, TitleTextsReadInLandscape)
{
    Plat::HeadlessSetScreen(320, 240);
    ExpectTitleReads();
    EXPECT_EQ(TheGameApp->GetMainScreen()->GetWindowRect().Width(), 320);
}

TEST_F(MainMenuTest, TheMainScreenShowsTheMenuAndTheVersion)
{
    ASSERT_TRUE(Start());
    Frames(2);
    ASSERT_NE(TheGameApp->GetMainScreen(), nullptr);
    ASSERT_NE(Menu(), nullptr);
    EXPECT_TRUE(Menu()->IsShownChain());
    const char* const captions[] = {"New game", "Resume game", "Training battle", "Credits",
                                    "Help",     "Hall of fame", "Exit",           "Game preferences"};
    for (int i = 0; i < CMainMenuWnd::kItems; ++i) {
        ASSERT_NE(Menu()->GetItem(i), nullptr) << i;
        EXPECT_STREQ(Menu()->GetItem(i)->GetText().c_str(), captions[i]);
    }
    EXPECT_STREQ(TheGameApp->GetVersionLabel()->GetText().c_str(), "v1.02");
    // The Loading label: centred, sized to its text, hidden once the menu is up.
    CLabelWnd* loading = TheGameApp->GetLoadingLabel();
    ASSERT_NE(loading, nullptr);
    EXPECT_FALSE(loading->IsVisible());
    EXPECT_STREQ(loading->GetText().c_str(), "Loading...");
    const Rect& screen = TheGameApp->GetMainScreen()->GetClientRect();
    const Rect& r = loading->GetWindowRect();
    EXPECT_EQ(r.Width(), loading->GetAreaWidth());
    EXPECT_NEAR(r.GetLeft() + r.Width() / 2, screen.GetLeft() + screen.Width() / 2, 1);
    EXPECT_NEAR(r.GetTop() + r.Height() / 2, screen.GetTop() + screen.Height() / 2, 1);
    EXPECT_EQ(loading->GetTextColour(), 16);
    EXPECT_EQ(loading->GetShadowColour(), 7);
    EXPECT_EQ(loading->GetShadowSize(), 3);
    EXPECT_EQ(loading->GetShadowSides(), 10u);
}

TEST_F(MainMenuTest, ExitQuitsWithoutAQuestion)
{
    ASSERT_TRUE(Start());
    Frames(2);
    Tap(Item("Exit"));
    EXPECT_EQ(QuitFlag, 1);
    EXPECT_TRUE(Plat::HeadlessBoxes().empty());
}

TEST_F(MainMenuTest, ResumeFollowsTheSavedGamesAtEachShow)
{
    ASSERT_TRUE(Start());
    Frames(2);
    CMenuItemWnd* resume = Item("ResumeGame");
    EXPECT_FALSE(resume->IsEnabled());

    data.Write(SlotFile(3), ValidSave());
    EXPECT_FALSE(resume->IsEnabled()); // only a show looks again
    ShowAgain();
    EXPECT_TRUE(resume->IsEnabled());

    data.Write(SlotFile(3), "\x09\x00" "damaged");
    ShowAgain();
    EXPECT_FALSE(resume->IsEnabled());
    EXPECT_EQ(HotKeySignal.Count(), 1); // one connection, however often it was shown
}

TEST_F(MainMenuTest, NewGameOpensItsWindowAndMenuGivesTheMenuBack)
{
    ASSERT_TRUE(Start());
    Frames(2);
    // "Map" opens the new-game window; its Menu button (bottom left of the portrait dialog)
    // is tapped while the window runs.
    TestSupport::QueueTapAt(TestSupport::ScreenMiddle(*Item("Map")));
    Plat::HeadlessPost(Plat::kMsgActivate); // the Loading label's frame
    Plat::HeadlessPost(Plat::kMsgActivate);
    Plat::HeadlessPost(Plat::kMsgPenDown, 59, 299);
    Plat::HeadlessPost(Plat::kMsgPenUp, 59, 299);
    Frames(8);
    EXPECT_EQ(QuitFlag, 0);
    EXPECT_TRUE(Menu()->IsShownChain());
    EXPECT_EQ(MiniMapColourDelegate, nullptr); // the window took its colour rule with it
}

TEST_F(MainMenuTest, EveryScreenShapeShowsTheWholeMenu)
{
    struct Case {
        int width, height, orientation;
        int32_t shownWidth;
    } cases[] = {{240, 320, 0, 240}, {320, 240, 0, 320}, {240, 320, 1, 320}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " o" + std::to_string(c.orientation));
        TearDown();
        SetUp();
        Plat::HeadlessSetScreen(c.width, c.height);
        Plat::HeadlessSetOrientation(c.orientation);
        ASSERT_TRUE(Start());
        Frames(2);
        const Rect screen = TheGameApp->GetMainScreen()->GetWindowRect();
        EXPECT_EQ(screen.Width(), c.shownWidth);
        for (int i = 0; i < CMainMenuWnd::kItems; ++i) {
            CMenuItemWnd* item = Menu()->GetItem(i);
            const Rect r = TestSupport::OnScreen(item);
            EXPECT_TRUE(item->IsShownChain()) << i;
            EXPECT_GE(r.GetLeft(), 0) << i;
            EXPECT_GE(r.GetTop(), 0) << i;
            EXPECT_LE(r.GetRight(), screen.GetRight()) << i;
            EXPECT_LE(r.GetBottom(), screen.GetBottom()) << i;
            EXPECT_LE(item->GetWidth(), r.Width()) << i << ": the caption is wider than its item";
            EXPECT_LE(item->GetHeight(), r.Height()) << i;
        }
    }
}

// Every item tapped reaches its own screen, and the menu is back after it; Exit quits.
TEST_F(MainMenuTest, EveryItemReachesItsScreen)
{
    ASSERT_TRUE(Start());
    Frames(2);
    // Two saved games, so that Resume has a choice to offer.
    data.Write(SlotFile(2), ValidSave());
    data.Write(SlotFile(5), ValidSave());
    ShowAgain();
    CTimerTask closer(200);
    BindFuncDelegate(closer.Handler, &CloseTopWindow);
    const struct {
        const char* item;
        const char* screen;
    } cases[] = {
        {"Map", "/Map/NewGameWnd"},
        {"ResumeGame", "/Main/PickSlotWnd"},
        {"Battle", "/Battle/BattleTrainerWnd"},
        {"Credits", "/Main/CreditsWnd"},
        {"Help", "/Main/IntroHelpWnd"},
        {"HallOfFame", "/Main/HallOfFameWnd"},
        {"Preferences", "/Map/MapWnd/GamePrefsWnd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        g_opened.clear();
        Tap(Item(c.item));
        Frames(3);
        EXPECT_EQ(g_opened, std::vector<std::string>{c.screen});
        EXPECT_EQ(QuitFlag, 0);
        EXPECT_TRUE(Menu()->IsShownChain());
    }
    g_opened.clear();
    Tap(Item("Exit"));
    EXPECT_TRUE(g_opened.empty());
    EXPECT_EQ(QuitFlag, 1);
}
