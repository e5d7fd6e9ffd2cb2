// The strategic map: every mission's province map (cell table, strips at both scales,
// mini-map pictures), the map sprites, the map frame and the flag icons.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <sstream>

#include "tools/artgen/ArtGen.h"

namespace ArtGen {
namespace {

constexpr int kStripWidth = 128; // full scale; 64 at half scale
constexpr int kCellRows = 128;   // full scale; 64 at half scale
constexpr int kMargin = 24;      // sea beyond the provinces' rectangles
constexpr uint8_t kCodeSea = 255, kCodeGrass = 31;

// ---- Regions ----------------------------------------------------------------------------

double CornerDistance(const std::vector<ProvinceShape>& ps, double x, double y)
{
    double best = 1e18;
    for (const auto& p : ps) {
        for (int cx : {p.rect[0], p.rect[2] + 1})
            for (int cy : {p.rect[1], p.rect[3] + 1}) {
                double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
                best = std::min(best, dx * dx + dy * dy);
            }
    }
    return std::sqrt(best);
}

int RectAt(const std::vector<ProvinceShape>& ps, int x, int y)
{
    for (size_t i = 0; i < ps.size(); ++i) {
        const int* r = ps[i].rect;
        if (x >= r[0] && x <= r[2] && y >= r[1] && y <= r[3])
            return int(i);
    }
    return -1;
}

std::string Named(const std::vector<ProvinceShape>& ps, int i)
{
    return std::to_string(i) + " (" + ps[size_t(i)].name + ")";
}

// Half scale takes the top-left pixel of every 2 x 2 block.
RegionMap Halved(const RegionMap& m)
{
    RegionMap h;
    h.w = m.w / 2;
    h.h = m.h / 2;
    h.strips = m.strips;
    h.stripWidth = m.stripWidth / 2;
    h.region.resize(size_t(h.w * h.h));
    for (int y = 0; y < h.h; ++y)
        for (int x = 0; x < h.w; ++x)
            h.region[size_t(y * h.w + x)] = m.At(2 * x, 2 * y);
    return h;
}

// Chessboard distance (1 on the outline) of every province pixel to the nearest pixel of
// another region, counted up to `limit`; 0 beyond it and outside provinces.
std::vector<uint8_t> EdgeDistance(const RegionMap& m, int limit)
{
    std::vector<uint8_t> d(m.region.size(), 0);
    auto same = [&](int x, int y, uint8_t v) { return x >= 0 && y >= 0 && x < m.w && y < m.h && m.At(x, y) == v; };
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) {
            uint8_t v = m.At(x, y);
            if (v == kSeaRegion)
                continue;
            for (int dy = -1; dy <= 1 && !d[size_t(y * m.w + x)]; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (!same(x + dx, y + dy, v)) {
                        d[size_t(y * m.w + x)] = 1;
                        break;
                    }
        }
    for (int k = 2; k <= limit; ++k)
        for (int y = 0; y < m.h; ++y)
            for (int x = 0; x < m.w; ++x) {
                size_t i = size_t(y * m.w + x);
                if (d[i] || m.region[i] == kSeaRegion)
                    continue;
                for (int dy = -1; dy <= 1 && !d[i]; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (same(x + dx, y + dy, m.region[i]) && d[size_t((y + dy) * m.w + x + dx)] == k - 1) {
                            d[i] = uint8_t(k);
                            break;
                        }
            }
    return d;
}

// ---- The mission's map resources ----------------------------------------------------------

struct MissionFolder {
    std::string path; // relative to content/, e.g. "scenarios/Scenarios/scenario01/Mission001"
    std::string name;
    std::vector<ProvinceShape> provinces;
    RegionMap map;
};

// Slot tables: per strip, per cell, the provinces met there (ascending); slot = position.
using CellTable = std::vector<std::vector<std::vector<int>>>;

CellTable Cells(const RegionMap& m)
{
    CellTable t(size_t(m.strips));
    int cells = (m.h + kCellRows - 1) / kCellRows;
    for (int s = 0; s < m.strips; ++s) {
        t[size_t(s)].resize(size_t(cells));
        for (int c = 0; c < cells; ++c) {
            bool met[256] = {};
            for (int y = c * kCellRows; y < std::min(m.h, (c + 1) * kCellRows); ++y)
                for (int x = s * m.stripWidth; x < (s + 1) * m.stripWidth; ++x)
                    met[m.At(x, y)] = true;
            for (int v = 0; v < 256; ++v)
                if (met[v] && v != kSeaRegion)
                    t[size_t(s)][size_t(c)].push_back(v);
        }
    }
    return t;
}

std::string MapDat(const RegionMap& m, const CellTable& t)
{
    std::string s;
    auto u8 = [&](int v) { s.push_back(char(uint8_t(v))); };
    auto u16 = [&](int v) {
        u8(v & 0xFF);
        u8(v >> 8);
    };
    u16(m.w);
    u16(m.h);
    u8(m.strips);
    for (const auto& column : t) {
        u8(int(column.size()));
        for (const auto& cell : column) {
            u8(int(cell.size()));
            for (size_t slot = 0; slot < cell.size(); ++slot) {
                u8(int(slot));
                u8(cell[slot]);
            }
        }
    }
    return s;
}

// Strips of pixel codes at one scale (1 full, 2 half): slot + 32 x shade.
std::vector<Pic> Strips(const RegionMap& m, const CellTable& t, int scale)
{
    static const int fullShade[] = {0, 1, 2, 3, 4, 5};
    static const int halfShade[] = {0, 1, 3, 5};
    const int limit = scale == 1 ? 5 : 3;
    std::vector<uint8_t> d = EdgeDistance(m, limit);
    const int rows = kCellRows / scale;
    std::vector<Pic> strips;
    for (int s = 0; s < m.strips; ++s) {
        Pic p(m.stripWidth, m.h, 0);
        for (int y = 0; y < m.h; ++y)
            for (int x = 0; x < m.stripWidth; ++x) {
                int gx = s * m.stripWidth + x;
                uint8_t v = m.At(gx, y);
                if (v == kSeaRegion) {
                    p.Set(x, y, kCodeSea);
                    continue;
                }
                const auto& cell = t[size_t(s)][size_t(y / rows)];
                int slot = int(std::find(cell.begin(), cell.end(), int(v)) - cell.begin());
                int dist = d[size_t(y * m.w + gx)];
                int shade = scale == 1 ? fullShade[dist] : halfShade[dist];
                p.Set(x, y, slot + 32 * shade);
            }
        strips.push_back(std::move(p));
    }
    return strips;
}

// Mini-map picture: province index per pixel, sea and borders in fixed colours.
Pic Preview(const RegionMap& m, int scale)
{
    Pic p(m.w / scale, m.h / scale, 0);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            uint8_t v = m.At(x * scale, y * scale);
            if (v == kSeaRegion) {
                bool coast = false;
                for (int d = -1; d <= 1; d += 2) {
                    int nx = std::clamp((x + d) * scale, 0, m.w - 1), ny = std::clamp((y + d) * scale, 0, m.h - 1);
                    coast = coast || m.At(nx, y * scale) != kSeaRegion || m.At(x * scale, ny) != kSeaRegion;
                }
                p.Set(x, y, coast ? kSea + 6 : kSea + 3);
                continue;
            }
            bool border = (x + 1 < p.w && m.At((x + 1) * scale, y * scale) != v && m.At((x + 1) * scale, y * scale) != kSeaRegion) ||
                          (y + 1 < p.h && m.At(x * scale, (y + 1) * scale) != v && m.At(x * scale, (y + 1) * scale) != kSeaRegion);
            p.Set(x, y, border ? kSea : v);
        }
    return p;
}

// ---- Map sprites -----------------------------------------------------------------------

struct Sprite {
    Pic pic;
    int hx = 0, hy = 0;
};

Pic SeaTexture()
{
    Pic p(32, 32, 0);
    const uint32_t seed = Seed("map_sea");
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Periodic in 32 so the tiles meet without seams.
            double w = std::sin((x + 2 * std::sin(y * std::numbers::pi / 8)) * std::numbers::pi / 8) * std::cos(y * std::numbers::pi / 16);
            int n = int(Hash(seed, uint32_t(x), uint32_t(y)) % 3);
            p.Set(x, y, 184 + std::clamp(3 + int(std::lround(w * 1.6)) + (n == 0 ? 1 : 0), 0, 7));
        }
    return p;
}

Pic GrassTexture()
{
    Pic p(32, 32, 0);
    const uint32_t seed = Seed("map_grass");
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            uint32_t h = Hash(seed, uint32_t(x), uint32_t(y));
            int v = 3 + int(h % 3) - 1;
            if (h % 23 == 0)
                v = 6;
            if (h % 29 == 0)
                v = 1;
            p.Set(x, y, 192 + v);
        }
    return p;
}

