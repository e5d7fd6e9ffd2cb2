/*
 * Attaches the canvas to the canvas of the parent holder if there is one, or else to the display's
 * screen canvas; when neither exists, Attach leaves the canvas as it was.
 */
#include "core/CanvasHolder.h"

#include "core/Display.h"

CCanvasHolder* (*CCanvasHolder::ParentHolderHook)(CCanvasHolder*) = nullptr;

void* CCanvasHolder::GetInterface(int id)
{
    return id == kInterfaceId ? this : nullptr;
}

void CCanvasHolder::Attach(const Rect& r)
{
    CCanvas* parent = nullptr;
    if (CCanvasHolder* holder = GetParentCanvasHolder())
        parent = &holder->m_canvas;
    else if (g_display)
        parent = g_display->GetScreenCanvas();
    if (parent)
        m_canvas.AttachTo(parent, r);
}
