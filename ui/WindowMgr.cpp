/*
 * The window manager keeps a fixed ring of window messages, the tree of WindowNodes behind the
 * windows, and two stacks of nodes: modal windows and key scopes. Device signals post messages
 * with no window; Post addresses them, sending pen input to the window under the point and keys
 * along the active chain, and pushes them on the ring. Pump pops each message and hands it to the
 * window's OnMessage. Paint requests are merged with queued ones and spread to visible children
 * from the bottom up; a request for an overlapped or transparent window is repainted through its
 * nearest opaque ancestor and the siblings above. Create builds the root for the screen window
 * that Attach falls back to, and Destroy deletes that window, whose detach takes the tree down
 * with it.
 */
#include "ui/WindowMgr.h"

#include <new>

#include "core/CanvasHolder.h"
#include "core/DeviceMgr.h"
#include "core/Display.h"
#include "core/Log.h"

// ---- WindowMsg ----

WindowMsg WindowMsg::Pen(CWindow* window, int32_t id, Point p)
{
    // The point's raw coordinates take values[0] and values[1]; GetPoint reads them back the same
    // way.
    WindowMsg m = Plain(window, id);
    m.SetPoint(p);
    return m;
}

WindowMsg WindowMsg::Key(CWindow* window, int16_t character)
{
    WindowMsg m = Plain(window, kMsgKey);
    // The character's bits are kept unchanged, so a negative code such as -1 is stored as 65535.
    m.values[0] = uint16_t(character);
    return m;
}

WindowMsg WindowMsg::Paint(CWindow* window, const Rect& r)
{
    WindowMsg m = Plain(window, kMsgPaint);
    // The rectangle's four raw values fill values[0] to values[3].
    m.SetRect(r);
    return m;
}

WindowMsg WindowMsg::Plain(CWindow* window, int32_t id)
{
    WindowMsg m;
    m.window = window;
    m.id = id;
    return m;
}

Point WindowMsg::GetPoint() const
{
    Point p;
    p.SetRawX(values[0]);
    p.SetRawY(values[1]);
    return p;
}

void WindowMsg::SetPoint(Point p)
{
    values[0] = p.RawX();
    values[1] = p.RawY();
}

Rect WindowMsg::GetRect() const
{
    Rect r;
    for (int i = 0; i < 4; ++i)
        r.SetRaw(i, values[i]);
    return r;
}

void WindowMsg::SetRect(const Rect& r)
{
    for (int i = 0; i < 4; ++i)
        values[i] = r.Raw(i);
}

// ---- WindowNode ----

void WindowNode::HandActiveOn()
{
    // Only the parent's active child hands on its mark, to the sibling just below it or else the
    // one just above. Example: with children A (top), B and C, and B active and leaving, C becomes
    // active.
    if (!parent || parent->activeChild != this)
        return;
    window->SetFlag(CWindow::kActive, false);
    WindowNode* next = nextSibling ? nextSibling : prevSibling;
    parent->activeChild = next;
    if (next)
        next->window->SetFlag(CWindow::kActive, true);
}

// ---- state ----

WindowMsg CWindowMgr::s_ring[kRingSize];
uint16_t CWindowMgr::s_read = 0;
uint16_t CWindowMgr::s_write = 0;
uint16_t CWindowMgr::s_lastWritten = 0;
uint16_t CWindowMgr::s_count = 0;
WindowNode* CWindowMgr::s_root = nullptr;
int32_t CWindowMgr::s_screenWidth = 0;
int32_t CWindowMgr::s_screenHeight = 0;
WindowNode* CWindowMgr::s_modal[kStackDepth] = {};
uint16_t CWindowMgr::s_modalCount = 0;
WindowNode* CWindowMgr::s_keyScopes[kStackDepth] = {};
uint16_t CWindowMgr::s_keyScopeCount = 0;
uint8_t CWindowMgr::s_paintMerging = 1;
SignalConnection CWindowMgr::s_penDown;
SignalConnection CWindowMgr::s_penUp;
SignalConnection CWindowMgr::s_penMove;
SignalConnection CWindowMgr::s_char;
uint32_t CWindowMgr::s_lost = 0;

