/*
 * Builds and paints the battle field view. It loads the battle pictures, derives the grid geometry
 * from the cell and top-band images, and binds this view's handlers to the battle's global hooks.
 * Drawables live in one list sorted for painter's order, with index 0 frontmost. Paint walks that
 * list from its last index toward 0 in layered passes, so the ones further back are drawn first.
 * Every area that needs repainting leaves through Report to RepaintDelegate, and squad sprites go
 * through a blit hook that remaps their pixel indices while SquadSpriteShift is set.
 */
#include "battlescreen/BattleView.h"

#include <new>

#include "battle/BattleAnimations.h"
#include "battle/BattleGlobals.h"
#include "battle/BattleInput.h"
#include "battle/BattleUiHooks.h"
#include "battlescreen/BattleDrawable.h"
#include "battlescreen/BattleImageRect.h"
#include "core/Canvas.h"
#include "core/Core.h"
#include "core/FontList.h"
#include "core/PreferencesMgr.h"
#include "core/ResourceLoads.h"
#include "core/ResourceMgr.h"

// Nonzero only inside DrawSprite, while it draws a squad without the attacker flag; it is reset to
// 0 straight after.
uint8_t SquadSpriteShift = 0;

namespace {

// LoadContent and LoadTopImage both push this folder as the current directory, so the bare names
// passed to them resolve inside it.
const char kFolder[] = "/Images/Battle/";
// The positions are quarter pixels in 12 bits.
constexpr int32_t kLargestExtent = 511;

// Marker pictures by kind; kind 1 has none.
const char* const kMarkerNames[CBattleView::kMarkerKinds] = {
    "CmdCell",    "",          "CmdMove",    "CmdSplit",   "StateAtk",    "CmdAtkCatap", "CmdAtkTreb",
    "CmdAtkRtDn", "CmdAtkLfDn", "CmdAtkRt",  "CmdAtkLf",   "CmdAtkRtUp",  "CmdAtkLfUp",  "CmdRngAtk",
    "CmdRngAtkHf", "CmdJoin",  "StateGuard", "StateEndTurn", "StateInfo",
};

// Only drawables of this type id get the remapped blit and a unit-count strip.
constexpr uint32_t kTypeSquad = 0x2001;


// ---- The squad decoder's row hooks ----

RowFillFn s_squadFill = DefaultRowFill;
// These are the row hooks in force when BlitSquadSprite is entered. The shifting hooks forward to
// them after remapping, and BlitSquadSprite puts them back as the global hooks when it is done.
RowCopyFn s_squadCopy = DefaultRowCopy;

// Values up to 219 pass unchanged; higher ones gain 18 with 8-bit wrap. For example 220 becomes
// 238, 238 becomes 0, and 255 becomes 17.
uint8_t Shifted(uint8_t v) { return v > 219 ? uint8_t(v + 18) : v; }

void ShiftedFill(uint8_t* dest, uint8_t value, int32_t count, int32_t column, int32_t row)
{
    // A fill repeats one value, so only that value is remapped; the count and position pass
    // through unchanged.
    s_squadFill(dest, Shifted(value), count, column, row);
}

// The source row cannot be changed in place, so it is remapped in chunks of at most 128 bytes
// through a stack buffer. For example, a count of 300 goes out as 128, 128 and 44, with the column
// advancing by each chunk.
void ShiftedCopy(uint8_t* dest, const uint8_t* source, int32_t count, int32_t column, int32_t row)
{
    uint8_t run[128];
    while (count > 0) {
        const int32_t n = count < 128 ? count : 128;
        for (int32_t i = 0; i < n; ++i)
            run[i] = Shifted(source[i]);
        s_squadCopy(dest, run, n, column, row);
        // A null destination is passed on as null; the column still advances, so the next hook
        // still gets the right position.
        if (dest)
            dest += n;
        source += n;
        column += n;
        count -= n;
    }
}

// ---- Hook delegates: a handler function with the view as its data ----

template <typename... Args>
class CViewHook : public CFuncDataDelegate<CBattleView*, void, Args...> {
public:
    // The view is kept beside the delegate so that ReleaseViewHook can tell whether a global slot
    // still holds this view's hook.
    CViewHook(CBattleView* v, void (*f)(CBattleView*, Args...))
        : CFuncDataDelegate<CBattleView*, void, Args...>(v, f), view(v)
    {
    }
    CBattleView* const view;
};

// type_identity_t keeps func out of template deduction, so Args come from the slot alone and a
// captureless lambda converts to the matching function pointer.
template <typename... Args>
void BindViewHook(CDelegate<Args...>*& slot, CBattleView* view,
                  std::type_identity_t<void (*)(CBattleView*, Args...)> func)
{
    BindDelegate(slot, new (std::nothrow) CViewHook<Args...>(view, func));
}

// Releases the slot only while it holds this view's own delegate.
template <typename... Args>
void ReleaseViewHook(CDelegate<Args...>*& slot, CBattleView* view)
{
    // The cast gives null when the slot is empty or holds another kind of delegate. A slot that a
    // different view rebound is left for that view to release.
    auto* own = dynamic_cast<CViewHook<Args...>*>(slot);
    if (own && own->view == view)
        ReleaseDelegate(slot);
}


// Turns a one-past rectangle into an inclusive one: (10, 20, 30, 40) becomes right 29, bottom 39.
// An unset rectangle stays unset.
Rect Inclusive(const Rect& r)
{
    Rect out = r;
    if (out.IsSet()) {
        out.SetRight(out.GetRight() - 1);
        out.SetBottom(out.GetBottom() - 1);
    }
    return out;
}

// Returns 0 for an empty image, so caption layout can subtract a missing cap's width without
// touching a header.
int32_t Width(const ImageData& image) { return image.IsEmpty() ? 0 : image.header->Width(); }

} // namespace

