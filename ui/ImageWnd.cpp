/*
 * Implements two windows that show a layout item filling their client area: CImageWnd with one
 * image and CAnimWnd with an animation. Both read a resource name, then the horizontal and
 * vertical alignment, from the node, and match the transparent flag to the loaded picture. They
 * refit the item to the client area on layout and on inset changes, and paint it through PaintItem
 * with the picture's hotspot added back. CAnimWnd repaints the item's rectangle on each frame
 * change through a delegate bound at construction.
 */
#include "ui/ImageWnd.h"

#include "core/Canvas.h"
#include "ui/UIMgr.h"

namespace {

// The item's area is the client area, the picture aligned inside it.
void FitToClient(CLayoutItem& item, const Rect& client)
{
    // An unset client rectangle keeps the item's area as it was; the item is aligned again either
    // way.
    if (client.IsSet())
        item.SetArea(client.Width(), client.Height());
    item.Align();
}

// Draws the item with its area at the client origin, inside the dirty rect. The window places
// the picture's box, not its hotspot: the drawing takes the hotspot off, so it is added here.
void PaintItem(CCanvasHolder& holder, const Rect& dirty, const Rect& client, CLayoutItem& item, int32_t hotX,
               int32_t hotY)
{
    CCanvas& canvas = holder.GetCanvas();
    if (!canvas.PushClip(dirty))
        return;
    // Without a client rectangle, the item is drawn from the window origin.
    const int32_t x = client.IsSet() ? client.GetLeft() : 0, y = client.IsSet() ? client.GetTop() : 0;
    item.Draw(canvas, x + hotX, y + hotY);
    canvas.PopClip();
}

} // namespace

// ---- CImageWnd ---------------------------------------------------------------------------

CImageWnd::CImageWnd(CWindow* parent, const CString& path, bool loadNow)
    : CWindow(parent, UnsetRect, CString(), false), CImageItem(CString(), Coord::kUnset, Coord::kUnset),
      CLoadablePart(0, path, false)
{
    // Load runs here, so the call reaches this class's override.
    if (loadNow)
        Load(false);
}

CImageWnd::~CImageWnd() { Teardown(); }

void* CImageWnd::GetInterface(int id)
{
    switch (id) {
    case kInterfaceId:
    case kIdWindow: return static_cast<CWindow*>(this);
    case kIdImageItem:
    case kIdDrawItem:
    // The item ids are answered with the image-item part, so callers can treat the window as a
    // layout or draw item.
    case kIdLayoutItem: return static_cast<CImageItem*>(this);
    case kIdLoadablePart: return static_cast<CLoadablePart*>(this);
    case kIdNamedPart: return static_cast<CNamedPart*>(this);
    case kIdCanvasHolder: return static_cast<CCanvasHolder*>(this);
    default: return nullptr;
    }
}

bool CImageWnd::Load(bool reload)
{
    const bool saved = SetNotify(false);
    if (!CLoadablePart::Load(reload))
        return RestoreNotify(saved);
    LoadPicture(reload);
    return FinishLoad(saved);
}

void CImageWnd::LoadPicture(bool reload)
{
    const CString name = CUIMgr::ReadString();
    // On reload the name is read only to step past it, and the picture held stays.
    if (!reload)
        SetImage(name, true);
    // A width or height of 0 is the picture's, at the requested place.
    Rect r = GetRequestedRect();
    // Example: a requested rectangle with left 10 and width 0, holding a 32-wide picture, gets a
    // right of 10 + 32 - 1 = 41.
    if (r.IsSet() && !GetImage().IsEmpty() && (r.Width() == 0 || r.Height() == 0)) {
        if (r.Width() == 0)
            r.SetRight(r.GetLeft() + GetImage().header->Width() - 1);
        if (r.Height() == 0)
            r.SetBottom(r.GetTop() + GetImage().header->Height() - 1);
        SetRect(r, true);
    }
    const int h = CUIMgr::ReadHAlign();
    const int v = CUIMgr::ReadVAlign();
    SetAlign(h, v);
}

