#pragma once
// The hint manager owns the program's one hint bubble and the handler that every widget with
// a hint gets as its pen-down handler. Starting it installs the calls the loadable parts make
// upward (hints, help buttons, static labels); Done clears them. Logs under "HINT_MGR".

#include "core/Point.h"

class CWindow;
class CHintWnd;

class CHintMgr {
public:
    // Creates the bubble (a hidden child of the screen window, skin "Hint"); false when it
    // cannot be made.
    static bool Init();
    // The bubble stays with the screen window; the installed calls are cleared.
    static void Done();
    // The window's pen-down shows its hint (the handler it had before is deleted).
    static void Attach(CWindow* window);
    // The handler: the bubble for the window's hint part, pointing at the window's centre
    // (mode 1), at the pen (mode 2) or at p as given. Nothing without a bubble.
    static void OnPenDown(CWindow* window, Point p);

    static CHintWnd* GetHintWnd() { return s_window; }

private:
    friend class CHintWnd;
    static CHintWnd* s_window;
};