// The battle's real input functions and queue removal, copied into the view's engine field at
// construction.
BattleViewEngine DefaultBattleViewEngine()
{
    return {&BattleTapAt, &BattleDoubleTapAt, &BattleTapCell, &BattleDoubleTapCell, &BattleSpecialInput,
            &RemoveQueuedAnimation};
}

// With the shift off, this is a plain hooked blit. Otherwise it records the given row hooks (or
// the defaults when null) as the shifting hooks' targets, installs the shifting hooks for this one
// blit, and afterwards sets the global hooks to those targets.
void BlitSquadSprite(int32_t x, int32_t y, const Rect& clip, const CDataBlock& data, uint32_t rowsOffset, bool wide,
                     bool transparent, int32_t bytesPerRow, uint8_t* pixels, RowFillFn fill, RowCopyFn copy)
{
    if (!SquadSpriteShift) {
        BlitSpriteHooked(x, y, clip, data, rowsOffset, wide, transparent, bytesPerRow, pixels);
        return;
    }
    s_squadFill = fill ? fill : DefaultRowFill;
    s_squadCopy = copy ? copy : DefaultRowCopy;
    RowFillHook = ShiftedFill;
    RowCopyHook = ShiftedCopy;
    BlitSpriteHooked(x, y, clip, data, rowsOffset, wide, transparent, bytesPerRow, pixels);
    RowFillHook = s_squadFill;
    RowCopyHook = s_squadCopy;
}

// ---- Construction ----

CBattleView::CBattleView() : engine(DefaultBattleViewEngine()), m_pointer(CString()), m_releaseTask(this)
{
    // Both rectangles start unset, so an incomplete view reports no field and draws no caption.
    m_captionRect.Unset();
    m_fieldRect.Unset();
    // ComputeGeometry reads the cell and top-band headers, so it runs only after every required
    // picture has loaded. Hooks and the published cell size follow only when the geometry fits.
    if (LoadContent()) {
        ComputeGeometry();
        if (m_complete) {
            // Both the before and after callbacks report, so moving the pointer repaints both
            // where it was and where it now is. They do this only while it is shown; the frame
            // rects are one-past and are made inclusive first.
            BindFuncDataDelegate(m_pointer.BeforeChange, this, +[](CBattleView* v, CFrameAnimation*, const Rect& r) {
                if (v->m_pointerShown)
                    v->Report(Inclusive(r));
            });
            BindFuncDataDelegate(m_pointer.AfterChange, this, +[](CBattleView* v, CFrameAnimation*, const Rect& r) {
                if (v->m_pointerShown)
                    v->Report(Inclusive(r));
            });
            g_battleCellSize = m_cellSize;
            BindHooks();
        }
    }
}

