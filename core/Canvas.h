#pragma once
// 8-bit drawing surfaces. A canvas either owns pixels that the display allocated for it
// (the screen canvas, off-screen canvases) or is a view into a rectangle of another
// canvas's pixels (every window's canvas).
//
// Coordinates of a canvas:
//  - own coordinates: (0, 0) is its top-left pixel; the clip stack and the extent use them;
//  - drawing coordinates: own coordinates minus the current origin (what callers pass);
//  - root coordinates: own coordinates plus a view's position; for views of the screen
//    canvas these are the screen coordinates in which dirty rectangles are queued.

#include <cstddef>
#include <cstdint>

#include "core/Rect.h"

struct AnimData;
struct FontData;
struct ImageData;
class CString;

// Bits per pixel, then two bytes of the driver's; 8, 1, 0 for everything the program draws.
struct PixelFormat {
    uint8_t bitsPerPixel = 0;
    uint8_t b1 = 0;
    uint8_t b2 = 0;

    friend bool operator==(const PixelFormat&, const PixelFormat&) = default;
};

inline constexpr PixelFormat kScreenPixelFormat{8, 1, 0};

// The pixels a canvas draws into. A view shares its root's buffer and keeps where its own
// pixel (0, 0) lies as a signed byte offset into that buffer: a view may hang over its
// root's edge, so that spot can lie outside the buffer, and only pixels inside the extent
// are ever addressed.
struct Surface {
    uint8_t* pixels = nullptr; // the buffer (for a view: its root's); null when there is none
    ptrdiff_t origin = 0;      // byte offset of own pixel (0, 0) from `pixels`
    uint16_t bytesPerRow = 0;
    PixelFormat format;
    Rect extent; // the part that may be drawn, in own coordinates

    // Address of own pixel (x, y); only for points inside the extent.
    uint8_t* At(int32_t x, int32_t y) const
    {
        return pixels + (origin + ptrdiff_t(y) * bytesPerRow + ptrdiff_t(x) * format.bitsPerPixel / 8);
    }
};

class CCanvas {
public:
    static constexpr int kClipDepth = 4;   // the base clip and up to three pushed clips
    static constexpr int kOriginDepth = 2; // (0, 0) and one pushed origin

    CCanvas();
    ~CCanvas();
    CCanvas(const CCanvas&) = delete;
    CCanvas& operator=(const CCanvas&) = delete;

    // Pixels of its own, w by h, allocated by the display (none when w or h is 0). Pushed
    // clips stay, cut to the new base clip. False when the pixels could not be allocated:
    // the canvas then keeps its size but has no pixels, and draws nothing.
    bool Create(int32_t width, int32_t height, PixelFormat format);
    // A view of rect r of the parent (in the parent's own coordinates). The view's base clip
    // is all of r; its extent only the part of r that lies on the parent.
    void AttachTo(CCanvas* parent, const Rect& r);

    // Pushes and pops refuse to leave the stacks' bounds: a push onto a full stack returns
    // false and changes nothing; a pop of the base entry returns UnsetRect / UnsetPoint.
    bool PushClip(const Rect& r); // own coordinates; narrowed by the current clip
    Rect PopClip();
    bool PushOrigin(const Point& p); // added to the current origin
    Point PopOrigin();

    // The current clip cut to the extent; every drawing clips to it. Unset for a canvas
    // without pixels.
    Rect GetClipRect() const;
    // Drawing coordinates to own coordinates.
    void ToSurface(int32_t& x, int32_t& y) const;
    // Queues r (own coordinates) as dirty when this canvas is, or is a view of, the
    // display's screen canvas; off-screen canvases queue nothing.
    void Invalidate(const Rect& r);

    // Copies pixels of another canvas (or of this one) here: r in the source's drawing
    // coordinates, the destination in this canvas's. Blit copies the overlap of the sizes
    // of d and r to d's top-left. Whatever is copied is invalidated.
    void Blit(const Rect& d, CCanvas& source, const Rect& r);
    void BlitAt(const Point& p, CCanvas& source, const Rect& r);

    // Sprites and text (see core/Drawing.h). x, y are drawing coordinates; a set source rect
    // (image coordinates) restricts the drawing to that part of the picture.
    void DrawImage(int32_t x, int32_t y, const ImageData& image, const Rect& source = UnsetRect);
    void DrawAnimFrame(int32_t x, int32_t y, const AnimData& anim, uint8_t frame, const Rect& source = UnsetRect);
    bool IsImageVisible(int32_t x, int32_t y, const ImageData& image, const Rect& source = UnsetRect) const;
    void TileImage(const Rect& rect, const ImageData& image);
    void FillRect(const Rect& rect, uint8_t index); // through RowFillHook; not invalidated
    // One line of text; the sum of the advances, 0 when nothing could be drawn.
    int32_t DrawText(int32_t x, int32_t y, const CString& text, uint8_t fg, uint8_t bg, bool transparent,
                     const FontData& font);
    void PutPixel(int32_t x, int32_t y, uint8_t index); // own coordinates; no clip, only the extent

    bool IsView() const { return m_root != nullptr; }
    CCanvas* GetRoot() const { return m_root; }
    Point GetPosition() const { return m_position; }
    const Rect& GetClip() const { return m_clips[m_clipDepth - 1]; }
    const Rect& GetBaseClip() const { return m_clips[0]; }
    int GetClipDepth() const { return m_clipDepth; }
    Point GetOrigin() const { return m_origins[m_originDepth - 1]; }
    int GetOriginDepth() const { return m_originDepth; }
    Surface& GetSurface() { return m_surface; }
    const Surface& GetSurface() const { return m_surface; }
    bool HasPixels() const { return m_surface.pixels != nullptr; }
    bool OwnsSurface() const { return m_ownsSurface != 0; }

private:
    void ReleaseSurface();
    void SetBaseClip(const Rect& r);

    CCanvas* m_root = nullptr; // the canvas that owns the pixels a view draws into
    Point m_position = UnsetPoint;
    Rect m_clips[kClipDepth];
    uint8_t m_clipDepth = 1;
    Point m_origins[kOriginDepth];
    uint8_t m_originDepth = 1;
    Surface m_surface;
    uint8_t m_ownsSurface = 0;
};

// The application's factory for the screen canvas (the display's back buffer): a new empty
// canvas, null when out of memory. The display calls it when it opens.
CCanvas* CreateScreenCanvas();
