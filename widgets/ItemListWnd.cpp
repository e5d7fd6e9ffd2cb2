/*
 * A popup list that keeps its items in a doubly linked list of nodes which the window allocates
 * and frees, while the items stay separate objects. AddItem and RemoveItem keep each item's node
 * and owner pointers in step with the list. PopupAt lays out, positions, shows and goes modal. Pen
 * events move the current node and finally call the chosen item's OnSelect. m_current is either
 * null or a node in the list, because RemoveItem clears it.
 */
#include "widgets/ItemListWnd.h"

#include <algorithm>
#include <new>

#include "core/Canvas.h"
#include "ui/WindowMgr.h"

CPopupItem::CPopupItem(CItemListWnd* owner)
{
    // If AddItem cannot allocate a node, the item keeps no owner, and its destructor then touches
    // no list.
    if (owner)
        owner->AddItem(this);
}

CPopupItem::~CPopupItem()
{
    if (m_owner)
        m_owner->RemoveItem(this);
    ReleaseDelegate(selectDelegate);
}

void CPopupItem::OnSelect() { InvokeDelegate(selectDelegate); }

CItemListWnd::CItemListWnd() : CWindow(nullptr, UnsetRect, CString(), false) { SetFlag(kRaiseOnClick, true); }

CItemListWnd::~CItemListWnd()
{
    // The list leaves the modal stack before the items go, so no pen event reaches a
    // half-destroyed list.
    CWindowMgr::RemoveModal(this);
    Teardown();
    // Each item's destructor unlinks its own node, so the head is always a live node.
    while (m_first)
        delete m_first->item;
}

void* CItemListWnd::GetInterface(int id)
{
    if (id == kIdWindow)
        return static_cast<CWindow*>(this);
    if (id == kIdCanvasHolder)
        return static_cast<CCanvasHolder*>(this);
    return nullptr;
}

bool CItemListWnd::AddItem(CPopupItem* item)
{
    auto* node = new (std::nothrow) ItemListNode;
    if (!node)
        return false;
    node->item = item;
    if (!m_first) {
        m_first = node;
    } else {
        ItemListNode* last = m_first;
        while (last->next)
            last = last->next;
        last->next = node;
        node->prev = last;
    }
    item->m_node = node;
    item->m_owner = this;
    return true;
}

void CItemListWnd::RemoveItem(CPopupItem* item)
{
    ItemListNode* node = item->m_node;
    // An item that is not in this list is left alone.
    if (!node || item->m_owner != this)
        return;
    if (node->prev)
        node->prev->next = node->next;
    else
        m_first = node->next;
    if (node->next)
        node->next->prev = node->prev;
    // Clearing the current node keeps it from pointing at freed memory.
    if (m_current == node)
        m_current = nullptr;
    delete node;
    item->m_node = nullptr;
    item->m_owner = nullptr;
}

void CItemListWnd::Layout()
{
    int32_t width = 0, total = 0;
    for (ItemListNode* n = m_first; n; n = n->next) {
        width = std::max(width, n->item->GetWidth());
        total += std::max(n->item->GetHeight(), 0); // an item without a height takes no room
    }
    m_itemWidth = int16_t(width);
    m_totalHeight = int16_t(total);
    const Rect m = GetMargins();
    int32_t y = m.GetTop();
    for (ItemListNode* n = m_first; n; n = n->next) {
        const int32_t h = std::max(n->item->GetHeight(), 0);
        // Rects are inclusive, hence the -1. Example: margins of 2 on every side and items 10 and
        // 12 high, 40 wide: rects (2,2)-(41,11) and (2,12)-(41,23), and a window 44 by 26.
        n->item->m_rect = Rect(m.GetLeft(), y, m.GetLeft() + width - 1, y + h - 1);
        y += h;
    }
    SetRect(Rect(0, 0, width + m.GetLeft() + m.GetRight(), total + m.GetTop() + m.GetBottom()), true);
}