// Each load is written before "&& complete", so it still runs after an earlier failure and every
// available picture gets loaded. The three title pictures are optional, and their results are
// ignored.
bool CBattleView::LoadContent()
{
    AnimData pointer;
    bool complete = CResourceMgr::PushCurrentDir();
    const bool pushed = complete;
    complete = CResourceMgr::SetCurrentDir(kFolder) && complete;
    complete = LoadImageRes("moat", m_moatImage) && complete;
    complete = LoadAnimRes("pointer", pointer) && complete;
    complete = LoadImageRes("grass", m_grass) && complete;
    complete = LoadImageRes("masonry", m_masonry) && complete;
    complete = LoadImageRes("topimg", m_topImage) && complete;
    complete = LoadImageRes("cell", m_cell) && complete;
    complete = LoadImageRes("cell_sel", m_cellSelected) && complete;
    // Kind 1 has an empty name, so it is skipped and its image stays empty.
    for (int32_t k = 0; k < kMarkerKinds; ++k)
        if (kMarkerNames[k][0])
            complete = LoadImageRes(kMarkerNames[k], m_markerImages[k]) && complete;
    LoadImageRes("title_l", m_titleLeft);
    LoadImageRes("title_r", m_titleRight);
    LoadImageRes("title_c", m_titleCentre);
    // The directory is popped only if the push succeeded, so a failed push does not pop an entry
    // that belongs to someone else.
    if (pushed)
        CResourceMgr::PopCurrentDir();
    // The pointer gets frames only when everything loaded; the local anim data is cleared in
    // either case.
    if (complete)
        complete = m_pointer.SetFrames(pointer);
    pointer.Clear();
    return complete;
}

// The grid is 9.5 cells wide and 7 cells tall, starting 4 pixels above the bottom of the top band.
// With 44x42 cells and a 480x60 top band: gridWidth = 396 + 22 = 418, originY = 56, bottom = 350,
// grid origin x = (480 - 418) / 2 - 1 = 30, view height 351.
void CBattleView::ComputeGeometry()
{
    const int32_t w = m_cell.header->Width();
    const int32_t h = m_cell.header->Height();
    const int32_t viewWidth = m_topImage.header->Width();
    const int32_t gridWidth = 9 * w + (w >> 1);
    const int32_t gridHeight = 7 * h;
    const int32_t originY = m_topImage.header->Height() - 4;
    const int32_t bottom = originY + gridHeight;
    // Drawables are positioned in quarter pixels of 12 bits: a larger view could not hold them.
    if (!CBattleGrid::IsUsableCellSize(Point(w, h)) || viewWidth < 1 || viewWidth > kLargestExtent + 1 ||
        originY < 0 || bottom + 1 > kLargestExtent + 1 || gridWidth > kLargestExtent)
        return;
    // On any failed check the method returns before this point, so m_complete stays 0 and the
    // geometry stays unset.
    m_cellSize.Set(w, h);
    m_halfCell.Set(w >> 1, h >> 1);
    // Three quarters of the cell height, so rows overlap by a quarter: a 42-pixel cell gives a
    // pitch of 32.
    m_rowPitch = int16_t(h - (h >> 2));
    m_gridSize.Set(gridWidth, gridHeight);
    m_viewWidth = int16_t(viewWidth);
    m_gridOrigin.Set((viewWidth - gridWidth) / 2 - 1, originY);
    m_fieldRect.Set(0, originY, viewWidth - 1, bottom);
    m_viewHeight = bottom + 1;
    m_grid.SetCellSize(m_cellSize);
    m_complete = 1;
}

