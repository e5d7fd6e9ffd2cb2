#pragma once
// One line of text in one font (an index into the font table) and one colour: every caption
// of the system. Its size is always what Measure gave; its position comes from the alignment
// within its area.

#include <cstdint>

#include "core/CString.h"
#include "ui/DrawItem.h"

struct FontData;

class CTextItem : public CDrawItem {
public:
    static constexpr int kInterfaceId = kIdTextItem;

    // Aligned start/start, then measured.
    CTextItem(const CString& text, int32_t areaWidth, int32_t areaHeight, uint8_t textColour, uint8_t background,
              bool transparent, uint8_t font);
    CTextItem() : CTextItem(CString(), Coord::kUnset, Coord::kUnset, 0, 0, true, 0) {}

    void* GetInterface(int id) override;
    // With the background filled first over the item's size at (x, y) itself when opaque.
    void Draw(CCanvas& canvas, int32_t x, int32_t y) override;
    // A text item takes no markup attributes.
    bool SetAttribute(const CString& name, const CString& value) override;
    // Width: the characters' advances in the font; height: the font's. Then aligned again.
    virtual void Measure();

    void SetText(const CString& text, bool relayout);
    void SetFont(uint8_t font, bool relayout);

    const CString& GetText() const { return m_text; }
    uint8_t GetFont() const { return m_font; }
    uint8_t GetTextColour() const { return m_textColour; }
    void SetTextColour(uint8_t colour) { m_textColour = colour; }
    uint8_t GetBackground() const { return m_background; }
    void SetBackground(uint8_t colour) { m_background = colour; }
    bool IsTransparentItem() const { return m_transparent != 0; }
    void SetTransparentItem(bool on) { m_transparent = on ? 1 : 0; }

protected:
    // The font's height (0 for an index outside the table) and the text's advance sum.
    int32_t FontHeight() const;
    int32_t TextAdvance() const;
    void DrawBackground(CCanvas& canvas, int32_t x, int32_t y) const;
    void DrawLine(CCanvas& canvas, int32_t x, int32_t y, uint8_t colour) const;

private:
    CString m_text;
    uint8_t m_font;
    uint8_t m_textColour;
    uint8_t m_background;
    uint8_t m_transparent;
};

// A text with a one-colour shadow offset to one or two sides. Sides: 1 left, 2 right, 4 up,
// 8 down; 11 stands for a centred shadow, which is measured as its three bits but not drawn.
class CShadowTextItem : public CTextItem {
public:
    static constexpr int kInterfaceId = kIdShadowTextItem;
    static constexpr uint32_t kLeft = 1;
    static constexpr uint32_t kRight = 2;
    static constexpr uint32_t kUp = 4;
    static constexpr uint32_t kDown = 8;
    static constexpr uint32_t kCentred = 11;

    using CTextItem::CTextItem;

    void* GetInterface(int id) override;
    void Draw(CCanvas& canvas, int32_t x, int32_t y) override;
    // Grows by the shadow size on every side bit and sets the shadow's offset (a later bit on
    // the same axis wins the offset).
    void Measure() override;

    void SetShadowSides(uint32_t sides, bool relayout);
    uint32_t GetShadowSides() const { return m_sides; }
    uint8_t GetShadowColour() const { return m_shadowColour; }
    void SetShadowColour(uint8_t colour) { m_shadowColour = colour; }
    uint8_t GetShadowSize() const { return m_shadowSize; }
    // Stores the size only; Measure takes it into account.
    void SetShadowSizeValue(uint8_t size) { m_shadowSize = size; }
    int32_t GetShadowX() const { return Coord::Read(m_shadowX); }
    int32_t GetShadowY() const { return Coord::Read(m_shadowY); }

private:
    uint32_t m_sides = 0;
    uint8_t m_shadowColour = 0;
    uint8_t m_shadowSize = 0;
    uint16_t m_shadowX = 0;
    uint16_t m_shadowY = 0;
};
