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

// Grow rounds the map width up to whole strips of this width, so a land 300 wide gets 3 strips and
// 384 pixels. Halved halves the strip width, which gives the 64 at half scale.
constexpr int kStripWidth = 128; // full scale; 64 at half scale
// Height of one cell in the slot tables. Strips divides it by the scale, so a half-scale cell of
// 64 rows covers the same ground as a full-scale cell of 128.
constexpr int kCellRows = 128;   // full scale; 64 at half scale
// Pixel codes are slot + 32 × shade. 255 is slot 31 with shade 7, and 31 is slot 31 with shade 0;
// SheetMap reads these back as sea and grass. DrawLand refuses any cell with more than 31
// provinces, so provinces only use slots 0 to 30.
constexpr uint8_t kCodeSea = 255, kCodeGrass = 31;

// ---- Regions ----------------------------------------------------------------------------

std::string Named(const std::vector<ProvinceShape>& ps, int i)
{
    // Formats the index and the name for error messages and reports; i must index ps.
    return std::to_string(i) + " (" + ps[size_t(i)].name + ")";
}

// Every province grows from its site: a pixel belongs to the nearest site after the plane is
// warped by smooth noise, and is land while that site lies within the reach, itself noisy.
RegionMap Grow(const LandShape& land, const std::vector<ProvinceShape>& ps)
{
    // The map is built at strip granularity, not at the described size. The extra width and height
    // beyond land.w and land.h are filled by the same growth rules.
    RegionMap m;
    m.strips = std::max(1, (land.w + kStripWidth - 1) / kStripWidth);
    m.stripWidth = kStripWidth;
    m.w = m.strips * kStripWidth;
    // Height is rounded up to a multiple of 16, with at least 16: a land 200 high gives 208.
    m.h = std::max(16, (land.h + 15) / 16 * 16);
    // Every pixel starts as sea. Only pixels that pass the reach test and the water test below get
    // a province index.
    m.region.assign(size_t(m.w * m.h), kSeaRegion);
    const uint32_t s = land.seed;
    // Two noise layers, a coarse one of period 64 weighted 26 and a fine one of period 16 weighted
    // 7. Separate salts give x and y independent offsets.
    auto wobble = [&](uint32_t salt, int x, int y) {
        return 26 * (2 * Noise01(s ^ salt, x, y, 64) - 1) + 7 * (2 * Noise01(s ^ (salt << 4), x, y, 16) - 1);
    };
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) {
            // The sample point is warped rather than the sites. This bends the straight
            // nearest-site boundaries into wandering borders while the sites stay fixed.
            const double wx = x + wobble(0xA1u, x, y), wy = y + wobble(0xA2u, x, y);
            int nearest = -1;
            double best = 1e18;
            // Exhaustive search for the nearest site. The strict < keeps the lower index on an
            // exact tie.
            for (size_t i = 0; i < ps.size(); ++i) {
                double dx = wx - ps[i].site[0], dy = wy - ps[i].site[1];
                if (dx * dx + dy * dy < best) {
                    best = dx * dx + dy * dy;
                    nearest = int(i);
                }
            }
            // Bays and capes, and a ragged coast.
            double reach = land.reach * (0.6 + 0.8 * Noise01(s ^ 0xC1u, x, y, 56)) + 10 * (Noise01(s ^ 0xC2u, x, y, 11) - 0.5);
            // The coast turns before the map's edge.
            const double edge = std::min({wx, wy, m.w - 1 - wx, m.h - 1 - wy, double(std::min({x, y, m.w - 1 - x, m.h - 1 - y})) + 12});
            // Near the map's edges the reach is capped at twice (edge − 14 − up to 20 of noise).
            // Within about 14 pixels of the border the cap goes negative and the pixel stays sea.
            // For example, edge 20 with zero noise allows a reach of at most 12.
            reach = std::min(reach, 2.0 * (edge - 14 - 20 * Noise01(s ^ 0xC3u, x, y, 36)));
            // nearest stays −1 only when there are no provinces; then the whole map remains sea.
            if (nearest < 0 || std::sqrt(best) > reach)
                continue;
            // Each water entry is a circle at (w[0], w[1]) whose radius w[2] is scaled by 0.8 plus
            // 0.4 times noise. It is measured in warped coordinates, so lake shores wobble like
            // the coast.
            bool wet = false;
            for (const auto& w : land.waters) {
                double r = w[2] * (0.8 + 0.4 * Noise01(s ^ 0xE1u, x, y, 14));
                wet = wet || std::hypot(wx - w[0], wy - w[1]) < r;
            }
            if (!wet)
                m.region[size_t(y * m.w + x)] = uint8_t(nearest);
        }
    return m;
}

