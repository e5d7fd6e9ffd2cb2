#pragma once
// One laid-out line of rich text: its elements side by side, each after its leading gap, all
// given the line's height. The line owns its elements and repaints the part of the view an
// animated element covers when that element changes.

#include <cstdint>

#include "core/BlockArray.h"
#include "ui/DrawItem.h"

class CAnimItemBase;
class CRichTextPage;

class CRichTextLine : public CLayoutItem {
public:
    // Area: the view's width, no height yet; the alignment's horizontal mode, middle.
    CRichTextLine(int32_t areaWidth, int horizontal);
    ~CRichTextLine() override;

    void* GetInterface(int id) override { return id == kIdLayoutItem ? this : nullptr; }
    void Draw(CCanvas& canvas, int32_t x, int32_t y) override;

    // Takes the element; false (the caller still owns it) when no memory is left. Animated
    // elements report their changes to the line.
    bool AddElement(CDrawItem* element);
    // Height: the tallest of the line's own area and its elements' areas; every element gets
    // that height and aligns in it. Width: the elements with their gaps. Then aligns in the
    // view's width.
    void Measure();
    // Starts (on) or stops and rewinds (off) every animated element.
    void ShowAnimations(bool on);
    void OnElementChanged(CAnimItemBase* element);

    int32_t GetElementCount() const { return m_elements.GetCount(); }
    CDrawItem* GetElement(int32_t i) const { return m_elements[i]; }
    int32_t GetGap() const { return m_gap; }
    void SetGap(int32_t gap) { m_gap = int16_t(gap); }
    CRichTextPage* GetPage() const { return m_page; }
    void SetPage(CRichTextPage* page) { m_page = page; }

private:
    CBlockArray<CDrawItem*> m_elements;
    int16_t m_gap = 0;
    CRichTextPage* m_page = nullptr;
};
