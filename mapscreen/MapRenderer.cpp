/*
 * Draws the strategic map and answers which province lies under a point. Each map column is a
 * strip image whose stored pixels are codes, not colours: the low five bits name a region slot of
 * the 128-row (64 at half scale) cell being drawn, and the high three bits a shade. While strips
 * are drawn, a blit hook sends every code through MapPixelColour, which reads the per-cell
 * BlockSlotTable, the owner colour ramps and the sea and grass textures through file-level globals
 * that Draw fills first. Castles, flags, order icons, recruit marks and the moving flag are drawn
 * over the strips. Timers drive the selection blink and a periodic SyncMarks, which compares the
 * sprites each province should show with those last recorded and invalidates only what changed.
 */
#include "mapscreen/MapRenderer.h"

#include <cstdlib>
#include <new>

#include "core/BitIndex.h"
#include "core/CheckedFormat.h"
#include "core/Core.h"
#include "core/DeviceMgr.h"
#include "core/Drawing.h"
#include "core/FontList.h"
#include "core/PathMgr.h"
#include "core/PreferencesMgr.h"
#include "core/ResourceLoads.h"
#include "core/ResourceMgr.h"
#include "core/SpriteDecode.h"
#include "core/Stream.h"
#include "platform/Platform.h"
#include "strategy/GameSession.h"
#include "strategy/PlayerCtl.h"
#include "strategy/SessionHooks.h"
#include "ui/Window.h"
#include "ui/WindowMgr.h"
#include "world/MapRules.h"
#include "world/Player.h"
#include "world/ProvGraph.h"
#include "world/Province.h"
#include "world/Squad.h"

// Five palette entries per owner colour, rows 0 to 6 filled by FillRamps; row 7 repeats row 6, so
// Ramp's read of entry 5 on colour 6 stays inside the array.
uint8_t OwnerColourRamps[8][5];
// One entry per region slot of the cell being drawn, reset and filled by Draw before each cell and
// read by MapPixelColour; slot 31 is the background and never gets an entry.
BlockSlot BlockSlotTable[32];

namespace {

// Loaded in this order into m_sprites, so position i here is sprite id i.
const char* const kSpriteNames[CMapRenderer::kSpriteCount] = {
    "MapCapital", "MapCastle",  "MapFlag1", "MapFlag2",       "MapFlag3",       "MapFlag4",     "MapFlag5",
    "MapFlag6",   "DoMove",     "DoAttack", "DoTransfer",     "DoRecruit",      "DoScout",      "DoDecease",
    "DoRobbery",  "MapMiniCapital", "MapMiniCastle", "RecrArmyCount", "RecrArmyCntR", "RecrArmyRevolt",
};

// The scale and the cell being drawn, shared with the pixel rule.
struct ScaleState {
    int32_t columnShift = 0; // sx
    // Log2 of a cell's height in strip rows, as SetHalfScale sets it: 128 rows at full scale, 64
    // at half.
    int32_t cellShift = 7;   // sy
    int32_t cellMask = 127;
    int32_t columnX = 0;     // map x of the drawn strip's stored pixel column 0
    int32_t rowY = 0;        // strip row of the stored pixel row 0
};

// The blit hook receives no renderer, so the scale and the strip origin reach MapPixelColour
// through this global.
ScaleState s_scale;
// The renderer whose textures the pixel rule reads; the constructor and Draw set it, and the
// destructor clears it only if it still points at that renderer.
CMapRenderer* s_active = nullptr;

// What the pixel rule reads of a texture.
struct TextureView {
    const uint8_t* pixels = nullptr;
    uint16_t pitch = 0;
    uint8_t xMask = 0;
    uint8_t yMask = 0;
};
TextureView s_seaView;
TextureView s_grassView;

// A canvas without pixels or without a set clip rect gives a view with null pixels, which Texel
// turns into the plain unowned fill colour.
TextureView ViewOf(const CCanvas& canvas, uint8_t xMask, uint8_t yMask)
{
    TextureView v;
    if (!canvas.HasPixels() || !canvas.GetClipRect().IsSet())
        return v;
    const Surface& s = canvas.GetSurface();
    v.pixels = s.At(0, 0);
    v.pitch = s.bytesPerRow;
    v.xMask = xMask;
    v.yMask = yMask;
    return v;
}

uint8_t Texel(const TextureView& t, int32_t x, int32_t y)
{
    // A texture that could not be made shows the plain unowned colour.
    if (!t.pixels)
        return OwnerColourRamps[6][4];
    // Both sides are powers of two, so the masks tile the texture: with xMask 63, map x 70 reads
    // texture column 6.
    return t.pixels[size_t(y & t.yMask) * t.pitch + size_t(x & t.xMask)];
}

uint8_t Ramp(int32_t colour, int32_t entry)
{
    // Entry 5 (border shade 6) is the next row's entry 0, as the rows lie back to back.
    const uint8_t* flat = &OwnerColourRamps[0][0];
    // MapPixelColour keeps colour at most 6 and entry at most 5, so the furthest read is row 7's
    // entry 0.
    return flat[colour * 5 + entry];
}

// Colours the walk stores: a code maps through the rule; a run of a code whose colour does
// not depend on the pixel is filled at once.
struct MapWriter {
    bool Active(const uint8_t* pixels) const { return pixels != nullptr; }
    void Fill(uint8_t* d, uint8_t v, int32_t n, int32_t column, int32_t row) const
    {
        // Only sea and land background vary along a run (their texture).
        if ((v & 31) != 31) {
            // For any slot but the background, the colour depends only on the code, so it is
            // computed once for the whole run.
            const uint8_t c = MapPixelColour(v, column, row);
            for (int32_t i = 0; i < n; ++i)
                d[i] = c;
            return;
        }
        for (int32_t i = 0; i < n; ++i)
            d[i] = MapPixelColour(v, column + i, row);
    }
    void Copy(uint8_t* d, const uint8_t* s, int32_t n, int32_t column, int32_t row) const
    {
        // Every stored code is mapped at its own column, because neighbouring codes may name
        // different slots.
        for (int32_t i = 0; i < n; ++i)
            d[i] = MapPixelColour(s[i], column + i, row);
    }
};


// The pixel hook for the length of one draw, removed on every way out.
class BlitHookScope {
public:
    // The previous hook is kept and put back by the destructor, so an early return out of Draw
    // cannot leave the map rule installed.
    BlitHookScope() : m_saved(CustomBlitHook) { CustomBlitHook = CMapRenderer::BlitBlock; }
    ~BlitHookScope() { CustomBlitHook = m_saved; }
    BlitHookScope(const BlitHookScope&) = delete;
    BlitHookScope& operator=(const BlitHookScope&) = delete;

private:
    CustomBlitFn m_saved;
};

void FillRamps()
{
    // Seven owner colours, each owning eight palette entries from 128 up. Colour 1, for example,
    // has base 136 and the ramp 143, 142, 137, 136, 140. Entries 0 to 3 serve the border shades
    // and the highlight phases, and entry 4 is the plain fill.
    for (int32_t c = 0; c < 7; ++c) {
        const int32_t base = 128 + 8 * c;
        const uint8_t row[5] = {uint8_t(base + 7), uint8_t(base + 6), uint8_t(base + 1), uint8_t(base + 0),
                                uint8_t(base + 4)};
        for (int32_t e = 0; e < 5; ++e)
            OwnerColourRamps[c][e] = row[e];
    }
    // Row 7 copies the unowned row 6 so that flat reads past row 6 stay valid.
    for (int32_t e = 0; e < 5; ++e)
        OwnerColourRamps[7][e] = OwnerColourRamps[6][e];
}

// sx at full scale: how often the width halves before it is no more than the column count.
int32_t CountHalvings(uint32_t width, uint32_t columns)
{
    // Example: width 1024 and 16 columns halve six times (1024 down to 16), so each full-scale
    // strip is 2^6 = 64 pixels wide and 16 × 64 = 1024.
    int32_t n = 0;
    while (width > columns) {
        width >>= 1;
        ++n;
    }
    return n;
}

int32_t WorldProvinceCount()
{
    // Without a world the count is 0, so every province index check fails.
    return g_world ? g_world->GetProvinceCount() : 0;
}

int32_t Abs(int32_t v) { return v < 0 ? -v : v; }

} // namespace

