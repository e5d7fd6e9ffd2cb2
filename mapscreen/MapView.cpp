/*
 * Shows the strategic map in a scrollable window, with a frame, tiled borders, two scroll bars and
 * a corner button around a viewport. The constructor builds the widgets, loads the "Map" palette
 * and binds the renderer, army-move and key hooks. UpdateLayout fits the viewport into the client
 * area and sizes the bars, then ScrollTo clamps the origin. ScrollTo adds each move to
 * m_pendingDelta, which Paint uses to shift the pixels already shown and draw only the strips that
 * were exposed. Pen events become province indices through ProvinceUnder. m_barsUpdating and
 * m_barsScrolling stop the bars and ScrollTo from calling each other in a loop.
 */
#include "mapscreen/MapView.h"

#include <initializer_list>
#include <new>

#include "core/Core.h"
#include "core/DeviceMgr.h"
#include "core/Display.h"
#include "core/Drawing.h"
#include "core/PathMgr.h"
#include "core/ResourceLoads.h"
#include "core/ResourceMgr.h"
#include "strategy/GameSession.h"
#include "strategy/SessionHooks.h"
#include "ui/PaletteStack.h"
#include "ui/WindowMgr.h"
#include "widgets/ScrollBar.h"
#include "widgets/SimpleBtn.h"
#include "world/Province.h"

namespace {

int32_t Abs(int32_t v) { return v < 0 ? -v : v; }

// True when inner lies wholly inside outer, edges included. Paint uses it to tell whether a paint
// redrew the whole viewport.
bool Covers(const Rect& outer, const Rect& inner)
{
    return outer.GetLeft() <= inner.GetLeft() && outer.GetTop() <= inner.GetTop() &&
           outer.GetRight() >= inner.GetRight() && outer.GetBottom() >= inner.GetBottom();
}

// A strip counts only when it is set and at least one pixel wide and high; the exposed strips
// Paint computes can come out empty.
bool HasArea(const Rect& r) { return r.IsSet() && r.Width() > 0 && r.Height() > 0; }

} // namespace

CMapView::CMapView(CWindow* parent, const CString& name)
    : CPanelWnd(parent, name, !name.IsEmpty()), m_renderer(CString())
{
    // The viewport starts as the whole window rect until UpdateLayout computes it.
    m_viewport = GetWindowRect();
    SetFlag(kTransparent, false);
    SetFlag2(kDoubleClick, true);

    // Allocation may fail: every later use of m_corner checks for null.
    m_corner = new (std::nothrow) CSimpleBtn(this, "ScrollBar/Btn_DR", true);
    if (m_corner) {
        const Rect loaded = m_corner->GetRequestedRect();
        m_corner->SetAnchor(kAnchorBottomRight);
        // With no loaded rect the button gets an empty rect, so UpdateLayout shortens the bars by
        // 0 for it.
        m_corner->SetRect(loaded.IsSet() ? loaded : Rect(0, 0, 0, 0), false);
        BindEventDelegate(m_corner->clickDelegate, this, &CMapView::OnCornerButton);
        m_corner->Show(true, false);
    }
    // Returns null when allocation fails; the bar members and all their uses tolerate null.
    auto makeBar = [this](int32_t orientation, int32_t anchor, void (CMapView::*handler)(CScrollBar*)) {
        CScrollBar* bar = new (std::nothrow) CScrollBar(this, "ScrollBar", true);
        if (!bar)
            return bar;
        // The orientation is chosen here: the one node serves both bars.
        bar->LoadSkin(orientation);
        bar->SetAnchor(anchor);
        const Rect loaded = bar->GetRequestedRect();
        if (loaded.IsSet())
            bar->SetRect(loaded, false);
        bar->SetButtons(CScrollBar::kOuterPair | CScrollBar::kInnerPair, false);
        BindEventDelegate(bar->posChangedDelegate, this, handler);
        bar->SetRect(Rect(0, 0, 0, 0), false);
        bar->Show(true, false);
        return bar;
    };
    m_hBar = makeBar(CScrollBar::kHorizontal, kAnchorBottom, &CMapView::OnHScroll);
    m_vBar = makeBar(CScrollBar::kVertical, kAnchorRight, &CMapView::OnVScroll);

    // The palette is read from the palettes directory; the previous directory comes back only if
    // the push succeeded.
    const bool pushed = CResourceMgr::PushCurrentDir();
    CResourceMgr::SetCurrentDir(PathTable[kPathPalettes]);
    const bool palette = LoadPaletteRes("Map", m_palette);
    if (pushed)
        CResourceMgr::PopCurrentDir();
    // On failure the palette is emptied, so HasPalette is false, and the pending engine error is
    // replaced by its low byte. The early return skips the renderer-invalidate, army-move and key
    // bindings, so such a view neither animates moves nor scrolls by keys.
    if (!palette) {
        m_palette = PaletteData{};
        ErrorBox("Cannot load map palette");
        PushEngineError(PopEngineError() & 0xFF);
        return;
    }
    BindEventDelegate(m_renderer.invalidateDelegate, this, &CMapView::OnRendererInvalidate);
    BindEventDelegate(g_onArmyMoved, this, &CMapView::OnArmyMoved);
    // Remembered so the destructor releases g_onArmyMoved only while it still holds the delegate
    // bound here.
    m_armyMovedHook = g_onArmyMoved;
    KeySignal.ConnectMember(this, &CMapView::OnKey, m_keyConnection);
}