void CItemListWnd::PlaceNear(Point p)
{
    const Rect& own = GetWindowRect();
    CWindow* screen = CWindowMgr::GetScreenWnd();
    if (!own.IsSet() || !screen)
        return;
    const Rect& s = screen->GetWindowRect();
    const int32_t w = own.Width(), h = own.Height();
    // A span stays after the point if it ends before hi. Otherwise it ends at the point if it then
    // starts after lo, and otherwise it goes to 0. Example: screen 0..319, width 100, point 250:
    // 350 fails, 150 > 0, so left is 151 and the right edge is 250.
    auto place = [](int32_t at, int32_t size, int32_t lo, int32_t hi) {
        if (at + size < hi)
            return at;
        if (at - size > lo)
            return at - size + 1;
        return 0;
    };
    const int32_t left = place(p.GetX(), w, s.GetLeft(), s.GetRight());
    const int32_t top = place(p.GetY(), h, s.GetTop(), s.GetBottom());
    SetRect(Rect(left, top, left + w - 1, top + h - 1), true);
}

void CItemListWnd::PopupAt(Point p)
{
    // Layout comes first because PlaceNear takes the size from the window rect that Layout sets.
    Layout();
    PlaceNear(p);
    Show(true, true);
    CWindowMgr::PushModal(this);
}

ItemListNode* CItemListWnd::HitTestItems(Point p) const
{
    for (ItemListNode* n = m_first; n; n = n->next)
        if (n->item->IsEnabled() && n->item->m_rect.IsSet() && n->item->m_rect.ContainsPoint(p))
            return n;
    return nullptr;
}

void CItemListWnd::Close()
{
    Show(false, false);
    CWindowMgr::RemoveModal(this);
}

void CItemListWnd::OnPenDown(Point p)
{
    if (ItemListNode* hit = HitTestItems(p))
        SetCurrent(hit, true);
    else
        Close();
}

void CItemListWnd::OnPenMove(Point p) { SetCurrent(HitTestItems(p), true); }

void CItemListWnd::OnPenUp(Point)
{
    if (!m_current)
        return;
    CPopupItem* chosen = m_current->item;
    // The item is taken before the current node is cleared; its highlight is dropped before the
    // list hides.
    SetCurrent(nullptr, true);
    Close();
    chosen->OnSelect(); // last: the choice may delete the list
}

void CItemListWnd::SetCurrent(ItemListNode* node, bool redraw)
{
    // Setting the same node again does nothing, so pen moves within one item cause no repaint.
    if (node == m_current)
        return;
    if (m_current)
        SetHighlighted(m_current->item, false, redraw);
    m_current = node;
    if (node)
        SetHighlighted(node->item, true, redraw);
}

void CItemListWnd::SetEnabled(CPopupItem* item, bool on, bool redraw)
{
    const uint8_t v = on ? 1 : 0;
    // An unchanged state returns early with no invalidation.
    if (item->m_enabled == v)
        return;
    item->m_enabled = v;
    if (redraw)
        Invalidate(item->m_rect, true);
}

void CItemListWnd::SetHighlighted(CPopupItem* item, bool on, bool redraw)
{
    const uint8_t v = on ? 1 : 0;
    if (item->m_highlighted == v)
        return;
    item->m_highlighted = v;
    if (redraw)
        Invalidate(item->m_rect, true);
}

Rect CItemListWnd::GetCurrentRect() const { return m_current ? m_current->item->m_rect : UnsetRect; }

void CItemListWnd::OnLayout()
{
    CWindow::OnLayout();
    if (GetWindowRect().IsSet())
        Attach(GetWindowRect());
}

void CItemListWnd::Paint(const Rect& clip)
{
    CCanvas& canvas = GetCanvas();
    if (!canvas.PushClip(clip))
        return;
    PaintBackground(clip);
    for (ItemListNode* n = m_first; n; n = n->next) {
        Rect part = n->item->m_rect;
        part.Intersect(clip);
        if (!part.IsSet())
            continue;
        // Example: item (2,12)-(41,23) and clip (0,15)-(100,100) give (2,15)-(41,23), which
        // becomes (0,3)-(39,11) in item coordinates.
        part.Offset(-n->item->m_rect.GetLeft(), -n->item->m_rect.GetTop());
        n->item->Draw(part);
    }
    canvas.PopClip();
}
