// Arbitrary bytes as a mission's map: "map" and its strips mounted in a pack with small map
// art, loaded by the map renderer (whose checks must refuse what would not draw safely),
// drawn at both scales with clips and hit-tested over the whole map and past its edges; then
// drawn as a picture through the mini-map's pixel rule.
//
// Input: byte 0 flags (bit 0: the rest is each strip's "img" record as it stands; otherwise
// the rest gives the strips' pixel codes, bit 1 encoding them transparent), bytes 1-2 the
// length L of the "map" bytes that follow, then the rest.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/Drawing.h"
#include "core/PathMgr.h"
#include "core/ResourceMgr.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/HeapDisplay.h"
#include "gamewidgets/MiniMap.h"
#include "ui/Window.h"
#include "mapscreen/MapRenderer.h"
#include "tools/SpriteEncoder.h"
#include "world/Map.h"

namespace {

std::string Image(int w, int h, const uint8_t* codes, size_t count, bool transparent)
{
    Sprites::Picture p;
    p.width = w;
    p.height = h;
    p.index.resize(size_t(w * h));
    p.opaque.resize(size_t(w * h));
    for (size_t i = 0; i < p.index.size(); ++i) {
        const uint8_t v = count ? codes[i % count] : 0;
        p.index[i] = v;
        p.opaque[i] = transparent && v == 0 ? 0 : 1;
    }
    std::string out, error;
    if (!Sprites::BuildImage(p, {1, 0, 0}, out, error))
        return std::string();
    return out;
}

std::string Plain(int w, int h, uint8_t v)
{
    return Image(w, h, &v, 1, false);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static HeapDisplay display;
    static const std::string dir = FuzzSupport::MakeDataDir("fuzz-map-blocks");
    static CMap world;
    static bool worldReady = world.SetProvinceCount(100) && world.SetPlayerCount(1);
    if (!worldReady || size < 3 || size > 0x10000)
        return 0;
    const uint8_t flags = data[0];
    const size_t mapLength = size_t(data[1]) | size_t(data[2]) << 8;
    if (3 + mapLength > size)
        return 0;
    const std::string map(reinterpret_cast<const char*>(data + 3), mapLength);
    const uint8_t* rest = data + 3 + mapLength;
    const size_t restSize = size - 3 - mapLength;

    std::vector<PackBuilder::Item> items = {
        {"Images/Map/map_sea.img", Plain(4, 2, 184)},     {"Images/Map/map_grass.img", Plain(2, 4, 192)},
        {"Images/Map/map_landbg.img", Plain(2, 2, 9)},    {"Images/Map/map_landbg_sel.img", Plain(2, 2, 9)},
        {"Images/Map/MapCastle.img", Plain(3, 3, 210)},   {"Images/Map/MapFlag1.img", Plain(3, 2, 120)},
        {"M/map.dat", map},
    };
    // The strips: as many as the map names columns (at most 8 are given).
    const uint8_t columns = mapLength >= 5 ? uint8_t(map[4]) : 0;
    const uint32_t width = mapLength >= 2 ? uint32_t(uint8_t(map[0])) | uint32_t(uint8_t(map[1])) << 8 : 0;
    int sx = 0;
    for (uint32_t w = width; w > columns && sx < 12; w >>= 1)
        ++sx;
    // Up to 160 rows: past the 128 rows one cell of the map may hold, and no more pixels to build.
    const uint32_t height = mapLength >= 4 ? (uint32_t(uint8_t(map[2])) | uint32_t(uint8_t(map[3])) << 8) % 160 + 1 : 1;
    // Every strip shows the same picture: building one costs more than the renderer's work.
    std::string full, half;
    if (columns > 0 && (flags & 1)) {
        full = half = std::string(reinterpret_cast<const char*>(rest), restSize);
    } else if (columns > 0 && sx >= 1 && sx <= 8) {
        full = Image(1 << sx, int(height), rest, restSize, (flags & 2) != 0);
        half = Image(1 << (sx - 1), int(height + 1) / 2, rest, restSize, (flags & 2) != 0);
    }
    for (int i = 0; i < columns && i < 8; ++i) {
        items.push_back({"M/block" + std::to_string(i) + ".img", full});
        items.push_back({"M/domblock" + std::to_string(i) + ".img", half});
    }
    CResourceMgr::DoneGeneric();
    FuzzSupport::MountPack(dir, "fuzz.pak", items);
    CPathMgr::Init();

    g_world = &world;
    {
        CMapRenderer renderer{CString()};
        const bool loaded = renderer.LoadMap("/M");
        static CCanvas canvas;
        static bool canvasReady = canvas.Create(96, 80, DefaultPixelFormat);
        for (bool half : {false, true}) {
            renderer.SetHalfScale(half);
            const Point size = loaded ? renderer.GetMapSize() : Point(16, 16);
            // About 40 by 40 points over the map and past its edges.
            const int32_t sx = size.GetX() / 40 + 3, sy = size.GetY() / 40 + 3;
            for (int32_t y = -2; y < size.GetY() + 2; y += sy)
                for (int32_t x = -2; x < size.GetX() + 2; x += sx) {
                    const int16_t p = renderer.ProvinceAt(Point(x, y));
                    if (p < -1 || p >= 100)
                        abort();
                }
            if (!canvasReady)
                continue;
            renderer.Draw(canvas);
            if (canvas.PushClip(Rect(7, 5, 40, 60))) {
                canvas.PushOrigin(Point(-13, -9));
                renderer.Draw(canvas);
                canvas.PopOrigin();
                canvas.PopClip();
            }
        }
        if (CustomBlitHook)
            abort(); // the hook lives for one draw only
    }
    g_world = nullptr;

    // The rest as a picture through the mini-map's rule.
    static CCanvas mini;
    static bool miniReady = mini.Create(64, 48, DefaultPixelFormat);
    uint8_t* bytes = static_cast<uint8_t*>(malloc(restSize ? restSize : 1));
    if (restSize)
        memcpy(bytes, rest, restSize);
    CDataBlock block(bytes, uint32_t(restSize));
    ImageData image;
    if (miniReady && MakeImageData(block, image)) {
        CustomBlitHook = CMiniMap::BlitMiniMap;
        mini.DrawImage(flags >> 4, flags & 7, image);
        CustomBlitHook = nullptr;
    }
    block.Free();
    free(bytes);
    return 0;
}

// No window tree here: the renderer never opens one.
CWindow* CreateScreenWnd()
{
    return nullptr;
}