// A castle: keep and two towers; the capital gets a taller keep and a gold banner.
Pic Castle(int size, bool capital)
{
    Pic p(size, size);
    const double s = size / 20.0;
    auto box = [&](double x0, double y0, double x1, double y1, int face, int side) {
        p.Rect(int(x0 * s), int(y0 * s), int(x1 * s), int(y1 * s), face);
        p.Rect(int(x1 * s), int(y0 * s), int(x1 * s), int(y1 * s), side);
    };
    box(2, 9, 17, 18, 213, 210);              // wall
    box(1, 5, 5, 18, 214, 211);               // towers
    box(14, 5, 18, 18, 214, 211);
    box(7, capital ? 2 : 4, 12, 18, 215, 212); // keep
    p.Poly({{0.5 * s, 5 * s}, {3 * s, 1.5 * s}, {5.5 * s, 5 * s}}, 203);
    p.Poly({{13.5 * s, 5 * s}, {16 * s, 1.5 * s}, {18.5 * s, 5 * s}}, 203);
    p.Rect(int(9 * s), int(13 * s), int(10 * s), int(18 * s), kWood);         // gate
    if (capital) {
        p.Line(int(9.5 * s), 0, int(9.5 * s), int(2 * s), kGrey + 2);
        p.Rect(int(9.5 * s) + 1, 0, int(9.5 * s) + std::max(2, int(3 * s)), std::max(1, int(1.5 * s)), kGold + 5);
    }
    p.Outline(kGrey + 1);
    return p;
}

