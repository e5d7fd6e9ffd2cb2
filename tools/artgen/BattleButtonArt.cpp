// Faces of the battle screen's command bar ("/Images/Btn/Btl..."): the menu opener, split,
// join, start, automatic play, bridge, guard, squad information and the three attack modes
// of the turn button. 16 x 16 line pictures on a transparent ground, base range only, kept
// palette, so they read over the button skin in every battle palette.

#include <string>

#include "tools/artgen/ArtGen.h"

namespace ArtGen {

namespace {

constexpr int kInk = kGrey + 1;
constexpr int kSteelLight = kSteel + 6;
constexpr int kWoodMid = kWood + 4;
constexpr int kGoldMid = kGold + 5;
constexpr int kRed = kFlags + 0;

Pic Menu()
{
    Pic p(16, 16);
    // Three menu bars: each is a two-row ink band from row to row + 1 with a lighter line at row +
    // 2, so the stripes cover rows 3–5, 7–9 and 11–13.
    for (int row : {3, 7, 11}) {
        p.Rect(2, row, 13, row + 1, kInk);
        p.Rect(2, row + 2, 13, row + 2, kSteel + 3);
    }
    return p;
}

Pic Split()
{
    Pic p(16, 16);
    // A red core at the centre with four thick strokes running out from just beside it toward the
    // corners.
    p.Ellipse(7.5, 7.5, 2.5, 2.5, kRed);
    Thick(p, 5, 7, 2, 3, kInk);
    Thick(p, 9, 7, 12, 3, kInk);
    Thick(p, 5, 9, 2, 13, kInk);
    Thick(p, 9, 9, 12, 13, kInk);
    return p;
}

Pic Join()
{
    Pic p(16, 16);
    p.Rect(1, 7, 5, 8, kInk);
    // The left bar ends at x 5 with its head at 6, and the right bar starts at x 10 with its head
    // at 9, so both arrows meet the red upright at columns 7–8 from opposite sides.
    ArrowHead(p, 6, 7, 1, kInk);
    p.Rect(10, 7, 14, 8, kInk);
    ArrowHead(p, 9, 8, -1, kInk);
    p.Rect(7, 3, 8, 12, kRed);
    return p;
}

Pic Start()
{
    Pic p(16, 16);
    p.Rect(3, 1, 4, 14, kWoodMid);
    p.Poly({{5, 2}, {14, 5}, {5, 9}}, kRed);
    p.Rect(1, 14, 7, 15, kInk);
    return p;
}

Pic Auto()
{
    Pic p(16, 16);
    // A gear: a ring with eight teeth around a hub.
    p.Ellipse(7.5, 7.5, 6.5, 6.5, kInk);
    p.Ellipse(7.5, 7.5, 5, 5, kSteelLight);
    p.Ellipse(7.5, 7.5, 2, 2, kInk);
    for (int x : {0, 15})
        p.Rect(x, 7, x, 8, kInk);
    for (int y : {0, 15})
        p.Rect(7, y, 8, y, kInk);
    return p;
}

Pic Bridge()
{
    Pic p(16, 16);
    // The deck fills rows 6–8, with plank marks at x 1, 4, 7, 10 and 13; the water band sits below
    // it on rows 10–13.
    p.Rect(0, 6, 15, 8, kWoodMid);
    for (int x = 1; x < 16; x += 3)
        p.Set(x, 7, kWood + 1);
    p.Line(0, 6, 15, 6, kInk);
    p.Line(1, 5, 4, 1, kInk);
    p.Line(14, 5, 11, 1, kInk);
    p.Rect(0, 10, 15, 13, kSea + 4);
    return p;
}

Pic Guard()
{
    Pic p(16, 16);
    // The shield's point is at (7.5, 14.5); the edges are drawn as separate lines over the fill,
    // and a red cross goes on top.
    p.Poly({{2, 1}, {13, 1}, {13, 8}, {7.5, 14.5}, {2, 8}}, kSteel + 4);
    p.Frame(2, 1, 13, 1, kInk);
    p.Line(2, 1, 2, 8, kInk);
    p.Line(13, 1, 13, 8, kInk);
    p.Line(2, 8, 7, 14, kInk);
    p.Line(13, 8, 8, 14, kInk);
    p.Rect(7, 3, 8, 11, kRed);
    p.Rect(4, 5, 11, 6, kRed);
    return p;
}

Pic Info()
{
    Pic p(16, 16);
    p.Ellipse(7.5, 7.5, 7, 7, kSea + 3);
    p.Rect(7, 3, 8, 4, kWhite);
    p.Rect(7, 6, 8, 12, kWhite);
    p.Rect(6, 12, 9, 12, kWhite);
    return p;
}

Pic Melee()
{
    Pic p(16, 16);
    Thick(p, 3, 12, 12, 3, kSteelLight);
    p.Line(2, 9, 6, 13, kGoldMid);
    p.Rect(1, 13, 2, 14, kWoodMid);
    p.Set(13, 2, kWhite);
    return p;
}

Pic Ranged()
{
    Pic p(16, 16);
    // A bow limb with x = 3 + (y − 8)² / 12: at y 8 it is x 3, at y 1 it is x 7, at y 14 it is x
    // 6. The string runs at x 4 and the arrow along row 8.
    for (int y = 1; y <= 14; ++y) {
        const int d = (y - 8) * (y - 8);
        p.Set(3 + d / 12, y, kWoodMid);
    }
    p.Line(4, 1, 4, 14, kGrey + 12);
    p.Line(4, 8, 14, 8, kInk);
    ArrowHead(p, 15, 8, 1, kSteel + 2);
    return p;
}

Pic Move()
{
    Pic p(16, 16);
    p.Rect(1, 7, 10, 8, kGrass + 2);
    // Two heads on rows 7 and 8 give the head the same two-row height as the shaft.
    ArrowHead(p, 14, 7, 1, kGrass + 2);
    ArrowHead(p, 14, 8, 1, kGrass + 2);
    for (int x : {2, 6})
        p.Rect(x, 11, x + 2, 13, kLeather + 4);
    return p;
}

} // namespace

void MakeBattleButtonArt(Output& out, Sheets* sheets)
{
    const Look look{"keep", BaseEntries(), 0, 0};
    // The order of this array also sets the left-to-right order on the contact sheet.
    const std::pair<const char*, Pic> faces[] = {
        {"BtlMenu", Menu()},   {"BtlSplit", Split()}, {"BtlJoin", Join()},     {"BtlStart", Start()},
        {"BtlAuto", Auto()},   {"BtlBridge", Bridge()}, {"BtlGuard", Guard()}, {"BtlInfo", Info()},
        {"BtlAtk", Melee()},   {"BtlAtkRng", Ranged()}, {"BtlMove", Move()},
    };
    for (const auto& [name, pic] : faces)
        out.Image(std::string("base/Images/Btn/") + name, pic, look);
    if (!sheets)
        return;
    // Eleven 16-pixel faces at x 2, 19, …, 172 end at pixel 188, which is inside the 192-wide
    // sheet.
    Sheet sheet(16 * 12, 20, {200, 200, 200}, 4);
    int x = 2;
    for (const auto& face : faces) {
        sheet.Put(face.second, x, 2, PaletteNamed("default"));
        x += 17;
    }
    // main writes the sheet as battle_buttons.png in the sheets folder.
    sheets->emplace("battle_buttons", sheet);
}

} // namespace ArtGen
