#pragma once
// The strategic map's look without a window: the map picture (vertical strips of pixel codes
// at two scales with their cell tables from a mission's "map"), the icons drawn over the
// provinces, the per-province display state (selection blinking, steady highlights), the hit
// test from a map pixel to a province, and the army move animation. The map view embeds one,
// hands it the canvas to draw on and hears through the invalidate delegate what to repaint.
//
// A strip pixel is a code: the low five bits a slot of the cell the pixel lies in (31: no
// province), the high three a shade (0 and 7 interior, 1..6 border). Colours are chosen at
// draw time from the slot's province, so ownership and blinking never touch the artwork.
//
// Map coordinates are those of the current scale; province points in the world are
// full-scale pixels and are halved (arithmetic shift) at half scale. One renderer is active
// at a time: the pixel rule reads its state.

#include <cstdint>

#include "core/CString.h"
#include "core/Canvas.h"
#include "core/Delegate.h"
#include "core/Drawing.h"
#include "core/GrowArray.h"
#include "core/ImageData.h"
#include "core/Point.h"
#include "core/Rect.h"
#include "core/TimerTask.h"
#include "world/Map.h"

class CProvince;

struct MapSprite {
    ImageData image;
    Rect extent; // the frame moved by minus the hotspot: what DrawImage covers around a point
};

// One slot of the cell being drawn: what the province it names looks like.
struct BlockSlot {
    uint8_t colour = 6; // owner colour 0..6
    uint8_t phase = 0;  // blink phase 0..3
    uint8_t highlight = 0;
};

// The owner colour ramps: row c for owner colour c (6 no owner), five palette indices each,
// rows back to back. Border shade 6 reads the entry after a row's last, so an eighth row
// (equal to row 6) follows for colour 6.
extern uint8_t OwnerColourRamps[8][5];
// The slot table the pixel rule reads, refilled for every cell before it is drawn.
extern BlockSlot BlockSlotTable[32];

// The colour rule of the map pixel hook for a code drawn at a strip's stored pixel (column,
// row), with the active renderer's textures.
uint8_t MapPixelColour(uint8_t code, int32_t column, int32_t row);

class CMapRenderer {
public:
    enum Sprite : uint8_t {
        kCapital = 0,
        kCastle = 1,
        kFlag1 = 2, // .. kFlag1 + 5
        kDoMove = 8,
        kDoAttack = 9,
        kDoTransfer = 10,
        kDoRecruit = 11,
        kDoScout = 12,
        kDoDecease = 13,
        kDoRobbery = 14,
        kMiniCapital = 15,
        kMiniCastle = 16,
        kRecruitCount = 17,
        kRecruitCountRevolt = 18,
        kRecruitRevolt = 19,
        kSpriteCount = 20,
        kNoSprite = 255,
    };
    // Province state byte: bits 3-4 the blink phase, bit 5 the highlight.
    static constexpr uint8_t kPhaseMask = 0x18;
    static constexpr uint8_t kHighlight = 0x20;
    static constexpr int32_t kMaxProvinces = 100;

    using InvalidateDelegate = CDelegate<Rect>;

    // An empty path loads no map.
    explicit CMapRenderer(const CString& path);
    ~CMapRenderer();
    CMapRenderer(const CMapRenderer&) = delete;
    CMapRenderer& operator=(const CMapRenderer&) = delete;

    // ---- map blocks (resources, geometry, hit test) ----
    // The map of a mission folder; false, with nothing kept, for a missing or damaged map.
    bool LoadMap(const CString& path);
    void UnloadMap();
    void SetHalfScale(bool half);
    // -1 outside the map, over no province, or before a map is loaded.
    int16_t ProvinceAt(Point p) const;
    int16_t LookupCell(int32_t column, int32_t row, int32_t slot) const;
    // The province's rectangle at the current scale; unset for no such province.
    Rect ProvinceRect(int32_t index) const;
    void BuildTextures();
    // Draws the image into the texture with masks of its power-of-two size (0 otherwise).
    static void MakeTexture(const ImageData& image, CCanvas& texture, uint8_t& xMask, uint8_t& yMask);

    // ---- drawing and display state ----
    // The sprite blitter installed for the strips: the engine's walk, each stored value
    // replaced by MapPixelColour.
    static void BlitBlock(int32_t x, int32_t y, const Rect& clip, const CDataBlock& data, uint32_t rowsOffset,
                          bool wide, bool transparent, int32_t bytesPerRow, uint8_t* pixels, RowFillFn fill,
                          RowCopyFn copy);
    void Draw(CCanvas& canvas);
    void SetProvinceState(int32_t phase, int32_t index, bool redraw);
    void Select(int32_t index);
    void ShowOrderIcons(bool show);
    void ShowRecruitMarks(bool show, uint8_t squad);
    void PauseBlink(bool paused);
    bool IsBlinkPaused() const;
    void AnimateMove(uint8_t colour, Point from, Point to);
    void ComputeRevoltChances();
    void RedrawRecruitMarks();

    // The game-event hooks' handlers.
    void OnProvinceChanged(uint8_t index);
    void OnRedrawMapMarks();
    void OnRedrawOrderIcons();
    void OnClearSelection();
    void OnBlinkTimer(CTimerTask* timer);
    // Repaints each flag, castle and order icon whose sprite differs from the one last seen
    // for its province, at the old sprite's place and the new one's: the game changes whose
    // turn is shown, where armies stand and what is ordered without always saying so. Runs
    // every frame. Without repaint it only takes note of them.
    void SyncMarks(bool repaint = true);
    void OnMarksTimer(CTimerTask* timer);

