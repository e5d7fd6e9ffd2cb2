// The on-screen keyboard: layouts read from fixture files (headers in any case, absent
// headers, key counts), what each key sends under Shift, Caps and both, the key block's
// layout, refused files that leave the old keys working, and no keys left behind by a second
// layout.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ui/OnScreen.h"
#include "tests/widgets/WidgetFixture.h"
#include "ui/UIReader.h"
#include "widgets/Button.h"
#include "widgets/KeyboardWnd.h"

using namespace TestSupport;
using namespace WidgetTest;

namespace {

std::vector<int32_t> g_sent;
void OnCharFn(CKeyboardWnd*, int32_t c) { g_sent.push_back(c); }

std::string Lines(std::initializer_list<const char*> lines)
{
    std::string s;
    for (const char* l : lines)
        s += std::string(l) + "\r\n";
    return s;
}

// Four sections told apart by their letters.
const std::string kAbc = Lines({"[LowerCase]", "abcdefghij", "klmnopqrs", "tuvwxyz12", "3456789", "0-.",
                                "[UpperCase]", "ABCDEFGHIJ", "KLMNOPQRS", "TUVWXYZ!@", "#$%^&*(", ")_:",
                                "[CapsLockLower]", "aaaaaaaaaa", "bbbbbbbbb", "ccccccccc", "ddddddd", "eee",
                                "[CapsLockUpper]", "AAAAAAAAAA", "BBBBBBBBB", "CCCCCCCCC", "DDDDDDD", "EEE"});

class KeyboardTest : public Fixture {
protected:
    std::string Description() const override
    {
        return "Test()\n"
               "\tKb(1, 0, 0, 200, 240, 100, \"Abc\", \"Kb\", 12)\n";
    }
    void AddItems(Items& items) const override
    {
        // Keys 12 high: character keys 10 wide, Backsp 16, Enter 14, Caps 18, Shift 20,
        // Space 30, Layout 8.
        const struct {
            const char* name;
            int width;
        } keys[] = {{"Symbol", 10}, {"Backsp", 16}, {"Enter", 14}, {"Caps", 18},
                    {"Shift", 20},  {"Space", 30},  {"Layout", 8}};
        for (const auto& k : keys) {
            const std::string folder = std::string("Skin/Kb/") + k.name + "/";
            items.push_back({folder + "btn_l.img", Image(k.width, 12, 1)});
            items.push_back({folder + "btn_l_push.img", Image(k.width, 12, 2)});
            items.push_back({folder + "btn_l_dis.img", Image(k.width, 12, 3)});
        }
        auto kbd = [&](const char* name, const std::string& text) {
            items.push_back({std::string("Locale/Keyboards/") + name + ".kbd", text});
        };
        kbd("Abc", kAbc);
        // Headers in any case with trailing text, in another order.
        kbd("Mixed", Lines({"[capslockupper] caps and shift", "QWE", "R", "T", "Y", "U", "[LOWERCASE]x", "qwe", "r",
                            "t", "y", "u", "[UpperCase]", "QwE", "R", "T", "Y", "U"}));
        // Only one header: the missing ones read from line 0.
        kbd("Headless", Lines({"ab", "c", "d", "e", "f", "[UpperCase]", "AB", "C", "D", "E", "F"}));
        kbd("Bytes", Lines({"[LowerCase]", "a b", "\xE9", "c", "d", "e"}));
        kbd("Short", Lines({"[LowerCase]", "xyz", "x", "x", "x", "x"}));
        // Refused files.
        kbd("None", Lines({"abc", "def", "ghi", "jkl", "mno"}));
        kbd("LfOnly", "[LowerCase]\nabc\nd\ne\nf\ng\n");
        kbd("Cut", Lines({"[LowerCase]", "a", "b", "c", "d", "e", "[UpperCase]", "A", "B", "C"}));
        kbd("EmptyRow", Lines({"[LowerCase]", "a", "", "c", "d", "e"}));
    }

    void SetUp() override
    {
        Fixture::SetUp();
        g_sent.clear();
    }

    CKeyboardWnd* MakeKeyboard(const char* layout)
    {
        auto* kb = new CKeyboardWnd(nullptr, CString(), false);
        kb->SetRect(Rect(0, 200, 239, 299), false);
        kb->SetSkin("Kb", false);
        EXPECT_TRUE(kb->LoadLayout(layout, false));
        kb->Show(true, false);
        BindFuncDelegate(kb->charDelegate, OnCharFn);
        Settle();
        return kb;
    }

    // A tap in the middle of the key, as the device posts it.
    void Press(CButton* key)
    {
        Play({TapOn(key)});
        ASSERT_TRUE(RunScript());
    }

