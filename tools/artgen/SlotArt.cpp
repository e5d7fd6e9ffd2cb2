// The save-slot chooser: the rule under the slot's number, the two faces of its Ok button
// (take a saved game, start a new one), one set per screen size, and the Delete face.

#include <string>

#include "ArtGen.h"

namespace ArtGen {

namespace {

Pic SlotLine(int width)
{
    Pic p(width, 3, -1);
    p.Line(0, 0, width - 1, 0, kWood + 2);
    p.Line(0, 1, width - 1, 1, kGold + 5);
    p.Line(0, 2, width - 1, 2, kWood + 4);
    return p;
}

// A tick: the slot's saved game is taken as it is.
Pic OkFace()
{
    Pic p(14, 14, -1);
    p.Line(2, 7, 5, 10, kGrass + 2);
    p.Line(2, 8, 5, 11, kGrass + 2);
    p.Line(5, 10, 11, 3, kGrass + 2);
    p.Line(5, 11, 11, 4, kGrass + 2);
    p.Outline(kWood + 0);
    return p;
}

// A fresh sheet with a star: a new game goes into the slot.
Pic NewGameFace()
{
    Pic p(14, 14, -1);
    p.Rect(2, 1, 10, 12, kSand + 7);
    p.Frame(2, 1, 10, 12, kWood + 1);
    for (int y = 4; y <= 10; y += 2)
        p.Line(4, y, 8, y, kGrey + 9);
    p.Poly({{11, 0}, {12.2, 2.8}, {14, 3}, {12.6, 4.6}, {13, 7}, {11, 5.6}, {9, 7}, {9.4, 4.6}, {8, 3}, {9.8, 2.8}},
           kGold + 6);
    return p;
}

// A cross over a sheet: the slot's saved game goes.
Pic DeleteFace()
{
    Pic p(14, 14, -1);
    p.Rect(2, 1, 10, 12, kSand + 7);
    p.Frame(2, 1, 10, 12, kWood + 1);
    p.Line(3, 3, 11, 11, kFlags + 0);
    p.Line(4, 3, 12, 11, kFlags + 0);
    p.Line(11, 3, 3, 11, kFlags + 0);
    p.Line(12, 3, 4, 11, kFlags + 0);
    return p;
}

} // namespace

void MakeSlotArt(Output& out, Sheets*)
{
    const Look keep{"keep", BaseEntries(), 0, 0};
    struct Size {
        int w, h, line;
    };
    for (const Size& s : {Size{240, 320, 196}, Size{320, 240, 256}}) {
        const std::string folder = "base/Size" + std::to_string(s.w) + "x" + std::to_string(s.h) + "/";
        out.Image(folder + "Images/Main/SlotLine", SlotLine(s.line), keep);
        // Faces named relative to the root: the button asks for "Ok" and "NewGame".
        out.Image(folder + "Ok", OkFace(), keep);
        out.Image(folder + "NewGame", NewGameFace(), keep);
    }
    out.Image("base/Images/Btn/Delete", DeleteFace(), keep);
}

} // namespace ArtGen
