#pragma once
// A clickable text (main menu entries, in-game menu items, the trainer's army buttons): a
// shadow text item whose colour and shadow follow the pressed and enabled state, without
// sounds. Node values after the placement: caption (text key; applied on a reload too), up,
// down and disabled colours, shadow colour, shadow size, shadow sides. The item id is set
// by the owner (menus keep their command there), not read from the node.

#include <cstdint>

#include "core/CanvasHolder.h"
#include "ui/LoadablePart.h"
#include "widgets/Clickable.h"
#include "widgets/TextItem.h"

class CMenuItemWnd : public CClickable, public CShadowTextItem, public CLoadablePart, public CCanvasHolder {
public:
    static constexpr int kInterfaceId = kIdMenuItemWnd;

    CMenuItemWnd(CWindow* parent, const CString& path, bool load);
    ~CMenuItemWnd() override;

    using CWindow::GetText;
    using CWindow::SetText;

    void* GetInterface(int id) override;
    void Paint(const Rect& dirty) override;
    void OnLayout() override;
    void OnTextChanged() override;
    void OnEnable() override;
    void OnDisable() override;
    // No shadow while shown down; the colour of the state.
    void OnStateChanged(bool playSound) override;
    void OnChanged() override;
    bool Load(bool reload) override;

    void SetTransparent(bool on, bool redraw);
    // The shadow size shown while up.
    void SetShadowSize(uint8_t size, bool relayout);
    // Down or up colour by IsDown, the disabled colour while disabled.
    void UpdateTextColour();

    uint8_t shadowSizeSetting = 3;
    uint8_t upColour = 15;
    uint8_t downColour = 15;
    uint8_t disabledColour = 7;
    uint16_t itemId = 0;
};