uint8_t MapPixelColour(uint8_t code, int32_t column, int32_t row)
{
    // Code 0x43, for example, is slot 3 with shade 2.
    const uint8_t slot = code & 31, shade = code >> 5;
    const BlockSlot& e = BlockSlotTable[slot];
    if (slot == 31) {
        // Sea and land background; a border shade there has no province to outline.
        const int32_t x = s_scale.columnX + column, y = s_scale.rowY + row;
        // Shade 7 marks sea; any other shade on slot 31 is land background from the grass texture.
        return shade == 7 ? Texel(s_seaView, x, y) : Texel(s_grassView, x, y);
    }
    // Colours above 6 fall back to the unowned ramp, which also keeps Ramp inside the table.
    const int32_t colour = e.colour <= 6 ? e.colour : 6;
    if (shade >= 1 && shade <= 6) {
        int32_t index = shade - 1;
        // Shades 1 to 6 are border shades and read entries 0 to 5. On a highlighted slot in phase
        // 0, shade 2 takes shade 1's entry, so the border pulses with the blink.
        if (e.highlight && index == 1 && e.phase == 0)
            index = 0;
        return Ramp(colour, index);
    }
    if (e.highlight)
        return Ramp(colour, e.phase & 3);
    return Ramp(colour, 4);
}

CMapRenderer* ActiveMapRenderer() { return s_active; }

void CMapRenderer::BlitBlock(int32_t x, int32_t y, const Rect& clip, const CDataBlock& data, uint32_t rowsOffset,
                             bool wide, bool transparent, int32_t bytesPerRow, uint8_t* pixels, RowFillFn, RowCopyFn)
{
    // The row fill and copy functions passed in are ignored: decoding through MapWriter makes
    // every stored code go through MapPixelColour.
    SpriteDecode::Decode(MapWriter{}, x, y, clip, data, rowsOffset, wide, transparent, bytesPerRow, pixels);
}

// ---- construction and resources ----