CMapView::~CMapView()
{
    Teardown();
    KeySignal.Disconnect(m_keyConnection);
    if (m_armyMovedHook && g_onArmyMoved == m_armyMovedHook)
        ReleaseHook(g_onArmyMoved);
    // The palette pushed by SetMapPalette(true) is popped, so the palette stack is left as it was
    // found.
    if (m_paletteOn)
        SetMapPalette(false);
    ReleaseDelegate(provincePenDown);
    ReleaseDelegate(provinceDoubleTap);
    ReleaseDelegate(provincePenUp);
    ReleaseDelegate(provinceDragOver);
    ReleaseDelegate(m_renderer.invalidateDelegate);
    m_frame.FreePieces();
    m_borderTile.Clear();
}

void* CMapView::GetInterface(int id)
{
    if (id == kIdSkinnable)
        return static_cast<CSkinnable*>(this);
    return CPanelWnd::GetInterface(id);
}

// ---- skin and palette ----

bool CMapView::LoadFrameSkin(const CString& folder, bool redraw)
{
    const bool pushed = CResourceMgr::PushCurrentDir();
    // The frame pieces come from the skin path plus folder. The centre name is empty because the
    // map fills the middle. If the directory can't be entered, the old pieces stay, and the result
    // is still true.
    if (CResourceMgr::SetCurrentDir(PathTable[kPathSkin] + folder)) {
        LoadImageRes("frame_bg", m_borderTile);
        const CString names[9] = {"frame_ul", "frame_u", "frame_ur", "frame_l", "",
                                  "frame_r",  "frame_dl", "frame_d", "frame_dr"};
        m_frame.LoadNine(names);
    }
    if (pushed)
        CResourceMgr::PopCurrentDir();
    // The frame's insets change the framed rect and the borders, so the viewport is repainted
    // whole and not shifted.
    m_fullRepaint = 1;
    UpdateLayout();
    if (redraw)
        Invalidate(UnsetRect, true);
    return true;
}

void CMapView::SetMapPalette(bool on)
{
    // Repeated calls with the same state do nothing, so the stack is pushed at most once.
    if ((m_paletteOn != 0) == on)
        return;
    m_paletteOn = on ? 1 : 0;
    if (on) {
        // A refused push is never popped.
        m_palettePushed = PushPalette() ? 1 : 0;
        if (m_palettePushed)
            UsePalette(m_palette);
        return;
    }
    PaletteLock = 0;
    if (m_palettePushed)
        PopPalette();
    m_palettePushed = 0;
}

// ---- geometry ----

int32_t CMapView::MapWidth() const
{
    // In pixels at the current scale; 0 with no map loaded, which makes UpdateLayout unset the
    // viewport.
    return m_renderer.IsLoaded() ? m_renderer.GetMapSize().GetX() : 0;
}

int32_t CMapView::MapHeight() const
{
    return m_renderer.IsLoaded() ? m_renderer.GetMapSize().GetY() : 0;
}

int32_t CMapView::BarThickness(const CScrollBar* bar, bool horizontal) const
{
    if (!bar)
        return 0;
    const Rect& r = bar->GetWindowRect();
    if (!r.IsSet())
        return 0;
    // The thickness across the bar: the height of the horizontal one, the width of the vertical
    // one.
    return horizontal ? r.Height() : r.Width();
}

