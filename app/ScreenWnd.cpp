#include "app/ScreenWnd.h"

CScreenWnd::~CScreenWnd()
{
    Teardown();
}

void* CScreenWnd::GetInterface(int id)
{
    if (id == kIdScreenWnd || id == kIdWindow)
        return static_cast<CWindow*>(this);
    if (id == kIdCanvasHolder)
        return static_cast<CCanvasHolder*>(this);
    return nullptr;
}

void CScreenWnd::Paint(const Rect& /*dirty*/) {}

void CScreenWnd::OnLayout()
{
    CWindow::OnLayout();
    Attach(GetWindowRect()); // no parent: a view of the display's screen canvas
}