CMapRenderer::CMapRenderer(const CString& path)
{
    // The renderer becomes active before its textures exist; BuildTextures fills the views only
    // while s_active is this renderer.
    s_active = this;
    // Either timer may fail to allocate, and every later use checks for null. The blink timer
    // stays paused until Select starts it.
    m_blinkTimer = new (std::nothrow) CTimerTask;
    if (m_blinkTimer) {
        m_blinkTimer->SetPaused(true);
        BindEventDelegate(m_blinkTimer->Handler, this, &CMapRenderer::OnBlinkTimer);
    }
    // Every province starts with no sprite recorded, so the first SyncMarks finds all real marks
    // changed.
    for (int32_t i = 0; i < kMaxProvinces; ++i)
        m_shownFlags[i] = m_shownCastles[i] = m_shownIcons[i] = kNoSprite;
    // The marks timer's handler calls SyncMarks.
    m_marksTimer = new (std::nothrow) CTimerTask(10000);
    if (m_marksTimer)
        BindEventDelegate(m_marksTimer->Handler, this, &CMapRenderer::OnMarksTimer);

    // The directory is popped only if it was pushed. Sprite loads are not checked: a missing
    // sprite stays empty and is skipped by the extent setup, by InvalidateSprite and by the
    // canvas.
    const bool pushed = CResourceMgr::PushCurrentDir();
    CResourceMgr::SetCurrentDir(PathTable[kPathImagesMap]);
    const bool grass = LoadImageRes("map_grass", m_grassImage);
    const bool sea = LoadImageRes("map_sea", m_seaImage);
    const bool land = LoadImageRes("map_landbg", m_landImage);
    const bool landSel = LoadImageRes("map_landbg_sel", m_landSelImage);
    for (int32_t i = 0; i < kSpriteCount; ++i)
        LoadImageRes(kSpriteNames[i], m_sprites[i].image);
    if (pushed)
        CResourceMgr::PopCurrentDir();

    // Without the four map images, the hooks are never bound and no map is loaded, so Draw and
    // ProvinceAt return early.
    if (!(grass && sea && land && landSel)) {
        ErrorBox("Cannot load map resources");
        PushEngineError(PopEngineError() & 0xFF);
        return;
    }
    m_resources = 1;
    for (MapSprite& s : m_sprites) {
        if (s.image.IsEmpty())
            continue;
        const ImageHeader& h = *s.image.header;
        // The extent is the image's rectangle relative to its draw point (hotspot at 0,0), used by
        // InvalidateSprite to repaint exactly the covered area.
        s.extent = Rect(0, 0, h.Width() - 1, h.Height() - 1);
        s.extent.Offset(-h.HotspotX(), -h.HotspotY());
    }
    BuildTextures();
    for (uint8_t& state : m_states)
        state = 0;
    for (BlockSlot& slot : BlockSlotTable)
        slot = BlockSlot{};
    // Each hook is bound and its delegate value recorded, so the destructor can tell whether the
    // global still belongs to this renderer.
    BindEventDelegate(g_onProvinceChanged, this, &CMapRenderer::OnProvinceChanged);
    m_provinceChangedHook = g_onProvinceChanged;
    BindEventDelegate(g_onRedrawMapMarks, this, &CMapRenderer::OnRedrawMapMarks);
    m_marksHook = g_onRedrawMapMarks;
    BindEventDelegate(g_onRedrawOrderIcons, this, &CMapRenderer::OnRedrawOrderIcons);
    m_orderIconsHook = g_onRedrawOrderIcons;
    BindEventDelegate(g_onClearSelection, this, &CMapRenderer::OnClearSelection);
    m_clearSelectionHook = g_onClearSelection;
    // An empty path builds the renderer without a map; LoadMap can be called later.
    if (!path.IsEmpty())
        LoadMap(path);
}

CMapRenderer::~CMapRenderer()
{
    // The texture views point into this renderer's canvases, so they are cleared along with
    // s_active.
    if (s_active == this) {
        s_active = nullptr;
        s_seaView = TextureView{};
        s_grassView = TextureView{};
    }
    // The session keeps some hooks past a game and the map screen rebuilds its view around
    // battles: only what is still ours goes.
    if (m_provinceChangedHook && g_onProvinceChanged == m_provinceChangedHook)
        ReleaseHook(g_onProvinceChanged);
    if (m_marksHook && g_onRedrawMapMarks == m_marksHook)
        ReleaseHook(g_onRedrawMapMarks);
    if (m_orderIconsHook && g_onRedrawOrderIcons == m_orderIconsHook)
        ReleaseHook(g_onRedrawOrderIcons);
    if (m_clearSelectionHook && g_onClearSelection == m_clearSelectionHook)
        ReleaseHook(g_onClearSelection);
    UnloadMap();
    for (MapSprite& s : m_sprites)
        s.image.Clear();
    delete m_blinkTimer;
    m_blinkTimer = nullptr;
    delete m_marksTimer;
    m_marksTimer = nullptr;
    m_grassImage.Clear();
    m_seaImage.Clear();
    m_landImage.Clear();
    m_landSelImage.Clear();
    ReleaseDelegate(invalidateDelegate);
}

void CMapRenderer::MakeTexture(const ImageData& image, CCanvas& texture, uint8_t& xMask, uint8_t& yMask)
{
    xMask = yMask = 0;
    if (image.IsEmpty())
        return;
    const uint8_t b = BitIndex(uint32_t(uint16_t(image.header->Width())));
    const uint8_t c = BitIndex(uint32_t(uint16_t(image.header->Height())));
    const int32_t width = b < 8 ? 1 << b : 0;
    const int32_t height = c < 8 ? 1 << c : 0;
    // A side that is not a power of two up to 128 makes no texture at all.
    if (width == 0 || height == 0)
        return;
    // The texture is created at the rounded size and the image is drawn at its top left; the masks
    // are set only when creation succeeds.
    if (!texture.Create(width, height, kScreenPixelFormat) || !texture.HasPixels())
        return;
    xMask = uint8_t(width - 1);
    yMask = uint8_t(height - 1);
    texture.DrawImage(0, 0, image);
}

void CMapRenderer::BuildTextures()
{
    FillRamps();
    const uint8_t savedLock = PaletteLock;
    PaletteLock = 1;
    // PaletteLock is held at 1 while both textures are made and is then restored to its earlier
    // value.
    MakeTexture(m_seaImage, m_sea, m_seaMaskX, m_seaMaskY);
    MakeTexture(m_grassImage, m_grass, m_grassMaskX, m_grassMaskY);
    PaletteLock = savedLock;
    // The views are globals shared by every renderer, so only the active one may repoint them.
    if (s_active == this) {
        s_seaView = ViewOf(m_sea, m_seaMaskX, m_seaMaskY);
        s_grassView = ViewOf(m_grass, m_grassMaskX, m_grassMaskY);
    }
}

// ---- map blocks ----

void CMapRenderer::FreeStrips()
{
    delete[] m_fullBlocks;
    delete[] m_halfBlocks;
    // m_currentBlocks points into one of the freed arrays, so it is cleared with them.
    m_fullBlocks = m_halfBlocks = m_currentBlocks = nullptr;
    m_stripCount = 0;
}

