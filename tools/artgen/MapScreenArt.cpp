// Pictures of the map screen's panels: the faces of the action buttons ("/Images/Btn/" Move,
// Attack, Transfer, Scout, Decease, FullTransfer, Robbery; CastleOps comes with the castle
// art), the faces of the panel buttons (recruit, end of turn, domain, return, the province
// and campaign army switches, the market), the panel icons (menu, move points, separator,
// relations and its arrow, fame) and the panels' frame skin "MapPanel": a thin wooden border
// around parchment, so that the map keeps the room. Base range only, kept palette.

#include <algorithm>
#include <string>
#include <vector>

#include "tools/artgen/ArtGen.h"

namespace ArtGen {

namespace {

constexpr int kInk = kGrey + 1;
constexpr int kOutline = kGrey + 2;
constexpr int kRed = kFlags + 0;
constexpr int kParchment = kSand + 6;
constexpr int kParchmentDark = kSand + 5;
constexpr int kPanelTextColour = 8; // the panels' rich texts and value lists

// A horizontal arrow on row y from x0 to the tip x1.
void Arrow(Pic& p, int x0, int x1, int y, int v)
{
    const int dx = x1 > x0 ? 1 : -1;
    p.Rect(std::min(x0, x1 - dx * 3), y, std::max(x0, x1 - dx * 3), y + 1, v);
    ArrowHead(p, x1, y, dx, v);
    ArrowHead(p, x1, y + 1, dx, v);
}

// A small standing soldier: helmet, body in a colour, legs.
void Soldier(Pic& p, int x, int y, int body)
{
    p.Rect(x + 1, y, x + 3, y, kSteel + 3);
    p.Rect(x + 1, y + 1, x + 3, y + 2, kSkin + 5);
    p.Rect(x, y + 3, x + 4, y + 6, body);
    p.Set(x + 2, y + 1, kInk);
    p.Rect(x + 1, y + 7, x + 1, y + 9, kInk);
    p.Rect(x + 3, y + 7, x + 3, y + 9, kInk);
}

// A tower with battlements, its door dark.
void Tower(Pic& p, int x0, int y0, int x1, int y1)
{
    p.Rect(x0, y0 + 2, x1, y1, kStone + 5);
    for (int x = x0; x <= x1; x += 2)
        p.Rect(x, y0, x, y0 + 1, kStone + 5);
    p.Frame(x0, y0 + 2, x1, y1, kInk);
    p.Rect((x0 + x1) / 2, y1 - 3, (x0 + x1) / 2 + 1, y1 - 1, kInk);
}

// ---- Action faces ------------------------------------------------------------------------

Pic Move()
{
    Pic p(16, 16);
    p.Rect(2, 3, 2, 14, kWood + 3); // a banner carried to the right
    p.Poly({{3, 3}, {9, 5}, {3, 8}}, kRed);
    Arrow(p, 5, 15, 11, kGrass + 2);
    return p;
}

Pic Attack()
{
    // Two crossed swords, outlined: pale steel alone would read as a disabled face.
    Pic p(16, 16);
    Thick(p, 2, 13, 12, 3, kSteel + 5);
    Thick(p, 13, 13, 3, 3, kSteel + 3);
    p.Line(2, 10, 5, 13, kGold + 4);
    p.Line(11, 13, 14, 10, kGold + 4);
    p.Rect(1, 14, 2, 15, kWood + 3);
    p.Rect(14, 14, 15, 15, kWood + 3);
    p.Outline(kOutline);
    return p;
}

Pic Transfer()
{
    Pic p(16, 16);
    Arrow(p, 1, 14, 4, kSea + 3);
    Arrow(p, 14, 1, 10, kGrass + 2);
    return p;
}

Pic Scout()
{
    Pic p(16, 16);
    p.Ellipse(7.5, 8, 7.2, 4.2, kInk); // an eye
    p.Ellipse(7.5, 8, 6, 3, kWhite);
    p.Ellipse(7.5, 8, 2.6, 2.6, kSea + 3);
    p.Ellipse(7.5, 8, 1.1, 1.1, kInk);
    return p;
}

Pic Decease()
{
    Pic p(16, 16);
    Thick(p, 4, 11, 13, 2, kSteel + 6); // a dagger pointing up and right
    p.Line(2, 8, 7, 13, kGold + 5);
    Thick(p, 1, 14, 3, 12, kLeather + 3);
    p.Ellipse(12, 12, 1.6, 2.2, kRed);
    p.Set(12, 9, kRed);
    return p;
}

Pic FullTransfer()
{
    Pic p(16, 16);
    Tower(p, 9, 2, 15, 15);
    Arrow(p, 0, 8, 5, kGrass + 2);
    Arrow(p, 0, 8, 10, kGrass + 2);
    return p;
}

Pic Robbery()
{
    Pic p(16, 16);
    p.Ellipse(8, 10, 6, 5, kLeather + 4); // a bag of gold
    p.Poly({{5, 5}, {8, 2}, {11, 5}}, kLeather + 4);
    p.Line(5, 5, 11, 5, kLeather + 1);
    p.Ellipse(8, 10, 2.2, 2.2, kGold + 6);
    p.Set(7, 9, kGold + 7);
    p.Outline(kOutline);
    return p;
}

// ---- Panel button faces ------------------------------------------------------------------

Pic Recruit()
{
    Pic p(16, 16);
    Soldier(p, 1, 4, kSea + 3);
    Soldier(p, 6, 4, kSea + 3);
    p.Rect(13, 2, 13, 8, kGrass + 2); // a plus
    p.Rect(10, 5, 16, 5, kGrass + 2);
    return p;
}

Pic Turn()
{
    Pic p(16, 16);
    p.Rect(3, 1, 12, 1, kWood + 3); // an hourglass
    p.Rect(3, 14, 12, 14, kWood + 3);
    p.Poly({{4, 2}, {11, 2}, {8, 7.5}, {7, 7.5}}, kSea + 6);
    p.Poly({{7, 8.5}, {8, 8.5}, {11, 13}, {4, 13}}, kSea + 6);
    p.Poly({{6, 10.5}, {9, 10.5}, {11, 13}, {4, 13}}, kSand + 4);
    p.Line(4, 2, 7, 7, kInk);
    p.Line(11, 2, 8, 7, kInk);
    p.Line(7, 8, 4, 13, kInk);
    p.Line(8, 8, 11, 13, kInk);
    return p;
}

Pic Domain()
{
    Pic p(16, 16);
    p.Poly({{1, 13}, {1, 6}, {4, 9}, {8, 3}, {12, 9}, {15, 6}, {15, 13}}, kGold + 5); // a crown
    p.Rect(1, 13, 15, 14, kGold + 3);
    p.Set(8, 9, kRed);
    p.Set(4, 11, kSea + 4);
    p.Set(12, 11, kSea + 4);
    p.Outline(kOutline);
    return p;
}

Pic Return()
{
    Pic p(16, 16);
    p.Rect(5, 3, 12, 4, kSea + 3); // a bent arrow back to the left
    p.Rect(12, 3, 13, 11, kSea + 3);
    p.Rect(5, 10, 12, 11, kSea + 3);
    ArrowHead(p, 1, 10, -1, kSea + 3);
    ArrowHead(p, 1, 11, -1, kSea + 3);
    return p;
}

// A market stall under a striped awning: the recruit panel's market button, whose face must fit
// a panel button's height.
Pic Market()
{
    Pic p(16, 16);
    for (int x = 1; x <= 14; ++x)
        p.Rect(x, 2, x, 6, (x - 1) / 2 % 2 == 0 ? kRed : kWhite);
    p.Rect(2, 7, 2, 14, kWood + 3);
    p.Rect(13, 7, 13, 14, kWood + 3);
    p.Rect(2, 10, 13, 11, kWood + 5); // the counter
    p.Ellipse(6, 9, 1.2, 1.2, kGold + 5);
    p.Ellipse(10, 9, 1.2, 1.2, kGrass + 3);
    p.Outline(kOutline);
    return p;
}

Pic ProvArmy()
{
    Pic p(16, 16);
    Tower(p, 0, 2, 7, 15);
    Soldier(p, 10, 5, kStone + 3);
    return p;
}

Pic CampArmy()
{
    Pic p(16, 16);
    p.Rect(3, 1, 3, 14, kWood + 3);
    p.Poly({{4, 1}, {12, 3}, {4, 6}}, kRed);
    Soldier(p, 6, 5, kSea + 3);
    Soldier(p, 11, 5, kSea + 3);
    return p;
}

// ---- Panel icons -------------------------------------------------------------------------

Pic MenuIcon()
{
    Pic p(18, 18);
    p.Rect(2, 1, 15, 16, kParchmentDark); // a rolled-up list
    p.Frame(2, 1, 15, 16, kInk);
    p.Rect(1, 1, 16, 2, kWood + 4);
    p.Rect(1, 15, 16, 16, kWood + 4);
    for (int y : {5, 8, 11})
        p.Rect(4, y, 13, y, kInk);
    p.Outline(kOutline);
    return p;
}

Pic MovePoints()
{
    Pic p(14, 14);
    p.Poly({{3, 0}, {8, 0}, {8, 8}, {13, 10}, {13, 13}, {3, 13}}, kLeather + 4); // a boot
    p.Rect(3, 12, 13, 13, kLeather + 1);
    p.Line(3, 3, 8, 3, kLeather + 2);
    p.Outline(kOutline);
    return p;
}

Pic Separator()
{
    Pic p(120, 3);
    for (int x = 0; x < 120; ++x) {
        const int edge = std::min(x, 119 - x);
        if (edge < 2)
            continue;
        p.Set(x, 0, edge < 8 ? kWood + 5 : kWood + 6);
        p.Set(x, 1, edge < 8 ? kWood + 3 : kWood + 4);
        p.Set(x, 2, kWood + 1);
    }
    return p;
}

Pic Relations()
{
    Pic p(16, 16);
    p.Ellipse(5, 8, 4.5, 4.5, kFlags + 1); // two shields side by side
    p.Ellipse(11, 8, 4.5, 4.5, kFlags + 0);
    p.Rect(4, 7, 12, 9, kSkin + 5);     // and a handshake across them
    p.Outline(kOutline);
    return p;
}

Pic RelArrow()
{
    Pic p(10, 10);
    p.Rect(0, 4, 6, 5, kInk);
    ArrowHead(p, 9, 4, 1, kInk);
    ArrowHead(p, 9, 5, 1, kInk);
    return p;
}

Pic Fame()
{
    Pic p(16, 16);
    // A gold star.
    p.Poly({{8, 0}, {10, 5.5}, {15.5, 5.5}, {11, 9}, {13, 15}, {8, 11.5}, {3, 15}, {5, 9}, {0.5, 5.5}, {6, 5.5}},
           kGold + 5);
    p.Ellipse(8, 7.5, 1.5, 1.5, kGold + 7);
    p.Outline(kOutline);
    return p;
}

} // namespace

void MakeMapScreenArt(Output& out, Sheets* sheets)
{
    const Look look{"keep", BaseEntries(), 0, 0};
    if (!ReadsOn(kParchment, kPanelTextColour))
        out.Fail("Skin/MapPanel client: text colour 8 does not read on it");

    const std::pair<const char*, Pic> faces[] = {
        {"Move", Move()},           {"Attack", Attack()},       {"Transfer", Transfer()}, {"Scout", Scout()},
        {"Decease", Decease()},     {"FullTransfer", FullTransfer()}, {"Robbery", Robbery()},
        {"MapRecruit", Recruit()},  {"MapTurn", Turn()},        {"Domain", Domain()},     {"MapReturn", Return()},
        {"MapProvArmy", ProvArmy()}, {"MapCampArmy", CampArmy()}, {"MapMarket", Market()},
    };
    for (const auto& [name, pic] : faces)
        out.Image(std::string("base/Images/Btn/") + name, pic, look);
    const std::pair<const char*, Pic> icons[] = {
        {"MapMenu", MenuIcon()}, {"MovePoints", MovePoints()}, {"MapLine", Separator()},
        {"Relations", Relations()}, {"RelArrow", RelArrow()},   {"Fame", Fame()},
    };
    for (const auto& [name, pic] : icons)
        out.Image(std::string("base/Images/Icons/") + name, pic, look);

    const std::vector<int> rows = {kOutline, kWood + 5, kWood + 3};
    Nine skin = NineBorder(rows, rows, 8, false);
    skin.client = Grained(8, "mappanel", 9, kParchment, kParchmentDark);
    WriteNine(out, "base/Skin/MapPanel/", "frame_", skin, "", look);

    if (!sheets)
        return;
    Sheet sheet(17 * 14 + 4, 60, {200, 200, 200}, 4);
    const Palette& pal = PaletteNamed("Map");
    int x = 2;
    for (const auto& face : faces) {
        sheet.Put(face.second, x, 2, pal);
        x += 17;
    }
    x = 2;
    for (const auto& icon : icons) {
        if (icon.second.w > 20)
            continue;
        sheet.Put(icon.second, x, 22, pal);
        x += 20;
    }
    sheet.Put(Separator(), 2, 44, pal);
    sheet.Put(skin.ul, 130, 40, pal);
    sheet.Put(skin.u, 133, 40, pal);
    sheet.Put(skin.ur, 141, 40, pal);
    sheet.Put(skin.l, 130, 43, pal);
    sheet.Put(skin.client, 133, 43, pal);
    sheet.Put(skin.r, 141, 43, pal);
    sheet.Put(skin.dl, 130, 51, pal);
    sheet.Put(skin.d, 133, 51, pal);
    sheet.Put(skin.dr, 141, 51, pal);
    sheets->emplace("map_screen", sheet);
}

} // namespace ArtGen