// Player c's flag: a pole at x = pole with a cloth in the flag colour, w x h overall.
Pic Flag(int c, int w, int h, int pole, bool outline)
{
    Pic p(w, h);
    const double right = w - 1 - (outline ? 1 : 0), top = outline ? 2 : 1, bottom = h * 0.6;
    p.Line(pole, outline ? 1 : 0, pole, h - 1, kWood + 2);
    p.Poly({{pole + 1.0, top}, {right, top + 1}, {right - 1.5, (top + bottom) / 2}, {right, bottom + 1}, {pole + 1.0, bottom}},
           kFlags + c);
    p.Line(pole + 1, int(top), int(right) - 1, int(top) + 1, kGrey + 15);
    if (outline) {
        p.Outline(kGrey + 1);
    } else {
        p.Set(pole - 1, h - 1, kWood + 1);
        p.Set(pole + 1, h - 1, kWood + 1);
    }
    return p;
}

Pic OrderIcon(const std::string& name)
{
    Pic p(12, 12);
    p.Ellipse(6, 6, 6, 6, kGrey + 1);
    p.Ellipse(6, 6, 5, 5, kSand + 6);
    const int ink = kGrey + 2;
    if (name == "DoMove") {
        p.Poly({{2.5, 5}, {6.5, 5}, {6.5, 2.5}, {10, 6}, {6.5, 9.5}, {6.5, 7}, {2.5, 7}}, kGrass + 3);
    } else if (name == "DoAttack") {
        p.Line(3, 3, 9, 9, kSteel + 6);
        p.Line(9, 3, 3, 9, kSteel + 6);
        p.Line(3, 8, 4, 9, kWood + 3);
        p.Line(8, 9, 9, 8, kWood + 3);
        p.Set(6, 6, kFlags + 0);
    } else if (name == "DoTransfer") {
        p.Line(2, 4, 9, 4, ink);
        p.Line(7, 2, 9, 4, ink);
        p.Line(3, 8, 10, 8, ink);
        p.Line(3, 8, 5, 10, ink);
    } else if (name == "DoScout") {
        p.Ellipse(6, 6, 4, 2.5, kGrey + 15);
        p.Ellipse(6, 6, 1.6, 1.6, kSea + 2);
        p.Set(6, 6, kGrey + 1);
    } else if (name == "DoDecease") {
        p.Poly({{5, 2}, {7, 2}, {7, 6}, {9, 6}, {6, 10}, {3, 6}, {5, 6}}, kGrass + 1);
        p.Ellipse(6, 4, 1, 1, kGrey + 15);
    } else if (name == "DoRobbery") {
        p.Ellipse(6, 7, 3.5, 3, kLeather + 4);
        p.Rect(5, 2, 7, 4, kLeather + 3);
        p.Set(6, 7, kGold + 6);
        p.Set(5, 7, kGold + 4);
    } else { // DoRecruit
        p.Rect(5, 2, 6, 9, kGrass + 3);
        p.Rect(2, 5, 9, 6, kGrass + 3);
    }
    return p;
}

