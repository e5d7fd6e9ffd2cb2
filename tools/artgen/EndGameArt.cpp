// The screens that end a game and the hall of fame: the title landscape with a parchment
// sheet for the statistics (gold-rimmed for a victory, dark red for a defeat, stone for the
// hall of fame), a ribbon for the title, headline ornaments for the four statistics pages,
// the hall of fame's row line, the turn report's separator, and two button faces.

#include <string>

#include "tools/artgen/ArtGen.h"

namespace ArtGen {

namespace {

constexpr int kParchment = kSand + 6;
constexpr int kParchmentDark = kSand + 5;
constexpr int kInk = kGrey + 2;
constexpr int kRibbonHeight = 18;

struct Screen {
    int w, h;
};

// The landscape with a framed parchment sheet from `top` to the bottom, rim in `rim` shades.
Pic Wallpaper(const Screen& s, int top, int rim)
{
    Pic p(s.w, s.h, 0);
    TitleScene(p, s.w, s.h);
    const int x0 = 3, y0 = top, x1 = s.w - 4, y1 = s.h - 4;
    p.Rect(x0, y0, x1, y1, kParchment);
    for (int y = y0 + 3; y <= y1 - 3; y += 7) // faint grain
        for (int x = x0 + 3 + (y % 5); x <= x1 - 3; x += 11)
            p.Set(x, y, kParchmentDark);
    p.Frame(x0, y0, x1, y1, kGrey + 1);
    p.Frame(x0 + 1, y0 + 1, x1 - 1, y1 - 1, rim + 5);
    p.Frame(x0 + 2, y0 + 2, x1 - 2, y1 - 2, rim + 3);
    return p;
}

// The title ribbon's pieces: left end, middle (tiled), right end.
Pic Ribbon(int part, int face)
{
    const int w = part == 0 ? 4 : 6, h = kRibbonHeight;
    Pic p(w, h, -1);
    for (int y = 1; y < h - 1; ++y)
        for (int x = 0; x < w; ++x) {
            if (part < 0 && x < (y < h / 2 ? h / 2 - y : y - h / 2) / 3)
                continue;
            if (part > 0 && w - 1 - x < (y < h / 2 ? h / 2 - y : y - h / 2) / 3)
                continue;
            p.Set(x, y, y == 1 || y == h - 2 ? kGold + 6 : face);
        }
    return p;
}

// A centred ornament: a gold bar with a round boss carrying a small emblem.
Pic Headline(int width, int emblem)
{
    const int h = 14, cx = width / 2, cy = h / 2;
    Pic p(width, h, -1);
    p.Rect(4, cy - 1, width - 5, cy, kGold + 5);
    p.Line(4, cy + 1, width - 5, cy + 1, kGold + 2);
    p.Ellipse(cx, cy, 6.6, 6.6, kGold + 2);
    p.Ellipse(cx, cy, 5.6, 5.6, kGold + 6);
    switch (emblem) {
    case 0: // crown
        p.Rect(cx - 3, cy, cx + 3, cy + 2, kInk);
        for (int i = -3; i <= 3; i += 3)
            p.Line(cx + i, cy, cx + i, cy - 3, kInk);
        break;
    case 1: // coin
        p.Ellipse(cx, cy, 3.2, 3.2, kInk);
        p.Ellipse(cx, cy, 2.0, 2.0, kGold + 7);
        break;
    case 2: // sword
        p.Line(cx, cy - 4, cx, cy + 3, kInk);
        p.Line(cx - 2, cy + 1, cx + 2, cy + 1, kInk);
        break;
    default: // shield
        p.Rect(cx - 3, cy - 3, cx + 3, cy, kInk);
        p.Line(cx - 3, cy + 1, cx, cy + 4, kInk);
        p.Line(cx + 3, cy + 1, cx, cy + 4, kInk);
        break;
    }
    return p;
}

// A thin double line across a row.
Pic RowLine(int width)
{
    Pic p(width, 2, -1);
    p.Line(0, 0, width - 1, 0, kWood + 3);
    p.Line(0, 1, width - 1, 1, kSand + 4);
    return p;
}

// The report's separator: two corners and the edge between them.
Pic SeparatorPiece(int width, int part)
{
    Pic p(width, 5, -1);
    if (part == 0) {
        p.Line(0, 2, width - 1, 2, kWood + 3);
        p.Line(0, 3, width - 1, 3, kSand + 4);
    } else {
        p.Ellipse(2, 2, 2.2, 2.2, kGold + 4);
        p.Set(2, 2, kGold + 7);
    }
    return p;
}

// Faces for text buttons: a magnifying glass (details, small enough for a table row) and a
// crossed-out sheet (clear).
Pic DetailsFace()
{
    Pic p(12, 12, -1);
    p.Ellipse(4.5, 4.5, 4.0, 4.0, kInk);
    p.Ellipse(4.5, 4.5, 2.7, 2.7, kSea + 6);
    p.Line(7, 7, 10, 10, kInk);
    p.Line(7, 8, 10, 11, kInk);
    return p;
}

// The pieces of the table rows' low button skin "BtnRow" (16 pixels high); side -1 left,
// 0 middle, 1 right.
Pic RowButtonPiece(int w, int side, bool pushed)
{
    const int h = 16;
    Pic p(w, h);
    const int light = kGrey + 15, shade = kStone + 2, face = pushed ? kStone + 4 : kStone + 6;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int v = face;
            if (y == 1 || (side < 0 && x == 1))
                v = pushed ? shade : light;
            if (y == h - 2 || (side > 0 && x == w - 2))
                v = pushed ? light : shade;
            if (y == 0 || y == h - 1 || (side < 0 && x == 0) || (side > 0 && x == w - 1))
                v = kGrey + 2;
            p.Set(x, y, v);
        }
    return p;
}

Pic ClearFace()
{
    Pic p(14, 14, -1);
    p.Rect(2, 1, 11, 12, kSand + 7);
    p.Frame(2, 1, 11, 12, kInk);
    for (int y = 4; y <= 9; y += 2)
        p.Line(4, y, 9, y, kGrey + 8);
    p.Line(1, 1, 12, 12, kFlags + 0);
    p.Line(1, 2, 11, 12, kFlags + 0);
    return p;
}

} // namespace

