#pragma once
// The hint bubble: a framed window around a rich-text view, sized to its text (at most two
// thirds of the screen's width and height; only the first page shows), placed above or below
// the point it explains with one of four arrows pointing at it, and run modally until the
// next pen-down anywhere. Its skin folder ("/Skin/NAME/") holds the frame pieces and
// "arrow_ul", "arrow_ur", "arrow_dl", "arrow_dr" with their hotspots on the tips.

#include "core/ImageData.h"
#include "ui/FrameWnd.h"

class CRichTextView;

class CHintWnd : public CFrameWnd {
public:
    CHintWnd(CWindow* parent, const CString& path, bool loadNow);
    ~CHintWnd() override;

    void Paint(const Rect& dirty) override;
    // Hides the bubble, which ends its run.
    void OnPenDown(Point p) override;
    // The arrows always from "/Skin/NAME/", then the frame skin.
    bool SetSkin(const CString& name, bool redraw) override;

    // Lays the text out in the text area and fits the view around its page, and the window
    // around the view with the side margins and the arrows' bands.
    void SetHintText(const CString& text, bool redraw);
    // Chooses the arrow for a point in screen coordinates and places the bubble so that the
    // arrow's tip is on it, shifted sideways to stay on the screen (not up or down).
    void Place(Point p);
    // Nothing for an empty text; otherwise placed and run until hidden.
    void Popup(Point p);

    // The screen window's client area at the origin, two thirds wide and high.
    static Rect TextArea();

    CRichTextView* GetView() const { return m_view; }
    const ImageData* GetArrow() const { return m_arrow; }
    const ImageData& GetArrowImage(int i) const { return m_arrows[i]; }
    Point GetArrowPos() const { return m_arrowPos; }

    enum Arrow { kUpperLeft, kUpperRight, kLowerLeft, kLowerRight };

private:
    // The rows between the frame's border and the text at the top (upper arrows) or at the
    // bottom (lower arrows): the arrows' reach beyond the border and one clear row.
    int32_t ArrowBand(bool upper) const;

    ImageData m_arrows[4];
    Point m_arrowPos = UnsetPoint;
    const ImageData* m_arrow = nullptr;
    CRichTextView* m_view = nullptr;
};
