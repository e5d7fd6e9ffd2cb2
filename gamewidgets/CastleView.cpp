/*
 * Shows a castle as a row, or two rows, of pictures: type caption, condition percentage,
 * catapults, fortified walls, then market, bank and the two mines. With no castle set, only a rich
 * text is drawn. Walk is the one layout pass: Draw, GetDrawnRects, MeasureSize and HitHint all go
 * through it, so what is drawn, measured and hit always agrees. SetCastle takes the castle's
 * counts and flags at call time, and Load reads the no-castle text, the two-rows flag and the
 * alignment from the UI reader.
 */
#include "gamewidgets/CastleView.h"

#include <algorithm>
#include <new>

#include "core/Canvas.h"
#include "core/FontList.h"
#include "core/PathMgr.h"
#include "ui/UIMgr.h"
#include "ui/UIReader.h"
#include "widgets/IconItem.h"
#include "widgets/RichTextView.h"
#include "widgets/standard/HintMgr.h"
#include "world/Castle.h"

namespace {

const char* const kCatapultNames[CCastleView::kCatapultPictures] = {"CastleCatap1", "CastleCatap2", "CastleCatap3",
                                                                    "CastleCatap4"};
// m_buildings is indexed by the view's picture constants (kFortWalls, kMarket and so on), so the
// names must keep the order of those indices.
const char* const kBuildingNames[CCastleView::kBuildingPictures] = {
    "CastleFWall",  "CastleMarket", "CastleTavern", "CastleBank",  "CastleGuard1",
    "CastleGuard2", "CastleGuard3", "CastleGuard4", "CaslMtlMine", "CaslStnMine"};

// The drawn buildings after the walls, with their flags and hint keys.
struct Shown {
    int32_t picture;
    uint8_t flag;
    const char* key;
};
// Drawing order after the walls, left to right; an entry shows only when the castle's building
// bits hold its flag and its picture exists.
constexpr Shown kRowBuildings[] = {{CCastleView::kMarket, CCastle::kHasMarket, "DescMarket"},
                                   {CCastleView::kBank, CCastle::kHasBank, "DescBank"},
                                   {CCastleView::kMetalMine, CCastle::kHasMetalMine, "DescMetlMine"},
                                   {CCastleView::kStoneMine, CCastle::kHasStoneMine, "DescStonMine"}};

// Returns null only when allocation fails; an image that does not load still returns an item, just
// not fitted to a size.
CImageItem* IconPicture(const char* name)
{
    auto* item = new (std::nothrow) CImageItem(CString(), Coord::kUnset, Coord::kUnset);
    if (item && item->SetImage(PathTable[kPathImagesIcons] + name, false))
        item->FitAreaToSize();
    return item;
}

int32_t SpaceAdvance() { return SelectFont(0).GetGlyph(' ').Advance(); }

} // namespace

// HorzFactor is in sixteenths: an advance of 8 with factor 24 gives 8*24>>4 = 12. HalfSpace halves
// before scaling, so an odd advance of 7 gives (3*24)>>4 = 4, not half of 10.
int32_t CCastleView::SpaceWidth() { return (SpaceAdvance() * int32_t(CUIMgr::HorzFactor)) >> 4; }

int32_t CCastleView::HalfSpace() { return ((SpaceAdvance() >> 1) * int32_t(CUIMgr::HorzFactor)) >> 4; }

