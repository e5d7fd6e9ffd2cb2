/*
 * Implements each window's side of the window tree. Construction attaches a window to a node kept
 * by the window manager. Placement turns a requested rectangle and an anchor into window, client
 * and screen rectangles. Painting, showing and raising post messages and refresh overlap marks
 * through the manager. Delegates may delete the window, so handlers hold a CWindowWatch and check
 * it before touching members again. Modal runs mark the parent's modal child and spin frames until
 * the window is hidden, deleted or the program quits.
 */
#include "ui/Window.h"

#include "core/Core.h"
#include "core/TimeMgr.h"
#include "ui/WindowMgr.h"

// ---- CWindowWatch ----

CWindowWatch::CWindowWatch(CWindow* window) : m_window(window), m_next(nullptr)
{
    // A watch goes onto the head of its window's list, and the window's destructor clears every
    // watch in that list.
    if (window) {
        m_next = window->m_watches;
        window->m_watches = this;
    }
}

CWindowWatch::~CWindowWatch()
{
    // Watches of one window nest, so a live one is always the head of its window's list.
    if (m_window && m_window->m_watches == this)
        m_window->m_watches = m_next;
}

// ---- construction and destruction ----

CWindow::CWindow() = default;

CWindow::CWindow(CWindow* parent, const Rect& rect, const CString& text, bool show)
{
    // The window is attached first, so that SetRect finds the parent's client rectangle and
    // applies the anchor; nothing is repainted yet.
    CWindowMgr::Attach(this, parent);
    if (rect.IsSet())
        SetRect(rect, false);
    if (!text.IsEmpty())
        SetText(text, false);
    if (show)
        Show(true, false);
}

void CWindow::Teardown()
{
    // The flag makes teardown run once. A window shown all the way up is hidden, or its modal run
    // is ended, before the queue is delivered.
    if (m_flags2 & kDestroying)
        return;
    m_flags2 |= kDestroying;
    if (IsShownChain())
        EndModalOrHide();
    CWindowMgr::Pump();
}

CWindow::~CWindow()
{
    Teardown();
    // Each child's destructor may change the tree: read the topmost child afresh each time.
    while (m_node && m_node->firstChild)
        delete m_node->firstChild->window;
    // Detaching happens only after the children are gone, so each child detaches from a node that
    // is still in the tree.
    Detach();
    // Each watch loses its window pointer, which is what a caller's IsAlive check after a delegate
    // sees.
    for (CWindowWatch* watch = m_watches; watch; watch = watch->m_next)
        watch->m_window = nullptr;
    m_watches = nullptr;
    ReleaseDelegate(penDownDelegate);
    ReleaseDelegate(penUpDelegate);
    ReleaseDelegate(penMoveDelegate);
    ReleaseDelegate(keyDelegate);
    ReleaseDelegate(activateDelegate);
    ReleaseDelegate(deactivateDelegate);
    ReleaseDelegate(textChangedDelegate);
    ReleaseDelegate(layoutDelegate);
    ReleaseDelegate(insetsChangedDelegate);
    ReleaseDelegate(clickDelegate);
    ReleaseDelegate(doubleClickDelegate);
    ReleaseDelegate(showDelegate);
    ReleaseDelegate(hideDelegate);
    ReleaseDelegate(enableDelegate);
    ReleaseDelegate(disableDelegate);
}

void CWindow::Detach()
{
    if (!m_node)
        return;
    CWindowMgr::DetachNode(m_node);
}

// ---- virtual operations ----

void* CWindow::GetInterface(int id)
{
    return id == kInterfaceId ? this : nullptr;
}

