// The title screen: a mountain lake in its valley at dusk with a castle on the crag, a dark
// plaque behind the main menu, the game's name in gold capitals and the copyright line; and
// the backdrop of the text pages. One wallpaper per screen size, in the "Title" palette, whose
// own range (128..255) holds the scene's ramps.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/artgen/ArtGen.h"

namespace ArtGen {

namespace {

// The Title palette's own ramps (darkest first).
constexpr int kSky = 128;    // 24 entries: night blue, violet, rose, gold at the horizon
constexpr int kSkyN = 24;
constexpr int kPeak = 152;   // 16: far mountains
constexpr int kLake = 168;   // 16: water
constexpr int kWoods = 184;  // 16: near hills and forest
constexpr int kRock = 200;   // 16: castle stone
constexpr int kLetter = 216; // 16: gold of the lettering
constexpr int kWarm = 232;   // 8: lit windows and the sun
constexpr int kSnow = 240;   // and 241
constexpr int kPlaque = 242; // 242..245 dark plaque shades
// 246..253 stay the default palette's mini-map colours: the new-game window's preview is
// drawn over the title screen.
constexpr int kRim = 254;    // plaque rim
constexpr int kShadow = kGrey; // black in transparent pictures

void Ramp(Palette& p, int first, int n, const std::vector<Rgb>& stops)
{
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / (n - 1) * double(stops.size() - 1);
        const int k = std::min(int(t), int(stops.size()) - 2);
        p.colour[first + i] = Mix(stops[size_t(k)], stops[size_t(k + 1)], t - k);
    }
}

const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// A ramp entry for a shade 0..1 at a pixel, ordered-dithered between neighbouring entries.
int Dither(int first, int n, double t, int x, int y)
{
    const double v = std::clamp(t, 0.0, 1.0) * (n - 1);
    int i = int(v);
    if (v - i > (kBayer[y & 3][x & 3] + 0.5) / 16.0)
        ++i;
    return first + std::min(i, n - 1);
}

struct Layout {
    int w, h;
    int menu[4]; // the plaque behind the menu, inclusive
};

// The valley: a ridge line for each x, lower values are higher on screen.
double FarRidge(int x, int w, int horizon, int h)
{
    const double u = double(x) / w;
    const double peaks = 0.55 * Noise01(Seed("peaks"), x, 0, 38) + 0.3 * Noise01(Seed("crags"), x, 0, 13) +
                         0.15 * Noise01(Seed("scree"), x, 0, 5);
    const double bowl = 0.35 + 0.65 * std::abs(u - 0.55) * 2; // the vale opens in the middle
    return horizon - h * 0.2 * peaks * std::min(1.0, bowl + 0.2);
}

double NearRidge(int x, int w, int horizon, int h)
{
    const double u = double(x) / w;
    const double side = std::pow(std::abs(u - 0.52) * 2, 2.2);
    return horizon + h * 0.02 - h * 0.16 * side - h * 0.03 * Noise01(Seed("hills"), x, 0, 17);
}

void Scene(Pic& p, int w, int h)
{
    const int horizon = int(h * 0.56);
    const double sunX = w * 0.64, sunY = horizon - h * 0.035;
    // Sky with the sun's glow.
    for (int y = 0; y < horizon; ++y)
        for (int x = 0; x < w; ++x) {
            const double d = std::hypot((x - sunX) / w, (y - sunY) / h);
            const double t = std::pow(double(y) / horizon, 1.3) + 0.35 * std::max(0.0, 0.35 - d);
            p.Set(x, y, Dither(kSky, kSkyN, t, x, y));
            if (y < horizon / 3 && (Hash(Seed("stars"), uint32_t(x), uint32_t(y)) & 0x1FF) == 0)
                p.Set(x, y, kSnow + int(Hash(uint32_t(x), uint32_t(y)) & 1));
        }
    p.Ellipse(sunX, sunY, 7, 7, kWarm + 7);
    p.Ellipse(sunX, sunY, 5.5, 5.5, kSnow);
    // Far mountains, lit from the sun's side, snow on the high peaks.
    for (int x = 0; x < w; ++x) {
        const double top = FarRidge(x, w, horizon, h);
        const double slope = FarRidge(x + 1, w, horizon, h) - FarRidge(x - 1, w, horizon, h);
        const double lit = x < sunX ? 0.45 - slope * 0.08 : 0.45 + slope * 0.08;
        for (int y = int(std::ceil(top)); y < horizon; ++y) {
            const double depth = (y - top) / std::max(1.0, horizon - top);
            double t = lit * (1 - depth * 0.6) + 0.25 * depth;
            int v = Dither(kPeak, 16, t, x, y);
            if (top < horizon - h * 0.13 && y - top < 3 + 3 * Noise01(Seed("snow"), x, y, 3))
                v = lit > 0.45 ? kSnow : kSnow + 1;
            p.Set(x, y, v);
        }
    }
    // The lake: the sky mirrored, darker and rippled, a glitter path under the sun.
    const int shore = int(h * 0.84);
    for (int y = horizon; y < shore; ++y)
        for (int x = 0; x < w; ++x) {
            const int my = std::max(0, 2 * horizon - y - 1 + int(2 * std::sin(y * 0.9 + x * 0.05)));
            const double sky = std::pow(double(std::min(my, horizon - 1)) / horizon, 1.3);
            double t = 0.15 + 0.6 * sky * (1.0 - 0.5 * double(y - horizon) / (shore - horizon));
            const double glitter = std::abs(x - sunX) / (6 + 0.25 * (y - horizon));
            if (glitter < 1 && (Hash(Seed("glint"), uint32_t(x / 3), uint32_t(y)) & 3) != 0)
                t = 0.85 + 0.15 * (1 - glitter);
            if ((Hash(Seed("ripple"), uint32_t(x / 7), uint32_t(y)) & 7) == 0)
                t += 0.08;
            p.Set(x, y, Dither(kLake, 16, t, x, y));
        }
    // Near hills closing the vale on both sides; their feet run into the lake.
    for (int x = 0; x < w; ++x) {
        const double top = NearRidge(x, w, horizon, h);
        const int foot = std::min(shore, int(horizon + (horizon - top) * 0.7));
        for (int y = std::max(0, int(std::ceil(top))); y < foot; ++y) {
            const double t = 0.35 - 0.3 * (y - top) / h + 0.2 * Noise01(Seed("wood"), x, y, 4);
            p.Set(x, y, Dither(kWoods, 16, t, x, y));
        }
        // A fringe of pines along the hilltops.
        if (top < horizon - 2 && (Hash(Seed("pine"), uint32_t(x)) % 5) == 0) {
            const int th = 5 + int(Hash(Seed("pineh"), uint32_t(x)) % 7);
            const int base = int(top) + 2;
            for (int k = 0; k < th; ++k)
                for (int dx = -k / 3; dx <= k / 3; ++dx)
                    p.Set(x + dx, base - th + k, kWoods + 1 + (dx < 0 ? 1 : 0));
        }
    }
    // The shore and the dark foreground.
    for (int y = shore; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.Set(x, y, Dither(kWoods, 16, 0.18 - 0.15 * double(y - shore) / (h - shore) +
                                                0.1 * Noise01(Seed("shore"), x, y, 5), x, y));
    // The castle on the left crag: keep, towers, battlements and lit windows.
    const int cx = int(w * 0.13), base = int(NearRidge(cx, w, horizon, h)) + 3;
    const int unit = std::max(2, h / 100);
    auto block = [&](int x0, int x1, int top) {
        for (int x = x0; x <= x1; ++x)
            for (int y = top; y <= base + 6; ++y)
                p.Set(x, y, Dither(kRock, 16, 0.15 + (x - x0) * 0.02 + (x < cx ? 0.12 : 0), x, y));
        for (int x = x0; x <= x1; x += 2 * unit / 2 + 1) // merlons
            p.Rect(x, top - unit, std::min(x1, x + unit / 2), top - 1, kRock + 3);
    };
    block(cx - 9 * unit, cx + 9 * unit, base - 7 * unit);   // curtain wall
    block(cx - 11 * unit, cx - 7 * unit, base - 11 * unit); // left tower
    block(cx + 7 * unit, cx + 11 * unit, base - 11 * unit); // right tower
    block(cx - 3 * unit, cx + 3 * unit, base - 16 * unit);  // keep
    p.Poly({{cx - 3.5 * unit, base - 16.0 * unit}, {double(cx), base - 20.5 * unit}, {cx + 3.5 * unit, base - 16.0 * unit}},
           kRock + 1);
    p.Line(cx, int(base - 20.5 * unit), cx, int(base - 24.0 * unit), kRock + 2);
    p.Rect(cx + 1, int(base - 24.0 * unit), cx + 2 * unit, int(base - 23.0 * unit), kWarm + 3); // banner
    const int windows[][2] = {{-9, 9}, {9, 9}, {-1, 13}, {1, 13}, {-1, 8}, {4, 4}, {-5, 4}};
    for (const auto& wdw : windows)
        p.Rect(cx + wdw[0] * unit / 1, base - wdw[1] * unit, cx + wdw[0] * unit + unit / 2, base - wdw[1] * unit + unit - 1,
               kWarm + 6);
}

// A dark glass plaque with a gold rim; the scene shows through faintly.
void Plaque(Pic& p, int x0, int y0, int x1, int y1)
{
    const Palette& pal = PaletteNamed("Title");
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const Rgb c = pal.colour[std::max(0, p.Get(x, y))];
            const double luma = (0.3 * c.r + 0.59 * c.g + 0.11 * c.b) / 255.0;
            p.Set(x, y, Dither(kPlaque, 4, std::min(1.0, luma * 1.3), x, y));
        }
    p.Frame(x0, y0, x1, y1, kShadow + 1);
    p.Frame(x0 + 1, y0 + 1, x1 - 1, y1 - 1, kRim);
    p.Frame(x0 + 2, y0 + 2, x1 - 2, y1 - 2, kPlaque);
    for (int c = 0; c < 4; ++c) { // corner studs
        const int x = c & 1 ? x1 - 1 : x0 + 1, y = c & 2 ? y1 - 1 : y0 + 1;
        p.Rect(x - 1, y - 1, x + 1, y + 1, kLetter + 12);
        p.Set(x, y, kSnow);
    }
}

// ---- Lettering --------------------------------------------------------------------------

struct Stroke {
    std::vector<std::pair<double, double>> pts; // unit box, y down
    double weight;                              // 1 stem, 0.6 hairline
};

std::vector<Stroke> Glyph(char c)
{
    const double H = 0.62;
    switch (c) {
    case 'T': return {{{{0, 0}, {1, 0}}, 0.7}, {{{0.5, 0}, {0.5, 1}}, 1}};
    case 'A': return {{{{0, 1}, {0.5, 0}}, 0.6}, {{{0.5, 0}, {1, 1}}, 1}, {{{0.24, H}, {0.76, H}}, 0.6}};
    case 'R':
        return {{{{0.05, 0}, {0.05, 1}}, 1},
                {{{0.05, 0}, {0.6, 0}, {0.85, 0.07}, {0.93, 0.24}, {0.85, 0.41}, {0.6, 0.48}, {0.05, 0.48}}, 0.8},
                {{{0.45, 0.48}, {0.95, 1}}, 1}};
    case 'N': return {{{{0.05, 1}, {0.05, 0}}, 0.6}, {{{0.05, 0}, {0.95, 1}}, 1}, {{{0.95, 1}, {0.95, 0}}, 0.6}};
    case 'V': return {{{{0, 0}, {0.5, 1}}, 1}, {{{0.5, 1}, {1, 0}}, 0.6}};
    case 'L': return {{{{0.1, 0}, {0.1, 1}}, 1}, {{{0.1, 1}, {0.95, 1}}, 0.7}};
    case 'E':
        return {{{{0.1, 0}, {0.1, 1}}, 1},
                {{{0.1, 0}, {0.9, 0}}, 0.7},
                {{{0.1, 0.5}, {0.72, 0.5}}, 0.6},
                {{{0.1, 1}, {0.92, 1}}, 0.7}};
    default: return {};
    }
}

// Ends of stems that take a serif: bottoms and tops of near-vertical strokes.
void Serifs(Pic& mask, const Stroke& s, double ox, double oy, double gw, double gh, double r)
{
    for (size_t i = 0; i + 1 < s.pts.size(); ++i) {
        const auto [ax, ay] = s.pts[i];
        const auto [bx, by] = s.pts[i + 1];
        if (std::abs(ay - by) < 0.9)
            continue;
        for (const auto& [px, py] : {s.pts[i], s.pts[i + 1]}) {
            if (py != 0 && py != 1)
                continue;
            const int y = int(std::lround(oy + py * gh));
            const int x = int(std::lround(ox + px * gw));
            const int half = int(r * 2.2);
            mask.Rect(x - half, y - (py == 0 ? 0 : 1), x + half, y + (py == 0 ? 1 : 0), 1);
        }
        (void)ax;
        (void)bx;
    }
}

Pic Lettering(const std::string& text, int capHeight, int glyphWidth, int gap, double stem)
{
    const int pad = 4;
    const int w = int(text.size()) * glyphWidth + (int(text.size()) - 1) * gap + 2 * pad;
    const int h = capHeight + 2 * pad;
    Pic mask(w, h, -1);
    for (size_t i = 0; i < text.size(); ++i) {
        const double ox = pad + double(i) * (glyphWidth + gap);
        const double oy = pad;
        for (const Stroke& s : Glyph(text[i])) {
            const double r = stem * s.weight;
            for (size_t k = 0; k + 1 < s.pts.size(); ++k) {
                const double ax = ox + s.pts[k].first * glyphWidth, ay = oy + s.pts[k].second * capHeight;
                const double bx = ox + s.pts[k + 1].first * glyphWidth, by = oy + s.pts[k + 1].second * capHeight;
                const int steps = int(std::hypot(bx - ax, by - ay) * 2) + 1;
                for (int t = 0; t <= steps; ++t) {
                    const double f = double(t) / steps;
                    const double x = ax + (bx - ax) * f, y = ay + (by - ay) * f;
                    // Keep the strokes inside the cap height: squared ends.
                    for (int yy = int(y - r); yy <= int(y + r); ++yy)
                        for (int xx = int(x - r); xx <= int(x + r); ++xx)
                            if (yy >= pad && yy <= pad + capHeight && std::hypot(xx + 0.5 - x, yy + 0.5 - y) <= r)
                                mask.Set(xx, yy, 1);
                }
            }
            Serifs(mask, s, ox, oy, glyphWidth, capHeight, stem * 0.7);
        }
    }
    // Gold: light at the top, a bright band a third down, deep at the foot; bevelled edges.
    Pic out(w + 2, h + 2, -1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (mask.Get(x, y) < 0)
                continue;
            const double fy = double(y - pad) / capHeight;
            double t = 0.95 - 0.75 * fy + 0.25 * std::exp(-std::pow((fy - 0.35) * 6, 2));
            if (mask.Get(x - 1, y - 1) < 0)
                t += 0.2;
            if (mask.Get(x + 1, y + 1) < 0)
                t -= 0.3;
            out.Set(x, y, Dither(kLetter + 1, 15, t, x, y));
        }
    out.Outline(kLetter);
    // A drop shadow down and right, under everything else.
    Pic shadowed(w + 2, h + 2, -1);
    for (int y = 0; y < h + 2; ++y)
        for (int x = 0; x < w + 2; ++x)
            if (out.Get(x - 2, y - 2) >= 0)
                shadowed.Set(x, y, kShadow);
    shadowed.Blit(out, 0, 0);
    return shadowed;
}

// ---- The copyright line: a small 5x7 face for the few characters it needs ---------------

const char* SmallGlyph(char c)
{
    switch (c) {
    case 'A': return " ### #   ##   #######   ##   ##   #";
    case 'C': return " ### #   ##    #    #    #   # ### ";
    case 'G': return " ### #   ##    # ####   ##   # ####";
    case 'I': return " ###   #    #    #    #    #   ### ";
    case 'Y': return "#   ##   # # #   #    #    #    #  ";
    case 'E': return "######    #### #    #    #    #####";
    case 'H': return "#   ##   ##   #######   ##   ##   #";
    case 'J': return "  ###   #    #    #    ##   # ### ";
    case 'L': return "#    #    #    #    #    #    #####";
    case 'N': return "#   ###  ## # ##  ###   ##   ##   #";
    case 'O': return " ### #   ##   ##   ##   ##   # ### ";
    case 'P': return "#### #   ##   ##### #    #    #    ";
    case 'R': return "#### #   ##   ##### # #  #  # #   #";
    case 'T': return "#####  #    #    #    #    #    #  ";
    case 'V': return "#   ##   ##   ##   ##   # # #   # ";
    case '0': return " ### #   ##  ### # ###  ##   # ### ";
    case '2': return " ### #   #    #   #   #   #   #####";
    case '6': return "  ## #    #    #### #   ##   # ### ";
    default: return "                                   ";
    }
}

Pic SmallText(const std::string& text, int colour)
{
    const int w = int(text.size()) * 6 + 2, h = 9;
    Pic p(w, h, -1);
    for (size_t i = 0; i < text.size(); ++i) {
        const char* g = SmallGlyph(text[i]);
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 5; ++x)
                if (g[y * 5 + x] == '#') {
                    p.Set(int(i) * 6 + x + 1, y + 1, kShadow);
                    p.Set(int(i) * 6 + x, y, colour);
                }
    }
    return p;
}

