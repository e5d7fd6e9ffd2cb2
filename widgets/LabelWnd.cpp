/*
 * Implements the static text label and the TextWnd steps it shares with the menu item. The label
 * is at once window, shadow text item, loadable part and canvas holder, so each shared step
 * receives the same object under several base references. Window events drive the item: text
 * changes copy the window text into it, layout sizes it to the client rect, and painting draws it
 * clipped to the dirty rect.
 */
#include "widgets/LabelWnd.h"

#include "core/Canvas.h"
#include "ui/UIMgr.h"
#include "ui/UIReader.h"

namespace TextWnd {

void Paint(CWindow& window, CCanvasHolder& holder, CTextItem& item, const Rect& dirty)
{
    CCanvas& canvas = holder.GetCanvas();
    // A failed clip push returns before drawing, so PopClip runs only after a successful push.
    if (!canvas.PushClip(dirty))
        return;
    const Rect& c = window.GetClientRect();
    // With an unset client rect the item is drawn at the canvas origin.
    item.Draw(canvas, c.IsSet() ? c.GetLeft() : 0, c.IsSet() ? c.GetTop() : 0);
    canvas.PopClip();
}

void Layout(CWindow& window, CCanvasHolder& holder, CLayoutItem& item)
{
    // The holder is attached only when the window rect is set; otherwise it is left untouched.
    if (window.GetWindowRect().IsSet())
        holder.Attach(window.GetWindowRect());
    const Rect& c = window.GetClientRect();
    if (c.IsSet())
        item.SetArea(c.Width(), c.Height());
    item.Align();
}

// The modes pack horizontal in the low nibble and vertical in the next one: with modes 0x21,
// SetHAlign(item, 3) calls SetAlign(3, 2) and SetVAlign(item, 3) calls SetAlign(1, 3).
void SetHAlign(CLayoutItem& item, int mode) { item.SetAlign(mode & 0x0F, item.GetAlignModes() >> 4); }

void SetVAlign(CLayoutItem& item, int mode) { item.SetAlign(item.GetAlignModes() & 0x0F, mode & 0x0F); }

void SetTransparent(CWindow& window, CTextItem& item, bool on, bool redraw)
{
    window.SetFlag(CWindow::kTransparent, on);
    if (redraw)
        window.Invalidate(UnsetRect, true);
    item.SetTransparentItem(on);
}

void* Answer(int id, CWindow& window, CTextItem& item, CLoadablePart& part, CCanvasHolder& holder)
{
    switch (id) {
    case kIdWindow: return &window;
    case kIdTextItem:
    case kIdDrawItem:
    case kIdLayoutItem: return &item;
    case kIdLoadablePart: return &part;
    // The named part is handed out through its own base pointer, because under multiple
    // inheritance a base subobject's address can differ from the part's.
    case kIdNamedPart: return static_cast<CNamedPart*>(&part);
    case kIdCanvasHolder: return &holder;
    default: return nullptr;
    }
}

} // namespace TextWnd

CLabelWnd::CLabelWnd(CWindow* parent, const CString& path, bool load)
    : CWindow(parent, UnsetRect, CString(), false), CShadowTextItem(), CLoadablePart(0, path, false)
{
    SetShadowSides(kCentred, false);
    SetTransparent(true, true);
    if (load)
        Load(false);
}

CLabelWnd::~CLabelWnd() { Teardown(); }

void* CLabelWnd::GetInterface(int id)
{
    switch (id) {
    case kInterfaceId:
        return static_cast<CWindow*>(this);
    default: return TextWnd::Answer(id, *this, *this, *this, *this);
    }
}

bool CLabelWnd::Load(bool reload)
{
    // Notifications stay off while the node is read; if the base load fails, they are restored and
    // that result is returned.
    const bool saved = SetNotify(false);
    if (!CLoadablePart::Load(reload))
        return RestoreNotify(saved);
    // The caption is read even on a reload so the later values are still read in node order; only
    // a first load applies it.
    const CString caption = UIReader.NextText();
    if (!reload)
        CWindow::SetText(caption, false);
    TextWnd::SetHAlign(*this, CUIMgr::ReadHAlign());
    TextWnd::SetVAlign(*this, CUIMgr::ReadVAlign());
    SetTextColour(uint8_t(UIReader.NextValue()));
    return FinishLoad(saved);
}

void CLabelWnd::SetTransparent(bool on, bool redraw) { TextWnd::SetTransparent(*this, *this, on, redraw); }

void CLabelWnd::Paint(const Rect& dirty) { TextWnd::Paint(*this, *this, *this, dirty); }

void CLabelWnd::OnLayout()
{
    CWindow::OnLayout();
    TextWnd::Layout(*this, *this, *this);
}

void CLabelWnd::OnTextChanged()
{
    CWindow::OnTextChanged();
    CTextItem::SetText(CWindow::GetText(), false);
}

void CLabelWnd::OnChanged() { Invalidate(UnsetRect, true); }
