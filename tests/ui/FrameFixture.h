#pragma once
// The fixture of the framed-window tests (and of the standard windows built on them): the
// window harness with one pack of fixture resources, font 0 in the font table, a UI
// description compiled from its text form and sound output on.
//
// Skin "Scroll": frame borders left 3, top 4, right 3, bottom 2 (pieces in colours 1 to 9),
// title pieces left 10, centre 4 and right 12 wide, all 16 high (colours 10, 11, 12), show and
// hide sounds. Font 0: 8 high, the space 4 wide, every other character 5 (inked boxes).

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
#include "tests/ui/UIData.h"
#include "ui/SkinMgr.h"
#include "ui/UIMgr.h"
#include "ui/UIReader.h"

namespace FrameTest {

using Items = std::vector<PackBuilder::Item>;

inline std::string Piece(int w, int h, uint8_t colour, int hotX = 0, int hotY = 0)
{
    return UITest::Image(UITest::Picture(w, h, colour), hotX, hotY);
}

inline std::string Wave(uint16_t samples)
{
    const std::vector<uint8_t> b = TestSupport::TestWave(samples, samples);
    return std::string(b.begin(), b.end());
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

// The lengths of the sounds started so far, in the order they started.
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

// A font of codes 32..127: the space 4 wide, the others 5, `height` high, inked boxes.
inline std::string Font(uint8_t height)
{
    std::string f = {char(height), 0, 32, 0, 1};
    for (int c = 32; c < 128; ++c) {
        const int a = c == ' ' ? 4 : 5;
        f += char(a);
        f.append(height, char(c == ' ' ? 0 : (1 << a) - 1));
    }
    return f;
}

class Fixture : public TestSupport::UiTest {
protected:
    virtual std::string Description() const { return "Test()\n"; }
    virtual void AddItems(Items&) const {}

    void SetUp() override
    {
        TestSupport::UiTest::SetUp();
        Items items;
        AddFrame(items, "Skin/Scroll/");
        AddTitle(items, "Skin/Scroll/");
        items.push_back({"Skin/Scroll/show.wav", Wave(kSkinShow)});
        items.push_back({"Skin/Scroll/hide.wav", Wave(kSkinHide)});
        items.push_back({"Sounds/dshow.wav", Wave(kDlgShow)});
        items.push_back({"Sounds/dhide.wav", Wave(kDlgHide)});
        items.push_back({"Sounds/dclick.wav", Wave(kDlgClick)});
        AddItems(items);
        ASSERT_TRUE(TestSupport::WritePack(m_dir, "base.pak", items));
        m_dir.UseAsDataDir();
        CPathMgr::Init();
        ASSERT_TRUE(CResourceMgr::Init());

        m_font = Font(8);
        FontData font;
        ASSERT_TRUE(MakeFontData(reinterpret_cast<const uint8_t*>(m_font.data()), uint16_t(m_font.size()), font));
        ASSERT_TRUE(FontList.Append(font));

        std::string error;
        ASSERT_TRUE(UICompiler::Compile(Description(), "fixture.ui", m_ui, error)) << error;
        ASSERT_TRUE(UIReader.LoadData(reinterpret_cast<const uint8_t*>(m_ui.pool.data()), uint16_t(m_ui.pool.size()),
                                      reinterpret_cast<const uint8_t*>(m_ui.table.data()),
                                      uint16_t(m_ui.table.size())));
        ASSERT_TRUE(CSoundMgr::Init());
        CSoundMgr::Enable(true);
    }

    void TearDown() override
    {
        CSoundMgr::StopAll();
        CSoundMgr::Done();
        TestSupport::UiTest::TearDown();
        CSkinMgr::Done();
        UIReader.Unload();
        FontList.RemoveAll();
        CResourceMgr::Done();
    }

    static void ForgetSounds() { CSoundMgr::StopAll(); }

    TestSupport::TempDir m_dir;
    UICompiler::Output m_ui;
    std::string m_font;
};

} // namespace FrameTest
