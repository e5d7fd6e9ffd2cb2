// Field objects: the siege objects' animation sets (walls in two perspectives, gates, bridge,
// tower, catapult, trebuchet and their stones) and one static set per obstacle name of the
// open field's obstacle list.

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <set>
#include <sstream>

#include "tools/artgen/ArtGen.h"

namespace ArtGen {
namespace {

struct Anim {
    std::string name;
    std::vector<Pic> frames;
    int loop; // -1 stops on the last frame
};

// Masonry filling a rectangle: courses of blocks with mortar lines and a little grain.
void Stonework(Pic& p, int x0, int y0, int x1, int y1, int shade, uint32_t seed)
{
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            int course = (y - y0) / 4;
            bool mortar = (y - y0) % 4 == 3 || (x - x0 + course * 3) % 7 == 6;
            int v = mortar ? kStone + shade - 2 : kStone + shade + int(Hash(seed, uint32_t(x), uint32_t(y)) % 2);
            p.Set(x, y, std::clamp(v, kStone, kStone + 7));
        }
}

// Stones and dust where something stood.
Pic Rubble(int w, int h, int baseY, uint32_t seed)
{
    Pic p(w, h);
    for (int i = 0; i < 14; ++i) {
        double x = 3 + double(Hash(seed, 1, uint32_t(i)) % uint32_t(w - 6));
        double y = baseY - 1 - double(Hash(seed, 2, uint32_t(i)) % 5);
        p.Ellipse(x, y, 1.5 + Hash(seed, 3, uint32_t(i)) % 2, 1.2, kStone + 2 + int(Hash(seed, 4, uint32_t(i)) % 3));
    }
    p.Outline(kGrey + 2);
    return p;
}

// Cracks across a picture's opaque pixels: a black split with a pale broken edge on its right,
// so that it shows on the dark walkway and mortar of an inner wall as on the light outer face.
Pic Cracked(Pic p, uint32_t seed)
{
    std::vector<std::pair<int, int>> split;
    for (int c = 0; c < 3; ++c) {
        int x = 4 + int(Hash(seed, 5, uint32_t(c)) % uint32_t(std::max(1, p.w - 8))), y = p.h / 3;
        for (int k = 0; k < p.h / 2; ++k) {
            if (p.Get(x, y) >= 0)
                split.push_back({x, y});
            y += 1;
            x += int(Hash(seed, 6, uint32_t(c), uint32_t(k)) % 3) - 1;
        }
    }
    for (auto [x, y] : split)
        p.Set(x, y, kGrey);
    for (auto [x, y] : split)
        if (p.Get(x + 1, y) >= 0 && p.Get(x + 1, y) != kGrey && p.Get(x + 2, y) >= 0)
            p.Set(x + 1, y, kStone + 6);
    return p;
}

// Masonry that took hits: cracked, and the top's right corner knocked off, so that the
// outline itself tells the hit from the whole piece in a small cell.
Pic Battered(const Pic& whole, uint32_t seed)
{
    Pic half = Cracked(whole, seed);
    for (int y = 0; y < whole.h / 3; ++y)
        for (int x = whole.w / 2; x < whole.w; ++x)
            if (y < whole.h / 3 - (x - whole.w / 2) / 2)
                half.Clear(x, y);
    return half;
}

// Planks broken by a hit, drawn over a picture's opaque pixels from a map whose first row and
// column fall at (x0, y0): S a pale split plank end, s a splinter, f pale torn fibre, d a dark
// crack, w plain plank, k the leaves' gap, I bent iron, i the band's iron; blanks leave the
// picture as it is. Nothing in it opens a hole: a broken object that still blocks its cell
// must not show a way through.
void Splinter(Pic& p, int x0, int y0, std::initializer_list<const char*> rows)
{
    int y = y0;
    for (const char* row : rows) {
        for (int x = x0; *row; ++x, ++row) {
            if (*row == ' ' || p.Get(x, y) < 0)
                continue;
            switch (*row) {
            case 'S': p.Set(x, y, kWood + 6); break;
            case 'f': p.Set(x, y, kWood + 5); break;
            case 'd': p.Set(x, y, kWood + 1); break;
            case 'w': p.Set(x, y, kWood + 3); break;
            case 'I': p.Set(x, y, kSteel + 5); break;
            case 'i': p.Set(x, y, kSteel + 2); break;
            case 'k': p.Set(x, y, kGrey + 1); break;
            default: p.Set(x, y, kWood + 7); break;
            }
        }
        ++y;
    }
}

// A hit: the picture shaken sideways with dust in front.
Pic Shaken(const Pic& p, int dx)
{
    Pic q(p.w, p.h);
    q.Blit(p, dx, 0);
    for (int i = 0; i < 5; ++i)
        q.Set(p.w / 2 - 4 + 2 * i, p.h - 4 - (i % 2), kEarth + 6);
    return q;
}

std::vector<Pic> Collapse(const Pic& whole, const Pic& rubble)
{
    Pic mid(whole.w, whole.h);
    for (int y = 0; y < whole.h; ++y)
        for (int x = 0; x < whole.w; ++x)
            if (whole.Get(x, y - whole.h / 3) >= 0 && y > whole.h / 3)
                mid.Set(x, y, whole.Get(x, y - whole.h / 3));
    mid.Blit(rubble, 0, 0);
    return {Shaken(whole, 1), mid, rubble};
}

// The common slots of a standing object that does not shoot.
std::vector<Anim> StandingSet(const Pic& whole, const Pic& half, const Pic& rubble, const std::vector<Pic>& raise)
{
    return {{"idle", {whole}, 0},
            {"attack_beg", {whole}, 0},
            {"attack_end", {whole}, 0},
            {"kicked", {Shaken(whole, 1), Shaken(whole, -1), whole}, 0},
            {"destr", Collapse(whole, rubble), -1},
            {"destr_half", {half}, -1},
            {"raise", raise.empty() ? std::vector<Pic>{whole} : raise, -1}};
}

// A wall piece about one cell wide and one and a half tall, standing on the cell centre.
// Lower-half walls (Dn) show their outer face, upper-half walls (Up) the inner walkway side.
Pic WallPiece(bool fort, bool up)
{
    const int w = 24, h = fort ? 36 : 32, base = h - 6;
    Pic p(w, h);
    const uint32_t seed = Seed(std::string(fort ? "FortWall" : "Wall") + (up ? "Up" : "Dn"));
    int top = fort ? 6 : 9;
    Stonework(p, 1, top, w - 2, base + 3, up ? 2 : 3, seed);
    // Battlements along the top; a darker walkway band on the inner side.
    for (int x = 1; x < w - 1; x += 5)
        p.Rect(x, top - 3, x + 2, top - 1, kStone + (up ? 3 : 4));
    if (up)
        p.Rect(1, top, w - 2, top + 2, kStone + 1);
    else
        p.Rect(1, top, w - 2, top, kStone + 6);
    if (fort) {
        p.Rect(0, top + 4, 1, base + 3, kStone + 2);
        p.Rect(w - 2, top + 4, w - 1, base + 3, kStone + 2);
        p.Rect(w / 2 - 1, top + 6, w / 2, top + 10, kGrey + 1); // arrow slit
    }
    p.Outline(kGrey + 1);
    return p;
}

// The cell left of a wall is a moat cell in a siege layout; a fallen wall fills it (the
// squads may cross there), so its frames reach a cell further left, and below the wall's foot
// to that cell's lower tip, clear but for the fall.
constexpr int kWallReach = 24, kWallBelow = 5;

Pic Reaching(const Pic& p)
{
    Pic q(p.w + kWallReach, p.h + kWallBelow);
    q.Blit(p, kWallReach, 0);
    return q;
}

// The cell left of the wall (centred at (12, baseY), 24 x 20) filled whole with trodden
// rubble, stones heaped over it toward the wall: no water shows where squads may now walk.
void SpillLeft(Pic& p, int baseY, uint32_t seed)
{
    for (int y = baseY - 10; y < baseY + 10; ++y)
        for (int x = 0; x < kWallReach; ++x) {
            const double dx = std::fabs(x + 0.5 - 12), dy = std::fabs(y + 0.5 - baseY);
            if (y < 0 || y >= p.h || dy > 10 - dx * 5 / 12)
                continue;
            const uint32_t r = Hash(seed, 10, uint32_t(x), uint32_t(y)) % 9;
            p.Set(x, y, r < 2 ? kStone + 2 : r < 4 ? kEarth + 4 : kEarth + 3);
        }
    Pic heap(p.w, p.h);
    for (int i = 0; i < 46; ++i) {
        const double x = 3 + double(Hash(seed, 11, uint32_t(i)) % uint32_t(kWallReach + 4));
        const double y = baseY - 9 + double(Hash(seed, 12, uint32_t(i)) % 14);
        heap.Ellipse(x, y, 2 + Hash(seed, 13, uint32_t(i)) % 2, 1.6, kStone + 2 + int(Hash(seed, 14, uint32_t(i)) % 4));
    }
    heap.Outline(kGrey + 2);
    p.Blit(heap, 0, 0);
}

std::vector<Anim> WallSet(bool fort, bool up)
{
    Pic whole = WallPiece(fort, up);
    std::vector<Anim> set =
        StandingSet(whole, Battered(whole, Seed("half")), Rubble(whole.w, whole.h, whole.h - 3, Seed("rubble")), {});
    for (Anim& a : set)
        for (Pic& f : a.frames)
            f = Reaching(f);
    for (Anim& a : set)
        if (a.name == "destr")
            for (size_t i = 1; i < a.frames.size(); ++i)
                SpillLeft(a.frames[i], whole.h - 6, Seed("spill") + uint32_t(i));
    return set;
}

// The gate stands in the moat's line: its stonework and door take the right part of the cell,
// and the left part stays clear, so that the moat's water runs on before the door (the bridge,
// let down, lies over it; raised, it stands against the door).
constexpr int kGateLeft = 6, kDoorLeft = 8, kDoorRight = 16;

Pic Gate(double open)
{
    Pic p(24, 32);
    Stonework(p, kGateLeft, 4, 23, 29, 3, Seed("Gates"));
    for (int x = kGateLeft; x < 24; x += 5)
        p.Rect(x, 1, x + 2, 3, kStone + 4);
    // The arch, and the gate leaves (open 0..1) inside it.
    const double mid = (kDoorLeft + kDoorRight) / 2.0;
    p.Ellipse(mid, 16, (kDoorRight - kDoorLeft) / 2.0 + 0.5, 6, kGrey + 1);
    p.Rect(kDoorLeft, 16, kDoorRight, 29, kGrey + 1);
    const int half = (kDoorRight - kDoorLeft + 1) / 2;
    int leaf = int(std::lround(half * (1 - open)));
    for (int y = 11; y <= 29; ++y)
        for (int x = kDoorLeft; x <= kDoorRight; ++x)
            if (p.Get(x, y) == kGrey + 1 && (x < kDoorLeft + leaf || x > kDoorRight - leaf))
                p.Set(x, y, (x % 3 == 0) ? kWood + 1 : kWood + 3);
    p.Line(kDoorLeft, 20, kDoorRight, 20, kSteel + 2);
    p.Outline(kGrey + 1);
    return p;
}

// The gate after a hit on its raised drawbridge, to be told from the whole one at a glance in
// a cell of 20 pixels, and still shut: the cell stays blocked, so nothing may read as a way
// through. A wall piece before the gate hides the door's right third in the field, so the
// damage sits left of the door's middle: the planks there split and splintered pale around
// the stone's mark with dark cracks, the iron band snapped, its ends bent away, the outer
// plank's edge splintered below it, the right leaf split, chips off the arch's stones and
// splinters thrown out at the foot.
Pic BrokenGate()
{
    Pic p = Gate(0);
    // Over the door and the stones left of it, from column kDoorLeft - 2 and the arch's top row.
    Splinter(p, kDoorLeft - 2, 11,
             {"           ", //
              "        f  ", //
              "     f   S ", //
              "    fd  Sd ", //
              "    dS  dS ", //
              "   fSdf fd ", //
              "   Sdsd Sd ", //
              "  fSdSf  Sf", //
              "   dfSI  dS", //
              "  I wwkIi  ", //
              "   Sdf   Ii", //
              "  fdS    Sd", //
              "   Sd   fd ", //
              "  ffd   Sd ", //
              "   Sd  fd  ", //
              "  fd   Sd  ", //
              "  S   fd S ", //
              "  f   Sd d "});
    // Chips knocked off the arch's stones beside the mark, and splinters thrown out on the
    // ground at the foot.
    for (auto [x, y] : {std::pair{7, 14}, {7, 17}, {6, 18}, {7, 22}})
        p.Set(x, y, kStone + 6);
    for (auto [x, y] : {std::pair{4, 29}, {2, 30}, {5, 30}, {4, 31}, {7, 31}, {8, 31}, {11, 31}, {14, 31}, {16, 31}})
        p.Set(x, y, kWood + 6);
    for (auto [x, y] : {std::pair{3, 31}, {6, 31}, {10, 31}})
        p.Set(x, y, kWood + 5);
    return p;
}

Pic Bridge(double raised)
{
    Pic p(24, 24);
    if (raised <= 0) {
        for (int y = 14; y <= 21; ++y)
            for (int x = 2; x <= 21; ++x)
                p.Set(x, y, x % 4 == 0 ? kWood + 1 : kWood + 4);
        p.Line(2, 13, 21, 13, kWood + 6);
    } else {
        int top = 21 - int(std::lround(18 * raised));
        for (int y = top; y <= 21; ++y)
            for (int x = kDoorLeft; x <= kDoorRight; ++x)
                p.Set(x, y, x % 4 == 0 ? kWood + 1 : kWood + 3);
        p.Line(kDoorLeft, top, kGateLeft, 0, kSteel + 3);
        p.Line(kDoorRight, top, 23, 0, kSteel + 3);
    }
    p.Outline(kGrey + 1);
    return p;
}

// The lowered drawbridge after a hit: a board split along its length, dark in the crack
// between pale splintered edges, splinters on the deck and the deck beyond the split sagging.
// Squads still cross it, so no dark gap runs across the deck. The damage lies in the left
// half, which the wall piece before the gate leaves in sight.
Pic BrokenBridge()
{
    Pic p = Bridge(0);
    Splinter(p, 5, 13,
             {"  SdS   ", //
              "  SdSs  ", //
              " SdS    ", //
              " SdS  s ", //
              "  SdS   ", //
              "s SdS   ", //
              "  SdS   ", //
              " SdS  s ", //
              "  SdS   "});
    for (int x = 11; x <= 21; ++x) { // the sagging end: its top edge a row lower
        p.Set(x, 14, kWood + 6);
        p.Set(x, 13, kGrey + 1);
        p.Clear(x, 12);
    }
    return p;
}

Pic Tower()
{
    Pic p(24, 40);
    Stonework(p, 3, 8, 20, 37, 3, Seed("Tower"));
    for (int y = 8; y <= 37; ++y) {
        p.Set(3, y, kStone + 1);
        p.Set(20, y, kStone + 5);
    }
    for (int x = 2; x <= 20; x += 4)
        p.Rect(x, 3, x + 2, 7, kStone + 4);
    p.Rect(11, 14, 12, 19, kGrey + 1);
    p.Rect(10, 30, 13, 37, kWood + 1);
    p.Outline(kGrey + 1);
    return p;
}

// A siege engine's throwing arm at an angle (degrees from upright, positive forward). Snapped:
// the arm broken a little past its pivot, pale where it split, its outer part with the sling
// or cup hanging down from the break, and the beam split through.
Pic Engine(int w, int h, double arm, bool big, bool snapped = false)
{
    Pic p(w, h);
    const int base = big ? h - 6 : h - 4;
    const double px = big ? w * 0.45 : w / 2.0, py = big ? base - 22 : base - 9;
    // Frame and wheels.
    p.Line(2, base, w - 3, base, kWood + 2);
    p.Line(2, base - 1, w - 3, base - 1, kWood + 4);
    p.Line(int(px) - (big ? 9 : 5), base, int(px), int(py), kWood + 3);
    p.Line(int(px) + (big ? 9 : 5), base, int(px), int(py), kWood + 3);
    for (int x : {4, w - 5})
        p.Ellipse(x, base + 1.5, big ? 3 : 2.5, big ? 3 : 2.5, kWood + 1);
    // The arm with its sling or cup.
    double a = arm * std::numbers::pi / 180, len = big ? 20 : 10;
    double ex = px + std::sin(a) * len, ey = py - std::cos(a) * len;
    const double reach = snapped ? 0.4 : 1;
    const int bx = int(std::lround(px + std::sin(a) * len * reach));
    const int by = int(std::lround(py - std::cos(a) * len * reach));
    p.Line(int(std::lround(px - std::sin(a) * len * 0.35)), int(std::lround(py + std::cos(a) * len * 0.35)), bx, by,
           kWood + 5);
    if (snapped) {
        ex = bx - len * 0.15;
        ey = std::min(by + len * 0.6, base - 3.0);
        p.Line(bx, by + 1, int(std::lround(ex)), int(std::lround(ey)), kWood + 4);
    }
    if (big) {
        double cx = px - std::sin(a) * 7, cy = py + std::cos(a) * 7;
        p.Rect(int(cx) - 3, int(cy), int(cx) + 3, int(cy) + 5, kStone + 2); // counterweight
    }
    p.Ellipse(ex, ey, 1.8, 1.8, kWood + 1);
    if (snapped) {
        p.Rect(bx - 1, by - 1, bx, by, kWood + 7);
        // The beam split through between the trestle's feet, its pale ends either side.
        const int cut = int(px) + 2;
        for (int y = base - 1; y <= base; ++y) {
            p.Set(cut - 1, y, kWood + 7);
            p.Clear(cut, y);
            p.Clear(cut + 1, y);
            p.Set(cut + 2, y, kWood + 7);
        }
    }
    p.Outline(kGrey + 1);
    return p;
}

std::vector<Anim> EngineSet(bool big)
{
    const int w = big ? 40 : 24, h = big ? 40 : 22;
    Pic rest = Engine(w, h, -55, big), cocked = Engine(w, h, -75, big);
    Pic loosed = Engine(w, h, 10, big), follow = Engine(w, h, -20, big);
    Pic broken = Rubble(w, h, h - 3, Seed(big ? "Trebuchet" : "Catapult"));
    broken.Line(4, h - 5, w - 6, h - 9, kWood + 2);
    std::vector<Anim> set = StandingSet(rest, Engine(w, h, -55, big, true), broken, {});
    set[1] = {"attack_beg", {rest, cocked}, 0};
    set[2] = {"attack_end", {loosed, follow, rest}, 0};
    return set;
}

// The engines' stones in flight and their impact.
std::vector<Anim> StoneSet(bool big)
{
    const char* const dirs[6] = {"lf", "lfup", "lfdn", "rt", "rtup", "rtdn"};
    const double r = big ? 3 : 2.5;
    std::vector<Anim> set;
    for (int d = 0; d < 6; ++d) {
        std::vector<Pic> frames;
        for (int f = 0; f < 2; ++f) {
            Pic p(8, 8);
            p.Ellipse(4, 4, r, r, kStone + 3);
            p.Set(3 + f, 3, kStone + 6);
            p.Set(5 - f, 5, kStone + 1);
            frames.push_back(p);
        }
        set.push_back({std::string("miss_") + dirs[d], frames, 0});
    }
    std::vector<Pic> impact;
    for (int f = 0; f < 3; ++f) {
        Pic p(16, 16);
        for (int i = 0; i < 8; ++i) {
            double a = i * std::numbers::pi / 4 + f * 0.2, d = 2 + f * 2.5;
            p.Ellipse(8 + std::cos(a) * d, 8 + std::sin(a) * d * 0.7, 1.2, 1.2, f == 2 ? kEarth + 5 : kStone + 4);
        }
        if (f == 0)
            p.Ellipse(8, 8, 2.5, 2, kGold + 7);
        impact.push_back(p);
    }
    set.push_back({"miss_expl", impact, -1});
    return set;
}

// Obstacles drawn by what their name says; anything else is a grassy mound.
Pic Obstacle(const std::string& name)
{
    std::string n;
    for (char c : name)
        n.push_back(char(std::tolower(static_cast<unsigned char>(c))));
    auto has = [&](const char* word) { return n.find(word) != std::string::npos; };
    const uint32_t seed = Seed(name);
    Pic p(24, 24);
    if (has("tree") || has("oak") || has("pine") || has("wood") || has("forest")) {
        p.Rect(11, 13, 13, 21, kWood + 2);
        p.Ellipse(12, 9, 7, 6.5, kFoliage + 3);
        for (int i = 0; i < 10; ++i)
            p.Ellipse(7 + Hash(seed, uint32_t(i)) % 10, 4 + Hash(seed, 9, uint32_t(i)) % 9, 1.5, 1.2,
                      kFoliage + 4 + int(Hash(seed, 7, uint32_t(i)) % 3));
    } else if (has("bush") || has("shrub") || has("hedge")) {
        p.Ellipse(12, 16, 8, 5, kFoliage + 3);
        for (int i = 0; i < 8; ++i)
            p.Ellipse(6 + Hash(seed, uint32_t(i)) % 12, 13 + Hash(seed, 9, uint32_t(i)) % 5, 1.3, 1, kFoliage + 5);
        p.Set(9, 14, kFlags + 0);
        p.Set(15, 16, kFlags + 0);
    } else if (has("boulder")) {
        p.Ellipse(12, 14, 9, 7, kStone + 3);
        p.Ellipse(10, 11, 4, 3, kStone + 5);
        p.Ellipse(14, 18, 5, 2, kStone + 2);
    } else if (has("rock") || has("stone")) {
        p.Poly({{5, 20}, {8, 11}, {13, 8}, {18, 12}, {20, 20}}, kStone + 3);
        p.Poly({{8, 11}, {13, 8}, {13, 15}}, kStone + 5);
        p.Line(13, 15, 16, 20, kStone + 1);
    } else if (has("pond") || has("water") || has("lake") || has("marsh")) {
        p.Ellipse(12, 17, 10, 4, kSea + 3);
        p.Ellipse(10, 16, 4, 1.5, kSea + 6);
    } else {
        p.Ellipse(12, 17, 9, 4.5, kEarth + 3);
        p.Ellipse(12, 15, 7, 3, kGrass + 3);
    }
    p.Outline(kGrey + 1);
    return p;
}

} // namespace

