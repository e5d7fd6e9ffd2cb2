// The generated art as the game reads it from the built packs: palettes, mission maps, map and
// battle pictures, animation sets and sounds.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <iterator>
#include <string>
#include <vector>

#include "core/AnimData.h"
#include "core/CString.h"
#include "core/Drawing.h"
#include "core/ImageData.h"
#include "core/RawData.h"
#include "core/SoundData.h"
#include "core/ResourceLoads.h"
#include "core/ResourceMgr.h"
#include "tests/support/Paths.h"
#include "tests/support/SeenDamage.h"
#include "tests/support/TestPack.h"
#include "tests/support/TempDir.h"
#include "tools/artgen/ArtGen.h"

namespace {

// The palettes whose base range must equal the default's. BattleUnits is left out here; it is
// checked separately, against the flag colours.
const char* const kShownPalettes[] = {"default", "Map", "BattleSiege", "BattleTopImg1", "BattleTopImg2",
                                      "BattleTopImg3", "BattleTopImg4", "BattleTopImg5", "Title"};

// A picture's pixels as the game decodes them: -1 where nothing is drawn.
struct Pixels {
    // Pixels are stored row by row, w * h entries. At does no bounds checking.
    int w = 0, h = 0;
    std::vector<int> v;
    int At(int x, int y) const { return v[size_t(y * w + x)]; }
};

// Decodes a picture w x h whose stored part is sw x sh at (sx, sy). Pixels the sprite does not
// draw, and stored pixels outside the picture, stay -1. An empty stored part gives a picture that
// is all -1.
Pixels Decode(int w, int h, int sx, int sy, int sw, int sh, const CDataBlock& rows, bool wide, bool transparent)
{
    Pixels out{w, h, std::vector<int>(size_t(std::max(0, w * h)), -1)};
    if (sw <= 0 || sh <= 0)
        return out;
    // Drawn twice over different grounds: pixels that follow the ground were not drawn.
    std::vector<uint8_t> a(size_t(sw * sh), 0x00), b(size_t(sw * sh), 0xFF);
    // The table value given to the blitter is the stored height, doubled when the header marks the
    // row table as wide.
    const uint32_t table = uint32_t(sh) * (wide ? 2 : 1);
    BlitSpriteRle(0, 0, Rect(0, 0, sw - 1, sh - 1), rows, table, wide, transparent, sw, a.data());
    BlitSpriteRle(0, 0, Rect(0, 0, sw - 1, sh - 1), rows, table, wide, transparent, sw, b.data());
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x) {
            size_t i = size_t(y * sw + x);
            int px = sx + x, py = sy + y;
            if (a[i] == b[i] && px >= 0 && py >= 0 && px < w && py < h)
                out.v[size_t(py * w + px)] = a[i];
        }
    return out;
}

Pixels DecodeImage(const ImageData& img)
{
    const ImageHeader& hd = *img.header;
    return Decode(hd.Width(), hd.Height(), hd.StoredX(), hd.StoredY(), hd.StoredWidth(), hd.StoredHeight(), img.block,
                  hd.HasWideRowTable(), hd.IsTransparent());
}

// An animation frame is decoded into the animation's full width and height, at the frame's own
// offset and size.
Pixels DecodeFrame(const AnimData& anim, int frame)
{
    const AnimationHeader& hd = *anim.header;
    AnimFrame f = anim.GetFrame(uint8_t(frame));
    // When the header says only later frames are transparent, frame 0 is decoded as opaque.
    // Otherwise every frame follows the animation's transparency flag.
    bool transparent = hd.IsTransparent() && !(hd.LaterFramesTransparent() && frame == 0);
    // Frames are placed relative to the animation's origin, which is its top-left corner.
    return Decode(hd.Width(), hd.Height(), f.header->X(), f.header->Y(), f.header->Width(), f.header->Height(), f.block,
                  hd.HasWideRowTables(), transparent);
}

// Every pixel of the picture is among the entries.
::testing::AssertionResult Within(const Pixels& p, const ArtGen::Entries& allowed, const std::string& name)
{
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
            if (p.At(x, y) >= 0 && !allowed.test(size_t(p.At(x, y))))
                return ::testing::AssertionFailure() << name << ": pixel (" << x << ", " << y << ") is entry " << p.At(x, y);
    return ::testing::AssertionSuccess();
}

struct Mission {
    std::string folder; // resource folder, "/Scenarios/scenario01/Mission001/"
    std::vector<ArtGen::ProvinceShape> provinces;
};

// Collects every mission.mis under the scenarios source, sorted so the missions always come in the
// same order. A description that does not parse is recorded as a non-fatal failure, and the
// mission is still returned with whatever provinces were read.
std::vector<Mission> Missions()
{
    namespace fs = std::filesystem;
    std::vector<Mission> out;
    const fs::path root = fs::path(TestSupport::SourceDir()) / "content/scenarios/Scenarios";
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.path().filename() == "mission.mis")
            files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), error;
        Mission m;
        // The folder is the mission's path relative to the scenarios root, with forward slashes.
        // It is wrapped in slashes so that resource names can be appended directly.
        m.folder = "/Scenarios/" + fs::relative(file.parent_path(), root).generic_string() + "/";
        ArtGen::LandShape land;
        EXPECT_TRUE(ArtGen::ReadProvinces(text, land, m.provinces, error)) << file << ": " << error;
        out.push_back(std::move(m));
    }
    return out;
}