void CWindow::OnLayout() { InvokeDelegate(layoutDelegate, this); }
void CWindow::OnInsetsChanged() { InvokeDelegate(insetsChangedDelegate, this); }
void CWindow::OnTextChanged() { InvokeDelegate(textChangedDelegate, this); }
void CWindow::OnPenMove(Point p) { InvokeDelegate(penMoveDelegate, this, p); }
void CWindow::OnKey(uint16_t code) { InvokeDelegate(keyDelegate, this, code); }
void CWindow::OnActivate() { InvokeDelegate(activateDelegate, this); }
void CWindow::OnDeactivate() { InvokeDelegate(deactivateDelegate, this); }
void CWindow::OnClick(Point p) { InvokeDelegate(clickDelegate, this, p); }
void CWindow::OnDoubleClick(Point p) { InvokeDelegate(doubleClickDelegate, this, p); }
void CWindow::OnShow() { InvokeDelegate(showDelegate, this); }
void CWindow::OnHide() { InvokeDelegate(hideDelegate, this); }
void CWindow::OnEnable() { InvokeDelegate(enableDelegate, this); }
void CWindow::OnDisable() { InvokeDelegate(disableDelegate, this); }

void CWindow::OnPenDown(Point p)
{
    CWindowWatch watch(this);
    // The delegate may delete the window, so the watch keeps the pressed mark from being written
    // into a deleted object.
    if (HasFlag(kRaiseOnClick))
        RaiseAncestors(true);
    InvokeDelegate(penDownDelegate, this, p);
    if (watch.IsAlive())
        m_flags |= kPressed;
}

void CWindow::OnPenUp(Point p)
{
    CWindowWatch watch(this);
    InvokeDelegate(penUpDelegate, this, p);
    // A release counts only when the press began on this window and the window survived the
    // delegate.
    if (!watch.IsAlive() || !HasFlag(kPressed))
        return;
    m_flags &= uint8_t(~kPressed);
    if (!HasFlag2(kDoubleClick)) {
        OnClick(p);
        return;
    }
    const uint32_t now = GetTicks();
    // The last point starts unset, so a window's first tap never doubles.
    if (m_lastTapPoint.IsSet() && now - m_lastTapTime <= TicksPerSecond / 2) {
        // A double tap needs a second release within half a second and less than 5 pixels off each
        // way: taps at (10, 10) and then (13, 8) give dx 3 and dy -2.
        const int32_t dx = p.GetX() - m_lastTapPoint.GetX();
        const int32_t dy = p.GetY() - m_lastTapPoint.GetY();
        if (dx > -5 && dx < 5 && dy > -5 && dy < 5) {
            m_lastTapTime = 0;
            OnDoubleClick(p);
            return;
        }
    }
    m_lastTapTime = now;
    OnClick(p);
    // The click handler may delete the window, so the point is stored only if the window still
    // lives.
    if (watch.IsAlive())
        m_lastTapPoint = p;
}

void CWindow::OnMessage(const WindowMsg& msg)
{
    switch (msg.id) {
    case kMsgPenDown:
        OnPenDown(msg.GetPoint());
        break;
    case kMsgPenUp:
        OnPenUp(msg.GetPoint());
        break;
    case kMsgPenMove:
        OnPenMove(msg.GetPoint());
        break;
    case kMsgKey:
        OnKey(msg.values[0]);
        break;
    case kMsgPaint:
        Paint(msg.GetRect());
        break;
    case kMsgActivate:
        OnActivate();
        break;
    case kMsgDeactivate:
        OnDeactivate();
        break;
    default:
        break;
    }
}

bool CWindow::HitTest(Point screenPoint)
{
    if (!m_node)
        return false;
    // The test clips only to the parent's screen rectangle, not to the ancestors above it.
    Rect r = m_node->screenRect;
    if (m_node->parent)
        r.Intersect(m_node->parent->screenRect);
    return r.IsSet() && r.ContainsPoint(screenPoint);
}

// ---- placement and content ----