std::vector<std::string> ObstacleNames(const Sources& src)
{
    // The list: a layout count, then per layout "[k]", a count and name/cell pairs.
    std::set<std::string> names;
    std::istringstream in(src.Read("content/base/Rules/Battle/obstacles.trtd"));
    for (std::string line; std::getline(in, line);) {
        if (size_t c = line.find("//"); c != std::string::npos)
            line.erase(c);
        size_t a = line.find_first_not_of(" \t\r"), b = line.find_last_not_of(" \t\r");
        if (a == std::string::npos)
            continue;
        line = line.substr(a, b - a + 1);
        if (line[0] == '[' || line.find_first_not_of("0123456789-") == std::string::npos)
            continue;
        names.insert(line);
    }
    return {names.begin(), names.end()};
}

std::vector<std::pair<std::string, std::vector<Pic>>> SiegeStates(const std::string& object)
{
    std::vector<std::pair<std::string, std::vector<Pic>>> out;
    std::vector<Anim> set;
    if (object == "Wall/Dn" || object == "Wall/Up" || object == "FortWall/Dn" || object == "FortWall/Up")
        set = WallSet(object[0] == 'F', object.back() == 'p');
    else if (object == "Gates")
        set = StandingSet(Gate(0), BrokenGate(), Rubble(24, 32, 29, 4), {Gate(0.5), Gate(1)});
    else if (object == "Bridge")
        set = StandingSet(Bridge(0), BrokenBridge(), Rubble(24, 24, 21, 6), {Bridge(0.5), Bridge(1)});
    else if (object == "Tower")
        set = StandingSet(Tower(), Battered(Tower(), 7), Rubble(24, 40, 37, 8), {});
    else if (object == "Catapult" || object == "Trebuchet")
        set = EngineSet(object == "Trebuchet");
    for (auto& a : set)
        out.push_back({a.name, a.frames});
    return out;
}