Pic Plate(bool warning)
{
    Pic p(22, 11, 0);
    p.Fill(warning ? kFlags + 0 : kSand + 6);
    p.Frame(0, 0, 21, 10, kGrey + 1);
    p.Line(1, 9, 20, 9, warning ? kGrey + 4 : kSand + 3);
    p.Clear(0, 0);
    p.Clear(21, 0);
    p.Clear(0, 10);
    p.Clear(21, 10);
    return p;
}

Pic RevoltWarning()
{
    Pic p(9, 9);
    p.Poly({{4.5, 0}, {9, 9}, {0, 9}}, kGrey + 1);
    p.Poly({{4.5, 1.8}, {7.8, 8}, {1.2, 8}}, kGold + 6);
    p.Rect(4, 3, 4, 5, kGrey + 1);
    p.Set(4, 7, kGrey + 1);
    return p;
}

std::map<std::string, Sprite> MapSprites()
{
    std::map<std::string, Sprite> m;
    Pic land(8, 8, 0), landSel(8, 8, 0);
    land.Fill(192 + 3);
    landSel.Fill(192 + 6);
    m["map_landbg"] = {land, 0, 0};
    m["map_landbg_sel"] = {landSel, 0, 0};
    m["map_sea"] = {SeaTexture(), 0, 0};
    m["map_grass"] = {GrassTexture(), 0, 0};
    m["MapCapital"] = {Castle(20, true), 10, 18};
    m["MapCastle"] = {Castle(20, false), 10, 18};
    m["MapMiniCapital"] = {Castle(10, true), 5, 9};
    m["MapMiniCastle"] = {Castle(10, false), 5, 9};
    for (int c = 0; c < 6; ++c)
        m["MapFlag" + std::to_string(c + 1)] = {Flag(c, 10, 14, 1, false), 1, 13};
    for (const char* order : {"DoMove", "DoAttack", "DoTransfer", "DoRecruit", "DoScout", "DoDecease", "DoRobbery"})
        m[order] = {OrderIcon(order), 6, 6};
    m["RecrArmyCount"] = {Plate(false), 11, 5};
    m["RecrArmyCntR"] = {Plate(true), 11, 5};
    m["RecrArmyRevolt"] = {RevoltWarning(), 4, 4};
    return m;
}

// The nine-piece frame around the map view and the tile of the margins around a small map.
std::map<std::string, Pic> FramePieces()
{
    std::map<std::string, Pic> f;
    auto edge = [](int w, int h, bool vertical) {
        Pic p(w, h, 0);
        int n = vertical ? w : h;
        static const int shades[] = {kWood + 1, kWood + 5, kWood + 3, kWood + 1};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                p.Set(x, y, shades[std::min(3, (vertical ? x : y) * 4 / n)]);
        return p;
    };
    f["frame_u"] = edge(8, 4, false);
    f["frame_d"] = [&] {
        Pic p = edge(8, 4, false), q(8, 4, 0);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x)
                q.Set(x, 3 - y, p.Get(x, y));
        return q;
    }();
    f["frame_l"] = edge(4, 8, true);
    f["frame_r"] = edge(4, 8, true).Mirrored();
    for (const char* corner : {"frame_ul", "frame_ur", "frame_dl", "frame_dr"}) {
        Pic p(4, 4, kWood + 3);
        p.Frame(0, 0, 3, 3, kWood + 1);
        p.Set(1, 1, kGold + 6);
        p.Set(2, 2, kGold + 3);
        f[corner] = p;
    }
    Pic bg(16, 16, 0);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            bg.Set(x, y, kSea + 1 + int(Hash(Seed("frame_bg"), uint32_t(x), uint32_t(y)) % 2) + ((x + y) % 8 == 0 ? 1 : 0));
    f["frame_bg"] = bg;
    return f;
}

