/*
 * Shows an army as rows of squad icons with their counts, a caption when it holds none, and
 * answers taps with a hint or a full unit description. SetArmy fills two parallel arrays, the icon
 * items and their unit types; Layout picks fonts, breaks the items into rows of cells and aligns
 * the block. Walk repeats Layout's row breaking, so drawing, the drawn rectangles and hit testing
 * find each cell where Layout put it. Every change of items, flags or caption calls Layout, whose
 * row offsets and pitch Walk needs.
 */
#include "gamewidgets/SquadStrip.h"

#include <new>

#include "core/Core.h"
#include "gamewidgets/RecordFill.h"
#include "gamewidgets/SquadDescrWnd.h"
#include "ui/HintPart.h"
#include "ui/UIMgr.h"
#include "ui/UIReader.h"
#include "widgets/IconItem.h"
#include "widgets/RichTextView.h"
#include "world/Army.h"
#include "world/Squad.h"
#include "world/UnitType.h"


CSquadStrip::CSquadStrip(CWindow* parent, const CString& path, bool loadNow)
    : CWindow(parent, UnsetRect, CString(), false),
      CLayoutItem(Coord::kUnset, Coord::kUnset, kCentre, kCentre, Coord::kUnset, Coord::kUnset),
      CLoadablePart(0, path, false)
{
    // It draws no background: its repaints start at the parent's, or new counts land on old.
    SetFlag(kTransparent, true);
    // The caption is drawn by the strip itself; its view only lays the text out.
    m_caption = new (std::nothrow) CRichTextView(this, CString(), false);
    // Load writes the caption text into the view, so the view must exist first.
    if (loadNow)
        Load(false);
    // The node's hint is kept so a tap outside the items can restore it after a squad name
    // replaced it; hints appear at the pen.
    if (CHintPart* hint = GetHintPart()) {
        m_ownHint = hint->Text;
        hint->Mode = CHintText::kAtPen;
    }
}

CSquadStrip::~CSquadStrip()
{
    Teardown();
    Clear(false);
}

void* CSquadStrip::GetInterface(int id)
{
    switch (id) {
    // Only these ids are answered; any other gives null without asking a base class.
    case kInterfaceId:
    case kIdWindow: return static_cast<CWindow*>(this);
    case kIdLayoutItem: return static_cast<CLayoutItem*>(this);
    case kIdLoadablePart: return static_cast<CLoadablePart*>(this);
    case kIdNamedPart: return static_cast<CNamedPart*>(this);
    case kIdCanvasHolder: return static_cast<CCanvasHolder*>(this);
    default: return nullptr;
    }
}

bool CSquadStrip::Load(bool reload)
{
    const bool saved = SetNotify(false);
    if (!CLoadablePart::Load(reload))
        return RestoreNotify(saved);
    const CString caption = UIReader.NextText();
    const int h = CUIMgr::ReadHAlign();
    const int v = CUIMgr::ReadVAlign();
    SetAlign(h, v);
    // A reload keeps the caption set since, for example by SetCaption; the text is still read to
    // keep the reader in step.
    if (!reload && m_caption)
        m_caption->SetText(caption, false);
    // Read signed and scaled by HorzFactor / 16: 40 with a factor of 24 gives 60.
    m_cellWidth = int32_t(int16_t(UIReader.NextValue())) * CUIMgr::HorzFactor / 16;
    flags = CUIMgr::ReadBool() ? uint8_t(flags | kCompact) : uint8_t(flags & ~kCompact);
    Layout();
    return FinishLoad(saved);
}

void CSquadStrip::OnLayout()
{
    CWindow::OnLayout();
    // The layout item follows the window's rectangle and takes the client size as its area before
    // the items are laid out.
    Attach(GetWindowRect());
    const Rect& client = GetClientRect();
    if (client.IsSet())
        SetArea(client.Width(), client.Height());
    Layout();
}