Rect CWindow::ApplyAnchor(int32_t anchor, const Rect& requested, const Rect& parentClient)
{
    // Sums in 16 bits, stored back as 12-bit coordinates; halves by arithmetic shift.
    const int16_t l = int16_t(requested.GetLeft());
    const int16_t t = int16_t(requested.GetTop());
    const int16_t w = int16_t(requested.Width());
    const int16_t h = int16_t(requested.Height());
    const int16_t pw = int16_t(parentClient.Width());
    const int16_t ph = int16_t(parentClient.Height());
    Rect r = requested;
    auto stretchX = [&] { r.SetLeft(0); r.SetRight(int16_t(pw - 1)); };
    auto stretchY = [&] { r.SetTop(0); r.SetBottom(int16_t(ph - 1)); };
    // rightX keeps the width and puts the left at l + pw - w. In a 240-wide client, a 40-wide
    // window with left 0 lies at 200..239, and a left of -10 moves it to 190..229.
    auto rightX = [&] { r.SetLeft(int16_t(l + pw - w)); r.SetRight(int16_t(r.GetLeft() + w - 1)); };
    auto bottomY = [&] { r.SetTop(int16_t(t + ph - h)); r.SetBottom(int16_t(r.GetTop() + h - 1)); };
    switch (anchor) {
    case kAnchorFullHeight:
        stretchY();
        break;
    case kAnchorRightFullHeight:
        rightX();
        stretchY();
        break;
    case kAnchorFullWidth:
        stretchX();
        break;
    case kAnchorRight:
        rightX();
        break;
    case kAnchorBottomFullWidth:
        stretchX();
        bottomY();
        break;
    case kAnchorBottom:
        bottomY();
        break;
    case kAnchorBottomRight:
        rightX();
        bottomY();
        break;
    case kAnchorCentre:
        // Centring halves the spare room: 40 wide in 240 with left 0 gives 100..139, and the
        // requested left and top shift it from there.
        r.SetLeft(int16_t(l + (int16_t(pw - w) >> 1)));
        r.SetRight(int16_t(r.GetLeft() + w - 1));
        r.SetTop(int16_t(t + (int16_t(ph - h) >> 1)));
        r.SetBottom(int16_t(r.GetTop() + h - 1));
        break;
    case kAnchorFill:
        stretchX();
        stretchY();
        break;
    default:
        break;
    }
    return r;
}

void CWindow::RecomputeClientRect()
{
    // The client rectangle is in the window's own coordinates, starting at 0 and shrunk by the
    // insets; an unset one is not shrunk.
    m_clientRect = m_windowRect;
    m_clientRect.MoveToOrigin();
    if (m_clientRect.IsSet())
        m_clientRect.Deflate(m_clientInsets);
}

void CWindow::SetRect(const Rect& r, bool repaint)
{
    if (!r.IsSet())
        return;
    // The old screen rectangle is kept to find the siblings the window covered before the move.
    const Rect before = m_node ? m_node->screenRect : UnsetRect;
    m_requestedRect = r;
    CWindow* parent = GetParent();
    // The rectangle is anchored within the parent's client rectangle and then offset into the
    // parent's window coordinates; without a placed parent it is taken as it is.
    if (parent && parent->m_clientRect.IsSet()) {
        m_windowRect = ApplyAnchor(m_anchor, r, parent->m_clientRect);
        m_windowRect.Offset(parent->m_clientRect.GetLeft(), parent->m_clientRect.GetTop());
    } else {
        m_windowRect = r;
    }
    RecomputeClientRect();
    // A SetRect from inside OnLayout only stores its rectangles; the outer call then updates
    // screen rectangles, children and overlap marks once.
    if (HasFlag(kInLayout))
        return;
    CWindowMgr::UpdateScreenRects(this);
    m_flags |= kInLayout;
    OnLayout();
    m_flags &= uint8_t(~kInLayout);
    SettlePlacement(before, repaint);
}

void CWindow::Reanchor(int32_t anchor, bool repaint)
{
    m_anchor = anchor;
    // Before the first placement only the anchor is stored, and the next SetRect applies it.
    if (m_windowRect.IsSet())
        SetRect(m_requestedRect, repaint);
}