// Each global battle hook is bound to forward to this view's handler. The object-redraw hook sets
// a state icon, and the side-highlight hook clears state icons by mask.
void CBattleView::BindHooks()
{
    BindViewHook(g_onBattleObjectAdded, this, [](CBattleView* v, BattleViewRecord& r) { v->OnObjectAdded(r); });
    BindViewHook(g_onBattleObjectRemoved, this, [](CBattleView* v, void* k) { v->OnObjectRemoved(k); });
    BindViewHook(g_onBattleObjectShown, this, [](CBattleView* v, void* k, uint8_t s) { v->OnObjectShown(k, s); });
    BindViewHook(g_onBattleObjectAnimate, this, [](CBattleView* v, const BattleEvent& e) { v->OnObjectAnimate(e); });
    BindViewHook(g_onBattleObjectMoved, this, [](CBattleView* v, void* k, Point p) { v->OnObjectMoved(k, p); });
    BindViewHook(g_onBattleCellsRedraw, this, [](CBattleView* v) { v->OnCellsRedraw(); });
    BindViewHook(g_onBattleCursor, this, [](CBattleView* v, void* k) { v->OnCursor(k); });
    BindViewHook(g_onBattleObjectRedraw, this, [](CBattleView* v, void* k, uint8_t s) { v->OnSetStateIcon(k, s); });
    BindViewHook(g_onBattleSideHighlight, this,
                 [](CBattleView* v, void* k, uint16_t m) { v->OnClearStateIcon(k, m); });
    BindViewHook(g_onBattleMarkersChanged, this, [](CBattleView* v, CCellMarkList* l) { v->OnMarkersChanged(l); });
    BindViewHook(g_onBattleMarkersCleared, this, [](CBattleView* v) { v->OnMarkersCleared(); });
    BindViewHook(g_onBattleCaption, this, [](CBattleView* v, const CString& s) { v->OnCaption(s); });
    BindViewHook(g_onBattleInputMode, this, [](CBattleView* v, int32_t m) { v->OnInputMode(m); });
}

// Only slots that still hold this view's own hook are released.
void CBattleView::ReleaseHooks()
{
    ReleaseViewHook(g_onBattleObjectAdded, this);
    ReleaseViewHook(g_onBattleObjectRemoved, this);
    ReleaseViewHook(g_onBattleObjectShown, this);
    ReleaseViewHook(g_onBattleObjectAnimate, this);
    ReleaseViewHook(g_onBattleObjectMoved, this);
    ReleaseViewHook(g_onBattleCellsRedraw, this);
    ReleaseViewHook(g_onBattleCursor, this);
    ReleaseViewHook(g_onBattleObjectRedraw, this);
    ReleaseViewHook(g_onBattleSideHighlight, this);
    ReleaseViewHook(g_onBattleMarkersChanged, this);
    ReleaseViewHook(g_onBattleMarkersCleared, this);
    ReleaseViewHook(g_onBattleCaption, this);
    ReleaseViewHook(g_onBattleInputMode, this);
}

CBattleView::~CBattleView()
{
    // Hooks are released before Stop deletes the drawables, so no battle callback can reach a
    // drawable that is already gone.
    ReleaseHooks();
    Stop();
    m_unplayed.SetSize(0);
    m_moatImage.Clear();
    m_grass.Clear();
    m_masonry.Clear();
    m_topImage.Clear();
    m_cell.Clear();
    m_cellSelected.Clear();
    for (ImageData& image : m_markerImages)
        image.Clear();
    m_titleLeft.Clear();
    m_titleRight.Clear();
    m_titleCentre.Clear();
    // The owned repaint delegate goes last, after every step that might still report.
    ReleaseDelegate(RepaintDelegate);
}

// Deletes every drawable, clears the marker copy and hides the pointer without reporting any
// repaint area.
void CBattleView::Stop()
{
    for (int32_t i = m_drawables.GetCount() - 1; i >= 0; --i)
        delete m_drawables.GetAt(i);
    m_drawables.RemoveAll();
    m_markers.SetSize(0);
    m_hasMarkers = 0;
    m_pointer.Stop();
    m_pointerShown = 0;
}

CBattleDrawable* CBattleView::GetDrawable(int32_t index)
{
    return index >= 0 && index < m_drawables.GetCount() ? m_drawables.GetAt(index) : nullptr;
}

// The key is a drawable's address; a linear scan compares it against each list entry.
CBattleDrawable* CBattleView::FindDrawable(const void* key)
{
    if (!key)
        return nullptr;
    // Looked up in the list, never taken as a pointer: the battle may hold a key that is gone.
    for (int32_t i = 0; i < m_drawables.GetCount(); ++i)
        if (m_drawables.GetAt(i) == key)
            return m_drawables.GetAt(i);
    return nullptr;
}

// The grid gives the cell's point relative to the grid origin, and it is shifted here into view
// coordinates. This returns false until the geometry is complete.
bool CBattleView::CellPoint(uint8_t cell, Point& out) const
{
    if (!m_complete || !m_grid.CellOrigin(cell, out))
        return false;
    out.Add(m_gridOrigin);
    return true;
}

