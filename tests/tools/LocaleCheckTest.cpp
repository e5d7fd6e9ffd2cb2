// The pack builder's check of the localized texts: keys the program's search would miss,
// duplicates and line ends.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/TempDir.h"
#include "tools/LocaleCheck.h"

namespace {

// Returns "ok" or the error text, so each test compares a single string.
std::string Check(const std::string& text)
{
    std::string error;
    return PackBuilder::CheckLocaleText(text, "Locale/locale.txt", error) ? "ok" : error;
}

TEST(LocaleCheck, AcceptsWhatTheSearchFinds)
{
    // Covers an empty text, CRLF endings, comment and blank lines, tabs, empty values and bare
    // lines.
    const char* texts[] = {
        "",
        "QuitGameT=Quit?\r\nquitgamem = Really quit?\r\n// comment\r\n\r\nEndTurn=End\r\nEndTurnMsg=End the turn?",
        // Extensions that sort after the key's "=" or blank are harmless.
        "Player=P\r\nPlayerName=N\r\nPlayer_x=X\r\n",
        "Ok\tTab\r\nOkay=1\r\n",
        "Name=\r\n",
        // A bare line is never found; only its own key counts against it.
        "Just a text\r\nJustice=J\r\n",
        "Lonely\r\n",
    };
    for (const char* t : texts)
        EXPECT_EQ(Check(t), "ok") << t;
}

TEST(LocaleCheck, RefusesNamingFileLineAndKeys)
{
    // '1' (0x31) and '.' (0x2E) sort before '=' (0x3D), so a search for "Player" would land on the
    // longer key.
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"Player=P\r\nPlayer1=Q\r\n",
         "Locale/locale.txt:1: key \"Player\" would not be found beside \"Player1\" (line 2), whose next character "
         "sorts before \"=\""},
        {"A=1\r\nPlayer1=Q\r\nplayer=P\r\n", "Locale/locale.txt:3: key \"player\" would not be found beside "
                                            "\"Player1\" (line 2), whose next character sorts before \"=\""},
        {"Player=P\r\nPlayer.x=Q\r\n", "Locale/locale.txt:1: key \"Player\" would not be found beside \"Player.x\""},
        {"Key=1\r\nkey=2\r\n", "Locale/locale.txt:2: key \"key\" again (first on line 1)"},
        {"Key=1\r\nKEY text\r\n", "Locale/locale.txt:2: key \"KEY\" again (first on line 1)"},
        {"Player\r\nPlayer=P\r\n", "Locale/locale.txt:2: key \"Player\" again (first on line 1)"},
        {"A=1\r\nB=2\nC=3\r\n", "Locale/locale.txt:2: a LF without CR"},
        {"A=1\nB=2\r\n", "Locale/locale.txt:1: a LF without CR"},
        {"A=1\r\nB=2\r", "Locale/locale.txt:2: a CR without LF"},
        {"A=1\rB=2\r\n", "Locale/locale.txt:1: a CR without LF"},
    };
    for (const Case& c : cases) {
        std::string error = Check(c.text);
        // Prefix match: any detail after the expected text is not checked.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " -> " << error;
    }
    // 65535 bytes is the largest size accepted. One byte more is refused and the message gives the
    // count.
    EXPECT_EQ(Check(std::string(65535, 'x')), "ok");
    EXPECT_EQ(Check(std::string(65536, 'x')),
              "Locale/locale.txt: 65536 bytes; the texts must be at most 65535 bytes");
}

TEST(LocaleCheck, PackBuildChecksTheLocaleOnly)
{
    TestSupport::TempDir src, out;
    std::filesystem::create_directories(src.File("Locale"));
    // The same clash as in locale.txt, but only locale.txt is checked.
    src.Write("Locale/other.txt", "Player=P\r\nPlayer1=Q\r\n"); // not the locale: packed as it is
    src.Write("Locale/locale.txt", "Player=P\r\nPlayer2=Q\r\n");
    std::string error;
    EXPECT_FALSE(PackBuilder::BuildFromDir(src.Path(), out.File("t.pak"), {}, error));
    EXPECT_EQ(error.rfind("Locale/locale.txt:1: key \"Player\" would not be found beside \"Player2\"", 0), 0u)
        << error;
    // 's' (0x73) sorts after '=' (0x3D), whereas '2' (0x32) sorted before it, so the pack now
    // builds.
    src.Write("Locale/locale.txt", "Player=P\r\nPlayers=Q\r\n");
    EXPECT_TRUE(PackBuilder::BuildFromDir(src.Path(), out.File("t.pak"), {}, error)) << error;
}

} // namespace
