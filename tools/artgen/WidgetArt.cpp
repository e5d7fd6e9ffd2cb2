// Widget pictures: the check box's two states and the resource icons (one piece and a pile of
// each of gold, metal and stone). Base range only, kept palette; dark outlines around light
// faces, and every face must let the widgets' text colours 4, 6, 8 and 12 read on it.

#include <cmath>
#include <string>

#include "tools/artgen/ArtGen.h"

namespace ArtGen {

namespace {

constexpr int kOutline = kGrey + 2;      // near black
constexpr int kBoxFace = kGrey + 14;     // light grey
constexpr int kBoxShade = kGrey + 10;
constexpr int kTick = kGrey + 1;

// A face the captions' colours read on: a clear difference in brightness from each.
void CheckFace(Output& out, const std::string& name, int face)
{
    for (int text : {4, 6, 8, 12})
        if (!ReadsOn(face, text))
            out.Fail(name + ": text colour " + std::to_string(text) + " does not read on face colour " +
                     std::to_string(face));
}

// The box and a clear margin on its right: the caption follows the picture directly.
Pic CheckBox(bool checked)
{
    Pic p(16, 12, -1);
    p.Rect(0, 0, 11, 11, kOutline);
    p.Rect(1, 1, 10, 10, kBoxFace);
    p.Line(1, 1, 10, 1, kBoxShade); // a sunken top and left edge
    p.Line(1, 1, 1, 10, kBoxShade);
    if (checked) {
        p.Line(3, 6, 5, 8, kTick);
        p.Line(3, 5, 5, 7, kTick);
        p.Line(5, 8, 9, 3, kTick);
        p.Line(5, 7, 9, 2, kTick);
    }
    return p;
}

// One coin: a gold disc with a darker rim and a light glint.
void Coin(Pic& p, double cx, double cy)
{
    p.Ellipse(cx, cy, 4.5, 4.5, kGold + 3);
    p.Ellipse(cx, cy, 3.5, 3.5, kGold + 6);
    p.Ellipse(cx - 1, cy - 1, 1.2, 1.2, kGold + 7);
}

// One ingot: a steel trapezoid with a light top.
void Ingot(Pic& p, int x, int y)
{
    p.Poly({{x + 2.0, y + 0.0}, {x + 9.0, y + 0.0}, {x + 11.0, y + 5.0}, {x + 0.0, y + 5.0}}, kSteel + 4);
    p.Rect(x + 2, y + 1, x + 8, y + 2, kSteel + 7);
}

// One stone block: grey with a lit face and a crack.
void Block(Pic& p, int x, int y)
{
    p.Rect(x, y, x + 7, y + 5, kStone + 4);
    p.Rect(x + 1, y + 1, x + 6, y + 3, kStone + 7);
    p.Line(x + 4, y + 1, x + 5, y + 4, kStone + 3);
}

Pic Resource(const std::string& kind, bool pile)
{
    Pic p(14, 14, -1);
    if (kind == "gold") {
        if (pile) {
            Coin(p, 4.5, 8.5);
            Coin(p, 9.5, 8.5);
            Coin(p, 7, 4.5);
        } else {
            Coin(p, 6.5, 6.5);
        }
    } else if (kind == "metl") {
        if (pile) {
            Ingot(p, 1, 8);
            Ingot(p, 2, 3);
        } else {
            Ingot(p, 1, 5);
        }
    } else {
        if (pile) {
            Block(p, 0, 7);
            Block(p, 6, 7);
            Block(p, 3, 2);
        } else {
            Block(p, 3, 4);
        }
    }
    p.Outline(kOutline);
    return p;
}

// The face colour each icon's caption side is judged by.
int ResourceFace(const std::string& kind) { return kind == "gold" ? kGold + 6 : kind == "metl" ? kSteel + 7 : kStone + 7; }

} // namespace

void MakeWidgetArt(Output& out, Sheets* sheets)
{
    const Look look{"keep", BaseEntries(), 0, 0};
    CheckFace(out, "Skin/CheckBox", kBoxFace);
    out.Image("base/Skin/CheckBox/checked", CheckBox(true), look);
    out.Image("base/Skin/CheckBox/unchecked", CheckBox(false), look);
    for (const std::string kind : {"gold", "metl", "ston"}) {
        CheckFace(out, "Images/Icons/" + kind, ResourceFace(kind));
        out.Image("base/Images/Icons/" + kind, Resource(kind, false), look);
        out.Image("base/Images/Icons/" + kind + "s", Resource(kind, true), look);
    }
    if (!sheets)
        return;
    Sheet sheet(8 + 8 * 20, 28, {200, 200, 200}, 4);
    const Palette& pal = PaletteNamed("default");
    int x = 8;
    for (const Pic& pic : {CheckBox(false), CheckBox(true), Resource("gold", false), Resource("gold", true),
                           Resource("metl", false), Resource("metl", true), Resource("ston", false),
                           Resource("ston", true)}) {
        sheet.Put(pic, x, 8, pal);
        x += 20;
    }
    sheets->emplace("widgets", sheet);
}

} // namespace ArtGen
