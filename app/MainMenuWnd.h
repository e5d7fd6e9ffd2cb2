#pragma once
// The main screen's menu: one text item per front-end operation, each calling the
// application object. Shown after the start-up and after every operation; each show
// refreshes whether a saved game can be resumed.

#include "core/Signal.h"
#include "ui/PanelWnd.h"

class CMenuItemWnd;

class CMainMenuWnd : public CPanelWnd {
public:
    // Items under the menu's node, in creation order.
    static constexpr int kItems = 8;
    static const char* const kItemNames[kItems];

    CMainMenuWnd(CWindow* parent, const CString& path);
    ~CMainMenuWnd() override;

    // Recounts the saved games for "ResumeGame" and connects the hot key (once, however
    // often the menu is shown).
    void OnShow() override;

    CMenuItemWnd* GetItem(int i) const { return i >= 0 && i < kItems ? m_items[i] : nullptr; }
    const SignalConnection& GetHotKeyConnection() const { return m_hotKey; }

private:
    int OnItemClick(CWindow* sender, Point p);
    void OnHotKey();

    CMenuItemWnd* m_items[kItems] = {}; // children: deleted with the window
    SignalConnection m_hotKey;
};