// Pixels whose four neighbours mostly agree on another region join it; parts of a province
// cut off from its largest piece, and small pools of sea, join what surrounds them most.
void Tidy(RegionMap& m)
{
    // Two smoothing passes. Each pass reads from the snapshot `was`, so a change made in the same
    // pass never feeds a neighbour's decision. The outermost ring of pixels is never smoothed.
    for (int pass = 0; pass < 2; ++pass) {
        RegionMap was = m;
        for (int y = 1; y + 1 < m.h; ++y)
            for (int x = 1; x + 1 < m.w; ++x) {
                uint8_t n[4] = {was.At(x - 1, y), was.At(x + 1, y), was.At(x, y - 1), was.At(x, y + 1)};
                // A pixel takes a value that at least three of its four neighbours share. With
                // four neighbours only one value can reach three, so the order of the loop does
                // not matter.
                for (uint8_t v : n)
                    if (v != was.At(x, y) && std::count(n, n + 4, v) >= 3)
                        m.region[size_t(y * m.w + x)] = v;
            }
    }
    // Up to four rounds of merging stray pieces. One merge can leave a new stray piece, for
    // example a sea pool that joins a province fragment, which a later round catches.
    for (int round = 0; round < 4; ++round) {
        // Labels 4-connected pieces of equal value with an explicit stack. This keeps deep fills
        // off the call stack on large maps.
        std::vector<int> piece(m.region.size(), -1);
        std::vector<int> size, touchesEdge;
        std::vector<uint8_t> value;
        for (size_t start = 0; start < m.region.size(); ++start) {
            if (piece[start] >= 0)
                continue;
            const int id = int(size.size());
            size.push_back(0);
            touchesEdge.push_back(0);
            value.push_back(m.region[start]);
            std::vector<size_t> stack{start};
            piece[start] = id;
            while (!stack.empty()) {
                size_t i = stack.back();
                stack.pop_back();
                ++size[size_t(id)];
                int x = int(i % size_t(m.w)), y = int(i / size_t(m.w));
                // The edge flag matters only for sea pieces, in keep below.
                if (x == 0 || y == 0 || x == m.w - 1 || y == m.h - 1)
                    touchesEdge[size_t(id)] = 1;
                for (auto [nx, ny] : {std::pair{x - 1, y}, std::pair{x + 1, y}, std::pair{x, y - 1}, std::pair{x, y + 1}}) {
                    if (nx < 0 || ny < 0 || nx >= m.w || ny >= m.h)
                        continue;
                    size_t j = size_t(ny * m.w + nx);
                    if (piece[j] < 0 && m.region[j] == m.region[i]) {
                        piece[j] = id;
                        stack.push_back(j);
                    }
                }
            }
        }
        // Finds the largest piece of each province. Sea and rough are left out because their
        // values are not below kRoughRegion.
        std::map<uint8_t, int> largest;
        for (size_t id = 0; id < size.size(); ++id)
            if (value[id] < kRoughRegion && (!largest.count(value[id]) || size[id] > size[size_t(largest[value[id]])]))
                largest[value[id]] = int(id);
        // A sea piece survives if it reaches the map's edge or has at least 120 pixels. Rough
        // ground always survives. A province keeps only its largest piece; the others are
        // dissolved.
        auto keep = [&](size_t id) {
            if (value[id] == kSeaRegion)
                return touchesEdge[id] || size[id] >= 120;
            return value[id] == kRoughRegion || largest[value[id]] == int(id);
        };
        // Votes of the surrounding pixels for every piece that goes.
        std::vector<std::map<uint8_t, int>> votes(size.size());
        // Each pixel of a doomed piece gives one vote to each 4-neighbour that lies in a different
        // piece. A pixel with two outside neighbours of the same region votes twice.
        for (int y = 0; y < m.h; ++y)
            for (int x = 0; x < m.w; ++x) {
                size_t i = size_t(y * m.w + x);
                if (keep(size_t(piece[i])))
                    continue;
                for (auto [nx, ny] : {std::pair{x - 1, y}, std::pair{x + 1, y}, std::pair{x, y - 1}, std::pair{x, y + 1}})
                    if (nx >= 0 && ny >= 0 && nx < m.w && ny < m.h && piece[size_t(ny * m.w + nx)] != piece[i])
                        ++votes[size_t(piece[i])][m.At(nx, ny)];
            }
        bool changed = false;
        // The whole piece takes the region with most votes. max_element returns the first maximum
        // and the map is ordered by value, so ties go to the lowest region value.
        for (size_t i = 0; i < m.region.size(); ++i) {
            const auto& v = votes[size_t(piece[i])];
            // A piece with no votes (one that fills the whole map) is left alone, so `changed` can
            // stay false and end the loop.
            if (keep(size_t(piece[i])) || v.empty())
                continue;
            auto most = std::max_element(v.begin(), v.end(), [](auto& a, auto& b) { return a.second < b.second; });
            m.region[i] = most->first;
            changed = true;
        }
        if (!changed)
            break;
    }
}

