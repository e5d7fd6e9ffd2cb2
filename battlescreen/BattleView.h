#pragma once
// The battle field's picture: the top band, the field, the cell grid, one drawable per object
// the battle placed (kept in painter's order), the command markers, the selection pointer, the
// caption and the unit-count strips. It answers the battle's view hooks and turns taps into
// battle input. Coordinates are the view's: (0, 0) is the top band's top-left corner; the
// battle's points are relative to the grid origin.

#include <cstdint>

#include "battle/BattleGrid.h"
#include "battlescreen/BattleNumberStrip.h"
#include "core/AnimData.h"
#include "core/CString.h"
#include "core/Delegate.h"
#include "core/Drawing.h"
#include "core/GrowArray.h"
#include "core/ImageData.h"
#include "core/IndexedList.h"
#include "core/Point.h"
#include "core/Rect.h"
#include "core/TaskMgr.h"
#include "ui/FrameAnimation.h"

class CBattleDrawable;
class CCanvas;
class CCellMarkList;
struct BattleEvent;
struct BattleViewRecord;

// Where the view's input and releases go: the battle's functions unless a test records them.
struct BattleViewEngine {
    void (*tapAt)(Point point);
    void (*doubleTapAt)(Point point);
    void (*tapCell)(uint8_t cell);
    void (*doubleTapCell)(uint8_t cell);
    void (*specialInput)(int32_t code);
    void (*removeQueued)(void* viewKey);
};
BattleViewEngine DefaultBattleViewEngine();

// The squad decoder: the core's hooked decoder, with every index above 219 raised by 18
// (8-bit wrap) while SquadSpriteShift is set.
extern uint8_t SquadSpriteShift;
void BlitSquadSprite(int32_t x, int32_t y, const Rect& clip, const CDataBlock& data, uint32_t rowsOffset,
                     bool wide, bool transparent, int32_t bytesPerRow, uint8_t* pixels, RowFillFn fill,
                     RowCopyFn copy);

class CBattleView {
public:
    static constexpr int32_t kMarkerKinds = 19;
    static constexpr uint32_t kAnyType = 0xFFFF;
    static constexpr int32_t kEnd = -1; // a pass walked over index 0

    // A marker as the view shows it: its point in view coordinates.
    struct Marker {
        uint8_t plain;
        Point point;
        uint8_t cell;
        uint32_t kind;
    };

    CBattleView();
    ~CBattleView();
    CBattleView(const CBattleView&) = delete;
    CBattleView& operator=(const CBattleView&) = delete;

    // Every picture loaded and the geometry fits the coordinates; otherwise no hook is bound,
    // no cell size published and taps are ignored.
    bool IsComplete() const { return m_complete != 0; }
    int32_t GetViewHeight() const { return m_viewHeight; }
    int32_t GetViewWidth() const { return m_viewWidth; }
    const Point& GetGridOrigin() const { return m_gridOrigin; }
    const Point& GetGridSize() const { return m_gridSize; }
    const Point& GetCellSize() const { return m_cellSize; }
    const Rect& GetFieldRect() const { return m_fieldRect; }
    const Rect& GetCaptionRect() const { return m_captionRect; }
    const Point& GetCaptionTextPos() const { return m_captionText; }
    const CString& GetCaption() const { return m_caption; }
    int32_t GetFieldKind() const { return m_fieldKind; }
    bool HasMoat() const { return m_moat != 0; }
    const Point& GetMoatPoint() const { return m_moatPoint; }
    const ImageData& GetTopImage() const { return m_topImage; }
    uint32_t GetTapFilter() const { return m_tapFilter; }
    bool IsPointerShown() const { return m_pointerShown != 0; }
    const CFrameAnimation& GetPointer() const { return m_pointer; }
    int32_t GetDrawableCount() const { return m_drawables.GetCount(); }
    CBattleDrawable* GetDrawable(int32_t index);
    // The drawable behind a view key; null for a key that is not one of this view's.
    CBattleDrawable* FindDrawable(const void* key);
    const CGrowArray<Marker>& GetMarkers() const { return m_markers; }
    bool HasMarkers() const { return m_hasMarkers != 0; }
    const ImageData& GetMarkerImage(int32_t kind) const { return m_markerImages[kind]; }
    // A cell's drawing point (its centre); false for a cell off the inner grid.
    bool CellPoint(uint8_t cell, Point& out) const;

    // ---- Drawing ----
    void Stop();
    void Paint(CCanvas& canvas);
    void LoadTopImage();
    static int16_t CompareDrawables(const CBattleDrawable& a, const CBattleDrawable& b);
    void Resort(int32_t index);
    void DrawSprite(CCanvas& canvas, CBattleDrawable& d);
    void DrawCells(CCanvas& canvas);
    void DrawSiegeField(CCanvas& canvas);
    void DrawMarkers(CCanvas& canvas);
    void LayoutCaption();
    void DrawCaption(CCanvas& canvas);