// The cell table of a "map" resource.
struct CellTable {
    int w = 0, h = 0, n = 0;
    // cells[column][cell] maps a slot to a province. Each cell covers 128 rows of its column.
    std::vector<std::vector<std::map<int, int>>> cells; // column, cell: slot -> province
};

// Layout: width as 16-bit little-endian, height as 16-bit little-endian, then a one-byte column
// count. Each column then gives a one-byte cell count, and each cell a one-byte slot count
// followed by that many (slot, province) byte pairs. For example, width bytes 00 04 give 1024.
bool ReadCellTable(const RawData& raw, CellTable& t)
{
    const uint8_t* p = raw.data;
    const uint8_t* end = p + raw.size;
    auto u8 = [&](int& v) {
        if (p >= end)
            return false;
        v = *p++;
        return true;
    };
    int lo = 0, hi = 0;
    if (!u8(lo) || !u8(hi))
        return false;
    // Shift binds tighter than |, so the high byte lands in bits 8 to 15.
    t.w = lo | hi << 8;
    if (!u8(lo) || !u8(hi) || !u8(t.n))
        return false;
    t.h = lo | hi << 8;
    t.cells.resize(size_t(t.n));
    for (auto& column : t.cells) {
        int m = 0;
        if (!u8(m))
            return false;
        column.resize(size_t(m));
        for (auto& cell : column) {
            int k = 0;
            if (!u8(k))
                return false;
            for (int i = 0; i < k; ++i) {
                int slot = 0, province = 0;
                // A slot listed twice in one cell makes the table unreadable, as does running out
                // of bytes.
                if (!u8(slot) || !u8(province) || cell.count(slot))
                    return false;
                cell[slot] = province;
            }
        }
    }
    // Bytes left over after the last cell make the table unreadable too.
    return p == end;
}

class ArtPacksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The built packs are copied into a fresh temporary folder, which becomes the data folder
        // before the resource manager starts. TearDown shuts the manager down again after each
        // test.
        ASSERT_TRUE(TestSupport::CopyBuiltPacks(m_dir));
        m_dir.UseAsDataDir();
        ASSERT_TRUE(CResourceMgr::InitGeneric());
    }
    void TearDown() override { CResourceMgr::DoneGeneric(); }

    // Returns the palette's bytes, 256 RGB triples in 768 bytes. It returns an empty vector when
    // the palette does not load or is short, which callers catch by checking for 768.
    static std::vector<uint8_t> Palette(const char* name)
    {
        PaletteData pal;
        if (!LoadPaletteRes(CString("/Palettes/") + name, pal) || pal.size < PaletteData::kSize)
            return {};
        return std::vector<uint8_t>(pal.data, pal.data + PaletteData::kSize);
    }

    TestSupport::TempDir m_dir;
};

} // namespace

TEST_F(ArtPacksTest, PaletteFamilySharesTheBaseRange)
{
    PaletteListData list;
    ASSERT_TRUE(LoadPaletteListRes("/Palettes/pallist", list));
    const char* const order[] = {"default", "Map", "BattleUnits", "BattleSiege", "BattleTopImg1",
                                 "BattleTopImg2", "BattleTopImg3", "BattleTopImg4", "BattleTopImg5", "Title"};
    ASSERT_EQ(list.count, std::size(order));
    for (size_t i = 0; i < std::size(order); ++i)
        EXPECT_STREQ(list.GetName(int(i)).GetText(), order[i]);

    std::vector<uint8_t> base = Palette("default");
    ASSERT_EQ(base.size(), 768u);
    for (const char* name : kShownPalettes) {
        std::vector<uint8_t> pal = Palette(name);
        ASSERT_EQ(pal.size(), 768u) << name;
        // The first kBaseLast + 1 entries, three bytes each, must be byte-for-byte the default
        // palette's.
        EXPECT_EQ(0, std::memcmp(pal.data(), base.data(), 3 * (ArtGen::kBaseLast + 1))) << name;
    }
    // The front end's mini-map colours and the map's owner blocks show the same flag colours
    // as the team ramps (the flag colour sits at shade 9 of its ramp).
    std::vector<uint8_t> units = Palette("BattleUnits");
    ASSERT_EQ(units.size(), 768u);
    // The team ramps are 18 entries long, with the flag colour at shade 9. For example, flag
    // colour 2 is BattleUnits entry 45, compared with default entry kMiniFirst + 2.
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(0, std::memcmp(&base[size_t(3 * (ArtGen::kMiniFirst + c))], &units[size_t(3 * (18 * c + 9))], 3))
            << "flag colour " << c;
}