void CMapView::UpdateLayout()
{
    const Rect& w = GetWindowRect();
    if (!w.IsSet())
        return;
    const Rect& c = GetClientRect();
    const int32_t mapW = MapWidth(), mapH = MapHeight();
    const Rect oldViewport = m_viewport;
    const Point oldOrigin = m_origin;
    const uint8_t savedUpdating = m_barsUpdating;
    // Set while the bars get new ranges and positions, so their position callbacks return at once
    // instead of scrolling.
    m_barsUpdating = 1;
    const int32_t hh = BarThickness(m_hBar, true), vw = BarThickness(m_vBar, false);

    bool hNeed = false, vNeed = false;
    // Each extent starts as the map or the client, whichever is smaller, then loses a bar's
    // thickness when the other axis overflows. Example: client 240x320, map 235x400, bars 10
    // thick. right=234, bottom=319; the height overflows, so right becomes 229; the check at 220
    // then finds 230<235, so bottom becomes 309.
    if (mapW > 0 && mapH > 0 && c.IsSet()) {
        int32_t right = (mapW < c.Width() ? mapW : c.Width()) - 1;
        int32_t bottom = (mapH < c.Height() ? mapH : c.Height()) - 1;
        auto fitH = [&] {
            hNeed = true;
            if (c.Height() - 1 - hh < bottom)
                bottom = c.Height() - 1 - hh;
        };
        if (right + 1 < mapW)
            fitH();
        if (bottom + 1 < mapH) {
            vNeed = true;
            if (c.Width() - 1 - vw < right)
                right = c.Width() - 1 - vw;
        }
        // Checked again because the vertical bar may have narrowed the viewport below the map's
        // width.
        if (!hNeed && right + 1 < mapW)
            fitH();
        if (right < 0 || bottom < 0) {
            m_viewport = UnsetRect;
        } else {
            // Leftover space centres the map. Example: client 240 wide, map 200, no vertical bar:
            // dx=40, giving an offset of 20. A value below 1 gives no offset.
            int32_t dx = c.Width() - mapW - (vNeed ? vw : 0);
            int32_t dy = c.Height() - mapH - (hNeed ? hh : 0);
            dx = dx < 1 ? 0 : dx / 2;
            dy = dy < 1 ? 0 : dy / 2;
            m_viewport = Rect(0, 0, right, bottom);
            m_viewport.Offset(c.GetLeft() + dx, c.GetTop() + dy);
        }
    } else {
        m_viewport = UnsetRect;
    }

    if (m_viewport.IsSet()) {
        if (hNeed && m_hBar) {
            // A bar's range is the part of the map that does not fit, and its page is the viewport
            // extent; e.g. map 400, viewport 230 gives max 170, page 230.
            m_hBar->SetMax(mapW - m_viewport.Width(), false);
            m_hBar->SetPageSize(m_viewport.Width(), false);
        }
        if (vNeed && m_vBar) {
            m_vBar->SetMax(mapH - m_viewport.Height(), false);
            m_vBar->SetPageSize(m_viewport.Height(), false);
        }
        Rect framed = m_viewport;
        framed.Inflate(Rect(m_frame.GetLeft(), m_frame.GetTop(), m_frame.GetRight(), m_frame.GetBottom()));
        // The client area minus the framed viewport gives the four border pieces Paint tiles.
        c.Subtract(framed, m_borders[0], m_borders[1], m_borders[2], m_borders[3]);
    } else {
        for (Rect& r : m_borders)
            r = UnsetRect;
        // With no viewport the whole client area is tiled as one border.
        m_borders[2] = c;
    }

    // Clamps the old origin to the new viewport and updates the bars through ScrollTo.
    ScrollTo(m_origin, true);

    // The pixels shown stay usable only when the viewport kept its size: they then move by
    // the viewport's move and the origin's clamp together.
    m_pendingDelta = UnsetPoint;
    if (oldViewport.IsSet() && m_viewport.IsSet() && oldViewport.Width() == m_viewport.Width() &&
        oldViewport.Height() == m_viewport.Height() && w == m_previousWindowRect) {
        const int32_t dx = m_viewport.GetLeft() - oldViewport.GetLeft() + m_origin.GetX() - oldOrigin.GetX();
        const int32_t dy = m_viewport.GetTop() - oldViewport.GetTop() + m_origin.GetY() - oldOrigin.GetY();
        if (dx != 0 || dy != 0)
            m_pendingDelta = Point(dx, dy);
    } else if (!(oldViewport == m_viewport)) {
        m_fullRepaint = 1;
    }

    // With keepFlag set, a pending shift still invalidates the whole window, since Paint moves the
    // pixels itself. Otherwise only the area the new window rect adds over the previous one is
    // repainted, with the bar areas left out.
    if (keepFlag && m_pendingDelta.IsSet()) {
        Invalidate(UnsetRect, true);
    } else if (keepFlag && m_previousWindowRect.IsSet()) {
        Rect now(0, 0, w.Width() - 1 - (vNeed ? vw : 0), w.Height() - 1 - (hNeed ? hh : 0));
        Rect before(0, 0, m_previousWindowRect.Width() - 1 - (vNeed ? vw : 0),
                    m_previousWindowRect.Height() - 1 - (hNeed ? hh : 0));
        Rect pieces[4];
        now.Subtract(before, pieces[0], pieces[1], pieces[2], pieces[3]);
        for (const Rect& r : pieces)
            if (HasArea(r))
                Invalidate(r, false);
    }
    m_previousWindowRect = w;

    // Where both bars show, each is shortened by the corner button's size so the button fits in
    // the corner.
    const int32_t cw = m_corner && m_corner->GetWindowRect().IsSet() ? m_corner->GetWindowRect().Width() : 0;
    const int32_t ch = m_corner && m_corner->GetWindowRect().IsSet() ? m_corner->GetWindowRect().Height() : 0;
    if (m_hBar)
        m_hBar->SetRect(Rect(0, 0, w.Width() - (vNeed ? cw : 0) - 1, 0), false);
    if (m_vBar)
        m_vBar->SetRect(Rect(0, 0, 0, w.Height() - (hNeed ? ch : 0) - 1), false);
    if (m_hBar)
        m_hBar->Show(hNeed, false);
    if (m_vBar)
        m_vBar->Show(vNeed, false);
    if (m_corner)
        m_corner->Show(hNeed && vNeed, false);
    m_barsUpdating = savedUpdating;
}

