// The battle view's answers to the battle's hooks and the screen's entry points.

#include <new>

#include "battle/BattleGlobals.h"
#include "battle/BattleRules.h"
#include "battle/BattleField.h"
#include "battle/BattleState.h"
#include "battle/BattleUiHooks.h"
#include "battlescreen/BattleDrawable.h"
#include "battlescreen/BattleImageRect.h"
#include "battlescreen/BattleView.h"
#include "core/Core.h"
#include "core/Drawing.h"
#include "core/PreferencesMgr.h"
#include "core/TimerTask.h"
#include "world/BattleEvent.h"
#include "world/Castle.h"
#include "world/LocaleText.h"

namespace {

// Type ids the battle gives each object. OnObjectAdded chooses the animation set, layer and draw
// order by them, and Tap and OnCursor treat the trebuchet apart.
constexpr uint32_t kTypeSquad = 0x2001;
constexpr uint32_t kTypeTrebuchet = 0x2002;
constexpr uint32_t kTypeCatapult = 0x2003;
constexpr uint32_t kTypeObstacle = 0x2004;
constexpr uint32_t kTypeTower = 0x2006;
constexpr uint32_t kTypeGates = 0x2007;
constexpr uint32_t kTypeBridge = 0x2008;
constexpr uint32_t kTypeMissile = 0x2009;
constexpr uint32_t kTypeWall = 0x2100;
constexpr uint32_t kTypeFortWall = 0x2200;
// Indices into m_markerImages of the icons that SetStateIcon shows for states 1 and 2.
constexpr uint32_t kMarkerGuard = 16;
constexpr uint32_t kMarkerEndTurn = 17;

// Each wall kind spans three consecutive ids from kTypeWall and from kTypeFortWall: 0x2101 is a
// wall, 0x2103 is not.
bool IsWallType(uint32_t type) { return (type >= 0x2100 && type <= 0x2102) || (type >= 0x2200 && type <= 0x2202); }

// Bound as the frame animation's delegates with the drawable as data; each forwards to the
// drawable's view so it can repaint, resort or release a waiting event.
void DrawableChanged(CBattleDrawable* d, CFrameAnimation*, const Rect& r) { d->view->InvalidateDrawable(d, r); }
void DrawableArrived(CBattleDrawable* d, CFrameAnimation*) { d->view->OnDrawableArrived(d); }
void DrawableMoved(CBattleDrawable* d, CFrameAnimation*) { d->view->OnDrawableMoved(d); }

// Moves grid points into view pixels when the second argument is m_gridOrigin.
Point Sum(const Point& a, const Point& b) { return Point(a.GetX() + b.GetX(), a.GetY() + b.GetY()); }

} // namespace

// ---- Objects ----

