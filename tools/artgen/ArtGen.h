#pragma once
// The picture and sound generator: every picture, palette and sound of the default packs is
// drawn or synthesised here, deterministically, and written under content/ as the editable
// sources the pack builder converts. One module per art family; each family's entry point is
// declared at the end of this file and called by ArtGenMain.cpp in a fixed order.

#include <bitset>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace ArtGen {

// ---- Palettes ---------------------------------------------------------------------------

using Entries = std::bitset<256>;

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
};

struct Palette {
    std::string name;     // as in the palette list, e.g. "Map"
    Rgb colour[256];
};

// Entry ranges of the palette family (see content/README).
constexpr int kBaseFirst = 0, kBaseLast = 127;       // identical in every shown palette
constexpr int kOwnerFirst = 128, kOwnerLast = 183;   // "Map": seven owner blocks of 8
constexpr int kMapArtFirst = 184, kMapArtLast = 219; // "Map": textures and sprites
constexpr int kFieldFirst = 128, kFieldLast = 219;   // field palettes: the variant's own colours
constexpr int kTeamFirst = 220, kTeamLast = 237;     // field palettes: attacker ramp (run time)
constexpr int kMiniFirst = 246;                      // front end: mini-map colours 0..7

// Named ramps of the base range: 8 entries each, darkest first.
constexpr int kGrey = 16;  // 16 steps: 16 black .. 31 near white
constexpr int kSkin = 32;
constexpr int kWood = 40;
constexpr int kLeather = 48;
constexpr int kGold = 56;
constexpr int kSteel = 64;
constexpr int kStone = 72;
constexpr int kGrass = 80;
constexpr int kFoliage = 88;
constexpr int kEarth = 96;
constexpr int kSea = 104;
constexpr int kSand = 112;
constexpr int kFlags = 120; // the six flag colours, 126 no owner, 127 other players
// The widgets' default text colours, kept as the basic sixteen.
constexpr int kBlack = 0, kWhite = 15;

// The six flag colours (players 0..5) and the neutral colour.
Rgb FlagColour(int c);
// From a (t = 0) to b (t = 1), each channel rounded.
Rgb Mix(Rgb a, Rgb b, double t);

// The family, built once: "default" (front end and dialogs), "Map", "BattleUnits",
// "BattleSiege", "BattleTopImg1".."BattleTopImg5", in palette-list order.
const std::vector<Palette>& Family();
const Palette& PaletteNamed(const std::string& name);
// Whether small text in colour `text` reads on colour `face` of "default": a contrast of at
// least 4.5 to 1.
bool ReadsOn(int face, int text);

Entries Range(int first, int last);
Entries BaseEntries();
Entries MapArtEntries();               // base + Map's own art range
Entries FieldEntries();                // base + a field palette's own range
Entries UnitEntries();                 // base + the attacker team ramp

// ---- Pictures ---------------------------------------------------------------------------

// An 8-bit picture; index 0 with opaque 0 is transparent.
struct Pic {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    std::vector<uint8_t> op;

    Pic() = default;
    Pic(int width, int height, int fill = -1); // fill < 0: transparent
    bool In(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    void Set(int x, int y, int v); // ignores points outside
    int Get(int x, int y) const { return In(x, y) && op[size_t(y * w + x)] ? px[size_t(y * w + x)] : -1; }
    void Clear(int x, int y);
    void Fill(int v);
    void Rect(int x0, int y0, int x1, int y1, int v);          // inclusive, filled
    void Frame(int x0, int y0, int x1, int y1, int v);         // inclusive, outline
    void Line(int x0, int y0, int x1, int y1, int v);
    void Ellipse(double cx, double cy, double rx, double ry, int v);
    void Poly(const std::vector<std::pair<double, double>>& pts, int v);
    void Blit(const Pic& src, int x, int y);                    // opaque pixels only
    void Outline(int v);            // transparent pixels next to opaque ones (4-way) take v
    bool HasTransparency() const;
    Pic Mirrored() const;
};

// ---- Noise and numbers ------------------------------------------------------------------

uint32_t Hash(uint32_t a, uint32_t b = 0, uint32_t c = 0, uint32_t d = 0);
double Noise01(uint32_t seed, double x, double y, double cell); // smooth value noise, 0..1
uint32_t Seed(const std::string& text);

// ---- Output -----------------------------------------------------------------------------

struct Look {
    std::string palette;   // palette-list name, or "keep" (the display's palette)
    Entries allowed;       // entries the picture may use
    int hx = 0, hy = 0;    // hotspot
};

struct AnimLook {
    Look look;
    int rate = 10;         // tenths of a hertz
    int loop = 0;          // frame to go on with; -1 stops on the last
};

// Writes files under one root (content/), remembering every file in the manifest, and
// refuses pictures that leave their allowed entries. Errors collect in `errors`.
class Output {
public:
    explicit Output(std::string root) : m_root(std::move(root)) {}