void CMapView::OnLayout()
{
    CPanelWnd::OnLayout();
    UpdateLayout();
}

// ---- scrolling ----

void CMapView::ScrollTo(Point origin, bool redraw)
{
    // The origin is never positive and never lets the map's far edge come inside the viewport.
    // Example: map 400, viewport 240: x stays in [-160, 0], so a request of -200 becomes -160.
    int32_t x = origin.GetX(), y = origin.GetY();
    if (x > 0)
        x = 0;
    if (y > 0)
        y = 0;
    if (m_viewport.IsSet()) {
        if (MapWidth() + x < m_viewport.Width())
            x = m_viewport.Width() - MapWidth();
        if (MapHeight() + y < m_viewport.Height())
            y = m_viewport.Height() - MapHeight();
    }
    const int32_t dx = x - m_origin.GetX(), dy = y - m_origin.GetY();
    // No move: nothing is repainted and the bars are untouched.
    if (dx == 0 && dy == 0)
        return;
    m_origin = Point(x, y);
    // Several scrolls may come before a paint: the shown pixels moved by all of them.
    if (m_pendingDelta.IsSet())
        m_pendingDelta = Point(m_pendingDelta.GetX() + dx, m_pendingDelta.GetY() + dy);
    else
        m_pendingDelta = Point(dx, dy);
    // A window over the viewport now has pixels there that are not the map's: they must not
    // move with it, even when the window is gone before the paint.
    if (m_viewport.IsSet() && IsCovered(m_viewport))
        m_fullRepaint = 1;
    if (redraw && m_viewport.IsSet())
        Invalidate(m_viewport, true);
    // A scroll that came from a bar does not set the bars back. The bars hold the positive offset
    // -x, and m_barsUpdating keeps their callbacks from re-entering.
    if (!m_barsScrolling) {
        const uint8_t saved = m_barsUpdating;
        m_barsUpdating = 1;
        if (m_hBar)
            m_hBar->SetPos(-x, true, true);
        if (m_vBar)
            m_vBar->SetPos(-y, true, true);
        m_barsUpdating = saved;
    }
}

