#pragma once
// The base of every drawable item placed inside a window (texts, images, animations, icons,
// rich-text lines): a content of a given size aligned inside an area. Sizes and the position
// are 12-bit coordinates and may be unset.

#include <cstdint>

#include "core/Point.h"
#include "core/Rect.h"
#include "ui/Interface.h"

class CCanvas;

class CLayoutItem : public CInterface {
public:
    static constexpr int kInterfaceId = kIdLayoutItem;
    // Alignment modes, one nibble each (low horizontal, high vertical), read as signed 4-bit
    // numbers; any other value leaves the position alone.
    static constexpr int kCentre = 1;
    static constexpr int kStart = 2; // left or top
    static constexpr int kEnd = 3;   // right or bottom

    CLayoutItem(int32_t areaWidth, int32_t areaHeight, int horizontal, int vertical, int32_t width, int32_t height);
    ~CLayoutItem() override = default;
    CLayoutItem(const CLayoutItem&) = delete;
    CLayoutItem& operator=(const CLayoutItem&) = delete;

    void* GetInterface(int id) override { return id == kInterfaceId ? this : nullptr; }
    // Draws the item with its area's top-left at (x, y); the item adds its own position.
    virtual void Draw(CCanvas& canvas, int32_t x, int32_t y) = 0;
    // Items that belong to a window repaint or relayout it here.
    virtual void OnChanged() {}

    // The position of the content inside the area, per axis where both sizes are set.
    void Align();
    // Stores the modes and aligns again.
    void SetAlign(int horizontal, int vertical);
    // The area becomes the content's size (the position then 0, 0 for modes 1 to 3).
    void FitAreaToSize();
    Rect GetRect() const; // the content's rect inside the area

    const Point& GetPosition() const { return m_position; }
    void SetPosition(const Point& p) { m_position = p; }
    uint8_t GetAlignModes() const { return m_align; }
    int32_t GetAreaWidth() const { return Coord::Read(m_areaWidth); }
    int32_t GetAreaHeight() const { return Coord::Read(m_areaHeight); }
    int32_t GetWidth() const { return Coord::Read(m_width); }
    int32_t GetHeight() const { return Coord::Read(m_height); }
    bool HasAreaWidth() const { return !Coord::IsUnset(m_areaWidth); }
    bool HasAreaHeight() const { return !Coord::IsUnset(m_areaHeight); }
    bool HasWidth() const { return !Coord::IsUnset(m_width); }
    bool HasHeight() const { return !Coord::IsUnset(m_height); }
    // Setters store 12 bits; Coord::kUnset unsets. None of them aligns.
    void SetArea(int32_t width, int32_t height);
    void SetSize(int32_t width, int32_t height);

private:
    Point m_position = UnsetPoint;
    uint16_t m_areaWidth;
    uint16_t m_areaHeight;
    uint16_t m_width;
    uint16_t m_height;
    uint8_t m_align;
};