void CBattleView::OnObjectAdded(BattleViewRecord& record)
{
    // Before the view is complete no drawable is made, and the record's viewKey and viewValue stay
    // untouched.
    if (!m_complete)
        return;
    // If allocation fails, the object simply gets no drawable.
    CBattleDrawable* d = new (std::nothrow) CBattleDrawable(this);
    if (!d)
        return;
    d->object = record.object;
    d->typeId = record.typeId;
    // Only bit 0 of attacker and visible is read.
    d->flags = uint8_t(((record.attacker & 1) ? CBattleDrawable::kAttacker : 0) |
                       ((record.visible & 1) ? CBattleDrawable::kVisible : 0));
    BindFuncDataDelegate(d->anim.Arrival, d, DrawableArrived);
    BindFuncDataDelegate(d->anim.AfterChange, d, DrawableChanged);
    BindFuncDataDelegate(d->anim.BeforeChange, d, DrawableChanged);
    BindFuncDataDelegate(d->anim.Movement, d, DrawableMoved);
    // The trebuchet is placed at 0,0 whatever the record's point, and m_trebuchetPoint, which
    // cell-0 markers use, is reset to match.
    if (record.typeId == kTypeTrebuchet) {
        d->anim.SetPosition(Point(0, 0));
        m_trebuchetPoint.Set(0, 0);
    } else if (record.point.IsSet()) {
        d->anim.SetPosition(Sum(record.point, m_gridOrigin));
    }
    // This is the index the drawable takes once the Append below adds it at the end.
    d->anim.UserValue = uintptr_t(m_drawables.GetCount());

    switch (record.typeId) {
    case kTypeSquad:
        LoadSquadAnimSet(*d, record.path);
        break;
    case kTypeTrebuchet:
    case kTypeTower:
    case kTypeGates:
        LoadSiegeAnimSet(*d, record.path);
        break;
    case kTypeCatapult:
        d->SetOrder(8, 10);
        LoadSiegeAnimSet(*d, record.path);
        break;
    case kTypeObstacle:
        LoadStaticAnimSet(*d, record.path);
        break;
    case kTypeBridge:
        d->SetLayer(2);
        LoadSiegeAnimSet(*d, record.path);
        break;
    case kTypeMissile:
        d->SetLayer(14);
        d->flags &= uint8_t(~CBattleDrawable::kAttacker);
        LoadMissileAnimSet(*d, record.path);
        break;
    case kTypeWall:
    case kTypeFortWall: {
        // The lower half of the grid sees the wall from above ("/Dn"), the upper half from below.
        const int32_t y = d->PixelPosition().GetY() - m_gridOrigin.GetY();
        // Example: with a grid 200 high, a wall 150 below the origin takes /Dn. One at 100 or less
        // takes /Up and is flagged kUpperWall.
        if (y > (m_gridSize.GetY() >> 1)) {
            LoadSiegeAnimSet(*d, record.path + "/Dn");
        } else {
            d->flags |= CBattleDrawable::kUpperWall;
            LoadSiegeAnimSet(*d, record.path + "/Up");
        }
        break;
    }
    default:
        break;
    }
    // Drains every engine error left by the loads above. The drawable is kept even if no animation
    // set loaded.
    while (PopEngineError() != 0) {
    }
    // viewValue gets the first animation's hotspot Y, or 0 when there are no animations or the
    // first is empty.
    const AnimData* first = d->anims && d->anims->GetSize() > 0 ? &(*d->anims)[0] : nullptr;
    record.viewValue = first && !first->IsEmpty() ? first->header->HotspotY() : int16_t(0);
    // If the list cannot grow, the drawable is deleted and the record keeps no viewKey.
    if (!m_drawables.Append(d)) {
        delete d;
        return;
    }
    record.viewKey = d;
    Resort(d->Index());
}

void CBattleView::OnObjectRemoved(void* key)
{
    CBattleDrawable* d = FindDrawable(key);
    if (!d)
        return;
    // Stopped before deletion so no animation delegate reaches it afterwards; its last screen rect
    // is repainted so it disappears.
    d->anim.Stop();
    InvalidateDrawable(d, d->anim.GetScreenRect());
    const int32_t i = d->Index();
    // The stored index is checked against the list before removal, and Renumber runs either way.
    if (i >= 0 && i < m_drawables.GetCount() && m_drawables.GetAt(i) == d)
        m_drawables.RemoveAt(i);
    delete d;
    Renumber();
}

void CBattleView::OnObjectShown(void* key, uint8_t visible)
{
    CBattleDrawable* d = FindDrawable(key);
    // Nothing happens when visibility already matches; any nonzero visible means shown.
    if (!d || d->IsVisible() == (visible != 0))
        return;
    // The flag is set before the repaint request when showing and cleared after it when hiding.
    // Each request is therefore made while the drawable counts as visible.
    if (visible) {
        d->flags |= CBattleDrawable::kVisible;
        InvalidateDrawable(d, d->anim.GetScreenRect());
    } else {
        InvalidateDrawable(d, d->anim.GetScreenRect());
        d->flags &= uint8_t(~CBattleDrawable::kVisible);
    }
}

