#pragma once
// Fixtures of the UI data tests: UI descriptions written in their text form and mounted with
// other resources as the only pack of a temporary data folder.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/AnimData.h"
#include "core/PathMgr.h"
#include "core/ResourceMgr.h"
#include "tests/support/KeptGlobal.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPack.h"
#include "tools/PackBuilder.h"
#include "tools/SpriteEncoder.h"
#include "tools/UICompiler.h"

namespace UITest {

using Items = std::vector<PackBuilder::Item>;

// The description's resource pair "UI/<name>" among the items.
inline void AddUI(Items& items, const std::string& name, const std::string& text)
{
    UICompiler::Output out;
    std::string error;
    ASSERT_TRUE(UICompiler::Compile(text, name, out, error)) << error;
    items.push_back({"UI/" + name + ".uit", out.pool});
    items.push_back({"UI/" + name + ".uib", out.table});
}

// A w by h picture of one colour; `clear` pixels (x, y) are transparent.
template <class Clear = bool (*)(int, int)>
Sprites::Picture Picture(int w, int h, uint8_t colour, Clear clear = [](int, int) { return false; })
{
    Sprites::Picture p;
    p.width = w;
    p.height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            p.index.push_back(colour);
            p.opaque.push_back(clear(x, y) ? 0 : 1);
        }
    return p;
}

// An "img" record of the picture; the palette is left alone.
inline std::string Image(const Sprites::Picture& p, int hotX = 0, int hotY = 0)
{
    std::string out, error;
    EXPECT_TRUE(Sprites::BuildImage(p, {0xFE, hotX, hotY}, out, error)) << error;
    return out;
}

// An "ani" record of `frames` frames of w by h, frame i in colour i + 1.
inline std::string Anim(int frames, int w, int h, uint8_t rate, uint8_t loopFrame, int hotX = 0, int hotY = 0)
{
    std::vector<Sprites::Picture> pictures;
    for (int i = 0; i < frames; ++i)
        pictures.push_back(Picture(w, h, uint8_t(i + 1)));
    Sprites::AnimOptions options;
    options.palette = 0xFE;
    options.hotspotX = hotX;
    options.hotspotY = hotY;
    options.rate = rate;
    options.loopFrame = loopFrame;
    std::string out, error;
    EXPECT_TRUE(Sprites::BuildAnimation(pictures, options, out, error)) << error;
    return out;
}

// A record over bytes the test keeps alive.
inline AnimData AnimRecord(const std::string& bytes)
{
    AnimData anim;
    EXPECT_TRUE(MakeAnimData(CDataBlock(reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size())), anim));
    return anim;
}

// Mounts the items as the only pack of the folder, made the data folder, with the path table
// filled. CResourceMgr::Done unmounts it.
inline void MountPack(const TestSupport::TempDir& dir, const Items& items)
{
    ASSERT_TRUE(TestSupport::WritePack(dir, "base.pak", items));
    dir.UseAsDataDir();
    CPathMgr::Init();
    ASSERT_TRUE(CResourceMgr::Init());
}

class Mounted : public ::testing::Test {
    TestSupport::KeptCoreGlobals m_keptCore;

protected:
    void Mount(const Items& items) { MountPack(dir, items); }
    void TearDown() override { CResourceMgr::Done(); }

    TestSupport::TempDir dir;
};

} // namespace UITest
