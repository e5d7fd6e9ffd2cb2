#pragma once
// The base of every window: a node of the window tree (see WindowMgr.h) placed inside its
// parent's client area by an anchor code, with client insets, a text, two flag bytes and
// fifteen event delegates. The window manager delivers messages through OnMessage; the
// defaults of the event operations invoke the matching delegate, so that a screen can
// react to a child widget's events without deriving from it.
//
// Coordinates: a window's own coordinates start at its top-left corner (frame included);
// paint rectangles and pen points reach it in those. A child's requested rectangle is
// relative to the top-left of its parent's client area.
//
// Destruction: a derived window whose OnHide or other handlers need its own parts must call
// Teardown() first thing in its destructor, so that the hide (or EndModal) and the pump of
// the queue run while the whole object still exists. ~CWindow runs it otherwise.

#include <cstdint>

#include "core/CString.h"
#include "core/Delegate.h"
#include "core/Rect.h"
#include "ui/Interface.h"

class CWindow;
struct WindowNode;
struct WindowMsg;

using WndDelegate = CDelegate<CWindow*>;               // the sender
using WndPointDelegate = CDelegate<CWindow*, Point>;   // sender, point in its own coordinates
using WndKeyDelegate = CDelegate<CWindow*, uint16_t>;  // sender, character code

// Lets code that calls out to handlers learn whether the window survived them (a handler
// may delete its own window or an ancestor). Scoped, on the stack.
class CWindowWatch {
public:
    explicit CWindowWatch(CWindow* window);
    ~CWindowWatch();
    CWindowWatch(const CWindowWatch&) = delete;
    CWindowWatch& operator=(const CWindowWatch&) = delete;

    bool IsAlive() const { return m_window != nullptr; }

private:
    friend class CWindow;
    CWindow* m_window;
    CWindowWatch* m_next;
};

class CWindow : public CInterface {
public:
    static constexpr int kInterfaceId = kIdWindow;

    // First flag byte.
    static constexpr uint8_t kInLayout = 0x01;
    static constexpr uint8_t kRaiseOnClick = 0x02;
    static constexpr uint8_t kTransparent = 0x04;
    static constexpr uint8_t kModal = 0x08;
    static constexpr uint8_t kVisible = 0x10;
    static constexpr uint8_t kEnabled = 0x20;
    static constexpr uint8_t kPressed = 0x40;
    static constexpr uint8_t kActive = 0x80;
    // Second flag byte.
    static constexpr uint8_t kAcceptsKeys = 0x01;
    static constexpr uint8_t kDoubleClick = 0x02;
    static constexpr uint8_t kInTextChange = 0x04;
    static constexpr uint8_t kInInsetsChange = 0x08;
    static constexpr uint8_t kDestroying = 0x10;

    // Anchor codes (every other code keeps the requested rectangle).
    enum Anchor : int32_t {
        kAnchorNone = 0,
        kAnchorFullHeight = 1,
        kAnchorRightFullHeight = 2,
        kAnchorFullWidth = 4,
        kAnchorRight = 6,
        kAnchorBottomFullWidth = 8,
        kAnchorBottom = 9,
        kAnchorBottomRight = 10,
        kAnchorCentre = 11,
        kAnchorFill = 12,
    };

    // Not attached: the screen window, and windows that attach themselves later.
    CWindow();
    // Attached as the parent's topmost child (null: the screen window); placed without
    // repaint when the rect is set, given the text when it is not empty, shown without
    // raise when asked. Hidden otherwise. While the base is being built its virtual calls
    // reach CWindow's own operations: a derived window whose OnLayout or OnShow matter
    // passes an unset rect and false, then places and shows itself in its own constructor.
    CWindow(CWindow* parent, const Rect& rect, const CString& text, bool show);
    ~CWindow() override;
    CWindow(const CWindow&) = delete;
    CWindow& operator=(const CWindow&) = delete;

    // ---- the virtual operations, in their fixed order ----
    void* GetInterface(int id) override; // the window for 9
    virtual void Paint(const Rect& dirty) = 0; // window coordinates
    virtual void OnLayout();
    virtual void OnInsetsChanged();
    virtual void OnTextChanged();
    virtual void OnPenDown(Point p);
    virtual void OnPenUp(Point p);
    virtual void OnPenMove(Point p);
    virtual void OnKey(uint16_t code);
    virtual void OnActivate();
    virtual void OnDeactivate();
    virtual void OnClick(Point p);
    virtual void OnDoubleClick(Point p);
    virtual void OnShow();
    virtual void OnHide();
    virtual void OnEnable();
    virtual void OnDisable();
    virtual void OnMessage(const WindowMsg& msg);
    virtual bool HitTest(Point screenPoint); // screen rect clipped by the parent's

    // ---- placement and content (repaint: invalidate the whole window, merged) ----
    void SetRect(const Rect& r, bool repaint);
    void SetClientInsets(const Rect& insets, bool repaint);
    void SetText(const CString& text, bool repaint);
    static Rect ApplyAnchor(int32_t anchor, const Rect& requested, const Rect& parentClient);
    // Unset: the whole window. Without merge the manager's merging is off for this post.
    void Invalidate(const Rect& r, bool merge);
    // A repaint done by the nearest opaque ancestor.
    void InvalidateThrough(const Rect& r, bool merge = true);