void CMapView::CenterOnProvince(int32_t index, bool redraw)
{
    const CProvince* province = g_world ? g_world->GetProvince(index) : nullptr;
    if (!province || !m_viewport.IsSet())
        return;
    Point p = province->GetArmyPoint();
    if (!p.IsSet())
        return;
    // The army point is stored at full scale and halved at half scale.
    if (m_renderer.IsHalfScale())
        p.ShiftRight(1);
    const int32_t w = m_viewport.Width(), h = m_viewport.Height();
    // Puts the point at the viewport's centre, clamped to the map's edges. Example: viewport 240
    // wide, map 400, point at x 300: 120-300=-180, clamped to 240-400=-160. A point at x≤120
    // leaves x at 0.
    int32_t x = p.GetX() > w / 2 ? w / 2 - p.GetX() : 0;
    if (x < w - MapWidth())
        x = w - MapWidth();
    int32_t y = p.GetY() > h / 2 ? h / 2 - p.GetY() : 0;
    if (y < h - MapHeight())
        y = h - MapHeight();
    ScrollTo(Point(x, y), redraw);
}

void CMapView::SetHalfScale(bool half, bool redraw)
{
    if (half == m_renderer.IsHalfScale())
        return;
    bool change;
    // Half scale is taken only when the map overflows the viewport (or, with no viewport, when a
    // map is loaded). Full scale is taken only on a display over 280 pixels both ways. Layout and
    // scroll run again either way.
    if (half) {
        change = m_viewport.IsSet() ? (MapWidth() > m_viewport.Width() || MapHeight() > m_viewport.Height())
                                    : m_renderer.IsLoaded();
    } else {
        change = g_display && g_display->GetWidth() > 280 && g_display->GetHeight() > 280;
    }
    if (change) {
        m_renderer.SetHalfScale(half);
        m_fullRepaint = 1;
    }
    UpdateLayout();
    ScrollTo(m_origin, redraw);
    if (redraw)
        Invalidate(UnsetRect, true);
}

// ---- painting ----

void CMapView::Paint(const Rect& dirty)
{
    CCanvas& canvas = GetCanvas();
    // A null dirty rect means the whole window, in the window's own coordinates.
    const Rect update = dirty.IsSet() ? dirty : Rect(0, 0, GetWindowRect().Width() - 1, GetWindowRect().Height() - 1);
    if (!canvas.PushClip(update))
        return;
    // With no viewport the client area is only tiled, and the map is not drawn.
    if (!m_viewport.IsSet()) {
        if (GetClientRect().IsSet())
            canvas.TileImage(GetClientRect(), m_borderTile);
        canvas.PopClip();
        return;
    }
    // The frame and borders are drawn only when the viewport doesn't start at the window's
    // top-left.
    if (m_viewport.GetLeft() != 0 || m_viewport.GetTop() != 0) {
        Rect framed = m_viewport;
        framed.Inflate(Rect(m_frame.GetLeft(), m_frame.GetTop(), m_frame.GetRight(), m_frame.GetBottom()));
        if (canvas.PushOrigin(framed.TopLeft())) {
            m_frame.Draw(canvas, framed);
            canvas.PopOrigin();
        }
        for (int i = 3; i >= 0; --i)
            if (HasArea(m_borders[i]))
                canvas.TileImage(m_borders[i], m_borderTile);
    }
    // On failure the outer clip pushed above is still popped.
    if (!canvas.PushClip(m_viewport)) {
        canvas.PopClip();
        return;
    }
    Rect meets = update;
    meets.Intersect(m_viewport);
    // The formula of the header: viewport top-left plus origin gives where map point 0,0 lands.
    const Point mapOrigin(m_viewport.GetLeft() + m_origin.GetX(), m_viewport.GetTop() + m_origin.GetY());
    const int32_t dx = m_pendingDelta.IsSet() ? m_pendingDelta.GetX() : 0;
    const int32_t dy = m_pendingDelta.IsSet() ? m_pendingDelta.GetY() : 0;
    // The shown pixels move only when they are all the map's: those of a window over the
    // viewport (a question, a menu) would move with it and stay behind when it closes.
    if (m_pendingDelta.IsSet() && !m_fullRepaint && meets.IsSet() && Abs(dx) < m_viewport.Width() &&
        Abs(dy) < m_viewport.Height() && !IsCovered(m_viewport)) {
        const Rect& v = m_viewport;
        // Strip a holds the columns the shift exposed. Example: dx=-30 with viewport right 239
        // gives columns 210..239.
        Rect a = dx <= 0 ? Rect(v.GetRight() + dx + 1, v.GetTop(), v.GetRight(), v.GetBottom())
                         : Rect(v.GetLeft(), v.GetTop(), v.GetLeft() + dx - 1, v.GetBottom());
        Rect b;
        if (dy <= 0) {
            b = Rect(v.GetLeft(), v.GetBottom() + dy + 1, v.GetRight(), v.GetBottom());
            // Strip a loses the rows b covers, so the exposed corner is drawn only once.
            a.SetBottom(a.GetBottom() + dy);
        } else {
            b = Rect(v.GetLeft(), v.GetTop(), v.GetRight(), v.GetTop() + dy - 1);
            a.SetTop(a.GetTop() + dy);
        }
        Rect moved = v;
        moved.Offset(dx, dy);
        // The viewport's pixels are copied by the accumulated delta before the exposed strips are
        // drawn over the copy.
        canvas.Blit(moved, canvas, v);
        if (canvas.PushOrigin(mapOrigin)) {
            for (const Rect* strip : {&a, &b}) {
                if (!HasArea(*strip))
                    continue;
                // The clip stack holds own coordinates; the strips are window coordinates.
                if (canvas.PushClip(*strip)) {
                    m_renderer.Draw(canvas);
                    canvas.PopClip();
                }
            }
            canvas.PopOrigin();
        }
        m_pendingDelta = UnsetPoint;
    } else {
        if (canvas.PushOrigin(mapOrigin)) {
            m_renderer.Draw(canvas);
            canvas.PopOrigin();
        }
        // The delta and the full-repaint flag clear only when this paint covered the whole
        // viewport. A partial paint leaves a pending delta for the paint that covers the rest.
        if (Covers(update, m_viewport)) {
            m_pendingDelta = UnsetPoint;
            m_fullRepaint = 0;
        } else if (!m_pendingDelta.IsSet()) {
            m_fullRepaint = 0;
        }
    }
    canvas.PopClip();
    canvas.PopClip();
}

