/*
 * A transparent window that accepts double clicks, loaded only with the common placement. Its
 * canvas follows the window rect after each layout.
 */
#include "ui/PanelWnd.h"

CPanelWnd::CPanelWnd(CWindow* parent, const CString& path, bool loadNow)
    : CLoadablePart(0, path, false), CWindow(parent, UnsetRect, CString(), false)
{
    SetFlag(kTransparent, true);
    SetFlag2(kDoubleClick, true);
    if (loadNow)
        Load(false);
}

CPanelWnd::~CPanelWnd() { Teardown(); }

void* CPanelWnd::GetInterface(int id)
{
    switch (id) {
    case kInterfaceId: return this;
    case kIdWindow: return static_cast<CWindow*>(this);
    case kIdLoadablePart: return static_cast<CLoadablePart*>(this);
    case kIdNamedPart: return static_cast<CNamedPart*>(this);
    case kIdCanvasHolder: return static_cast<CCanvasHolder*>(this);
    default: return nullptr;
    }
}

// This level adds no values, but keeps the frame so that OnLoaded fires once, at the outermost
// level.
bool CPanelWnd::Load(bool reload)
{
    const bool saved = SetNotify(false);
    if (!CLoadablePart::Load(reload))
        return RestoreNotify(saved);
    return FinishLoad(saved);
}

void CPanelWnd::OnLayout()
{
    CWindow::OnLayout();
    // Attaches to the rect left by the base layout, so it must come after CWindow::OnLayout.
    Attach(GetWindowRect());
}