void CMapRenderer::UnloadMap()
{
    FreeStrips();
    m_loaded = 0;
}

bool CMapRenderer::CheckBlocks() const
{
    for (int32_t c = 0; c < m_blocks.columns.GetSize(); ++c) {
        const MapBlockColumn* column = m_blocks.columns[c];
        if (!column)
            return false;
        for (int32_t b = 0; b < column->blocks.GetSize(); ++b) {
            const MapBlock* cell = column->blocks[b];
            if (!cell || cell->entries.GetSize() > 31)
                return false;
            uint32_t seen = 0;
            for (int32_t e = 0; e < cell->entries.GetSize(); ++e) {
                const MapBlockEntry* entry = cell->entries[e];
                if (!entry || entry->region >= 31 || (seen & (1u << entry->region)) ||
                    entry->province >= kMaxProvinces)
                    return false;
                seen |= 1u << entry->region;
            }
        }
    }
    return true;
}

bool CMapRenderer::LoadMap(const CString& path)
{
    UnloadMap();
    // If the push fails, the map is already unloaded and nothing else is touched.
    if (!CResourceMgr::PushCurrentDir())
        return false;
    bool ok = CResourceMgr::SetCurrentDir(path);
    RawData raw;
    if (ok)
        ok = LoadRawRes("map", kTagData, raw) && raw.data;
    if (ok) {
        CMemReader reader(raw.data, raw.size);
        m_blocks.Serialize(reader);
        ok = !reader.HasError();
    }
    const int32_t n = m_blocks.columns.GetSize();
    // firstValue is taken as the map's full-scale width in pixels.
    const uint32_t width = m_blocks.firstValue;
    // Each strip is a column of 2^sx pixels (2^(sx-1) at half scale): sx must be at least 1.
    ok = ok && n >= 1 && width > uint32_t(n) && CheckBlocks();
    const int32_t sx = ok ? CountHalvings(width, uint32_t(n)) : 0;
    if (ok) {
        m_fullBlocks = new (std::nothrow) ImageData[n];
        m_halfBlocks = new (std::nothrow) ImageData[n];
        ok = m_fullBlocks && m_halfBlocks;
        m_stripCount = ok ? n : 0;
    }
    int32_t fullWidth = 0, halfWidth = 0;
    for (int32_t i = 0; ok && i < n; ++i) {
        ImageData& full = m_fullBlocks[i];
        ImageData& half = m_halfBlocks[i];
        // Strip i is the resource blocki at full scale and domblocki at half.
        ok = LoadImageRes(FormatChecked("block%ld", {i}), full) &&
             LoadImageRes(FormatChecked("domblock%ld", {i}), half);
        const int32_t cells = m_blocks.columns[i]->blocks.GetSize();
        // Strip pixels are codes: a transparent strip would skip slot 0 and hit-test it as 0.
        ok = ok && !full.header->IsTransparent() && !half.header->IsTransparent() &&
             full.header->Width() == (1 << sx) && half.header->Width() == (1 << (sx - 1)) &&
             full.header->Height() >= 1 && half.header->Height() >= 1 &&
             int64_t(cells) << 7 >= full.header->Height() && int64_t(cells) << 6 >= half.header->Height();
        if (ok) {
            fullWidth += full.header->Width();
            halfWidth += half.header->Width();
        }
    }
    CResourceMgr::PopCurrentDir();
    // The map size built from these must fit a Coord.
    ok = ok && fullWidth <= Coord::kMax && m_fullBlocks[0].header->Height() <= Coord::kMax &&
         m_halfBlocks[0].header->Height() <= Coord::kMax;
    if (!ok) {
        FreeStrips();
        m_blocks.Clear();
        return false;
    }
    m_fullShift = sx;
    // The map's height is taken from strip 0; a lower strip is handled by ProvinceAt's height
    // check.
    m_fullSize = Point(fullWidth, m_fullBlocks[0].header->Height());
    m_halfSize = Point(halfWidth, m_halfBlocks[0].header->Height());
    // Reapplies the current scale so that the scale globals and m_currentBlocks point at the new
    // strips.
    SetHalfScale(m_halfScale != 0);
    m_loaded = 1;
    SyncMarks(false); // the view paints the new map whole
    return true;
}

void CMapRenderer::SetHalfScale(bool half)
{
    m_halfScale = half ? 1 : 0;
    // Example with sx 6: full scale gives 64-pixel strips and 128-row cells; half scale gives
    // 32-pixel strips and 64-row cells. The globals follow whichever renderer called last.
    s_scale.cellShift = half ? 6 : 7;
    s_scale.cellMask = half ? 63 : 127;
    s_scale.columnShift = half ? m_fullShift - 1 : m_fullShift;
    m_mapSize = half ? m_halfSize : m_fullSize;
    m_currentBlocks = half ? m_halfBlocks : m_fullBlocks;
}

int32_t CMapRenderer::GetColumnShift() const
{
    return m_halfScale ? m_fullShift - 1 : m_fullShift;
}

int16_t CMapRenderer::LookupCell(int32_t column, int32_t row, int32_t slot) const
{
    if (column < 0 || column >= m_blocks.columns.GetSize() || !m_blocks.columns[column])
        return -1;
    const MapBlockColumn& c = *m_blocks.columns[column];
    if (row < 0 || row >= c.blocks.GetSize() || !c.blocks[row])
        return -1;
    const MapBlock& cell = *c.blocks[row];
    for (int32_t e = 0; e < cell.entries.GetSize(); ++e)
        if (cell.entries[e] && cell.entries[e]->region == slot)
            return cell.entries[e]->province;
    return -1;
}