    // ---- visibility, input and order ----
    void Show(bool show, bool raise);
    void Enable(bool enable, bool repaint);
    void MakeActive();
    bool BringToFront(bool repaint);
    bool RaiseAncestors(bool repaint);
    bool IsShownChain() const;
    // Whether a shown window painted after this one (a child, a sibling above it or above one
    // of its ancestors) meets r (own coordinates; unset: the whole window): the screen's pixels
    // there need not be this window's.
    bool IsCovered(const Rect& r) const;
    Rect ClientToScreen(const Rect& r) const;

    // ---- tree (null when not attached or at the end) ----
    CWindow* GetParent() const;
    CWindow* GetFirstChild() const;  // the topmost
    CWindow* GetNextSibling() const; // the one just below
    CWindow* GetPrevSibling() const; // the one just above
    CWindow* GetActiveChild() const;
    WindowNode* GetNode() const { return m_node; }

    // ---- modal runs and the tree (window manager) ----
    // 0 at once when another modal run owns this part of the tree, or the window has no
    // parent; else the modal result, 255 when the program quits before one was set.
    uint16_t DoModal();
    void RunModalLoop(bool push);
    void EndModal();
    // Closing: the end of the modal run when the window runs modally, a hide otherwise.
    void EndModalOrHide();
    // Leaves the tree: the active child moves on, queued messages for the window are
    // dropped, it leaves the modal and key-scope stacks. Descendants leave with it.
    void Detach();

    // ---- fields ----
    int32_t GetAnchor() const { return m_anchor; }
    void SetAnchor(int32_t anchor) { m_anchor = anchor; }
    // A new anchor code that a placed window follows at once: placed again at its requested
    // rectangle.
    void Reanchor(int32_t anchor, bool repaint);
    const Rect& GetWindowRect() const { return m_windowRect; }
    const Rect& GetClientInsets() const { return m_clientInsets; }
    const Rect& GetClientRect() const { return m_clientRect; }
    const Rect& GetRequestedRect() const { return m_requestedRect; }
    const CString& GetText() const { return m_text; }
    uint8_t GetFlags() const { return m_flags; }
    uint8_t GetFlags2() const { return m_flags2; }
    bool HasFlag(uint8_t flag) const { return (m_flags & flag) != 0; }
    bool HasFlag2(uint8_t flag) const { return (m_flags2 & flag) != 0; }
    // Raw flag changes, for the settings that need no other step (raise on click,
    // transparent, accepts keys, double click).
    void SetFlag(uint8_t flag, bool on) { m_flags = on ? uint8_t(m_flags | flag) : uint8_t(m_flags & ~flag); }
    void SetFlag2(uint8_t flag, bool on) { m_flags2 = on ? uint8_t(m_flags2 | flag) : uint8_t(m_flags2 & ~flag); }
    bool IsVisible() const { return HasFlag(kVisible); }
    bool IsEnabled() const { return HasFlag(kEnabled); }
    bool IsActive() const { return HasFlag(kActive); }
    bool IsModal() const { return HasFlag(kModal); }
    bool IsTransparent() const { return HasFlag(kTransparent); }
    bool IsDestroying() const { return HasFlag2(kDestroying); }
    Point GetLastTapPoint() const { return m_lastTapPoint; }
    uint32_t GetLastTapTime() const { return m_lastTapTime; }
    uint16_t GetModalResult() const { return m_modalResult; }
    void SetModalResult(uint16_t result) { m_modalResult = result; }

    // The event delegates, owned; bind them with BindEventDelegate and friends.
    WndPointDelegate* penDownDelegate = nullptr;
    WndPointDelegate* penUpDelegate = nullptr;
    WndPointDelegate* penMoveDelegate = nullptr;
    WndKeyDelegate* keyDelegate = nullptr;
    WndDelegate* activateDelegate = nullptr;
    WndDelegate* deactivateDelegate = nullptr;
    WndDelegate* textChangedDelegate = nullptr;
    WndDelegate* layoutDelegate = nullptr;
    WndDelegate* insetsChangedDelegate = nullptr;
    WndPointDelegate* clickDelegate = nullptr;
    WndPointDelegate* doubleClickDelegate = nullptr;
    WndDelegate* showDelegate = nullptr;
    WndDelegate* hideDelegate = nullptr;
    WndDelegate* enableDelegate = nullptr;
    WndDelegate* disableDelegate = nullptr;

protected:
    // The first steps of destruction, run once: from here on the window gets no message;
    // when shown it hides (or ends its modal run), then every queued message is delivered.
    void Teardown();

private:
    friend class CWindowMgr;
    friend class CWindowWatch;

    void RecomputeClientRect();
    void UpdateOverlapHereAndBelow();
    void UpdateOverlapMovedFrom(const Rect& before);
    void SettlePlacement(const Rect& before, bool repaint);

    int32_t m_anchor = 0;
    Point m_lastTapPoint = UnsetPoint;
    uint32_t m_lastTapTime = 0;
    Rect m_windowRect;
    Rect m_clientInsets{0, 0, 0, 0};
    Rect m_clientRect;
    Rect m_requestedRect;
    CString m_text;
    uint8_t m_flags = kEnabled;
    uint8_t m_flags2 = 0;
    WindowNode* m_node = nullptr;
    uint16_t m_modalResult = 0;
    CWindowWatch* m_watches = nullptr;
};
