// The battle field: top bands, field tiles, the hex cell pictures, markers, state icons,
// caption pieces and the unit-count strips. Cells are 24 x 20 (even width, height a multiple of
// 4, so the engine's row pitch (3h) >> 2 and the view's h - (h >> 2) are both 15).

#include <algorithm>
#include <cmath>
#include <sstream>

#include "tools/artgen/ArtGen.h"

namespace ArtGen {
namespace {

constexpr int kCellW = 24, kCellH = 20;

bool InHex(int x, int y, double inset = 0)
{
    double dx = std::fabs(x + 0.5 - kCellW / 2.0), dy = std::fabs(y + 0.5 - kCellH / 2.0);
    double hw = kCellW / 2.0 - inset, hh = kCellH / 2.0 - inset;
    return dx <= hw && dy <= hh - dx * (kCellH / 4.0) / (kCellW / 2.0);
}

Pic Hex(int fill, int outline, int ring = -1)
{
    Pic p(kCellW, kCellH);
    for (int y = 0; y < kCellH; ++y)
        for (int x = 0; x < kCellW; ++x) {
            if (!InHex(x, y))
                continue;
            bool edge = !InHex(x - 1, y) || !InHex(x + 1, y) || !InHex(x, y - 1) || !InHex(x, y + 1);
            bool inner = ring >= 0 && !InHex(x, y, 1.5);
            if (edge)
                p.Set(x, y, outline);
            else if (inner)
                p.Set(x, y, ring);
            else if (fill >= 0)
                p.Set(x, y, fill);
        }
    return p;
}

Pic Arrow(double dx, double dy, int colour)
{
    Pic p(kCellW, kCellH);
    double len = std::hypot(dx, dy);
    dx /= len;
    dy /= len;
    const double cx = kCellW / 2.0, cy = kCellH / 2.0;
    // From the neighbour's side toward the centre: shaft, then head at the centre.
    double tx = cx + dx * 3, ty = cy + dy * 3, sx = cx - dx * 9, sy = cy - dy * 8;
    double nx = -dy, ny = dx;
    p.Poly({{sx + nx * 1.5, sy + ny * 1.5}, {tx - dx * 4 + nx * 1.5, ty - dy * 4 + ny * 1.5},
            {tx - dx * 4 + nx * 4, ty - dy * 4 + ny * 4}, {tx + dx * 2, ty + dy * 2},
            {tx - dx * 4 - nx * 4, ty - dy * 4 - ny * 4}, {tx - dx * 4 - nx * 1.5, ty - dy * 4 - ny * 1.5},
            {sx - nx * 1.5, sy - ny * 1.5}},
           colour);
    p.Outline(kGrey + 1);
    return p;
}

Pic Reticle(int colour, bool half)
{
    Pic p(kCellW, kCellH);
    for (int y = 0; y < kCellH; ++y)
        for (int x = 0; x < kCellW; ++x) {
            double d = std::hypot(x + 0.5 - 12, (y + 0.5 - 10) * 1.15);
            if (d >= 6 && d < 7.6 && (!half || ((x + y) / 2) % 2 == 0))
                p.Set(x, y, colour);
        }
    for (int i : {2, 3, 4, 19, 20, 21})
        p.Set(i, 10, colour);
    for (int j : {1, 2, 3, 16, 17, 18})
        p.Set(12, j, colour);
    p.Set(12, 10, colour);
    p.Outline(kGrey + 1);
    return p;
}

Pic Stone(int size)
{
    Pic p(size, size);
    p.Ellipse(size / 2.0, size / 2.0, size / 2.0, size / 2.0 - 0.5, kStone + 3);
    p.Ellipse(size / 2.0 - 1, size / 2.0 - 1, size / 4.0, size / 4.0, kStone + 6);
    return p;
}

Pic Swords(int colour)
{
    Pic p(kCellW, kCellH);
    p.Line(6, 3, 17, 15, colour);
    p.Line(7, 3, 18, 15, colour);
    p.Line(17, 3, 6, 15, colour);
    p.Line(18, 3, 7, 15, colour);
    p.Line(14, 14, 19, 12, kGold + 4);
    p.Line(4, 12, 9, 14, kGold + 4);
    p.Outline(kGrey + 1);
    return p;
}

Pic Footprint()
{
    Pic p(kCellW, kCellH);
    p.Poly({{7, 8}, {17, 8}, {12, 15}}, kGrass + 6);
    p.Rect(10, 4, 13, 8, kGrass + 6);
    p.Outline(kGrey + 1);
    return p;
}

Pic SmallIcon(const std::string& name)
{
    Pic p(8, 8);
    if (name == "StateGuard") {
        p.Poly({{0.5, 0.5}, {7.5, 0.5}, {7.5, 4}, {4, 7.5}, {0.5, 4}}, kSteel + 5);
        p.Rect(3, 1, 4, 5, kFlags + 0);
    } else if (name == "StateEndTurn") {
        p.Poly({{0.5, 0.5}, {7.5, 0.5}, {4, 4}}, kSand + 6);
        p.Poly({{4, 4}, {7.5, 7.5}, {0.5, 7.5}}, kSand + 4);
        p.Line(0, 0, 7, 0, kWood + 2);
        p.Line(0, 7, 7, 7, kWood + 2);
    } else { // StateInfo
        p.Ellipse(4, 4, 4, 4, kSea + 4);
        p.Rect(3, 3, 4, 6, kWhite);
        p.Rect(3, 1, 4, 1, kWhite);
    }
    return p;
}

// The top band: sky, clouds, far hills and the near edge, in the variant's own colours
// (128 sky, 152 hills, 168 ground, 192 accents, 208 clouds).
Pic TopBand(int variant)
{
    const int w = 240, h = 40;
    Pic p(w, h, 0);
    const uint32_t seed = Seed("TopImg" + std::to_string(variant));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int sky = std::clamp(y * 24 / 26 + int(Hash(seed, uint32_t(x), uint32_t(y)) % 2), 0, 23);
            p.Set(x, y, 128 + sky);
        }
    for (int c = 0; c < 6; ++c) {
        double cx = double(Hash(seed, 1, uint32_t(c)) % 240), cy = 4 + double(Hash(seed, 2, uint32_t(c)) % 10);
        for (int k = 0; k < 4; ++k)
            p.Ellipse(cx + k * 6 - 9, cy + (k % 2), 7 - std::abs(k - 1.5), 3, 208 + 8 + k % 3);
        p.Ellipse(cx - 2, cy + 2, 12, 2, 208 + 4);
    }
    for (int x = 0; x < w; ++x) {
        int hill = 22 - int(10 * Noise01(seed ^ 7, x, 0, 40)) - int(3 * Noise01(seed ^ 9, x, 0, 9));
        for (int y = hill; y < h; ++y)
            p.Set(x, y, 152 + std::clamp(10 - (y - hill) / 2 + int(Hash(seed, 3, uint32_t(x), uint32_t(y)) % 2), 0, 15));
        int ground = 32 - int(4 * Noise01(seed ^ 11, x, 0, 25));
        for (int y = ground; y < h; ++y)
            p.Set(x, y, 168 + std::clamp(12 + (y - ground) - int(Hash(seed, 4, uint32_t(x), uint32_t(y)) % 3), 0, 23));
    }
    if (variant == 0) {
        // The besieged castle on the right: curtain wall, towers, gate.
        for (int x = 150; x < 240; ++x)
            for (int y = 14; y < 36; ++y)
                p.Set(x, y, kStone + 3 + int(Hash(seed, 5, uint32_t(x), uint32_t(y)) % 2) - ((y % 6 == 0) ? 1 : 0));
        for (int t : {156, 194, 228}) {
            p.Rect(t - 5, 6, t + 5, 36, kStone + 4);
            p.Rect(t + 4, 6, t + 5, 36, kStone + 2);
            for (int m = t - 5; m <= t + 5; m += 3)
                p.Rect(m, 3, m + 1, 5, kStone + 4);
            p.Rect(t - 1, 14, t, 18, kGrey + 1);
        }
        for (int m = 150; m < 240; m += 4)
            p.Rect(m, 11, m + 1, 13, kStone + 3);
        p.Rect(188, 26, 200, 36, kWood + 1);
    } else {
        // Scattered trees, bushes or rocks along the near edge.
        for (int k = 0; k < 14; ++k) {
            int x = int(Hash(seed, 6, uint32_t(k)) % 240), y = 31 + int(Hash(seed, 7, uint32_t(k)) % 6);
            int size = 2 + int(Hash(seed, 8, uint32_t(k)) % 4);
            if (variant == 3 || k % 3) {
                p.Rect(x, y - 1, x, y + 2, kWood + 1);
                p.Ellipse(x + 0.5, y - size, size * 0.8, size + 1, 192 + 4 + k % 3);
                p.Ellipse(x - 0.5, y - size - 1, size * 0.4, size * 0.5, 192 + 9);
            } else {
                p.Ellipse(x, y + 1, size, size * 0.6, 192 + 6);
            }
        }
    }
    return p;
}

Pic FieldTile(bool masonry)
{
    Pic p(16, 16, 0);
    const uint32_t seed = Seed(masonry ? "masonry" : "grass");
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            uint32_t h = Hash(seed, uint32_t(x), uint32_t(y));
            if (masonry) {
                bool mortar = y % 8 == 7 || (x + (y / 8) * 8) % 16 == 15;
                p.Set(x, y, mortar ? kStone + 1 : kStone + 3 + int(h % 2));
            } else {
                int v = kGrass + 3 + int(h % 2);
                if (h % 17 == 0)
                    v = kGrass + 5;
                if (h % 19 == 0)
                    v = kGrass + 2;
                p.Set(x, y, v);
            }
        }
    return p;
}