void MakeEndGameArt(Output& out, Sheets* sheets)
{
    const Look title = TitleScreenLook();
    const Look keep{"keep", BaseEntries(), 0, 0};
    const Screen screens[] = {{240, 320}, {320, 240}};
    std::vector<Pic> shown;
    for (const Screen& s : screens) {
        const std::string folder = "base/Size" + std::to_string(s.w) + "x" + std::to_string(s.h) + "/";
        // The game's end hangs its ribbon (18 high, at the top) on the sheet's upper edge, so
        // that the player's name reads as the sheet's own label.
        const Pic victory = Wallpaper(s, kRibbonHeight / 2 - 1, kGold);
        const Pic defeat = Wallpaper(s, kRibbonHeight / 2 - 1, kLeather);
        // The landscape hall of fame needs the height for its selector, ten rows and its
        // buttons: its sheet rises to the ribbon as the game's end does.
        const Pic hof = Wallpaper(s, s.w > s.h ? kRibbonHeight / 2 - 1 : 24, kStone);
        out.Image(folder + "Skin/Victory/wallpaper", victory, title);
        out.Image(folder + "Skin/Defeat/wallpaper", defeat, title);
        out.Image(folder + "Skin/HallOfFame/wallpaper", hof, title);
        // The rows' rule stops short of the details buttons' column.
        out.Image(folder + "Images/Main/HofLine", RowLine(s.w - 40), keep);
        // The report view spans the dialog's client width but for its margins.
        out.Image(folder + "Skin/Report/frame_u", SeparatorPiece(s.w == 240 ? 178 : 254, 0), keep);
        shown.push_back(victory);
        shown.push_back(hof);
    }
    for (const char* skin : {"Victory", "Defeat", "HallOfFame"}) {
        const int face = std::string(skin) == "Defeat" ? kLeather + 2 : kWood + 1;
        out.Image(std::string("base/Skin/") + skin + "/title_l", Ribbon(-1, face), keep);
        out.Image(std::string("base/Skin/") + skin + "/title_c", Ribbon(0, face), keep);
        out.Image(std::string("base/Skin/") + skin + "/title_r", Ribbon(1, face), keep);
    }
    const char* const headlines[] = {"HLGame", "HLRes", "HLArmies", "HLBattle"};
    for (int i = 0; i < 4; ++i)
        out.Image(std::string("base/Images/Main/") + headlines[i], Headline(120, i), keep);
    out.Image("base/Skin/Report/frame_ul", SeparatorPiece(5, 1), keep);
    out.Image("base/Skin/Report/frame_ur", SeparatorPiece(5, 1), keep);
    out.Image("base/Images/Btn/Details", DetailsFace(), keep);
    for (bool pushed : {false, true}) {
        const std::string suffix = pushed ? "_push" : "";
        out.Image("base/Skin/BtnRow/btn_l" + suffix, RowButtonPiece(3, -1, pushed), keep);
        out.Image("base/Skin/BtnRow/btn_c" + suffix, RowButtonPiece(3, 0, pushed), keep);
        out.Image("base/Skin/BtnRow/btn_r" + suffix, RowButtonPiece(3, 1, pushed), keep);
    }
    out.Image("base/Images/Btn/Clear", ClearFace(), keep);
    if (!sheets)
        return;
    const Palette& pal = PaletteNamed("Title");
    Sheet sheet(4 * 324, 324, {40, 40, 40});
    int x = 2;
    for (const Pic& p : shown) {
        sheet.Put(p, x, 2, pal);
        x += p.w + 4;
    }
    sheets->emplace("endgame", sheet);
}

} // namespace ArtGen
