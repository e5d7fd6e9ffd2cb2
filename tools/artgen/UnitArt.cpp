// Unit figures: every unit type's squad animation set, its strip icons and, for shooters, the
// missile set. Figures are 24 x 28 with the feet on the hotspot (12, 24); the team colour
// uses only the attacker ramp entries 220..237 (the defender's are reached by the view).

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/artgen/ArtGen.h"

namespace ArtGen {
namespace {

// Battle cell size and where the feet stand in it; Figure measures every body point from the feet,
// and MakeUnits gives the same point as each squad animation's hotspot.
constexpr int kW = 24, kH = 28, kFootX = 12, kFootY = 24;
// Figures use offsets from 4 (hood) up to 15 (lowest front torso pixels), so the ramp's darkest
// and brightest entries stay unused here.
constexpr int kTeam = kTeamFirst; // + 0..17, darkest first

enum class Weapon { Pike, Sword, Lance, Bow, Crossbow };

// What a unit name decides about its figure; the defaults describe a helmeted pikeman on foot
// without shield.
struct Kind {
    Weapon weapon = Weapon::Pike;
    bool mounted = false, shield = false, helmet = true, ranged = false;
};

// Lower-cases the name, then the first matching word wins: "crossbow" is tested before "bow", so
// "Crossbowmen" gets a crossbow and keeps the helmet, while "Longbowmen" becomes a hooded archer.
// Knights, riders and cavalry get lance, horse and shield; swordsmen sword and shield; any other
// name stays a pikeman.
Kind KindOf(const std::string& unit)
{
    std::string u;
    for (char c : unit)
        u.push_back(char(std::tolower(static_cast<unsigned char>(c))));
    Kind k;
    if (u.find("crossbow") != std::string::npos) {
        k.weapon = Weapon::Crossbow;
        k.ranged = true;
    } else if (u.find("archer") != std::string::npos || u.find("bow") != std::string::npos) {
        k.weapon = Weapon::Bow;
        k.ranged = true;
        k.helmet = false;
    } else if (u.find("knight") != std::string::npos || u.find("rider") != std::string::npos ||
               u.find("cavalry") != std::string::npos) {
        k.weapon = Weapon::Lance;
        k.mounted = true;
        k.shield = true;
    } else if (u.find("sword") != std::string::npos) {
        k.weapon = Weapon::Sword;
        k.shield = true;
    }
    return k;
}

// One pose of a figure facing right.
struct Pose {
    double step = 0;      // leg swing, -1..1
    double lean = 0;      // body shift forward (pixels)
    double arm = 0;       // weapon angle in degrees: 0 level forward, negative up
    double draw = 0;      // bow drawn 0..1
    double bob = 0;       // whole figure up (pixels)
    double fall = 0;      // 0 standing .. 1 lying
    bool spark = false;   // a blow lands in front
    // Vertical offset of the spark from its usual height 14 px above the feet; negative is higher.
    double sparkY = 0;
    bool blood = false;
};

// Rounds each end to the nearest pixel, so poses may use fractional positions.
void Line(Pic& p, double x0, double y0, double x1, double y1, int v)
{
    p.Line(int(std::lround(x0)), int(std::lround(y0)), int(std::lround(x1)), int(std::lround(y1)), v);
}

// Draws the weapon from the hand at (hx, hy) along the arm angle; c and n are the direction's
// cosine and sine, and since y grows downwards a negative angle points up. At the pike's rest
// angle of -70 the tip, 13 px out, lands about 4 px ahead of and 12 px above the hand.
void DrawWeapon(Pic& p, const Kind& k, const Pose& s, double hx, double hy)
{
    const double a = s.arm * std::numbers::pi / 180;
    const double c = std::cos(a), n = std::sin(a);
    switch (k.weapon) {
    case Weapon::Pike: {
        Line(p, hx - c * 7, hy - n * 7, hx + c * 11, hy + n * 11, kWood + 4);
        Line(p, hx + c * 11, hy + n * 11, hx + c * 13, hy + n * 13, kSteel + 7);
        // The pennant pixel sits one above a point 5 px behind the hand, on the butt end.
        p.Set(int(std::lround(hx - c * 5)), int(std::lround(hy - n * 5)) - 1, kTeam + 11); // pennant
        break;
    }
    case Weapon::Lance:
        Line(p, hx - c * 6, hy - n * 6, hx + c * 12, hy + n * 12, kWood + 5);
        Line(p, hx + c * 12, hy + n * 12, hx + c * 13, hy + n * 13, kSteel + 7);
        p.Set(int(std::lround(hx + c * 6)), int(std::lround(hy + n * 6)) - 1, kTeam + 12);
        break;
    case Weapon::Sword:
        Line(p, hx, hy, hx + c * 7, hy + n * 7, kSteel + 7);
        // Crossguard: 3 px across, perpendicular to the blade.
        Line(p, hx - n * 1.5, hy + c * 1.5, hx + n * 1.5, hy - c * 1.5, kGold + 5);
        break;
    case Weapon::Bow: {
        // A tall arc held in front; the string pulled back while drawing.
        for (int i = -6; i <= 6; ++i) {
            // t runs -1..1 down the bow; 2.5 * (1 - t*t) pushes the middle 2.5 px forward and
            // leaves both tips at the hand's x, 12 px apart.
            double t = i / 6.0;
            p.Set(int(std::lround(hx + 2.5 * (1 - t * t))), int(std::lround(hy + i)), kWood + 3);
        }
        // The string's middle sits 1 px behind the hand when slack and 4 px at full draw; the
        // arrow along it shows only while draw is above 0.
        double pull = 1 + 3 * s.draw;
        Line(p, hx, hy - 6, hx - pull, hy, kGrey + 12);
        Line(p, hx - pull, hy, hx, hy + 6, kGrey + 12);
        if (s.draw > 0)
            Line(p, hx - pull, hy, hx + 4, hy, kWood + 6);
        break;
    }
    case Weapon::Crossbow:
        // A level stock with a vertical steel bow 3 px ahead of the hand; the loaded bolt shows
        // only while drawing.
        Line(p, hx - 4, hy, hx + 4, hy, kWood + 2);
        Line(p, hx + 3, hy - 3, hx + 3, hy + 3, kSteel + 4);
        if (s.draw > 0)
            Line(p, hx - 1, hy - 1, hx + 4, hy - 1, kSteel + 6);
        break;
    }
}

// The battle frames use the standard cell; a still picture may give a larger canvas and where
// the feet stand in it, so that a rider's horse and lance are drawn whole.
Pic Figure(const Kind& k, const Pose& s, int w = kW, int h = kH, int footX = kFootX, int footY = kFootY)
{
    Pic p(w, h);
    // Feet position for this pose: lean moves it forward, bob lifts it.
    const double fx = footX + s.lean, fy = footY - s.bob;
    // A full fall swaps the standing figure for a separate lying drawing; of all poses in this
    // file only the death sets' last frame (fall 1.0) reaches it.
    if (s.fall >= 0.99) {
        // The body left on the field: lying, weapon beside it.
        p.Ellipse(fx, fy - 1.5, 7, 2, kTeam + 7);
        p.Ellipse(fx + 7, fy - 2, 2, 2, kSkin + 4);
        p.Ellipse(fx + 7, fy - 2.5, 2, 1.2, k.helmet ? kSteel + 4 : kLeather + 3);
        Line(p, fx - 9, fy, fx - 4, fy - 1, kLeather + 2);
        if (k.mounted)
            p.Ellipse(fx - 2, fy - 1, 8, 2.5, kWood + 2);
        Line(p, fx - 8, fy + 1, fx + 9, fy + 1, k.ranged ? kWood + 3 : kSteel + 5);
        if (s.blood)
            p.Ellipse(fx + 2, fy + 1, 3, 1, 1);
        p.Outline(kGrey + 1);
        return p;
    }
    // Falling: the figure tips backwards around the feet.
    const double tilt = -s.fall * 70 * std::numbers::pi / 180;
    auto at = [&](double x, double y) { // body point relative to the feet, rotated by the fall
        return std::pair{fx + x * std::cos(tilt) - y * std::sin(tilt), fy + x * std::sin(tilt) + y * std::cos(tilt)};
    };
    auto seg = [&](double x0, double y0, double x1, double y1, int v) {
        auto a = at(x0, y0), b = at(x1, y1);
        Line(p, a.first, a.second, b.first, b.second, v);
    };
    auto blob = [&](double x, double y, double rx, double ry, int v) {
        auto c = at(x, y);
        p.Ellipse(c.first, c.second, rx, ry, v);
    };
    // Hip height and torso length: a rider sits higher (hip -12) on a shorter 6-row torso, so his
    // head centre lands at -21 against the walker's -18.
    double hip = -7;
    int torsoRows = 8;
    if (k.mounted) {
        // The horse: body, neck and head forward, four legs, a caparison in team colour.
        double sw = s.step * 2;
        seg(-6, -6, -7 + sw, 0, kWood + 2);
        seg(-4, -6, -3 - sw, 0, kWood + 1);
        seg(5, -6, 6 - sw, 0, kWood + 2);
        seg(7, -6, 8 + sw, 0, kWood + 1);
        blob(0, -9, 8.5, 3, kWood + 3);
        seg(8, -10, 10, -14, kWood + 3);
        seg(9, -10, 11, -14, kWood + 3);
        blob(11, -14.5, 2.2, 1.4, kWood + 4);
        seg(-8, -10, -10, -5, kLeather + 1);
        // Caparison stripes alternate by column; i % 2 is -1 for negative odd i, which still
        // counts as true, so both halves follow the same pattern.
        for (int i = -5; i <= 5; ++i)
            seg(i, -7, i, -10, kTeam + (i % 2 ? 8 : 9));
        hip = -12;
        torsoRows = 6;
    } else {
        // Walking legs swing 3 px per unit of step, each ending in a 1 px foot pointing forward.
        double sw = s.step * 3;
        seg(-1, -7, -2 - sw, 0, kLeather + 2);
        seg(1, -7, 2 + sw, 0, kLeather + 1);
        seg(-2 - sw, 0, -1 - sw, 0, kLeather + 1);
        seg(2 + sw, 0, 3 + sw, 0, kLeather + 1);
    }
    // Torso in team colour, shaded back to front; head with helmet or hood.
    for (int row = 0; row < torsoRows; ++row)
        for (int col = -2; col <= 2; ++col) {
            // Colour rises 2 entries per column from back (col -2, +6) to front (col 2, +14), the
            // bottom two rows one entry higher; col 0 in the last of 8 rows gives kTeam + 11.
            auto c = at(col, hip - row);
            p.Set(int(std::lround(c.first)), int(std::lround(c.second)), kTeam + 6 + (col + 2) * 2 + (row >= torsoRows - 2 ? 1 : 0));
        }
    seg(-2, hip, 2, hip, kLeather + 3); // belt
    const double head = hip - torsoRows - 3;
    blob(0.3, head, 2.4, 2.6, kSkin + 5);
    // One dark eye pixel ahead of the head centre, placed through the same rotation.
    p.Set(int(std::lround(at(1.5, head - 0.5).first)), int(std::lround(at(1.5, head - 0.5).second)), kGrey + 2);
    if (k.helmet) {
        blob(0, head - 1.5, 2.6, 1.6, kSteel + 5);
        seg(-2, head - 0.5, 2.5, head - 0.5, kSteel + 3);
    } else {
        blob(-0.5, head - 1, 2.6, 2.2, kTeam + 4);
    }
    if (k.shield) {
        blob(2.5, hip - 4, 2.2, 3.2, kTeam + 10);
        blob(2.5, hip - 4, 0.8, 1.2, kGold + 6);
    }
    // The hand is a point ahead of the chest; rotating it with the body keeps the weapon attached
    // while tipping.
    auto hand = at(2.5, hip - 5);
    // The weapon is dropped from fall 0.3 on: the first death frame (0.15) still holds it, the
    // later ones do not.
    if (s.fall < 0.3)
        DrawWeapon(p, k, s, hand.first, hand.second);
    // Spark and blood are set after the outline pass, so they get no outline.
    p.Outline(kGrey + 1);
    if (s.spark) {
        int x = int(std::lround(fx + 6)), y = int(std::lround(fy - 14 + s.sparkY));
        p.Line(x - 2, y, x + 2, y, kWhite);
        p.Line(x, y - 2, x, y + 2, kWhite);
        p.Set(x - 1, y - 1, kGold + 7);
        p.Set(x + 1, y + 1, kGold + 7);
    }
    if (s.blood) {
        p.Set(int(fx + 3), int(fy - 13), 9);
        p.Set(int(fx + 5), int(fy - 11), 1);
        p.Set(int(fx + 4), int(fy - 9), 9);
    }
    return p;
}

// The strike directions: d = lf, lfup, lfdn, rt, rtup, rtdn.
const char* const kDirs[6] = {"lf", "lfup", "lfdn", "rt", "rtup", "rtdn"};
// Direction index to weapon angle: d % 3 of 0 is level, 1 is 35 degrees up, 2 is 35 degrees down.
double DirAngle(int d) { return d % 3 == 0 ? 0 : d % 3 == 1 ? -35 : 35; }
// The first three directions face left.
bool DirLeft(int d) { return d < 3; }

// Figures are drawn facing right; a left-facing set is the same frames mirrored.
std::vector<Pic> Facing(std::vector<Pic> frames, bool left)
{
    if (left)
        for (Pic& f : frames)
            f = f.Mirrored();
    return frames;
}

// rate and loop go straight to out.Anim; every set uses loop 0 except death and missile impact,
// which pass -1.
struct Anim {
    std::string name;
    std::vector<Pic> frames;
    int rate, loop;
};

// Weapon angle at rest: pike nearly upright, sword high, lance slanted, bows and crossbows level.
double RestAngle(const Kind& k)
{
    switch (k.weapon) {
    case Weapon::Pike:
        return -70;
    case Weapon::Lance:
        return -35;
    case Weapon::Sword:
        return -50;
    default:
        return 0;
    }
}

// Builds the same 34 animations for every kind in a fixed order: idle and move per side, melee
// begin and end for 6 directions, ranged begin and end per side, wkick and kick for 6 directions,
// death per side. MakeUnits sizes its preview sheet by this count.
std::vector<Anim> SquadSet(const Kind& k)
{
    std::vector<Anim> set;
    const double rest = RestAngle(k);
    for (int side = 0; side < 2; ++side) {
        bool left = side == 0;
        std::string s = left ? "lf" : "rt";
        // Pose fields in order: step, lean, arm, draw, bob. The second idle frame lifts the figure
        // 1 px and the weapon 3 degrees.
        set.push_back({"idle_" + s, Facing({Figure(k, {0, 0, rest}), Figure(k, {0, 0, rest - 3, 0, 1})}, left), 20, 0});
        std::vector<Pic> walk;
        for (double st : {-1.0, 0.0, 1.0, 0.0})
            walk.push_back(Figure(k, {st, 0, rest, 0, st == 0 ? 1.0 : 0.0}));
        set.push_back({"move_" + s, Facing(walk, left), 80, 0});
    }
    for (int d = 0; d < 6; ++d) {
        double a = DirAngle(d);
        bool left = DirLeft(d);
        // A sword goes overhead to -100 degrees in every direction; other weapons rise 10 degrees
        // above the strike angle, so a pike striking lfup (-35) draws back to -45. The hit leans 2
        // px forward.
        Pose raise{0, -1, k.weapon == Weapon::Sword ? -100 : a - 10}, hit{0, 2, a};
        if (k.ranged) { // shooters club with the bow's end
            raise.arm = -60;
            hit.arm = a + 30;
        }
        set.push_back({std::string("melatk_beg_") + kDirs[d], Facing({Figure(k, raise), Figure(k, {0, -1.5, raise.arm - 5})}, left), 60, 0});
        // The follow-through frame returns halfway from the strike angle to rest.
        set.push_back({std::string("melatk_end_") + kDirs[d], Facing({Figure(k, hit), Figure(k, {0, 1, (hit.arm + rest) / 2})}, left), 60, 0});
    }
    for (int side = 0; side < 2; ++side) {
        bool left = side == 0;
        std::string s = left ? "lf" : "rt";
        std::vector<Pic> aim, shoot;
        if (k.ranged) {
            // Shooters draw in two steps (0.4, then full) and release with draw 0 after a 1 px
            // recoil; other units raise the weapon 20 and 25 degrees above rest, then thrust
            // level.
            aim = {Figure(k, {0, 0, -10, 0.4}), Figure(k, {0, 0, -10, 1})};
            shoot = {Figure(k, {0, -1, -10, 0}), Figure(k, {0, 0, -5, 0})};
        } else {
            aim = {Figure(k, {0, -1, rest - 20}), Figure(k, {0, -1, rest - 25})};
            shoot = {Figure(k, {0, 1, 0}), Figure(k, {0, 0, rest})};
        }
        set.push_back({"rngatk_beg_" + s, Facing(aim, left), 50, 0});
        set.push_back({"rngatk_end_" + s, Facing(shoot, left), 50, 0});
    }
    for (int d = 0; d < 6; ++d) {
        bool left = DirLeft(d);
        // The spark lands 5 px higher for upward directions and 4 px lower for downward ones.
        double y = d % 3 == 1 ? -5 : d % 3 == 2 ? 4 : 0;
        // Pushed back 1.5 px with the weapon 10 degrees below rest.
        Pose blow{0, -1.5, rest + 10};
        blow.spark = true;
        blow.sparkY = y;
        set.push_back({std::string("wkick_") + kDirs[d], Facing({Figure(k, blow), Figure(k, {0, -0.5, rest})}, left), 60, 0});
        // A hit taken: pushed back 2.5 px, weapon 20 degrees down, blood shown; the next frame
        // tips back by fall 0.12, about 8 degrees, before the figure returns to rest.
        Pose hurt{0, -2.5, rest + 20};
        hurt.blood = true;
        hurt.bob = d % 3 == 1 ? 0 : 0.0;
        set.push_back({std::string("kick_") + kDirs[d],
                       Facing({Figure(k, hurt), Figure(k, {0, -1.5, rest + 10, 0, 0, 0.12}), Figure(k, {0, 0, rest})}, left),
                       60, 0});
    }
    for (int side = 0; side < 2; ++side) {
        bool left = side == 0;
        std::vector<Pic> death;
        // Four frames tipping back 10.5, 31.5 and 52.5 degrees and then lying; blood shows from
        // the third frame on.
        for (double f : {0.15, 0.45, 0.75, 1.0}) {
            Pose s{0, 0, rest + 30, 0, 0, f};
            s.blood = f > 0.5;
            death.push_back(Figure(k, s));
        }
        set.push_back({std::string("dth_") + (left ? "lf" : "rt"), Facing(death, left), 50, -1});
    }
    return set;
}

// A rider overruns the battle cell: stills of him are drawn on this canvas, feet at
// (kRiderFootX, kRiderFootY), and scaled down to fit.
constexpr int kRiderW = 30, kRiderH = 35, kRiderFootX = 14, kRiderFootY = 31;

// A standing figure at rest; riders use the larger canvas so horse and lance fit.
Pic Still(const Kind& k)
{
    if (k.mounted)
        return Figure(k, {0, 0, RestAngle(k)}, kRiderW, kRiderH, kRiderFootX, kRiderFootY);
    return Figure(k, {0, 0, RestAngle(k)});
}

// The figure as a squad icon: 20 x 20, base colours only (no team ramp: icons show in
// every screen's palette). A rider is scaled down whole, with a free column on each side,
// so that neither the tile's border nor the count beside it touches him.
Pic Icon(const Kind& k, bool left)
{
    Pic f = Still(k);
    if (left)
        f = f.Mirrored();
    Pic icon(20, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            // Nearest-sample shrink. A rider's 30 x 35 canvas maps columns 1..18 to source x 0..28
            // and rows to source y 2..33; a foot figure is read from source columns 2..21 with
            // rows stepped by 1.3, so the feet row 24 is the last row read.
            int v = k.mounted ? (x == 0 || x == 19 ? -1 : f.Get((x - 1) * kRiderW / 18, 2 + y * (kRiderH - 2) / 20))
                              : f.Get(2 + x * 20 / 20, y * 26 / 20);
            if (v < 0)
                continue;
            // Team entries fold into the sand ramp, three per step: kTeam + 12 becomes kSand + 5,
            // and the figure's range 4..15 lands on kSand + 2..6.
            if (v >= kTeamFirst && v <= kTeamLast)
                v = kSand + std::clamp((v - kTeamFirst) / 3 + 1, 0, 7);
            icon.Set(x, y, v);
        }
    return icon;
}

// Six flight sets of two 12 x 8 frames, then one impact set. The shaft runs through the centre (6,
// 4) at the direction's angle with the steel tip in front; a crossbow bolt spans 7 px against an
// arrow's 10.
std::vector<Anim> MissileSet(const Kind& k)
{
    std::vector<Anim> set;
    for (int d = 0; d < 6; ++d) {
        double a = DirAngle(d) * std::numbers::pi / 180;
        std::vector<Pic> frames;
        for (int f = 0; f < 2; ++f) {
            Pic p(12, 8);
            double c = std::cos(a), s = std::sin(a), len = k.weapon == Weapon::Crossbow ? 3.5 : 5;
            Line(p, 6 - c * len, 4 - s * len, 6 + c * len, 4 + s * len, kWood + 5);
            p.Set(int(std::lround(6 + c * len)), int(std::lround(4 + s * len)), kSteel + 7);
            int tx = int(std::lround(6 - c * len)), ty = int(std::lround(4 - s * len));
            // The two fletching pixels sit above and below the tail in frame 0 and both on the
            // tail in frame 1, so the feathers flicker.
            p.Set(tx, ty - 1 + f, kGrey + 15);
            p.Set(tx, ty + 1 - f, kGrey + 13);
            frames.push_back(DirLeft(d) ? p.Mirrored() : p);
        }
        set.push_back({std::string("miss_") + kDirs[d], frames, 80, 0});
    }
    std::vector<Pic> impact;
    // Six splinters on a ring that widens 1.5, 3.1, 4.7 px and turns 0.3 rad per frame; the last
    // frame is earth-coloured and has no bright core.
    for (int f = 0; f < 3; ++f) {
        Pic p(12, 12);
        for (int i = 0; i < 6; ++i) {
            double a = i * std::numbers::pi / 3 + f * 0.3;
            double r = 1.5 + f * 1.6;
            p.Set(int(std::lround(6 + std::cos(a) * r)), int(std::lround(6 + std::sin(a) * r)), f == 2 ? kEarth + 4 : kWood + 5);
        }
        if (f < 2)
            p.Ellipse(6, 6, 1.5, 1.5, kGold + 7);
        impact.push_back(p);
    }
    set.push_back({"miss_expl", impact, 80, -1});
    return set;
}

} // namespace

// Nearest-sample enlargement to 72 x 84: a foot figure (24 x 28) is tripled and a rider's 30 x 35
// canvas scaled by 2.4 both ways, so neither is stretched. Team entries fold to sand as in Icon.
Pic UnitInfoFigure(const std::string& unit)
{
    // Three times the battle cell; a rider's larger canvas is fitted into the same size.
    const Kind k = KindOf(unit);
    const Pic f = Still(k);
    constexpr int kScale = 3;
    Pic big(kW * kScale, kH * kScale);
    for (int y = 0; y < big.h; ++y)
        for (int x = 0; x < big.w; ++x) {
            int v = f.Get(x * f.w / big.w, y * f.h / big.h);
            if (v < 0)
                continue;
            if (v >= kTeamFirst && v <= kTeamLast)
                v = kSand + std::clamp((v - kTeamFirst) / 3 + 1, 0, 7);
            big.Set(x, y, v);
        }
    big.Outline(kGrey + 2);
    return big;
}

// Builds the kind's whole set and returns the idle frames for one side; SquadSet always contains
// idle_lf and idle_rt, so the empty result is not reached.
std::vector<Pic> UnitIdleFrames(const std::string& unit, bool right)
{
    for (auto& a : SquadSet(KindOf(unit)))
        if (a.name == (right ? "idle_rt" : "idle_lf"))
            return a.frames;
    return {};
}

bool UnitShoots(const std::string& unit) { return KindOf(unit).ranged; }

// A unit type is a folder under content/base/Objects/Units whose descr.trtd reads non-empty; other
// folders are skipped.
std::vector<std::string> UnitNames(const Sources& src)
{
    std::vector<std::string> units;
    for (const auto& name : src.Folders("content/base/Objects/Units"))
        if (!src.Read("content/base/Objects/Units/" + name + "/descr.trtd").empty())
            units.push_back(name);
    return units;
}

void MakeUnits(const Sources& src, Output& out, Sheets* sheets)
{
    // Squad frames are anchored at the feet, matching Figure's cell.
    const Look unit{"BattleSiege", UnitEntries(), kFootX, kFootY};
    std::vector<std::string> units = UnitNames(src);
    if (units.empty())
        out.Fail("no unit types under content/base/Objects/Units");
    for (const auto& name : units) {
        const Kind k = KindOf(name);
        const std::string dir = "base/Objects/Units/" + name + "/";
        for (const auto& a : SquadSet(k))
            out.Anim(dir + a.name, a.frames, {unit, a.rate, a.loop});
        out.Image(dir + "Icon_l", Icon(k, true), {"keep", BaseEntries(), 0, 0});
        out.Image(dir + "Icon_r", Icon(k, false), {"keep", BaseEntries(), 0, 0});
        if (k.ranged)
            for (const auto& a : MissileSet(k)) {
                // Missile frames are anchored at their centre: (6, 4) in flight, (6, 6) for the 12
                // x 12 impact.
                Look m{"BattleSiege", BaseEntries(), a.frames[0].w / 2, a.frames[0].h / 2};
                out.Anim(dir + a.name, a.frames, {m, a.rate, a.loop});
            }
    }
    // The preview sheet is optional; all game art has been written by this point.
    if (!sheets)
        return;

    // A battle field of 9 rows by 11 columns with both armies standing, and a row per unit
    // type of one frame of every action.
    const Palette& pal = PaletteNamed("BattleTopImg1");
    // Hex layout: cells are 24 x 20 but rows only 15 apart, odd rows shifted half a cell right.
    // fieldW = 264 + 12 + 12 = 288, fieldH = 44 + 135 + 10 + 12 = 201.
    const int cw = 24, ch = 20, pitch = 15, ox = 6, oy = 44;
    const int fieldW = 11 * cw + cw / 2 + 12, fieldH = oy + 9 * pitch + ch / 2 + 12;
    // Every kind has 34 actions, so the strip rows need 12 + 34 * 26 = 896 px, wider than the
    // field.
    const int actions = int(SquadSet(KindOf(units[0])).size());
    Sheet sheet(std::max(fieldW, 12 + actions * 26), fieldH + int(units.size()) * 32 + 8, {40, 40, 40}, 3);
    Pic grass = BattlePicture("grass"), cell = BattlePicture("cell"), top = BattlePicture("TopImg1");
    // Grass is tiled every 16 px from just above the first row; the top image is put afterwards so
    // it covers them.
    for (int y = oy - 4; y < fieldH - 4; y += 16)
        for (int x = 0; x < fieldW; x += 16)
            sheet.Put(grass, x, y, pal);
    sheet.Put(top, 0, 0, pal);
    // Cell centre: row 0 column 0 at (18, 54), row 1 column 0 at (30, 69).
    auto centre = [&](int r, int c) { return std::pair{ox + (r % 2 ? cw : cw / 2) + c * cw, oy + ch / 2 + r * pitch}; };
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 11; ++c) {
            auto [x, y] = centre(r, c);
            sheet.Put(cell, x - cw / 2, y - ch / 2, pal);
        }
    // Defender figures are shown as the view draws them: team entries moved to the defender's.
    auto defender = [](Pic p) {
        // Moves every opaque pixel at or above the first team entry 18 entries up, onto the
        // defender's ramp.
        for (size_t i = 0; i < p.px.size(); ++i)
            if (p.op[i] && p.px[i] >= kTeamFirst)
                p.px[i] = uint8_t(p.px[i] + 18);
        return p;
    };
    // At most five unit types, one per even row: the attacker's first idle frame in column 1
    // facing right, the defender's in column 9 facing left, feet 4 px below the cell centre.
    for (size_t u = 0; u < units.size() && u < 5; ++u) {
        auto [ax, ay] = centre(int(u) * 2, 1);
        sheet.Put(UnitIdleFrames(units[u], true)[0], ax - kFootX, ay - kFootY + 4, pal);
        auto [dx, dy] = centre(int(u) * 2, 9);
        sheet.Put(defender(UnitIdleFrames(units[u], false)[0]), dx - kFootX, dy - kFootY + 4, pal);
    }
    for (size_t u = 0; u < units.size(); ++u) {
        int x = 6;
        for (const auto& a : SquadSet(KindOf(units[u]))) {
            // The last frame of each action, 26 px apart, one 32 px row per unit; for death that
            // is the lying body.
            sheet.Put(a.frames.back(), x, fieldH + int(u) * 32, pal);
            x += 26;
        }
    }
    sheets->emplace("battle", sheet);
}

} // namespace ArtGen
