#pragma once
// The widget tests' fixture: the window harness with one pack of fixture resources (button
// skins of every shape with distinct sounds, faces, check-box pictures, icons, unit icons),
// three fixture fonts in the font table, a UI description compiled from its text form, sound
// output on, and the widgets registered.
//
// Fonts (8 high unless said): font 0: space 4, everything else 5 wide. Font 1: digits and
// "+" 8 wide (a gap of 2 in icon items), letters 3, space 4. Font 2: 6 high, every glyph 1
// wide. Every glyph but the space inks its whole box.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/FontList.h"
#include "core/PathMgr.h"
#include "core/ResourceMgr.h"
#include "core/SoundMgr.h"
#include "platform/headless/Headless.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPack.h"
#include "tests/support/TestWave.h"
#include "tests/support/ui/UiHarness.h"
#include "tools/SpriteEncoder.h"
#include "tools/UICompiler.h"
#include "ui/SkinMgr.h"
#include "ui/UIMgr.h"
#include "ui/UIReader.h"
#include "widgets/WidgetRegistry.h"

namespace WidgetTest {

using Items = std::vector<PackBuilder::Item>;

// A w by h picture of one colour, as an "img".
inline std::string Image(int w, int h, uint8_t colour)
{
    Sprites::Picture p;
    p.width = w;
    p.height = h;
    p.index.assign(size_t(w * h), colour);
    p.opaque.assign(size_t(w * h), 1);
    std::string out, error;
    EXPECT_TRUE(Sprites::BuildImage(p, {0xFE, 0, 0}, out, error)) << error;
    return out;
}

inline std::string Wave(uint16_t samples) // short: the optimiser then sees the size cannot wrap
{
    const std::vector<uint8_t> b = TestSupport::TestWave(samples, samples);
    return std::string(b.begin(), b.end());
}

// Lengths of the fixture skins' sounds, in samples: each sound is told by its length.
enum SoundLength : uint32_t {
    kClick = 3000,
    kPenUp = 3100,
    kPenDown = 3200,
    kPush = 3300,
    kRelease = 3400,
};

// A font of codes 32..127: advance(c) wide, height high, inked boxes (the space blank).
template <class Advance>
std::string Font(uint8_t height, Advance advance)
{
    std::string f = {char(height), 0, 32, 0, 1};
    for (int c = 32; c < 128; ++c) {
        const int a = advance(c);
        f += char(a);
        const uint8_t row = c == ' ' ? 0 : uint8_t((1u << a) - 1);
        f.append(height, char(row));
    }
    return f;
}

// A skin folder's five sounds.
inline void AddSounds(Items& items, const std::string& folder)
{
    items.push_back({folder + "click.wav", Wave(kClick)});
    items.push_back({folder + "penup.wav", Wave(kPenUp)});
    items.push_back({folder + "pendown.wav", Wave(kPenDown)});
    items.push_back({folder + "push.wav", Wave(kPush)});
    items.push_back({folder + "release.wav", Wave(kRelease)});
}

// Row pieces 3, 2 and 3 wide, `h` high: normal colours 1 2 3, pushed 4 5 6, disabled 7 8 9.
inline void AddRowSkin(Items& items, const std::string& folder, int h, bool pushed = true)
{
    const char* names[] = {"btn_l", "btn_c", "btn_r"};
    const int widths[] = {3, 2, 3};
    for (int i = 0; i < 3; ++i) {
        items.push_back({folder + names[i] + ".img", Image(widths[i], h, uint8_t(1 + i))});
        if (pushed)
            items.push_back({folder + names[i] + "_push.img", Image(widths[i], h, uint8_t(4 + i))});
        items.push_back({folder + names[i] + "_dis.img", Image(widths[i], h, uint8_t(7 + i))});
    }
}

// The lengths of the sounds started so far, in the order they started (each holds a voice of
// its own until the test stops them).
inline std::vector<uint32_t> Sounds()
{
    std::vector<uint32_t> played;
    for (Plat::VoiceHandle v = 1; v <= Plat::VoiceHandle(Plat::kVoiceCount); ++v) {
        const Plat::HeadlessVoiceInfo info = Plat::HeadlessVoice(v);
        if (info.open)
            played.push_back(info.length);
    }
    return played;
}

class Fixture : public TestSupport::UiTest {
protected:
    // The fixture UI description (text form) and extra pack items of a test.
    virtual std::string Description() const { return "Test()\n"; }
    virtual void AddItems(Items&) const {}

