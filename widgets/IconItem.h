#pragma once
// A picture with two short texts beside it, one above the other: a squad's icon with its unit
// count on top and its pending recruits (signed) below. Used by the squad strip, the rich-text
// "obj" element and the squad buttons (CIconWnd).
//
// Flags: 1 top text shown, 2 bottom text shown, 4 icon given (by attribute), 8 top number
// signed, 16 bottom number signed. The gap is a quarter of a digit's advance in font 1.

#include <cstdint>

#include "ui/DrawItem.h"
#include "ui/ImageItem.h"
#include "widgets/TextItem.h"

class CIconItem : public CDrawItem {
public:
    static constexpr int kInterfaceId = kIdIconItem;
    static constexpr uint8_t kTopShown = 1;
    static constexpr uint8_t kBottomShown = 2;
    static constexpr uint8_t kIconGiven = 4;
    static constexpr uint8_t kTopSigned = 8;
    static constexpr uint8_t kBottomSigned = 16;

    CIconItem();

    void* GetInterface(int id) override;
    // The icon, then the texts in one column right of it (the bottom one end-aligned and
    // indented by half a digit per missing digit of three; the item's width takes the indent).
    void Draw(CCanvas& canvas, int32_t x, int32_t y) override;
    // "icon", "toptext", "bottomtext"; the layout runs once all three have arrived.
    bool SetAttribute(const CString& name, const CString& value) override;
    virtual void SetIcon(const CString& name);
    virtual void SetTopText(const CString& text);
    virtual void SetBottomText(const CString& text);

    void SetTopNumber(int32_t value);
    void SetBottomNumber(int32_t value);
    void SetFont(uint8_t font, bool relayout);
    void SetDisplayFlags(bool topShown, bool bottomShown);
    void SetTopSigned(bool on);
    void SetBottomSigned(bool on);
    // The icon of the unit folder under "/Objects/Units/" facing left or right; no folder
    // (empty) shows no icon.
    void SetUnitIcon(const CString& unitFolder, bool faceLeft);
    void Layout();
    // The icon and the top text only, the text centred on the icon (the squad strip).
    void DrawSingleRow(CCanvas& canvas, int32_t x, int32_t y);
    // What Draw (or DrawSingleRow) covers at (x, y): the texts are centred in half the item's
    // height and may stand past its frame. Not set when nothing is shown.
    Rect DrawnRect(int32_t x, int32_t y, bool singleRow) const;

    CImageItem& GetIcon() { return m_icon; }
    CTextItem& GetTopText() { return m_top; }
    CTextItem& GetBottomText() { return m_bottom; }
    uint8_t GetFlags() const { return m_flags; }
    int32_t GetGap() const { return m_gap; }
    int32_t GetBottomIndent() const { return m_indent; }

private:
    // The item's own position, (0, 0) while it has none.
    Point Origin() const;
    // Calls f(part, x, y) for the icon and each shown text where the drawing puts it, the
    // item at (x, y): drawing and the drawn rectangle share it.
    template <class Item, class F>
    static void Place(Item& item, int32_t x, int32_t y, bool singleRow, F&& f);

    CImageItem m_icon;
    CTextItem m_top;
    CTextItem m_bottom;
    uint8_t m_flags = kTopShown | kBottomShown | kBottomSigned;
    int16_t m_gap = 0;
    int16_t m_indent = 0;
};

// Widths and heights of items that may have none: unset counts 0.
inline int32_t AreaWidthOr0(const CLayoutItem& item) { return item.HasAreaWidth() ? item.GetAreaWidth() : 0; }
inline int32_t AreaHeightOr0(const CLayoutItem& item) { return item.HasAreaHeight() ? item.GetAreaHeight() : 0; }
inline int32_t WidthOr0(const CLayoutItem& item) { return item.HasWidth() ? item.GetWidth() : 0; }
inline int32_t HeightOr0(const CLayoutItem& item) { return item.HasHeight() ? item.GetHeight() : 0; }
// The pixels an item drawn at (x, y) covers: its size from its own position inside its area;
// not set when it has no size.
Rect DrawnRectAt(const CLayoutItem& item, int32_t x, int32_t y);