int16_t CMapRenderer::ProvinceAt(Point p) const
{
    if (!m_loaded || !m_currentBlocks)
        return -1;
    const int32_t x = p.GetX(), y = p.GetY();
    if (x < 0 || y < 0 || x >= m_mapSize.GetX() || y >= m_mapSize.GetY())
        return -1;
    const int32_t sx = GetColumnShift();
    // Example at full scale with sx 6: point (200, 300) lies in strip 3 at strip x 8 (200 & 63),
    // and in cell row 2 (300 >> 7).
    const int32_t column = x >> sx;
    // A strip lower than strip 0 has no pixel there (the walk would answer 0, slot 0).
    if (column >= m_stripCount || y >= m_currentBlocks[column].header->Height())
        return -1;
    const uint8_t v = HitTestImage(x & ((1 << sx) - 1), y, m_currentBlocks[column]);
    const int32_t slot = v & 31;
    if (slot == 31)
        return -1;
    const int16_t index = LookupCell(column, y >> (m_halfScale ? 6 : 7), slot);
    // A -1 from LookupCell passes through unchanged, and an index at or past the world's province
    // count also becomes -1.
    return index < WorldProvinceCount() ? index : int16_t(-1);
}

Rect CMapRenderer::ProvinceRect(int32_t index) const
{
    const CProvince* province = g_world ? g_world->GetProvince(index) : nullptr;
    if (!province)
        return UnsetRect;
    // The two rects match the two scales: screenRect at half scale, mapRect at full.
    return m_halfScale ? province->screenRect : province->mapRect;
}

// ---- drawing ----

int32_t CMapRenderer::FindSlot(const MapBlock& cell, int32_t slot) const
{
    if (slot < 0 || slot >= cell.entries.GetSize() || !cell.entries[slot])
        return -1;
    const int32_t index = cell.entries[slot]->province;
    return index < WorldProvinceCount() ? index : -1;
}

void CMapRenderer::Draw(CCanvas& canvas)
{
    if (!m_loaded || !m_currentBlocks)
        return;
    s_active = this;
    // MapPixelColour reads these globals, so they must point at this renderer's textures before
    // the first strip is drawn.
    s_seaView = ViewOf(m_sea, m_seaMaskX, m_seaMaskY);
    s_grassView = ViewOf(m_grass, m_grassMaskX, m_grassMaskY);
    const int32_t sx = GetColumnShift(), sy = m_halfScale ? 6 : 7;
    {
        // Only the strips go through the map rule; the sprites drawn after this block use the
        // normal blit.
        BlitHookScope hook;
        for (int32_t i = 0; i < m_stripCount; ++i) {
            const ImageData& strip = m_currentBlocks[i];
            const ImageHeader& h = *strip.header;
            const int32_t x0 = i << sx;
            if (!canvas.IsImageVisible(x0 + h.HotspotX(), h.HotspotY(), strip))
                continue;
            // The texture origin follows the strip's place on the map, so sea and grass run on
            // without a seam across strips.
            s_scale.columnX = x0 + h.StoredX();
            s_scale.rowY = h.StoredY();
            const MapBlockColumn& column = *m_blocks.columns[i];
            // Each cell is drawn on its own, clipped to its rows y0 to y0 + 2^sy - 1, because the
            // slot table differs from cell to cell.
            for (int32_t j = 0; j < column.blocks.GetSize(); ++j) {
                const MapBlock& cell = *column.blocks[j];
                const int32_t y0 = j << sy;
                // A slot the cell does not list is nobody's, whatever the cell before held.
                for (BlockSlot& slot : BlockSlotTable)
                    slot = BlockSlot{};
                for (int32_t k = 0; k < cell.entries.GetSize(); ++k) {
                    const int32_t p = FindSlot(cell, k);
                    BlockSlot& slot = BlockSlotTable[cell.entries[k]->region];
                    if (p < 0)
                        continue;
                    const uint8_t state = m_states[p];
                    const uint8_t colour = g_world->OwnerColour(p);
                    // Owner colour 255 is shown with the unowned ramp 6.
                    slot.colour = colour == 255 ? 6 : colour;
                    // The phase and the highlight come from the bits that SetProvinceState stores.
                    slot.phase = uint8_t((state & kPhaseMask) >> 3);
                    slot.highlight = (state & kHighlight) ? 1 : 0;
                }
                canvas.DrawImage(x0 + h.HotspotX(), y0 + h.HotspotY(), strip,
                                 Rect(0, y0, (1 << sx) - 1, y0 + (1 << sy) - 1));
            }
        }
    }
    if (!g_world)
        return;
    for (int32_t i = 0; i < g_world->GetProvinceCount(); ++i) {
        const CProvince& province = *g_world->GetProvince(i);
        // Whichever of flag and castle stands lower on the map is drawn second, so it overlaps the
        // other. While a move is animated, the standing flags are left out.
        if (province.GetArmyPoint().GetY() < province.GetCastlePoint().GetY()) {
            if (!m_animating)
                DrawFlag(canvas, province);
            DrawCastle(canvas, province);
        } else {
            DrawCastle(canvas, province);
            if (!m_animating)
                DrawFlag(canvas, province);
        }
        if (m_showOrderIcons)
            DrawOrderIcon(canvas, province);
    }
    // Recruit marks get a second pass so that they lie over every castle, flag and icon.
    if (m_showRecruitMarks)
        for (int32_t i = 0; i < g_world->GetProvinceCount(); ++i)
            DrawRecruitMark(canvas, *g_world->GetProvince(i));
    if (m_animating && HumanTurnShown && m_markerSprite != kNoSprite)
        DrawSprite(canvas, m_markerSprite, m_markerPos);
}

Point CMapRenderer::ToScale(Point p) const
{
    // Sprite points are kept at full scale and halved for the half-scale map.
    if (m_halfScale)
        p.ShiftRight(1);
    return p;
}