// The count strips are narrow: a digit is a pixel of space and its 3-pixel glyph, a border a
// pixel, so that a four-digit strip (18 pixels) keeps apart from a neighbour's even beside a
// horseman, whose frame fills its cell, and a five-digit one (22) stays within a cell.
Pic Digit(int d, bool left)
{
    static const char* const glyphs[10] = {"111101101101111", "010110010010111", "111001111100111", "111001111001111",
                                           "101101111001001", "111100111001111", "111100111101111", "111001010010010",
                                           "111101111101111", "111101111001111"};
    Pic p(4, 9, left ? kGold + 2 : kSteel + 5);
    p.Line(0, 0, 3, 0, left ? kGold + 1 : kSteel + 3);
    p.Line(0, 8, 3, 8, left ? kGold + 1 : kSteel + 3);
    // A 3 x 5 glyph stretched over rows 1..7: its second and fourth rows are doubled.
    static const int top[5] = {1, 2, 4, 5, 7}, bottom[5] = {1, 3, 4, 6, 7};
    for (int i = 0; i < 15; ++i)
        if (glyphs[d][i] == '1')
            p.Rect(1 + i % 3, top[i / 3], 1 + i % 3, bottom[i / 3], left ? kWhite : kGrey + 1);
    return p;
}

// Both ends of a strip: a line of the frame's colour.
Pic StripBorder(bool left)
{
    return Pic(1, 9, left ? kGold + 1 : kSteel + 3);
}