// The map as the screen shows it, for the contact sheet: owner colours, textures, sprites.
void SheetMap(Sheet& sheet, int ox, int oy, const MissionFolder& mf, const RegionMap& m, int scale,
              const std::map<std::string, Sprite>& sprites)
{
    const Palette& pal = PaletteNamed("Map");
    Pic sea = SeaTexture(), grass = GrassTexture();
    CellTable t = Cells(mf.map);
    std::vector<Pic> strips = Strips(m, t, scale);
    Pic whole(m.w, m.h, 0);
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) {
            int code = strips[size_t(x / m.stripWidth)].Get(x % m.stripWidth, y);
            int slot = code & 31, shade = code >> 5;
            if (slot == 31) {
                whole.Set(x, y, shade == 7 ? sea.Get(x & 31, y & 31) : grass.Get(x & 31, y & 31));
                continue;
            }
            int owner = mf.provinces[size_t(m.At(x, y))].owner;
            int block = kOwnerFirst + 8 * (owner < 0 ? 6 : owner);
            static const int ramp[] = {4, 7, 6, 1, 0, 4, 4, 4};
            whole.Set(x, y, block + ramp[shade]);
        }
    sheet.Put(whole, ox, oy, pal);
    auto put = [&](const std::string& name, const int* at) {
        const Sprite& s = sprites.at(name);
        sheet.Put(s.pic, ox + at[0] / scale - s.hx, oy + at[1] / scale - s.hy, pal);
    };
    for (const auto& p : mf.provinces) {
        if (p.hasCastle || p.capital)
            put(scale == 1 ? (p.capital ? "MapCapital" : "MapCastle") : (p.capital ? "MapMiniCapital" : "MapMiniCastle"),
                p.castle);
        if (p.owner >= 0)
            put("MapFlag" + std::to_string(p.owner + 1), p.army);
    }
}

} // namespace

bool ReadProvinces(const std::string& description, std::vector<ProvinceShape>& out, std::string& error)
{
    out.clear();
    std::vector<int> capitals;
    std::istringstream in(description);
    int number = 0;
    bool inProvince = false;
    for (std::string line; std::getline(in, line);) {
        ++number;
        for (const char* mark : {"//", "#"})
            if (size_t at = line.find(mark); at != std::string::npos)
                line.erase(at);
        std::istringstream words(line);
        std::string key;
        if (!(words >> key))
            continue;
        auto numbers = [&](size_t n, int* to) {
            for (size_t i = 0; i < n; ++i)
                if (!(words >> to[i])) {
                    error = "line " + std::to_string(number) + ": \"" + key + "\" needs " + std::to_string(n) + " numbers";
                    return false;
                }
            return true;
        };
        if (key == "player") {
            inProvince = false;
        } else if (key == "province") {
            inProvince = true;
            out.emplace_back();
        } else if (!inProvince) {
            std::string v;
            if (key == "capital" && (words >> v) && v != "none")
                capitals.push_back(std::atoi(v.c_str()));
        } else if (key == "name") {
            std::getline(words >> std::ws, out.back().name);
        } else if (key == "owner") {
            std::string v;
            words >> v;
            out.back().owner = v == "none" ? -1 : std::atoi(v.c_str());
        } else if (key == "castle") {
            out.back().hasCastle = true;
        } else if (key == "rect") {
            if (!numbers(4, out.back().rect))
                return false;
        } else if (key == "castlepoint") {
            if (!numbers(2, out.back().castle))
                return false;
        } else if (key == "armypoint") {
            if (!numbers(2, out.back().army))
                return false;
        } else if (key == "neighbours") {
            for (int n; words >> n;)
                out.back().neighbours.push_back(n);
        }
    }
    for (int c : capitals)
        if (c >= 0 && c < int(out.size()))
            out[size_t(c)].capital = true;
    if (out.empty() || out.size() > 99) {
        error = "a map holds 1 to 99 provinces";
        return false;
    }
    for (const auto& p : out)
        if (p.rect[2] < p.rect[0] || p.rect[3] < p.rect[1] || p.rect[0] < 0 || p.rect[1] < 0 || p.rect[2] > 2000 ||
            p.rect[3] > 2000) {
            error = "province " + p.name + ": its rectangle must lie within 0..2000";
            return false;
        }
    return true;
}