TEST_F(ArtPacksTest, MissionMapsMatchTheirProvinces)
{
    const std::vector<Mission> missions = Missions();
    ASSERT_GE(missions.size(), 2u);
    for (const Mission& m : missions) {
        SCOPED_TRACE(m.folder);
        const int provinces = int(m.provinces.size());
        RawData raw;
        ASSERT_TRUE(LoadRawRes(CString(m.folder.c_str()) + "map", kTagData, raw));
        CellTable t;
        ASSERT_TRUE(ReadCellTable(raw, t)) << "the map's cell table is cut short or has extra bytes";
        ASSERT_GT(t.n, 0);
        ASSERT_LE(t.w, 2047);
        ASSERT_LE(t.h, 2047);
        // Full scale: the width halved until it is at most the column count.
        int sx = 0;
        // sx counts how often the width halves before reaching the column count. For example,
        // width 1024 over 8 columns gives sx = 7, so each strip is 128 wide. A width that is not
        // the column count times a power of two loses remainders while halving, which the next
        // assertion catches.
        for (int w = t.w; w > t.n; w /= 2)
            ++sx;
        ASSERT_GE(sx, 1);
        ASSERT_EQ(t.w, t.n << sx) << "strips of a power-of-two width";
        std::set<std::pair<int, int>> touching;
        std::vector<Pixels> full, half;
        // Each column has a full-scale picture ("block") and a half-scale one ("domblock"). The
        // cell count must be one per 128 rows, rounded up; for example, a height of 300 needs 3
        // cells.
        for (int i = 0; i < t.n; ++i) {
            ImageData a, b;
            ASSERT_TRUE(LoadImageRes(CString((m.folder + "block" + std::to_string(i)).c_str()), a));
            ASSERT_TRUE(LoadImageRes(CString((m.folder + "domblock" + std::to_string(i)).c_str()), b));
            EXPECT_FALSE(a.header->IsTransparent());
            EXPECT_FALSE(b.header->IsTransparent());
            EXPECT_EQ(a.header->PaletteIndex(), 1) << "the map's palette";
            full.push_back(DecodeImage(a));
            half.push_back(DecodeImage(b));
            ASSERT_EQ(full[size_t(i)].w, 1 << sx);
            ASSERT_EQ(full[size_t(i)].h, t.h);
            ASSERT_EQ(half[size_t(i)].w, 1 << (sx - 1));
            ASSERT_EQ(half[size_t(i)].h, t.h / 2);
            ASSERT_EQ(int(t.cells[size_t(i)].size()), (t.h + 127) / 128);
        }
        // Every pixel: sea, land, or a listed slot of its cell naming a province; the half
        // scale shows the same slots as the full scale.
        auto province = [&](int x, int y) {
            // The column comes from the high bits of x and the position within the strip from the
            // low sx bits. The low 5 bits of the code are the slot; slot 31 is outside every
            // province and gives -1. Any other slot is looked up in the cell for row y / 128, and
            // an unlisted slot gives -2.
            int column = x >> sx, code = full[size_t(column)].At(x & ((1 << sx) - 1), y);
            int slot = code & 31;
            if (slot == 31)
                return -1;
            const auto& cell = t.cells[size_t(column)][size_t(y >> 7)];
            auto it = cell.find(slot);
            return it == cell.end() ? -2 : it->second;
        };
        for (int y = 0; y < t.h; ++y)
            for (int x = 0; x < t.w; ++x) {
                int code = full[size_t(x >> sx)].At(x & ((1 << sx) - 1), y);
                ASSERT_GE(code, 0);
                int p = province(x, y);
                if (p == -1) {
                    // Outside the provinces, only the two codes 31 and 255 may appear.
                    ASSERT_TRUE(code == 31 || code == 255) << "code " << code << " at " << x << ", " << y;
                    continue;
                }
                ASSERT_GE(p, 0) << "unlisted slot at " << x << ", " << y;
                ASSERT_LT(p, provinces);
                // The top three bits of a province pixel's code are its border shade, which may
                // not exceed 5.
                ASSERT_LE(code >> 5, 5) << "border shades 1..5";
                // Each half-scale pixel stands for the full-scale pixel at even coordinates, and
                // must carry the same slot.
                if (x % 2 == 0 && y % 2 == 0) {
                    ASSERT_EQ(half[size_t(x >> sx)].At((x & ((1 << sx) - 1)) / 2, y / 2) & 31, code & 31);
                }
                // Checking only the right and lower neighbours meets each adjacent pair once.
                // Pairs are stored smaller index first. Pixels outside the provinces are skipped,
                // so provinces separated only by sea do not count as touching.
                for (auto [nx, ny] : {std::pair{x + 1, y}, std::pair{x, y + 1}}) {
                    if (nx >= t.w || ny >= t.h)
                        continue;
                    int q = province(nx, ny);
                    if (q >= 0 && q != p)
                        touching.insert({std::min(p, q), std::max(p, q)});
                }
            }
        std::set<std::pair<int, int>> declared;
        // A neighbour listed on only one side still yields the pair, so touching is compared
        // against the union of both sides' lists.
        for (int i = 0; i < provinces; ++i)
            for (int n : m.provinces[size_t(i)].neighbours)
                declared.insert({std::min(i, n), std::max(i, n)});
        EXPECT_EQ(touching, declared);
        for (const auto& column : t.cells)
            for (const auto& cell : column)
                for (auto [slot, p] : cell) {
                    EXPECT_LT(slot, 31);
                    // Province numbers stay below 100, since the previews use 100 to 127 for fixed
                    // colours.
                    EXPECT_LT(p, std::min(provinces, 100));
                }

        // Mini-map pictures: province indices and fixed colours, never 250 or the
        // mini-map's own entries.
        for (const char* name : {"preview", "previewhi"}) {
            ImageData img;
            ASSERT_TRUE(LoadImageRes(CString(m.folder.c_str()) + name, img)) << name;
            EXPECT_FALSE(img.header->IsTransparent());
            std::set<int> shown;
            Pixels p = DecodeImage(img);
            for (int v : p.v) {
                // A preview pixel is either a province index or a fixed colour from 100 to 127.
                // Undrawn pixels (-1) fail this check too.
                ASSERT_TRUE((v >= 0 && v < provinces) || (v >= 100 && v <= 127)) << name << ": value " << v;
                shown.insert(v);
            }
            for (int i = 0; i < provinces; ++i)
                EXPECT_TRUE(shown.count(i)) << name << " shows province " << i;
        }
    }
}

