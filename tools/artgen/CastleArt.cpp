// Castle and unit-panel pictures: the castle view's row pictures under "/Images/Icons/" (the
// castle's kind, catapults, walls, buildings; a transparent column at each side), their large
// forms ("...Big") and the castle window's button pictures under "/Images/Btn/", the faces of
// its complete, fast-repair and demolish buttons, the button skins "CastleBtn" (an upgrade on
// offer) and "CastleBtnDis" (not affordable), the four unit value icons and the units' large
// pictures "UnitInfo". Base range only, kept palette: the castle window opens over the map.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/artgen/ArtGen.h"

namespace ArtGen {

namespace {

constexpr int kOutline = kGrey + 2;

// Drawing on a design grid that is scaled to the picture: the small icon is drawn at scale
// 1, the button and large forms at 2 and 2.5, so all three show the same thing.
struct Pen {
    Pic& p;
    double k;
    int X(double x) const { return int(std::floor(x * k)); }
    int Y(double y) const { return int(std::floor(y * k)); }
    // Cells x0..x1, y0..y1 of the grid, inclusive.
    void Rect(double x0, double y0, double x1, double y1, int v) const
    {
        p.Rect(X(x0), Y(y0), X(x1 + 1) - 1, Y(y1 + 1) - 1, v);
    }
    void Disc(double cx, double cy, double rx, double ry, int v) const { p.Ellipse(cx * k, cy * k, rx * k, ry * k, v); }
    void Poly(std::vector<std::pair<double, double>> pts, int v) const
    {
        for (auto& q : pts)
            q = {q.first * k, q.second * k};
        p.Poly(pts, v);
    }
    // A line one grid cell thick.
    void Line(double x0, double y0, double x1, double y1, int v) const
    {
        const int steps = int(std::ceil(std::max(std::abs(x1 - x0), std::abs(y1 - y0)) * k)) + 1;
        for (int i = 0; i <= steps; ++i) {
            const double t = double(i) / steps;
            Rect(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, v);
        }
    }
};

// A stone tower x0..x1 wide from `top` down to `bottom`, with merlons on top.
void Tower(const Pen& d, double x0, double x1, double top, double bottom)
{
    d.Rect(x0, top + 1, x1, bottom, kStone + 5);
    d.Rect(x0, top + 1, x0, bottom, kStone + 6);
    d.Rect(x1, top + 1, x1, bottom, kStone + 3);
    for (double x = x0; x <= x1; x += 2)
        d.Rect(x, top, x, top, kStone + 5);
}

// The castle's kind: a keep between two towers; the moat a band of water at its foot, the
// capital a gold banner on the keep; the operations picture a keep in scaffolding.
void CastleKind(const Pen& d, double w, double h, bool moat, bool capital, bool ops)
{
    const double foot = moat ? h - 4 : h - 1;
    Tower(d, 1, 4, 3, foot);
    Tower(d, w - 5, w - 2, 3, foot);
    Tower(d, 5, w - 6, 5, foot);
    d.Rect(w / 2 - 1.5, foot - 3, w / 2 + 0.5, foot, kWood + 1); // the gate
    if (capital) {
        d.Line(w / 2 - 0.5, 0, w / 2 - 0.5, 5, kWood + 2);
        d.Rect(w / 2 + 0.5, 0, w / 2 + 3.5, 2, kGold + 6);
    }
    if (moat) {
        d.Rect(0, h - 3, w - 1, h - 1, kSea + 4);
        d.Rect(1, h - 2, 3, h - 2, kSea + 6);
        d.Rect(w - 6, h - 2, w - 4, h - 2, kSea + 6);
    }
    if (ops) {
        for (double x : {2.0, w / 2 - 0.5, w - 3})
            d.Line(x, 2, x, foot, kWood + 4);
        d.Line(1, 6, w - 2, 6, kWood + 5);
        d.Line(1, foot - 4, w - 2, foot - 4, kWood + 5);
    }
}

// A catapult (a wooden frame and arm) with its count as stones beside it: small stones set
// apart, clear of the arm, so that a stack reads as so many stones and not as a digit.
void Catapult(const Pen& d, int count)
{
    d.Rect(1, 12, 12, 13, kWood + 3);
    d.Disc(3, 14, 1.6, 1.6, kWood + 1);
    d.Disc(10, 14, 1.6, 1.6, kWood + 1);
    d.Line(4, 12, 7, 7, kWood + 4);
    d.Line(10, 12, 7, 7, kWood + 4);
    d.Line(2, 4, 11, 10, kWood + 6);
    d.Disc(2.5, 3.5, 1.6, 1.6, kLeather + 3);
    for (int i = 0; i < count; ++i)
        d.Disc(14.5, 14 - i * 3.6, 1.0, 1.0, kStone + 6);
}

// A fortified wall: a thick battlemented stone wall with iron bands.
void FortWall(const Pen& d)
{
    d.Rect(0, 5, 15, 15, kStone + 4);
    for (double x = 0; x < 16; x += 4)
        d.Rect(x, 2, x + 1, 4, kStone + 5);
    for (double y = 7; y < 15; y += 3)
        d.Line(0, y, 15, y, kStone + 2);
    d.Rect(0, 9, 15, 9, kSteel + 5);
    d.Rect(0, 13, 15, 13, kSteel + 5);
}

// A market stall with a striped awning.
void Market(const Pen& d)
{
    d.Rect(2, 8, 13, 15, kWood + 4);
    d.Rect(4, 10, 11, 12, kFoliage + 5);
    for (int i = 0; i < 6; ++i)
        d.Rect(1 + i * 2.4, 3, 1 + i * 2.4 + 1.4, 7, i % 2 ? kSand + 7 : kFlags + 0);
    d.Rect(1, 2, 14, 2, kWood + 2);
}

// A tavern: a frothing mug.
void Tavern(const Pen& d)
{
    d.Rect(3, 5, 10, 15, kWood + 5);
    d.Rect(4, 6, 9, 14, kGold + 4);
    d.Rect(3, 8, 10, 8, kWood + 2);
    d.Rect(3, 12, 10, 12, kWood + 2);
    d.Rect(11, 7, 13, 7, kWood + 5);
    d.Rect(13, 7, 13, 12, kWood + 5);
    d.Rect(11, 12, 13, 12, kWood + 5);
    d.Disc(6.5, 4.5, 4.5, 2.2, kSand + 7);
}

// A bank: a strongbox with coins on it.
void Bank(const Pen& d)
{
    d.Rect(1, 8, 14, 15, kWood + 3);
    d.Rect(1, 8, 14, 9, kSteel + 5);
    d.Rect(6, 11, 9, 13, kGold + 6);
    for (double x : {4.0, 8.0, 11.5})
        d.Disc(x, 5.5, 2.3, 2.3, kGold + 6);
    d.Disc(7, 3, 2.3, 2.3, kGold + 5);
}

// The guard's shield with one bar per level.
void Guard(const Pen& d, int level)
{
    d.Poly({{2, 1}, {14, 1}, {14, 8}, {8, 15.5}, {2, 8}}, kSteel + 5);
    d.Poly({{3, 2}, {13, 2}, {13, 8}, {8, 14}, {3, 8}}, kFlags + 1);
    for (int i = 0; i < level; ++i)
        d.Rect(5, 3.5 + i * 2.4, 10, 4.5 + i * 2.4, kGold + 6);
}

// A mine: a pickaxe over its yield (ingots or stone blocks).
void Mine(const Pen& d, bool metal)
{
    if (metal) {
        d.Poly({{2, 11}, {9, 11}, {10, 15}, {1, 15}}, kSteel + 4);
        d.Poly({{7, 8}, {13, 8}, {14, 12}, {6, 12}}, kSteel + 6);
    } else {
        d.Rect(1, 11, 7, 15, kStone + 5);
        d.Rect(8, 11, 14, 15, kStone + 4);
        d.Rect(4, 7, 10, 10, kStone + 6);
    }
    d.Line(3, 9, 11, 1, kWood + 4);
    d.Poly({{7, 1}, {12, 0}, {15, 4}, {13, 4}, {11, 2}, {8, 2}}, kSteel + 6);
}

struct Named {
    std::string name;
    int w, h; // the small icon's design size
};

// The pictures of the castle view and the castle window, in the view's order.
const std::vector<Named>& CastlePictures()
{
    static const std::vector<Named> list = {
        {"CastleOps", 20, 16},    {"Castle", 20, 16},       {"CastleMoat", 20, 16},  {"Capital", 20, 16},
        {"CapitalMoat", 20, 16},  {"CastleCatap1", 16, 16}, {"CastleCatap2", 16, 16}, {"CastleCatap3", 16, 16},
        {"CastleCatap4", 16, 16}, {"CastleFWall", 16, 16},  {"CastleMarket", 16, 16}, {"CastleTavern", 16, 16},
        {"CastleBank", 16, 16},   {"CastleGuard1", 16, 16}, {"CastleGuard2", 16, 16}, {"CastleGuard3", 16, 16},
        {"CastleGuard4", 16, 16}, {"CaslMtlMine", 16, 16},  {"CaslStnMine", 16, 16}};
    return list;
}

// The picture at scale k, outlined, with `margin` transparent columns at each side.
Pic CastlePicture(const Named& n, double k, int margin = 0)
{
    Pic p(int(std::lround(n.w * k)) + 2 + 2 * margin, int(std::lround(n.h * k)) + 2);
    Pic inner(p.w - 2 - 2 * margin, p.h - 2);
    const Pen d{inner, k};
    const std::string& s = n.name;
    if (s == "CastleOps" || s == "Castle" || s == "CastleMoat" || s == "Capital" || s == "CapitalMoat")
        CastleKind(d, n.w, n.h, s.find("Moat") != std::string::npos, s.rfind("Capital", 0) == 0, s == "CastleOps");
    else if (s.rfind("CastleCatap", 0) == 0)
        Catapult(d, s.back() - '0');
    else if (s == "CastleFWall")
        FortWall(d);
    else if (s == "CastleMarket")
        Market(d);
    else if (s == "CastleTavern")
        Tavern(d);
    else if (s == "CastleBank")
        Bank(d);
    else if (s.rfind("CastleGuard", 0) == 0)
        Guard(d, s.back() - '0');
    else
        Mine(d, s == "CaslMtlMine");
    p.Blit(inner, 1 + margin, 1);
    p.Outline(kOutline);
    return p;
}

// The castle view sets its pictures side by side, each right after the one before: the
// transparent column at each side keeps two outlines apart.
constexpr int kRowMargin = 1;

// Faces of the castle window's text-less buttons, 16 x 16.
Pic CompleteFace() // a hammer over a finished wall
{
    Pic p(16, 16);
    const Pen d{p, 1};
    d.Rect(1, 10, 14, 14, kStone + 5);
    d.Line(1, 12, 14, 12, kStone + 3);
    d.Line(3, 8, 11, 1, kWood + 5);
    d.Rect(9, 0, 14, 3, kSteel + 5);
    p.Outline(kOutline);
    return p;
}

Pic FastRepairFace() // a hammer and a lightning bolt
{
    Pic p(16, 16);
    const Pen d{p, 1};
    d.Line(1, 14, 8, 6, kWood + 5);
    d.Rect(6, 3, 11, 6, kSteel + 5);
    d.Poly({{12, 0}, {15, 0}, {13, 6}, {15, 6}, {10, 15}, {11, 8}, {9, 8}}, kGold + 7);
    p.Outline(kOutline);
    return p;
}

Pic DemolishFace() // a tower falling apart
{
    Pic p(16, 16);
    const Pen d{p, 1};
    d.Rect(2, 6, 8, 15, kStone + 5);
    d.Rect(2, 4, 3, 5, kStone + 5);
    d.Rect(6, 4, 7, 5, kStone + 5);
    d.Rect(11, 11, 13, 13, kStone + 4);
    d.Rect(10, 6, 11, 7, kStone + 4);
    d.Line(5, 6, 4, 10, kGrey + 3);
    d.Line(4, 10, 6, 14, kGrey + 3);
    p.Outline(kOutline);
    return p;
}

// Unit value icons, 14 x 14 like the resource icons.
Pic ValueIcon(const std::string& name)
{
    Pic p(14, 14);
    const Pen d{p, 1};
    if (name == "Melee") { // a sword
        d.Line(2, 11, 11, 2, kSteel + 6);
        d.Line(3, 11, 11, 3, kSteel + 4);
        d.Line(1, 9, 4, 12, kGold + 5);
        d.Rect(1, 12, 2, 13, kWood + 3);
    } else if (name == "Ranged") { // a bow and an arrow
        for (int y = 1; y <= 12; ++y) {
            const double x = 3 + 5 * std::sin((y - 0.5) / 12.5 * 3.14159);
            d.Rect(x, y, x, y, kWood + 5);
        }
        d.Line(3, 1, 3, 12, kGrey + 13);
        d.Line(1, 7, 12, 7, kWood + 3);
        d.Poly({{10, 5}, {13, 7.5}, {10, 10}}, kSteel + 6);
    } else if (name == "HitPoints") { // a heart
        d.Disc(4, 5, 3.2, 3.2, kFlags + 0);
        d.Disc(9, 5, 3.2, 3.2, kFlags + 0);
        d.Poly({{0.9, 6}, {12.1, 6}, {6.5, 12.5}}, kFlags + 0);
        d.Rect(3, 3, 3, 4, kGrey + 15);
    } else { // move speed: a boot with a wing
        d.Rect(4, 1, 8, 9, kLeather + 4);
        d.Rect(4, 9, 12, 12, kLeather + 4);
        d.Rect(4, 12, 12, 12, kLeather + 1);
        d.Poly({{9, 2}, {13, 1}, {12, 4}, {9, 5}}, kGrey + 15);
    }
    p.Outline(kOutline);
    return p;
}

// A nine-piece button frame: corners 4 x 4, edges 8 long, the client 8 x 8.
Nine ButtonFrame(int rim, int light, int shade, int face)
{
    Nine n = NineBorder({kOutline, rim, light, face}, {kOutline, rim, shade, face}, 8, true);
    n.client = Pic(8, 8, face);
    return n;
}

} // namespace

void MakeCastleArt(const Sources& src, Output& out, Sheets* sheets)
{
    const Look look{"keep", BaseEntries(), 0, 0};
    for (const Named& n : CastlePictures()) {
        out.Image("base/Images/Icons/" + n.name, CastlePicture(n, 1, kRowMargin), look);
        out.Image("base/Images/Icons/" + n.name + "Big", CastlePicture(n, 2.5), look);
        // The operations picture goes on the province panel's one-line button, the others on
        // the castle window's tall ones.
        out.Image("base/Images/Btn/" + n.name, CastlePicture(n, n.name == "CastleOps" ? 1 : 2), look);
    }
    out.Image("base/Images/Btn/BtnComplete", CompleteFace(), look);
    out.Image("base/Images/Btn/BtnFastRpr", FastRepairFace(), look);
    out.Image("base/Images/Btn/BtnDemolish", DemolishFace(), look);
    for (const std::string name : {"Melee", "Ranged", "HitPoints", "MoveSpeed"})
        out.Image("base/Images/Icons/" + name, ValueIcon(name), look);

    // On offer: a gold rim on light stone, pushed lit up as the other buttons are, so that the
    // counts on it (colour 8) read in every state; not affordable: a dull grey rim.
    const std::string offer = "base/Skin/CastleBtn/", dull = "base/Skin/CastleBtnDis/";
    const int faces[] = {kStone + 6, kGold + 6, kGrey + 11};
    for (int face : faces)
        if (!ReadsOn(face, 8))
            out.Fail("Skin/CastleBtn: text colour 8 does not read on colour " + std::to_string(face));
    WriteNine(out, offer, "btnfrm_", ButtonFrame(kGold + 4, kGrey + 15, kStone + 2, faces[0]), "", look);
    WriteNine(out, offer, "btnfrm_", ButtonFrame(kGold + 3, kStone + 2, kGrey + 15, faces[1]), "_push", look);
    WriteNine(out, offer, "btnfrm_", ButtonFrame(kGrey + 7, kGrey + 13, kGrey + 9, faces[2]), "_dis", look);
    WriteNine(out, dull, "btnfrm_", ButtonFrame(kGrey + 6, kGrey + 13, kGrey + 8, kGrey + 10), "", look);
    WriteNine(out, dull, "btnfrm_", ButtonFrame(kGrey + 5, kGrey + 8, kGrey + 13, kGrey + 9), "_push", look);
    WriteNine(out, dull, "btnfrm_", ButtonFrame(kGrey + 6, kGrey + 12, kGrey + 9, kGrey + 11), "_dis", look);

    const std::vector<std::string> units = UnitNames(src);
    for (const std::string& unit : units)
        out.Image("base/Objects/Units/" + unit + "/UnitInfo", UnitInfoFigure(unit), look);

    if (!sheets)
        return;
    Sheet sheet(8 + 19 * 56, 224, {200, 200, 200}, 2);
    const Palette& pal = PaletteNamed("Map");
    int x = 8;
    for (const Named& n : CastlePictures()) {
        sheet.Put(CastlePicture(n, 1, kRowMargin), x, 4, pal);
        sheet.Put(CastlePicture(n, 2), x, 24, pal);
        sheet.Put(CastlePicture(n, 2.5), x, 60, pal);
        x += 56;
    }
    x = 8;
    for (const Pic& pic : {CompleteFace(), FastRepairFace(), DemolishFace(), ValueIcon("Melee"), ValueIcon("Ranged"),
                           ValueIcon("HitPoints"), ValueIcon("MoveSpeed")}) {
        sheet.Put(pic, x, 106, pal);
        x += 20;
    }
    x = 8;
    for (const std::string& unit : units) {
        sheet.Put(UnitInfoFigure(unit), x, 130, pal);
        x += 76;
    }
    sheets->emplace("castle", sheet);
}

} // namespace ArtGen
