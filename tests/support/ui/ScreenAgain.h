#pragma once
// The screen window a map screen hides as it goes, shown again as the application shows it back
// at the front end: a dialog over a hidden screen does not run.

#include "ui/Window.h"
#include "ui/WindowMgr.h"

namespace TestSupport {

inline void ShowScreenAgain()
{
    if (CWindow* screen = CWindowMgr::GetScreenWnd(); screen != nullptr && !screen->IsVisible())
        screen->Show(true, false);
}

} // namespace TestSupport
