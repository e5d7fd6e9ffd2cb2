#pragma once
// The base of popup lists: a top-level window that stacks its items from top to bottom, opens
// next to a point, highlights the item under the pen and reports the item on which the pen is
// lifted; a pen-down outside every enabled item closes it without a choice. While open it sits
// on the window manager's modal stack, so every pen event reaches it. Hiding does not delete
// it: the owner does.
//
// Both classes are abstract: a list supplies its background and margins, an item its size and
// drawing. The list owns its nodes, never its items' lives while they live: deleting an item
// takes it out of its list, and deleting the list deletes every item still in it.

#include <cstdint>

#include "core/CanvasHolder.h"
#include "core/Delegate.h"
#include "core/Rect.h"
#include "ui/Window.h"

class CItemListWnd;
class CPopupItem;

struct ItemListNode {
    CPopupItem* item = nullptr;
    ItemListNode* next = nullptr;
    ItemListNode* prev = nullptr;
};

class CPopupItem {
public:
    // Added at the end of the owner's list (none: in no list).
    explicit CPopupItem(CItemListWnd* owner);
    virtual ~CPopupItem();
    CPopupItem(const CPopupItem&) = delete;
    CPopupItem& operator=(const CPopupItem&) = delete;

    // The unset coordinate unless a concrete item knows better.
    virtual int32_t GetWidth() { return Coord::kUnset; }
    virtual int32_t GetHeight() { return Coord::kUnset; }
    virtual void OnSelect();
    // The part of the item to draw, in item coordinates.
    virtual void Draw(const Rect& part) = 0;

    const Rect& GetRect() const { return m_rect; }
    CItemListWnd* GetOwner() const { return m_owner; }
    ItemListNode* GetNode() const { return m_node; }
    bool IsEnabled() const { return m_enabled != 0; }
    bool IsHighlighted() const { return m_highlighted != 0; }

    CDelegate<>* selectDelegate = nullptr; // owned

private:
    friend class CItemListWnd;

    ItemListNode* m_node = nullptr;
    Rect m_rect;
    CItemListWnd* m_owner = nullptr;
    uint8_t m_enabled = 1;
    uint8_t m_highlighted = 0;
};

class CItemListWnd : public CWindow, public CCanvasHolder {
public:
    // Hidden, a child of the screen window, raised on a click.
    CItemListWnd();
    // Leaves the modal stack, then deletes every item still in the list.
    ~CItemListWnd() override;

    void* GetInterface(int id) override;
    void Paint(const Rect& clip) override;
    void OnLayout() override;
    void OnPenDown(Point p) override;
    void OnPenUp(Point p) override;
    void OnPenMove(Point p) override;
    virtual void PaintBackground(const Rect& clip) = 0;
    // Left, top, right and bottom margins around the items.
    virtual Rect GetMargins() = 0;

    // False when no node could be allocated.
    bool AddItem(CPopupItem* item);
    void RemoveItem(CPopupItem* item);
    // Lays out, places next to the screen point, shows and goes modal.
    void PopupAt(Point screenPoint);
    void Layout();
    void PlaceNear(Point screenPoint);
    void SetCurrent(ItemListNode* node, bool redraw);
    void SetEnabled(CPopupItem* item, bool on, bool redraw);
    void SetHighlighted(CPopupItem* item, bool on, bool redraw);
    // Unset when no item is current.
    Rect GetCurrentRect() const;

    ItemListNode* GetFirstNode() const { return m_first; }
    ItemListNode* GetCurrentNode() const { return m_current; }
    int16_t GetItemWidth() const { return m_itemWidth; }
    int16_t GetTotalHeight() const { return m_totalHeight; }

private:
    ItemListNode* HitTestItems(Point p) const;
    void Close();

    ItemListNode* m_current = nullptr;
    ItemListNode* m_first = nullptr;
    int16_t m_itemWidth = 0;
    int16_t m_totalHeight = 0;
};