Pic TitlePiece(int part) // 0 left, 1 centre, 2 right
{
    Pic p(part == 1 ? 8 : 6, 16, kLeather + 3);
    p.Line(0, 0, p.w - 1, 0, kGold + 5);
    p.Line(0, 15, p.w - 1, 15, kGold + 2);
    p.Line(0, 1, p.w - 1, 1, kLeather + 5);
    if (part != 1) {
        int edge = part == 0 ? 0 : p.w - 1;
        p.Line(edge, 0, edge, 15, kGold + 3);
        p.Clear(edge, 0);
        p.Clear(edge, 15);
    }
    return p;
}

std::vector<Pic> Pointer()
{
    std::vector<Pic> frames;
    for (int k : {0, 1, 2, 1}) {
        Pic p(9, 11);
        int y = k;
        p.Poly({{0.5, y + 0.5}, {8.5, y + 0.5}, {4.5, y + 8.5}}, kGold + 6);
        p.Line(4, y + 1, 4, y + 6, kGold + 3);
        p.Outline(kGrey + 1);
        frames.push_back(p);
    }
    return frames;
}

struct Named {
    std::string name;
    Pic pic;
    int hx, hy;
};

std::vector<Named> FieldPictures()
{
    const int cx = kCellW / 2, cy = kCellH / 2;
    std::vector<Named> v;
    v.push_back({"grass", FieldTile(false), 0, 0});
    v.push_back({"masonry", FieldTile(true), 0, 0});
    v.push_back({"cell", Hex(-1, kGrey + 6), cx, cy});
    v.push_back({"cell_sel", Hex(-1, kGold + 7, kGold + 5), cx, cy});
    v.push_back({"CmdCell", Hex(kSand + 5, kSand + 3), cx, cy});
    v.push_back({"CmdMove", Footprint(), cx, cy});
    Pic split(kCellW, kCellH);
    split.Ellipse(8, 10, 4, 4, kSea + 6);
    split.Ellipse(16, 10, 4, 4, kSea + 6);
    split.Line(12, 4, 12, 16, kGrey + 1);
    split.Outline(kGrey + 1);
    v.push_back({"CmdSplit", split, cx, cy});
    v.push_back({"StateAtk", Swords(kSteel + 7), cx, cy});
    Pic catap = Reticle(kFlags + 5, false);
    catap.Blit(Stone(6), 9, 7);
    v.push_back({"CmdAtkCatap", catap, cx, cy});
    Pic treb = Reticle(kFlags + 0, false);
    treb.Blit(Stone(8), 8, 6);
    v.push_back({"CmdAtkTreb", treb, cx, cy});
    v.push_back({"CmdAtkRt", Arrow(1, 0, kFlags + 0), cx, cy});
    v.push_back({"CmdAtkLf", Arrow(-1, 0, kFlags + 0), cx, cy});
    v.push_back({"CmdAtkRtDn", Arrow(1, 1, kFlags + 0), cx, cy});
    v.push_back({"CmdAtkLfDn", Arrow(-1, 1, kFlags + 0), cx, cy});
    v.push_back({"CmdAtkRtUp", Arrow(1, -1, kFlags + 0), cx, cy});
    v.push_back({"CmdAtkLfUp", Arrow(-1, -1, kFlags + 0), cx, cy});
    v.push_back({"CmdRngAtk", Reticle(kFlags + 3, false), cx, cy});
    v.push_back({"CmdRngAtkHf", Reticle(kFlags + 3, true), cx, cy});
    Pic join(kCellW, kCellH);
    join.Ellipse(12, 10, 6, 6, kGrass + 6);
    join.Rect(11, 6, 12, 13, kWhite);
    join.Rect(8, 9, 15, 10, kWhite);
    join.Outline(kGrey + 1);
    v.push_back({"CmdJoin", join, cx, cy});
    v.push_back({"StateGuard", SmallIcon("StateGuard"), -4, 14});
    v.push_back({"StateEndTurn", SmallIcon("StateEndTurn"), -4, 14});
    v.push_back({"StateInfo", SmallIcon("StateInfo"), 4, 4});
    v.push_back({"title_l", TitlePiece(0), 0, 0});
    v.push_back({"title_c", TitlePiece(1), 0, 0});
    v.push_back({"title_r", TitlePiece(2), 0, 0});
    for (int side = 0; side < 2; ++side) {
        std::string s = side == 0 ? "L" : "R";
        v.push_back({s + "NumBorderL", StripBorder(side == 0), 0, 0});
        v.push_back({s + "NumBorderR", StripBorder(side == 0), 0, 0});
        for (int d = 0; d < 10; ++d)
            v.push_back({s + "Num" + std::to_string(d), Digit(d, side == 0), 0, 0});
    }
    return v;
}

