#pragma once
// A pack with the map art the renderer and the view load (backgrounds, a few sprites, the
// "Map" palette, the map frame) and hand-built missions: "Fixture" has two columns, 16
// pixels wide (strips of 8 at full scale, 4 at half), two cells high at both scales, with
// cell tables
//   column 0: cell 0 {slot 0 -> 0, slot 1 -> 1}, cell 1 {slot 0 -> 2}
//   column 1: cell 0 {slot 0 -> 1, slot 2 -> 3}, cell 1 {} (nothing listed)
// Full strip 0 has slot 0 left of x 4 and slot 1 right of it, with a border (shade 1) in
// column 3 and sea (slot 31, shade 7) in row 5; strip 1 has slot 2 left of x 4, slot 0 right.

#include <cstdint>
#include <string>
#include <vector>

#include "tests/strategy/KeptSessionGlobals.h"
#include "tests/support/ui/PackUiTest.h"
#include "tools/SpriteEncoder.h"
#include "world/Map.h"
#include "world/Player.h"
#include "world/Province.h"

namespace MapTest {

using TestSupport::PackUi::Items;

inline std::string Img(const Sprites::Picture& p, bool transparent = false, int hx = 0, int hy = 0)
{
    Sprites::Picture q = p;
    if (q.opaque.empty())
        q.opaque.assign(q.index.size(), 1);
    if (transparent && !q.opaque.empty())
        q.opaque[0] = 0;
    std::string out, error;
    EXPECT_TRUE(Sprites::BuildImage(q, {1, hx, hy}, out, error)) << error;
    return out;
}

template <class F>
Sprites::Picture Picture(int w, int h, F f)
{
    Sprites::Picture p;
    p.width = w;
    p.height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.index.push_back(uint8_t(f(x, y)));
    return p;
}

inline Sprites::Picture Plain(int w, int h, uint8_t v)
{
    return Picture(w, h, [v](int, int) { return v; });
}

struct Cell {
    std::vector<std::pair<uint8_t, uint8_t>> entries; // slot, province
};
using Column = std::vector<Cell>;

inline std::string MapData(uint16_t width, uint16_t height, const std::vector<Column>& columns)
{
    std::string d;
    d += char(width & 0xFF);
    d += char(width >> 8);
    d += char(height & 0xFF);
    d += char(height >> 8);
    d += char(columns.size());
    for (const Column& c : columns) {
        d += char(c.size());
        for (const Cell& cell : c) {
            d += char(cell.entries.size());
            for (auto [slot, province] : cell.entries) {
                d += char(slot);
                d += char(province);
            }
        }
    }
    return d;
}

// Pixel codes: slot + 32 x shade.
inline uint8_t Code(int slot, int shade) { return uint8_t(slot + 32 * shade); }

inline Sprites::Picture FullStrip0()
{
    return Picture(8, 130, [](int x, int y) {
        if (y == 5)
            return Code(31, 7);
        if (y >= 128)
            return Code(0, 0);
        if (x == 3)
            return Code(0, 1);
        return x < 4 ? Code(0, 0) : Code(1, 0);
    });
}

inline Sprites::Picture FullStrip1()
{
    return Picture(8, 130, [](int x, int y) {
        if (y >= 128)
            return Code(0, 0);
        return x < 4 ? Code(2, 0) : Code(0, 0);
    });
}

inline std::vector<Column> FixtureColumns()
{
    return {Column{Cell{{{0, 0}, {1, 1}}}, Cell{{{0, 2}}}}, Column{Cell{{{0, 1}, {2, 3}}}, Cell{}}};
}

// A mission folder: "map" and the strips of both scales.
inline void AddMission(Items& items, const std::string& folder, const std::string& map,
                       const std::vector<Sprites::Picture>& full, const std::vector<Sprites::Picture>& half,
                       bool transparent = false)
{
    items.push_back({folder + "/map.dat", map});
    for (size_t i = 0; i < full.size(); ++i)
        items.push_back({folder + "/block" + std::to_string(i) + ".img", Img(full[i], transparent)});
    for (size_t i = 0; i < half.size(); ++i)
        items.push_back({folder + "/domblock" + std::to_string(i) + ".img", Img(half[i], transparent)});
}

inline Sprites::Picture Halve(const Sprites::Picture& p)
{
    return Picture(p.width / 2, (p.height + 1) / 2, [&p](int x, int y) { return p.index[size_t(2 * y) * p.width + 2 * x]; });
}

class MapFixture : public TestSupport::PackUiTest {
    StrategyTest::KeptSessionGlobals m_keptSession;

protected:
    virtual bool WithBackgrounds() const { return true; }
    virtual bool WithPalette() const { return true; }

    std::vector<std::string> FixtureFonts() const override
    {
        return {TestSupport::PackUi::Font(6, [](int) { return 4; }),
                TestSupport::PackUi::Font(5, [](int) { return 3; })};
    }

    void AddFixtureItems(Items& items) const override
    {
        if (WithBackgrounds()) {
            items.push_back({"Images/Map/map_sea.img", Img(Picture(4, 2, [](int x, int y) { return 184 + x + 4 * y; }))});
            items.push_back({"Images/Map/map_grass.img", Img(Picture(2, 4, [](int x, int y) { return 192 + x + 2 * y; }))});
            items.push_back({"Images/Map/map_landbg.img", Img(Plain(2, 2, 9))});
            items.push_back({"Images/Map/map_landbg_sel.img", Img(Plain(2, 2, 9))});
        }
        items.push_back({"Images/Map/MapCastle.img", Img(Plain(3, 3, 210), false, 1, 1)});
        items.push_back({"Images/Map/MapMiniCastle.img", Img(Plain(1, 1, 211))});
        items.push_back({"Images/Map/MapFlag1.img", Img(Plain(3, 2, 120), false, 1, 1)});
        if (WithPalette())
            items.push_back({"Palettes/Map.pal", std::string(768, '\x10')});
        const char* nine[] = {"frame_ul", "frame_u", "frame_ur", "frame_l", "frame_r", "frame_dl", "frame_d", "frame_dr"};
        for (const char* n : nine)
            items.push_back({std::string("Skin/MapFrame/") + n + ".img", Img(Plain(2, 2, 5))});
        items.push_back({"Skin/MapFrame/frame_bg.img", Img(Plain(4, 4, 6))});
        std::vector<Sprites::Picture> full = {FullStrip0(), FullStrip1()};
        std::vector<Sprites::Picture> half = {Halve(full[0]), Halve(full[1])};
        AddMission(items, "Missions/Fixture", MapData(16, 130, FixtureColumns()), full, half);
    }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PackUiTest::SetUp());
        // A world of four provinces, so that every index of the fixture's tables is one.
        ASSERT_TRUE(m_world.SetPlayerCount(2));
        ASSERT_TRUE(m_world.SetProvinceCount(4));
        for (int32_t i = 0; i < 4; ++i)
            m_world.GetProvince(i)->index = uint8_t(i);
        m_world.GetPlayer(0)->colour = 3;
        m_world.GetPlayer(1)->colour = 1;
        g_world = &m_world;
    }

    void TearDown() override
    {
        g_world = nullptr;
        PackUiTest::TearDown();
    }

    CMap m_world;
};

} // namespace MapTest