    static std::string Captions(CKeyboardWnd* kb, int row)
    {
        std::string s;
        for (int i = 0; i < kb->GetKeyCount(row); ++i)
            s += kb->GetKey(row, i)->GetText().c_str();
        return s;
    }
    static int Children(CWindow* w)
    {
        int n = 0;
        for (CWindow* c = w->GetFirstChild(); c; c = c->GetNextSibling())
            ++n;
        return n;
    }
};

} // namespace

TEST_F(KeyboardTest, ReadsFixtureLayouts)
{
    struct Case {
        const char* layout;
        int16_t starts[4];
        int counts[5];
        const char* row0;
    } cases[] = {
        {"Abc", {1, 7, 13, 19}, {10, 9, 9, 7, 3}, "abcdefghij"},
        {"Mixed", {7, 13, 0, 1}, {3, 1, 1, 1, 1}, "qwe"},
        {"Headless", {0, 6, 0, 0}, {2, 1, 1, 1, 1}, "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        CKeyboardWnd* kb = MakeKeyboard(c.layout);
        for (int s = 0; s < 4; ++s)
            EXPECT_EQ(kb->GetSectionStart(s), c.starts[s]);
        for (int row = 0; row < 5; ++row)
            EXPECT_EQ(kb->GetKeyCount(row), c.counts[row]);
        EXPECT_EQ(Captions(kb, 0), c.row0);
        // The six special keys beside the character keys: 10/9/9/7/3 give rows of
        // 11/10/10/8/5 keys.
        int all = 0;
        for (int row = 0; row < 5; ++row)
            all += kb->GetKeyCount(row);
        EXPECT_EQ(Children(kb->GetKeysPanel()), all + 6);
        delete kb;
    }
}

TEST_F(KeyboardTest, ShiftCapsAndBoth)
{
    CKeyboardWnd* kb = MakeKeyboard("Abc");
    CButton* k = kb->GetKey(1, 2); // "m" in [LowerCase]
    Press(k);
    Press(kb->GetShift());
    EXPECT_EQ(Captions(kb, 1), "KLMNOPQRS");
    Press(k); // one character, then Shift goes up
    EXPECT_FALSE(kb->GetShift()->IsDown());
    EXPECT_EQ(Captions(kb, 1), "klmnopqrs");
    Press(kb->GetCaps());
    Press(k);
    Press(k); // Caps stays down
    Press(kb->GetShift());
    EXPECT_EQ(Captions(kb, 1), "BBBBBBBBB");
    Press(k);
    EXPECT_EQ(Captions(kb, 1), "bbbbbbbbb");
    Press(kb->GetCaps());
    Press(k);
    EXPECT_EQ(g_sent, (std::vector<int32_t>{'m', 'M', 'b', 'b', 'B', 'm'}));
}

TEST_F(KeyboardTest, SpecialKeysAndBytes)
{
    CKeyboardWnd* kb = MakeKeyboard("Bytes");
    Press(kb->GetKey(0, 1)); // a blank in the row is a key of its own
    Press(kb->GetKey(1, 0)); // 0xE9
    Press(kb->GetSpace());
    Press(kb->GetBackspace());
    Press(kb->GetEnter());
    Press(kb->GetLayoutKey()); // disabled: nothing
    EXPECT_FALSE(kb->GetLayoutKey()->IsEnabled());
    EXPECT_EQ(g_sent, (std::vector<int32_t>{32, int32_t(int8_t(0xE9)), 32, 8, 10}));
    EXPECT_LT(g_sent[1], 0);
}

TEST_F(KeyboardTest, KeysAreStaggeredAndCentred)
{
    CKeyboardWnd* kb = MakeKeyboard("Abc");
    // Row 0: 10 keys from 0, Backsp at 100 (16): 116. Row 1 from 5: 9 keys, Enter at 95 (14):
    // 109. Row 2 from 10: 9 keys, Caps at 100 (18): 118. Row 3 from 15: 7 keys, Shift at 85
    // (20): 105. Row 4 from 20: 3 keys, Space at 50 (30), Layout at 80 (8): 88.
    const struct {
        CButton* key;
        Rect rect;
    } expected[] = {
        {kb->GetKey(0, 0), Rect(0, 0, 9, 11)},     {kb->GetBackspace(), Rect(100, 0, 115, 11)},
        {kb->GetKey(1, 0), Rect(5, 12, 14, 23)},   {kb->GetEnter(), Rect(95, 12, 108, 23)},
        {kb->GetKey(2, 8), Rect(90, 24, 99, 35)},  {kb->GetCaps(), Rect(100, 24, 117, 35)},
        {kb->GetKey(3, 0), Rect(15, 36, 24, 47)},  {kb->GetShift(), Rect(85, 36, 104, 47)},
        {kb->GetKey(4, 2), Rect(40, 48, 49, 59)},  {kb->GetSpace(), Rect(50, 48, 79, 59)},
        {kb->GetLayoutKey(), Rect(80, 48, 87, 59)},
    };
    for (const auto& e : expected)
        EXPECT_EQ(e.key->GetWindowRect(), e.rect);
    // The block (118 x 60) is centred in the 240 x 100 keyboard.
    EXPECT_EQ(kb->GetKeysPanel()->GetWindowRect(), Rect(61, 20, 178, 79));
}

TEST_F(KeyboardTest, RefusedFilesKeepTheOldKeys)
{
    CKeyboardWnd* kb = MakeKeyboard("Short");
    const uint8_t* text = kb->GetLayoutText().text;
    for (const char* refused : {"Missing", "None", "LfOnly", "Cut", "EmptyRow"}) {
        SCOPED_TRACE(refused);
        g_sent.clear();
        EXPECT_FALSE(kb->LoadLayout(refused, true));
        EXPECT_EQ(kb->GetLayoutText().text, text);
        EXPECT_EQ(kb->GetSectionStart(0), 1);
        EXPECT_EQ(Captions(kb, 0), "xyz");
        EXPECT_EQ(Children(kb->GetKeysPanel()), 7 + 6);
        Press(kb->GetKey(0, 1));
        EXPECT_EQ(g_sent, (std::vector<int32_t>{'y'}));
    }
}

TEST_F(KeyboardTest, ASecondLayoutLeavesNoGhosts)
{
    CKeyboardWnd* kb = MakeKeyboard("Abc");
    const Point old = TestSupport::ScreenMiddle(*kb->GetKey(0, 9)); // "j", the last of row 0
    ASSERT_TRUE(kb->LoadLayout("Short", true));
    EXPECT_EQ(Children(kb->GetKeysPanel()), 7 + 6);
    Settle();
    Play({Tap(old.GetX(), old.GetY())});
    ASSERT_TRUE(RunScript());
    for (int32_t c : g_sent)
        EXPECT_NE(c, 'j');
    Press(kb->GetKey(0, 2));
    EXPECT_EQ(g_sent.back(), 'z');
}

TEST_F(KeyboardTest, LoadsFromItsNode)
{
    UIReader.PushPos();
    UIReader.Enter("Test");
    auto* kb = new CKeyboardWnd(nullptr, "Kb", true);
    UIReader.PopPos();
    EXPECT_EQ(kb->GetSkinName(), CString("Kb"));
    EXPECT_EQ(kb->GetKeyColour(), 12);
    EXPECT_EQ(kb->GetKey(0, 0)->GetCaption().GetTextColour(), 12);
    EXPECT_EQ(kb->GetKeyCount(0), 10);
    EXPECT_EQ(kb->GetKey(0, 0)->GetWindowRect(), Rect(0, 0, 9, 11));
    EXPECT_TRUE(kb->IsVisible());
}

namespace {
CKeyboardWnd* g_kb = nullptr;
bool g_switch = false; // switch layout instead of deleting
void DeleteOrSwitch(CKeyboardWnd* kb, int32_t c)
{
    g_sent.push_back(c);
    if (g_switch) {
        kb->LoadLayout("Mixed", true); // the pressed key goes with the old layout
    } else if (kb == g_kb) {
        g_kb = nullptr;
        delete kb;
    }
}
} // namespace

// The owner may delete the keyboard, or load another layout, from the character it is sent.
TEST_F(KeyboardTest, OwnerDeletesOrRelayoutsFromACharacter)
{
    for (const bool shifted : {false, true}) {
        for (const bool relayout : {false, true}) {
            SCOPED_TRACE(testing::Message() << "shift " << shifted << " relayout " << relayout);
            CKeyboardWnd* kb = MakeKeyboard("Abc");
            g_kb = kb;
            g_switch = relayout;
            g_sent.clear();
            BindFuncDelegate(kb->charDelegate, DeleteOrSwitch);
            if (shifted)
                Press(kb->GetShift());
            Press(kb->GetKey(0, 0));
            EXPECT_EQ(g_sent, (std::vector<int32_t>{shifted ? 'A' : 'a'}));
            if (relayout) {
                ASSERT_EQ(g_kb, kb);
                EXPECT_FALSE(kb->GetShift()->IsDown());
                EXPECT_EQ(Captions(kb, 0), "qwe");
                delete kb;
            } else {
                EXPECT_EQ(g_kb, nullptr);
            }
        }
    }
}
