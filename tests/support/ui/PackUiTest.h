#pragma once
// The window harness over one pack of fixture resources: the pack written alone into a fresh
// data folder, the path table and the resource manager up, the fixture's fonts in the font
// table, a UI description compiled from its text form and sound output on. A fixture built on
// it names its own pack items and fonts; its tests may add items and give the description.
// TearDown stops the sounds and drops the windows, the skins, the UI data, the fonts and the
// resource manager, so that the next test starts afresh.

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
#include "tools/PackBuilder.h"
#include "tools/UICompiler.h"
#include "ui/SkinMgr.h"
#include "ui/UIReader.h"

namespace TestSupport {

namespace PackUi {

using Items = std::vector<PackBuilder::Item>;

// A "wav" of `samples` samples: the fixtures tell their sounds apart by their lengths.
inline std::string Wave(uint16_t samples) // short: the optimiser then sees the size cannot wrap
{
    const std::vector<uint8_t> b = TestWave(samples, samples);
    return std::string(b.begin(), b.end());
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

} // namespace PackUi

class PackUiTest : public UiTest {
protected:
    // The fixture UI description (text form) and extra pack items of a test.
    virtual std::string Description() const { return "Test()\n"; }
    virtual void AddItems(PackUi::Items&) const {}

    // The fixture's own pack items (before the test's) and its fonts, font 0 first.
    virtual void AddFixtureItems(PackUi::Items&) const {}
    virtual std::vector<std::string> FixtureFonts() const = 0;

    void SetUp() override
    {
        UiTest::SetUp();
        PackUi::Items items;
        AddFixtureItems(items);
        AddItems(items);
        ASSERT_TRUE(WritePack(m_dir, "base.pak", items));
        m_dir.UseAsDataDir();
        CPathMgr::Init();
        ASSERT_TRUE(CResourceMgr::Init());

        m_fonts = FixtureFonts();
        for (const std::string& f : m_fonts) {
            FontData font;
            ASSERT_TRUE(MakeFontData(reinterpret_cast<const uint8_t*>(f.data()), uint16_t(f.size()), font));
            ASSERT_TRUE(FontList.Append(font));
        }

        ASSERT_TRUE(UseDescription(Description()));
        ASSERT_TRUE(CSoundMgr::Init());
        CSoundMgr::Enable(true);
    }

    void TearDown() override
    {
        CSoundMgr::StopAll();
        CSoundMgr::Done();
        UiTest::TearDown(); // every window goes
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

    TempDir m_dir;
    UICompiler::Output m_ui;
    std::vector<std::string> m_fonts; // the fonts' bytes, which the font table reads
};

} // namespace TestSupport
