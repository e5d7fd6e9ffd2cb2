#pragma once
// The pop-up menu of the map and battle screens: a dialog whose entries are "MenuItem" nodes
// under its own node (a text item with a command id, or a picture), laid out one row each
// with an empty row above and below. Run modally, it ends with the tapped item's id as
// id - 0x8000, or with 0x8000 alone when the player taps outside it (MenuCommandOf).
//
// Node children: "MenuSettings" (optional): up, down, disabled and shadow colours, shadow
// size, shadow sides, item height (0: font 0's height); "MenuItem", one per entry: type
// (1 text, 2 picture), then for 1 the command id and a text key, for 2 the picture's name.

#include <cstdint>

#include "core/GrowArray.h"
#include "ui/DialogWnd.h"

struct MenuItemEntry {
    int32_t type = 0; // 1 text item, 2 picture
    CWindow* window = nullptr; // a child of the menu
};

// The command a menu's modal result stands for: the low 16 bits minus 0x8000; a result
// below 0x8000 there (255 when the program quits) is no command, as is a dismissal.
int32_t MenuCommandOf(uint32_t result);

class CMenuWnd : public CDialogWnd {
public:
    static constexpr uint16_t kDismissed = 0x8000;

    CMenuWnd(CWindow* parent, const CString& path);
    ~CMenuWnd() override;

    void OnPenUp(Point p) override;
    void OnShow() override;
    void OnHide() override;

    // The last entry carrying the id; nothing for an id no entry carries.
    void EnableItem(uint16_t id, bool enable);
    void Layout(bool redraw);
    void OnItemClick(CWindow* item, Point p);

    int32_t GetItemCount() const { return m_items.GetSize(); }
    const MenuItemEntry& GetItem(int32_t i) const { return *m_items[i]; }
    uint16_t GetItemHeight() const { return m_itemHeight; }
    uint16_t GetUpColour() const { return m_upColour; }
    uint16_t GetDownColour() const { return m_downColour; }
    uint16_t GetDisabledColour() const { return m_disabledColour; }
    uint16_t GetShadowColour() const { return m_shadowColour; }
    uint16_t GetShadowSize() const { return m_shadowSize; }
    uint8_t GetShadowSides() const { return m_shadowSides; }

private:
    CGrowArray<MenuItemEntry*> m_items; // owned
    uint16_t m_upColour = 15;
    uint16_t m_disabledColour = 7;
    uint16_t m_downColour = 15;
    uint16_t m_shadowColour = 7;
    uint16_t m_shadowSize = 3;
    uint8_t m_shadowSides = 10;
    uint16_t m_itemHeight = 0;
};