void CMapRenderer::DrawSprite(CCanvas& canvas, uint8_t sprite, Point fullScalePoint)
{
    if (sprite >= kSpriteCount || !fullScalePoint.IsSet())
        return;
    const Point p = ToScale(fullScalePoint);
    canvas.DrawImage(p.GetX(), p.GetY(), m_sprites[sprite].image);
}

void CMapRenderer::DrawFlag(CCanvas& canvas, const CProvince& province)
{
    DrawSprite(canvas, FlagSprite(province), province.GetArmyPoint());
}

void CMapRenderer::DrawCastle(CCanvas& canvas, const CProvince& province)
{
    DrawSprite(canvas, CastleSprite(province), province.GetCastlePoint());
}

void CMapRenderer::DrawOrderIcon(CCanvas& canvas, const CProvince& province)
{
    const uint8_t sprite = OrderIconSprite(province);
    // The move icon sits at the army point and every other icon at the castle point; SyncMarks and
    // the redraw handlers invalidate at the same places.
    DrawSprite(canvas, sprite, sprite == kDoMove ? province.GetArmyPoint() : province.GetCastlePoint());
}

bool CMapRenderer::OwnedByCurrent(const CProvince& province) const
{
    const CPlayer* player = GetCurrentPlayer();
    return player && province.owner == player;
}

int32_t CMapRenderer::RecruitsOf(const CProvince& province) const
{
    // m_recruitSquad is a garrison position; a province with fewer squads shows no recruits.
    if (m_recruitSquad >= province.garrison.GetCount())
        return 0;
    const CSquad* squad = province.garrison.GetAt(m_recruitSquad);
    return squad ? squad->recruits : 0;
}

uint8_t CMapRenderer::RecruitMarkSprite(int32_t recruits, int32_t revoltChance)
{
    // Example: 0 recruits with chance 5 shows only the revolt mark, and 0 with chance 3 shows
    // nothing. 7 recruits show the count mark with chance 3, or the count-with-revolt mark with
    // chance 4.
    if (recruits == 0)
        return revoltChance > 3 ? kRecruitRevolt : kNoSprite;
    return revoltChance < 4 ? kRecruitCount : kRecruitCountRevolt;
}

void CMapRenderer::DrawRecruitMark(CCanvas& canvas, const CProvince& province)
{
    if (!m_showRecruitMarks || !OwnedByCurrent(province))
        return;
    const int32_t n = RecruitsOf(province);
    DrawSprite(canvas, RecruitMarkSprite(n, GetRevoltChance(province.index)), province.GetArmyPoint());
    if (n == 0 || !province.GetArmyPoint().IsSet())
        return;
    // The sign is always written, for example "+7".
    const CString text = FormatChecked("%+ld", {n});
    // Counts of three digits or more use font 1.
    const FontData& font = SelectFont(n < 100 ? 0 : 1);
    const Point p = ToScale(province.GetArmyPoint());
    // The text is centred on the scaled army point.
    canvas.DrawText(p.GetX() - TextWidth(text, font) / 2, p.GetY() - TextHeight(text, font) / 2, text, 8, 0, true,
                    font);
}

uint8_t CMapRenderer::CastleSprite(const CProvince& province) const
{
    if (!province.castled)
        return kNoSprite;
    if (province.castle.capital)
        return m_halfScale ? kMiniCapital : kCapital;
    return m_halfScale ? kMiniCastle : kCastle;
}

uint8_t CMapRenderer::FlagSprite(const CProvince& province) const
{
    const CPlayer* player = GetCurrentPlayer();
    // Only the current player's army province shows a flag, only while HumanTurnShown is set, and
    // only for player colours 0 to 5.
    if (!player || !HumanTurnShown || province.owner != player || player->armyLocation != province.index ||
        player->colour > 5)
        return kNoSprite;
    return uint8_t(kFlag1 + player->colour);
}

uint8_t CMapRenderer::OrderIconSprite(const CProvince& province) const
{
    // With Prefs.OwnMarkersOnly set, only the selected province shows an icon.
    if (Prefs.OwnMarkersOnly && province.index != SelectedProvince)
        return kNoSprite;
    const CPlayerCtl* ctl = GetCurrentPlayerCtl();
    if (!ctl || !ctl->ShowsActionIcons())
        return kNoSprite;
    return OrderSpriteOf(ctl->ActionKindFor(&province));
}

uint8_t CMapRenderer::OrderSpriteOf(uint8_t kind)
{
    switch (kind) {
    case CPlayerCtl::kIconMove:
        return kDoMove;
    case CPlayerCtl::kIconAttack:
        return kDoAttack;
    case CPlayerCtl::kIconTransfer:
        return kDoTransfer;
    case CPlayerCtl::kIconScout:
        return kDoScout;
    case CPlayerCtl::kIconDecease:
        return kDoDecease;
    case CPlayerCtl::kIconRobbery:
        return kDoRobbery;
    default:
        return kNoSprite; // none, and the full transfer
    }
}

// ---- display state ----

bool CMapRenderer::IsHighlighted(int32_t index) const
{
    return index >= 0 && index < kMaxProvinces && (m_states[index] & kHighlight) != 0;
}

uint8_t CMapRenderer::GetProvinceState(int32_t index) const
{
    return index >= 0 && index < kMaxProvinces ? m_states[index] : 0;
}

int16_t CMapRenderer::GetRevoltChance(int32_t index) const
{
    return index >= 0 && index < m_revoltChances.GetSize() ? m_revoltChances[index] : int16_t(0);
}

void CMapRenderer::SetProvinceState(int32_t phase, int32_t index, bool redraw)
{
    // A negative index means the selected province, and nothing happens when none is selected.
    if (index < 0)
        index = m_selected;
    if (index < 0 || index >= kMaxProvinces)
        return;
    uint8_t state = m_states[index];
    // A negative phase clears only the highlight and keeps the phase bits. Phase 1, for example,
    // stores (1 << 3) | kHighlight. An unchanged state causes no repaint.
    if (phase < 0)
        state = uint8_t(state & ~kHighlight);
    else
        state = uint8_t((state & ~(kPhaseMask | kHighlight)) | ((phase & 3) << 3) | kHighlight);
    if (state == m_states[index])
        return;
    m_states[index] = state;
    if (redraw)
        Invalidate(ProvinceRect(index));
}

