#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Drawing.h"
#include "core/PaletteList.h"
#include "core/PathMgr.h"
#include "core/ResourceLoads.h"
#include "core/ResourceMgr.h"
#include "tests/core/MemoryScreen.h"
#include "tests/support/KeptGlobal.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPack.h"
#include "tools/PackBuilder.h"

namespace {

std::string Palette(int seed)
{
    std::string p;
    for (int i = 0; i < 256; ++i) {
        p.push_back(char(i));
        p.push_back(char(seed));
        p.push_back(char(255 - i));
    }
    return p;
}

std::string Name16(const std::string& name) { return name + std::string(16 - name.size(), '\0'); }

class PaletteSelectTest : public ::testing::Test {
    TestSupport::KeptCoreGlobals m_keptCore;
    TestSupport::KeptGlobal<uint8_t> m_lock{PaletteLock};
    TestSupport::KeptGlobal<uint8_t> m_current{CurrentPalette};

protected:
    void SetUp() override
    {
        ResetDrawHooks();
        CurrentPaletteData = PaletteData();
        std::vector<PackBuilder::Item> items = {
            {"Palettes/pallist.plt", Name16("first") + "SixteenCharName!" + Name16("missing")},
            {"Palettes/first.pal", Palette(1)},
            {"Palettes/SixteenCharName!.pal", Palette(2)},
        };
        ASSERT_TRUE(TestSupport::WritePack(dir, "base.pak", items));
        dir.UseAsDataDir();
        ASSERT_TRUE(CPathMgr::Init());
        ASSERT_TRUE(CResourceMgr::InitGeneric());
        ASSERT_TRUE(LoadPaletteListRes("/Palettes/pallist", PaletteList));
        ASSERT_TRUE(display.Open());
    }
    void TearDown() override
    {
        ResetDrawHooks();
        CurrentPaletteData = PaletteData();
        PaletteList = PaletteListData();
        CResourceMgr::DoneGeneric();
        CPathMgr::Done();
    }

    // Green of entry 10 tells the palettes apart; 0 while the display has none.
    int DisplayGreen() const { return display.GetPalette()[10][1]; }
    void ZeroDisplayPalette()
    {
        PaletteEntry zero[256] = {};
        display.SetPalette(0, 256, zero);
    }

    TestSupport::TempDir dir;
    MemoryScreenDisplay display{240, 320};
};

} // namespace

TEST_F(PaletteSelectTest, LoadsByIndexAndHandsTheTriplesToTheDisplay)
{
    // Nothing loaded yet and the palette is missing: the display gets nothing.
    SelectPalette(2);
    EXPECT_EQ(CurrentPalette, 2);
    EXPECT_TRUE(CurrentPaletteData.IsEmpty());
    EXPECT_EQ(DisplayGreen(), 0);

    SelectPalette(0);
    EXPECT_EQ(CurrentPalette, 0);
    EXPECT_EQ(DisplayGreen(), 1);
    EXPECT_EQ(display.GetPalette()[10][0], 10);
    EXPECT_EQ(display.GetPalette()[10][2], 245);

    // A name filling all 16 bytes is taken whole.
    SelectPalette(1);
    EXPECT_EQ(DisplayGreen(), 2);

    // A palette that cannot be loaded: the last triples go to the display again.
    for (uint8_t index : {uint8_t(2), uint8_t(9)}) {
        ZeroDisplayPalette();
        SelectPalette(index);
        EXPECT_EQ(CurrentPalette, index);
        EXPECT_EQ(DisplayGreen(), 2);
    }
}

TEST_F(PaletteSelectTest, LockKeepAndCurrentIndexLoadNothing)
{
    SelectPalette(0);
    ZeroDisplayPalette();
    SelectPalette(0); // already current
    EXPECT_EQ(DisplayGreen(), 0);
    SelectPalette(0xFE);
    EXPECT_EQ(CurrentPalette, 0);
    EXPECT_EQ(DisplayGreen(), 0);
    PaletteLock = 1;
    SelectPalette(1);
    EXPECT_EQ(CurrentPalette, 0);
    EXPECT_EQ(DisplayGreen(), 0);
    PaletteLock = 0;

    // Forgetting the current index forces the next selection to load.
    ResetDrawHooks();
    SelectPalette(0);
    EXPECT_EQ(DisplayGreen(), 1);
}

TEST_F(PaletteSelectTest, DrawingAnImageSelectsItsPalette)
{
    // A 1 by 1 opaque image naming palette 1.
    std::vector<uint8_t> img = {1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 2, 1, 5};
    ImageData image;
    ASSERT_TRUE(MakeImageData(CDataBlock(img.data(), uint32_t(img.size())), image));
    display.GetScreenCanvas()->DrawImage(3, 4, image);
    EXPECT_EQ(CurrentPalette, 1);
    EXPECT_EQ(DisplayGreen(), 2);
    EXPECT_EQ(*display.GetScreenCanvas()->GetSurface().At(3, 4), 5);
    // Off the canvas: nothing is drawn, so no palette is selected either.
    img[0] = 0;
    display.GetScreenCanvas()->DrawImage(-3, 4, image);
    EXPECT_EQ(CurrentPalette, 1);
}