// A siege field (kind 1) uses "TopImg". Otherwise the obstacle seed picks one of five names: seed
// 12 gives 12 % 5 + 1 = 3, so "TopImg3". If that name does not load, "TopImg1" is tried.
void CBattleView::LoadTopImage()
{
    const bool pushed = CResourceMgr::PushCurrentDir();
    if (CResourceMgr::SetCurrentDir(kFolder)) {
        if (m_fieldKind == 1) {
            LoadImageRes("TopImg", m_topImage);
        } else {
            CString name;
            name.Format("TopImg%ld", long(int32_t(g_battleObstacleSeed) % 5 + 1));
            if (!LoadImageRes(name, m_topImage))
                LoadImageRes("TopImg1", m_topImage);
        }
    }
    if (pushed)
        CResourceMgr::PopCurrentDir();
}

// ---- Painter's order ----

int16_t CBattleView::CompareDrawables(const CBattleDrawable& a, const CBattleDrawable& b)
{
    // A positive result puts a ahead of b, toward index 0 (the front). A higher layer comes first;
    // then, if either is a body, the sublayer alone decides.
    int32_t d = int32_t(a.Layer()) - int32_t(b.Layer());
    if (d != 0)
        return int16_t(d);
    if ((a.flags | b.flags) & CBattleDrawable::kBody)
        return int16_t(int32_t(a.SubLayer()) - int32_t(b.SubLayer()));
    // Positions are in quarter pixels, so they are compared in whole pixels. If a is at y 400 and
    // b at y 380, that is 100 against 95: d = 5, so a sorts in front and is painted after b.
    d = (a.anim.GetPosition().GetY() >> 2) - (b.anim.GetPosition().GetY() >> 2);
    if (d != 0)
        return int16_t(d);
    // At equal height the smaller x goes in front. The order is reversed when exactly one of the
    // two carries kUpperWall.
    d = (b.anim.GetPosition().GetX() >> 2) - (a.anim.GetPosition().GetX() >> 2);
    if (((a.flags ^ b.flags) & CBattleDrawable::kUpperWall) != 0)
        d = -d;
    if (d != 0)
        return int16_t(d);
    return int16_t(int32_t(a.SubLayer()) - int32_t(b.SubLayer()));
}

// Each drawable keeps its own list index in anim.UserValue; Resort and Renumber keep it in step
// with the list.
void CBattleView::SetIndex(CBattleDrawable* d, int32_t index) { d->anim.UserValue = uintptr_t(index); }

// Moves one drawable to its place, assuming the rest of the list is already sorted. It first
// bubbles toward the front while it compares greater than its neighbour there, then toward the
// back while the next one compares greater. Both swapped entries get new indices, and an
// out-of-range index is ignored.
void CBattleView::Resort(int32_t i)
{
    const int32_t count = m_drawables.GetCount();
    if (i < 0 || i >= count)
        return;
    CBattleDrawable* d = m_drawables.GetAt(i);
    while (i > 0 && CompareDrawables(*d, *m_drawables.GetAt(i - 1)) > 0) {
        CBattleDrawable* other = m_drawables.GetAt(i - 1);
        m_drawables.GetAt(i - 1) = d;
        m_drawables.GetAt(i) = other;
        SetIndex(other, i);
        --i;
        SetIndex(d, i);
    }
    while (i < count - 1 && CompareDrawables(*m_drawables.GetAt(i + 1), *d) > 0) {
        CBattleDrawable* other = m_drawables.GetAt(i + 1);
        m_drawables.GetAt(i + 1) = d;
        m_drawables.GetAt(i) = other;
        SetIndex(other, i);
        ++i;
        SetIndex(d, i);
    }
}

// Needed after an insertion or removal shifts every later entry.
void CBattleView::Renumber()
{
    for (int32_t i = 0; i < m_drawables.GetCount(); ++i)
        SetIndex(m_drawables.GetAt(i), i);
}

// ---- Painting ----