std::vector<std::pair<int, int>> DrawnAdjacency(const RegionMap& map, int scale)
{
    RegionMap m = scale == 2 ? Halved(map) : map;
    std::set<std::pair<int, int>> pairs;
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) {
            uint8_t a = m.At(x, y);
            if (a == kSeaRegion)
                continue;
            for (auto [nx, ny] : {std::pair{x + 1, y}, std::pair{x, y + 1}}) {
                if (nx >= m.w || ny >= m.h)
                    continue;
                uint8_t b = m.At(nx, ny);
                if (b != kSeaRegion && b != a)
                    pairs.insert({std::min(a, b), std::max(a, b)});
            }
        }
    return {pairs.begin(), pairs.end()};
}

bool DrawRegions(const std::vector<ProvinceShape>& ps, uint32_t seed, RegionMap& out, std::string& error)
{
    int maxX = 0, maxY = 0;
    for (const auto& p : ps) {
        maxX = std::max(maxX, p.rect[2]);
        maxY = std::max(maxY, p.rect[3]);
    }
    RegionMap m;
    m.strips = (maxX + 1 + kMargin + kStripWidth - 1) / kStripWidth;
    m.stripWidth = kStripWidth;
    m.w = m.strips * kStripWidth;
    m.h = (maxY + 1 + kMargin + 15) / 16 * 16;
    // The screens keep map sizes in 12-bit points.
    if (m.w > 2047 || m.h > 2047) {
        error = "the map would be " + std::to_string(m.w) + " x " + std::to_string(m.h) +
                " pixels; it may be at most 2047 either way";
        return false;
    }
    m.region.assign(size_t(m.w * m.h), kSeaRegion);

    // Distance to the outside of the rectangles' union (chessboard, two passes).
    std::vector<int> inside(size_t(m.w * m.h), 0);
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x)
            inside[size_t(y * m.w + x)] = RectAt(ps, x, y) >= 0 ? 1000 : 0;
    auto at = [&](int x, int y) { return x < 0 || y < 0 || x >= m.w || y >= m.h ? 0 : inside[size_t(y * m.w + x)]; };
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x)
            if (int& v = inside[size_t(y * m.w + x)])
                v = std::min({v, at(x - 1, y) + 1, at(x, y - 1) + 1, at(x - 1, y - 1) + 1, at(x + 1, y - 1) + 1});
    for (int y = m.h - 1; y >= 0; --y)
        for (int x = m.w - 1; x >= 0; --x)
            if (int& v = inside[size_t(y * m.w + x)])
                v = std::min({v, at(x + 1, y) + 1, at(x, y + 1) + 1, at(x + 1, y + 1) + 1, at(x - 1, y + 1) + 1});

    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) {
            // The coast eats 2 to 15 pixels into the land.
            int depth = inside[size_t(y * m.w + x)];
            if (depth == 0 ||
                (depth <= 15 && depth <= 2 + 10 * Noise01(seed ^ 0xC0A57u, x, y, 22) + 3 * Noise01(seed ^ 0x5EA5u, x, y, 7)))
                continue;
            // Borders wander, except near the corners where provinces meet, so that no
            // two provinces come to touch there.
            double f = std::clamp((CornerDistance(ps, x, y) - 6) / 16, 0.0, 1.0);
            double dx = 11 * f * (2 * Noise01(seed ^ 0xD1u, x, y, 24) - 1) + 3 * f * (2 * Noise01(seed ^ 0xD3u, x, y, 7) - 1);
            double dy = 11 * f * (2 * Noise01(seed ^ 0xD2u, x, y, 24) - 1) + 3 * f * (2 * Noise01(seed ^ 0xD4u, x, y, 7) - 1);
            int r = RectAt(ps, int(std::floor(x + dx)), int(std::floor(y + dy)));
            if (r < 0)
                r = RectAt(ps, x, y);
            m.region[size_t(y * m.w + x)] = uint8_t(r);
        }

    for (size_t i = 0; i < ps.size(); ++i)
        for (const int* pt : {ps[i].castle, ps[i].army})
            if (pt[0] < 0 || pt[1] < 0 || pt[0] >= m.w || pt[1] >= m.h || m.At(pt[0], pt[1]) != i) {
                error = "the castle or army point (" + std::to_string(pt[0]) + ", " + std::to_string(pt[1]) +
                        ") of province " + Named(ps, int(i)) + " lies outside the province as drawn";
                return false;
            }

    std::set<std::pair<int, int>> declared;
    for (size_t i = 0; i < ps.size(); ++i)
        for (int n : ps[i].neighbours)
            if (n >= 0 && n < int(ps.size()) && n != int(i))
                declared.insert({std::min(int(i), n), std::max(int(i), n)});
    for (int scale : {1, 2}) {
        auto drawn = DrawnAdjacency(m, scale);
        std::set<std::pair<int, int>> got(drawn.begin(), drawn.end());
        const std::string where = scale == 1 ? "" : " at half scale";
        for (auto [a, b] : got)
            if (!declared.count({a, b})) {
                error = "provinces " + Named(ps, a) + " and " + Named(ps, b) + " touch on the map" + where +
                        " but are not neighbours";
                return false;
            }
        for (auto [a, b] : declared)
            if (!got.count({a, b})) {
                error = "provinces " + Named(ps, a) + " and " + Named(ps, b) + " are neighbours but do not touch on the map" +
                        where;
                return false;
            }
    }
    for (const auto& column : Cells(m))
        for (const auto& cell : column)
            if (cell.size() > 31) {
                error = "more than 31 provinces meet in one cell of 128 x 128 pixels";
                return false;
            }
    out = std::move(m);
    return true;
}

