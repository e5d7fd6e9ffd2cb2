// Pictures of the framework's standard windows: the frame skin "Scroll" of message boxes and
// the help window (a wooden border around parchment, a dark title ribbon), the button skin
// "Btn" (normal, pushed, disabled), the hint bubble "Hint" with its four arrows (hotspots on
// the tips), the help button "BtnHelp" and the faces "Ok" and "Cancel". Base range only, kept
// palette; the generator refuses faces the texts drawn on them would not read on.

#include <algorithm>
#include <string>
#include <vector>

#include "tools/artgen/ArtGen.h"

namespace ArtGen {

namespace {

constexpr int kOutline = kGrey + 2;
constexpr int kParchment = kSand + 6;
constexpr int kParchmentDark = kSand + 5;
constexpr int kRibbon = kWood + 1;
constexpr int kRibbonEdge = kGold + 5;
constexpr int kHintFace = kSand + 7;
constexpr int kHintEdge = kGrey + 5;
constexpr int kButtonFace = kStone + 6;
// Pressed (and toggled-on) buttons light up, so that their captions stay as readable as on
// the plain face.
constexpr int kPushedFace = kGold + 6;
constexpr int kDisabledFace = kGrey + 11;
constexpr int kRichTextColour = 8;  // the rich-text view's default text colour
constexpr int kTitleColour = kWhite; // message boxes and the help window

void CheckContrast(Output& out, const std::string& name, int face, int text)
{
    if (!ReadsOn(face, text))
        out.Fail(name + ": text colour " + std::to_string(text) + " does not read on colour " + std::to_string(face));
}

// A bottom border deeper than the sides: the side profile's outer rows, then a band, then its
// inner rows. The sides' outer columns run down through the band to the bottom edge.
void DeepenBottom(Nine& n, const std::vector<int>& profile, const std::vector<int>& band)
{
    const int t = int(profile.size()), outer = t / 2, b = t + int(band.size());
    std::vector<int> rows(profile.begin(), profile.begin() + outer);
    std::vector<double> depth;
    for (int i = 0; i < outer; ++i)
        depth.push_back(i);
    for (int c : band) {
        rows.push_back(c);
        depth.push_back(outer - 0.5);
    }
    for (int i = outer; i < t; ++i) {
        rows.push_back(profile[size_t(i)]);
        depth.push_back(i);
    }
    const int length = n.d.w;
    n.d = Pic(length, b);
    n.dl = Pic(t, b);
    n.dr = Pic(t, b);
    for (int j = 0; j < b; ++j) { // j: rows up from the bottom edge
        const int y = b - 1 - j;
        for (int x = 0; x < length; ++x)
            n.d.Set(x, y, rows[size_t(j)]);
        for (int i = 0; i < t; ++i) { // i: columns in from the outer edge
            const int colour = depth[size_t(j)] <= i ? rows[size_t(j)] : profile[size_t(i)];
            n.dl.Set(i, y, colour);
            n.dr.Set(t - 1 - i, y, colour);
        }
    }
    n.dl.Clear(0, b - 1);
    n.dr.Clear(t - 1, b - 1);
}

// The title ribbon: 16 high, an outline and a gold line along the top of a dark band; the
// ends cut in a notch. The title font's line is 15 rows and sits one row down, so the band
// runs to the ribbon's bottom edge with no line there for the descenders to cross.
Pic Ribbon(int w, int end) // end: 0 middle, -1 left end, 1 right end
{
    const int h = 16, last = h - 1;
    Pic p(w, h);
    for (int x = 0; x < w; ++x) {
        const int cut = end < 0 ? std::max(0, 3 - x) : end > 0 ? std::max(0, x - (w - 4)) : 0;
        for (int y = cut / 2; y <= last - cut / 2; ++y)
            p.Set(x, y, y == 1 ? kRibbonEdge : kRibbon);
        if (cut == 0)
            p.Set(x, 0, kOutline);
    }
    return p;
}

// A button piece 20 high: outline, a lit top and a shaded bottom (the other way round when
// pushed).
Pic ButtonPiece(int w, int side, int face, bool pushed, bool disabled) // side: -1 left, 0 middle, 1 right
{
    Pic p(w, 20);
    const int light = disabled ? kGrey + 13 : kGrey + 15, shade = disabled ? kGrey + 9 : kStone + 2;
    const int edge = disabled ? kGrey + 7 : kOutline;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < w; ++x) {
            int v = face;
            if (y == 1 || (side < 0 && x == 1))
                v = pushed ? shade : light;
            if (y == 18 || (side > 0 && x == w - 2))
                v = pushed ? light : shade;
            if (y == 0 || y == 19 || (side < 0 && x == 0) || (side > 0 && x == w - 1))
                v = edge;
            p.Set(x, y, v);
        }
    if (side < 0) {
        p.Clear(0, 0);
        p.Clear(0, 19);
    } else if (side > 0) {
        p.Clear(w - 1, 0);
        p.Clear(w - 1, 19);
    }
    return p;
}

Pic OkFace()
{
    Pic p(14, 12);
    p.Line(1, 6, 5, 10, kGrass + 5);
    p.Line(2, 6, 5, 9, kGrass + 5);
    p.Line(5, 10, 12, 1, kGrass + 5);
    p.Line(5, 9, 12, 2, kGrass + 5);
    p.Outline(kOutline);
    return p;
}

Pic CancelFace()
{
    Pic p(12, 12);
    p.Line(2, 2, 9, 9, kFlags + 0);
    p.Line(2, 3, 8, 9, kFlags + 0);
    p.Line(9, 2, 2, 9, kFlags + 0);
    p.Line(9, 3, 3, 9, kFlags + 0);
    p.Outline(kOutline);
    return p;
}

// The hint arrow pointing up and left from the bubble: its tip at (0, 0).
Pic Arrow()
{
    Pic p(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x <= y; ++x)
            p.Set(x, y, x == 0 || x == y ? kHintEdge : kHintFace);
    return p;
}

Pic FlippedVertically(const Pic& src)
{
    Pic p(src.w, src.h);
    for (int y = 0; y < src.h; ++y)
        for (int x = 0; x < src.w; ++x)
            if (src.Get(x, y) >= 0)
                p.Set(x, src.h - 1 - y, src.Get(x, y));
    return p;
}

// A round button with a question mark.
Pic HelpButton(bool pushed)
{
    Pic p(14, 14);
    p.Ellipse(6.5, 6.5, 6.6, 6.6, kOutline);
    p.Ellipse(6.5, 6.5, 5.6, 5.6, pushed ? kSea + 2 : kSea + 4);
    const int mark = kWhite;
    p.Line(5, 4, 6, 3, mark);
    p.Line(7, 3, 8, 4, mark);
    p.Line(8, 5, 7, 6, mark);
    p.Line(6, 7, 6, 8, mark);
    p.Set(6, 10, mark);
    return p;
}

} // namespace