// Half scale takes the top-left pixel of every 2 x 2 block.
RegionMap Halved(const RegionMap& m)
{
    // Width is a multiple of 128 and height a multiple of 16, so halving is exact. The strip count
    // stays the same while each strip becomes 64 wide.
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
    // Starts at 0, which stays the answer for sea, rough and pixels deeper than the limit.
    std::vector<uint8_t> d(m.region.size(), 0);
    auto same = [&](int x, int y, uint8_t v) { return x >= 0 && y >= 0 && x < m.w && y < m.h && m.At(x, y) == v; };
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) {
            uint8_t v = m.At(x, y);
            if (v >= kRoughRegion)
                continue;
            // A province pixel gets 1 if any of its eight neighbours holds another value. Off-map
            // neighbours fail same(), so the map's edge also makes an outline.
            for (int dy = -1; dy <= 1 && !d[size_t(y * m.w + x)]; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (!same(x + dx, y + dy, v)) {
                        d[size_t(y * m.w + x)] = 1;
                        break;
                    }
        }
    // Pass k marks each unmarked province pixel that touches a same-region pixel already at k − 1.
    // It takes limit − 1 further scans over the whole map.
    for (int k = 2; k <= limit; ++k)
        for (int y = 0; y < m.h; ++y)
            for (int x = 0; x < m.w; ++x) {
                size_t i = size_t(y * m.w + x);
                if (d[i] || m.region[i] >= kRoughRegion)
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

// Rough ground along the border of each pair of provinces that must not touch: the pixels of
// either within 5 pixels of the other.
void Roughen(RegionMap& m, const std::vector<std::pair<int, int>>& pairs)
{
    // d is reused for each direction of each pair. It holds a chessboard distance to the province
    // `to`, with 1 << 20 as "unreached".
    std::vector<int> d(m.region.size());
    // Off-map reads return the large value, so the map's border never counts as part of `to`.
    auto at = [&](int x, int y) { return x < 0 || y < 0 || x >= m.w || y >= m.h ? 1 << 20 : d[size_t(y * m.w + x)]; };
    std::vector<size_t> rough;
    for (auto [a, b] : pairs)
        for (auto [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
            // Chessboard distance to province `to`, in two passes.
            for (size_t i = 0; i < d.size(); ++i)
                d[i] = m.region[i] == to ? 0 : 1 << 20;
            // A forward raster pass over left, up, up-left and up-right neighbours, then a
            // backward pass over the mirrored set. Together they give exact chessboard distances.
            for (int y = 0; y < m.h; ++y)
                for (int x = 0; x < m.w; ++x) {
                    int& r = d[size_t(y * m.w + x)];
                    r = std::min({r, at(x - 1, y) + 1, at(x, y - 1) + 1, at(x - 1, y - 1) + 1, at(x + 1, y - 1) + 1});
                }
            for (int y = m.h - 1; y >= 0; --y)
                for (int x = m.w - 1; x >= 0; --x) {
                    int& r = d[size_t(y * m.w + x)];
                    r = std::min({r, at(x + 1, y) + 1, at(x, y + 1) + 1, at(x + 1, y + 1) + 1, at(x - 1, y + 1) + 1});
                }
            // Only pixels of `from` within distance 5 of `to` are collected. Running both
            // directions puts a band on each side of the shared border.
            for (size_t i = 0; i < d.size(); ++i)
                if (m.region[i] == from && d[i] <= 5)
                    rough.push_back(i);
        }
    // Pixels are turned rough only after every pair has been measured. Earlier pairs' bands
    // therefore cannot shrink the `to` province that a later pair measures against.
    for (size_t i : rough)
        m.region[i] = kRoughRegion;
}

// ---- The mission's map resources ----------------------------------------------------------

struct MissionFolder {
    std::string path; // relative to content/, e.g. "scenarios/Scenarios/scenario01/Mission001"
    std::string name;
    std::vector<ProvinceShape> provinces;
    // The full-scale region map that DrawRegions accepted.
    RegionMap map;
};

// Slot tables: per strip, per cell, the provinces met there (ascending); slot = position.
using CellTable = std::vector<std::vector<std::vector<int>>>;

// One column per strip, and ceil(h / 128) cells per column. With h = 208 there are two cells, the
// second covering rows 128 to 207.
CellTable Cells(const RegionMap& m)
{
    CellTable t(size_t(m.strips));
    int cells = (m.h + kCellRows - 1) / kCellRows;
    for (int s = 0; s < m.strips; ++s) {
        t[size_t(s)].resize(size_t(cells));
        for (int c = 0; c < cells; ++c) {
            // Indexed by region value; the byte values cover all 256 entries.
            bool met[256] = {};
            for (int y = c * kCellRows; y < std::min(m.h, (c + 1) * kCellRows); ++y)
                for (int x = s * m.stripWidth; x < (s + 1) * m.stripWidth; ++x)
                    met[m.At(x, y)] = true;
            // Scanning values upward makes each cell's list ascending, so a province's slot is its
            // rank in the cell. Sea and rough never take a slot.
            for (int v = 0; v < 256; ++v)
                if (met[v] && v < kRoughRegion)
                    t[size_t(s)][size_t(c)].push_back(v);
        }
    }
    return t;
}

// Binary layout: width and height as little-endian 16-bit values, the strip count as a byte, then
// for each strip its cell count. Each cell follows with its slot count and (slot, province) byte
// pairs.
std::string MapDat(const RegionMap& m, const CellTable& t)
{
    std::string s;
    // Writes the low byte only. Every count fits: at most 31 slots per cell, and 2047 / 128 gives
    // at most 15 strips.
    auto u8 = [&](int v) { s.push_back(char(uint8_t(v))); };
    auto u16 = [&](int v) {
        // Low byte first; widths up to 2047 need both bytes.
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

// Whether the edge nearest to a province pixel lies up or to the left, where the light
// comes from.
bool Lit(const RegionMap& m, int x, int y, int radius)
{
    // Adds up the offsets of every pixel in the (2r+1)-wide square that is off-map or in another
    // region. A pixel whose outside neighbours all lie in the row above gets a negative sum and
    // counts as lit. A sum of zero counts as unlit.
    const uint8_t v = m.At(x, y);
    int sum = 0;
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= m.w || ny >= m.h || m.At(nx, ny) != v)
                sum += dx + dy;
        }
    return sum < 0;
}

// Strips of pixel codes at one scale (1 full, 2 half): slot + 32 x shade. The borders are
// bevelled: a dark outline, light inside it towards the top left, dark towards the bottom right.
std::vector<Pic> Strips(const RegionMap& m, const CellTable& t, int scale)
{
    // The bevel is three pixels deep at full scale and two at half scale.
    const int limit = scale == 1 ? 3 : 2;
    std::vector<uint8_t> d = EdgeDistance(m, limit);
    // At half scale, row y of the half map comes from full-scale row 2y, which lies in cell 2y /
    // 128 = y / 64. So the full-scale table passed in by MakeMaps still lists every value found
    // here.
    const int rows = kCellRows / scale;
    std::vector<Pic> strips;
    for (int s = 0; s < m.strips; ++s) {
        // One strip holds the full map height.
        Pic p(m.stripWidth, m.h, 0);
        for (int y = 0; y < m.h; ++y)
            for (int x = 0; x < m.stripWidth; ++x) {
                int gx = s * m.stripWidth + x;
                uint8_t v = m.At(gx, y);
                if (v >= kRoughRegion) {
                    // The fixed codes for sea and rough (slot 31) carry no province and no bevel.
                    p.Set(x, y, v == kSeaRegion ? kCodeSea : kCodeGrass);
                    continue;
                }
                const auto& cell = t[size_t(s)][size_t(y / rows)];
                // Because the cell table lists every province met in that cell, find always
                // succeeds. The slot is the province's rank in the cell.
                int slot = int(std::find(cell.begin(), cell.end(), int(v)) - cell.begin());
                int dist = d[size_t(y * m.w + gx)], shade = 0;
                // Shade 1 is the dark outline. Deeper bevel pixels get 3 when lit (4 for the first
                // inner ring at full scale) and 2 when shaded. Pixels beyond the limit keep shade
                // 0, the plain face. For example, slot 5 lit at depth 3 gives code 5 + 96 = 101.
                if (dist == 1) {
                    shade = 1;
                } else if (dist > 1) {
                    bool lit = Lit(m, gx, y, dist);
                    shade = lit ? (scale == 1 && dist == 2 ? 4 : 3) : 2;
                }
                p.Set(x, y, slot + 32 * shade);
            }
        strips.push_back(std::move(p));
    }
    return strips;
}

// Mini-map picture: province index per pixel, sea and borders in fixed colours.
Pic Preview(const RegionMap& m, int scale)
{
    // Samples every scale-th pixel, so the scale-4 preview of a 384 × 208 map is 96 × 52.
    Pic p(m.w / scale, m.h / scale, 0);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            uint8_t v = m.At(x * scale, y * scale);
            // A sea pixel is coast when any of its four sampled neighbours is land or rough;
            // neighbours are clamped at the map's edges. Coast is drawn in a lighter sea shade.
            if (v == kSeaRegion) {
                bool coast = false;
                for (int d = -1; d <= 1; d += 2) {
                    int nx = std::clamp((x + d) * scale, 0, m.w - 1), ny = std::clamp((y + d) * scale, 0, m.h - 1);
                    coast = coast || m.At(nx, y * scale) != kSeaRegion || m.At(x * scale, ny) != kSeaRegion;
                }
                p.Set(x, y, coast ? kSea + 6 : kSea + 3);
                continue;
            }
            if (v == kRoughRegion) {
                p.Set(x, y, kEarth + 5);
                continue;
            }
            // A province pixel whose right or lower sampled neighbour is another province takes
            // the border colour. Borders against sea or rough are not drawn. Every other pixel
            // holds its province index, which MakeMaps maps through palette entries 0 to count −
            // 1.
            bool border = (x + 1 < p.w && m.At((x + 1) * scale, y * scale) != v && m.At((x + 1) * scale, y * scale) < kRoughRegion) ||
                          (y + 1 < p.h && m.At(x * scale, (y + 1) * scale) != v && m.At(x * scale, (y + 1) * scale) < kRoughRegion);
            p.Set(x, y, border ? kSea : v);
        }
    return p;
}

// ---- Map sprites -----------------------------------------------------------------------

struct Sprite {
    Pic pic;
    int hx = 0, hy = 0;
};

// Smooth noise of period 32 in both directions (cells of 8 pixels), 0..1, so that tiles meet
// without seams.
double TileNoise(uint32_t seed, int x, int y)
{
    // Lattice values are hashed from coordinates masked to 0..3, so the lattice repeats every four
    // cells of 8, which is 32 pixels. For example x = 35 reads the same corners as x = 3.
    auto at = [&](int gx, int gy) { return double(Hash(seed, uint32_t(gx & 3), uint32_t(gy & 3)) & 0xFFFF) / 65535.0; };
    double fx = x / 8.0, fy = y / 8.0;
    int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
    double tx = fx - x0, ty = fy - y0;
    // A smoothstep weight gives zero slope at the lattice points. The bilinear blend of values in
    // 0..1 stays in 0..1.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    return (at(x0, y0) * (1 - tx) + at(x0 + 1, y0) * tx) * (1 - ty) + (at(x0, y0 + 1) * (1 - tx) + at(x0 + 1, y0 + 1) * tx) * ty;
}

// Open water: soft patches of lighter and darker blue and a few wave crests, each a light
// dash with its shadow below.
Pic SeaTexture()
{
    // The noise moves the base entry by round(1.4 × (n − 0.5)), which is −1 to +1. Water pixels
    // therefore land on entries 186 to 188.
    Pic p(32, 32, 0);
    const uint32_t seed = Seed("map_sea");
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            p.Set(x, y, 184 + 3 + int(std::lround(1.4 * (TileNoise(seed, x, y) - 0.5))));
    // Seven crests, 3 to 5 pixels long, placed from hash bits. The & 31 wraps a crest across the
    // tile's edge, so tiled copies still join.
    for (uint32_t k = 0; k < 7; ++k) {
        uint32_t h = Hash(seed, k, 99);
        int cx = int(h % 32), cy = int((h >> 8) % 32), len = 3 + int((h >> 16) % 3);
        for (int i = 0; i < len; ++i) {
            bool end = i == 0 || i == len - 1;
            p.Set((cx + i) & 31, cy, 184 + (end ? 5 : 6));
            if (!end)
                p.Set((cx + i) & 31, (cy + 1) & 31, 184 + 2);
        }
    }
    return p;
}

// Rough grass: patches of two greens, speckles and tufts with a dark foot.
Pic GrassTexture()
{
    Pic p(32, 32, 0);
    const uint32_t seed = Seed("map_grass");
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            uint32_t h = Hash(seed, uint32_t(x), uint32_t(y));
            // The base entry 3 is moved by round(1.6 × (n − 0.5)), which is −1 to +1. About one
            // pixel in 13 gets a further ±1 speckle, and the clamp holds the result to entries 193
            // to 198.
            int v = 3 + int(std::lround(1.6 * (TileNoise(seed ^ 0x77u, x, y) - 0.5)));
            if (h % 13 == 0)
                v += h % 2 ? 1 : -1;
            p.Set(x, y, 192 + std::clamp(v, 1, 6));
        }
    // Nine tufts, each a small plus of light greens with a dark pixel at its foot. Coordinates
    // wrap so the tile stays seamless.
    for (uint32_t k = 0; k < 9; ++k) {
        uint32_t h = Hash(seed, k, 77);
        int tx = int(h % 32), ty = int((h >> 8) % 32);
        p.Set((tx + 31) & 31, ty, 192 + 5);
        p.Set(tx, (ty + 31) & 31, 192 + 6);
        p.Set((tx + 1) & 31, ty, 192 + 5);
        p.Set(tx, ty, 192 + 4);
        p.Set(tx, (ty + 1) & 31, 192 + 1);
    }
    return p;
}

// A castle: keep and two towers; the capital gets a taller keep and a gold banner.
Pic Castle(int size, bool capital)
{
    Pic p(size, size);
    // Shapes are laid out on a 20-unit grid scaled by size / 20, so the size-10 mini castle uses
    // every coordinate halved.
    const double s = size / 20.0;
    // Fills the face, then repaints the right-hand column in the side shade. Later boxes paint
    // over earlier ones, which puts the keep in front of the wall.
    auto box = [&](double x0, double y0, double x1, double y1, int face, int side) {
        p.Rect(int(x0 * s), int(y0 * s), int(x1 * s), int(y1 * s), face);
        p.Rect(int(x1 * s), int(y0 * s), int(x1 * s), int(y1 * s), side);
    };
    box(2, 9, 17, 18, 213, 210);              // wall
    box(1, 5, 5, 18, 214, 211);               // towers
    box(14, 5, 18, 18, 214, 211);
    // The capital's keep starts at unit 2 instead of 4, which leaves room for the banner pole
    // above it.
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
    // With an outline, the cloth starts a row lower and ends a column sooner, leaving room for the
    // outline pixels. The cloth's bottom sits at 60% of the height.
    const double right = w - 1 - (outline ? 1 : 0), top = outline ? 2 : 1, bottom = h * 0.6;
    p.Line(pole, outline ? 1 : 0, pole, h - 1, kWood + 2);
    // The five points cut a notch into the fly end, 1.5 pixels deep at the cloth's middle height.
    p.Poly({{pole + 1.0, top}, {right, top + 1}, {right - 1.5, (top + bottom) / 2}, {right, bottom + 1}, {pole + 1.0, bottom}},
           kFlags + c);
    p.Line(pole + 1, int(top), int(right) - 1, int(top) + 1, kGrey + 15);
    if (outline) {
        p.Outline(kGrey + 1);
    } else {
        // The map flag has no outline; two wood pixels beside the pole's foot give it a base.
        p.Set(pole - 1, h - 1, kWood + 1);
        p.Set(pole + 1, h - 1, kWood + 1);
    }
    return p;
}

Pic OrderIcon(const std::string& name)
{
    // A dark ring of radius 6 under a light face of radius 5. Any name not matched below gets the
    // cross glyph.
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

// The plate under a province's recruit count holds the widest count with a pixel to spare
// on every side: "+99" in the map's first font and three digits in its second are 25 pixels
// wide, rows -3 to 4 from the army point.
Pic Plate(bool warning)
{
    // 29 wide is the 25 pixels of text, one spare pixel on each side and the one-pixel frame. With
    // the hotspot at row 5, text rows −3 to 4 fall on rows 2 to 9, inside the frame rows 0 and 11
    // with rows 1 and 10 to spare.
    constexpr int kW = 29, kH = 12;
    Pic p(kW, kH, 0);
    p.Fill(warning ? kFlags + 0 : kSand + 6);
    p.Frame(0, 0, kW - 1, kH - 1, kGrey + 1);
    p.Line(1, kH - 2, kW - 2, kH - 2, warning ? kGrey + 4 : kSand + 3);
    // Clearing the four corners rounds the plate.
    p.Clear(0, 0);
    p.Clear(kW - 1, 0);
    p.Clear(0, kH - 1);
    p.Clear(kW - 1, kH - 1);
    return p;
}

Pic RevoltWarning()
{
    // A dark triangle with a gold triangle inside and a dark mark of a bar and a dot.
    Pic p(9, 9);
    p.Poly({{4.5, 0}, {9, 9}, {0, 9}}, kGrey + 1);
    p.Poly({{4.5, 1.8}, {7.8, 8}, {1.2, 8}}, kGold + 6);
    p.Rect(4, 3, 4, 5, kGrey + 1);
    p.Set(4, 7, kGrey + 1);
    return p;
}

std::map<std::string, Sprite> MapSprites()
{
    // The hotspots anchor castles at their base (10, 18 at size 20), flags at the pole's foot and
    // icons and plates at their centres. IconBoxes and PlacePoints compute icon extents from these
    // values, so changing a sprite's size or hotspot changes which point layouts DrawRegions
    // accepts.
    std::map<std::string, Sprite> m;
    Pic land(8, 8, 0), landSel(8, 8, 0);
    land.Fill(192 + 3);
    landSel.Fill(192 + 6);
    m["map_landbg"] = {land, 0, 0};
    m["map_landbg_sel"] = {landSel, 0, 0};
    m["map_sea"] = {SeaTexture(), 0, 0};
    m["map_grass"] = {GrassTexture(), 0, 0};
    // Both castle variants share one picture size. IconBoxes can therefore measure every province
    // with the capital sprite.
    m["MapCapital"] = {Castle(20, true), 10, 18};
    m["MapCastle"] = {Castle(20, false), 10, 18};
    m["MapMiniCapital"] = {Castle(10, true), 5, 9};
    m["MapMiniCastle"] = {Castle(10, false), 5, 9};
    for (int c = 0; c < 6; ++c)
        m["MapFlag" + std::to_string(c + 1)] = {Flag(c, 10, 14, 1, false), 1, 13};
    for (const char* order : {"DoMove", "DoAttack", "DoTransfer", "DoRecruit", "DoScout", "DoDecease", "DoRobbery"})
        m[order] = {OrderIcon(order), 6, 6};
    m["RecrArmyCount"] = {Plate(false), 14, 5};
    m["RecrArmyCntR"] = {Plate(true), 14, 5};
    m["RecrArmyRevolt"] = {RevoltWarning(), 4, 4};
    return m;
}

// The nine-piece frame around the map view and the tile of the margins around a small map.
std::map<std::string, Pic> FramePieces()
{
    std::map<std::string, Pic> f;
    // Four wood shades run across the edge's thickness, one band per quarter: band = position × 4
    // / thickness.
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
    // The bottom edge is the top edge flipped vertically, so its outermost shade lies along the
    // outer side.
    f["frame_d"] = [&] {
        Pic p = edge(8, 4, false), q(8, 4, 0);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x)
                q.Set(x, 3 - y, p.Get(x, y));
        return q;
    }();
    f["frame_l"] = edge(4, 8, true);
    f["frame_r"] = edge(4, 8, true).Mirrored();
    // All four corners get the same picture.
    for (const char* corner : {"frame_ul", "frame_ur", "frame_dl", "frame_dr"}) {
        Pic p(4, 4, kWood + 3);
        p.Frame(0, 0, 3, 3, kWood + 1);
        p.Set(1, 1, kGold + 6);
        p.Set(2, 2, kGold + 3);
        f[corner] = p;
    }
    // A 16 × 16 tile of two random sea shades with a lighter diagonal every 8 pixels.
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
    // The cell table always comes from the full-scale map, as in MakeMaps, so the half-scale
    // strips decode with the same slots.
    CellTable t = Cells(mf.map);
    std::vector<Pic> strips = Strips(m, t, scale);
    Pic whole(m.w, m.h, 0);
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) {
            // Reassembles the strips and splits each code back into a slot (low 5 bits) and a
            // shade (the rest).
            int code = strips[size_t(x / m.stripWidth)].Get(x % m.stripWidth, y);
            int slot = code & 31, shade = code >> 5;
            if (slot == 31) {
                // Shade 7 with slot 31 is the sea code. Any other shade with slot 31 is rough
                // ground and shows the grass texture. Both textures tile every 32 pixels.
                whole.Set(x, y, shade == 7 ? sea.Get(x & 31, y & 31) : grass.Get(x & 31, y & 31));
                continue;
            }
            // At half scale the sampled map holds the same province values, so m.At gives the
            // owner directly. An owner of −1 uses block 6.
            int owner = mf.provinces[size_t(m.At(x, y))].owner;
            int block = kOwnerFirst + 8 * (owner < 0 ? 6 : owner);
            // Eight palette entries per owner. The shade picks one of them: the plain face 4, the
            // outline 7, the shaded bevel 6, the lit bevel 1 and the brightest inner ring 0.
            static const int ramp[] = {4, 7, 6, 1, 0, 4, 4, 4};
            whole.Set(x, y, block + ramp[shade]);
        }
    sheet.Put(whole, ox, oy, pal);
    auto put = [&](const std::string& name, const int* at) {
        const Sprite& s = sprites.at(name);
        // Map points are in full-scale pixels, so they are divided by the scale before the hotspot
        // is subtracted.
        sheet.Put(s.pic, ox + at[0] / scale - s.hx, oy + at[1] / scale - s.hy, pal);
    };
    // A capital always gets a castle picture, even without the castle key. Unowned provinces get
    // no flag.
    for (const auto& p : mf.provinces) {
        if (p.hasCastle || p.capital)
            put(scale == 1 ? (p.capital ? "MapCapital" : "MapCastle") : (p.capital ? "MapMiniCapital" : "MapMiniCastle"),
                p.castle);
        if (p.owner >= 0)
            put("MapFlag" + std::to_string(p.owner + 1), p.army);
    }
}


