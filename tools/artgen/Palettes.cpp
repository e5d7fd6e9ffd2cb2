// The palette family: one common base range shown the same on every screen, and per palette
// the ranges the screens reserve (see content/README, "Palettes").

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "tools/artgen/ArtGen.h"

namespace ArtGen {

// Interpolates each channel from a (t = 0) to b (t = 1) and rounds. The difference is taken in
// int, so a falling channel works too: Mix({0,0,0}, {200,40,40}, 0.18) gives {36, 7, 7}.
Rgb Mix(Rgb a, Rgb b, double t)
{
    auto m = [t](uint8_t x, uint8_t y) { return uint8_t(std::lround(x + (y - x) * t)); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

namespace {

// n entries from dark through mid to light, mid at the given step.
void Ramp3(Palette& p, int first, int n, Rgb dark, Rgb mid, Rgb light, int midAt)
{
    // Entries 0..midAt run dark to mid, and the rest run mid to light. With n = 8 and midAt = 4,
    // entry 4 is exactly mid and entry 7 exactly light. The midAt check keeps a zero midAt from
    // dividing by zero; that case gives entry 0 the mid colour.
    for (int i = 0; i < n; ++i)
        p.colour[first + i] = i <= midAt ? Mix(dark, mid, midAt ? double(i) / midAt : 1.0)
                                         : Mix(mid, light, double(i - midAt) / (n - 1 - midAt));
}

// Fills the low entries every palette built on it shares: the 16 basic colours, a 16-step grey
// ramp, eleven 8-entry material ramps and eight flag entries.
void Base(Palette& p)
{
    // 6 and 8 are text colours on light faces and the parchment: darker than the usual teal
    // and mid grey, which are too faint there.
    static const Rgb basic[16] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                  {0, 0, 128},     {128, 0, 128}, {0, 96, 96},   {192, 192, 192},
                                  {64, 64, 64},    {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                  {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    for (int i = 0; i < 16; ++i)
        p.colour[i] = basic[i];
    // A step of 17 makes the ramp end exactly at white: 15 * 17 = 255.
    for (int i = 0; i < 16; ++i)
        p.colour[kGrey + i] = {uint8_t(i * 17), uint8_t(i * 17), uint8_t(i * 17)};
    struct {
        int first;
        Rgb dark, mid, light;
    } ramps[] = {
        {kSkin, {70, 40, 25}, {200, 150, 110}, {255, 225, 195}},
        {kWood, {45, 25, 10}, {130, 85, 40}, {215, 170, 110}},
        {kLeather, {30, 18, 10}, {95, 60, 35}, {170, 130, 90}},
        {kGold, {80, 50, 0}, {210, 160, 30}, {255, 245, 160}},
        {kSteel, {30, 35, 45}, {120, 130, 150}, {235, 240, 250}},
        {kStone, {40, 36, 32}, {130, 122, 110}, {220, 214, 200}},
        {kGrass, {20, 50, 10}, {70, 140, 40}, {170, 220, 110}},
        {kFoliage, {10, 30, 10}, {35, 90, 35}, {110, 170, 80}},
        {kEarth, {40, 28, 15}, {120, 90, 55}, {200, 175, 130}},
        {kSea, {10, 20, 60}, {40, 90, 170}, {150, 200, 240}},
        {kSand, {90, 70, 40}, {200, 175, 120}, {250, 240, 200}},
    };
    // With midAt 4, material + 4 is the ramp's mid colour. For example, kWood + 3 lies three
    // quarters of the way from dark to mid.
    for (const auto& r : ramps)
        Ramp3(p, r.first, 8, r.dark, r.mid, r.light, 4);
    for (int c = 0; c < 7; ++c)
        p.colour[kFlags + c] = FlagColour(c);
    // The last flag entry is a neutral grey, the same value MakeDefault gives entry 253 for other
    // players.
    p.colour[kFlags + 7] = {110, 110, 110};
}

// A small colour cube filling a free range, so that every entry holds a usable colour.
void Cube(Palette& p, int first, int nr, int ng, int nb, int last)
{
    // Blue varies fastest, then green, then red. Writing stops at last, but the outer loops run
    // on. In the default palette 5 * 5 * 4 = 100 entries fill 128..227 exactly, and in Map 3 * 3 *
    // 4 = 36 entries fill 220..255 exactly.
    int i = first;
    for (int r = 0; r < nr; ++r)
        for (int g = 0; g < ng; ++g)
            for (int b = 0; b < nb && i <= last; ++b, ++i)
                p.colour[i] = {uint8_t(r * 255 / (nr - 1)), uint8_t(g * 255 / (ng - 1)), uint8_t(b * 255 / (nb - 1))};
}

// The 18-shade ramp of flag colour c, darkest first.
void TeamRamp(Palette& p, int first, int c)
{
    // With midAt 9 of 18, first + 9 is the pure flag colour. The darkest shade is 18% of the way
    // from black to it, and the lightest is 80% of the way from it to white.
    Ramp3(p, first, 18, Mix({0, 0, 0}, FlagColour(c), 0.18), FlagColour(c), Mix(FlagColour(c), {255, 255, 255}, 0.8), 9);
}

struct FieldLook {
    const char* name;
    Rgb skyTop, skyLow, hills, ground, accent, cloud;
};

// Each row becomes one battle-field palette named after it, with entries 128..255 built from its
// six colours by MakeField.
const FieldLook kFields[] = {
    {"BattleSiege", {70, 110, 190}, {190, 210, 235}, {90, 110, 90}, {110, 120, 70}, {150, 140, 120}, {250, 250, 250}},
    {"BattleTopImg1", {60, 120, 220}, {170, 210, 250}, {70, 130, 80}, {90, 160, 60}, {220, 200, 80}, {255, 255, 255}},
    {"BattleTopImg2", {60, 40, 100}, {250, 150, 70}, {80, 60, 70}, {90, 100, 50}, {200, 90, 50}, {250, 180, 150}},
    {"BattleTopImg3", {90, 140, 190}, {190, 220, 200}, {30, 80, 40}, {50, 110, 40}, {90, 60, 30}, {240, 245, 240}},
    {"BattleTopImg4", {110, 115, 125}, {180, 185, 190}, {85, 95, 90}, {90, 110, 70}, {120, 120, 120}, {200, 200, 205}},
    {"BattleTopImg5", {120, 150, 200}, {220, 230, 245}, {170, 180, 200}, {225, 230, 240}, {90, 100, 110}, {255, 255, 255}},
};

Palette MakeField(const FieldLook& f)
{
    Palette p;
    p.name = f.name;
    Base(p);
    Rgb black{0, 0, 0}, white{255, 255, 255};
    // Entries 128..255 are filled contiguously: sky 128..151, hills 152..167, ground 168..191,
    // accent 192..207, clouds 208..219, then two team ramps at 220..237 and 238..255.
    Ramp3(p, 128, 24, f.skyTop, Mix(f.skyTop, f.skyLow, 0.5), f.skyLow, 12);
    Ramp3(p, 152, 16, Mix(black, f.hills, 0.4), f.hills, Mix(f.hills, f.skyLow, 0.6), 8);
    Ramp3(p, 168, 24, Mix(black, f.ground, 0.3), f.ground, Mix(f.ground, white, 0.6), 12);
    Ramp3(p, 192, 16, Mix(black, f.accent, 0.3), f.accent, Mix(f.accent, white, 0.6), 8);
    Ramp3(p, 208, 12, Mix(f.cloud, f.skyTop, 0.6), Mix(f.cloud, f.skyLow, 0.3), f.cloud, 6);
    TeamRamp(p, 220, 0);
    TeamRamp(p, 238, 1);
    return p;
}

Palette MakeDefault()
{
    Palette p;
    p.name = "default";
    Base(p);
    // The cube fills 128..227 and the orange ramp 228..245. The flag colours at kMiniFirst and the
    // fixed entries 253..255 are written last, so they win over anything written earlier at the
    // same index.
    Cube(p, 128, 5, 5, 4, 227);
    Ramp3(p, 228, 18, {40, 20, 0}, {200, 120, 40}, {255, 230, 190}, 9);
    for (int c = 0; c < 7; ++c)
        p.colour[kMiniFirst + c] = FlagColour(c);
    p.colour[253] = {110, 110, 110}; // other players
    p.colour[254] = {32, 32, 32};
    p.colour[255] = {255, 255, 255};
    return p;
}

Palette MakeMap()
{
    Palette p;
    p.name = "Map";
    Base(p);
    Rgb land{190, 175, 130}, black{0, 0, 0}, white{255, 255, 255};
    // Each of the seven owners gets eight entries from kOwnerFirst + 8c. Entries 7, 6, 1 and 0 are
    // the blink phases, dark to light, and 4 is the interior. Entries 2, 3 and 5 sit halfway
    // between the interior and phase 1, 0 and 6 respectively.
    for (int c = 0; c < 7; ++c) {
        Rgb f = FlagColour(c);
        Rgb plain = Mix(f, land, 0.45);
        int b = kOwnerFirst + 8 * c;
        p.colour[b + 7] = Mix(black, f, 0.35); // outline; blink phase 0
        p.colour[b + 6] = Mix(black, f, 0.65); // blink phase 1
        p.colour[b + 1] = Mix(f, white, 0.35); // blink phase 2
        p.colour[b + 0] = Mix(f, white, 0.6);  // blink phase 3
        p.colour[b + 4] = plain;               // interior
        p.colour[b + 2] = Mix(plain, p.colour[b + 1], 0.5);
        p.colour[b + 3] = Mix(plain, p.colour[b + 0], 0.5);
        p.colour[b + 5] = Mix(plain, p.colour[b + 6], 0.5);
    }
    // The fixed ramps fill 184..219 and the cube fills 220..255.
    Ramp3(p, 184, 8, {15, 35, 80}, {40, 85, 150}, {120, 175, 220}, 4);  // sea texture
    Ramp3(p, 192, 8, {40, 70, 25}, {95, 140, 60}, {170, 200, 110}, 4);  // grass texture
    Ramp3(p, 200, 8, {60, 10, 10}, {170, 50, 40}, {240, 150, 120}, 4);  // roofs
    Ramp3(p, 208, 12, {50, 45, 40}, {140, 130, 115}, {245, 240, 230}, 6); // castle stone
    Cube(p, 220, 3, 3, 4, 255);
    return p;
}

// Does not call Base. Six 18-shade team ramps fill entries 0..107, and the remaining entries keep
// whatever Palette starts with.
Palette MakeUnits()
{
    Palette p;
    p.name = "BattleUnits";
    for (int c = 0; c < 6; ++c)
        TeamRamp(p, 18 * c, c);
    return p;
}

std::vector<Palette> Build()
{
    // Order matters: the default palette comes first, because PaletteNamed falls back to it and
    // TitlePalette derives from it. Each palette's position is also its line in the palette list.
    std::vector<Palette> family{MakeDefault(), MakeMap(), MakeUnits()};
    for (const auto& f : kFields)
        family.push_back(MakeField(f));
    family.push_back(TitlePalette(family.front()));
    return family;
}

std::string PaletteText(const Palette& p)
{
    // One comment line, then one "r g b" line per entry, in index order.
    std::string s = "# Written by tarnvale-artgen; see content/README, \"Palettes\".\n";
    for (const Rgb& c : p.colour)
        s += std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b) + "\n";
    return s;
}

} // namespace

Rgb FlagColour(int c)
{
    static const Rgb flags[7] = {{200, 40, 40},  {50, 80, 210},  {40, 160, 60}, {225, 195, 40},
                                 {150, 60, 180}, {235, 125, 30}, {165, 155, 125}};
    // An out-of-range c is clamped to the nearest end: -1 gives colour 0 and 9 gives colour 6.
    return flags[std::clamp(c, 0, 6)];
}

const std::vector<Palette>& Family()
{
    // A function-local static, so the family is built once, on first use. The references
    // PaletteNamed returns stay valid for the whole run.
    static const std::vector<Palette> family = Build();
    return family;
}

const Palette& PaletteNamed(const std::string& name)
{
    for (const Palette& p : Family())
        if (p.name == name)
            return p;
    // An unknown name falls back to the default palette without any error.
    return Family().front();
}

bool ReadsOn(int face, int text)
{
    // Contrast of relative luminances (linear light), as for small text on screens.
    auto linear = [](uint8_t v) {
        const double c = v / 255.0;
        // The standard sRGB transfer curve. Luminance and the 4.5 threshold below follow the usual
        // screen-text contrast rule: black on white gives (1 + 0.05) / (0 + 0.05) = 21.
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    auto luminance = [&](const Rgb& c) { return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b); };
    // Contrast is always measured in the default palette, so face and text are meant as indices
    // whose colour is the same in every palette.
    const Palette& pal = PaletteNamed("default");
    const double a = luminance(pal.colour[face]), b = luminance(pal.colour[text]);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05) >= 4.5;
}

Entries Range(int first, int last)
{
    // Marks every index from first to last, both ends included.
    Entries e;
    for (int i = first; i <= last; ++i)
        e.set(size_t(i));
    return e;
}

Entries BaseEntries() { return Range(kBaseFirst, kBaseLast); }
// The sets combine with |, so each screen's entries include the base range.
Entries MapArtEntries() { return BaseEntries() | Range(kMapArtFirst, 255); }
Entries FieldEntries() { return BaseEntries() | Range(kFieldFirst, kFieldLast); }
Entries UnitEntries() { return BaseEntries() | Range(kTeamFirst, kTeamLast); }

void MakePalettes(Output& out, Sheets* sheets)
{
    std::string list = "# Palettes that images select by their palette index: line 1 is index 0.\n";
    for (const Palette& p : Family()) {
        // Each palette file is written before its name is added to the list, so the list's line
        // order matches Family and the palette indices.
        out.Text("base/Palettes/" + p.name + ".pal.txt", PaletteText(p));
        list += p.name + "\n";
    }
    out.Text("base/Palettes/pallist.plt.txt", list);
    if (!sheets)
        return;
    // Every palette as a 16 x 16 grid of swatches, one palette a column, the base range
    // framed: it must look the same in each.
    const int cell = 10, gap = 12;
    const int n = int(Family().size());
    Sheet sheet(n * (16 * cell + gap) + gap, 16 * cell + 2 * gap, {48, 48, 48});
    for (int k = 0; k < n; ++k) {
        int ox = gap + k * (16 * cell + gap), oy = gap;
        for (int i = 0; i < 256; ++i) {
            int x = ox + (i % 16) * cell, y = oy + (i / 16) * cell;
            sheet.Box(x, y, x + cell - 2, y + cell - 2, Family()[size_t(k)].colour[i]);
        }
        // A white rule between swatch rows 7 and 8, that is between entries 127 and 128, separates
        // the top half that should match across columns.
        sheet.Box(ox - 2, oy + 8 * cell - 1, ox + 16 * cell, oy + 8 * cell, {255, 255, 255});
    }
    sheets->emplace("palettes", sheet);
}

} // namespace ArtGen