CCastleView::CCastleView(CWindow* parent, const CString& path, bool load)
    : CLayoutItem(Coord::kUnset, Coord::kUnset, kStart, kStart, Coord::kUnset, Coord::kUnset),
      CWindow(parent, UnsetRect, CString(), false), CLoadablePart(0, path, false),
      m_caption(CString(), Coord::kUnset, Coord::kUnset),
      m_percent(CString(), Coord::kUnset, Coord::kUnset, 8, 0, true, 0)
{
    SetFlag(kTransparent, true);
    m_noCastle = new (std::nothrow) CRichTextView(this, CString(), false);
    if (m_caption.SetImage(PathTable[kPathImagesIcons] + "CastleOps", false))
        m_caption.FitAreaToSize();
    m_percent.SetAlign(kStart, kCentre);
    // A negative Append means the array did not grow; the item is deleted then, and later code
    // checks array sizes, so fewer pictures are tolerated.
    for (const char* name : kCatapultNames)
        if (CImageItem* item = IconPicture(name); item && m_catapults.Append(item) < 0)
            delete item;
    for (const char* name : kBuildingNames)
        if (CImageItem* item = IconPicture(name); item && m_buildings.Append(item) < 0)
            delete item;
    if (load)
        CCastleView::Load(false);
    // Hints show at the pen position rather than at a fixed place.
    if (CHintPart* hint = GetHintPart())
        hint->Mode = CHintText::kAtPen;
}

CCastleView::~CCastleView()
{
    // Teardown runs before the pictures are freed. The view owns every picture item, and the
    // arrays are emptied afterwards so no deleted pointer stays in them.
    Teardown();
    // The window tree deletes the no-castle text; outside a tree (no window manager) the view does.
    if (m_noCastle && m_noCastle->GetParent() != this)
        delete m_noCastle;
    m_noCastle = nullptr;
    for (CImageItem* item : m_catapults)
        delete item;
    for (CImageItem* item : m_buildings)
        delete item;
    m_catapults.SetSize(0);
    m_buildings.SetSize(0);
}

// Maps each interface id to the matching base subobject; window and interface ids share CWindow,
// loadable and named ids share CLoadablePart, and unknown ids give null.
void* CCastleView::GetInterface(int id)
{
    switch (id) {
    case kInterfaceId:
    case kIdWindow: return static_cast<CWindow*>(this);
    case kIdLayoutItem: return static_cast<CLayoutItem*>(this);
    case kIdLoadablePart:
    case kIdNamedPart: return static_cast<CLoadablePart*>(this);
    case kIdCanvasHolder: return static_cast<CCanvasHolder*>(this);
    default: return nullptr;
    }
}

bool CCastleView::Load(bool reload)
{
    // Notification stays off during the load and is restored on every return, including a failed
    // base load.
    const bool saved = SetNotify(false);
    if (!CLoadablePart::Load(reload))
        return RestoreNotify(saved);
    // Reads the text, the two-rows flag, then horizontal and vertical alignment in that order;
    // only the low four bits of each alignment are used.
    const CString text = CUIMgr::Translate(CUIMgr::ReadString());
    m_twoRows = CUIMgr::ReadBool();
    const int h = CUIMgr::ReadHAlign() & 0x0F;
    const int v = CUIMgr::ReadVAlign() & 0x0F;
    SetAlign(h, v);
    // Only the first load sets up the no-castle text. A reload updates the view's alignment and
    // m_twoRows but leaves that text as it was.
    if (!reload && m_noCastle) {
        m_noCastle->SetAlign(h, v, false);
        const Rect& c = GetClientRect();
        if (c.IsSet())
            m_noCastle->SetRect(Rect(0, 0, c.Width() - 1, c.Height() - 1), false);
        m_noCastle->SetText(text, false);
    }
    return FinishLoad(saved);
}

void CCastleView::OnLoaded()
{
    CHintMgr::Attach(this);
    CLoadablePart::OnLoaded();
}

// Only what SetCastle set, also while the game is being left: a state read from elsewhere when
// painting turns without a repaint, and the screen shown while leaving must stay whole.
bool CCastleView::ShowsCastle() const { return m_castle != nullptr; }

