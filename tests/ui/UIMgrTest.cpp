// The UI manager: the locale lookup, the readers of description values, whole-text keys and
// the start-up load.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/Log.h"
#include "tests/ui/UIData.h"
#include "tools/LocaleCheck.h"
#include "ui/UIMgr.h"
#include "ui/UIReader.h"

namespace {

// Use stores the text in the fixture before passing its bytes to CUIMgr::UseLocale, so they stay
// alive for the whole test; the size is cast to uint16_t, so a text must stay under 65536 bytes.
class Locale : public ::testing::Test {
protected:
    void Use(const std::string& text)
    {
        bytes = text;
        ASSERT_TRUE(CUIMgr::UseLocale(reinterpret_cast<const uint8_t*>(bytes.data()), uint16_t(bytes.size())));
    }
    // Done after each test leaves no locale lines behind, so the next test starts with every key
    // untranslated.
    void TearDown() override { CUIMgr::Done(); }
    // Returns a std::string so EXPECT_EQ compares the text and not pointers.
    static std::string T(const char* key) { return CUIMgr::Translate(key).GetText(); }

    std::string bytes;
};

} // namespace

TEST_F(Locale, KeysAreFoundOnlyBeforeABlankATabOrEquals)
{
    Use("QuitGameT=Quit the game\r\n"
        "quitgamem = Really quit?\r\n"
        "// QuitGameC=a comment\r\n"
        "\r\n"
        "EndTurnMsg=End your turn?\r\n"
        "Tabbed\tafter a tab\r\n"
        "Lonely line\r\n"
        "Bare\r\n"
        "Empty=\r\n"
        "Two=a=b\r\n");
    // Ten lines go in, but the comment line and the blank line are not counted, which leaves 8.
    EXPECT_EQ(CUIMgr::GetLineCount(), 8);
    struct Case {
        const char* key;
        const char* text;
    } cases[] = {
        {"QuitGameT", "Quit the game"},
        {"QUITGAMET", "Quit the game"},
        {"QuitGameM", " Really quit?"}, // the blank after "=" is part of the text
        {"// QuitGameC", "// QuitGameC"},
        {"EndTurn", "EndTurn"},        // a letter follows it on the only line that starts with it
        {"EndTurnMsg", "End your turn?"},
        {"Tabbed", "Tabbed\tafter a tab"}, // no "=": the whole line
        {"Lonely", "Lonely line"},
        {"Bare", "Bare"},  // a line of its key alone is not found; the key shows anyway
        {"Empty", ""},     // found, and empty
        {"Two", "a=b"},    // the text runs from the first "="
        {"Missing", "Missing"},
        {"", ""},
        {"QuitGameTX", "QuitGameTX"},
    };
    // The key is printed with each failure, so the failing case can be told apart.
    for (const Case& c : cases)
        EXPECT_EQ(T(c.key), c.text) << c.key;
}

TEST_F(Locale, EmptyOrCommentOnlyLocaleGivesTheKeys)
{
    // An empty text and a text of only a comment and a blank line both load zero lines, so a
    // lookup gives back its key.
    for (const char* text : {"", "// only a comment\r\n\r\n"}) {
        Use(text);
        EXPECT_EQ(CUIMgr::GetLineCount(), 0);
        EXPECT_EQ(T("QuitGameT"), "QuitGameT");
    }
}

TEST_F(Locale, EveryKeyTheCheckAcceptsIsFound)
{
    // Random keys over letters, digits and signs: whenever the pack build's check accepts the
    // texts, the program's search finds every key with its text.
    std::mt19937 rng(1234);
    // Upper- and lower-case pairs make keys that differ only in case likely, and lookup ignores
    // case; only texts that CheckLocaleText accepts are searched.
    const std::string alphabet = "aAbB01_.-";
    int accepted = 0;
    for (int round = 0; round < 300; ++round) {
        std::vector<std::string> keys;
        std::string text;
        // Each round has 1 to 40 lines, and each key is 1 to 4 characters long.
        const int lines = 1 + int(rng() % 40);
        for (int i = 0; i < lines; ++i) {
            std::string key(1 + rng() % 4, 'x');
            for (char& c : key)
                c = alphabet[rng() % alphabet.size()];
            const char* separators[] = {"=", " = ", "\t"};
            text += key + separators[rng() % 3] + std::string("t").append(std::to_string(i)) + "\r\n";
            keys.push_back(key);
        }
        std::string error;
        if (!PackBuilder::CheckLocaleText(text, "locale.txt", error))
            continue;
        ++accepted;
        Use(text);
        for (size_t i = 0; i < keys.size(); ++i) {
            const std::string found = T(keys[i].c_str());
            // The alphabet and the separators hold no 't', so the first 't' starts the text; for "
            // = " the found text is " t3", and the search skips the blank.
            const size_t at = found.find('t'); // the text, after "=", a blank or a TAB
            ASSERT_NE(at, std::string::npos) << keys[i] << " not found in\n" << text;
            EXPECT_EQ(found.substr(at), std::string("t").append(std::to_string(i))) << keys[i] << " in\n" << text;
        }
    }
    // At least 30 of the 300 rounds must pass the check, or the search would barely be tested.
    EXPECT_GT(accepted, 30);
}