    // Sprite choice (kNoSprite for none).
    uint8_t CastleSprite(const CProvince& province) const;
    uint8_t FlagSprite(const CProvince& province) const;
    uint8_t OrderIconSprite(const CProvince& province) const;
    // The icon of an action kind of the controller (CPlayerCtl::ActionKindFor).
    static uint8_t OrderSpriteOf(uint8_t kind);
    // The mark of a province's pending recruits: a count on a plain or a warning background,
    // or the revolt mark alone.
    static uint8_t RecruitMarkSprite(int32_t recruits, int32_t revoltChance);

    // ---- readers ----
    bool IsLoaded() const { return m_loaded != 0; }
    bool HasResources() const { return m_resources != 0; }
    Point GetMapSize() const { return m_mapSize; }
    Point GetFullSize() const { return m_fullSize; }
    Point GetHalfSize() const { return m_halfSize; }
    bool IsHalfScale() const { return m_halfScale != 0; }
    int16_t GetSelected() const { return m_selected; }
    bool IsHighlighted(int32_t index) const;
    uint8_t GetProvinceState(int32_t index) const;
    bool IsAnimating() const { return m_animating != 0; }
    Point GetMarkerPosition() const { return m_markerPos; }
    int8_t GetBlinkCounter() const { return m_blinkCounter; }
    CTimerTask* GetBlinkTimer() const { return m_blinkTimer; }
    const MapSprite& GetSprite(int32_t i) const { return m_sprites[i]; }
    int16_t GetRevoltChance(int32_t index) const;
    const MapBlockList& GetBlocks() const { return m_blocks; }
    int32_t GetColumnShift() const; // sx of the current scale
    const CCanvas& GetSeaTexture() const { return m_sea; }
    const CCanvas& GetGrassTexture() const { return m_grass; }
    uint8_t GetSeaMask(int axis) const { return axis == 0 ? m_seaMaskX : m_seaMaskY; }
    uint8_t GetGrassMask(int axis) const { return axis == 0 ? m_grassMaskX : m_grassMaskY; }
    bool ShowsOrderIcons() const { return m_showOrderIcons != 0; }
    bool ShowsRecruitMarks() const { return m_showRecruitMarks != 0; }

    InvalidateDelegate* invalidateDelegate = nullptr; // owned; bound by the view

private:
    void FreeStrips();
    void Invalidate(const Rect& r);
    void InvalidateSprite(uint8_t sprite, Point fullScalePoint);
    Point ToScale(Point fullScalePoint) const;
    void DrawSprite(CCanvas& canvas, uint8_t sprite, Point fullScalePoint);
    void DrawFlag(CCanvas& canvas, const CProvince& province);
    void DrawCastle(CCanvas& canvas, const CProvince& province);
    void DrawOrderIcon(CCanvas& canvas, const CProvince& province);
    void DrawRecruitMark(CCanvas& canvas, const CProvince& province);
    // The province a slot of a cell names, -1 for none (also for an index the world lacks).
    int32_t FindSlot(const MapBlock& cell, int32_t slot) const;
    int32_t RecruitsOf(const CProvince& province) const;
    bool OwnedByCurrent(const CProvince& province) const;
    void StepMove();
    void EndMove();
    bool CheckBlocks() const;

    uint8_t m_loaded = 0;
    uint8_t m_resources = 0; // the four background pictures loaded
    CTimerTask* m_blinkTimer = nullptr;
    CTimerTask* m_marksTimer = nullptr; // runs SyncMarks every frame
    // The sprites SyncMarks last saw for each province (kNoSprite: none).
    uint8_t m_shownFlags[kMaxProvinces];
    uint8_t m_shownCastles[kMaxProvinces];
    uint8_t m_shownIcons[kMaxProvinces];
    uint8_t m_showOrderIcons = 0;
    uint8_t m_showRecruitMarks = 0;
    uint8_t m_recruitSquad = 0;
    uint8_t m_states[kMaxProvinces] = {};
    int16_t m_selected = -1;
    int8_t m_blinkCounter = 0;
    MapSprite m_sprites[kSpriteCount];
    CGrowArray<int16_t> m_revoltChances;
    ImageData m_grassImage;
    ImageData m_seaImage;
    ImageData m_landImage;
    ImageData m_landSelImage;
    MapBlockList m_blocks;
    CCanvas m_sea;
    CCanvas m_grass;
    uint8_t m_seaMaskX = 0, m_seaMaskY = 0;
    uint8_t m_grassMaskX = 0, m_grassMaskY = 0;
    ImageData* m_fullBlocks = nullptr; // owned, one per column
    ImageData* m_halfBlocks = nullptr;
    int32_t m_stripCount = 0;
    ImageData* m_currentBlocks = nullptr;
    Point m_mapSize = UnsetPoint;
    Point m_fullSize{0, 0};
    Point m_halfSize = UnsetPoint;
    uint8_t m_halfScale = 0;
    int32_t m_fullShift = 0; // sx at full scale
    uint8_t m_animating = 0;
    uint8_t m_markerSprite = kNoSprite;
    Point m_markerPos = UnsetPoint;
    Point m_markerStep = UnsetPoint;
    Point m_markerTarget = UnsetPoint;

    // The hook delegates this renderer bound, released on destruction when still bound.
    CDelegate<uint8_t>* m_provinceChangedHook = nullptr;
    CDelegate<>* m_marksHook = nullptr;
    CDelegate<>* m_orderIconsHook = nullptr;
    CDelegate<>* m_clearSelectionHook = nullptr;
};

// The renderer the pixel rule works for (the last one constructed), null when none.
CMapRenderer* ActiveMapRenderer();