void CBattleView::Paint(CCanvas& canvas)
{
    // The top band is drawn even when the view is incomplete; nothing else is.
    canvas.DrawImage(0, 0, m_topImage);
    if (!m_complete)
        return;
    if (m_fieldKind == 1)
        DrawSiegeField(canvas);
    else
        canvas.TileImage(m_fieldRect, m_grass);
    // Each pass draws from where the last stopped; once one has drawn index 0 every drawable
    // has been drawn, and the later passes draw nothing.
    const int32_t last = m_drawables.GetCount() - 1;
    // Layers up to 4 are drawn before the cells so that they lie under the grid. The later passes
    // continue from where the previous one stopped, and drawables above layer 14 are never drawn.
    int32_t at = last >= 0 ? DrawPass(canvas, last, 4) : kEnd;
    DrawCells(canvas);
    if (at != kEnd)
        at = DrawPass(canvas, at, 7);
    while (at != kEnd && m_drawables.GetAt(at)->Layer() < 8)
        at = at > 0 ? at - 1 : kEnd;
    if (at != kEnd)
        DrawPass(canvas, at, 14);
    // The counts, caption, pointer and markers are drawn after all sprites, so they sit on top of
    // them.
    if (Prefs.ShowNumbers)
        DrawCounts(canvas);
    DrawCaption(canvas);
    if (m_pointerShown)
        m_pointer.Draw(canvas);
    if (m_hasMarkers)
        DrawMarkers(canvas);
}

// Layers rise toward index 0, so the first drawable over the bound ends the pass and its index is
// returned. Invisible drawables are stepped over without stopping the pass.
int32_t CBattleView::DrawPass(CCanvas& canvas, int32_t start, uint8_t bound)
{
    for (int32_t i = start; i >= 0; --i) {
        CBattleDrawable* d = m_drawables.GetAt(i);
        if (d->Layer() > bound)
            return i;
        if (d->IsVisible())
            DrawSprite(canvas, *d);
    }
    return kEnd;
}

// Goes back to front, so the strips of frontmost squads land on top.
void CBattleView::DrawCounts(CCanvas& canvas)
{
    for (int32_t i = m_drawables.GetCount() - 1; i >= 0; --i) {
        CBattleDrawable* d = m_drawables.GetAt(i);
        if (!d->IsVisible() || d->typeId != kTypeSquad || d->digits.IsEmpty())
            continue;
        const Rect r = d->FrameRect();
        if (!r.IsSet())
            continue;
        const Point at = CountPoint(*d, r);
        m_strip.Draw(d->digits, canvas, at.GetX(), at.GetY(), (d->flags & CBattleDrawable::kAttacker) != 0);
    }
}

// An attacker's strip sits left of the frame, clamped at x 0; any other squad's sits just right of
// it, pulled in to end at the view's width. With a view width of 480, frame right 470 and a strip
// width of 20: x = 471, and 491 > 480, so x becomes 460.
Point CBattleView::CountPoint(const CBattleDrawable& d, const Rect& frame) const
{
    if (d.flags & CBattleDrawable::kAttacker) {
        const int32_t x = frame.GetLeft() - d.stripWidth;
        return Point(x < 0 ? 0 : x, frame.GetTop());
    }
    int32_t x = frame.GetRight() + 1;
    if (x + d.stripWidth > m_viewWidth)
        x = m_viewWidth - d.stripWidth;
    return Point(x, frame.GetTop());
}

// Uses the same point as drawing, so the repaint area matches the drawn strip.
Rect CBattleView::CountArea(const CBattleDrawable& d, const Rect& frame) const
{
    const Point at = CountPoint(d, frame);
    return m_strip.Area(d.digits, at.GetX(), at.GetY(), (d.flags & CBattleDrawable::kAttacker) != 0);
}

void CBattleView::DrawSprite(CCanvas& canvas, CBattleDrawable& d)
{
    if (d.typeId != kTypeSquad) {
        d.anim.Draw(canvas);
        return;
    }
    // The remap applies to squads without the attacker flag. The previous blit hook is restored
    // after this one draw, so other drawables blit normally.
    const CustomBlitFn saved = CustomBlitHook;
    SquadSpriteShift = (d.flags & CBattleDrawable::kAttacker) ? 0 : 1;
    CustomBlitHook = BlitSquadSprite;
    d.anim.Draw(canvas);
    CustomBlitHook = saved;
    SquadSpriteShift = 0;
    // The state icon goes at the drawable's pixel position, over its sprite.
    if (d.icon) {
        const Point p = d.PixelPosition();
        canvas.DrawImage(p.GetX(), p.GetY(), *d.icon);
    }
}

