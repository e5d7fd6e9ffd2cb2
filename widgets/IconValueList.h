#pragma once
// Amounts as one line of (icon, number) pairs after an optional caption: costs, treasuries,
// incomes (the widgets named "Res..."). The font of the numbers shrinks (0, 1, 2) until the
// line fits the window; a window tall enough for two lines that not even the smallest font
// fits takes the pairs on two, in the largest font that fits. Node values after the
// placement: caption (text key), horizontal and vertical alignment, caption colour, show-all
// flag; a reload reads them and keeps them all.
//
// Flags: 1 show every kind (also amounts of 0 or less), 2 plural icon names (an "s" added);
// plural at construction. An icon that did not load counts 0 wide.

#include <cstdint>

#include "core/CanvasHolder.h"
#include "core/GrowArray.h"
#include "ui/ImageItem.h"
#include "ui/LayoutItem.h"
#include "ui/LoadablePart.h"
#include "ui/Window.h"
#include "widgets/TextItem.h"

class CIconValueList : public CLayoutItem, public CWindow, public CLoadablePart, public CCanvasHolder {
public:
    static constexpr int kInterfaceId = kIdIconValueList;
    static constexpr uint8_t kShowAll = 1;
    static constexpr uint8_t kPlural = 2;

    CIconValueList(CWindow* parent, const CString& path, bool load);
    ~CIconValueList() override;

    void* GetInterface(int id) override;
    bool Load(bool reload) override;
    // Caption, half gap, then icon, half gap, number, full gap for every row.
    void Draw(CCanvas& canvas, int32_t x, int32_t y) override;
    void OnChanged() override;
    void Paint(const Rect& dirty) override;
    void OnLayout() override;

    // The icon resolved against the current resource folder.
    void AddRow(const CString& icon, const CString& value, bool relayout);
    void AddNumberRow(const CString& icon, int32_t number, bool relayout);
    void Clear(bool redraw);
    void Layout();
    int32_t MeasureWidth(); // on one line
    // The first pair of the second line; -1 when all stand on one.
    int32_t GetWrapRow() const { return m_wrapRow; }
    void SetRowsFont(uint8_t font, bool relayout);

    int32_t GetRowCount() const { return m_values.GetSize(); }
    CImageItem& GetRowIcon(int32_t i) { return *m_icons[i]; }
    CTextItem& GetRowValue(int32_t i) { return *m_values[i]; }
    CTextItem& GetCaption() { return m_caption; }
    // Half the space's advance in font 0, and the whole, each scaled by the UI factor.
    static int32_t HalfGap();
    static int32_t FullGap();

    uint8_t flags = kPlural;

private:
    int32_t MeasureRows(int32_t from, int32_t to);
    int32_t LineHeight();
    bool WrapInto(const Rect& r, int32_t& width);

    CTextItem m_caption;
    int32_t m_wrapRow = -1;
    int32_t m_lineHeight = 0;
    CGrowArray<CImageItem*> m_icons;
    CGrowArray<CTextItem*> m_values;
};