// ---- Where the icons go ------------------------------------------------------------------

struct Box {
    // Inclusive pixel bounds.
    int x0, y0, x1, y1;
    // The test is inclusive, so boxes that only share an edge row or column count as meeting.
    bool Meets(const Box& o) const { return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
};

// What the map screen may draw at a province's castle and army points at one scale: the
// castle, the flag, the order icons and the recruit count.
std::vector<Box> IconBoxes(const std::map<std::string, Sprite>& sprites, const int* castle, const int* army, int scale)
{
    // This is the widest set the screen may show at once. Two boxes per province at the castle
    // point and three at the army point are tested.
    std::vector<Box> boxes;
    auto put = [&](const char* name, const int* at) {
        const Sprite& s = sprites.at(name);
        int x = at[0] / scale - s.hx, y = at[1] / scale - s.hy;
        boxes.push_back({x, y, x + s.pic.w - 1, y + s.pic.h - 1});
    };
    put(scale == 1 ? "MapCapital" : "MapMiniCapital", castle);
    put("DoAttack", castle);
    put("MapFlag1", army);
    put("DoMove", army);
    put("RecrArmyCount", army);
    return boxes;
}

// True as soon as any box of one set overlaps any box of the other.
bool BoxesMeet(const std::vector<Box>& a, const std::vector<Box>& b)
{
    for (const Box& p : a)
        for (const Box& q : b)
            if (p.Meets(q))
                return true;
    return false;
}

// Chessboard distance of every pixel of province v to the nearest pixel outside it (the map's
// edge counts as outside); 0 outside.
std::vector<int> Room(const RegionMap& m, uint8_t v)
{
    // This is Roughen's two-pass chamfer with the roles reversed. Off-map reads give 0, so the
    // map's edge counts as outside, and a province pixel next to anything else gets 1.
    std::vector<int> d(m.region.size(), 0);
    auto at = [&](int x, int y) { return x < 0 || y < 0 || x >= m.w || y >= m.h ? 0 : d[size_t(y * m.w + x)]; };
    for (size_t i = 0; i < d.size(); ++i)
        d[i] = m.region[i] == v ? 1 << 20 : 0;
    // Only pixels still nonzero, those of province v, are relaxed; outside pixels stay 0.
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x)
            if (int& r = d[size_t(y * m.w + x)])
                r = std::min({r, at(x - 1, y) + 1, at(x, y - 1) + 1, at(x - 1, y - 1) + 1, at(x + 1, y - 1) + 1});
    for (int y = m.h - 1; y >= 0; --y)
        for (int x = m.w - 1; x >= 0; --x)
            if (int& r = d[size_t(y * m.w + x)])
                r = std::min({r, at(x + 1, y) + 1, at(x, y + 1) + 1, at(x + 1, y + 1) + 1, at(x - 1, y + 1) + 1});
    return d;
}

