#pragma once
// The nine-piece frame: four corners drawn once, four edges and a centre tiled. The drawing
// primitive of every window and button skin; screens also embed one to frame an area
// without a window skin. Border sizes come from the pieces' full widths and heights; missing
// pieces take no part.

#include <cstdint>

#include "core/CString.h"
#include "core/ImageData.h"
#include "core/Point.h"
#include "core/Rect.h"

class CCanvas;

class CFrameSkin {
public:
    enum Piece {
        kTop,
        kBottom,
        kLeft,
        kRight,
        kUpperLeft,
        kUpperRight,
        kLowerLeft,
        kLowerRight,
        kCentre,
        kPieces
    };

    CFrameSkin() = default;
    ~CFrameSkin() { FreePieces(); }
    CFrameSkin(const CFrameSkin&) = delete;
    CFrameSkin& operator=(const CFrameSkin&) = delete;

    // Each Load clears the loaded value, loads the named "img" resources (relative to the
    // current resource directory) into their pieces, ORs every result into it, updates the
    // metrics and returns it. A name that is not found leaves its piece as it was.
    uint32_t LoadSingle(const CString& name); // the upper-left corner only
    uint32_t LoadRow(const CString& left, const CString& centre, const CString& right);
    uint32_t LoadColumn(const CString& top, const CString& middle, const CString& bottom);
    // Upper-left, top edge, upper-right, left edge, centre, right edge, lower-left, bottom
    // edge, lower-right.
    uint32_t LoadNine(const CString* names);
    // The same with records already loaded (sharing their pack data).
    void SetSingle(const ImageData& image);
    void SetRow(const ImageData& left, const ImageData& centre, const ImageData& right);
    void SetColumn(const ImageData& top, const ImageData& middle, const ImageData& bottom);
    void SetNine(const ImageData* images);

    void UpdateMetrics();
    // A row (nothing to stretch across) keeps its width L + R, a column its height T + B.
    Rect FitRect(const Rect& r) const;
    // Into r of a window's own canvas (r is moved to the origin first).
    void Draw(CCanvas& canvas, const Rect& r) const;
    void FreePieces();

    int32_t GetLeft() const { return Coord::Read(m_left); }
    int32_t GetRight() const { return Coord::Read(m_right); }
    int32_t GetTop() const { return Coord::Read(m_top); }
    int32_t GetBottom() const { return Coord::Read(m_bottom); }
    // Left width, top height, right width, bottom height.
    const Rect& GetInsets() const { return m_insets; }
    const ImageData& GetPiece(Piece p) const { return m_pieces[p]; }
    bool Has(Piece p) const { return !m_pieces[p].IsEmpty(); }
    uint32_t GetLoaded() const { return m_loaded; }

private:
    uint32_t LoadPiece(Piece p, const CString& name);

    uint16_t m_left = 0;
    uint16_t m_right = 0;
    uint16_t m_top = 0;
    uint16_t m_bottom = 0;
    Rect m_insets{0, 0, 0, 0};
    ImageData m_pieces[kPieces];
    uint32_t m_loaded = 0;
};