// Measured on the preview the new-game window shows: provinces of irregular shapes (area to
// bounding box), tops at many heights (rows of 4 pixels), few and many neighbours.
TEST_F(ArtPacksTest, MissionPreviewsShowLands)
{
    for (const Mission& m : Missions()) {
        SCOPED_TRACE(m.folder);
        ImageData img;
        ASSERT_TRUE(LoadImageRes(CString(m.folder.c_str()) + "preview", img));
        Pixels p = DecodeImage(img);
        const int provinces = int(m.provinces.size());
        double ratio = 0;
        std::set<int> rows, owners;
        size_t fewest = 99, most = 0;
        for (int i = 0; i < provinces; ++i) {
            // Each province's pixel count and bounding box on the preview. A province missing from
            // the preview fails the assertion below it.
            int area = 0, x0 = p.w, y0 = p.h, x1 = -1, y1 = -1;
            for (int y = 0; y < p.h; ++y)
                for (int x = 0; x < p.w; ++x)
                    if (p.At(x, y) == i) {
                        ++area;
                        x0 = std::min(x0, x);
                        y0 = std::min(y0, y);
                        x1 = std::max(x1, x);
                        y1 = std::max(y1, y);
                    }
            ASSERT_GT(area, 0) << "province " << i;
            // The mean fill of the provinces' bounding boxes. A map of rectangles would give 1.0,
            // so the limit of 0.72 demands irregular shapes.
            ratio += area / double((x1 - x0 + 1) * (y1 - y0 + 1)) / provinces;
            // Tops are bucketed in rows of 4 pixels. The check below needs at least one distinct
            // bucket for every two provinces.
            rows.insert(y0 / 4);
            const auto& n = m.provinces[size_t(i)].neighbours;
            fewest = std::min(fewest, n.size());
            most = std::max(most, n.size());
            if (m.provinces[size_t(i)].owner >= 0)
                owners.insert(m.provinces[size_t(i)].owner);
        }
        std::printf("%s: area to bounding box %.2f, top rows %zu of %d provinces, neighbours %zu..%zu\n",
                    m.folder.c_str(), ratio, rows.size(), provinces, fewest, most);
        EXPECT_LE(ratio, 0.72);
        EXPECT_GE(2 * int(rows.size()), provinces);
        // With four or more owners, some province must have at most 2 neighbours and some at least
        // 5. Otherwise the bounds are at most 1 and at least 4.
        const size_t low = owners.size() >= 4 ? 2 : 1;
        EXPECT_LE(fewest, low);
        EXPECT_GE(most, low + 3);
        EXPECT_GE(fewest, 1u) << "a province without neighbours";
    }
}