void CBattleView::OnObjectAnimate(const BattleEvent& event)
{
    CBattleDrawable* d = FindDrawable(event.viewKey);
    if (!d) {
        // Not one of ours, yet the battle may wait for it.
        MarkUnplayed(event.viewKey);
        return;
    }
    // The low byte is the animation number and the high byte the sound number, both one-based:
    // code 0x0302 gives animation 1 and sound 2. A zero byte wraps to 0xFFFF.
    const uint16_t a = uint16_t((event.code & 0xFF) - 1);
    const uint16_t s = uint16_t((event.code >> 8) - 1);
    const AnimData* anim = d->Animation(a);
    if (anim) {
        // A key marked unplayed earlier leaves the list now that it plays.
        CancelUnplayed(d);
        InvalidateDrawable(d, d->anim.GetScreenRect());
        d->anim.Stop();
        d->anim.SetFrames(*anim);
        const bool travels = event.from.IsSet();
        if (travels) {
            // A travelling event starts at from and heads to to, or stays at from when to is
            // unset. Other events target the current position.
            d->anim.SetPosition(Sum(event.from, m_gridOrigin));
            d->anim.SetTarget(event.to.IsSet() ? Sum(event.to, m_gridOrigin) : Sum(event.from, m_gridOrigin));
        } else {
            d->anim.SetTarget(d->PixelPosition());
        }
        // A travelling event must arrive, or the battle's wait would never end.
        uint16_t cycles = uint16_t(event.mode);
        if (travels && cycles == 0)
            cycles = 1;
        d->anim.SetMoveLoops(cycles);
        // Squads with sound 8 or 9 get a new draw order and kBody; walls with sound 4 move to
        // layer 2. Either change needs the Resort below.
        if (d->typeId == kTypeSquad && (s == 8 || s == 9)) {
            d->SetOrder(3, 8);
            d->flags |= CBattleDrawable::kBody;
        } else if (IsWallType(d->typeId) && s == 4) {
            d->SetLayer(2);
        }
        Resort(d->Index());
        d->flags |= CBattleDrawable::kVisible;
        // startFrame 1 starts on the second frame when there are at least two, 2 on the last, and
        // any other value on the first. Example: 5 frames give preset 1 or 4.
        uint16_t preset = 0;
        if (event.startFrame == 1)
            preset = anim->FrameCount() >= 2 ? 1 : 0;
        else if (event.startFrame == 2)
            preset = uint16_t(anim->FrameCount() - 1);
        d->anim.Play(preset);
        // Play shows the first frame at once; the frame notices start only with the first step.
        InvalidateDrawable(d, d->anim.GetScreenRect());
    } else {
        // With no such animation, the drawable is marked so the battle's wait is released at the
        // next task step.
        MarkUnplayed(d);
    }
    // The sound plays whether or not the animation was found.
    if (const SoundData* sound = d->Sound(s)) {
        d->sound.SetData(*sound);
        d->sound.Play();
    }
}

void CBattleView::OnObjectMoved(void* key, Point point)
{
    CBattleDrawable* d = FindDrawable(key);
    if (!d)
        return;
    // Play starts again from the first frame, which may not cover the frame shown now (nor,
    // at a new point, anything of it): the frame, count and icon it leaves are repainted.
    InvalidateDrawable(d, d->anim.GetScreenRect());
    // An unset point keeps the current position; the drawable is still shown and restarted.
    if (point.IsSet()) {
        d->anim.Stop();
        d->anim.SetPosition(Sum(point, m_gridOrigin));
        Resort(d->Index());
    }
    d->flags |= CBattleDrawable::kVisible;
    d->anim.Play(0);
    InvalidateDrawable(d, d->anim.GetScreenRect());
}

void CBattleView::OnDrawableArrived(CBattleDrawable* d)
{
    // The engine's removeQueued, when set, is called with the drawable as key.
    d->anim.Stop();
    // The arriving step shows its last frame at the target with no after-change notice.
    InvalidateDrawable(d, d->anim.GetScreenRect());
    if (engine.removeQueued)
        engine.removeQueued(d);
}

// Each movement step can change the draw order, so it resorts.
void CBattleView::OnDrawableMoved(CBattleDrawable* d) { Resort(d->Index()); }

// ---- Events that could not be played ----

// The battle queues such an event's key only after the hook returns, so the entry is
// released at the next task step, once per event.
void CBattleView::MarkUnplayed(void* key)
{
    // Null keys are not recorded; the same key can be appended more than once.
    if (key)
        m_unplayed.Append(key);
}

void CBattleView::CancelUnplayed(void* key)
{
    // Walks backwards so RemoveAt skips no entry; every copy of the key is removed.
    for (int32_t i = m_unplayed.GetSize() - 1; i >= 0; --i)
        if (m_unplayed[i] == key)
            m_unplayed.RemoveAt(i);
}

void CBattleView::ReleaseUnplayed()
{
    // Empties the list from its end. Each entry goes to removeQueued once, or is just dropped when
    // the engine has no handler.
    while (!m_unplayed.IsEmpty()) {
        void* key = m_unplayed[m_unplayed.GetSize() - 1];
        m_unplayed.RemoveAt(m_unplayed.GetSize() - 1);
        if (engine.removeQueued)
            engine.removeQueued(key);
    }
}

// ---- Cells, pointer, icons ----