// A room of 9 means 8 province pixels in every direction, in chessboard distance, before anything
// else.
constexpr int kPointRoom = 9; // a point lies at least 8 pixels inside its province

// The bounding box of every province as drawn.
std::vector<Box> Bounds(const RegionMap& m, size_t count)
{
    // x1 = −1 marks a province with no pixel. DrawLand reports such a province as not drawn.
    std::vector<Box> b(count, Box{1 << 20, 1 << 20, -1, -1});
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x)
            if (uint8_t v = m.At(x, y); v < count) {
                Box& r = b[v];
                r = {std::min(r.x0, x), std::min(r.y0, y), std::max(r.x1, x), std::max(r.y1, y)};
            }
    return b;
}

// Castle and army points for every province: deep inside it, the army below or beside the
// castle, no icon over another province's.
void PlacePoints(const RegionMap& m, std::vector<ProvinceShape>& ps)
{
    // Army offsets from the castle point, in order of preference. The offset index is subtracted
    // from the score, so an earlier offset wins among otherwise equal candidates.
    static const int offsets[][2] = {{-6, 28}, {6, 28}, {-16, 24}, {16, 24}, {-24, 12}, {24, 12},
                                     {-28, 0}, {28, 0}, {0, 32}, {-6, -28}, {6, -28}, {0, 20}};
    const auto sprites = MapSprites();
    for (size_t i = 0; i < ps.size(); ++i) {
        // Pass i computes only province i's room, the distance of its pixels to the nearest pixel
        // outside it.
        std::vector<int> room = Room(m, uint8_t(i));
        auto at = [&](int x, int y) { return x < 0 || y < 0 || x >= m.w || y >= m.h ? 0 : room[size_t(y * m.w + x)]; };
        double cx = 0, cy = 0, n = 0;
        // The centroid pulls points toward the middle of the province in the score below.
        for (int y = 0; y < m.h; ++y)
            for (int x = 0; x < m.w; ++x)
                if (m.At(x, y) == i) {
                    cx += x;
                    cy += y;
                    ++n;
                }
        cx /= std::max(1.0, n);
        cy /= std::max(1.0, n);
        // Placement is greedy in index order. Province i is only checked against provinces already
        // placed, at each scale, and those are never moved again.
        std::vector<Box> placed[2];
        for (size_t j = 0; j < i; ++j)
            for (int scale : {1, 2})
                for (const Box& b : IconBoxes(sprites, ps[j].castle, ps[j].army, scale))
                    placed[scale - 1].push_back(b);
        double best = -1e18;
        // Castle candidates are tried on every other pixel. The castle needs a room of 11 and the
        // army a room of 10, which keeps one pixel more than DrawRegions' check of 9 demands.
        for (int y = 0; y < m.h; y += 2)
            for (int x = 0; x < m.w; x += 2) {
                if (at(x, y) < kPointRoom + 2)
                    continue;
                for (size_t k = 0; k < std::size(offsets); ++k) {
                    int c[2] = {x, y}, a[2] = {x + offsets[k][0], y + offsets[k][1]};
                    if (at(a[0], a[1]) < kPointRoom + 1)
                        continue;
                    bool clash = false;
                    for (int scale : {1, 2})
                        clash = clash || BoxesMeet(IconBoxes(sprites, c, a, scale), placed[scale - 1]);
                    if (clash)
                        continue;
                    // The shallower point's depth, capped at 18, counts four per pixel. The offset
                    // index and one sixth of the distance to the centroid are subtracted. Two
                    // points 18 deep with offset 2, 30 pixels from the centroid, score 72 − 2 − 5
                    // = 65.
                    double score = std::min({at(c[0], c[1]), at(a[0], a[1]), 18}) * 4.0 - double(k) -
                                   std::hypot(x - cx, y - cy) / 6;
                    // If no candidate passes, the province keeps the castle and army points it
                    // already had.
                    if (score > best) {
                        best = score;
                        ps[i].castle[0] = c[0];
                        ps[i].castle[1] = c[1];
                        ps[i].army[0] = a[0];
                        ps[i].army[1] = a[1];
                    }
                }
            }
    }
}

} // namespace