namespace {

void PostPenDown(Point* p) { CWindowMgr::Post(WindowMsg::Pen(nullptr, kMsgPenDown, *p)); }
void PostPenUp(Point* p) { CWindowMgr::Post(WindowMsg::Pen(nullptr, kMsgPenUp, *p)); }
void PostPenMove(Point* p) { CWindowMgr::Post(WindowMsg::Pen(nullptr, kMsgPenMove, *p)); }
void PostChar(int16_t character) { CWindowMgr::Post(WindowMsg::Key(nullptr, character)); }

// Ring indices wrap from kRingSize - 1 back to 0, and PrevSlot wraps the other way.
uint16_t NextSlot(uint16_t i) { return uint16_t(i + 1 == CWindowMgr::kRingSize ? 0 : i + 1); }
uint16_t PrevSlot(uint16_t i) { return uint16_t(i == 0 ? CWindowMgr::kRingSize - 1 : i - 1); }

// The product is unsigned, so an area is never negative for the size test in QueuePaint.
uint32_t Area(const Rect& r) { return uint32_t(r.Width()) * uint32_t(r.Height()); }

// A window's canvas is a view of its parent window's canvas (the parent's interface 37).
CCanvasHolder* ParentCanvasHolderOf(CCanvasHolder* holder)
{
    // The result is null when the holder is not a window or the window has no parent.
    auto* window = static_cast<CWindow*>(holder->GetInterface(kIdWindow));
    CWindow* parent = window ? window->GetParent() : nullptr;
    return parent ? static_cast<CCanvasHolder*>(parent->GetInterface(kIdCanvasHolder)) : nullptr;
}

WindowNode* NearestOpaque(WindowNode* node)
{
    // Climbs past transparent windows but stops at the root even when the root is transparent.
    while (node->parent && node->window->IsTransparent())
        node = node->parent;
    return node;
}

} // namespace

// ---- creation ----

bool CWindowMgr::Create()
{
    // While a root exists a second Create does nothing and reports false.
    if (s_root)
        return false;
    // Device input reaches the manager only through these posts, addressed later by Post.
    PenDownSignal.ConnectFunc(PostPenDown, s_penDown);
    PenUpSignal.ConnectFunc(PostPenUp, s_penUp);
    PenMoveSignal.ConnectFunc(PostPenMove, s_penMove);
    CharSignal.ConnectFuncShort(PostChar, s_char);
    s_read = s_write = s_lastWritten = s_count = 0;
    s_lost = 0;
    s_paintMerging = 1;
    CCanvasHolder::ParentHolderHook = ParentCanvasHolderOf;
    LogWrite("WINDOW_MGR", "Creating screen window...");
    CWindow* screen = CreateScreenWnd();
    if (!screen)
        return false;
    // With no display both sizes are 0, and the root's screen rectangle becomes (0, 0, -1, -1).
    s_screenWidth = g_display ? g_display->GetWidth() : 0;
    s_screenHeight = g_display ? g_display->GetHeight() : 0;
    WindowNode* root = new (std::nothrow) WindowNode;
    if (!root) {
        delete screen;
        return false;
    }
    root->window = screen;
    s_root = root;
    // The node is linked before SetRect and Show, so that those calls see the screen as attached.
    screen->m_node = root;
    root->screenRect.Set(0, 0, s_screenWidth - 1, s_screenHeight - 1);
    screen->SetRect(root->screenRect, false);
    // The root has no parent, so the climb in ActivateChain would never mark it; the flag is set
    // here directly.
    screen->SetFlag(CWindow::kActive, true);
    screen->Show(true, false);
    return true;
}