void CCastleView::SetCastle(const CCastle* castle)
{
    m_castle = castle;
    // What the row shows is taken now: read when painting, a castle that gained a picture would
    // show it only where something else repaints.
    m_shownCatapults = castle ? castle->catapults : 0;
    m_shownWalls = castle ? castle->fortifiedWalls : 0;
    m_shownBuildings = castle ? castle->buildings : 0;
    if (castle) {
        // Four picture names from the capital and moat flags.
        const char* name = castle->capital ? (castle->moat ? "CapitalMoat" : "Capital")
                                           : (castle->moat ? "CastleMoat" : "Castle");
        if (m_caption.SetImage(PathTable[kPathImagesIcons] + name, false))
            m_caption.FitAreaToSize();
        CString text;
        // Leading space plus percent sign: a condition of 75 shows " 75%".
        text.Format(" %ld%%", long(castle->condition));
        m_percent.SetText(text, true);
        m_percent.FitAreaToSize();
        // Kept as tall as the view (its first row with two), so that the percentage stays centred
        // between layouts.
        StretchPercentage();
    }
    // Repaints in every case, including when the castle is cleared to null.
    Invalidate(UnsetRect, true);
}

void CCastleView::SetNoCastleText(const CString& text)
{
    if (m_noCastle)
        m_noCastle->SetText(text, true);
    // MeasureSize does nothing without a castle, so the size changes only while a castle is shown.
    MeasureSize();
}

void CCastleView::StretchPercentage()
{
    const Rect& c = GetClientRect();
    // With two rows the percentage stays beside the caption, out of the buildings' row.
    if (c.IsSet() && m_percent.HasAreaWidth())
        m_percent.SetArea(m_percent.GetAreaWidth(), m_twoRows ? std::min(c.Height(), RowHeight()) : c.Height());
    m_percent.Align();
}

int32_t CCastleView::RowHeight() const
{
    // The walls picture's height plus 3, or just 3 when that picture is missing.
    const CImageItem* walls = m_buildings.GetSize() > kFortWalls ? m_buildings[kFortWalls] : nullptr;
    return (walls ? HeightOr0(*walls) : 0) + 3;
}

CImageItem* CCastleView::CatapultPicture()
{
    if (!m_castle || m_shownCatapults == 0 || m_catapults.GetSize() == 0)
        return nullptr;
    // Rules may allow more catapults than there are pictures: the last stands for them.
    const int32_t i = std::min<int32_t>(m_shownCatapults, m_catapults.GetSize()) - 1;
    return m_catapults[i];
}

template <class F>
void CCastleView::Walk(F&& f)
{
    // Each picture is passed its start x, row y and next = x + advance, then x moves on by the
    // advance, so zones tile the row with no gaps.
    int32_t x = 0, y = 0;
    const auto put = [&](CLayoutItem& item, int32_t advance, const char* key) {
        f(RowPicture{&item, x, y, x + advance, key});
        x += advance;
    };
    put(m_caption, AreaWidthOr0(m_caption) + HalfSpace(), "HintCaslType");
    put(m_percent, SpaceWidth() + WidthOr0(m_percent), "HintCaslStatus");
    // Pictures advance by their own width: the room between two is in the pictures.
    if (CImageItem* catapult = CatapultPicture())
        put(*catapult, AreaWidthOr0(*catapult), "DescCatapult");
    if (m_shownWalls && m_buildings.GetSize() > kFortWalls)
        put(*m_buildings[kFortWalls], AreaWidthOr0(*m_buildings[kFortWalls]), "DescWalls");
    // The buildings after the walls start a second row at x 0, one RowHeight down.
    if (m_twoRows) {
        x = 0;
        y = RowHeight();
    }
    for (const Shown& s : kRowBuildings)
        if ((m_shownBuildings & s.flag) && s.picture < m_buildings.GetSize())
            put(*m_buildings[s.picture], AreaWidthOr0(*m_buildings[s.picture]), s.key);
}

void CCastleView::Draw(CCanvas& canvas, int32_t x, int32_t y)
{
    if (!ShowsCastle()) {
        if (m_noCastle)
            m_noCastle->DrawPage(canvas, x, y);
        return;
    }
    Walk([&](const RowPicture& p) { p.item->Draw(canvas, x + p.x, y + p.y); });
}

