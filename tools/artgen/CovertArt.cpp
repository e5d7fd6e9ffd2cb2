// Pictures of the covert-operation, economy and battle-question dialogs: the emblems their
// "IcoBg" widgets show beside the texts (scouting, robbery, assassination, attack and
// defence), the raiders beside the raiders selector and the transfer window's revolt mark.
// Base range only, kept palette; drawn on the parchment of the "Scroll" frame, so every
// emblem has a dark outline.

#include <cmath>
#include <string>
#include <vector>

#include "tools/artgen/ArtGen.h"

namespace ArtGen {

namespace {

constexpr int kOutline = kGrey + 2;

// A round medallion behind each emblem: a gold rim around a tinted disc.
Pic Medallion(int size, int disc)
{
    Pic p(size, size, -1);
    const double c = (size - 1) / 2.0;
    p.Ellipse(c, c, c, c, kGold + 2);
    p.Ellipse(c, c, c - 1.5, c - 1.5, kGold + 5);
    p.Ellipse(c, c, c - 3, c - 3, disc);
    return p;
}

// A blade from (x0, y0) to the tip (x1, y1) with a cross guard and a grip.
void Blade(Pic& p, double x0, double y0, double x1, double y1, int metal)
{
    const double dx = x1 - x0, dy = y1 - y0;
    const double len = std::sqrt(dx * dx + dy * dy);
    const double ux = dx / len, uy = dy / len, nx = -uy, ny = ux;
    const double gx = x0 + ux * len * 0.28, gy = y0 + uy * len * 0.28; // guard
    p.Poly({{gx + nx * 2.2, gy + ny * 2.2}, {x1, y1}, {gx - nx * 2.2, gy - ny * 2.2}}, metal);
    p.Line(int(std::lround(gx)), int(std::lround(gy)), int(std::lround(x1 - ux * 2)), int(std::lround(y1 - uy * 2)),
           metal + 2);
    p.Line(int(std::lround(gx + nx * 6)), int(std::lround(gy + ny * 6)), int(std::lround(gx - nx * 6)),
           int(std::lround(gy - ny * 6)), kGold + 4);
    p.Line(int(std::lround(gx + nx * 6 + ux)), int(std::lround(gy + ny * 6 + uy)),
           int(std::lround(gx - nx * 6 + ux)), int(std::lround(gy - ny * 6 + uy)), kGold + 3);
    p.Line(int(std::lround(x0)), int(std::lround(y0)), int(std::lround(gx)), int(std::lround(gy)), kLeather + 3);
    p.Line(int(std::lround(x0 + nx)), int(std::lround(y0 + ny)), int(std::lround(gx + nx)),
           int(std::lround(gy + ny)), kLeather + 2);
    p.Ellipse(x0, y0, 1.6, 1.6, kGold + 4);
}

// A hooded figure seen from the front, its face in shadow.
void Hood(Pic& p, double cx, double top, double scale, int cloth)
{
    p.Poly({{cx - 9 * scale, top + 30 * scale},
            {cx - 6 * scale, top + 10 * scale},
            {cx, top},
            {cx + 6 * scale, top + 10 * scale},
            {cx + 9 * scale, top + 30 * scale}},
           cloth);
    p.Ellipse(cx, top + 9 * scale, 4 * scale, 4.5 * scale, kGrey + 1);
    p.Set(int(std::lround(cx - 1.6 * scale)), int(std::lround(top + 9 * scale)), kGold + 7);
    p.Set(int(std::lround(cx + 1.6 * scale)), int(std::lround(top + 9 * scale)), kGold + 7);
    p.Line(int(std::lround(cx)), int(std::lround(top + 15 * scale)), int(std::lround(cx)),
           int(std::lround(top + 29 * scale)), cloth - 2);
}

// Scouting: a spyglass over hills under a night sky.
Pic Scout()
{
    Pic p = Medallion(56, kSea + 1);
    for (int i = 0; i < 9; ++i)
        p.Set(10 + int(Hash(Seed("scout"), uint32_t(i)) % 36), 10 + int(Hash(Seed("scout"), uint32_t(i), 1) % 16),
              kGold + 7);
    for (int y = 36; y < 56; ++y) // the hills, kept inside the disc
        for (int x = 0; x < 56; ++x) {
            const double ex = (x - 18) / 16.0, ey = (y - 48) / 12.0, fx = (x - 40) / 18.0, fy = (y - 50) / 12.0;
            const double r = std::hypot(x - 27.5, y - 27.5);
            if (r <= 24.5 && (ex * ex + ey * ey <= 1 || fx * fx + fy * fy <= 1))
                p.Set(x, y, ex * ex + ey * ey <= 1 ? kGrass + 2 : kGrass + 1);
        }
    p.Rect(36, 30, 39, 37, kStone + 5); // a far tower
    p.Poly({{35, 30}, {37.5, 25}, {40, 30}}, kFlags + 0);
    // The spyglass across the disc, from the lower left up to the right.
    const double ax = 10, ay = 40, bx = 44, by = 14;
    const double dx = bx - ax, dy = by - ay, len = std::sqrt(dx * dx + dy * dy);
    const double nx = -dy / len, ny = dx / len;
    for (int s = 0; s < 3; ++s) {
        const double t0 = s / 3.0, t1 = (s + 1) / 3.0;
        const double w = 2.2 + s * 0.9;
        const double x0 = ax + dx * t0, y0 = ay + dy * t0, x1 = ax + dx * t1, y1 = ay + dy * t1;
        p.Poly({{x0 + nx * w, y0 + ny * w}, {x1 + nx * w, y1 + ny * w}, {x1 - nx * w, y1 - ny * w},
                {x0 - nx * w, y0 - ny * w}},
               s == 1 ? kLeather + 3 : kGold + 4);
        p.Line(int(std::lround(x1 + nx * w)), int(std::lround(y1 + ny * w)), int(std::lround(x1 - nx * w)),
               int(std::lround(y1 - ny * w)), kGold + 2);
    }
    p.Ellipse(bx, by, 3.4, 3.4, kSea + 6);
    p.Ellipse(bx - 0.8, by - 0.8, 1.1, 1.1, kWhite);
    p.Outline(kOutline);
    return p;
}

// Robbery: a hooded thief beside a spilling bag of gold.
Pic Robbery()
{
    Pic p = Medallion(56, kEarth + 2);
    Hood(p, 20, 12, 1.05, kGrey + 6);
    p.Ellipse(38, 40, 10, 9, kLeather + 4);           // the bag
    p.Poly({{33, 32}, {38, 27}, {43, 32}}, kLeather + 4);
    p.Line(33, 32, 43, 32, kLeather + 1);             // its cord
    for (int i = 0; i < 4; ++i) {
        const double x = 28 + i * 4.0, y = 47 + (i % 2);
        p.Ellipse(x, y, 2.6, 2.0, kGold + 5);
        p.Set(int(x) - 1, int(y) - 1, kGold + 7);
    }
    p.Ellipse(38, 40, 3, 3, kGold + 6);
    p.Outline(kOutline);
    return p;
}

// Assassination: a dagger over a drop of blood.
Pic Decease()
{
    Pic p = Medallion(56, kGrey + 4);
    p.Poly({{14, 40}, {17, 34}, {20, 40}}, kFlags + 0);
    p.Ellipse(17, 41.5, 3, 3, kFlags + 0);
    p.Poly({{38, 46}, {41, 39}, {44, 46}}, kFlags + 0);
    p.Ellipse(41, 47.5, 3.2, 3.2, kFlags + 0);
    Blade(p, 16, 16, 40, 40, kSteel + 5);
    p.Outline(kOutline);
    return p;
}

// The attack question: two crossed swords over a red banner.
Pic Attack()
{
    Pic p = Medallion(56, kEarth + 3);
    p.Rect(25, 9, 26, 46, kWood + 3);               // the banner's pole
    p.Poly({{27, 10}, {43, 13}, {38, 18}, {43, 23}, {27, 24}}, kFlags + 0);
    Blade(p, 12, 44, 42, 14, kSteel + 5);
    Blade(p, 44, 44, 14, 14, kSteel + 4);
    p.Outline(kOutline);
    return p;
}

// The defence question: a tower behind a shield.
Pic Defend()
{
    Pic p = Medallion(56, kSea + 3);
    p.Rect(18, 14, 38, 44, kStone + 4);
    for (int x = 18; x <= 36; x += 6)
        p.Rect(x, 10, x + 3, 14, kStone + 4);
    p.Rect(26, 20, 29, 27, kGrey + 2);             // a window
    p.Poly({{17, 26}, {39, 26}, {39, 36}, {28, 48}, {17, 36}}, kFlags + 1);
    p.Poly({{20, 29}, {36, 29}, {36, 35}, {28, 44}, {20, 35}}, kSteel + 6);
    p.Line(28, 29, 28, 44, kFlags + 1);
    p.Line(20, 33, 36, 33, kFlags + 1);
    p.Outline(kOutline);
    return p;
}

// Three hooded raiders, the middle one in front.
Pic Raiders()
{
    Pic p(30, 24, -1);
    Hood(p, 7, 2, 0.7, kGrey + 5);
    Hood(p, 23, 2, 0.7, kGrey + 5);
    Hood(p, 15, 3, 0.72, kGrey + 8);
    p.Outline(kOutline);
    return p;
}

// The revolt mark: a red warning triangle with an exclamation mark.
Pic Revolt()
{
    Pic p(18, 17, -1);
    p.Poly({{8.5, 0}, {17.4, 16}, {-0.4, 16}}, kFlags + 0);
    p.Poly({{8.5, 3.5}, {14.3, 14}, {2.7, 14}}, kSand + 7);
    p.Rect(8, 6, 9, 10, kGrey + 1);
    p.Rect(8, 12, 9, 13, kGrey + 1);
    p.Outline(kOutline);
    return p;
}

// The trading window's accept face: two arrows, one each way.
Pic Trade()
{
    Pic p(16, 12, -1);
    p.Rect(2, 3, 11, 4, kGold + 6);
    p.Poly({{11, 0}, {15.4, 3.5}, {11, 7.4}}, kGold + 6);
    p.Rect(4, 8, 13, 9, kSteel + 6);
    p.Poly({{4, 5}, {-0.4, 8.5}, {4, 12.4}}, kSteel + 6);
    p.Outline(kOutline);
    return p;
}

} // namespace

void MakeCovertArt(Output& out, Sheets* sheets)
{
    const Look look{"keep", BaseEntries(), 0, 0};
    const std::vector<std::pair<std::string, Pic>> pictures = {
        {"base/Images/Dialogs/Scout", Scout()},       {"base/Images/Dialogs/Robbery", Robbery()},
        {"base/Images/Dialogs/Decease", Decease()},   {"base/Images/Dialogs/Attack", Attack()},
        {"base/Images/Dialogs/Defend", Defend()},     {"base/Images/Icons/Raiders", Raiders()},
        {"base/Images/Icons/Revolt", Revolt()},       {"base/Images/Btn/Trade", Trade()},
    };
    for (const auto& [path, pic] : pictures)
        out.Image(path, pic, look);
    if (!sheets)
        return;
    Sheet sheet(8 + 64 * int(pictures.size()), 72, {214, 196, 150}, 3); // on parchment
    const Palette& pal = PaletteNamed("default");
    int x = 8;
    for (const auto& entry : pictures) {
        sheet.Put(entry.second, x, 8, pal);
        x += 64;
    }
    sheets->emplace("covert", sheet);
}

} // namespace ArtGen
