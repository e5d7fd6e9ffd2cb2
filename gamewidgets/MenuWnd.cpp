/*
 * Builds a pop-up menu from its UI node, stacks its entries in a column and turns a tap into a
 * modal result. The constructor reads the optional "MenuSettings" and then each "MenuItem",
 * creates a text item or a picture as a child window and records it in an owned entry. Layout
 * places the visible entries one row each. A click on a text item goes through OnItemClick and a
 * release outside the menu through OnPenUp; both set the result and end the modal run. OnShow and
 * OnHide keep the menu on the window manager's modal stack only while it is shown.
 */
#include "gamewidgets/MenuWnd.h"

#include <new>

#include "core/FontList.h"
#include "ui/ImageWnd.h"
#include "ui/UIMgr.h"
#include "ui/UIReader.h"
#include "ui/WindowMgr.h"
#include "widgets/MenuItemWnd.h"

// Example: 0x8005 gives 5; 0x8000, a dismissal, gives 0, and so does 255, whose low bits fall
// below 0x8000. Only the low 16 bits count, so 0x18005 also gives 5.
int32_t MenuCommandOf(uint32_t result)
{
    const uint16_t low = uint16_t(result);
    return low >= CMenuWnd::kDismissed ? int32_t(low) - CMenuWnd::kDismissed : 0;
}

namespace {

uint16_t FontHeight()
{
    // Font 0's height, or 0 when that font holds no data; the constructor uses it as the default
    // row height.
    const FontData& font = SelectFont(0);
    return font.IsEmpty() ? 0 : uint16_t(font.header->Height());
}

} // namespace

CMenuWnd::CMenuWnd(CWindow* parent, const CString& path) : CDialogWnd(parent, path, true)
{
    // Stays the row height unless "MenuSettings" gives a non-zero one.
    m_itemHeight = FontHeight();
    // If the reader's position cannot be saved, the menu stays empty and is never laid out.
    if (!UIReader.PushPos())
        return;
    if (!path.IsEmpty() && UIReader.Enter(path)) {
        if (UIReader.Select("MenuSettings")) {
            m_upColour = UIReader.NextValue();
            m_downColour = UIReader.NextValue();
            m_disabledColour = UIReader.NextValue();
            m_shadowColour = UIReader.NextValue();
            m_shadowSize = UIReader.NextValue();
            m_shadowSides = uint8_t(CUIMgr::ReadByteValue());
            m_itemHeight = UIReader.NextValue();
            if (m_itemHeight == 0)
                m_itemHeight = FontHeight();
        }
        for (bool more = UIReader.Select("MenuItem"); more; more = UIReader.NextSibling()) {
            const uint16_t type = UIReader.NextValue();
            CWindow* window = nullptr;
            if (type == 1) {
                const uint16_t id = UIReader.NextValue();
                const CString text = UIReader.NextText();
                auto* item = new (std::nothrow) CMenuItemWnd(this, CString(), false);
                if (!item)
                    continue;
                item->SetText(text, false);
                item->upColour = uint8_t(m_upColour);
                item->UpdateTextColour();
                item->downColour = uint8_t(m_downColour);
                item->UpdateTextColour();
                item->disabledColour = uint8_t(m_disabledColour);
                item->UpdateTextColour();
                item->SetShadowColour(uint8_t(m_shadowColour));
                item->SetShadowSize(uint8_t(m_shadowSize), false);
                item->SetShadowSides(m_shadowSides, false);
                item->SetAnchor(kAnchorFullWidth);
                // The requested rectangle is taken when one is set; Layout moves every visible
                // entry to its row afterwards.
                if (item->GetRequestedRect().IsSet())
                    item->SetRect(item->GetRequestedRect(), false);
                item->itemId = id;
                // Every text item reports its click to OnItemClick, which reads the id stored just
                // above.
                BindEventDelegate(item->clickDelegate, this, &CMenuWnd::OnItemClick);
                item->Enable(true, true);
                item->Show(true, false);
                window = item;
            } else if (type == 2) {
                const CString picture = CUIMgr::ReadString();
                auto* image = new (std::nothrow) CImageWnd(this, CString(), false);
                if (!image)
                    continue;
                image->SetImage(picture, false);
                image->SetAlign(CLayoutItem::kCentre, CLayoutItem::kCentre);
                image->SetAnchor(kAnchorFullWidth);
                if (image->GetRequestedRect().IsSet())
                    image->SetRect(image->GetRequestedRect(), false);
                image->Enable(true, true);
                image->Show(true, false);
                window = image;
            } else {
                continue; // no other kind of entry exists
            }
            // The window and its record go together: if the record or its slot in m_items cannot
            // be had, both are deleted.
            auto* entry = new (std::nothrow) MenuItemEntry{type, window};
            if (!entry || m_items.Append(entry) < 0) {
                delete entry;
                delete window;
            }
        }
    }
    UIReader.PopPos();
    Layout(false);
}