// The rect is in map coordinates; it is moved into window coordinates and clipped to the viewport.
void CMapView::OnRendererInvalidate(Rect mapRect)
{
    if (!mapRect.IsSet() || !m_viewport.IsSet())
        return;
    mapRect.Offset(m_origin.GetX() + m_viewport.GetLeft(), m_origin.GetY() + m_viewport.GetTop());
    mapRect.Intersect(m_viewport);
    if (!mapRect.IsSet())
        return;
    // The renderer changed those pixels, so the next paint must not move what is on screen.
    m_fullRepaint = 1;
    Invalidate(mapRect, true);
}

// ---- input ----

int16_t CMapView::ProvinceUnder(Point p) const
{
    // -1 with no map or when the point lies outside the viewport. Otherwise the point is turned
    // back into map coordinates for the renderer.
    if (!m_renderer.IsLoaded() || !m_viewport.IsSet() || !m_viewport.ContainsPoint(p))
        return -1;
    return m_renderer.ProvinceAt(Point(p.GetX() - m_viewport.GetLeft() - m_origin.GetX(),
                                       p.GetY() - m_viewport.GetTop() - m_origin.GetY()));
}

void CMapView::OnPenDown(Point p)
{
    if (m_renderer.IsAnimating())
        return;
    // The drag's starting point; blinking stays paused until pen-up.
    m_lastPen = p;
    PauseBlink(true);
    const int16_t province = ProvinceUnder(p);
    // A delegate may delete the view, so the base handler runs only if the view still exists.
    CWindowWatch watch(this);
    if (province != -1)
        InvokeDelegate(provincePenDown, province);
    if (watch.IsAlive())
        CPanelWnd::OnPenDown(p);
}

void CMapView::OnPenMove(Point p)
{
    if (m_renderer.IsAnimating())
        return;
    CWindowWatch watch(this);
    CPanelWnd::OnPenMove(p);
    if (!watch.IsAlive() || !HasFlag(kPressed))
        return;
    // Movement of up to kDragThreshold on both axes is not a drag. Once dragging, the origin
    // follows the pen by the same delta, and m_lastPen moves with it.
    if (dragScrolling) {
        if (!m_dragging) {
            if (Abs(p.GetX() - m_lastPen.GetX()) <= kDragThreshold && Abs(p.GetY() - m_lastPen.GetY()) <= kDragThreshold)
                return;
            m_dragging = 1;
        }
        const Point to(m_origin.GetX() + p.GetX() - m_lastPen.GetX(), m_origin.GetY() + p.GetY() - m_lastPen.GetY());
        m_lastPen = p;
        ScrollTo(to, true);
        return;
    }
    const int16_t province = ProvinceUnder(p);
    // The drag-over event fires once each time the pen enters another province.
    if (province != -1 && province != m_lastDragOver) {
        m_lastDragOver = province;
        InvokeDelegate(provinceDragOver, province);
    }
}