void MakeMapSprites(Output& out, Sheets*)
{
    for (const auto& [name, s] : MapSprites())
        out.Image("base/Images/Map/" + name, s.pic, {"Map", MapArtEntries(), s.hx, s.hy});
    for (const auto& [name, pic] : FramePieces())
        out.Image("base/Skin/MapFrame/" + name, pic, {"keep", BaseEntries(), 0, 0});
    for (int c = 0; c < 6; ++c)
        out.Image("base/Images/Icons/Flag" + std::to_string(c + 1), Flag(c, 16, 16, 2, true), {"keep", BaseEntries(), 0, 0});
}

void MakeMaps(const Sources& src, Output& out, Sheets* sheets)
{
    const std::string scenarios = "content/scenarios/Scenarios";
    std::vector<MissionFolder> missions;
    for (const std::string& scenario : src.Folders(scenarios))
        for (const std::string& mission : src.Folders(scenarios + "/" + scenario)) {
            std::string text = src.Read(scenarios + "/" + scenario + "/" + mission + "/mission.mis");
            if (text.empty())
                continue;
            MissionFolder mf;
            mf.path = "scenarios/Scenarios/" + scenario + "/" + mission;
            mf.name = scenario + "/" + mission;
            std::string error;
            if (!ReadProvinces(text, mf.provinces, error) ||
                !DrawRegions(mf.provinces, Seed(mf.name), mf.map, error)) {
                out.Fail(mf.name + ": " + error);
                continue;
            }
            missions.push_back(std::move(mf));
        }
    const Look codes{"Map", Range(0, 255), 0, 0};
    Entries previewEntries = Range(100, 127);
    for (const auto& mf : missions) {
        CellTable t = Cells(mf.map);
        out.Bytes(mf.path + "/map.dat", MapDat(mf.map, t));
        std::vector<Pic> full = Strips(mf.map, t, 1), half = Strips(Halved(mf.map), t, 2);
        for (size_t i = 0; i < full.size(); ++i) {
            out.Image(mf.path + "/block" + std::to_string(i), full[i], codes);
            out.Image(mf.path + "/domblock" + std::to_string(i), half[i], codes);
        }
        Look preview{"default", previewEntries | Range(0, int(mf.provinces.size()) - 1), 0, 0};
        out.Image(mf.path + "/preview", Preview(mf.map, 4), preview);
        out.Image(mf.path + "/previewhi", Preview(mf.map, 2), preview);
    }
    if (!sheets || missions.empty())
        return;
    auto sprites = MapSprites();
    int width = 0, height = 8;
    for (const auto& mf : missions) {
        width = std::max(width, mf.map.w + mf.map.w / 2 + 24);
        height += mf.map.h + 8;
    }
    Sheet sheet(width, height, {40, 40, 40});
    int y = 8;
    for (const auto& mf : missions) {
        SheetMap(sheet, 8, y, mf, mf.map, 1, sprites);
        SheetMap(sheet, 16 + mf.map.w, y, mf, Halved(mf.map), 2, sprites);
        y += mf.map.h + 8;
    }
    sheets->emplace("map", sheet);
}

} // namespace ArtGen
