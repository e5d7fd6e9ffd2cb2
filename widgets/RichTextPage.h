#pragma once
// One page of laid-out rich text: lines top to bottom, each followed by its gap. The page's
// height is the sum of its lines' heights (gaps not counted); its vertical alignment places
// that block in the view. Pages are never placed across: their x stays 0.

#include <cstdint>

#include "core/BlockArray.h"
#include "ui/LayoutItem.h"

class CRichTextLine;
class CRichTextView;

class CRichTextPage : public CLayoutItem {
public:
    CRichTextPage(CRichTextView* owner, int32_t width, int32_t height);
    ~CRichTextPage() override;

    void* GetInterface(int id) override { return id == kIdLayoutItem ? this : nullptr; }
    void Draw(CCanvas& canvas, int32_t x, int32_t y) override { DrawLines(canvas, x, y); }

    // Takes the line; false (the caller still owns it) when no memory is left.
    bool AddLine(CRichTextLine* line);
    // The lines from (x, y + the page's y) down.
    void DrawLines(CCanvas& canvas, int32_t x, int32_t y);
    void ShowLines(bool on);
    // Repaints columns x0..x1 - 1 of that line's band (its height and gap) in the view.
    void InvalidateLineRange(const CRichTextLine* line, int32_t x0, int32_t x1);
    // A new area for the page and every line's width, all aligned again.
    void SetSize(int32_t width, int32_t height);
    void SetWidth(int32_t width);
    // Both modes; the page moves only up and down.
    void SetPageAlign(int horizontal, int vertical);

    int32_t GetLineCount() const { return m_lines.GetCount(); }
    CRichTextLine* GetLine(int32_t i) const { return m_lines[i]; }
    int32_t GetWidestLine() const { return m_widest; }
    CRichTextView* GetOwner() const { return m_owner; }

private:
    CBlockArray<CRichTextLine*> m_lines;
    int32_t m_widest = 0;
    CRichTextView* m_owner;
};