void CSquadStrip::SetArmy(const CArmy* army, bool faceLeft, bool redraw, bool all, bool sort)
{
    Clear(false);
    for (int32_t i = 0; army && i < army->GetCount(); ++i) {
        CSquad* squad = army->GetAt(i);
        if (!squad)
            continue;
        // A squad shows when all are asked for, when it has units or, outside the compact mode,
        // when it has only recruits.
        const bool shown = all || squad->count > 0 || (!(flags & kCompact) && squad->recruits > 0);
        if (!shown)
            continue;
        auto* element = new (std::nothrow) CIconItem;
        if (!element)
            break;
        SetSquad(*element, squad, faceLeft);
        element->SetDisplayFlags((flags & kFirstDisplayFlag) != 0, SecondLineShown());
        if (m_elements.Append(element) < 0) {
            delete element;
            break;
        }
        // m_elements and m_types stay index for index: if the type cannot be added, the element
        // just added is taken off and deleted.
        if (m_types.Append(squad->GetUnitType()) < 0) {
            m_elements.SetSize(m_elements.GetSize() - 1);
            delete element;
            break;
        }
    }
    // Sorts by force coefficient, lowest first, a null type counting as 0, swapping both arrays
    // together. Example: 3, 1, 2 becomes 1, 3, 2 at q = 1 and 1, 2, 3 at q = 2.
    if (sort) {
        auto coefficient = [this](int32_t i) {
            return m_types[i] ? m_types[i]->GetForceCoefficient() : 0;
        };
        for (int32_t q = 0; q < m_types.GetSize(); ++q)
            for (int32_t r = 0; r <= q; ++r)
                if (coefficient(r) > coefficient(q)) {
                    const CUnitType* t = m_types[r];
                    m_types[r] = m_types[q];
                    m_types[q] = t;
                    CIconItem* e = m_elements[r];
                    m_elements[r] = m_elements[q];
                    m_elements[q] = e;
                }
    }
    Layout();
    if (redraw)
        Invalidate(UnsetRect, true);
}

void CSquadStrip::Clear(bool redraw)
{
    for (int32_t i = 0; i < m_elements.GetSize(); ++i)
        delete m_elements[i];
    m_elements.SetSize(0);
    m_types.SetSize(0);
    // While the strip is being destroyed only the items are freed, with no layout or repaint.
    if (IsDestroying())
        return;
    Layout();
    if (redraw)
        Invalidate(UnsetRect, true);
}

void CSquadStrip::SetDisplayFlags(bool first, bool second, bool redraw)
{
    flags = uint8_t((flags & ~(kFirstDisplayFlag | kSecondDisplayFlag)) | (first ? kFirstDisplayFlag : 0) |
                    (second ? kSecondDisplayFlag : 0));
    for (int32_t i = 0; i < m_elements.GetSize(); ++i)
        m_elements[i]->SetDisplayFlags(first, SecondLineShown());
    Layout();
    if (redraw)
        Invalidate(UnsetRect, true);
}

void CSquadStrip::SetCaption(const CString& text)
{
    if (m_caption)
        m_caption->SetText(text, false);
    Layout();
}

int32_t CSquadStrip::CellWidthOf(int32_t i) const
{
    // An item as wide as the cell keeps a gap after it: the pictures fill their boxes, so the
    // next squad's picture would touch its numbers.
    const int32_t w = WidthOr0(*m_elements[i]) + m_elements[i]->GetGap();
    // With a cell width of 60, an item 58 wide with a gap of 4 takes 62; one 40 wide takes 60.
    return w > m_cellWidth ? w : m_cellWidth;
}

template <class F>
void CSquadStrip::Walk(F&& f) const
{
    const Rect& client = GetClientRect();
    if (!client.IsSet() || m_elements.GetSize() == 0 || m_rowOffsets.GetSize() == 0)
        return;
    const int32_t width = client.Width();
    // The block's position comes from the layout item's alignment; an unset one counts as the
    // top-left.
    const Point block = GetPosition().IsSet() ? GetPosition() : Point(0, 0);
    int32_t row = 0, e = 0;
    for (int32_t i = 0; i < m_elements.GetSize(); ++i) {
        const int32_t cell = CellWidthOf(i);
        // The break rule is Layout's, so cells land in the rows it measured; the row check keeps
        // the index inside m_rowOffsets.
        if (e > 0 && e + cell > width && row + 1 < m_rowOffsets.GetSize()) {
            ++row;
            e = 0;
        }
        const int32_t x = client.GetLeft() + block.GetX() + m_rowOffsets[row] + e;
        const int32_t y = client.GetTop() + block.GetY() + row * m_pitch;
        // Cells are in window coordinates and m_pitch tall, whatever the item's own height.
        f(i, Rect(x, y, x + cell - 1, y + m_pitch - 1));
        e += cell;
    }
}

