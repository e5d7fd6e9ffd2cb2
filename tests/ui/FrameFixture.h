#pragma once
// The fixture of the framed-window tests (and of the standard windows built on them): the
// window harness over one pack of fixture resources (tests/support/ui/PackUiTest.h) with the
// pack items and the font below.
//
// Skin "Scroll": frame borders left 3, top 4, right 3, bottom 2 (pieces in colours 1 to 9),
// title pieces left 10, centre 4 and right 12 wide, all 16 high (colours 10, 11, 12), show and
// hide sounds. Font 0: 8 high, the space 4 wide, every other character 5 (inked boxes).

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/headless/Headless.h"
#include "tests/support/ui/PackUiTest.h"
#include "tests/ui/UIData.h"
#include "ui/UIMgr.h"

namespace FrameTest {

using TestSupport::PackUi::Items;
using TestSupport::PackUi::Sounds;
using TestSupport::PackUi::Wave;

inline std::string Piece(int w, int h, uint8_t colour, int hotX = 0, int hotY = 0)
{
    return UITest::Image(UITest::Picture(w, h, colour), hotX, hotY);
}

// Sounds are told apart by their lengths in samples.
enum SoundLength : uint32_t {
    kSkinShow = 2000,
    kSkinHide = 2100,
    kDlgShow = 2200,
    kDlgHide = 2300,
    kDlgClick = 2400,
};

// The nine frame pieces of the fixture skins: borders 3, 4, 3, 2.
inline void AddFrame(Items& items, const std::string& folder)
{
    const char* names[] = {"frame_ul", "frame_u", "frame_ur", "frame_l", "client",
                           "frame_r",  "frame_dl", "frame_d", "frame_dr"};
    const int w[] = {3, 1, 3, 3, 1, 3, 3, 1, 3};
    const int h[] = {4, 4, 4, 1, 1, 1, 2, 2, 2};
    for (int i = 0; i < 9; ++i)
        items.push_back({folder + names[i] + ".img", Piece(w[i], h[i], uint8_t(1 + i))});
}

inline void AddTitle(Items& items, const std::string& folder, int h = 16)
{
    items.push_back({folder + "title_l.img", Piece(10, h, 10)});
    items.push_back({folder + "title_c.img", Piece(4, h, 11)});
    items.push_back({folder + "title_r.img", Piece(12, h, 12)});
}

class Fixture : public TestSupport::PackUiTest {
protected:
    void AddFixtureItems(Items& items) const override
    {
        AddFrame(items, "Skin/Scroll/");
        AddTitle(items, "Skin/Scroll/");
        items.push_back({"Skin/Scroll/show.wav", Wave(kSkinShow)});
        items.push_back({"Skin/Scroll/hide.wav", Wave(kSkinHide)});
        items.push_back({"Sounds/dshow.wav", Wave(kDlgShow)});
        items.push_back({"Sounds/dhide.wav", Wave(kDlgHide)});
        items.push_back({"Sounds/dclick.wav", Wave(kDlgClick)});
    }
    // Font 0: codes 32..127, 8 high, the space 4 wide, the others 5, inked boxes.
    std::vector<std::string> FixtureFonts() const override
    {
        return {TestSupport::PackUi::Font(8, [](int c) { return c == ' ' ? 4 : 5; })};
    }
};

} // namespace FrameTest
