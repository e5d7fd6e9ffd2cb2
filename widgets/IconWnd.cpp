/*
 * A skinned button that draws one centred icon item over its skin and repaints itself when that
 * item reports a change. The item is a member tied to the button at construction. OnLayout sizes
 * the item to the client rect, and Paint draws it after the button's own painting.
 */
#include "widgets/IconWnd.h"

#include "core/Canvas.h"
#include "ui/UIMgr.h"

// The base reads nothing, so the node is read once, by this class's Load, which adds the skin.
CIconWnd::CIconWnd(CWindow* parent, const CString& path, bool load) : CButton(parent, path, false), m_item(*this)
{
    m_item.SetAlign(CLayoutItem::kCentre, CLayoutItem::kCentre);
    if (load)
        CIconWnd::Load(false);
}

void* CIconWnd::GetInterface(int id)
{
    switch (id) {
    case kInterfaceId: return static_cast<CWindow*>(this);
    case kIdIconItem:
    case kIdDrawItem:
    case kIdLayoutItem: return static_cast<CIconItem*>(&m_item);
    default: return CButton::GetInterface(id);
    }
}

bool CIconWnd::Load(bool reload)
{
    const bool saved = SetNotify(false);
    if (!CLoadablePart::Load(reload))
        return RestoreNotify(saved);
    SetSkin(CUIMgr::ReadString(), false);
    return FinishLoad(saved);
}

void CIconWnd::OnLayout()
{
    CButton::OnLayout();
    const Rect& client = GetClientRect();
    if (client.IsSet())
        m_item.SetArea(client.Width(), client.Height());
    m_item.Align();
}

void CIconWnd::Paint(const Rect& dirty)
{
    CButton::Paint(dirty);
    CCanvas& canvas = GetCanvas();
    if (!canvas.PushClip(dirty))
        return;
    const Point o = ClientOrigin();
    m_item.Draw(canvas, o.GetX(), o.GetY());
    canvas.PopClip();
}