void MakeFrameArt(Output& out, Sheets* sheets)
{
    const Look look{"keep", BaseEntries(), 0, 0};
    CheckContrast(out, "Skin/Scroll client", kParchment, kRichTextColour);
    CheckContrast(out, "Skin/Scroll title", kRibbon, kTitleColour);
    CheckContrast(out, "Skin/Hint client", kHintFace, kRichTextColour);

    const std::vector<int> scrollRows = {kOutline, kWood + 4, kWood + 6, kWood + 5, kWood + 3, kParchmentDark};
    Nine scroll = NineBorder(scrollRows, scrollRows, 8, true);
    scroll.client = Grained(8, "client", 7, kParchment, kParchmentDark);
    // Deep enough at the bottom for the buttons that question boxes set into it.
    DeepenBottom(scroll, scrollRows, {kWood + 5, kWood + 6, kWood + 6, kWood + 5});
    WriteNine(out, "base/Skin/Scroll/", "frame_", scroll, "", look);
    out.Image("base/Skin/Scroll/title_l", Ribbon(8, -1), look);
    out.Image("base/Skin/Scroll/title_c", Ribbon(8, 0), look);
    out.Image("base/Skin/Scroll/title_r", Ribbon(8, 1), look);

    const std::vector<int> hintRows = {kHintEdge, kHintFace, kHintFace};
    Nine hint = NineBorder(hintRows, hintRows, 8, true);
    hint.client = Pic(8, 8, kHintFace);
    WriteNine(out, "base/Skin/Hint/", "frame_", hint, "", look);
    const Pic up = Arrow();
    out.Image("base/Skin/Hint/arrow_ul", up, look);
    out.Image("base/Skin/Hint/arrow_ur", up.Mirrored(), {"keep", BaseEntries(), up.w - 1, 0});
    out.Image("base/Skin/Hint/arrow_dl", FlippedVertically(up), {"keep", BaseEntries(), 0, up.h - 1});
    out.Image("base/Skin/Hint/arrow_dr", FlippedVertically(up.Mirrored()), {"keep", BaseEntries(), up.w - 1, up.h - 1});

    struct State {
        const char* suffix;
        int face;
        bool pushed, disabled;
    };
    for (const State& s : {State{"", kButtonFace, false, false}, State{"_push", kPushedFace, true, false},
                           State{"_dis", kDisabledFace, false, true}}) {
        out.Image(std::string("base/Skin/Btn/btn_l") + s.suffix, ButtonPiece(4, -1, s.face, s.pushed, s.disabled), look);
        out.Image(std::string("base/Skin/Btn/btn_c") + s.suffix, ButtonPiece(4, 0, s.face, s.pushed, s.disabled), look);
        out.Image(std::string("base/Skin/Btn/btn_r") + s.suffix, ButtonPiece(4, 1, s.face, s.pushed, s.disabled), look);
    }
    out.Image("base/Skin/BtnHelp/btn_l", HelpButton(false), look);
    out.Image("base/Skin/BtnHelp/btn_l_push", HelpButton(true), look);
    out.Image("base/Images/Btn/Ok", OkFace(), look);
    out.Image("base/Images/Btn/Cancel", CancelFace(), look);

    if (!sheets)
        return;
    Sheet sheet(120, 60, {200, 200, 200}, 4);
    const Palette& pal = PaletteNamed("default");
    sheet.Put(scroll.ul, 4, 4, pal);
    sheet.Put(scroll.u, 10, 4, pal);
    sheet.Put(scroll.ur, 18, 4, pal);
    sheet.Put(scroll.l, 4, 10, pal);
    sheet.Put(scroll.client, 10, 10, pal);
    sheet.Put(scroll.r, 18, 10, pal);
    sheet.Put(Ribbon(8, -1), 30, 4, pal);
    sheet.Put(Ribbon(8, 0), 38, 4, pal);
    sheet.Put(Ribbon(8, 1), 46, 4, pal);
    int x = 60;
    for (const Pic& pic : {ButtonPiece(4, -1, kButtonFace, false, false), ButtonPiece(4, 0, kButtonFace, false, false),
                           ButtonPiece(4, 1, kButtonFace, false, false)}) {
        sheet.Put(pic, x, 4, pal);
        x += 4;
    }
    sheet.Put(OkFace(), 60, 30, pal);
    sheet.Put(CancelFace(), 78, 30, pal);
    sheet.Put(HelpButton(false), 94, 30, pal);
    sheet.Put(up, 30, 30, pal);
    sheets->emplace("frames", sheet);
}

} // namespace ArtGen