bool ReadProvinces(const std::string& description, LandShape& land, std::vector<ProvinceShape>& out, std::string& error)
{
    // Clears both outputs so values from an earlier call cannot survive.
    out.clear();
    land = LandShape();
    std::vector<int> capitals;
    std::istringstream in(description);
    int number = 0;
    bool inProvince = false;
    for (std::string line; std::getline(in, line);) {
        ++number;
        // Anything after // or # is dropped before the words are read.
        for (const char* mark : {"//", "#"})
            if (size_t at = line.find(mark); at != std::string::npos)
                line.erase(at);
        std::istringstream words(line);
        std::string key;
        if (!(words >> key))
            continue;
        // Reads n integers into `to`. If one is missing it sets an error naming the line and the
        // key.
        auto numbers = [&](size_t n, int* to) {
            for (size_t i = 0; i < n; ++i)
                if (!(words >> to[i])) {
                    error = "line " + std::to_string(number) + ": \"" + key + "\" needs " + std::to_string(n) + " numbers";
                    return false;
                }
            return true;
        };
        // A player line closes the current province. Keys that follow are read as map-wide keys
        // until the next province.
        if (key == "player") {
            inProvince = false;
        } else if (key == "province") {
            inProvince = true;
            // Every later province key writes to this newest entry.
            out.emplace_back();
        } else if (!inProvince) {
            std::string v;
            int values[4] = {};
            // Capital indices are only recorded here and applied after the whole description is
            // read, so a capital can name a province defined further down. A word that is not a
            // number gives 0, because atoi returns 0 for it.
            if (key == "capital" && (words >> v) && v != "none") {
                capitals.push_back(std::atoi(v.c_str()));
            } else if (key == "land") {
                if (!numbers(4, values))
                    return false;
                land.w = values[0];
                land.h = values[1];
                land.reach = values[2];
                land.seed = uint32_t(values[3]);
            } else if (key == "water") {
                if (!numbers(3, values))
                    return false;
                land.waters.push_back({values[0], values[1], values[2]});
            } else if (key == "rough") {
                if (!numbers(2, values))
                    return false;
                land.roughs.push_back({values[0], values[1]});
            }
        } else if (key == "name") {
            // The name is the rest of the line with leading spaces skipped, so it may contain
            // spaces.
            std::getline(words >> std::ws, out.back().name);
        } else if (key == "owner") {
            std::string v;
            words >> v;
            // "none" becomes −1, which SheetMap and DescribeLand read as unowned.
            out.back().owner = v == "none" ? -1 : std::atoi(v.c_str());
        } else if (key == "castle") {
            out.back().hasCastle = true;
        } else if (key == "site") {
            if (!numbers(2, out.back().site))
                return false;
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
            // Reads integers until the first word that is not one.
            for (int n; words >> n;)
                out.back().neighbours.push_back(n);
        }
    }
    // Capital indices outside the province list are ignored.
    for (int c : capitals)
        if (c >= 0 && c < int(out.size()))
            out[size_t(c)].capital = true;
    // At most 99 provinces, so every index fits the region byte and stays below the special sea
    // and rough values.
    if (out.empty() || out.size() > 99) {
        error = "a map holds 1 to 99 provinces";
        return false;
    }
    if (land.w < 1 || land.h < 1 || land.reach < 1) {
        error = "the land needs a width, a height and a reach (\"land WIDTH HEIGHT REACH SEED\")";
        return false;
    }
    // Sites are checked against the described size, not the rounded-up map.
    for (const auto& p : out)
        if (p.site[0] < 0 || p.site[1] < 0 || p.site[0] >= land.w || p.site[1] >= land.h) {
            error = "province " + p.name + ": its site must lie on the map";
            return false;
        }
    return true;
}