void CWindow::SetClientInsets(const Rect& insets, bool repaint)
{
    m_clientInsets = insets;
    RecomputeClientRect();
    // The guard lets OnInsetsChanged set insets again without recursion. The window has not moved,
    // so its current screen rectangle serves as the old one.
    if (HasFlag2(kInInsetsChange))
        return;
    m_flags2 |= kInInsetsChange;
    OnInsetsChanged();
    m_flags2 &= uint8_t(~kInInsetsChange);
    SettlePlacement(m_node ? m_node->screenRect : UnsetRect, repaint);
}

void CWindow::SetText(const CString& text, bool repaint)
{
    m_text = text;
    // The same guard covers OnTextChanged setting the text again.
    if (HasFlag2(kInTextChange))
        return;
    m_flags2 |= kInTextChange;
    OnTextChanged();
    m_flags2 &= uint8_t(~kInTextChange);
    if (repaint)
        Invalidate(UnsetRect, true);
}

void CWindow::Invalidate(const Rect& r, bool merge)
{
    Rect area = r;
    // An unset area means the whole window in its own coordinates; a window without a rectangle
    // has nothing to paint.
    if (!area.IsSet()) {
        if (!m_windowRect.IsSet())
            return;
        area.Set(0, 0, m_windowRect.Width() - 1, m_windowRect.Height() - 1);
    }
    const WindowMsg msg = WindowMsg::Paint(this, area);
    if (merge) {
        CWindowMgr::Post(msg);
        return;
    }
    // Without merging, the message is posted with paint merging off, and the manager's previous
    // setting is put back afterwards.
    const bool merging = CWindowMgr::IsPaintMerging();
    CWindowMgr::SetPaintMerging(false);
    CWindowMgr::Post(msg);
    CWindowMgr::SetPaintMerging(merging);
}

void CWindow::InvalidateThrough(const Rect& r, bool merge)
{
    const bool transparent = IsTransparent();
    SetFlag(kTransparent, true);
    Invalidate(r, merge);
    SetFlag(kTransparent, transparent);
}

// ---- visibility, input and order ----

// After a window's rectangle or insets changed: its children follow, the screen rectangles
// are brought up to date, and so are the overlap marks of the window and of the siblings below
// it that it covered before or covers now (a row placed over the one before it).
void CWindow::SettlePlacement(const Rect& before, bool repaint)
{
    CWindowMgr::ReanchorChildren(this);
    CWindowMgr::UpdateScreenRects(this);
    if (IsVisible())
        UpdateOverlapMovedFrom(before);
    if (repaint)
        Invalidate(UnsetRect, true);
}

// A sibling below that the window meets neither before nor now keeps its mark; recomputing
// only the others keeps a relayout of many children from costing the cube of their number.
void CWindow::UpdateOverlapMovedFrom(const Rect& before)
{
    if (!m_node)
        return;
    CWindowMgr::UpdateOverlap(this);
    const Rect& now = m_node->screenRect;
    if (now == before) // in place (its insets changed, or its parent moved it with the rest)
        return;
    // Most siblings lie clear of both rectangles' bounds: one test each.
    Rect bounds = before;
    bounds.Union(now);
    for (WindowNode* n = m_node->nextSibling; n; n = n->nextSibling)
        if (n->screenRect.Overlaps(bounds) && (n->screenRect.Overlaps(before) || n->screenRect.Overlaps(now)))
            CWindowMgr::UpdateOverlap(n->window);
}

void CWindow::UpdateOverlapHereAndBelow()
{
    if (!m_node)
        return;
    CWindowMgr::UpdateOverlap(this);
    // Every sibling below may now be covered differently, so all of them are recomputed, not only
    // those the window meets.
    for (WindowNode* n = m_node->nextSibling; n; n = n->nextSibling)
        CWindowMgr::UpdateOverlap(n->window);
}