Look TitleLook(int hx = 0, int hy = 0)
{
    Look look;
    look.palette = "Title";
    look.allowed = BaseEntries() | Range(128, 245) | Range(254, 255);
    look.hx = hx;
    look.hy = hy;
    return look;
}

} // namespace

void TitleScene(Pic& p, int w, int h) { Scene(p, w, h); }

Look TitleScreenLook() { return TitleLook(); }

Palette TitlePalette(const Palette& base)
{
    Palette p = base;
    p.name = "Title";
    Ramp(p, kSky, kSkyN,
         {{14, 16, 48}, {40, 36, 92}, {96, 64, 130}, {176, 96, 128}, {236, 150, 112}, {255, 214, 150}});
    Ramp(p, kPeak, 16, {{30, 32, 66}, {72, 70, 120}, {150, 128, 170}, {214, 182, 196}});
    Ramp(p, kLake, 16, {{6, 16, 40}, {30, 44, 96}, {120, 84, 136}, {236, 160, 120}, {255, 236, 190}});
    Ramp(p, kWoods, 16, {{4, 10, 10}, {16, 34, 28}, {44, 70, 50}, {104, 120, 86}});
    Ramp(p, kRock, 16, {{18, 16, 26}, {60, 54, 70}, {132, 120, 130}, {214, 200, 186}});
    Ramp(p, kLetter, 16, {{46, 20, 4}, {130, 70, 10}, {222, 156, 34}, {255, 226, 110}, {255, 252, 214}});
    Ramp(p, kWarm, 8, {{70, 12, 10}, {190, 60, 30}, {255, 170, 60}, {255, 236, 170}});
    p.colour[kSnow] = {236, 240, 255};
    p.colour[kSnow + 1] = {180, 186, 220};
    p.colour[kPlaque] = {12, 11, 20};
    p.colour[kPlaque + 1] = {22, 20, 34};
    p.colour[kPlaque + 2] = {34, 30, 50};
    p.colour[kPlaque + 3] = {50, 44, 70};
    p.colour[kRim] = {176, 126, 40};
    p.colour[255] = {255, 255, 255};
    return p;
}

