#pragma once
// The root of the window tree: a window the size of the display whose canvas is a view of
// the display's screen canvas. It draws nothing itself.

#include "core/CanvasHolder.h"
#include "ui/Window.h"

class CScreenWnd : public CWindow, public CCanvasHolder {
public:
    CScreenWnd() = default; // not attached: the window manager gives it the root node
    ~CScreenWnd() override;

    void* GetInterface(int id) override; // 38 and 9: the window; 37: the canvas holder
    void Paint(const Rect& dirty) override;
    void OnLayout() override;
};