void CWindowMgr::Destroy()
{
    if (s_root)
        delete s_root->window; // its detach forgets the root
    // The ring counters are reset so that stale slots are never read; s_lost keeps its count.
    s_root = nullptr;
    s_read = s_write = s_lastWritten = s_count = 0;
    s_screenWidth = s_screenHeight = 0;
    s_modalCount = 0;
    s_keyScopeCount = 0;
}

// ---- the ring ----

bool CWindowMgr::PushMessage(const WindowMsg& msg)
{
    // A full ring loses the message, and the loss is counted in s_lost.
    if (s_count >= kRingSize) {
        ++s_lost;
        return false;
    }
    s_ring[s_write] = msg;
    // s_lastWritten lets QueuePaint start from the newest message.
    s_lastWritten = s_write;
    s_write = NextSlot(s_write);
    ++s_count;
    return true;
}

WindowMsg CWindowMgr::PopMessage()
{
    if (s_count == 0)
        return WindowMsg();
    const WindowMsg msg = s_ring[s_read];
    s_read = NextSlot(s_read);
    --s_count;
    return msg;
}

const WindowMsg& CWindowMgr::QueuedAt(int i)
{
    // i counts from the oldest queued message, wrapping past the end of the array.
    return s_ring[(s_read + i) % kRingSize];
}

template <class Drop> void CWindowMgr::DropMessages(Drop drop)
{
    // Slots are only moved down, so drop() still finds every later slot as it was.
    uint16_t from = s_read;
    uint16_t to = s_read;
    uint16_t kept = 0;
    const uint16_t count = s_count;
    // Kept messages move toward s_read in their order. Example: with s_read at 0 holding a paint,
    // a key and a paint, dropping the first leaves the key at 0 and the paint at 1, with s_write 2
    // and s_count 2.
    for (uint16_t i = 0; i < count; ++i, from = NextSlot(from)) {
        if (drop(from))
            continue;
        if (to != from)
            s_ring[to] = s_ring[from];
        s_lastWritten = to;
        to = NextSlot(to);
        ++kept;
    }
    s_write = to;
    s_count = kept;
}

void CWindowMgr::DropSupersededPaints()
{
    // The end is taken before compaction starts. A paint is dropped when a later paint for the
    // same window contains its whole rectangle: (0,0,9,9) followed by (0,0,19,19) drops the first.
    const uint16_t end = s_write;
    DropMessages([end](uint16_t at) {
        const WindowMsg& msg = s_ring[at];
        if (msg.id != kMsgPaint)
            return false;
        const Rect r = msg.GetRect();
        for (uint16_t j = NextSlot(at); j != end; j = NextSlot(j)) {
            const WindowMsg& later = s_ring[j];
            if (later.id != kMsgPaint || later.window != msg.window)
                continue;
            const Rect q = later.GetRect();
            if (q.GetLeft() <= r.GetLeft() && q.GetTop() <= r.GetTop() && q.GetRight() >= r.GetRight() &&
                q.GetBottom() >= r.GetBottom())
                return true;
        }
        return false;
    });
}

void CWindowMgr::PurgeMessages(const CWindow* window)
{
    // Matching is by pointer, so it also works for a window whose node is already gone.
    DropMessages([window](uint16_t at) { return s_ring[at].window == window; });
}

void CWindowMgr::Pump()
{
    // Each message leaves the ring before delivery: handlers post, pump again and delete
    // windows (which purges their messages), so no slot is held across a call.
    while (s_count > 0) {
        const WindowMsg msg = PopMessage();
        CWindow* window = msg.window;
        // IsAttached also checks the node's back pointer, so a message for a window that left the
        // tree is skipped.
        if (!IsAttached(window) || window->IsDestroying())
            continue;
        // A paint can wait in the ring while its window is hidden, so hidden windows are filtered
        // again here at delivery.
        if (msg.id == kMsgPaint && !window->IsVisible())
            continue;
        window->OnMessage(msg);
    }
}

// ---- routing ----