// Only rows and columns 1 to 9 are visited, and CellPoint drops any cell off the grid. A mark of 2
// draws the selected picture even when the grid preference is off; the mark is read only for cells
// below g_battleCellCount.
void CBattleView::DrawCells(CCanvas& canvas)
{
    for (int32_t r = 1; r <= 9; ++r)
        for (int32_t c = 1; c <= 9; ++c) {
            const uint8_t cell = uint8_t(r * kGridSide + c);
            Point p;
            if (!CellPoint(cell, p))
                continue;
            const bool marked = g_battleCellMarks && cell < g_battleCellCount && g_battleCellMarks[cell] == 2;
            if (marked)
                canvas.DrawImage(p.GetX(), p.GetY(), m_cellSelected);
            else if (Prefs.ShowGrid)
                canvas.DrawImage(p.GetX(), p.GetY(), m_cell);
        }
}

void CBattleView::DrawSiegeField(CCanvas& canvas)
{
    const Rect& R = m_fieldRect;
    const Point origin = canvas.GetOrigin();
    Rect clip = R;
    // The clip is in absolute canvas coordinates, so the field rect is offset by the canvas
    // origin. This keeps the tiles from spilling past the field.
    clip.OffsetByPoint(origin);
    const bool pushed = canvas.PushClip(clip);
    // The field is split into nine horizontal bands. The outer four at the top and bottom step the
    // grass/masonry edge half a cell left per band, from 5 to 8 half cells in from the right. The
    // middle band uses 9 and also absorbs the remainder of the division.
    const int32_t b = R.Height() / 9;
    const int32_t g = m_cellSize.GetX() >> 1;
    auto band = [&](int32_t top, int32_t bottom, int32_t x) {
        canvas.TileImage(Rect(0, top, x, bottom), m_grass);
        canvas.TileImage(Rect(x, top, R.GetRight(), bottom), m_masonry);
    };
    int32_t x = R.GetRight() - 5 * g;
    for (int32_t i = 0; i < 4; ++i) {
        band(R.GetTop() + i * b, R.GetTop() + (i + 1) * b - 1, x);
        band(R.GetBottom() - (i + 1) * b + 1, R.GetBottom() - i * b, x);
        x -= g;
    }
    band(R.GetTop() + 4 * b, R.GetBottom() - 4 * b, R.GetRight() - 9 * g);
    if (m_moat)
        canvas.DrawImage(m_moatPoint.GetX(), m_moatPoint.GetY(), m_moatImage);
    if (pushed)
        canvas.PopClip();
}

// A plain marker draws picture 0 first, and then its kind's picture goes over it. A kind out of
// range draws only the plain picture.
void CBattleView::DrawMarkers(CCanvas& canvas)
{
    for (const Marker& m : m_markers) {
        if (!m.point.IsSet())
            continue;
        if (m.plain)
            canvas.DrawImage(m.point.GetX(), m.point.GetY(), m_markerImages[0]);
        if (m.kind < uint32_t(kMarkerKinds))
            canvas.DrawImage(m.point.GetX(), m.point.GetY(), m_markerImages[m.kind]);
    }
}

// ---- Caption ----

