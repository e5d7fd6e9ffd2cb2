#pragma once
// The static text label: one shadow text item in a transparent window. Node values after the
// placement: caption (text key; kept on a reload), horizontal and vertical alignment, text
// colour. The font is not in the node: it stays 0 unless a window sets it on the item.
// SetText and GetText are the window's text, which the item follows.

#include "core/CanvasHolder.h"
#include "ui/LoadablePart.h"
#include "ui/Window.h"
#include "widgets/TextItem.h"

class CLabelWnd : public CWindow, public CShadowTextItem, public CLoadablePart, public CCanvasHolder {
public:
    static constexpr int kInterfaceId = kIdLabelWnd;

    CLabelWnd(CWindow* parent, const CString& path, bool load);
    ~CLabelWnd() override;

    using CWindow::GetText;
    using CWindow::SetText;

    void* GetInterface(int id) override;
    void Paint(const Rect& dirty) override;
    void OnLayout() override;
    void OnTextChanged() override;
    // The item's change repaints the whole window.
    void OnChanged() override;
    bool Load(bool reload) override;

    void SetTransparent(bool on, bool redraw);
};

// The shared steps of the label and the menu item around their text item.
namespace TextWnd {
void Paint(CWindow& window, CCanvasHolder& holder, CTextItem& item, const Rect& dirty);
void Layout(CWindow& window, CCanvasHolder& holder, CLayoutItem& item);
// The item's horizontal (or vertical) mode alone, aligned again.
void SetHAlign(CLayoutItem& item, int mode);
void SetVAlign(CLayoutItem& item, int mode);
// The window's transparent flag (repainted when asked), then the item's.
void SetTransparent(CWindow& window, CTextItem& item, bool on, bool redraw);
// The interfaces every text window answers alike (window, text item, loadable part, canvas).
void* Answer(int id, CWindow& window, CTextItem& item, CLoadablePart& part, CCanvasHolder& holder);
} // namespace TextWnd
