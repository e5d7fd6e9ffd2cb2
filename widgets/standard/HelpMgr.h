#pragma once
// The help manager owns the shared help window and both ways into it: the help button of
// every window whose UI node gives it a help text, and help texts shown by key. Logs under
// "HELP_MGR".

#include "core/CString.h"
#include "core/Point.h"

class CWindow;
class CHelpWnd;

class CHelpMgr {
public:
    // Creates the help window from "/Main/HelpWnd" (a hidden child of the screen window);
    // false when it cannot be made.
    static bool Init();
    // The window stays with the screen window.
    static void Done();
    // A button (skin "BtnHelp") in the window's top-right corner, its top on the window's top
    // edge and its right edge on the client area's, that shows the window's help.
    static void AddHelpButton(CWindow* window);
    // A text key starting with "/" names a whole text resource; the title key is translated
    // (the window shows the body's first line as its title).
    static void ShowHelp(const CString& titleKey, const CString& textKey);
    static void OnHelpButton(CWindow* button, Point p);

    static CHelpWnd* GetHelpWnd() { return s_window; }

private:
    friend class CHelpWnd;
    static CHelpWnd* s_window;
};