void CBattleView::LayoutCaption()
{
    // The old area is reported first so the previous caption gets erased. The rectangle is then
    // reset to one whose bottom lies above its top, which DrawCaption skips.
    if (m_captionRect.IsSet())
        Report(m_captionRect);
    m_captionRect.Set(0, 0, -1, -1);
    if (m_caption.IsEmpty() || FontList.IsEmpty() || !m_complete)
        return;
    const FontData& font = SelectFont(0);
    const int32_t tw = TextWidth(m_caption, font);
    const int32_t th = TextHeight(m_caption, font);
    int32_t left = 0, top = 0, rightMargin = 0, bottomMargin = 0, totalW = 0, totalH = 0;
    // Across the pieces present, this keeps the largest StoredY as the top inset, the largest
    // bottom margin and the greatest height.
    auto vertical = [&](const ImageHeader& h) {
        if (h.StoredY() > top)
            top = h.StoredY();
        const int32_t below = h.Height() - h.StoredY() - h.StoredHeight();
        if (below > bottomMargin)
            bottomMargin = below;
        if (h.Height() > totalH)
            totalH = h.Height();
    };
    if (!m_titleCentre.IsEmpty()) {
        vertical(*m_titleCentre.header);
        totalW += tw;
    }
    if (!m_titleLeft.IsEmpty()) {
        const ImageHeader& h = *m_titleLeft.header;
        if (h.StoredX() > left)
            left = h.StoredX();
        vertical(h);
        totalW += h.Width();
    }
    if (!m_titleRight.IsEmpty()) {
        const ImageHeader& h = *m_titleRight.header;
        const int32_t right = h.Width() - h.StoredX() - h.StoredWidth();
        if (right > rightMargin)
            rightMargin = right;
        vertical(h);
        totalW += h.Width();
    }
    // With no caption pictures, the box is just the text's own size.
    if (totalW == 0)
        totalW = tw;
    if (totalH == 0)
        totalH = th;
    const Rect box(left, top, totalW - rightMargin, totalH - bottomMargin);
    // The whole caption is centred across the field: a field 480 wide and a total width of 140
    // give o = 170, so the rectangle spans x 170 to 309.
    const int32_t o = (m_fieldRect.Width() - totalW) / 2;
    m_captionText.Set(left + (box.Width() - tw) / 2 + o, top + (box.Height() - th) / 2);
    m_captionRect.Set(o, 0, o + totalW - 1, totalH - 1);
    Report(m_captionRect);
}

void CBattleView::DrawCaption(CCanvas& canvas)
{
    if (!m_captionRect.IsSet() || m_captionRect.Height() <= 0 || FontList.IsEmpty())
        return;
    Rect r = m_captionRect;
    if (!m_titleLeft.IsEmpty()) {
        canvas.DrawImage(r.GetLeft(), r.GetTop(), m_titleLeft);
        r.SetLeft(r.GetLeft() + Width(m_titleLeft));
    }
    if (!m_titleRight.IsEmpty()) {
        // The right cap ends on the rectangle's last column: for 170 to 309 and a 20-pixel cap,
        // r's right becomes 289 and the cap is drawn from 290.
        r.SetRight(r.GetRight() - Width(m_titleRight));
        canvas.DrawImage(r.GetRight() + 1, r.GetTop(), m_titleRight);
    }
    // The centre picture is tiled over what remains between the caps, behind the text.
    if (!m_titleCentre.IsEmpty())
        canvas.TileImage(r, m_titleCentre);
    canvas.DrawText(m_captionText.GetX(), m_captionText.GetY(), m_caption, 15, 0, true, SelectFont(0));
}

// ---- Repaint areas ----

void CBattleView::Report(const Rect& r)
{
    // Unset rectangles are dropped here, so callers can pass an empty area without checking it.
    if (r.IsSet())
        InvokeDelegate(RepaintDelegate, r);
}

void CBattleView::ReportPointer()
{
    if (m_pointerShown)
        Report(Inclusive(m_pointer.GetScreenRect()));
}

// This is the union of the same pictures DrawMarkers draws, so the repaint covers exactly what was
// drawn.
Rect CBattleView::MarkerArea(const Marker& m) const
{
    Rect r = UnsetRect;
    if (m.plain)
        r = BattleImageRect(m_markerImages[0], m.point);
    if (m.kind < uint32_t(kMarkerKinds))
        r.Union(BattleImageRect(m_markerImages[m.kind], m.point));
    return r;
}

void CBattleView::ReportMarkers()
{
    if (!m_hasMarkers)
        return;
    for (const Marker& m : m_markers)
        Report(MarkerArea(m));
}

// A frame that is invisible, null or unset reports nothing. The frame is made inclusive before the
// strip and icon areas are added to it.
void CBattleView::InvalidateDrawable(CBattleDrawable* d, const Rect& frame)
{
    if (!d || !frame.IsSet() || !d->IsVisible())
        return;
    Rect r = Inclusive(frame);
    // The strip's own pixels: it hangs below a frame shorter than itself, and at the view's
    // edges it is pushed in over the frame.
    if (d->typeId == kTypeSquad && !d->digits.IsEmpty() && Prefs.ShowNumbers)
        r.Union(CountArea(*d, r));
    r.Union(IconArea(*d));
    Report(r);
}
