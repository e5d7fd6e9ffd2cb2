#pragma once
// The part of every window that owns the window's canvas and attaches it to the canvas of
// the parent window (or, for the window at the top, to the display's screen canvas).

#include "core/Canvas.h"
#include "core/Rect.h"

class CCanvasHolder {
public:
    static constexpr int kInterfaceId = 37;

    CCanvasHolder() = default;
    virtual ~CCanvasHolder() = default;
    CCanvasHolder(const CCanvasHolder&) = delete;
    CCanvasHolder& operator=(const CCanvasHolder&) = delete;

    // Itself for interface 37, null for any other; a window object combining parts answers
    // for all of them.
    virtual void* GetInterface(int id);

    // Makes the canvas a view of r (in the parent window's canvas), or of the screen canvas
    // when there is no parent window. Window layout calls it with the window's rect.
    void Attach(const Rect& r);

    // Installed by the window layer: the canvas holder of the parent of the window that
    // this holder is part of, or null. Unset, every holder attaches to the screen canvas.
    static CCanvasHolder* (*ParentHolderHook)(CCanvasHolder* holder);

    CCanvas& GetCanvas() { return m_canvas; }
    const CCanvas& GetCanvas() const { return m_canvas; }

protected:
    // The canvas holder of the parent window; null for a window without a parent. The
    // window layer answers it (the parent's interface 37); a bare holder has no parent.
    virtual CCanvasHolder* GetParentCanvasHolder() { return ParentHolderHook ? ParentHolderHook(this) : nullptr; }

    CCanvas m_canvas;
};