bool CWindowMgr::Post(const WindowMsg& msg)
{
    // Messages already addressed to a window are checked and queued; messages with no window are
    // device input and are routed below.
    if (msg.window) {
        if (!IsAttached(msg.window) || msg.window->IsDestroying())
            return false;
        if (msg.id == kMsgActivate && (!msg.window->IsVisible() || !msg.window->IsEnabled()))
            return false;
        if (msg.id == kMsgPaint)
            return PostPaint(msg);
        PushMessage(msg);
        return true;
    }
    // Every id from 1 to kMsgPenMove is routed as pen input; other unaddressed ids, apart from
    // keys, are refused.
    if (msg.id < 1)
        return false;
    if (msg.id <= kMsgPenMove)
        return PostInput(msg);
    if (msg.id != kMsgKey)
        return false;
    // A key climbs from the deepest active window to the first one that accepts keys. The climb
    // stops at a modal window, and the key is lost when that window does not accept keys.
    WindowNode* n = KeyTarget();
    while (n && !n->window->IsModal() && !n->window->HasFlag2(CWindow::kAcceptsKeys))
        n = n->parent;
    if (!n || !n->window->HasFlag2(CWindow::kAcceptsKeys))
        return false;
    WindowMsg addressed = msg;
    addressed.window = n->window;
    PushMessage(addressed);
    return true;
}

WindowNode* CWindowMgr::WindowAt(Point p)
{
    // During a modal run the search starts among the top modal window's children, and that window
    // is the answer when none of them is hit. At each level the topmost visible sibling that is
    // hit wins. A disabled hit yields its parent, and a hit beside a parent's modal child yields
    // null.
    WindowNode* result = nullptr;
    WindowNode* candidate = s_root;
    if (s_modalCount > 0) {
        result = s_modal[s_modalCount - 1];
        candidate = result->firstChild;
    }
    while (candidate) {
        CWindow* window = candidate->window;
        if (!window->IsVisible() || !window->HitTest(p)) {
            candidate = candidate->nextSibling;
            continue;
        }
        WindowNode* parent = candidate->parent;
        // The parent is taken before the checks so that a disabled hit reports it.
        result = parent;
        if (parent && parent->modalChild && parent->modalChild != candidate)
            return nullptr;
        if (!window->IsEnabled())
            break;
        result = candidate;
        candidate = candidate->firstChild;
    }
    return result;
}

bool CWindowMgr::PostInput(const WindowMsg& msg)
{
    WindowNode* n = WindowAt(msg.GetPoint());
    if (!n || n->window->IsDestroying())
        return false;
    if (!n->window->IsEnabled() && s_modalCount > 0 && n != s_modal[s_modalCount - 1])
        return false;
    WindowMsg addressed = msg;
    addressed.window = n->window;
    Point p = msg.GetPoint();
    // The point becomes the target's own coordinates: screen (50,40) on a target at (30,20) gives
    // (20,20).
    p.Offset(-n->screenRect.GetLeft(), -n->screenRect.GetTop());
    addressed.SetPoint(p);
    PushMessage(addressed);
    return true;
}

WindowNode* CWindowMgr::KeyTarget()
{
    WindowNode* n = s_root;
    if (s_keyScopeCount > 0) {
        WindowNode* scope = s_keyScopes[s_keyScopeCount - 1];
        // The search starts at the scope's topmost child, not at its active child, and at the
        // scope itself when it has no children.
        n = scope->firstChild ? scope->firstChild : scope;
    }
    while (n && n->activeChild)
        n = n->activeChild;
    return n;
}

// ---- paint ----