void CSquadStrip::Layout()
{
    const Rect& client = GetClientRect();
    if (m_caption && client.IsSet()) {
        // The caption takes the low and high four bits unsigned, while the items below take them
        // sign-extended.
        m_caption->SetAlign(GetAlignModes() & 15, GetAlignModes() >> 4, false);
        m_caption->SetRect(client, false);
    }
    m_rowOffsets.SetSize(0);
    m_pitch = 0;
    const int32_t n = m_elements.GetSize();
    if (n == 0 || !client.IsSet())
        return;
    const int32_t width = client.Width();

    // Measured afresh: the last layout's row height would pass for the items' own, and every
    // layout would step the rows a pixel further apart.
    for (int32_t i = 0; i < n; ++i)
        m_elements[i]->SetArea(Coord::kUnset, Coord::kUnset);

    // Fonts: the first font until an icon would crowd its cell, the second for it and all
    // before it; the smallest for icons as wide as a whole cell.
    for (int32_t i = 0; i < n; ++i) {
        m_elements[i]->SetFont(0, true);
        // Example: with a cell width of 60 the limit is 48; if the third item is 50 wide in font
        // 0, items one to three switch to font 1, and the pass leaves later items as they were.
        if (WidthOr0(*m_elements[i]) > m_cellWidth * 4 / 5) {
            for (int32_t j = 0; j <= i; ++j)
                m_elements[j]->SetFont(1, true);
            break;
        }
    }
    // Checked after the switch: an item still at least a whole cell wide takes font 2.
    for (int32_t i = 0; i < n; ++i)
        if (WidthOr0(*m_elements[i]) >= m_cellWidth)
            m_elements[i]->SetFont(2, true);

    CGrowArray<int16_t> widths;
    int32_t e = 0, widest = 0, pitch = 0;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t cell = CellWidthOf(i);
        if (e > 0 && e + cell > width) {
            widths.Append(int16_t(e));
            widest = widest > e ? widest : e;
            e = 0;
        }
        // The pitch is one more than the tallest item's height.
        const int32_t h = HeightOr0(*m_elements[i]) + 1;
        pitch = pitch > h ? pitch : h;
        e += cell;
    }
    // The last row is always added, even when it holds a single item.
    widths.Append(int16_t(e));
    widest = widest > e ? widest : e;
    m_pitch = pitch;

    // Both modes are sign-extended: align modes 0x1F give -1 horizontally and 1 vertically.
    const int hAlign = int8_t(uint8_t(GetAlignModes() << 4)) >> 4;
    const int vAlign = int8_t(GetAlignModes()) >> 4;
    for (int32_t i = 0; i < n; ++i) {
        // Each item's area becomes its cell, so it aligns its picture inside the cell.
        m_elements[i]->SetArea(CellWidthOf(i), pitch);
        m_elements[i]->SetAlign(hAlign, vAlign);
    }
    for (int32_t r = 0; r < widths.GetSize(); ++r) {
        const int32_t w = widths[r];
        // A shorter row moves by the whole difference or half of it: a widest row of 180 and a row
        // of 120 give 0, 60 or 30.
        const int16_t offset = int16_t(hAlign == kStart ? 0 : hAlign == kEnd ? widest - w : (widest - w) / 2);
        m_rowOffsets.Append(offset);
    }
    // The block is the widest row wide and pitch times the row count tall; Align then sets the
    // position Walk reads.
    SetSize(widest, pitch * widths.GetSize());
    SetArea(client.Width(), client.Height());
    Align();
}