bool CImageWnd::SetImage(const CString& name, bool repaint)
{
    const bool held = CImageItem::SetImage(name, repaint);
    // The window's transparent flag follows the image header only when an image is held.
    if (held)
        SetFlag(kTransparent, GetImage().header->IsTransparent());
    return held;
}

void CImageWnd::Paint(const Rect& dirty)
{
    const ImageHeader* h = GetImage().header;
    // Without a header, no hotspot offset is added.
    PaintItem(*this, dirty, GetClientRect(), *this, h ? h->HotspotX() : 0, h ? h->HotspotY() : 0);
}

void CImageWnd::OnLayout()
{
    CWindow::OnLayout();
    Attach(GetWindowRect());
    FitToClient(*this, GetClientRect());
}

void CImageWnd::OnInsetsChanged()
{
    CWindow::OnInsetsChanged();
    FitToClient(*this, GetClientRect());
}

// Any change of the item repaints the whole window.
void CImageWnd::OnChanged() { InvalidateThrough(UnsetRect); }

// ---- CAnimWnd ----------------------------------------------------------------------------

CAnimWnd::CAnimWnd(CWindow* parent, const CString& path, bool loadNow)
    : CWindow(parent, UnsetRect, CString(), false), CAnimItem(CString(), Coord::kUnset, Coord::kUnset),
      CLoadablePart(0, path, false)
{
    // Frame changes of the animation item reach OnItemChange together with this window.
    BindFuncDataDelegate(ChangeDelegate, this, OnItemChange);
    if (loadNow)
        Load(false);
}

CAnimWnd::~CAnimWnd() { Teardown(); }

void* CAnimWnd::GetInterface(int id)
{
    switch (id) {
    case kInterfaceId:
    case kIdWindow: return static_cast<CWindow*>(this);
    case kIdAnimItem:
    case kIdAnimItemBase:
    case kIdDrawItem:
    case kIdLayoutItem: return static_cast<CAnimItem*>(this);
    case kIdLoadablePart: return static_cast<CLoadablePart*>(this);
    case kIdNamedPart: return static_cast<CNamedPart*>(this);
    case kIdCanvasHolder: return static_cast<CCanvasHolder*>(this);
    default: return nullptr;
    }
}

int CAnimWnd::OnItemChange(CAnimWnd* window, CAnimItemBase* item)
{
    // Only a visible window whose item has both a width and a height repaints, and only the item's
    // rectangle; the result is always 0.
    if (window->IsVisible() && item->HasWidth() && item->HasHeight())
        window->Invalidate(item->GetRect(), true);
    return 0;
}

bool CAnimWnd::Load(bool reload)
{
    const bool saved = SetNotify(false);
    if (!CLoadablePart::Load(reload))
        return RestoreNotify(saved);
    const CString name = CUIMgr::ReadString();
    if (!reload)
        SetAnimation(name, true);
    const int h = CUIMgr::ReadHAlign();
    const int v = CUIMgr::ReadVAlign();
    SetAlign(h, v);
    return FinishLoad(saved);
}

bool CAnimWnd::SetAnimation(const CString& name, bool notify)
{
    const bool held = CAnimItem::SetAnimation(name, notify);
    if (held)
        SetFlag(kTransparent, GetAnim().header->IsTransparent());
    // The window repaints in full even when no animation is held.
    Invalidate(UnsetRect, true);
    return held;
}

void CAnimWnd::Paint(const Rect& dirty)
{
    const AnimationHeader* h = GetAnim().header;
    PaintItem(*this, dirty, GetClientRect(), *this, h ? h->HotspotX() : 0, h ? h->HotspotY() : 0);
}

void CAnimWnd::OnLayout()
{
    CWindow::OnLayout();
    Attach(GetWindowRect());
    FitToClient(*this, GetClientRect());
}

void CAnimWnd::OnInsetsChanged()
{
    CWindow::OnInsetsChanged();
    FitToClient(*this, GetClientRect());
}
