#pragma once
// The window the strategic map is shown and scrolled in: the embedded renderer, the map
// palette, two scroll bars and a corner button, pen drags, bars and direction keys that
// scroll, taps turned into province events, and the army move animation. A scroll by less
// than a viewport moves the pixels already shown and draws only what it exposed, unless a
// window lies over the viewport when it scrolls or when it is painted.
//
// A map point m (current scale) is drawn at viewport top-left + scroll origin + m. The bars
// ("ScrollBar") and the corner button ("ScrollBar/Btn_DR") are read relative to the UI
// reader's current node when the view is built.

#include <cstdint>

#include "core/CString.h"
#include "core/ImageData.h"
#include "core/PaletteData.h"
#include "core/Signal.h"
#include "mapscreen/MapRenderer.h"
#include "ui/FrameSkin.h"
#include "ui/PanelWnd.h"
#include "ui/Skin.h"

class CScrollBar;
class CSimpleBtn;

class CMapView : public CPanelWnd, public CSkinnable {
public:
    using ProvinceDelegate = CDelegate<int16_t>;

    static constexpr int32_t kDragThreshold = 25;
    static constexpr int32_t kKeyStep = 30;

    CMapView(CWindow* parent, const CString& name);
    ~CMapView() override;

    void* GetInterface(int id) override;
    void Paint(const Rect& dirty) override;
    void OnLayout() override;
    void OnPenDown(Point p) override;
    void OnPenUp(Point p) override;
    void OnPenMove(Point p) override;
    void OnClick(Point p) override;
    void OnDoubleClick(Point p) override;
    void OnShow() override;
    void OnHide() override;

    // The frame skin folder under "/Skin/"; always true.
    bool SetSkin(const CString& folder, bool redraw) override { return LoadFrameSkin(folder, redraw); }
    bool LoadFrameSkin(const CString& folder, bool redraw);
    void SetMapPalette(bool on);
    void ScrollTo(Point origin, bool redraw);
    void CenterOnProvince(int32_t index, bool redraw);
    void SetHalfScale(bool half, bool redraw);
    void UpdateLayout();

    // Handlers.
    void OnRendererInvalidate(Rect mapRect);
    // A game key from KeySignal (the window's own character key slot stays as it is).
    using CPanelWnd::OnKey;
    void OnKey(uint32_t code);
    void OnCornerButton(CWindow* button, Point p);
    void OnHScroll(CScrollBar* bar);
    void OnVScroll(CScrollBar* bar);
    void OnArmyMoved(uint8_t colour, const Point* from, const Point* to);

    // Renderer pass-throughs for the map screen.
    bool LoadMap(const CString& path) { return m_renderer.LoadMap(path); }
    void UnloadMap() { m_renderer.UnloadMap(); }
    void Select(int32_t index) { m_renderer.Select(index); }
    void SetProvinceState(int32_t phase, int32_t index, bool redraw) { m_renderer.SetProvinceState(phase, index, redraw); }
    bool IsHighlighted(int32_t index) const { return m_renderer.IsHighlighted(index); }
    void ShowOrderIcons(bool show) { m_renderer.ShowOrderIcons(show); }
    void ShowRecruitMarks(bool show, uint8_t squad) { m_renderer.ShowRecruitMarks(show, squad); }
    void RedrawRecruitMarks() { m_renderer.RedrawRecruitMarks(); }
    void PauseBlink(bool paused) { m_renderer.PauseBlink(paused); }
    bool IsBlinkPaused() const { return m_renderer.IsBlinkPaused(); }

    CMapRenderer& GetRenderer() { return m_renderer; }
    const Rect& GetViewport() const { return m_viewport; }
    Point GetScrollOrigin() const { return m_origin; }
    Point GetPendingDelta() const { return m_pendingDelta; }
    CScrollBar* GetHBar() const { return m_hBar; }
    CScrollBar* GetVBar() const { return m_vBar; }
    CSimpleBtn* GetCornerButton() const { return m_corner; }
    const Rect& GetBorderRect(int i) const { return m_borders[i]; }
    bool IsPaletteOn() const { return m_paletteOn != 0; }
    bool HasPalette() const { return !m_palette.IsEmpty(); }
    bool IsDragging() const { return m_dragging != 0; }
    const CFrameSkin& GetFrame() const { return m_frame; }

    // The map screen's events and settings.
    ProvinceDelegate* provincePenDown = nullptr;   // owned
    ProvinceDelegate* provinceDoubleTap = nullptr; // owned
    ProvinceDelegate* provincePenUp = nullptr;     // owned
    ProvinceDelegate* provinceDragOver = nullptr;  // owned
    uint8_t keepFlag = 0;       // a rectangle change repaints only what it uncovered
    uint8_t dragScrolling = 1;  // pen drags scroll; off in recruit mode

private:
    int32_t MapWidth() const;
    int32_t MapHeight() const;
    int16_t ProvinceUnder(Point p) const;
    int32_t BarThickness(const CScrollBar* bar, bool horizontal) const;

    SignalConnection m_keyConnection;
    uint8_t m_barsUpdating = 0;
    uint8_t m_barsScrolling = 0;
    CScrollBar* m_hBar = nullptr;
    CScrollBar* m_vBar = nullptr;
    CSimpleBtn* m_corner = nullptr;
    Rect m_borders[4];
    Rect m_previousWindowRect;
    ImageData m_borderTile;
    CFrameSkin m_frame;
    Point m_pendingDelta = UnsetPoint;
    uint8_t m_fullRepaint = 0; // something besides a scroll changed what the viewport shows
    Point m_lastPen = UnsetPoint;
    uint8_t m_dragging = 0;
    PaletteData m_palette;
    uint8_t m_paletteOn = 0;
    uint8_t m_palettePushed = 0;
    CMapRenderer m_renderer;
    Point m_origin{0, 0};
    Rect m_viewport;
    int16_t m_lastDragOver = -1;
    CDelegate<uint8_t, const Point*, const Point*>* m_armyMovedHook = nullptr;
};