std::vector<std::pair<int, int>> DrawnAdjacency(const RegionMap& map, int scale)
{
    // Half scale compares the top-left-sampled map, so contacts only a pixel wide can appear at
    // one scale and not the other.
    RegionMap m = scale == 2 ? Halved(map) : map;
    std::set<std::pair<int, int>> pairs;
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) {
            uint8_t a = m.At(x, y);
            if (a >= kRoughRegion)
                continue;
            // Only the right and lower neighbours are checked, so each contact is seen once. The
            // set sorts and removes duplicates. Diagonal contacts and contacts through rough
            // ground do not count.
            for (auto [nx, ny] : {std::pair{x + 1, y}, std::pair{x, y + 1}}) {
                if (nx >= m.w || ny >= m.h)
                    continue;
                uint8_t b = m.At(nx, ny);
                if (b < kRoughRegion && b != a)
                    pairs.insert({std::min(a, b), std::max(a, b)});
            }
        }
    return {pairs.begin(), pairs.end()};
}

namespace {

// The land as drawn, before it is held against the description.
bool DrawLand(const LandShape& land, const std::vector<ProvinceShape>& ps, RegionMap& out, std::string& error)
{
    // The screens keep map sizes in 12-bit points.
    int w = std::max(1, (land.w + kStripWidth - 1) / kStripWidth) * kStripWidth, h = (land.h + 15) / 16 * 16;
    // Sizes are checked after rounding: a land 1920 wide needs 15 strips, 1920 pixels, while 1921
    // needs 16, 2048 pixels, and is refused.
    if (w > 2047 || h > 2047) {
        error = "the map would be " + std::to_string(w) + " x " + std::to_string(h) +
                " pixels; it may be at most 2047 either way";
        return false;
    }
    // Rough bands are added after tidying, so the majority smoothing cannot wear them away.
    RegionMap m = Grow(land, ps);
    Tidy(m);
    Roughen(m, land.roughs);
    // Bounds is reused only to find provinces with no pixel at all.
    std::vector<Box> bounds = Bounds(m, ps.size());
    for (size_t i = 0; i < ps.size(); ++i)
        if (bounds[i].x1 < 0) {
            error = "province " + Named(ps, int(i)) + " is not drawn: others or the sea take its site";
            return false;
        }
    // Each cell may hold at most 31 provinces, because slot 31 is the sea and grass code.
    for (const auto& column : Cells(m))
        for (const auto& cell : column)
            if (cell.size() > 31) {
                error = "more than 31 provinces meet in one cell of 128 x 128 pixels";
                return false;
            }
    out = std::move(m);
    return true;
}

} // namespace

bool DrawRegions(const LandShape& land, const std::vector<ProvinceShape>& ps, RegionMap& out, std::string& error)
{
    RegionMap m;
    if (!DrawLand(land, ps, m, error))
        return false;

    // Everything below compares the description with the drawn map. The first mismatch sets error
    // and returns false, and out is left unchanged.
    std::vector<Box> bounds = Bounds(m, ps.size());
    const auto sprites = MapSprites();
    for (size_t i = 0; i < ps.size(); ++i) {
        const ProvinceShape& p = ps[i];
        const Box& b = bounds[i];
        // The described rectangle must equal the drawn bounds exactly. DescribeLand prints these
        // values so they can be copied back.
        if (p.rect[0] != b.x0 || p.rect[1] != b.y0 || p.rect[2] != b.x1 || p.rect[3] != b.y1) {
            error = "province " + Named(ps, int(i)) + " is drawn within " + std::to_string(b.x0) + " " +
                    std::to_string(b.y0) + " " + std::to_string(b.x1) + " " + std::to_string(b.y1) +
                    ", not within its rectangle";
            return false;
        }
        // Both points must have a room of at least 9 in the drawn province.
        std::vector<int> room = Room(m, uint8_t(i));
        for (const int* pt : {p.castle, p.army})
            if (pt[0] < 0 || pt[1] < 0 || pt[0] >= m.w || pt[1] >= m.h || room[size_t(pt[1] * m.w + pt[0])] < kPointRoom) {
                error = "the castle or army point (" + std::to_string(pt[0]) + ", " + std::to_string(pt[1]) +
                        ") of province " + Named(ps, int(i)) + " lies less than 8 pixels inside the province as drawn";
                return false;
            }
        // Each province's icons are tested against every earlier province at both scales. The
        // first clash reported names the lower index first.
        for (size_t j = 0; j < i; ++j)
            for (int scale : {1, 2})
                if (BoxesMeet(IconBoxes(sprites, p.castle, p.army, scale), IconBoxes(sprites, ps[j].castle, ps[j].army, scale))) {
                    error = "the icons of provinces " + Named(ps, int(j)) + " and " + Named(ps, int(i)) + " meet" +
                            (scale == 1 ? "" : " at half scale");
                    return false;
                }
    }

    // Declared neighbours are made symmetric. Self-references and indices outside the list are
    // ignored.
    std::set<std::pair<int, int>> declared;
    for (size_t i = 0; i < ps.size(); ++i)
        for (int n : ps[i].neighbours)
            if (n >= 0 && n < int(ps.size()) && n != int(i))
                declared.insert({std::min(int(i), n), std::max(int(i), n)});
    // At each scale the drawn contacts must match the declared neighbours exactly, both ways.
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
    out = std::move(m);
    return true;
}