void CSquadStrip::Paint(const Rect& dirty)
{
    CCanvas& canvas = GetCanvas();
    if (!canvas.PushClip(dirty))
        return;
    const Rect& client = GetClientRect();
    if (client.IsSet())
        DrawItems(canvas, client.GetLeft(), client.GetTop());
    canvas.PopClip();
}

void CSquadStrip::DrawItems(CCanvas& canvas, int32_t x, int32_t y)
{
    if (m_elements.GetSize() == 0) {
        // An empty strip draws only its caption, and only when it has text.
        if (m_caption && !m_caption->GetText().IsEmpty())
            m_caption->DrawPage(canvas, x, y);
        return;
    }
    const Rect& client = GetClientRect();
    // Walk gives cells in window coordinates; dx and dy move them to the x, y the caller draws at.
    const int32_t dx = x - client.GetLeft(), dy = y - client.GetTop();
    Walk([&](int32_t i, const Rect& cell) {
        CIconItem& element = *m_elements[i];
        if (flags & kCompact)
            element.DrawSingleRow(canvas, cell.GetLeft() + dx, cell.GetTop() + dy);
        else
            element.Draw(canvas, cell.GetLeft() + dx, cell.GetTop() + dy);
    });
}

void CSquadStrip::GetDrawnRects(CGrowArray<Rect>& out) const
{
    out.SetSize(0);
    Walk([&](int32_t i, const Rect& cell) {
        const Rect drawn = m_elements[i]->DrawnRect(cell.GetLeft(), cell.GetTop(), (flags & kCompact) != 0);
        if (drawn.IsSet())
            out.Append(drawn);
    });
}

int32_t CSquadStrip::ItemAt(Point& p) const
{
    int32_t found = -1;
    Point centre = p;
    Walk([&](int32_t i, const Rect& cell) {
        // The first cell containing p wins and p becomes its centre; if none contains it, p stays.
        if (found < 0 && cell.ContainsPoint(p)) {
            found = i;
            centre = Point((cell.GetLeft() + cell.GetRight()) / 2, (cell.GetTop() + cell.GetBottom()) / 2);
        }
    });
    p = centre;
    return found;
}

void CSquadStrip::SetHint(const CString& text)
{
    if (CHintPart* hint = GetHintPart()) {
        hint->Text = text;
        hint->OnChanged();
    }
}

void CSquadStrip::OnPenDown(Point p)
{
    if (m_elements.GetSize() == 0) {
        // With no items the whole strip acts as one button: the click delegate fires and the base
        // pen-down does not run.
        InvokeDelegate(clickDelegate, this, p);
        return;
    }
    const int32_t index = ItemAt(p);
    if (index < 0) {
        // A tap beside the cells restores the node's hint.
        SetHint(m_ownHint);
    } else if (flags & kDescribeOnTap) {
        SetHint(CString());
        CWindowWatch watch(this);
        Describe(m_types[index]);
        // The description ran frames: the strip may be gone.
        if (!watch.IsAlive())
            return;
    } else {
        const CUnitType* type = m_types[index];
        SetHint(type ? type->GetDisplayName() : CString());
    }
    // p is the hit cell's centre here, so the base handler and a hint at the pen use that point.
    CWindow::OnPenDown(p);
}

void CSquadStrip::Describe(const CUnitType* type)
{
    // Built without a parent on the recruit screen's description node; if it is still alive at the
    // end, this function deletes it.
    auto* window = new (std::nothrow) CSquadDescrWnd(nullptr, "/Map/MapWnd/RecruitWnd/SquadDescrWnd");
    if (!window)
        return;
    window->SetUnitType(type);
    window->Show(true, true);
    // Shown, not run modally: the frames run here until it is closed or the program quits.
    CWindowWatch alive(window);
    // Each pass runs one frame; the watch notices when the window has deleted itself.
    while (alive.IsAlive() && window->IsVisible() && !QuitFlag)
        CoreFrame();
    if (alive.IsAlive())
        delete window;
}

void CSquadStrip::OnDoubleClick(Point p)
{
    // A double tap clears the hint before the base handles it.
    SetHint(CString());
    CWindow::OnDoubleClick(p);
}