    void Image(const std::string& path, const Pic& pic, const Look& look);      // path without ".png"
    void Anim(const std::string& path, const std::vector<Pic>& frames, const AnimLook& look); // without ".ani"
    void Text(const std::string& path, const std::string& text);
    void Bytes(const std::string& path, const std::string& bytes);
    void Wave(const std::string& path, const std::vector<int16_t>& samples, int rate); // without ".wav"
    void Fail(const std::string& message) { errors.push_back(message); }

    const std::map<std::string, std::string>& Files() const { return m_files; }
    std::vector<std::string> errors;

private:
    bool CheckPic(const std::string& name, const Pic& pic, const Look& look);
    std::string Png(const std::string& name, const Pic& pic, const std::string& palette);
    std::string m_root;
    std::map<std::string, std::string> m_files; // relative path -> bytes
};

// ---- Drawing shared by families -------------------------------------------------------

// A line drawn twice, the second time one pixel to the right.
void Thick(Pic& p, int x0, int y0, int x1, int y1, int v);
// A head pointing along dx (+1 right, -1 left) with its tip at (x, y).
void ArrowHead(Pic& p, int x, int y, int dx, int v);

// The nine pieces of a skin's frame.
struct Nine {
    Pic ul, u, ur, l, client, r, dl, d, dr;
};

// A border whose rows, from the outside in, take `upper`'s colours along the top and left
// and `lower`'s along the bottom and right (both as long as the border is thick); a corner
// pixel takes the nearer edge's colour, the top or left one where both are as near. Edges are
// `edge` long; the client, `edge` square, is left clear for the caller. `clipCorners`: the
// outermost pixel of each corner stays clear.
Nine NineBorder(const std::vector<int>& upper, const std::vector<int>& lower, int edge, bool clipCorners);
// A `size` square of `face` grained with `grain` where the hash of `seed` and the point is
// a multiple of `every`.
Pic Grained(int size, const std::string& seed, int every, int face, int grain);
// The pieces as FOLDER PREFIX "ul" SUFFIX ... PREFIX "dr" SUFFIX, the client as FOLDER
// "client" SUFFIX.
void WriteNine(Output& out, const std::string& folder, const std::string& prefix, const Nine& n,
               const std::string& suffix, const Look& look);

// The folder that holds the sources the generator reads (mission descriptions, unit folders,
// the obstacle list): the repository's root.
struct Sources {
    std::string root;
    std::string Read(const std::string& relative) const; // empty when missing
    std::vector<std::string> Folders(const std::string& relative) const; // sorted names
};

// ---- Contact sheets ---------------------------------------------------------------------

// An RGB picture for people to look at, drawn from 8-bit pictures through a palette.
struct Sheet {
    int w = 0, h = 0, zoom = 1; // the stored picture is w x h times zoom
    std::vector<uint8_t> rgb;
    Sheet(int width, int height, Rgb background, int scale = 1);
    void Put(const Pic& pic, int x, int y, const Palette& pal); // opaque pixels
    void Box(int x0, int y0, int x1, int y1, Rgb c);
};
// Sheets by name, written as PNG by the main program when asked.
using Sheets = std::map<std::string, Sheet>;

// ---- Families ---------------------------------------------------------------------------

void MakePalettes(Output& out, Sheets* sheets);
void MakeMaps(const Sources& src, Output& out, Sheets* sheets);
void MakeMapSprites(Output& out, Sheets* sheets);
void MakeBattleField(const Sources& src, Output& out, Sheets* sheets);
void MakeUnits(const Sources& src, Output& out, Sheets* sheets);
void MakeSiege(const Sources& src, Output& out, Sheets* sheets);
void MakeSounds(const Sources& src, Output& out);
void MakeWidgetArt(Output& out, Sheets* sheets);
void MakeRangeArt(Output& out, Sheets* sheets);
void MakeMainScreenArt(Output& out, Sheets* sheets);
// The title screen's palette "Title": the base range of `base`, the scene's own ramps above.
Palette TitlePalette(const Palette& base);
void MakeFrameArt(Output& out, Sheets* sheets);
void MakeBattleButtonArt(Output& out, Sheets* sheets);
void MakeCastleArt(const Sources& src, Output& out, Sheets* sheets);
// The end-of-game and hall-of-fame screens, their headlines and row line, the report's
// separator and the faces of their buttons.
void MakeEndGameArt(Output& out, Sheets* sheets);
// The title screen's landscape, and the look of pictures in its palette.
void TitleScene(Pic& p, int w, int h);
Look TitleScreenLook();
void MakeCovertArt(Output& out, Sheets* sheets);
// The new-game window's button faces: list arrows, author, pages.
void MakeFrontEndArt(Output& out, Sheets* sheets);
// The map screen's panels: their frame skin, button faces and icons.
void MakeMapScreenArt(Output& out, Sheets* sheets);
// The save-slot chooser's rule and Ok faces.
void MakeSlotArt(Output& out, Sheets* sheets);

// A mission's provinces as its description gives them (full-scale map pixels).
struct ProvinceShape {
    std::string name;
    int site[2] = {-1, -1};       // the point the province grows from
    int rect[4] = {0, 0, -1, -1}; // left, top, right, bottom (inclusive)
    int castle[2] = {0, 0}, army[2] = {0, 0};
    std::vector<int> neighbours;
    int owner = -1;
    bool hasCastle = false, capital = false;
};

// The land the provinces share: the map's size, how far the coast reaches beyond a site, the
// noise seed, sea inside the land (lakes and bays: x, y, radius) and rough ground between
// provinces that would otherwise touch (pairs of province indices).
struct LandShape {
    int w = 0, h = 0, reach = 60;
    uint32_t seed = 0;
    std::vector<std::vector<int>> waters;
    std::vector<std::pair<int, int>> roughs;
};

// Reads the land and province lines of a mission description; false with `error` on a bad line.
bool ReadProvinces(const std::string& description, LandShape& land, std::vector<ProvinceShape>& out,
                   std::string& error);

// The drawn map: per full-scale pixel a province index, kRoughRegion or kSeaRegion.
constexpr uint8_t kRoughRegion = 254, kSeaRegion = 255;
struct RegionMap {
    int w = 0, h = 0, strips = 0, stripWidth = 0;
    std::vector<uint8_t> region;
    uint8_t At(int x, int y) const { return region[size_t(y * w + x)]; }
};

// Grows the provinces from their sites into a land. Refused, naming the provinces, when the
// drawn adjacency at either scale differs from the neighbour lists, a rectangle is not its
// province's bounding box, a castle or army point lies within 8 pixels of its province's edge,
// or icons at two provinces' points would cover each other.
bool DrawRegions(const LandShape& land, const std::vector<ProvinceShape>& provinces, RegionMap& out,
                 std::string& error);

// Province pairs (a < b) whose pixels touch side by side at the given scale (1 or 2).
std::vector<std::pair<int, int>> DrawnAdjacency(const RegionMap& map, int scale);

// For the mission's author: the rectangle, points and neighbours the drawing gives every
// province, and the measures of the land's look, as text.
std::string DescribeLand(const std::string& description);

// Pictures the families share with the contact sheets.
std::vector<Pic> UnitIdleFrames(const std::string& unit, bool right);
// The unit standing, three times the battle size, without the team ramp (base colours only).
Pic UnitInfoFigure(const std::string& unit);
bool UnitShoots(const std::string& unit);
std::vector<std::string> UnitNames(const Sources& src); // unit folders with a description
Pic BattlePicture(const std::string& name); // "/Images/Battle/" pictures by name
std::vector<std::string> ObstacleNames(const Sources& src); // names in the obstacle list
const std::vector<std::string>& SiegeObjects();             // "Wall/Dn" ... "Trebuchet"

} // namespace ArtGen