void CCastleView::GetDrawnRects(CGrowArray<Rect>& out)
{
    out.SetSize(0);
    if (!ShowsCastle())
        return;
    const Rect& c = GetClientRect();
    // Rects are offset by the client rect's corner, and pictures whose drawn rect is unset are
    // left out.
    const int32_t left = c.IsSet() ? c.GetLeft() : 0, top = c.IsSet() ? c.GetTop() : 0;
    Walk([&](const RowPicture& p) {
        const Rect r = DrawnRectAt(*p.item, left + p.x, top + p.y);
        if (r.IsSet())
            out.Append(r);
    });
}

void CCastleView::MeasureSize()
{
    if (!m_castle)
        return;
    int32_t width = 0, height = 0;
    // Width is the furthest next, so it includes the last picture's trailing room; height is the
    // lowest picture bottom.
    Walk([&](const RowPicture& p) {
        width = std::max(width, p.next);
        height = std::max(height, p.y + HeightOr0(*p.item));
    });
    SetSize(width, height);
}

void CCastleView::HitHint(Point& p)
{
    if (!ShowsCastle()) {
        SetHintKey("HintCaslNone");
        const Rect& w = GetWindowRect();
        // Without a castle the hint anchors at the window's centre.
        p = w.IsSet() ? Point(w.Width() / 2, w.Height() / 2) : Point(0, 0);
        return;
    }
    const int32_t row = RowHeight();
    const char* key = nullptr;
    Point anchor;
    // A picture's zone runs from where it starts to where the next picture would, a row high; the
    // first holding the point (edges excluded) wins.
    Walk([&](const RowPicture& z) {
        const int32_t bottom = z.y + row;
        // Comparisons are strict, so a point exactly on a zone edge falls to the fallback. For a
        // zone 40 to 70 with row 23, the point (50, 10) matches and anchors at (55, 11).
        if (!key && p.GetX() > z.x && p.GetX() < z.next && p.GetY() > z.y && p.GetY() < bottom) {
            key = z.key;
            anchor = Point(z.x + (z.next - z.x) / 2, z.y + (bottom - z.y) / 2);
        }
    });
    if (!key) {
        // Fallback is the caption, anchored at its centre.
        key = "HintCaslType";
        anchor = Point(AreaWidthOr0(m_caption) / 2, row / 2);
    }
    SetHintKey(key);
    p = anchor;
}

void CCastleView::SetHintKey(const char* key)
{
    CHintPart* hint = GetHintPart();
    // With no hint part, the hint text is left unchanged.
    if (!hint)
        return;
    hint->Text = CUIMgr::Translate(key);
    hint->OnChanged();
}

void CCastleView::Paint(const Rect& dirty)
{
    CCanvas& canvas = GetCanvas();
    // If the clip cannot be pushed, nothing is drawn and nothing is popped.
    if (!canvas.PushClip(dirty))
        return;
    const Rect& c = GetClientRect();
    Draw(canvas, c.IsSet() ? c.GetLeft() : 0, c.IsSet() ? c.GetTop() : 0);
    canvas.PopClip();
}

void CCastleView::OnLayout()
{
    // The base layout runs first so the window and client rects read below are current.
    CWindow::OnLayout();
    const Rect& r = GetWindowRect();
    if (r.IsSet())
        Attach(r);
    const Rect& c = GetClientRect();
    // The no-castle text follows the view's size.
    if (c.IsSet() && m_noCastle)
        m_noCastle->SetRect(Rect(0, 0, c.Width() - 1, c.Height() - 1), false);
    MeasureSize();
    StretchPercentage();
}

void CCastleView::OnPenDown(Point p)
{
    // The pen point is replaced by the hint zone's centre before the base handler sees it.
    Point anchor = p;
    HitHint(anchor);
    CWindow::OnPenDown(anchor);
}

void CCastleView::OnChanged() { Invalidate(UnsetRect, true); }
