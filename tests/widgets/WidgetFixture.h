#pragma once
// The widget tests' fixture: the window harness over one pack of fixture resources
// (tests/support/ui/PackUiTest.h) with button skins of every shape with distinct sounds,
// faces, check-box pictures, icons and unit icons, three fixture fonts, and the widgets
// registered.
//
// Fonts (8 high unless said): font 0: space 4, everything else 5 wide. Font 1: digits and
// "+" 8 wide (a gap of 2 in icon items), letters 3, space 4. Font 2: 6 high, every glyph 1
// wide. Every glyph but the space inks its whole box.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/headless/Headless.h"
#include "tests/support/ui/PackUiTest.h"
#include "tools/SpriteEncoder.h"
#include "ui/UIMgr.h"
#include "widgets/WidgetRegistry.h"

namespace WidgetTest {

using TestSupport::PackUi::Font;
using TestSupport::PackUi::Items;
using TestSupport::PackUi::Sounds;
using TestSupport::PackUi::Wave;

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

// Lengths of the fixture skins' sounds, in samples: each sound is told by its length.
enum SoundLength : uint32_t {
    kClick = 3000,
    kPenUp = 3100,
    kPenDown = 3200,
    kPush = 3300,
    kRelease = 3400,
};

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

class Fixture : public TestSupport::PackUiTest {
protected:
    void AddFixtureItems(Items& items) const override
    {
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
    }
    std::vector<std::string> FixtureFonts() const override
    {
        return {Font(8, [](int c) { return c == ' ' ? 4 : 5; }),
                Font(8, [](int c) { return c == ' ' ? 4 : (c == '+' || (c >= '0' && c <= '9')) ? 8 : 3; }),
                Font(6, [](int) { return 1; })};
    }

    void SetUp() override
    {
        TestSupport::PackUiTest::SetUp();
        if (HasFatalFailure())
            return;
        RegisterWidgets();
    }
};

} // namespace WidgetTest
