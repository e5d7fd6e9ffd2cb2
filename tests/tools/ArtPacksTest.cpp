// The generated art as the game reads it from the built packs: palettes, mission maps, map and
// battle pictures, animation sets and sounds.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/CString.h"
#include "core/ResourceLoads.h"
#include "core/ResourceMgr.h"
#include "tests/support/Paths.h"
#include "tests/support/TempDir.h"
#include "tools/artgen/ArtGen.h"

namespace {

const char* const kShownPalettes[] = {"default", "Map", "BattleSiege", "BattleTopImg1", "BattleTopImg2",
                                      "BattleTopImg3", "BattleTopImg4", "BattleTopImg5"};

class ArtPacksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* pack : {"base.pak", "scenarios.pak"}) {
            std::ifstream in(TestSupport::BinDir() + "/Data/" + pack, std::ios::binary);
            ASSERT_TRUE(in) << pack << " is built with the content target";
            m_dir.Write(pack, std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
        }
        m_dir.UseAsDataDir();
        ASSERT_TRUE(CResourceMgr::InitGeneric());
    }
    void TearDown() override { CResourceMgr::DoneGeneric(); }

    static std::vector<uint8_t> Palette(const char* name)
    {
        PaletteData pal;
        if (!LoadPaletteRes(CString("/Palettes/") + name, pal) || pal.size < PaletteData::kSize)
            return {};
        return std::vector<uint8_t>(pal.data, pal.data + PaletteData::kSize);
    }

    TestSupport::TempDir m_dir;
};

} // namespace

TEST_F(ArtPacksTest, PaletteFamilySharesTheBaseRange)
{
    PaletteListData list;
    ASSERT_TRUE(LoadPaletteListRes("/Palettes/pallist", list));
    const char* const order[] = {"default", "Map", "BattleUnits", "BattleSiege", "BattleTopImg1",
                                 "BattleTopImg2", "BattleTopImg3", "BattleTopImg4", "BattleTopImg5"};
    ASSERT_EQ(list.count, std::size(order));
    for (size_t i = 0; i < std::size(order); ++i)
        EXPECT_STREQ(list.GetName(int(i)).GetText(), order[i]);

    std::vector<uint8_t> base = Palette("default");
    ASSERT_EQ(base.size(), 768u);
    for (const char* name : kShownPalettes) {
        std::vector<uint8_t> pal = Palette(name);
        ASSERT_EQ(pal.size(), 768u) << name;
        EXPECT_EQ(0, std::memcmp(pal.data(), base.data(), 3 * (ArtGen::kBaseLast + 1))) << name;
    }
    // The front end's mini-map colours and the map's owner blocks show the same flag colours
    // as the team ramps (the flag colour sits at shade 9 of its ramp).
    std::vector<uint8_t> units = Palette("BattleUnits");
    ASSERT_EQ(units.size(), 768u);
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(0, std::memcmp(&base[size_t(3 * (ArtGen::kMiniFirst + c))], &units[size_t(3 * (18 * c + 9))], 3))
            << "flag colour " << c;
}
