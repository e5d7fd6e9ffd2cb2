#pragma once
// The window manager: owns the window tree, takes the device's stylus and character events
// as window messages into a ring of 300, routes each to one window, splits and merges paint
// requests, and delivers the queue once a frame (Pump, from the application's idle hook).
// It also keeps the modal stack (the stylus stays inside its top window) and the key scopes,
// and runs modal loops (CWindow::DoModal).
//
// Everything runs on the one thread; handlers may post, open modal loops (which run frames
// and with them this manager) and delete windows. Each message is taken out of the ring
// before it is delivered.

#include <cstdint>

#include "core/Rect.h"
#include "core/Signal.h"
#include "ui/Window.h"

// Message ids.
enum WindowMsgId : int32_t {
    kMsgPenDown = 1,
    kMsgPenUp = 2,
    kMsgPenMove = 3,
    kMsgKey = 17,
    kMsgPaint = 33,
    kMsgActivate = 49,
    kMsgDeactivate = 50,
};

// A receiver (null while it still has to be routed), an id and four 16-bit words: pen
// messages x, y; a key message the character (a signed byte widened to 16 bits) in the
// first word; a paint message left, top, right, bottom. Coordinates keep their upper bits.
struct WindowMsg {
    CWindow* window = nullptr;
    int32_t id = 0;
    uint16_t values[4] = {0, 0, 0, 0};

    static WindowMsg Pen(CWindow* window, int32_t id, Point p);
    static WindowMsg Key(CWindow* window, int16_t character);
    static WindowMsg Paint(CWindow* window, const Rect& r);
    static WindowMsg Plain(CWindow* window, int32_t id);

    Point GetPoint() const;
    void SetPoint(Point p);
    Rect GetRect() const;
    void SetRect(const Rect& r);
};

// One per attached window, owned by the manager. Children are kept topmost first.
struct WindowNode {
    CWindow* window = nullptr;
    WindowNode* parent = nullptr;
    WindowNode* firstChild = nullptr; // the topmost
    WindowNode* nextSibling = nullptr; // the one just below
    WindowNode* prevSibling = nullptr; // the one just above
    WindowNode* activeChild = nullptr;
    WindowNode* modalChild = nullptr;
    uint8_t overlapped = 1; // a visible window above may cover this one
    Rect screenRect;

    // When this window is its parent's active child it loses the flag, and the sibling
    // below it (else the one above) becomes the active child, shown and enabled or not.
    void HandActiveOn();
};

class CWindowMgr {
public:
    static constexpr int kRingSize = 300;
    static constexpr int kStackDepth = 15;

    // Connects the device's pen and character signals, clears the ring, creates the screen
    // window through CreateScreenWnd and gives it the root node at the display's size.
    static bool Create();
    // Deletes the screen window and with it every window; empties the ring undelivered and
    // forgets the root, the screen size and both stacks. The connections stay.
    static void Destroy();

    // The single entry for every message: true when it was routed. A message lost to a
    // full ring still reports true (counted in LostMessages).
    static bool Post(const WindowMsg& msg);
    static void Pump();
    static bool PushMessage(const WindowMsg& msg); // false when 300 are queued
    static WindowMsg PopMessage();                 // the oldest; only when some are queued

    static bool Attach(CWindow* window, CWindow* parent); // null parent: the screen window
    static bool IsAttached(const CWindow* window);

    static WindowNode* WindowAt(Point screenPoint);
    static WindowNode* KeyTarget();
    static bool PostInput(const WindowMsg& msg);
    static bool PostPaint(const WindowMsg& msg);
    // r in the node's coordinates; paintedOut, when given, receives what the window will paint
    // there: r, or the larger request r was merged into.
    static bool QueuePaint(WindowNode* node, const Rect& r, Rect* paintedOut = nullptr);

    // -1 when the window is not attached or the stack already holds 15.
    static int PushModal(CWindow* window);
    static void RemoveModal(CWindow* window);
    static int PushKeyScope(CWindow* window);
    static void PopKeyScope(CWindow* window); // pops the top, whichever it is

    static void UpdateScreenRects(CWindow* window);
    static void UpdateOverlap(CWindow* window);
    static void ReanchorChildren(CWindow* window);
    static void ActivateChain(CWindow* window);

    static WindowNode* GetRoot() { return s_root; }
    static CWindow* GetScreenWnd() { return s_root ? s_root->window : nullptr; }
    static int32_t GetScreenWidth() { return s_screenWidth; }
    static int32_t GetScreenHeight() { return s_screenHeight; }
    static int QueuedCount() { return s_count; }
    static const WindowMsg& QueuedAt(int i); // i-th oldest; only below QueuedCount()
    static int ModalCount() { return s_modalCount; }
    static WindowNode* ModalAt(int i) { return s_modal[i]; }
    static int KeyScopeCount() { return s_keyScopeCount; }
    static WindowNode* KeyScopeAt(int i) { return s_keyScopes[i]; }
    static bool IsPaintMerging() { return s_paintMerging != 0; }
    static void SetPaintMerging(bool on) { s_paintMerging = on ? 1 : 0; }
    static uint32_t LostMessages() { return s_lost; } // since Create; a debugging aid

private:
    friend class CWindow;

    // s in screen coordinates, inside the opaque window: queued for it, and for the windows above
    // it wherever a merge grew its paint.
    static void QueueThroughOpaque(WindowNode* opaque, const Rect& s);
    // Queues the visible node's part of reach (screen coordinates) and grows reach by all the
    // node will paint once merged.
    static void RepaintWithin(WindowNode* node, Rect& reach);
    static void PurgeMessages(const CWindow* window);
    static void DropSupersededPaints();
    // Closes the ring over the messages drop(slot) names, keeping the others in order; defined
    // and used in the .cpp only.
    template <class Drop> static void DropMessages(Drop drop);
    static void DetachNode(WindowNode* node);
    static void RemoveFromStack(WindowNode** stack, uint16_t& count, WindowNode* node);
    // Whether a visible window above the node (a sibling above it or above one of its
    // ancestors) meets the screen rectangle, climbing only while the parent is overlapped.
    static bool AboveMeets(const WindowNode* node, const Rect& screenRect);

    static WindowMsg s_ring[kRingSize];
    static uint16_t s_read;
    static uint16_t s_write;
    static uint16_t s_lastWritten;
    static uint16_t s_count;
    static WindowNode* s_root;
    static int32_t s_screenWidth;
    static int32_t s_screenHeight;
    static WindowNode* s_modal[kStackDepth];
    static uint16_t s_modalCount;
    static WindowNode* s_keyScopes[kStackDepth];
    static uint16_t s_keyScopeCount;
    static uint8_t s_paintMerging;
    static SignalConnection s_penDown;
    static SignalConnection s_penUp;
    static SignalConnection s_penMove;
    static SignalConnection s_char;
    static uint32_t s_lost;
};

// The application's factory of the screen window (the root of the tree); null when it
// cannot be allocated. The window is built with the constructor that does not attach.
CWindow* CreateScreenWnd();