bool CWindowMgr::PostPaint(const WindowMsg& msg)
{
    CWindow* window = msg.window;
    // Nothing is queued when IsShownChain is false.
    if (!window->IsShownChain())
        return false;
    WindowNode* node = window->m_node;
    const Rect r = msg.GetRect();
    // A window that is not overlapped paints its own request, unless it is a transparent non-root
    // window. That request goes in screen coordinates to its nearest opaque ancestor, clipped to
    // it; when nothing is left, the overlapped path below runs.
    if (!node->overlapped) {
        if (!node->parent || !window->IsTransparent())
            return QueuePaint(node, r);
        WindowNode* opaque = NearestOpaque(node);
        Rect s = window->ClientToScreen(r);
        s.Intersect(opaque->screenRect);
        if (s.IsSet()) {
            QueueThroughOpaque(opaque, s);
            return true;
        }
    }
    // outer climbs to the highest ancestor reached through a run of overlapped parents.
    WindowNode* outer = node;
    while (outer->parent && outer->parent->overlapped)
        outer = outer->parent;
    const Rect s = window->ClientToScreen(r);
    // A transparent outer window is repainted through its nearest opaque ancestor, and true is
    // returned even when the clip leaves nothing.
    if (outer->parent && outer->window->IsTransparent()) {
        WindowNode* opaque = NearestOpaque(outer);
        Rect in = s;
        in.Intersect(opaque->screenRect);
        if (in.IsSet())
            QueueThroughOpaque(opaque, in);
        return true;
    }
    // What the windows below paint, which those above must cover: a merge may grow it.
    Rect reach = s;
    // prevSibling leads upward, so outer is repainted first and then each sibling above it, all
    // over the same reach.
    for (WindowNode* sibling = outer; sibling; sibling = sibling->prevSibling)
        RepaintWithin(sibling, reach);
    return true;
}

void CWindowMgr::RepaintWithin(WindowNode* node, Rect& reach)
{
    if (!node->window->IsVisible())
        return;
    // reach is in screen coordinates; it is shifted into the node's own coordinates and the
    // painted result is shifted back before the union.
    Rect in = reach;
    in.Intersect(node->screenRect);
    if (!in.IsSet())
        return;
    Rect painted;
    QueuePaint(node, in.OffsetNeg(node->screenRect.TopLeft()), &painted);
    painted.OffsetByPoint(node->screenRect.TopLeft());
    reach.Union(painted);
}

void CWindowMgr::QueueThroughOpaque(WindowNode* opaque, const Rect& s)
{
    Rect reach;
    QueuePaint(opaque, s.OffsetNeg(opaque->screenRect.TopLeft()), &reach);
    reach.OffsetByPoint(opaque->screenRect.TopLeft());
    // An unchanged reach means the request joined no larger merge, so nothing above needs a
    // repaint.
    if (reach == s)
        return;
    // The request met nothing above, but the merge it joined may: what lies above the opaque
    // window (and above its covered ancestors) is repainted over what that window will paint.
    for (WindowNode* node = opaque; node->parent && node->overlapped; node = node->parent)
        for (WindowNode* above = node->prevSibling; above; above = above->prevSibling)
            RepaintWithin(above, reach);
}

bool CWindowMgr::QueuePaint(WindowNode* node, const Rect& r, Rect* paintedOut)
{
    bool merged = false;
    // What the window will paint: a merge grows an earlier request to the bounds of both, and
    // those bounds may reach a child that neither request met.
    Rect painted = r;
    // With merging off or an empty ring, the request is always pushed as a new message.
    if (s_paintMerging && s_count > 0) {
        // Only the trailing run of paint messages for this window, newest first.
        for (uint16_t i = s_lastWritten;; i = PrevSlot(i)) {
            // The walk runs from the newest message backward and ends at the first message that is
            // not a paint for this window, or at the oldest one.
            WindowMsg& queued = s_ring[i];
            if (queued.id != kMsgPaint || queued.window != node->window)
                break;
            const Rect q = queued.GetRect();
            if (q.Touches(r)) {
                Rect u = q;
                u.Union(r);
                const uint32_t sum = Area(q) + Area(r);
                // A merge happens only when the union is smaller than 9/8 of the summed areas. Two
                // 10 by 10 rectangles side by side give 200 < 225 and merge; two 10 by 10
                // rectangles that overlap diagonally by half give a 15 by 15 union, and 225 is not
                // below 225.
                if (Area(u) < sum + sum / 8) {
                    queued.SetRect(u);
                    painted = u;
                    merged = true;
                    break;
                }
            }
            if (i == s_read)
                break;
        }
    }
    // A full ring would lose this paint, and with it the window's new look: make room by
    // the paints a later one of the same window repaints whole (it comes after them, and
    // whatever lies over it was queued after it in turn).
    if (!merged && s_count >= kRingSize)
        DropSupersededPaints();
    // When neither a merge nor the drop freed a slot, PushMessage counts the loss.
    if (!merged)
        PushMessage(WindowMsg::Paint(node->window, r));
    if (paintedOut)
        *paintedOut = painted;
    // Children bottom-up, so that upper windows paint later.
    WindowNode* child = node->firstChild;
    // The first child is the topmost, so the walk goes down to the bottom child and then paints
    // upward.
    while (child && child->nextSibling)
        child = child->nextSibling;
    for (; child; child = child->prevSibling) {
        CWindow* window = child->window;
        if (!window->IsVisible())
            continue;
        // The grown rectangle is used, clipped to each visible child's rectangle and shifted into
        // the child's own coordinates.
        Rect in = painted;
        in.Intersect(window->m_windowRect);
        if (in.IsSet())
            QueuePaint(child, in.OffsetNeg(window->m_windowRect.TopLeft()));
    }
    return true;
}