void CBattleView::OnCellsRedraw()
{
    // Only cells marked 2 are repainted. Both the selected and plain cell image rects are added,
    // so whichever image was shown is covered; cells past kGridCells are ignored.
    if (!m_complete || !g_battleCellMarks)
        return;
    Rect all = UnsetRect;
    for (int32_t cell = 0; cell < g_battleCellCount && cell < kGridCells; ++cell) {
        Point p;
        if (g_battleCellMarks[cell] != 2 || !CellPoint(uint8_t(cell), p))
            continue;
        all.Union(BattleImageRect(m_cellSelected, p));
        all.Union(BattleImageRect(m_cell, p));
    }
    Report(all);
}

void CBattleView::OnCursor(void* key)
{
    // The old pointer area is reported before it stops and the new one after it is placed, so both
    // repaint. An unknown key hides the pointer.
    ReportPointer();
    m_pointer.Stop();
    CBattleDrawable* d = FindDrawable(key);
    m_pointerShown = d ? 1 : 0;
    if (!d)
        return;
    Point p = d->PixelPosition();
    const Rect r = d->FrameRect();
    // The pointer sits on the top edge of the current frame, and over the trebuchet also at its
    // centre: left 40, width 30 gives x 55. With no frame rect it stays at the position.
    if (r.IsSet()) {
        p.SetY(r.GetTop());
        if (d->typeId == kTypeTrebuchet)
            p.SetX(r.GetLeft() + r.Width() / 2);
    }
    m_pointer.SetPosition(p);
    m_pointer.SetTarget(p);
    // With zero move loops and its own point as target, the pointer animates in place.
    m_pointer.SetMoveLoops(0);
    m_pointer.Play(0);
    ReportPointer();
}

void CBattleView::ReportIcon(CBattleDrawable* d)
{
    if (d->icon)
        Report(BattleImageRect(*d->icon, d->PixelPosition()));
}

void CBattleView::SetStateIcon(CBattleDrawable* d, uint32_t state)
{
    // Reported before and after, so both the old and new icon areas repaint. States other than 0,
    // 1 and 2 are stored but keep the current icon.
    ReportIcon(d);
    d->stateIcon = state;
    if (state == 0)
        d->icon = nullptr;
    else if (state == 1)
        d->icon = &m_markerImages[kMarkerGuard];
    else if (state == 2)
        d->icon = &m_markerImages[kMarkerEndTurn];
    ReportIcon(d);
}

void CBattleView::OnSetStateIcon(void* key, uint8_t state)
{
    if (CBattleDrawable* d = FindDrawable(key))
        SetStateIcon(d, state);
}

void CBattleView::OnClearStateIcon(void* key, uint16_t mask)
{
    CBattleDrawable* d = FindDrawable(key);
    // Cleared only when mask shares a bit with the stored state: mask 2 clears state 2 or 3 but
    // not 1.
    if (d && (mask & d->stateIcon) != 0)
        SetStateIcon(d, 0);
}

// ---- Markers, caption, input mode ----

void CBattleView::OnMarkersChanged(CCellMarkList* list)
{
    // The old markers' area is reported first. The list is emptied even for a null list or an
    // incomplete view, which then leave no markers.
    ReportMarkers();
    m_markers.SetSize(0);
    m_hasMarkers = 0;
    if (!list || !m_complete)
        return;
    for (int32_t i = 0; i < list->GetSize(); ++i) {
        const CellMarker* source = (*list)[i];
        if (!source)
            continue;
        Marker m{source->plain, source->point, source->cell, source->code};
        // Cell 0 stands for the trebuchet: half a cell right of and above m_trebuchetPoint.
        if (m.cell == 0)
            m.point = Point(m_trebuchetPoint.GetX() + m_halfCell.GetX(), m_trebuchetPoint.GetY() - m_halfCell.GetY());
        if (m.point.IsSet())
            m.point = Sum(m.point, m_gridOrigin);
        m_markers.Append(m);
    }
    // Set even when no entry was copied, so Tap then walks an empty list.
    m_hasMarkers = 1;
    ReportMarkers();
}

void CBattleView::OnMarkersCleared()
{
    ReportMarkers();
    m_markers.SetSize(0);
    m_hasMarkers = 0;
}

void CBattleView::OnCaption(const CString& text)
{
    // Empty text clears the caption; otherwise the caption is the locale text looked up for it.
    if (text.IsEmpty())
        m_caption = CString();
    else
        GetLocaleText(text, m_caption);
    LayoutCaption();
}

