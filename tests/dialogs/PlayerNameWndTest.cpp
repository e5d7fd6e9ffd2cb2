// The player-name window on the shipped packs: the length limit, Enter, Clear and the bytes
// the keyboard hands over, with shots of both screen shapes.

#include <gtest/gtest.h>

#include <string>

#include "dialogs/PlayerNameWnd.h"
#include "tests/dialogs/InfoWindowsFixture.h"
#include "widgets/KeyboardWnd.h"
#include "widgets/LabelWnd.h"
#include "widgets/SimpleBtn.h"
#include "world/Player.h"

namespace {

using TestSupport::TapOn;

// Description path shared by every window that Open builds; the window's widgets are laid out from
// the node at this path.
const char kPath[] = "/Main/PlayerNameWnd";

class PlayerNameWndTest : public TestSupport::InfoWindowsTest {
protected:
    // Sets the fixture's player name first, because Fill reads the name from m_player. Fill runs
    // before Show so the label already holds the name when the window appears. The caller owns the
    // window and deletes it.
    CPlayerNameWnd* Open(const char* name)
    {
        m_player.name = name;
        auto* w = new CPlayerNameWnd(Screen(), kPath);
        w->Fill(m_player);
        w->Show(true, true);
        return w;
    }
    // Through the keyboard's own delivery, as a tap sends it.
    static void Type(CPlayerNameWnd* w, int32_t c) { w->GetKeyboard()->OnChar(c); }

    // Kept by the fixture so a test can check, after Cancel, that the player's name was left as
    // Open set it.
    CPlayer m_player;
};

} // namespace

TEST_F(PlayerNameWndTest, PortraitBuildsEveryWidget)
{
    ASSERT_TRUE(UseSize(240, 320));
    CPlayerNameWnd* w = Open("Aldric");
    ASSERT_NE(w->GetNameLabel(), nullptr);
    ASSERT_NE(w->GetClear(), nullptr);
    ASSERT_NE(w->GetKeyboard(), nullptr);
    ASSERT_NE(w->GetOk(), nullptr);
    ASSERT_NE(w->GetCancel(), nullptr);
    EXPECT_GT(w->GetKeyboard()->GetKeyCount(0), 0);
    EXPECT_LE(w->GetKeyboard()->GetKeysPanel()->GetWindowRect().Width(), 240);
    EXPECT_EQ(w->GetNameLabel()->GetText(), "Aldric");
    EXPECT_TRUE(w->GetOk()->IsEnabled());
    Shot("playername_240x320");
    delete w;
}

TEST_F(PlayerNameWndTest, LandscapeShot)
{
    ASSERT_TRUE(UseSize(320, 240));
    CPlayerNameWnd* w = Open("Aldric");
    ASSERT_NE(w->GetKeyboard(), nullptr);
    EXPECT_LE(w->GetKeyboard()->GetKeysPanel()->GetWindowRect().Width(), 320);
    Shot("playername_320x240");
    delete w;
}

// Five characters are refused from 25 down to 21. At 20, the next character goes in and the name
// is 21 again.
TEST_F(PlayerNameWndTest, LongNameIsShownAndTakesNothingUntilShortEnough)
{
    ASSERT_TRUE(UseSize(240, 320));
    const std::string longName = "Bartholomew of the Marshes"; // 26
    // Only the first 25 characters are loaded, one fewer than the full 26-character name.
    CPlayerNameWnd* w = Open(longName.substr(0, 25).c_str());
    EXPECT_EQ(w->GetNameLabel()->GetText(), longName.substr(0, 25).c_str());
    Type(w, 'x');
    EXPECT_EQ(w->GetName().GetLength(), 25);
    // Character 8 is backspace here, and each one removes a character: 25 - 4 = 21.
    for (int i = 0; i < 4; ++i)
        Type(w, 8);
    EXPECT_EQ(w->GetName().GetLength(), 21);
    Type(w, 'x');
    EXPECT_EQ(w->GetName().GetLength(), 21);
    // A fifth backspace brings the name to 20, which is short enough for the 'x' to be accepted.
    Type(w, 8);
    Type(w, 'x');
    EXPECT_EQ(w->GetName(), (longName.substr(0, 20) + "x").c_str());
    EXPECT_EQ(w->GetNameLabel()->GetText(), w->GetName());
    delete w;
}

TEST_F(PlayerNameWndTest, EnterAcceptsOnlyANameAndBackspaceStopsAtEmpty)
{
    ASSERT_TRUE(UseSize(240, 320));
    CPlayerNameWnd* w = Open("");
    // With an empty name, Ok starts disabled.
    EXPECT_FALSE(w->GetOk()->IsEnabled());
    // Backspace on an empty name leaves it empty. Enter (10) on an empty name does not close the
    // window, so it stays visible.
    Type(w, 8);
    Type(w, 10);
    EXPECT_TRUE(w->IsVisible());
    EXPECT_EQ(w->GetName(), "");
    Type(w, 'A');
    EXPECT_TRUE(w->GetOk()->IsEnabled());
    // The tap is queued first, and DoModal then plays it. With a one-letter name, the keyboard's
    // Enter closes the window with kResultOk.
    Play({TapOn(w->GetKeyboard()->GetEnter())});
    EXPECT_EQ(w->DoModal(), CFrameWnd::kResultOk);
    EXPECT_EQ(w->GetName(), "A");
    delete w;
}

TEST_F(PlayerNameWndTest, ClearDisablesOkAndCancelKeepsTheResult)
{
    ASSERT_TRUE(UseSize(240, 320));
    CPlayerNameWnd* w = Open("Mira");
    // RunScript plays the queued tap without a modal loop, so the window stays open for the checks
    // after it.
    Play({TapOn(w->GetClear())});
    RunScript();
    EXPECT_EQ(w->GetName(), "");
    EXPECT_EQ(w->GetNameLabel()->GetText(), "");
    EXPECT_FALSE(w->GetOk()->IsEnabled());
    Play({TapOn(w->GetCancel())});
    EXPECT_EQ(w->DoModal(), CFrameWnd::kResultCancel);
    // The cleared name never reaches m_player: after Cancel, the player keeps "Mira".
    EXPECT_EQ(m_player.name, "Mira");
    delete w;
}

TEST_F(PlayerNameWndTest, HighBytesAreTypedAsTheSameByte)
{
    ASSERT_TRUE(UseSize(240, 320));
    CPlayerNameWnd* w = Open("Ren");
    // The keyboard widens its signed byte: 0xE9 arrives as -23.
    Type(w, int32_t(int8_t(0xE9)));
    Type(w, int32_t(int8_t(0xFF)));
    // "Ren" is 3 bytes and the two typed bytes make 5. Each byte is read back through uint8_t to
    // undo the signed view of the text.
    ASSERT_EQ(w->GetName().GetLength(), 5);
    EXPECT_EQ(uint8_t(w->GetName().GetText()[3]), 0xE9);
    EXPECT_EQ(uint8_t(w->GetName().GetText()[4]), 0xFF);
    delete w;
}