bool CWindowMgr::AboveMeets(const WindowNode* node, const Rect& screenRect)
{
    // Reports whether any visible window above the node, or above one of its ancestors, meets
    // screenRect. The climb goes on only while the parent is overlapped.
    for (const WindowNode* current = node; current; current = current->parent) {
        for (const WindowNode* above = current->prevSibling; above; above = above->prevSibling)
            if (above->window->IsVisible() && screenRect.Overlaps(above->screenRect))
                return true;
        // Nothing above an ancestor that is not overlapped meets it, nor what lies in it.
        if (!current->parent || !current->parent->overlapped)
            return false;
    }
    return false;
}

void CWindowMgr::UpdateOverlap(CWindow* window)
{
    // A detached or hidden window keeps whatever flag it had.
    if (!window || !window->m_node || !window->IsVisible())
        return;
    WindowNode* node = window->m_node;
    // A window without a place overlaps nothing; skipping the walk keeps adding many fresh
    // children linear.
    node->overlapped = node->screenRect.IsSet() && AboveMeets(node, node->screenRect) ? 1 : 0;
    // Children are checked again only under an overlapped window; under one that is not overlapped
    // they keep their old flags.
    if (node->overlapped)
        for (WindowNode* child = node->firstChild; child; child = child->nextSibling)
            UpdateOverlap(child->window);
}

// ---- tree ----

bool CWindowMgr::Attach(CWindow* window, CWindow* parent)
{
    // A window that already has a node is refused; a null parent means the screen window.
    if (!window || window->m_node)
        return false;
    if (!parent)
        parent = GetScreenWnd();
    if (!parent || !IsAttached(parent))
        return false;
    WindowNode* node = new (std::nothrow) WindowNode;
    if (!node)
        return false;
    WindowNode* parentNode = parent->m_node;
    node->window = window;
    node->parent = parentNode;
    // The new node becomes the parent's first child, so it is the topmost.
    node->nextSibling = parentNode->firstChild;
    if (parentNode->firstChild)
        parentNode->firstChild->prevSibling = node;
    parentNode->firstChild = node;
    window->m_node = node;
    return true;
}

bool CWindowMgr::IsAttached(const CWindow* window)
{
    // A window counts as attached only when its node points back to it.
    return window && window->m_node && window->m_node->window == window;
}

void CWindowMgr::RemoveFromStack(WindowNode** stack, uint16_t& count, WindowNode* node)
{
    // Every entry for the node is removed, and the remaining entries keep their order.
    uint16_t kept = 0;
    for (uint16_t i = 0; i < count; ++i)
        if (stack[i] != node)
            stack[kept++] = stack[i];
    count = kept;
}