void CMapRenderer::Select(int32_t index)
{
    // An index out of range deselects. The old selection loses its highlight before the new one is
    // stored.
    if (index < 0 || index >= kMaxProvinces)
        index = -1;
    if (index == m_selected)
        return;
    if (m_selected >= 0)
        SetProvinceState(-1, m_selected, true);
    m_selected = int16_t(index);
    if (!m_blinkTimer)
        return;
    if (index < 0) {
        m_blinkTimer->SetPaused(true);
        return;
    }
    // The cycle restarts, with a first tick at frequency 150; OnBlinkTimer then switches to 30.
    m_blinkCounter = 0;
    m_blinkTimer->SetFrequency(150);
    m_blinkTimer->SetPaused(false);
}

void CMapRenderer::OnBlinkTimer(CTimerTask*)
{
    // While a move is animated, a tick steps the marker instead of blinking.
    if (m_animating) {
        StepMove();
        return;
    }
    if (m_blinkTimer)
        m_blinkTimer->SetFrequency(30);
    // The counter runs 0, 2, 1, -2, 0, giving phases 1, 0, 1 and then -1, which turns the
    // highlight off for one tick.
    switch (m_blinkCounter) {
    case 0:
        m_blinkCounter = 2;
        break;
    case 2:
        m_blinkCounter = 1;
        break;
    case 1:
        m_blinkCounter = -2;
        break;
    case -2:
        m_blinkCounter = 0;
        break;
    default:
        break;
    }
    SetProvinceState(Abs(m_blinkCounter) - 1, -1, true);
}

void CMapRenderer::OnMarksTimer(CTimerTask*) { SyncMarks(); }

void CMapRenderer::SyncMarks(bool repaint)
{
    if (!g_world || !m_loaded)
        return;
    // The shown-sprite arrays hold kMaxProvinces entries, so the walk stops there.
    const int32_t count = g_world->GetProvinceCount() < kMaxProvinces ? g_world->GetProvinceCount() : kMaxProvinces;
    // With repaint set, a changed mark invalidates both the old sprite at its old place and the
    // new one; without it, only the record is updated.
    auto sync = [&](uint8_t& shown, uint8_t sprite, Point shownAt, Point at) {
        if (sprite == shown)
            return;
        if (repaint) {
            InvalidateSprite(shown, shownAt);
            InvalidateSprite(sprite, at);
        }
        shown = sprite;
    };
    auto iconPoint = [](uint8_t icon, const CProvince& p) { return icon == kDoMove ? p.GetArmyPoint() : p.GetCastlePoint(); };
    for (int32_t i = 0; i < count; ++i) {
        const CProvince& province = *g_world->GetProvince(i);
        sync(m_shownFlags[i], m_animating ? uint8_t(kNoSprite) : FlagSprite(province), province.GetArmyPoint(),
             province.GetArmyPoint());
        sync(m_shownCastles[i], CastleSprite(province), province.GetCastlePoint(), province.GetCastlePoint());
        const uint8_t icon = m_showOrderIcons ? OrderIconSprite(province) : uint8_t(kNoSprite);
        // The old icon's place comes from the old icon's kind, since move and the other icons sit
        // at different points.
        sync(m_shownIcons[i], icon, iconPoint(m_shownIcons[i], province), iconPoint(icon, province));
    }
}

void CMapRenderer::OnClearSelection()
{
    if (m_selected >= 0)
        SetProvinceState(-1, m_selected, true);
    m_selected = -1;
    if (m_blinkTimer)
        m_blinkTimer->SetPaused(true);
}

void CMapRenderer::PauseBlink(bool paused)
{
    if (m_blinkTimer)
        m_blinkTimer->SetPaused(paused);
}

// A renderer without a blink timer counts as paused.
bool CMapRenderer::IsBlinkPaused() const { return !m_blinkTimer || m_blinkTimer->IsPaused(); }

void CMapRenderer::ShowOrderIcons(bool show)
{
    // Only the flag is stored; repaints come from the redraw handlers and SyncMarks.
    m_showOrderIcons = show ? 1 : 0;
}

void CMapRenderer::ShowRecruitMarks(bool show, uint8_t squad)
{
    const bool switchingOn = show && !m_showRecruitMarks;
    m_showRecruitMarks = show ? 1 : 0;
    m_recruitSquad = squad;
    if (switchingOn)
        ComputeRevoltChances();
    RedrawRecruitMarks();
}

void CMapRenderer::ComputeRevoltChances()
{
    const int32_t count = WorldProvinceCount();
    // On a failed resize, the earlier chances stay untouched.
    if (!m_revoltChances.SetSize(count))
        return;
    for (int32_t i = 0; i < m_revoltChances.GetSize(); ++i)
        m_revoltChances[i] = 0;
    const CPlayer* player = GetCurrentPlayer();
    if (!player || !g_provGraph || count == 0)
        return;
    // The graph's distances belong to the strategic AI: they come back on every way out.
    struct Restore {
        CProvGraph* graph;
        ~Restore() { graph->RestoreState(); }
    };
    // The save comes before the Restore guard, so a restore never runs without a matching save.
    g_provGraph->SaveState();
    Restore restore{g_provGraph};
    // Distances from the player's capital are computed in the graph before the rules are asked;
    // only the player's own provinces get a chance, and all others stay 0.
    g_provGraph->Distances(player->capital, 0, false);
    for (int32_t i = 0; i < count; ++i) {
        const CProvince* province = g_world->GetProvince(i);
        if (province && province->owner == player)
            m_revoltChances[i] = int16_t(CMapRules::GetRevoltChance(*player, *province));
    }
}