const std::vector<std::string>& SiegeObjects()
{
    static const std::vector<std::string> objects{"Wall/Dn", "Wall/Up",  "FortWall/Dn", "FortWall/Up", "Gates",
                                                  "Bridge",  "Tower",    "Catapult",    "Trebuchet"};
    return objects;
}

// Hotspots: walls, gates, tower and engines at their base centre on the cell centre (a wall's
// centre is that of its right part); the trebuchet at its top-left corner, as the view draws
// it at (0, 0).
static void Hotspot(const std::string& object, const Pic& first, int& hx, int& hy)
{
    if (object == "Trebuchet") {
        hx = hy = 0;
        return;
    }
    hx = object.find("Wall") != std::string::npos ? kWallReach + (first.w - kWallReach) / 2 : first.w / 2;
    hy = first.h - 6 - (object.find("Wall") != std::string::npos ? kWallBelow : 0);
    if (object == "Bridge")
        hy = 17;
    if (object == "Catapult")
        hy = first.h - 5;
}

void MakeSiege(const Sources& src, Output& out, Sheets* sheets)
{
    const std::string dir = "base/Objects/Battle/";
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::vector<Pic>>>>> shown;
    for (const std::string& object : SiegeObjects()) {
        auto states = SiegeStates(object);
        int hx = 0, hy = 0;
        Hotspot(object, states[0].second[0], hx, hy);
        for (auto& [slot, frames] : states) {
            bool stop = slot == "destr" || slot == "destr_half" || slot == "raise";
            out.Anim(dir + object + "/" + slot, frames, {{"BattleSiege", BaseEntries(), hx, hy}, 50, stop ? -1 : 0});
        }
        shown.push_back({object, states});
    }
    for (bool big : {false, true})
        for (const auto& a : StoneSet(big))
            out.Anim(dir + (big ? "Trebuchet/" : "Catapult/") + a.name, a.frames,
                     {{"BattleSiege", BaseEntries(), a.frames[0].w / 2, a.frames[0].h / 2}, 80, a.loop});
    for (const std::string& name : ObstacleNames(src))
        out.Anim(dir + name + "/idle", {Obstacle(name)}, {{"BattleSiege", BaseEntries(), 12, 20}, 10, 0});
    if (!sheets)
        return;
    // Every siege object in every state, one object a row, frames left to right.
    const Palette& pal = PaletteNamed("BattleSiege");
    int width = 0;
    for (const auto& [object, states] : shown) {
        int w = 8;
        for (const auto& s : states)
            for (const Pic& f : s.second)
                w += std::max(44, f.w + 8);
        w += int(states.size()) * 12;
        width = std::max(width, w);
    }
    Sheet sheet(width, int(shown.size()) * 48 + 8, {60, 70, 60}, 3);
    int y = 4;
    for (const auto& [object, states] : shown) {
        int x = 8;
        for (const auto& s : states) {
            for (const Pic& f : s.second) {
                sheet.Put(f, x, y, pal);
                x += std::max(44, f.w + 8);
            }
            x += 12;
        }
        y += 48;
    }
    sheets->emplace("siege", sheet);
}

} // namespace ArtGen