CMenuWnd::~CMenuWnd()
{
    // Only the entry records are owned here; their windows are children of the menu, so after
    // Teardown just the records are deleted.
    Teardown();
    for (int32_t i = 0; i < m_items.GetSize(); ++i)
        delete m_items[i];
    m_items.SetSize(0);
}

void CMenuWnd::EnableItem(uint16_t id, bool enable)
{
    // Searches from the last entry, so when two text items share an id only the later one changes;
    // pictures are skipped.
    for (int32_t i = m_items.GetSize() - 1; i >= 0; --i) {
        const MenuItemEntry& entry = *m_items[i];
        if (entry.type != 1)
            continue;
        auto* item = static_cast<CMenuItemWnd*>(entry.window);
        if (item->itemId == id) {
            item->Enable(enable, true);
            return;
        }
    }
}

void CMenuWnd::Layout(bool redraw)
{
    // Rows start one row down, which leaves an empty row above the first entry; hidden entries
    // take no row.
    const int32_t h = m_itemHeight;
    int32_t y = h;
    for (int32_t i = 0; i < m_items.GetSize(); ++i) {
        CWindow* window = m_items[i]->window;
        if (!window->IsVisible())
            continue;
        window->SetRect(Rect(0, y, 0, y + h - 1), false);
        y += h;
    }
    const Rect& client = GetClientRect();
    // With no client rectangle the width is 0 and the right edge becomes -1.
    const int32_t width = client.IsSet() ? client.Width() : 0;
    // Adding h leaves an empty row below. Example: h = 20 with three visible entries puts them at
    // 20, 40 and 60, y ends at 80, and the rectangle spans 0..99 before the insets are added and
    // it is moved to the origin.
    Rect r(0, 0, width - 1, y + h - 1);
    r.Inflate(GetClientInsets());
    r.MoveToOrigin();
    SetRect(r, redraw);
}

void CMenuWnd::OnItemClick(CWindow* item, Point)
{
    auto* menuItem = static_cast<CMenuItemWnd*>(item);
    // In 16 bits itemId - 0x8000 equals itemId + 0x8000, so id 5 gives 0x8005, which MenuCommandOf
    // turns back into 5.
    SetModalResult(uint16_t(menuItem->itemId - kDismissed));
    EndModal();
}

void CMenuWnd::OnPenUp(Point p)
{
    // The base handler may destroy the menu; the watch tells whether this object may still be
    // touched.
    CWindowWatch watch(this);
    CDialogWnd::OnPenUp(p);
    if (!watch.IsAlive())
        return;
    // The pen reaches the menu from anywhere while it is on the modal stack.
    const Point at = ClientToScreen(Rect(p.GetX(), p.GetY(), p.GetX(), p.GetY())).TopLeft();
    // A release outside the menu's area ends the run with 0x8000, which MenuCommandOf reads as no
    // command.
    if (!HitTest(at)) {
        SetModalResult(kDismissed);
        EndModal();
    }
}

void CMenuWnd::OnShow()
{
    CDialogWnd::OnShow();
    // Pushed after the base has shown the dialog; OnHide removes it again after the base hides it.
    CWindowMgr::PushModal(this);
}

void CMenuWnd::OnHide()
{
    CDialogWnd::OnHide();
    CWindowMgr::RemoveModal(this);
}