// ---- invalidation ----

void CMapRenderer::Invalidate(const Rect& r)
{
    // Rects are in the current scale's map pixels.
    InvokeDelegate(invalidateDelegate, r);
}

void CMapRenderer::InvalidateSprite(uint8_t sprite, Point fullScalePoint)
{
    if (sprite >= kSpriteCount || !fullScalePoint.IsSet() || m_sprites[sprite].image.IsEmpty())
        return;
    // Example: with an extent whose left edge is -8 and a full-scale point x of 100 at half scale,
    // the rect's left edge lands at 50 - 8 = 42.
    Rect r = m_sprites[sprite].extent;
    r.OffsetByPoint(ToScale(fullScalePoint));
    Invalidate(r);
}

void CMapRenderer::OnProvinceChanged(uint8_t index)
{
    // Index 255 stands for the selected province.
    const int32_t i = index == 255 ? m_selected : index;
    if (i < 0)
        return;
    Invalidate(ProvinceRect(i));
    SyncMarks();
}

void CMapRenderer::OnRedrawMapMarks()
{
    if (!g_world)
        return;
    for (int32_t i = 0; i < g_world->GetProvinceCount(); ++i) {
        const CProvince& province = *g_world->GetProvince(i);
        // The marks each province should show now are invalidated where they stand, and SyncMarks
        // then repaints any that differ from what was shown.
        InvalidateSprite(FlagSprite(province), province.GetArmyPoint());
        InvalidateSprite(CastleSprite(province), province.GetCastlePoint());
        if (m_showOrderIcons) {
            const uint8_t icon = OrderIconSprite(province);
            InvalidateSprite(icon, icon == kDoMove ? province.GetArmyPoint() : province.GetCastlePoint());
        }
        if (m_showRecruitMarks && OwnedByCurrent(province) && RecruitsOf(province) > 0)
            InvalidateSprite(kRecruitCount, province.GetArmyPoint());
    }
    SyncMarks();
}

void CMapRenderer::OnRedrawOrderIcons()
{
    if (!m_showOrderIcons || !g_world)
        return;
    for (int32_t i = 0; i < g_world->GetProvinceCount(); ++i) {
        const CProvince& province = *g_world->GetProvince(i);
        const uint8_t icon = OrderIconSprite(province);
        InvalidateSprite(icon, icon == kDoMove ? province.GetArmyPoint() : province.GetCastlePoint());
    }
    SyncMarks();
}

void CMapRenderer::RedrawRecruitMarks()
{
    if (!m_showRecruitMarks || !g_world)
        return;
    ComputeRevoltChances();
    for (int32_t i = 0; i < g_world->GetProvinceCount(); ++i) {
        const CProvince& province = *g_world->GetProvince(i);
        if (OwnedByCurrent(province) && RecruitsOf(province) > 0)
            InvalidateSprite(kRecruitCount, province.GetArmyPoint());
    }
}

// ---- the move animation ----

void CMapRenderer::AnimateMove(uint8_t colour, Point from, Point to)
{
    // Colours above 5 have no flag sprite, so only the repaint path is left.
    const uint8_t flag = colour <= 5 ? uint8_t(kFlag1 + colour) : uint8_t(kNoSprite);
    // Without animation, or without both ends to move between, the ends are only repainted.
    if (Prefs.NoMovingFlag == 0 || !from.IsSet() || !to.IsSet() || flag == kNoSprite || m_animating) {
        InvalidateSprite(flag, from);
        InvalidateSprite(flag, to);
        SyncMarks();
        return;
    }
    PauseBlink(true);
    m_animating = 1;
    m_markerSprite = flag;
    m_markerPos = from;
    // Each step is a quarter of the distance. From (0,0) to (100,40) the step is (25,10): four
    // StepMove calls reach the target, and the fifth, within 5 pixels, ends the move.
    m_markerStep = Point((to.GetX() - from.GetX()) >> 2, (to.GetY() - from.GetY()) >> 2);
    m_markerTarget = to;
    SyncMarks(); // the standing flags give way to the moving one
    CWindow* screen = CWindowMgr::GetScreenWnd();
    // Screen input stays off for the whole animation.
    if (screen)
        screen->Enable(false, false);
    // The finishing step runs no frame of its own: in it the view would already take input
    // while the logic's move is still under way. The repaint comes with the next frame.
    while (!QuitFlag && m_animating) {
        StepMove();
        if (!m_animating)
            break;
        Plat::Sleep(65);
        CoreFrame();
    }
    // This is reached with the move still running only when QuitFlag ended the loop.
    if (m_animating)
        EndMove();
    // With m_animating cleared, the standing flags come back.
    SyncMarks();
    // The frames run in between can change which window is the screen, so it is asked for again.
    screen = CWindowMgr::GetScreenWnd();
    if (screen)
        screen->Enable(true, false);
}

void CMapRenderer::StepMove()
{
    if (!m_animating)
        return;
    // The move ends when the marker is within 4 pixels of the target on both axes, which also
    // covers short distances whose quarter step rounds to 0.
    if (Abs(m_markerTarget.GetX() - m_markerPos.GetX()) < 5 && Abs(m_markerTarget.GetY() - m_markerPos.GetY()) < 5) {
        EndMove();
        return;
    }
    InvalidateSprite(m_markerSprite, m_markerPos);
    m_markerPos.Add(m_markerStep);
    InvalidateSprite(m_markerSprite, m_markerPos);
}

void CMapRenderer::EndMove()
{
    // The marker's last place is repainted without it, and the blink resumes.
    InvalidateSprite(m_markerSprite, m_markerPos);
    m_animating = 0;
    PauseBlink(false);
}