TEST_F(ArtPacksTest, MapSpritesHaveTheirSizesAndHotspots)
{
    struct {
        const char* path;
        int w, h, hx, hy; // w 0: any size
        bool transparent;
    } const cases[] = {
        {"/Images/Map/map_sea", 32, 32, 0, 0, false},        {"/Images/Map/map_grass", 32, 32, 0, 0, false},
        {"/Images/Map/map_landbg", 8, 8, 0, 0, false},       {"/Images/Map/map_landbg_sel", 8, 8, 0, 0, false},
        {"/Images/Map/MapCapital", 20, 20, 10, 18, true},    {"/Images/Map/MapCastle", 20, 20, 10, 18, true},
        {"/Images/Map/MapMiniCapital", 10, 10, 5, 9, true},  {"/Images/Map/MapMiniCastle", 10, 10, 5, 9, true},
        {"/Images/Map/MapFlag1", 10, 14, 1, 13, true},       {"/Images/Map/MapFlag6", 10, 14, 1, 13, true},
        {"/Images/Map/DoMove", 12, 12, 6, 6, true},          {"/Images/Map/DoAttack", 12, 12, 6, 6, true},
        {"/Images/Map/DoTransfer", 12, 12, 6, 6, true},      {"/Images/Map/DoRecruit", 12, 12, 6, 6, true},
        {"/Images/Map/DoScout", 12, 12, 6, 6, true},         {"/Images/Map/DoDecease", 12, 12, 6, 6, true},
        {"/Images/Map/DoRobbery", 12, 12, 6, 6, true},       {"/Images/Map/RecrArmyCount", 29, 12, 14, 5, true},
        {"/Images/Map/RecrArmyCntR", 29, 12, 14, 5, true},   {"/Images/Map/RecrArmyRevolt", 9, 9, 4, 4, true},
        {"/Skin/MapFrame/frame_ul", 4, 4, 0, 0, false},      {"/Skin/MapFrame/frame_u", 8, 4, 0, 0, false},
        {"/Skin/MapFrame/frame_ur", 4, 4, 0, 0, false},      {"/Skin/MapFrame/frame_l", 4, 8, 0, 0, false},
        {"/Skin/MapFrame/frame_r", 4, 8, 0, 0, false},       {"/Skin/MapFrame/frame_dl", 4, 4, 0, 0, false},
        {"/Skin/MapFrame/frame_d", 8, 4, 0, 0, false},       {"/Skin/MapFrame/frame_dr", 4, 4, 0, 0, false},
        {"/Skin/MapFrame/frame_bg", 16, 16, 0, 0, false},    {"/Images/Icons/Flag1", 16, 16, 0, 0, true},
        {"/Images/Icons/Flag6", 16, 16, 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        ImageData img;
        ASSERT_TRUE(LoadImageRes(c.path, img));
        // Every sprite's size is compared exactly, for each entry in the table.
        EXPECT_EQ(img.header->Width(), c.w);
        EXPECT_EQ(img.header->Height(), c.h);
        EXPECT_EQ(img.header->HotspotX(), c.hx);
        EXPECT_EQ(img.header->HotspotY(), c.hy);
        EXPECT_EQ(img.header->IsTransparent(), c.transparent);
        // Map sprites select the map's palette; the frame and icons keep the screen's.
        bool map = std::string(c.path).rfind("/Images/Map/", 0) == 0;
        EXPECT_EQ(img.header->PaletteIndex(), map ? 1 : 0xFE);
        EXPECT_TRUE(Within(DecodeImage(img), map ? ArtGen::MapArtEntries() : ArtGen::BaseEntries(), c.path));
    }
}

TEST_F(ArtPacksTest, BattleFieldPicturesFitTheGrid)
{
    // The cell's size sets the grid: an even width and a height that is a multiple of 4 keep
    // the engine's row pitch and the view's equal.
    ImageData cell;
    ASSERT_TRUE(LoadImageRes("/Images/Battle/cell", cell));
    const int w = cell.header->Width(), h = cell.header->Height();
    EXPECT_EQ(w % 2, 0);
    EXPECT_EQ(h % 4, 0);
    // With a height that is a multiple of 4, three quarters of it, computed either way, gives the
    // same row pitch. For example, h = 28 gives 21 both ways, while h = 30 would give 22 against
    // 23.
    EXPECT_EQ((3 * h) >> 2, h - (h >> 2));

    // The moat: the water of the shipped layout's moat line, one cell in each of the nine rows,
    // alternate rows half a cell to the left, drawn at the gate, the middle row's cell.
    const int pitch = (3 * h) >> 2;
    struct {
        const char* name;
        int w, h, hx, hy;
        bool transparent;
    } const cases[] = {
        {"topimg", 240, 40, 0, 0, false},       {"TopImg1", 240, 40, 0, 0, false},     {"TopImg5", 240, 40, 0, 0, false},
        {"grass", 16, 16, 0, 0, false},         {"masonry", 16, 16, 0, 0, false},
        {"moat", w + w / 2, 8 * pitch + h, w, 4 * pitch + h / 2, true},
        {"cell_sel", w, h, w / 2, h / 2, true}, {"CmdCell", w, h, w / 2, h / 2, true}, {"CmdMove", w, h, w / 2, h / 2, true},
        {"StateGuard", 8, 8, -4, 14, true},     {"StateEndTurn", 8, 8, -4, 14, true},  {"StateInfo", 8, 8, 4, 4, true},
        {"title_l", 6, 16, 0, 0, true},         {"title_c", 8, 16, 0, 0, false},       {"title_r", 6, 16, 0, 0, true},
        {"LNumBorderL", 1, 9, 0, 0, false},     {"LNum0", 4, 9, 0, 0, false},          {"RNum9", 4, 9, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImageData img;
        ASSERT_TRUE(LoadImageRes(CString("/Images/Battle/") + c.name, img));
        EXPECT_EQ(img.header->Width(), c.w);
        EXPECT_EQ(img.header->Height(), c.h);
        EXPECT_EQ(img.header->HotspotX(), c.hx);
        EXPECT_EQ(img.header->HotspotY(), c.hy);
        EXPECT_EQ(img.header->IsTransparent(), c.transparent);
    }
    // Every picture the view loads, within the entries its screen allows: the top bands
    // their field palette's own range, all others the base range.
    const char* const shared[] = {"grass", "masonry", "moat", "cell", "cell_sel", "CmdCell", "CmdMove", "CmdSplit",
                                  "StateAtk", "CmdAtkCatap", "CmdAtkTreb", "CmdAtkRt", "CmdAtkLfDn", "CmdAtkRtUp",
                                  "CmdAtkLf", "CmdAtkLfUp", "CmdAtkRtDn", "CmdRngAtk", "CmdRngAtkHf", "CmdJoin",
                                  "StateGuard", "StateEndTurn", "StateInfo", "title_l", "title_r", "title_c"};
    for (const char* name : shared) {
        ImageData img;
        ASSERT_TRUE(LoadImageRes(CString("/Images/Battle/") + name, img)) << name;
        EXPECT_TRUE(Within(DecodeImage(img), ArtGen::BaseEntries(), name));
    }
    // For each side, every border and digit picture must load and keep to the base entries. Their
    // widths are summed only to check that they are not all zero.
    for (const char* side : {"L", "R"}) {
        int leftWidth = 0;
        for (std::string name : {"NumBorderL", "NumBorderR", "Num0", "Num1", "Num2", "Num3", "Num4", "Num5", "Num6",
                                 "Num7", "Num8", "Num9"}) {
            ImageData img;
            name = side + name;
            ASSERT_TRUE(LoadImageRes(CString("/Images/Battle/") + name.c_str(), img)) << name;
            EXPECT_TRUE(Within(DecodeImage(img), ArtGen::BaseEntries(), name));
            leftWidth += img.header->Width();
        }
        EXPECT_GT(leftWidth, 0);
    }
    // Each top band selects its field palette: "BattleSiege" is list entry 3, the open-field
    // variants follow it.
    const char* const bands[] = {"topimg", "TopImg1", "TopImg2", "TopImg3", "TopImg4", "TopImg5"};
    // In the palette list, default is 0, Map 1, BattleUnits 2 and BattleSiege 3. So band i must
    // select entry 3 + i and keep to the field palette's entries.
    for (int i = 0; i < 6; ++i) {
        ImageData img;
        ASSERT_TRUE(LoadImageRes(CString("/Images/Battle/") + bands[i], img)) << bands[i];
        EXPECT_EQ(img.header->PaletteIndex(), 3 + i) << bands[i];
        EXPECT_TRUE(Within(DecodeImage(img), ArtGen::FieldEntries(), bands[i]));
    }
    AnimData pointer;
    ASSERT_TRUE(LoadAnimRes("/Images/Battle/pointer", pointer));
    EXPECT_GE(pointer.FrameCount(), 2);
    EXPECT_LE(pointer.FrameCount(), 4);
    EXPECT_EQ(pointer.header->LoopFrame(), 0);
    EXPECT_EQ(pointer.header->HotspotX(), 4);
    EXPECT_EQ(pointer.header->HotspotY(), 10);
    for (int f = 0; f < pointer.FrameCount(); ++f)
        EXPECT_TRUE(Within(DecodeFrame(pointer, f), ArtGen::BaseEntries(), "pointer"));
}

namespace {

// The animation names every unit type must provide.
const char* const kSquadSlots[] = {
    "idle_lf",        "idle_rt",        "move_lf",        "move_rt",        "melatk_beg_lf",  "melatk_beg_lfup",
    "melatk_beg_lfdn", "melatk_beg_rt", "melatk_beg_rtup", "melatk_beg_rtdn", "melatk_end_lf", "melatk_end_lfup",
    "melatk_end_lfdn", "melatk_end_rt", "melatk_end_rtup", "melatk_end_rtdn", "rngatk_beg_lf", "rngatk_beg_rt",
    "rngatk_end_lf",  "rngatk_end_rt",  "wkick_lf",       "wkick_lfup",     "wkick_lfdn",     "wkick_rt",
    "wkick_rtup",     "wkick_rtdn",     "kick_lf",        "kick_lfup",      "kick_lfdn",      "kick_rt",
    "kick_rtup",      "kick_rtdn",      "dth_lf",         "dth_rt"};
// The sound names every unit type must provide, one per action, with no direction suffix.
const char* const kSquadSounds[] = {"idle",       "move",  "melatk_beg", "melatk_end", "rngatk_beg",
                                    "rngatk_end", "wkick", "kick",       "dth"};
const char* const kMissileSlots[] = {"miss_lf", "miss_lfup", "miss_lfdn", "miss_rt", "miss_rtup", "miss_rtdn", "miss_expl"};
const char* const kSiegeSlots[] = {"idle", "attack_beg", "attack_end", "kicked", "destr", "destr_half", "raise"};

// A sound the loader takes: PCM of 8 or 16 bits, one or two channels, some samples.
::testing::AssertionResult PlayableSound(const std::string& path)
{
    SoundData sound;
    if (!LoadSoundRes(path.c_str(), sound))
        return ::testing::AssertionFailure() << path << " does not load";
    const WaveHeader& h = *sound.header;
    if ((h.BitsPerSample() != 8 && h.BitsPerSample() != 16) || (h.Channels() != 1 && h.Channels() != 2) ||
        h.SampleRate() == 0 || sound.GetDataSize() == 0 || h.BlockAlign() != h.Channels() * h.BitsPerSample() / 8)
        return ::testing::AssertionFailure() << path << " is not plain PCM with samples";
    return ::testing::AssertionSuccess();
}

struct AnimRule {
    // loop is the required loop frame, or -1 for any. Width and height are compared only when w is
    // nonzero, but the hotspot and frame count are always compared.
    int w, h, hx, hy; // w 0: any size
    int minFrames, maxFrames;
    int loop; // -1 any
};

// Loads an animation and checks its header and every frame's pixels.
::testing::AssertionResult GoodAnim(const std::string& path, const AnimRule& rule, const ArtGen::Entries& allowed,
                                    AnimData* keep = nullptr)
{
    AnimData anim;
    if (!LoadAnimRes(path.c_str(), anim))
        return ::testing::AssertionFailure() << path << " does not load (an empty slot stalls a battle)";
    const AnimationHeader& h = *anim.header;
    if (rule.w && (h.Width() != rule.w || h.Height() != rule.h))
        return ::testing::AssertionFailure() << path << " is " << h.Width() << " x " << h.Height();
    if (h.HotspotX() != rule.hx || h.HotspotY() != rule.hy)
        return ::testing::AssertionFailure() << path << " has its hotspot at " << h.HotspotX() << ", " << h.HotspotY();
    if (h.FrameCount() < rule.minFrames || h.FrameCount() > rule.maxFrames)
        return ::testing::AssertionFailure() << path << " has " << int(h.FrameCount()) << " frames";
    if (rule.loop != -1 && h.LoopFrame() != rule.loop)
        return ::testing::AssertionFailure() << path << " loops to " << int(h.LoopFrame());
    for (int f = 0; f < h.FrameCount(); ++f)
        if (auto r = Within(DecodeFrame(anim, f), allowed, path + " frame " + std::to_string(f)); !r)
            return r;
    if (keep)
        *keep = anim;
    return ::testing::AssertionSuccess();
}

} // namespace

TEST_F(ArtPacksTest, EveryUnitTypeHasItsWholeSquadSet)
{
    const ArtGen::Sources src{TestSupport::SourceDir()};
    const std::vector<std::string> units = ArtGen::UnitNames(src);
    ASSERT_FALSE(units.empty());
    for (const std::string& unit : units) {
        SCOPED_TRACE(unit);
        const std::string dir = "/Objects/Units/" + unit + "/";
        for (const char* slot : kSquadSlots) {
            std::string name = slot;
            bool standing = name.rfind("idle", 0) == 0 || name.rfind("move", 0) == 0;
            bool death = name.rfind("dth", 0) == 0;
            // Every squad animation is 24 x 28 with its hotspot at (12, 24) and has 2 to 4 frames.
            // Idle and move animations must loop to frame 0, deaths must have loop frame 255, and
            // every other slot may loop to any frame.
            AnimRule rule{24, 28, 12, 24, 2, 4, standing ? 0 : death ? 255 : -1};
            AnimData anim;
            ASSERT_TRUE(GoodAnim(dir + name, rule, ArtGen::UnitEntries(), &anim));
            EXPECT_EQ(anim.header->PaletteIndex(), 3) << name << " selects the battle palette";
            if (death) {
                // The last frame is the body left on the field.
                Pixels body = DecodeFrame(anim, anim.FrameCount() - 1);
                // The last death frame must draw more than 20 pixels.
                EXPECT_GT(std::count_if(body.v.begin(), body.v.end(), [](int v) { return v >= 0; }), 20) << name;
            }
        }
        for (const char* icon : {"Icon_l", "Icon_r"}) {
            ImageData img;
            ASSERT_TRUE(LoadImageRes((dir + icon).c_str(), img)) << icon;
            EXPECT_EQ(img.header->Width(), 20);
            EXPECT_EQ(img.header->Height(), 20);
            EXPECT_TRUE(Within(DecodeImage(img), ArtGen::BaseEntries(), dir + icon));
        }
        for (const char* sound : kSquadSounds)
            EXPECT_TRUE(PlayableSound(dir + sound));
        if (ArtGen::UnitShoots(unit)) {
            for (const char* slot : kMissileSlots)
                EXPECT_TRUE(GoodAnim(dir + slot, {0, 0, 6, std::string(slot) == "miss_expl" ? 6 : 4, 2, 3, -1},
                                     ArtGen::BaseEntries()));
            EXPECT_TRUE(PlayableSound(dir + "miss_idle"));
            EXPECT_TRUE(PlayableSound(dir + "miss_expl"));
        }
    }
    // The icon names are found whatever their case, as report markup writes them.
    ImageData icon;
    // The icon stored as "Icon_l" must also load under the lower-case name.
    EXPECT_TRUE(LoadImageRes(("/Objects/Units/" + units[0] + "/icon_l").c_str(), icon));
}

TEST_F(ArtPacksTest, SiegeObjectsAndObstaclesHaveTheirSets)
{
    // The siege palette's RGB values are what the damage measures compare brightness with.
    const std::vector<uint8_t> rgb = Palette("BattleSiege");
    ASSERT_FALSE(rgb.empty());
    for (const std::string& object : ArtGen::SiegeObjects()) {
        SCOPED_TRACE(object);
        const std::string dir = "/Objects/Battle/" + object + "/";
        AnimData idle;
        ASSERT_TRUE(LoadAnimRes((dir + "idle").c_str(), idle));
        const int hx = idle.header->HotspotX(), hy = idle.header->HotspotY();
        if (object == "Trebuchet") {
            EXPECT_EQ(hx, 0);
            EXPECT_EQ(hy, 0);
        } else {
            // A wall's pictures reach a cell further left, over the moat its fall fills.
            const int reach = object.find("Wall") != std::string::npos ? 24 : 0;
            EXPECT_EQ(hx, reach + (idle.header->Width() - reach) / 2) << "hotspot at the base centre";
            EXPECT_GT(hy, idle.header->Height() / 2);
        }
        // The damaged look is told from the whole one in a small cell: a tenth of the picture
        // at least looks otherwise to a player, a clear step in brightness or an opening (a
        // few hairline cracks do not, nor the whole look repainted or moved by a pixel).
        AnimData damaged;
        ASSERT_TRUE(LoadAnimRes((dir + "destr_half").c_str(), damaged));
        const Pixels whole = DecodeFrame(idle, 0), hit = DecodeFrame(damaged, 0);
        ASSERT_EQ(whole.v.size(), hit.v.size());
        const int opaque = int(std::count_if(whole.v.begin(), whole.v.end(), [](int v) { return v >= 0; }));
        auto seen = [&](const std::vector<int>& look) {
            return TestSupport::SeenDamage(whole.v, look, whole.w, whole.h, rgb.data());
        };
        // At least a tenth of the whole look's drawn pixels must be seen as damaged, which is what
        // seen * 10 >= opaque checks.
        EXPECT_GE(seen(hit.v) * 10, opaque) << seen(hit.v) << " of " << opaque << " pixels seen damaged";
        // Fakes that show no damage: the planks' two shades swapped, the two commonest shades
        // swapped (a wall's blocks and mortar), the whole look moved a row down.
        auto wood = [](int v) { return v >= ArtGen::kWood && v < ArtGen::kWood + 8; };
        // The first fake swaps shades only among entries kWood to kWood + 7. The second lets every
        // pixel take part, so the two commonest shades swap. The third shifts the picture one row.
        // Each must stay under a tenth, which checks that the measure itself tells real damage
        // from such changes.
        const std::vector<int> fakes[] = {TestSupport::WoodShadesSwapped(whole.v, wood),
                                          TestSupport::WoodShadesSwapped(whole.v, [](int) { return true; }),
                                          TestSupport::MovedARowDown(whole.v, whole.w)};
        for (const std::vector<int>& fake : fakes)
            EXPECT_LT(seen(fake) * 10, opaque) << "fake " << &fake - fakes << ": " << seen(fake) << " of " << opaque;
        // Every damaged look stands for an object that still holds its cell as it did (the
        // walls, the tower and the engines stand, the gates stay shut, the lowered drawbridge is
        // still crossed): cracks and splits, no hole. Within both looks' outlines, no run of
        // near-black wider than the whole look's by more than a pixel, and none that the damage
        // darkened wider than a crack (the walls' jagged ones reach two).
        auto within = [&](const std::vector<int>& v, size_t i) {
            return v[i] >= 0 && v[i - 1] >= 0 && v[i + 1] >= 0 && v[i - size_t(whole.w)] >= 0 &&
                   v[i + size_t(whole.w)] >= 0;
        };
        std::vector<size_t> inside;
        for (int y = 1; y + 1 < whole.h; ++y)
            for (int x = 1; x + 1 < whole.w; ++x)
                if (const size_t i = size_t(y * whole.w + x); within(whole.v, i) && within(hit.v, i))
                    inside.push_back(i);
        // Comparing the whole look with itself gives the baseline of dark runs already in the
        // intact picture. The damaged look may widen the widest run by at most one pixel.
        const TestSupport::Opening shut = TestSupport::OpeningIn(whole.v, whole.v, whole.w, rgb.data(), inside),
                                   opening = TestSupport::OpeningIn(whole.v, hit.v, whole.w, rgb.data(), inside);
        EXPECT_LE(opening.widest, shut.widest + 1) << "a hole in the damaged look";
        EXPECT_LE(opening.widestFresh, 2) << "a hole darkened in the damaged look";
        for (const char* slot : kSiegeSlots) {
            std::string name = slot;
            bool stays = name == "destr" || name == "destr_half" || name == "raise";
            // Each siege animation matches idle's size and hotspot and has 1 to 3 frames, with a
            // sound of the same name. The destroyed, half-destroyed and raised looks have loop
            // frame 255; the others loop to frame 0.
            EXPECT_TRUE(GoodAnim(dir + name, {idle.header->Width(), idle.header->Height(), hx, hy, 1, 3, stays ? 255 : 0},
                                 ArtGen::BaseEntries()));
            EXPECT_TRUE(PlayableSound(dir + name));
        }
    }
    for (const char* engine : {"Catapult", "Trebuchet"}) {
        const std::string dir = std::string("/Objects/Battle/") + engine + "/";
        for (const char* slot : kMissileSlots)
            EXPECT_TRUE(GoodAnim(dir + slot, {0, 0, 4, 4, 2, 3, -1}, ArtGen::BaseEntries()) ||
                        GoodAnim(dir + slot, {0, 0, 8, 8, 2, 3, -1}, ArtGen::BaseEntries()))
                << slot;
        EXPECT_TRUE(PlayableSound(dir + "miss_idle"));
        EXPECT_TRUE(PlayableSound(dir + "miss_expl"));
    }
    // One static set per name the open field's obstacle list uses.
    for (const std::string& name : ArtGen::ObstacleNames(ArtGen::Sources{TestSupport::SourceDir()})) {
        // Each obstacle is a single 24 x 24 frame with its hotspot at (12, 20), looping to frame
        // 0, and has an idle sound.
        EXPECT_TRUE(GoodAnim("/Objects/Battle/" + name + "/idle", {24, 24, 12, 20, 1, 1, 0}, ArtGen::BaseEntries()));
        EXPECT_TRUE(PlayableSound("/Objects/Battle/" + name + "/idle"));
    }
}

TEST_F(ArtPacksTest, GameSoundsArePlayablePcm)
{
    // Every name here must load from /Sounds/ as plain PCM with samples.
    for (const char* name : {"new_turn", "msg_qst", "msg_info", "msg_bad", "msg_good", "new_level", "battle_begin",
                             "battle_new_turn", "battle_victory", "battle_lose", "game_victory", "game_lose",
                             "vol_check", "ProvOur", "ProvNeutral", "ProvEnemy", "CampArmyMove", "click", "pendown",
                             "penup", "push", "release"})
        EXPECT_TRUE(PlayableSound(std::string("/Sounds/") + name));
}