// The siege layout of the battle rules: the gate cell and the moat cells ([SiegeBattle]: wall
// count and cells, tower count and cells, the gate, moat count and cells). False when the
// section does not hold them.
bool SiegeLayout(const Sources& src, int& gate, std::vector<int>& moat)
{
    std::istringstream in(src.Read("content/base/Rules/Battle/battle.trtd"));
    std::vector<int> values;
    bool inSection = false;
    for (std::string line; std::getline(in, line);) {
        if (size_t c = line.find("//"); c != std::string::npos)
            line.erase(c);
        std::istringstream words(line);
        std::string word;
        if (!(words >> word))
            continue;
        if (word[0] == '[') {
            inSection = word == "[SiegeBattle]";
            continue;
        }
        if (inSection && word.find_first_not_of("0123456789") == std::string::npos && word.size() < 4)
            values.push_back(std::stoi(word));
    }
    size_t at = 0;
    auto skipList = [&] {
        if (at >= values.size())
            return false;
        at += size_t(values[at]) + 1;
        return at <= values.size();
    };
    if (!skipList() || !skipList() || at + 1 >= values.size())
        return false;
    gate = values[at++];
    const size_t count = size_t(values[at++]);
    if (at + count > values.size())
        return false;
    moat.assign(values.begin() + long(at), values.begin() + long(at + count));
    return true;
}