    void SetUp() override
    {
        TestSupport::UiTest::SetUp();
        Items items;
        AddRowSkin(items, "Skin/Row/", 4);
        AddSounds(items, "Skin/Row/");
        // Columns only, without pushed pieces.
        items.push_back({"Skin/Col/btn_u.img", Image(4, 2, 1)});
        items.push_back({"Skin/Col/btn_m.img", Image(4, 1, 2)});
        items.push_back({"Skin/Col/btn_d.img", Image(4, 3, 3)});
        // Nine pieces; and row pieces beside column and frame pieces, which go unread.
        const char* nine[] = {"btnfrm_ul", "btnfrm_u",  "btnfrm_ur", "btnfrm_l", "client",
                              "btnfrm_r",  "btnfrm_dl", "btnfrm_d",  "btnfrm_dr"};
        for (int i = 0; i < 9; ++i)
            items.push_back({std::string("Skin/Nine/") + nine[i] + ".img", Image(2, 2, uint8_t(10 + i))});
        AddRowSkin(items, "Skin/Mixed/", 5);
        items.push_back({"Skin/Mixed/btn_u.img", Image(9, 9, 20)});
        items.push_back({"Skin/Mixed/btnfrm_ul.img", Image(9, 9, 21)});
        items.push_back({"Skin/Single/btn_l.img", Image(6, 7, 1)});
        // Check-box pictures: checked 4 x 4 in colour 11, unchecked in 12.
        items.push_back({"Skin/Box/checked.img", Image(4, 4, 11)});
        items.push_back({"Skin/Box/unchecked.img", Image(4, 4, 12)});
        AddSounds(items, "Skin/Box/");
        items.push_back({"Images/Btn/Ok.img", Image(10, 4, 13)});
        items.push_back({"Images/Btn/Gold.img", Image(16, 6, 14)});
        items.push_back({"Images/Btn/Wide.img", Image(20, 6, 14)});
        items.push_back({"Images/Btn/Big.img", Image(36, 6, 14)});
        items.push_back({"Images/Other/Face.img", Image(6, 4, 15)});
        items.push_back({"Images/Icons/golds.img", Image(12, 10, 16)});
        items.push_back({"Images/Icons/metls.img", Image(12, 10, 17)});
        items.push_back({"Images/Icons/stons.img", Image(12, 10, 18)});
        items.push_back({"Images/Icons/gold.img", Image(7, 10, 19)});
        items.push_back({"Objects/Units/Knight/Icon_l.img", Image(14, 20, 22)});
        items.push_back({"Objects/Units/Knight/Icon_r.img", Image(15, 20, 23)});
        AddItems(items);
        ASSERT_TRUE(TestSupport::WritePack(m_dir, "base.pak", items));
        m_dir.UseAsDataDir();
        CPathMgr::Init();
        ASSERT_TRUE(CResourceMgr::Init());

        m_fonts = {Font(8, [](int c) { return c == ' ' ? 4 : 5; }),
                   Font(8, [](int c) { return c == ' ' ? 4 : (c == '+' || (c >= '0' && c <= '9')) ? 8 : 3; }),
                   Font(6, [](int) { return 1; })};
        for (const std::string& f : m_fonts) {
            FontData font;
            ASSERT_TRUE(MakeFontData(reinterpret_cast<const uint8_t*>(f.data()), uint16_t(f.size()), font));
            ASSERT_TRUE(FontList.Append(font));
        }

        ASSERT_TRUE(UseDescription(Description()));
        ASSERT_TRUE(CSoundMgr::Init());
        CSoundMgr::Enable(true);
        RegisterWidgets();
    }

    void TearDown() override
    {
        CSoundMgr::StopAll();
        CSoundMgr::Done();
        TestSupport::UiTest::TearDown(); // every window goes
        CSkinMgr::Done();
        UIReader.Unload();
        FontList.RemoveAll();
        CResourceMgr::Done();
    }

    static void ForgetSounds() { CSoundMgr::StopAll(); }

    // Compiles a UI description from its text form and makes it the one the reader reads.
    ::testing::AssertionResult UseDescription(const std::string& text)
    {
        UIReader.Unload();
        m_ui = UICompiler::Output();
        std::string error;
        if (!UICompiler::Compile(text, "fixture.ui", m_ui, error))
            return ::testing::AssertionFailure() << error;
        if (!UIReader.LoadData(reinterpret_cast<const uint8_t*>(m_ui.pool.data()), uint16_t(m_ui.pool.size()),
                               reinterpret_cast<const uint8_t*>(m_ui.table.data()), uint16_t(m_ui.table.size())))
            return ::testing::AssertionFailure() << "the compiled description did not load";
        return ::testing::AssertionSuccess();
    }

    TestSupport::TempDir m_dir;
    UICompiler::Output m_ui;
    std::vector<std::string> m_fonts;
};

} // namespace WidgetTest