// Produces a report to paste back into a description: drawn rectangles, newly placed points and
// full-scale neighbours, followed by look measures. A refusal returns one line giving the reason.
std::string DescribeLand(const std::string& description)
{
    LandShape land;
    std::vector<ProvinceShape> ps;
    RegionMap m;
    std::string error;
    if (!ReadProvinces(description, land, ps, error) || !DrawLand(land, ps, m, error))
        return "refused: " + error + "\n";
    // Points are placed fresh; any castle or army points in the description are replaced.
    PlacePoints(m, ps);
    std::vector<Box> bounds = Bounds(m, ps.size());
    std::vector<std::set<int>> next(ps.size());
    for (auto [a, b] : DrawnAdjacency(m, 1)) {
        next[size_t(a)].insert(b);
        next[size_t(b)].insert(a);
    }
    std::ostringstream s;
    // Lists contacts that exist at only one of the two scales. DrawRegions refuses these unless
    // the description declares them to match.
    for (auto [a, b] : DrawnAdjacency(m, 2))
        if (!next[size_t(a)].count(b))
            s << "provinces " << Named(ps, a) << " and " << Named(ps, b) << " touch only at half scale\n";
    for (auto [a, b] : DrawnAdjacency(m, 1)) {
        auto half = DrawnAdjacency(m, 2);
        if (std::find(half.begin(), half.end(), std::pair{a, b}) == half.end())
            s << "provinces " << Named(ps, a) << " and " << Named(ps, b) << " touch only at full scale\n";
    }
    for (size_t i = 0; i < ps.size(); ++i) {
        const Box& b = bounds[i];
        s << "province " << i << " (" << ps[i].name << ")\n  rect " << b.x0 << ' ' << b.y0 << ' ' << b.x1 << ' ' << b.y1
          << "\n  castlepoint " << ps[i].castle[0] << ' ' << ps[i].castle[1] << "\n  armypoint " << ps[i].army[0] << ' '
          << ps[i].army[1] << "\n  neighbours";
        for (int n : next[i])
            s << ' ' << n;
        s << "\n";
    }
    // The measures of the look, from the preview as the new-game window shows it.
    Pic preview = Preview(m, 4);
    double ratio = 0;
    std::set<int> rows;
    for (size_t i = 0; i < ps.size(); ++i) {
        Box b{1 << 20, 1 << 20, -1, -1};
        int area = 0;
        for (int y = 0; y < preview.h; ++y)
            for (int x = 0; x < preview.w; ++x)
                if (preview.Get(x, y) == int(i)) {
                    ++area;
                    b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x), std::max(b.y1, y)};
                }
        // Area over bounding-box area, averaged below; values near 1 mean boxy provinces.
        ratio += area / double((b.x1 - b.x0 + 1) * (b.y1 - b.y0 + 1));
        // Counts the distinct bands of 4 preview rows where provinces begin.
        rows.insert(b.y0 / 4);
    }
    // Smallest and largest number of full-scale neighbours over all provinces.
    size_t fewest = ps.size(), most = 0;
    for (const auto& n : next) {
        fewest = std::min(fewest, n.size());
        most = std::max(most, n.size());
    }
    s << "area to bounding box " << ratio / double(ps.size()) << ", top rows " << rows.size() << " of " << ps.size()
      << " provinces, neighbours " << fewest << ".." << most << "\n";
    std::vector<int> capitals;
    for (size_t i = 0; i < ps.size(); ++i)
        if (ps[i].capital)
            capitals.push_back(int(i));
    // A breadth-first search from each capital over full-scale contacts gives the step count to
    // every capital. −1 means unreachable.
    for (int c : capitals) {
        std::vector<int> dist(ps.size(), -1);
        std::vector<int> queue{c};
        dist[size_t(c)] = 0;
        for (size_t q = 0; q < queue.size(); ++q)
            for (int n : next[size_t(queue[q])])
                if (dist[size_t(n)] < 0) {
                    dist[size_t(n)] = dist[size_t(queue[q])] + 1;
                    queue.push_back(n);
                }
        s << "from capital " << Named(ps, c) << ":";
        for (int d : capitals)
            s << ' ' << dist[size_t(d)];
        s << "\n";
    }
    return s.str();
}

void MakeMapSprites(Output& out, Sheets*)
{
    // Map sprites are limited to the Map palette's art entries, and each keeps its hotspot.
    for (const auto& [name, s] : MapSprites())
        out.Image("base/Images/Map/" + name, s.pic, {"Map", MapArtEntries(), s.hx, s.hy});
    for (const auto& [name, pic] : FramePieces())
        out.Image("base/Skin/MapFrame/" + name, pic, {"keep", BaseEntries(), 0, 0});
    // The interface flags are 16 × 16 with an outline and the pole at x = 2, unlike the map flags.
    for (int c = 0; c < 6; ++c)
        out.Image("base/Images/Icons/Flag" + std::to_string(c + 1), Flag(c, 16, 16, 2, true), {"keep", BaseEntries(), 0, 0});
}

void MakeMaps(const Sources& src, Output& out, Sheets* sheets)
{
    // Each mission folder two levels below this path is read.
    const std::string scenarios = "content/scenarios/Scenarios";
    std::vector<MissionFolder> missions;
    for (const std::string& scenario : src.Folders(scenarios))
        for (const std::string& mission : src.Folders(scenarios + "/" + scenario)) {
            std::string text = src.Read(scenarios + "/" + scenario + "/" + mission + "/mission.mis");
            // A folder whose mission file reads as empty is skipped silently.
            if (text.empty())
                continue;
            MissionFolder mf;
            mf.path = "scenarios/Scenarios/" + scenario + "/" + mission;
            mf.name = scenario + "/" + mission;
            std::string error;
            LandShape land;
            // A mission that fails to read or draw is reported through Fail and skipped. The
            // others are still written.
            if (!ReadProvinces(text, land, mf.provinces, error) || !DrawRegions(land, mf.provinces, mf.map, error)) {
                out.Fail(mf.name + ": " + error);
                continue;
            }
            missions.push_back(std::move(mf));
        }
    // Strip pixels are codes, not colours, so all 256 entries are allowed.
    const Look codes{"Map", Range(0, 255), 0, 0};
    // Previews may use entries 100 to 127, used for sea, earth and border colours, plus one entry
    // per province index.
    Entries previewEntries = Range(100, 127);
    for (const auto& mf : missions) {
        CellTable t = Cells(mf.map);
        out.Bytes(mf.path + "/map.dat", MapDat(mf.map, t));
        // The half-scale strips reuse the full-scale cell table, as Strips expects.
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
    // Each row holds the full map, an 8-pixel gap and the half map, with 8-pixel margins; a
    // further 8 pixels separate the rows.
    int width = 0, height = 8;
    for (const auto& mf : missions) {
        width = std::max(width, mf.map.w + mf.map.w / 2 + 24);
        height += mf.map.h + 8;
    }
    Sheet sheet(width, height, {40, 40, 40});
    int y = 8;
    for (const auto& mf : missions) {
        SheetMap(sheet, 8, y, mf, mf.map, 1, sprites);
        // The half-scale copy starts 8 pixels after the full map's right edge.
        SheetMap(sheet, 16 + mf.map.w, y, mf, Halved(mf.map), 2, sprites);
        y += mf.map.h + 8;
    }
    sheets->emplace("map", sheet);
}

} // namespace ArtGen
