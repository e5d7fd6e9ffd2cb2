// Range and input controls: the scroll bar's arrows, thumbs, track and ticks (both
// orientations, and the map view's corner button), the value scroller's arrows, and the
// on-screen keyboard's keys with its Latin layout. Base range only, kept palette; buttons are
// single fixed-size pieces ("btn_l" with "_push" and, where a button can be disabled, "_dis"),
// the thumbs stretch along their bar.

#include <algorithm>
#include <string>
#include <vector>

#include "tools/artgen/ArtGen.h"

namespace ArtGen {

namespace {

constexpr int kOutline = kGrey + 2;
constexpr int kFace = kGrey + 13;
constexpr int kFacePushed = kGrey + 10;
constexpr int kLight = kGrey + 15;
constexpr int kShade = kGrey + 8;
constexpr int kGlyph = kGrey + 3;
constexpr int kGlyphOff = kGrey + 9;
constexpr int kTrack = kGrey + 7;
constexpr int kTrackLine = kGrey + 5;
constexpr int kKeyCaption = 6; // the keyboard's caption colour

enum State { kNormal, kPushed, kDisabled };
enum Dir { kLeft, kRight, kUp, kDown };

const Look& UiLook()
{
    static const Look look{"keep", BaseEntries(), 0, 0};
    return look;
}

// A raised face (sunken when pushed) inside a dark outline.
Pic Face(int w, int h, State s)
{
    Pic p(w, h, -1);
    p.Rect(0, 0, w - 1, h - 1, kOutline);
    p.Rect(1, 1, w - 2, h - 2, s == kPushed ? kFacePushed : kFace);
    const int lit = s == kPushed ? kShade : kLight, dark = s == kPushed ? kLight : kShade;
    p.Line(1, 1, w - 2, 1, lit);
    p.Line(1, 1, 1, h - 2, lit);
    p.Line(1, h - 2, w - 2, h - 2, dark);
    p.Line(w - 2, 1, w - 2, h - 2, dark);
    return p;
}

// A filled triangle pointing `d`, its tip at (cx, cy) moved by size along d.
void Arrow(Pic& p, double cx, double cy, double size, Dir d, int colour)
{
    const double a = size, b = size;
    switch (d) {
    case kLeft: p.Poly({{cx - a, cy}, {cx + a * 0.6, cy - b}, {cx + a * 0.6, cy + b}}, colour); break;
    case kRight: p.Poly({{cx + a, cy}, {cx - a * 0.6, cy - b}, {cx - a * 0.6, cy + b}}, colour); break;
    case kUp: p.Poly({{cx, cy - a}, {cx - b, cy + a * 0.6}, {cx + b, cy + a * 0.6}}, colour); break;
    case kDown: p.Poly({{cx, cy + a}, {cx - b, cy - a * 0.6}, {cx + b, cy - a * 0.6}}, colour); break;
    }
}

// An arrow button of one state; `toEnd` adds the bar of a jump to that end.
Pic ArrowButton(int size, Dir d, bool toEnd, State s)
{
    Pic p = Face(size, size, s);
    const int colour = s == kDisabled ? kGlyphOff : kGlyph;
    const double c = (size - 1) / 2.0 + (s == kPushed ? 0.5 : 0.0);
    const double r = size / 4.0;
    if (!toEnd) {
        Arrow(p, c, c, r, d, colour);
        return p;
    }
    const int lo = int(c - r), hi = int(c + r + 0.5);
    switch (d) {
    case kLeft: Arrow(p, c + 1, c, r, d, colour); p.Line(lo - 1, lo, lo - 1, hi, colour); break;
    case kRight: Arrow(p, c - 1, c, r, d, colour); p.Line(hi + 1, lo, hi + 1, hi, colour); break;
    case kUp: Arrow(p, c, c + 1, r, d, colour); p.Line(lo, lo - 1, hi, lo - 1, colour); break;
    case kDown: Arrow(p, c, c - 1, r, d, colour); p.Line(lo, hi + 1, hi, hi + 1, colour); break;
    }
    return p;
}

// The map view's corner button: an arrow into the lower right corner.
Pic CornerButton(int size, State s)
{
    Pic p = Face(size, size, s);
    const int o = s == kPushed ? 1 : 0;
    const int e = size - 4 + o;
    p.Line(3 + o, 3 + o, e, e, kGlyph);
    p.Line(e - 3, e, e, e, kGlyph);
    p.Line(e, e - 3, e, e, kGlyph);
    return p;
}

// Writes a single-piece button skin: "btn_l" and its pushed and (when asked) disabled faces.
template <class Draw>
void Button(Output& out, const std::string& folder, bool disabled, Draw draw)
{
    out.Image(folder + "/btn_l", draw(kNormal), UiLook());
    out.Image(folder + "/btn_l_push", draw(kPushed), UiLook());
    if (disabled)
        out.Image(folder + "/btn_l_dis", draw(kDisabled), UiLook());
}

constexpr int kBar = 11;   // scroll bar thickness and arrow size
constexpr int kSpin = 16;  // value scroller arrows
constexpr int kKey = 17;   // keyboard: a character key's side

// A thumb piece: part of a raised bar that runs along `horizontal`; `end` 0 start, 1 middle,
// 2 end; `len` its length along the bar.
Pic ThumbPiece(bool horizontal, int end, int len, State s)
{
    const int w = horizontal ? len : kBar, h = horizontal ? kBar : len;
    Pic p(w, h, -1);
    const int face = s == kPushed ? kFacePushed : kFace;
    p.Rect(0, 0, w - 1, h - 1, face);
    // The long sides.
    if (horizontal) {
        p.Line(0, 0, w - 1, 0, kOutline);
        p.Line(0, h - 1, w - 1, h - 1, kOutline);
        p.Line(0, 1, w - 1, 1, kLight);
        p.Line(0, h - 2, w - 1, h - 2, kShade);
    } else {
        p.Line(0, 0, 0, h - 1, kOutline);
        p.Line(w - 1, 0, w - 1, h - 1, kOutline);
        p.Line(1, 0, 1, h - 1, kLight);
        p.Line(w - 2, 0, w - 2, h - 1, kShade);
    }
    // The ends close the outline.
    auto edge = [&](int at, int lit) {
        if (horizontal) {
            p.Line(at, 0, at, h - 1, kOutline);
            p.Line(at == 0 ? 1 : at - 1, 1, at == 0 ? 1 : at - 1, h - 2, lit);
        } else {
            p.Line(0, at, w - 1, at, kOutline);
            p.Line(1, at == 0 ? 1 : at - 1, w - 2, at == 0 ? 1 : at - 1, lit);
        }
    };
    if (end == 0)
        edge(0, kLight);
    if (end == 2)
        edge(len - 1, kShade);
    if (end == 1) { // a grip line across the middle piece
        if (horizontal)
            p.Line(0, 3, 0, h - 4, kShade);
        else
            p.Line(3, 0, w - 4, 0, kShade);
    }
    return p;
}

Pic Track(bool horizontal)
{
    const int w = horizontal ? 8 : kBar, h = horizontal ? kBar : 8;
    Pic p(w, h, kTrack);
    if (horizontal) {
        p.Line(0, 0, w - 1, 0, kTrackLine);
        p.Line(0, h - 1, w - 1, h - 1, kTrackLine);
    } else {
        p.Line(0, 0, 0, h - 1, kTrackLine);
        p.Line(w - 1, 0, w - 1, h - 1, kTrackLine);
    }
    return p;
}

// A tick: a short mark at the bar's start edge, centred in a 3-pixel step.
Pic Tick(bool horizontal)
{
    Pic p(3, 3, -1);
    if (horizontal)
        p.Line(1, 0, 1, 2, kOutline);
    else
        p.Line(0, 1, 2, 1, kOutline);
    return p;
}

// ---- keyboard ----

enum Glyph { kNoGlyph, kGlyphBack, kGlyphEnter, kGlyphCaps, kGlyphShift, kGlyphSpace, kGlyphLayout };

Pic Key(int w, State s, Glyph g)
{
    Pic p = Face(w, kKey, s);
    const int o = s == kPushed ? 1 : 0;
    const int colour = s == kDisabled ? kGlyphOff : kGlyph;
    const int cy = kKey / 2 + o, cx = w / 2 + o;
    switch (g) {
    case kNoGlyph: break;
    case kGlyphBack:
        Arrow(p, cx - 5, cy, 3, kLeft, colour);
        p.Line(cx - 4, cy, cx + 6, cy, colour);
        break;
    case kGlyphEnter:
        p.Line(cx + 6, cy - 4, cx + 6, cy, colour);
        p.Line(cx - 4, cy, cx + 6, cy, colour);
        Arrow(p, cx - 5, cy, 3, kLeft, colour);
        break;
    case kGlyphCaps:
        Arrow(p, cx, cy - 2, 4, kUp, colour);
        p.Line(cx - 3, cy + 5, cx + 3, cy + 5, colour);
        break;
    case kGlyphShift:
        Arrow(p, cx, cy - 1, 4, kUp, colour);
        p.Rect(cx - 1, cy + 2, cx + 1, cy + 5, colour);
        break;
    case kGlyphSpace:
        p.Line(cx - 12, cy + 2, cx + 12, cy + 2, colour);
        p.Line(cx - 12, cy, cx - 12, cy + 2, colour);
        p.Line(cx + 12, cy, cx + 12, cy + 2, colour);
        break;
    case kGlyphLayout: // a small globe
        p.Frame(cx - 4, cy - 4, cx + 4, cy + 4, colour);
        p.Line(cx, cy - 4, cx, cy + 4, colour);
        p.Line(cx - 4, cy, cx + 4, cy, colour);
        break;
    }
    return p;
}

// Rows of a section, top first; every line ends in CR LF.
std::string Section(const char* header, const std::vector<std::string>& rows)
{
    std::string s = std::string(header) + "\r\n";
    for (const std::string& r : rows)
        s += r + "\r\n";
    return s;
}

std::string LatinLayout()
{
    return Section("[LowerCase]", {"1234567890-", "qwertyuiop", "asdfghjkl'", "zxcvbnm,.?", "@/:;!"}) +
           Section("[UpperCase]", {"!\"#$%&/()=_", "QWERTYUIOP", "ASDFGHJKL\"", "ZXCVBNM;:?", "*+<>="}) +
           Section("[CapsLockLower]", {"1234567890-", "QWERTYUIOP", "ASDFGHJKL'", "ZXCVBNM,.?", "@/:;!"}) +
           Section("[CapsLockUpper]", {"!\"#$%&/()=_", "qwertyuiop", "asdfghjkl\"", "zxcvbnm;:?", "*+<>="});
}

// The widest row of the layout, staggered as the keyboard lays it out, must fit the screen.
void CheckKeyboardFits(Output& out, const std::string& layout, const int special[6])
{
    std::vector<std::string> lines;
    size_t at = 0;
    for (size_t crlf; (crlf = layout.find("\r\n", at)) != std::string::npos; at = crlf + 2)
        lines.push_back(layout.substr(at, crlf - at));
    // special: Backsp, Enter, Caps, Shift, Space, Layout widths.
    int indent = 0, widest = 0;
    for (int row = 0; row < 5; ++row) {
        int x = indent + int(lines[size_t(1 + row)].size()) * kKey;
        x += row < 4 ? special[row] : special[4] + special[5];
        widest = std::max(widest, x);
        indent += kKey >> 1;
    }
    if (widest > 240)
        out.Fail("Skin/Keyboard: the Latin layout is " + std::to_string(widest) + " pixels wide");
    if (!ReadsOn(kFace, kKeyCaption))
        out.Fail("Skin/Keyboard: captions in colour 6 do not read on the key face");
}

} // namespace

void MakeRangeArt(Output& out, Sheets* sheets)
{
    // Scroll bar arrows, both orientations, and the corner button.
    const struct {
        const char* name;
        Dir dir;
        bool toEnd;
    } arrows[] = {{"Btn_LL", kLeft, true}, {"Btn_L", kLeft, false}, {"Btn_R", kRight, false},
                  {"Btn_RR", kRight, true}, {"Btn_UU", kUp, true},  {"Btn_U", kUp, false},
                  {"Btn_D", kDown, false},  {"Btn_DD", kDown, true}};
    for (const auto& a : arrows)
        Button(out, std::string("base/Skin/ScrollBar/") + a.name, true,
               [&](State s) { return ArrowButton(kBar, a.dir, a.toEnd, s); });
    Button(out, "base/Skin/ScrollBar/Btn_DR", false, [](State s) { return CornerButton(kBar, s); });
    for (bool h : {true, false}) {
        const std::string folder = std::string("base/Skin/ScrollBar/") + (h ? "Btn_Horz/" : "Btn_Vert/");
        const char* names[] = {h ? "btn_l" : "btn_u", h ? "btn_c" : "btn_m", h ? "btn_r" : "btn_d"};
        const int lengths[] = {3, 2, 3};
        for (int i = 0; i < 3; ++i) {
            out.Image(folder + names[i], ThumbPiece(h, i, lengths[i], kNormal), UiLook());
            out.Image(folder + names[i] + "_push", ThumbPiece(h, i, lengths[i], kPushed), UiLook());
        }
        out.Image(std::string("base/Skin/ScrollBar/") + (h ? "client_h" : "client_v"), Track(h), UiLook());
        out.Image(std::string("base/Skin/ScrollBar/") + (h ? "tick_h" : "tick_v"), Tick(h), UiLook());
    }

    // Value scroller arrows.
    for (int i = 0; i < 4; ++i) {
        const auto& a = arrows[i];
        Button(out, std::string("base/Skin/ValueScroller/") + a.name, true,
               [&](State s) { return ArrowButton(kSpin, a.dir, a.toEnd, s); });
    }

    // Keyboard keys: Backsp, Enter, Caps, Shift, Space, Layout (the order of the rows' ends).
    const struct {
        const char* name;
        int width;
        Glyph glyph;
        bool disabled;
    } keys[] = {{"Backsp", 2 * kKey, kGlyphBack, false}, {"Enter", 2 * kKey, kGlyphEnter, false},
                {"Caps", 2 * kKey, kGlyphCaps, false},   {"Shift", 2 * kKey, kGlyphShift, false},
                {"Space", 4 * kKey, kGlyphSpace, false}, {"Layout", 2 * kKey, kGlyphLayout, true}};
    int special[6];
    for (int i = 0; i < 6; ++i) {
        const auto& k = keys[i];
        special[i] = k.width;
        Button(out, std::string("base/Skin/Keyboard/") + k.name, k.disabled,
               [&](State s) { return Key(k.width, s, k.glyph); });
    }
    Button(out, "base/Skin/Keyboard/Symbol", false, [](State s) { return Key(kKey, s, kNoGlyph); });
    const std::string layout = LatinLayout();
    CheckKeyboardFits(out, layout, special);
    out.Bytes("base/Locale/Keyboards/Latin.kbd", layout);

    if (!sheets)
        return;
    Sheet sheet(8 + 10 * 40, 8 + 2 * 28, {200, 200, 200}, 3);
    const Palette& pal = PaletteNamed("default");
    int x = 8;
    for (const auto& a : arrows) {
        sheet.Put(ArrowButton(kBar, a.dir, a.toEnd, kNormal), x, 8, pal);
        sheet.Put(ArrowButton(kBar, a.dir, a.toEnd, kPushed), x + 14, 8, pal);
        x += 30;
    }
    x = 8;
    for (const auto& k : keys) {
        sheet.Put(Key(k.width, kNormal, k.glyph), x, 36, pal);
        x += k.width + 4;
    }
    sheets->emplace("range", sheet);
}

} // namespace ArtGen
