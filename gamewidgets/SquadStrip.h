#pragma once
// An army shown as rows of squad icons, each with its unit count and pending recruits (the
// "ArmyCtrl" widgets of the map screen and the army widgets of many dialogs); a caption
// instead while no squad is shown. A tap on an icon shows the unit's name in a hint bubble
// or, when the host asks for it (kDescribeOnTap), opens the squad description window.
//
// Node values after the placement: caption text key, horizontal and vertical alignment of
// the block of icons, cell width (scaled like x), compact flag (icons with their count only,
// squads with only pending recruits left out).
//
// Layout, drawing and hit test share one walk over the cells, so a tap hits what is drawn:
// cells run left to right, a cell that would end past the strip's width starts the next row
// (an empty row never), rows step by the layout's pitch.

#include <cstdint>

#include "core/CanvasHolder.h"
#include "core/GrowArray.h"
#include "ui/LayoutItem.h"
#include "ui/LoadablePart.h"
#include "ui/Window.h"

class CArmy;
class CIconItem;
class CRichTextView;
class CUnitType;

class CSquadStrip : public CWindow, public CLayoutItem, public CLoadablePart, public CCanvasHolder {
public:
    static constexpr int kInterfaceId = kIdSquadStrip;
    // Flags.
    static constexpr uint8_t kCompact = 1;
    static constexpr uint8_t kFirstDisplayFlag = 2;
    static constexpr uint8_t kSecondDisplayFlag = 4;
    static constexpr uint8_t kDescribeOnTap = 8;

    CSquadStrip(CWindow* parent, const CString& path, bool loadNow);
    ~CSquadStrip() override;

    void* GetInterface(int id) override;
    bool Load(bool reload) override;
    void Paint(const Rect& dirty) override;
    void OnLayout() override;
    void OnPenDown(Point p) override;
    void OnDoubleClick(Point p) override;
    // The layout item's drawing: the block's area top-left at (x, y).
    void Draw(CCanvas& canvas, int32_t x, int32_t y) override { DrawItems(canvas, x, y); }
    void OnChanged() override { Invalidate(UnsetRect, true); }

    void SetArmy(const CArmy* army, bool faceLeft, bool redraw, bool all, bool sort);
    void Clear(bool redraw);
    void SetDisplayFlags(bool first, bool second, bool redraw);
    void SetCaption(const CString& text);
    void Layout();
    void DrawItems(CCanvas& canvas, int32_t x, int32_t y);
    // The element whose cell holds the point (client coordinates), the point then moved to
    // the cell's centre; -1 when none.
    int32_t ItemAt(Point& p) const;
    // The squad description window for the unit type, shown with frames pumped until it is
    // closed or the program quits, then deleted.
    void Describe(const CUnitType* type);

    // Where each squad (its icon and numbers) is drawn, in the strip's window coordinates.
    void GetDrawnRects(CGrowArray<Rect>& out) const;

    int32_t GetCount() const { return m_elements.GetSize(); }
    CIconItem* GetElement(int32_t i) const { return m_elements[i]; }
    const CUnitType* GetUnitType(int32_t i) const { return m_types[i]; }
    int32_t GetRowCount() const { return m_rowOffsets.GetSize(); }
    int16_t GetRowOffset(int32_t i) const { return m_rowOffsets[i]; }
    int32_t GetCellWidth() const { return m_cellWidth; }
    void SetCellWidth(int32_t width) { m_cellWidth = width; }
    int32_t GetPitch() const { return m_pitch; }
    const CString& GetOwnHint() const { return m_ownHint; }
    CRichTextView* GetCaption() const { return m_caption; }

    uint8_t flags = kFirstDisplayFlag | kSecondDisplayFlag;

private:
    int32_t CellWidthOf(int32_t i) const;
    // A compact strip draws the count alone: the recruits' line would only make its rows
    // taller than what is drawn.
    bool SecondLineShown() const { return (flags & kSecondDisplayFlag) && !(flags & kCompact); }
    // Calls f(index, cell) for every element, cells in client coordinates.
    template <class F>
    void Walk(F&& f) const;
    void SetHint(const CString& text);

    CRichTextView* m_caption = nullptr;
    CString m_ownHint;
    CGrowArray<CIconItem*> m_elements; // owned
    // The shown squads' unit types, not the squads: the army may be rebuilt while it is shown.
    CGrowArray<const CUnitType*> m_types;
    CGrowArray<int16_t> m_rowOffsets;
    int32_t m_cellWidth = 0;
    int32_t m_pitch = 0;
};