namespace {

class Values : public ::testing::Test {
protected:
    void Use(const std::string& text)
    {
        std::string error;
        ASSERT_TRUE(UICompiler::Compile(text, "t.ui", data, error)) << error;
        ASSERT_TRUE(UIReader.LoadData(reinterpret_cast<const uint8_t*>(data.pool.data()), uint16_t(data.pool.size()),
                                      reinterpret_cast<const uint8_t*>(data.table.data()),
                                      uint16_t(data.table.size())));
    }
    // The reader is unloaded before data, the bytes it was given, goes away with the fixture.
    void TearDown() override
    {
        UIReader.Unload();
        CUIMgr::Done();
    }

    UICompiler::Output data;
};

} // namespace

TEST_F(Values, ReadersTakeTheSelectedNodesValuesInOrder)
{
    // 65526 is read back as the signed y of -10, and 32768 (0x8000) as true.
    Use("W(1, 6, 10, 65526, 40, 20, 32768, 0, 1, \"Scroll\", \"Key\", 3, \"/NoSuchText\")\n");
    const std::string locale = "Key=Translated\r\n";
    ASSERT_TRUE(CUIMgr::UseLocale(reinterpret_cast<const uint8_t*>(locale.data()), uint16_t(locale.size())));
    ASSERT_TRUE(UIReader.Select("/W"));
    PlacementRecord r = CUIMgr::ReadPlacement();
    EXPECT_EQ(r.visible, 1);
    EXPECT_EQ(r.anchor, 6);
    EXPECT_EQ(r.x, 10);
    EXPECT_EQ(r.y, -10);
    EXPECT_EQ(r.width, 40);
    EXPECT_EQ(r.height, 20);
    EXPECT_TRUE(CUIMgr::ReadBool()); // 0x8000
    EXPECT_FALSE(CUIMgr::ReadBool());
    EXPECT_TRUE(CUIMgr::ReadBool());
    EXPECT_EQ(CUIMgr::ReadString(), "Scroll");
    // The pool string "Key" goes through the locale loaded above.
    EXPECT_EQ(UIReader.NextText(), "Translated");
    EXPECT_EQ(CUIMgr::ReadHAlign(), 3);
    EXPECT_EQ(ReadUIText(), "/NoSuchText"); // no such resource: translated, which gives the key
    // Once the values run out, reads give 0.
    EXPECT_EQ(CUIMgr::ReadWordValue(), 0);  // past the last value
}

namespace {

class Startup : public UITest::Mounted {
protected:
    // The manager and reader are cleared and logging stops before the pack is unmounted.
    void TearDown() override
    {
        CUIMgr::Done();
        UIReader.Unload();
        LogDisable();
        UITest::Mounted::TearDown();
    }
};

} // namespace

TEST_F(Startup, InitLoadsTheLocaleAndLogsItsSteps)
{
    UITest::Items items = {{"Locale/locale.txt", "Hello=World\r\n"}, {"Help/page.txt", "Title\r\nBody"}};
    UITest::AddUI(items, "240x320", "Main\n\tMessageWnd(70)\n");
    Mount(items);
    LogInit();
    ASSERT_TRUE(CUIMgr::Init());
    // Each step of Init writes one log line, and both lines appear only when the locale is found.
    EXPECT_EQ(dir.Read("trvlog.sav"), "UI_MGR: Getting locale file...\r\nUI_MGR: Sorting locale...\r\n");
    EXPECT_EQ(CUIMgr::Translate("hello"), "World");
    // GetText takes a path to a resource's text, falls back to the path itself when there is no
    // such resource, and translates a plain key.
    EXPECT_EQ(CUIMgr::GetText("/Help/page"), "Title\r\nBody");
    EXPECT_EQ(CUIMgr::GetText("/Help/none"), "/Help/none");
    EXPECT_EQ(CUIMgr::GetText("Hello"), "World");

    // An unknown set fails and leaves no set name.
    EXPECT_FALSE(CUIMgr::SelectUISet("320x240"));
    EXPECT_EQ(CUIMgr::GetUISetName(), CString());
    ASSERT_TRUE(CUIMgr::SelectUISet("240x320"));
    EXPECT_EQ(CUIMgr::GetUISetName(), "240x320");
    ASSERT_TRUE(UIReader.Select("/Main/MessageWnd"));
    EXPECT_EQ(CUIMgr::ReadWordValue(), 70);

    CUIMgr::Done();
    EXPECT_EQ(CUIMgr::GetLineCount(), 0);
    EXPECT_EQ(CUIMgr::Translate("Hello"), "Hello");
}

TEST_F(Startup, InitFailsWithoutTheLocale)
{
    // With only other.txt in the Locale folder, Init stops after its first log line and loads no
    // lines.
    Mount({{"Locale/other.txt", "Hello=World\r\n"}});
    LogInit();
    EXPECT_FALSE(CUIMgr::Init());
    EXPECT_EQ(dir.Read("trvlog.sav"), "UI_MGR: Getting locale file...\r\n");
    EXPECT_EQ(CUIMgr::GetLineCount(), 0);
}
