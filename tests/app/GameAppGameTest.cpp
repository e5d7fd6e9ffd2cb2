// A game from the application object: the save slot a new game takes, Resume on the first
// saved game, and the way back to the main menu.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/GameApp.h"
#include "app/MainMenuWnd.h"
#include "core/Core.h"
#include "core/TimerTask.h"
#include "mapscreen/MapWnd.h"
#include "strategy/GameSession.h"
#include "strategy/SessionHooks.h"
#include "tests/app/AppFixture.h"
#include "ui/FrameWnd.h"
#include "ui/WindowMgr.h"
#include "world/SaveMgr.h"

namespace {

constexpr int32_t kSlotValid = 3;

int g_pumps = 0;
int g_quitAt = 0;
CMapWnd* g_seenMap = nullptr; // only compared, never used after the game
bool g_seenResumed = false;

// A frame of the game, pumped by the game's long work or met by the map screen's own loop;
// the program is closed after a few.
void SeeGameFrame()
{
    g_seenMap = TheGameApp->GetMapWnd();
    g_seenResumed = g_seenMap != nullptr && g_seenMap->IsResumed();
    if (++g_pumps == g_quitAt)
        CoreRequestQuit();
}

int32_t PumpAndQuit()
{
    SeeGameFrame();
    CoreFrame();
    return 0;
}

// Every frame: a window over the map screen (the player's set-up at a new game's start) is
// accepted, the map screen's own frames are counted, and a run that never gets there ends.
int g_ticks = 0;
void AnswerAndLimit(CTimerTask*)
{
    if (++g_ticks > 2000) {
        ADD_FAILURE() << "the game never reached its frames";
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
    top->SetModalResult(CFrameWnd::kResultOk);
    top->EndModal();
}

class GameAppGameTest : public AppTest::AppFixture {
protected:
    void TearDown() override
    {
        m_answer.reset();
        ReleaseDelegate(g_onPumpFrame);
        AppFixture::TearDown();
    }
    // A game played for a few frames, then the program closed.
    void PlayUntilClosed(bool resume)
    {
        g_pumps = 0;
        g_quitAt = 30;
        g_seenMap = nullptr;
        g_ticks = 0;
        QuitFlag = 0;
        BindFuncDelegate(g_onPumpFrame, &PumpAndQuit);
        m_answer = std::make_unique<CTimerTask>(100);
        BindFuncDelegate(m_answer->Handler, &AnswerAndLimit);
        if (resume) {
            TheGameApp->ResumeGame();
        } else {
            // As the new-game window leaves it: the menu hidden.
            TheGameApp->GetMainMenu()->Show(false, false);
            NewGameOptions options;
            options.humans = 1;
            TheGameApp->PlayNewGame(options);
        }
        m_answer.reset();
    }

    std::unique_ptr<CTimerTask> m_answer;
};

TEST_F(GameAppGameTest, NewGameTakesTheFirstEmptySlotAndResumeTheFirstSavedGame)
{
    data.Write("trvsave00.sav", std::string("\x09\x00", 2) + "damaged");
    ASSERT_TRUE(Start());
    ASSERT_EQ(CSaveMgr::ProbeSlot(0), 2);

    PlayUntilClosed(false);
    EXPECT_NE(g_seenMap, nullptr) << "the game ran inside the map screen";
    EXPECT_GE(g_pumps, 30);
    EXPECT_EQ(TheGameApp->GetMapWnd(), nullptr);
    EXPECT_EQ(CGameSession::GetWorld(), nullptr);
    EXPECT_EQ(CSaveMgr::GetSelectedSlot(), -1);
    EXPECT_EQ(CSaveMgr::ProbeSlot(1), kSlotValid) << "saved as it was left";
    EXPECT_FALSE(TheGameApp->GetMainMenu()->IsVisible()) << "nothing is shown while quitting";
    const uint32_t turn = TurnNumber;

    PlayUntilClosed(true);
    EXPECT_NE(g_seenMap, nullptr);
    EXPECT_TRUE(g_seenResumed);
    EXPECT_EQ(TurnNumber, turn) << "the same turn goes on";
    EXPECT_EQ(CSaveMgr::GetSelectedSlot(), -1);
    EXPECT_EQ(CSaveMgr::ProbeSlot(1), kSlotValid);
    QuitFlag = 0;
}

TEST_F(GameAppGameTest, WithoutASavedGameResumeBringsTheMenuBack)
{
    ASSERT_TRUE(Start());
    g_seenMap = nullptr;
    BindFuncDelegate(g_onPumpFrame, &PumpAndQuit);
    TheGameApp->ResumeGame();
    EXPECT_EQ(g_seenMap, nullptr);
    EXPECT_TRUE(TheGameApp->GetMainMenu()->IsVisible());
    EXPECT_EQ(CSaveMgr::GetSelectedSlot(), -1);
}

TEST_F(GameAppGameTest, WithEverySlotTakenTheGameIsPlayedUnsaved)
{
    for (int32_t slot = 0; slot < CSaveMgr::kSlots; ++slot)
        data.Write(std::string(GetSaveSlotFileName(slot).GetText()) + ".sav", std::string("\x09\x00", 2) + "damaged");
    ASSERT_TRUE(Start());
    PlayUntilClosed(false);
    EXPECT_NE(g_seenMap, nullptr);
    for (int32_t slot = 0; slot < CSaveMgr::kSlots; ++slot)
        EXPECT_EQ(CSaveMgr::ProbeSlot(slot), 2) << slot;
    QuitFlag = 0;
}

} // namespace