void MakeMainScreenArt(Output& out, Sheets* sheets)
{
    // The menu plaques follow the screens' UI descriptions (MainMenu placement, 6 pixels out).
    const Layout layouts[] = {{240, 320, {37, 100, 202, 303}}, {320, 240, {77, 58, 242, 221}}};
    std::vector<std::pair<std::string, Pic>> shown;
    for (const Layout& l : layouts) {
        const std::string folder = "base/Size" + std::to_string(l.w) + "x" + std::to_string(l.h) + "/Skin/";
        Pic wall(l.w, l.h, 0);
        Scene(wall, l.w, l.h);
        Pic pages = wall;
        Plaque(wall, l.menu[0], l.menu[1], l.menu[2], l.menu[3]);
        out.Image(folder + "Main/wallpaper", wall, TitleLook());
        // The page's text starts 5 pixels in: the rim keeps to the screen's edge, clear of it.
        Plaque(pages, 0, 0, l.w - 1, l.h - 1);
        out.Image(folder + "Pages/wallpaper", pages, TitleLook());
        shown.push_back({"wall", wall});
        shown.push_back({"pages", pages});
    }
    const Pic title = Lettering("TARNVALE", 40, 23, 4, 3.0);
    out.Image("base/Images/Main/Title", title, TitleLook());
    const Pic copyright = SmallText("COPYRIGHT 2026 THE TARNVALE PROJECT", kLetter + 13);
    out.Image("base/Images/Main/Copyright", copyright, TitleLook());
    if (!sheets)
        return;
    // The two title screens as they are composed, then the text pages' backdrops.
    const Palette& pal = PaletteNamed("Title");
    Sheet sheet(4 * 324, 324, {40, 40, 40});
    int x = 2;
    for (size_t i = 0; i < shown.size(); ++i) {
        Pic composed = shown[i].second;
        if (shown[i].first == "wall") {
            composed.Blit(title, (composed.w - title.w) / 2, composed.h > 300 ? 10 : 2);
            composed.Blit(copyright, composed.h > 300 ? 14 : 4, composed.h > 300 ? 307 : 229);
        }
        sheet.Put(composed, x, 2, pal);
        x += composed.w + 4;
    }
    sheets->emplace("mainscreen", sheet);
}

} // namespace ArtGen