void CWindowMgr::DetachNode(WindowNode* node)
{
    // Descendants leave first (a window's destructor has already deleted its children).
    while (node->firstChild)
        DetachNode(node->firstChild);
    // The active mark moves to a sibling before the node is unlinked.
    node->HandActiveOn();
    if (WindowNode* parent = node->parent) {
        if (parent->firstChild == node)
            parent->firstChild = node->nextSibling;
        if (parent->modalChild == node)
            parent->modalChild = nullptr;
    }
    if (node->prevSibling)
        node->prevSibling->nextSibling = node->nextSibling;
    if (node->nextSibling)
        node->nextSibling->prevSibling = node->prevSibling;
    // The node leaves both stacks wherever it sits in them, and its queued messages are purged.
    RemoveFromStack(s_modal, s_modalCount, node);
    RemoveFromStack(s_keyScopes, s_keyScopeCount, node);
    PurgeMessages(node->window);
    if (s_root == node)
        s_root = nullptr;
    node->window->m_node = nullptr;
    delete node;
}

int CWindowMgr::PushModal(CWindow* window)
{
    if (!IsAttached(window) || s_modalCount >= kStackDepth)
        return -1;
    // Returns the index of the new top entry, or -1 when the window is not attached or the stack
    // is full.
    s_modal[s_modalCount] = window->m_node;
    return s_modalCount++;
}

void CWindowMgr::RemoveModal(CWindow* window)
{
    if (IsAttached(window))
        RemoveFromStack(s_modal, s_modalCount, window->m_node);
}

int CWindowMgr::PushKeyScope(CWindow* window)
{
    if (!IsAttached(window) || s_keyScopeCount >= kStackDepth)
        return -1;
    s_keyScopes[s_keyScopeCount] = window->m_node;
    return s_keyScopeCount++;
}

void CWindowMgr::PopKeyScope(CWindow* window)
{
    // Removes the top entry whatever window it holds; the given window is only checked for being
    // attached.
    if (IsAttached(window) && s_keyScopeCount > 0)
        --s_keyScopeCount;
}

// ---- geometry ----

void CWindowMgr::UpdateScreenRects(CWindow* window)
{
    if (!window || !window->m_node)
        return;
    WindowNode* node = window->m_node;
    // The root's window rectangle is its screen rectangle; a child's is its rectangle mapped by
    // the parent's ClientToScreen. Every descendant is updated in turn.
    node->screenRect = node->parent ? node->parent->window->ClientToScreen(window->m_windowRect) : window->m_windowRect;
    for (WindowNode* child = node->firstChild; child; child = child->nextSibling)
        UpdateScreenRects(child->window);
}

void CWindowMgr::ReanchorChildren(CWindow* window)
{
    if (!window || !window->m_node)
        return;
    // Each child is placed again at its requested rectangle with repaint, so its anchor follows
    // the parent's new client area.
    for (WindowNode* child = window->m_node->firstChild; child; child = child->nextSibling)
        child->window->SetRect(child->window->m_requestedRect, true);
}

void CWindowMgr::ActivateChain(CWindow* window)
{
    if (!window || !window->m_node || window->IsActive() || !window->IsEnabled() || !window->IsVisible())
        return;
    WindowNode* node = window->m_node;
    // The climb makes each node its parent's active child, until it reaches an ancestor that is
    // already active. A different old active sibling loses its mark and is sent a deactivate
    // message.
    while (node->parent && !node->window->IsActive()) {
        WindowNode* parent = node->parent;
        if (WindowNode* old = parent->activeChild; old && old != node) {
            old->window->SetFlag(CWindow::kActive, false);
            Post(WindowMsg::Plain(old->window, kMsgDeactivate));
        }
        parent->activeChild = node;
        node->window->SetFlag(CWindow::kActive, true);
        node = parent;
    }
    // From the first ancestor that was active, down its active chain.
    for (WindowNode* n = node->activeChild; n; n = n->activeChild)
        Post(WindowMsg::Plain(n->window, kMsgActivate));
}