void CWindow::Show(bool show, bool raise)
{
    const bool wasVisible = IsVisible();
    SetFlag(kVisible, show);
    CWindow* parent = GetParent();
    if (!show) {
        // Hiding a window that was already hidden, or one without a parent, only clears the flag.
        if (!wasVisible || !parent)
            return;
        m_node->HandActiveOn();
        // Hiding the top child with raise brings the next sibling forward, without a repaint of
        // its own.
        if (raise && parent->m_node->firstChild == m_node && m_node->nextSibling)
            m_node->nextSibling->window->BringToFront(false);
        // The window rectangle is in the parent's window coordinates, and it is the area the
        // parent must repaint.
        parent->Invalidate(m_windowRect, true);
        CWindowMgr::UpdateOverlap(parent);
        OnHide();
        return;
    }
    // The first child shown under a parent with no active child becomes active.
    if (parent && !parent->m_node->activeChild)
        MakeActive();
    // RaiseAncestors repaints only when it raised something; otherwise the window repaints itself.
    if (!raise || !RaiseAncestors(true))
        Invalidate(UnsetRect, true);
    UpdateOverlapHereAndBelow();
    OnShow();
}

void CWindow::Enable(bool enable, bool repaint)
{
    if (IsEnabled() == enable)
        return;
    SetFlag(kEnabled, enable);
    // The enable and disable delegates may delete the window, so the repaint waits on the watch.
    CWindowWatch watch(this);
    if (enable) {
        CWindow* parent = GetParent();
        if (parent && !parent->m_node->activeChild)
            MakeActive();
        OnEnable();
    } else {
        if (m_node)
            m_node->HandActiveOn();
        OnDisable();
    }
    if (repaint && watch.IsAlive())
        Invalidate(UnsetRect, true);
}

void CWindow::MakeActive()
{
    if (IsActive())
        return;
    m_flags |= kActive;
    if (!m_node || !m_node->parent)
        return;
    WindowNode* parent = m_node->parent;
    // A parent has at most one active child: the previous one loses its flag.
    if (parent->activeChild && parent->activeChild != m_node)
        parent->activeChild->window->SetFlag(kActive, false);
    parent->activeChild = m_node;
}

bool CWindow::BringToFront(bool repaint)
{
    // The first child is the topmost. A window already there, or one without a parent, stays put
    // and false comes back.
    if (!m_node || !m_node->parent || m_node->parent->firstChild == m_node)
        return false;
    WindowNode* parent = m_node->parent;
    // Unlink (it is not the first child, so it has a sibling above) and put it on top.
    m_node->prevSibling->nextSibling = m_node->nextSibling;
    if (m_node->nextSibling)
        m_node->nextSibling->prevSibling = m_node->prevSibling;
    m_node->prevSibling = nullptr;
    m_node->nextSibling = parent->firstChild;
    parent->firstChild->prevSibling = m_node;
    parent->firstChild = m_node;
    UpdateOverlapHereAndBelow();
    if (repaint)
        Invalidate(UnsetRect, true);
    return true;
}

bool CWindow::RaiseAncestors(bool repaint)
{
    CWindow* last = nullptr;
    bool raised = false;
    // Walks up from the window. Each level not already on top becomes last, and is raised only
    // when it has kRaiseOnClick; the single repaint goes to the outermost such level.
    for (CWindow* w = this; w && w->m_node; w = w->GetParent()) {
        WindowNode* node = w->m_node;
        if (!node->parent || node->parent->firstChild == node)
            continue;
        last = w;
        if (w->HasFlag(kRaiseOnClick)) {
            w->BringToFront(false);
            raised = true;
        }
    }
    // Returns true only when it repainted, so Show knows whether to repaint itself.
    if (raised && repaint && last) {
        last->Invalidate(UnsetRect, true);
        return true;
    }
    return false;
}

bool CWindow::IsShownChain() const
{
    for (const CWindow* w = this; w; w = w->GetParent())
        if (!w->IsVisible())
            return false;
    return true;
}