    // ---- The battle's hooks ----
    void OnObjectAdded(BattleViewRecord& record);
    void OnObjectRemoved(void* key);
    void OnObjectShown(void* key, uint8_t visible);
    void OnObjectAnimate(const BattleEvent& event);
    void OnObjectMoved(void* key, Point point);
    void OnCellsRedraw();
    void OnCursor(void* key);
    void OnSetStateIcon(void* key, uint8_t state);
    void OnClearStateIcon(void* key, uint16_t mask);
    void OnMarkersChanged(CCellMarkList* list);
    void OnMarkersCleared();
    void OnCaption(const CString& text);
    void OnInputMode(int32_t typeId);

    // ---- The screen's entry points ----
    void ResetField();
    void SetUnitCount(void* key, int32_t count);
    // False when the tap reached nothing (an incomplete view).
    bool OnTap(Point p);
    bool OnDoubleTap(Point p);
    void PauseAnimations();
    void ResumeAnimations();

    // ---- The drawables' notifications ----
    // r as the frame player gives it (right and bottom one past).
    void InvalidateDrawable(CBattleDrawable* d, const Rect& r);
    void OnDrawableArrived(CBattleDrawable* d);
    void OnDrawableMoved(CBattleDrawable* d);
    // Ends the queue entries of events that could not be played (the release task's step).
    void ReleaseUnplayed();
    int32_t GetUnplayedCount() const { return m_unplayed.GetSize(); }

    // Owned; a rectangle in view coordinates to repaint.
    CDelegate<const Rect&>* RepaintDelegate = nullptr;
    BattleViewEngine engine;

private:
    class CReleaseTask : public CTask {
    public:
        explicit CReleaseTask(CBattleView* view) : m_view(view) {}
        void Update() override { m_view->ReleaseUnplayed(); }

    private:
        CBattleView* m_view;
    };

    bool LoadContent();
    void ComputeGeometry();
    void BindHooks();
    void ReleaseHooks();
    void Report(const Rect& r);
    void ReportPointer();
    Rect MarkerArea(const Marker& m) const;
    void ReportMarkers();
    // The state icon's pixels: it hangs off the position, outside the frame; unset without one.
    Rect IconArea(const CBattleDrawable& d) const;
    void ReportIcon(CBattleDrawable* d);
    void SetStateIcon(CBattleDrawable* d, uint32_t state);
    void MarkUnplayed(void* key);
    void CancelUnplayed(void* key);
    int32_t DrawPass(CCanvas& canvas, int32_t start, uint8_t bound);
    void DrawCounts(CCanvas& canvas);
    // Where a squad's count strip goes beside this frame (inclusive), and the pixels it covers.
    Point CountPoint(const CBattleDrawable& d, const Rect& frame) const;
    Rect CountArea(const CBattleDrawable& d, const Rect& frame) const;
    bool Tap(Point p, bool doubleTap);
    void Renumber();
    void SetIndex(CBattleDrawable* d, int32_t index);

    CString m_caption;
    ImageData m_titleLeft;
    ImageData m_titleRight;
    ImageData m_titleCentre;
    Rect m_captionRect;
    Point m_captionText = UnsetPoint;
    int32_t m_fieldKind = 0;
    ImageData m_grass;
    ImageData m_masonry;
    ImageData m_topImage;
    ImageData m_cell;
    ImageData m_cellSelected;
    ImageData m_markerImages[kMarkerKinds];
    CGrowArray<Marker> m_markers; // a copy in view coordinates; the battle's list is never written
    uint8_t m_hasMarkers = 0;
    uint8_t m_moat = 0;
    ImageData m_moatImage;
    Point m_moatPoint = UnsetPoint;
    CFrameAnimation m_pointer;
    uint8_t m_pointerShown = 0;
    CIndexedList<CBattleDrawable*> m_drawables; // index 0 frontmost
    Point m_trebuchetPoint = UnsetPoint;
    Point m_gridOrigin = UnsetPoint;
    Point m_gridSize = UnsetPoint;
    Point m_cellSize = UnsetPoint;
    Rect m_fieldRect;
    Point m_halfCell = UnsetPoint;
    int16_t m_rowPitch = 0;
    int16_t m_viewWidth = 0;
    int32_t m_viewHeight = 0;
    CBattleNumberStrip m_strip;
    uint32_t m_tapFilter = kAnyType;
    uint8_t m_complete = 0;
    CBattleGrid m_grid;            // the battle's cell geometry for this cell size
    CGrowArray<void*> m_unplayed;  // keys of events not played, one entry per event
    CReleaseTask m_releaseTask;
};
