// The new-game window's button faces: the mission list's arrows (the code page has no arrow
// glyph), the author's quill and the description's pages.

#include "tools/artgen/ArtGen.h"

namespace ArtGen {
namespace {

constexpr int kInk = kGrey + 1;

// A solid triangle pointing up or down, 14 by 12, with a dark rim.
Pic ArrowFace(bool up)
{
    Pic p(14, 12, -1);
    for (int row = 0; row < 8; ++row) {
        const int y = up ? 2 + row : 9 - row;
        p.Line(6 - row * 6 / 7, y, 7 + row * 6 / 7, y, kGold + 5);
    }
    p.Outline(kInk);
    return p;
}

Pic QuillFace()
{
    Pic p(14, 14, -1);
    p.Poly({{12.5, 0.5}, {9.0, 1.5}, {4.0, 7.0}, {3.0, 10.0}, {6.0, 9.0}, {11.0, 4.0}}, kSand + 7);
    p.Line(11, 2, 3, 11, kWood + 2);
    p.Line(3, 11, 1, 13, kInk);
    p.Outline(kInk);
    return p;
}

Pic PagesFace()
{
    Pic p(14, 14, -1);
    p.Rect(4, 0, 13, 10, kSand + 5);
    p.Frame(4, 0, 13, 10, kInk);
    p.Rect(1, 3, 10, 13, kSand + 7);
    p.Frame(1, 3, 10, 13, kInk);
    for (int y = 6; y <= 11; y += 2)
        p.Line(3, y, 8, y, kGrey + 8);
    return p;
}

} // namespace

void MakeFrontEndArt(Output& out, Sheets*)
{
    const Look keep{"keep", BaseEntries(), 0, 0};
    out.Image("base/Images/Btn/ListUp", ArrowFace(true), keep);
    out.Image("base/Images/Btn/ListDown", ArrowFace(false), keep);
    out.Image("base/Images/Btn/Author", QuillFace(), keep);
    out.Image("base/Images/Btn/Pages", PagesFace(), keep);
}

} // namespace ArtGen