// A cell's centre on the field, as the battle's grid places it (11 cells a row, the border ring
// outside the field).
std::pair<int, int> CellCentre(int cell)
{
    const int row = cell / 11 - 1, column = cell % 11 - 1;
    return {column * kCellW + (kCellW / 2) * ((row & 1) == 0 ? 2 : 1), row * ((3 * kCellH) >> 2) + kCellH / 2};
}

// The moat: the view draws one picture at the gate cell, so the picture holds the water of
// every moat cell of the layout, placed round the gate by the cells' offsets. The water fills
// the cells whole (no more: the cells beside them are ground a squad may stand on), one body
// with an earth bank round it, so that the line before the walls and the gates reads as water.
Pic MoatPicture(int gate, const std::vector<int>& cells, int& hx, int& hy)
{
    const auto [gx, gy] = CellCentre(gate);
    std::vector<std::pair<int, int>> at;
    int left = 0, top = 0, right = 0, bottom = 0;
    for (int c : cells) {
        const auto [x, y] = CellCentre(c);
        at.push_back({x - gx, y - gy});
        left = std::min(left, x - gx);
        right = std::max(right, x - gx);
        top = std::min(top, y - gy);
        bottom = std::max(bottom, y - gy);
    }
    hx = kCellW / 2 - left;
    hy = kCellH / 2 - top;
    Pic p(right - left + kCellW, bottom - top + kCellH);
    auto water = [&](int x, int y) {
        for (const auto& [dx, dy] : at)
            if (InHex(x - (hx + dx - kCellW / 2), y - (hy + dy - kCellH / 2)))
                return true;
        return false;
    };
    auto depth = [&](int x, int y) { // 0 on the bank, 1 just inside it, 2 beyond
        if (!water(x - 1, y) || !water(x + 1, y) || !water(x, y - 1) || !water(x, y + 1))
            return 0;
        if (!water(x - 2, y) || !water(x + 2, y) || !water(x, y - 2) || !water(x, y + 2))
            return 1;
        return 2;
    };
    const uint32_t seed = Seed("moat");
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            if (!water(x, y))
                continue;
            const int d = depth(x, y);
            int v = d == 0 ? kEarth + 2 : d == 1 ? kSea + 1 : kSea + 3;
            if (d == 2) {
                // Ripples: short light strokes on every third row, staggered.
                const int shift = int(Hash(seed, uint32_t(y / 3)) % 7);
                if (y % 3 == 1 && (x + shift) % 7 < 3)
                    v = kSea + 5;
                else if (Hash(seed, uint32_t(x), uint32_t(y)) % 11 == 0)
                    v = kSea + 2;
                if (v == kSea + 5 && (x + shift) % 7 == 1 && Hash(seed, 9, uint32_t(x), uint32_t(y)) % 3 == 0)
                    v = kSea + 7;
            }
            p.Set(x, y, v);
        }
    return p;
}

} // namespace

Pic BattlePicture(const std::string& name)
{
    if (name == "TopImg")
        return TopBand(0);
    if (name.rfind("TopImg", 0) == 0)
        return TopBand(name.back() - '0');
    for (auto& n : FieldPictures())
        if (n.name == name)
            return n.pic;
    return {};
}

void MakeBattleField(const Sources& src, Output& out, Sheets*)
{
    const std::string dir = "base/Images/Battle/";
    int gate = 0, hx = 0, hy = 0;
    std::vector<int> moat;
    if (SiegeLayout(src, gate, moat)) {
        const Pic water = MoatPicture(gate, moat, hx, hy);
        out.Image(dir + "moat", water, {"BattleSiege", BaseEntries(), hx, hy});
    } else {
        out.Fail("moat: no gate and moat cells in the battle rules' [SiegeBattle]");
    }
    // "topimg" and "TopImg" are one resource (names are looked up case-blind).
    out.Image(dir + "TopImg", TopBand(0), {"BattleSiege", FieldEntries(), 0, 0});
    for (int v = 1; v <= 5; ++v)
        out.Image(dir + "TopImg" + std::to_string(v), TopBand(v),
                  {"BattleTopImg" + std::to_string(v), FieldEntries(), 0, 0});
    for (const auto& n : FieldPictures())
        out.Image(dir + n.name, n.pic, {"BattleSiege", BaseEntries(), n.hx, n.hy});
    out.Anim(dir + "pointer", Pointer(), {{"BattleSiege", BaseEntries(), 4, 10}, 40, 0});
}

} // namespace ArtGen
