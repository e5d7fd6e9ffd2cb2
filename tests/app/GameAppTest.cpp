#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameApp.h"
#include "battlescreen/BatlAniCacheMgr.h"
#include "core/Core.h"
#include "core/Delegate.h"
#include "core/TimeMgr.h"
#include "platform/Platform.h"
#include "platform/headless/Headless.h"
#include "tests/app/AppFixture.h"

namespace {

class GameAppTest : public AppTest::AppFixture {
protected:
    // The action key pressed (a key-down message) and held.
    void Press()
    {
        Plat::HeadlessSetKeyHeld(Plat::kKeySelect, true);
        Plat::HeadlessPost(Plat::kMsgKeyDown, Plat::kKeySelect);
        CoreFrame();
    }
    // A repeat of the held key.
    void Repeat()
    {
        Plat::HeadlessPost(Plat::kMsgKeyDown, Plat::kKeySelect);
        CoreFrame();
    }
    void Release()
    {
        Plat::HeadlessSetKeyHeld(Plat::kKeySelect, false);
        CoreFrame();
    }
};

} // namespace

TEST_F(GameAppTest, StartUpLogsItsStepsInOrderAtTheirDepths)
{
    KeepLog();
    ASSERT_TRUE(Start());
    // Tag, text and TAB depth of each line, in order; other lines may come between.
    const std::vector<std::string> lines = {
        "MAIN: Core initialized.",
        "MAIN: Initializing application...",
        "\tMAIN: Initializing CPathMgr...",
        "\tMAIN: CPathMgr initialization ok.",
        "\tMAIN: Initializing CResourceMgr...",
        "\tMAIN: CResourceMgr initialization ok.",
        "\tMAIN: Initializing CPreferencesMgr...",
        "\tMAIN: CPreferencesMgr initialization ok.",
        "\tMAIN: Initializing CUIMgr...",
        "\tMAIN: CUIMgr initialization ok.",
        "\tMAIN: Initializing CSkinMgr...",
        "\tMAIN: CSkinMgr initialization ok.",
        "\tMAIN: Initializing CWindowMgr...",
        "\t\tWINDOW_MGR: Creating screen window...",
        "\tMAIN: CWindowMgr initialization ok.",
        "\tMAIN: Initializing Tarnvale Application.\r\nGame ver: v1.02\r\n",
        "\tTRVLAPP: Syncronizing preferences...",
        "\tTRVLAPP: Creating main screen...",
        "\tTRVLAPP: Initializing Map::CSrenarionMgr...",
        "\tTRVLAPP: Initializing CBatlAniCacheMgr...",
        "\tTRVLAPP: Creating main menu...",
        "MAIN: Application initialization ok.",
        "MAIN: All main initialization complete.",
    };
    const std::string log = Log();
    size_t at = 0;
    for (const std::string& line : lines) {
        const size_t found = log.find("\n" + line + "\r\n", at > 0 ? at - 1 : 0);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << log;
        at = found + line.size() + 2;
    }
    ASSERT_NE(TheGameApp, nullptr);
    EXPECT_NE(FrameDelegate, nullptr);
    // Every unit's squad set is cached at start-up, and gone after the shutdown.
    EXPECT_GT(CBatlAniCacheMgr::GetCount(), 0);
    CoreShutdown();
    started = false;
    EXPECT_EQ(CBatlAniCacheMgr::GetCount(), 0);
}

TEST_F(GameAppTest, ExitKeyQuitsOnlyAfterASecondHeld)
{
    ASSERT_TRUE(Start());
    // Held 0.9 s, repeating, then released: armed, never due, disarmed.
    Press();
    const uint32_t armedAt = GetTicks();
    EXPECT_NE(TheGameApp->GetExitDeadline(), 0u);
    // Some twenty frames; a clock that stood still would fail the test rather than hang it.
    for (int i = 0; i < 100 && GetTicks() - armedAt < 900; ++i)
        Repeat();
    ASSERT_GE(GetTicks() - armedAt, 900u) << "the clock stood still over 100 frames";
    Release();
    EXPECT_EQ(QuitFlag, 0);
    EXPECT_EQ(TheGameApp->GetExitDeadline(), 0u);

    // Held past the second: nothing until the key's next key-down, which quits.
    Press();
    Frames(22);
    EXPECT_EQ(QuitFlag, 0);
    Repeat();
    EXPECT_EQ(QuitFlag, 1);
}

TEST_F(GameAppTest, ExitKeyDeadlineSurvivesTheTickWrap)
{
    ASSERT_TRUE(Start());
    for (uint32_t before : {500u, 1000u}) {
        SCOPED_TRACE(before);
        Plat::HeadlessSetTicks(0u - before);
        Press();
        // Armed at 2^32 - before (the key-down comes before the frame's sleep): due past the wrap.
        EXPECT_NE(TheGameApp->GetExitDeadline(), 0u);
        Frames(10);
        Repeat();
        EXPECT_EQ(QuitFlag, 0);
        Frames(10);
        Repeat();
        EXPECT_EQ(QuitFlag, 1);
        QuitFlag = 0;
        Release();
    }
    // A deadline that lands on 0 stays armed: it moves one tick on.
    Plat::HeadlessSetTicks(0u - 1000u);
    Press();
    EXPECT_EQ(TheGameApp->GetExitDeadline(), 1u);
}

TEST_F(GameAppTest, OtherKeysNeitherArmNorQuit)
{
    ASSERT_TRUE(Start());
    for (int i = 0; i < 30; ++i) {
        Plat::HeadlessSetKeyHeld(Plat::kKeyUp, true);
        Plat::HeadlessPost(Plat::kMsgKeyDown, Plat::kKeyUp);
        CoreFrame();
    }
    EXPECT_EQ(TheGameApp->GetExitDeadline(), 0u);
    EXPECT_EQ(QuitFlag, 0);
}