// Tap considers only drawables of this type, unless the value equals kAnyType.
void CBattleView::OnInputMode(int32_t typeId) { m_tapFilter = uint32_t(typeId); }

// ---- The screen's entry points ----

void CBattleView::ResetField()
{
    if (g_battleSilent || !m_complete)
        return;
    // The built field's kind takes precedence over the global kind.
    m_fieldKind = g_battleField ? g_battleField->GetKind() : g_battleFieldKind;
    LoadTopImage();
    ReportPointer();
    m_pointer.Stop();
    m_pointerShown = 0;
    Point gate;
    m_moat = 0;
    // The moat is drawn only for a castle with a moat whose gate cell maps to a point.
    if (g_battleCastle && g_battleCastle->moat && CellPoint(g_battleRules.gateCell, gate)) {
        m_moatPoint = gate;
        m_moat = 1;
    }
    m_markers.SetSize(0);
    m_hasMarkers = 0;
}

void CBattleView::SetUnitCount(void* key, int32_t count)
{
    CBattleDrawable* d = FindDrawable(key);
    if (!d)
        return;
    InvalidateDrawable(d, d->anim.GetScreenRect());
    // A negative count has no digits to show.
    CBattleNumberStrip::SetNumber(count > 0 ? uint32_t(count) : 0, d->digits);
    d->stripWidth = d->digits.IsEmpty() ? int16_t(0) : int16_t(m_strip.Width(d->digits));
    // The second repaint, covering the new digits, happens only when numbers are shown.
    if (Prefs.ShowNumbers)
        InvalidateDrawable(d, d->anim.GetScreenRect());
}

bool CBattleView::Tap(Point p, bool doubleTap)
{
    if (!m_complete || !p.IsSet())
        return false;
    // Markers are tried first, newest first. Only plain markers with a set point and a kind below
    // kMarkerKinds, other than 1, take taps.
    if (m_hasMarkers) {
        const ImageData& cell = m_markerImages[0];
        for (int32_t i = m_markers.GetSize() - 1; i >= 0; --i) {
            const Marker& m = m_markers[i];
            if (!m.plain || !m.point.IsSet() || m.kind == 1 || m.kind >= uint32_t(kMarkerKinds))
                continue;
            // The tap is moved into the cell image's own coordinates, the image centred on the
            // marker point. Example: marker 100,80, half cell 16,12, tap 110,75 tests 26,7.
            if (HitTestImage(p.GetX() - m.point.GetX() + m_halfCell.GetX(),
                             p.GetY() - m.point.GetY() + m_halfCell.GetY(), cell) != 0) {
                (doubleTap ? engine.doubleTapCell : engine.tapCell)(m.cell);
                return true;
            }
        }
    }
    // The first visible drawable in list order that passes the filter and is hit wins. A trebuchet
    // sends special input 1; any other snaps the tap to its position. With no hit the raw point is
    // used.
    for (int32_t i = 0; i < m_drawables.GetCount(); ++i) {
        CBattleDrawable* d = m_drawables.GetAt(i);
        if (!d->IsVisible() || (m_tapFilter != kAnyType && m_tapFilter != d->typeId))
            continue;
        if (!d->anim.HitTest(p))
            continue;
        if (d->typeId == kTypeTrebuchet) {
            engine.specialInput(1);
            return true;
        }
        p = d->PixelPosition();
        break;
    }
    (doubleTap ? engine.doubleTapAt : engine.tapAt)(Point(p.GetX() - m_gridOrigin.GetX(), p.GetY() - m_gridOrigin.GetY()));
    return true;
}

bool CBattleView::OnTap(Point p) { return Tap(p, false); }

bool CBattleView::OnDoubleTap(Point p) { return Tap(p, true); }

void CBattleView::PauseAnimations()
{
    // Drawables without a timer are skipped, and the pointer's timer is paused as well.
    for (int32_t i = 0; i < m_drawables.GetCount(); ++i)
        if (CTimerTask* t = m_drawables.GetAt(i)->anim.GetTimer())
            t->SetPaused(true);
    if (CTimerTask* t = m_pointer.GetTimer())
        t->SetPaused(true);
}

void CBattleView::ResumeAnimations()
{
    for (int32_t i = 0; i < m_drawables.GetCount(); ++i)
        if (CTimerTask* t = m_drawables.GetAt(i)->anim.GetTimer())
            t->SetPaused(false);
    if (CTimerTask* t = m_pointer.GetTimer())
        t->SetPaused(false);
}