bool CWindow::IsCovered(const Rect& r) const
{
    if (!m_node || !m_windowRect.IsSet())
        return false;
    // The area is in the window's own coordinates, with unset meaning all of it. Visible children
    // overlapping it cover it, and windows above are asked only when the node is marked
    // overlapped.
    const Rect s = ClientToScreen(r.IsSet() ? r : Rect(0, 0, m_windowRect.Width() - 1, m_windowRect.Height() - 1));
    for (const WindowNode* child = m_node->firstChild; child; child = child->nextSibling)
        if (child->window->IsVisible() && child->screenRect.Overlaps(s))
            return true;
    return m_node->overlapped && CWindowMgr::AboveMeets(m_node, s);
}

Rect CWindow::ClientToScreen(const Rect& r) const
{
    Rect out = r;
    if (m_node && m_node->screenRect.IsSet())
        out.Offset(m_node->screenRect.GetLeft(), m_node->screenRect.GetTop());
    return out;
}

// ---- tree ----

CWindow* CWindow::GetParent() const
{
    return m_node && m_node->parent ? m_node->parent->window : nullptr;
}

CWindow* CWindow::GetFirstChild() const
{
    return m_node && m_node->firstChild ? m_node->firstChild->window : nullptr;
}

CWindow* CWindow::GetNextSibling() const
{
    return m_node && m_node->nextSibling ? m_node->nextSibling->window : nullptr;
}

CWindow* CWindow::GetPrevSibling() const
{
    return m_node && m_node->prevSibling ? m_node->prevSibling->window : nullptr;
}

CWindow* CWindow::GetActiveChild() const
{
    return m_node && m_node->activeChild ? m_node->activeChild->window : nullptr;
}

// ---- modal runs ----

uint16_t CWindow::DoModal()
{
    // A window without a parent has nowhere to record its modal run and returns 0 at once.
    if (!m_node || !m_node->parent)
        return 0;
    // Under a hidden window this one is never seen: its run would wait for an answer nobody
    // can give. While the program quits no run waits (the loop ends at its first test): it goes
    // as any other, so that the window's show still does its work (a new game's map stores the
    // mission chosen).
    if (!QuitFlag && m_node->parent->window && !m_node->parent->window->IsShownChain())
        return 0;
    // The run is refused when any ancestor already runs a modal child other than the branch
    // leading here. Under G running P modally, a window under P may run, but one under another
    // child of G may not.
    for (WindowNode *from = m_node, *n = m_node->parent; n; from = n, n = n->parent)
        if (n->modalChild && n->modalChild != from)
            return 0;
    m_node->parent->modalChild = m_node;
    m_flags |= kModal;
    m_modalResult = 0;
    MakeActive();
    CWindowWatch watch(this);
    RunModalLoop(true);
    // A window deleted during its run answers 255 when quitting and 0 otherwise; a quit with no
    // result set also answers 255.
    if (!watch.IsAlive())
        return QuitFlag ? 255 : 0;
    if (QuitFlag && m_modalResult == 0)
        return 255;
    return m_modalResult;
}

void CWindow::RunModalLoop(bool push)
{
    CWindowWatch watch(this);
    if (push)
        CWindowMgr::PushModal(this);
    Show(true, true);
    // Frames run until the window is hidden (EndModal hides it), is deleted, or the program quits.
    while (!QuitFlag && watch.IsAlive() && IsVisible())
        CoreFrame();
    if (push && watch.IsAlive())
        CWindowMgr::RemoveModal(this);
}

void CWindow::EndModal()
{
    // Only its own place: a window that never ran modally must not end a sibling's run.
    if (m_node && m_node->parent && m_node->parent->modalChild == m_node)
        m_node->parent->modalChild = nullptr;
    m_flags &= uint8_t(~kModal);
    Show(false, true);
}

void CWindow::EndModalOrHide()
{
    // A window that is not running modally is hidden without raising the next sibling.
    if (IsModal())
        EndModal();
    else
        Show(false, false);
}