void CMapView::OnPenUp(Point p)
{
    if (m_renderer.IsAnimating())
        return;
    PauseBlink(false);
    const int16_t province = ProvinceUnder(p);
    CWindowWatch watch(this);
    if (province != -1)
        InvokeDelegate(provincePenUp, province);
    if (watch.IsAlive())
        CPanelWnd::OnPenUp(p);
}

void CMapView::OnClick(Point p)
{
    if (m_renderer.IsAnimating())
        return;
    CWindowWatch watch(this);
    CPanelWnd::OnClick(p);
    // The click ends any drag started on this press.
    if (watch.IsAlive())
        m_dragging = 0;
}

void CMapView::OnDoubleClick(Point p)
{
    if (m_renderer.IsAnimating())
        return;
    const int16_t province = ProvinceUnder(p);
    CWindowWatch watch(this);
    if (province != -1)
        InvokeDelegate(provinceDoubleTap, province);
    if (watch.IsAlive())
        CPanelWnd::OnDoubleClick(p);
}

void CMapView::OnKey(uint32_t code)
{
    if (m_renderer.IsAnimating())
        return;
    // Four codes move the origin by kKeyStep along one axis each, clamped by ScrollTo. One more
    // centres the selected province.
    switch (code) {
    case 0x407:
        ScrollTo(Point(m_origin.GetX(), m_origin.GetY() + kKeyStep), true);
        break;
    case 0x408:
        ScrollTo(Point(m_origin.GetX(), m_origin.GetY() - kKeyStep), true);
        break;
    case 0x409:
        ScrollTo(Point(m_origin.GetX() + kKeyStep, m_origin.GetY()), true);
        break;
    case 0x40A:
        ScrollTo(Point(m_origin.GetX() - kKeyStep, m_origin.GetY()), true);
        break;
    case 0x40B:
        if (const CProvince* selected = GetSelectedProvince())
            CenterOnProvince(selected->index, true);
        break;
    default:
        break;
    }
}

void CMapView::OnCornerButton(CWindow*, Point)
{
    if (m_renderer.IsAnimating())
        return;
    // The most negative origin, which ScrollTo clamps to the map's bottom-right corner.
    ScrollTo(Point(-MapWidth(), -MapHeight()), true);
}

void CMapView::OnHScroll(CScrollBar* bar)
{
    if (m_barsUpdating || m_renderer.IsAnimating())
        return;
    // Set for the call so ScrollTo doesn't write the position back to the bar that sent it.
    m_barsScrolling = 1;
    ScrollTo(Point(-bar->GetPos(), m_origin.GetY()), true);
    m_barsScrolling = 0;
}

void CMapView::OnVScroll(CScrollBar* bar)
{
    if (m_barsUpdating || m_renderer.IsAnimating())
        return;
    m_barsScrolling = 1;
    ScrollTo(Point(m_origin.GetX(), -bar->GetPos()), true);
    m_barsScrolling = 0;
}

void CMapView::OnShow()
{
    // The canvas under a newly shown view holds no map pixels to shift.
    m_fullRepaint = 1;
    CPanelWnd::OnShow();
    CWindowMgr::PushKeyScope(this);
}

void CMapView::OnHide()
{
    // Popped in the reverse order of OnShow.
    CWindowMgr::PopKeyScope(this);
    CPanelWnd::OnHide();
}

void CMapView::OnArmyMoved(uint8_t colour, const Point* from, const Point* to)
{
    // The view is made modal for the move so other windows take no input. Missing points are
    // passed as UnsetPoint.
    const bool pushed = CWindowMgr::PushModal(this) >= 0;
    CWindowWatch watch(this);
    m_renderer.AnimateMove(colour, from ? *from : UnsetPoint, to ? *to : UnsetPoint);
    // The modal entry is removed only if it was pushed and the view survived the animation.
    if (pushed && watch.IsAlive())
        CWindowMgr::RemoveModal(this);
}
