/*
 * Create gives a canvas pixels that the display allocates and the canvas owns; AttachTo instead
 * points a view at a rectangle of another canvas's buffer, adding positions so that nested views
 * attach straight to the root. The clip and origin stacks are fixed arrays whose entry 0 is never
 * popped. BlitAt converts both sides to own coordinates, trims the rectangle to the clips and
 * pixel areas, lets the display copy it, and queues the result through Invalidate.
 */
#include "core/Canvas.h"

#include <cstdlib>

#include "core/Display.h"

CCanvas::CCanvas() = default;

CCanvas::~CCanvas()
{
    ReleaseSurface();
}

void CCanvas::ReleaseSurface()
{
    // Only owned pixels are freed; a view's buffer belongs to its root and is left alone.
    if (m_ownsSurface) {
        if (g_display)
            g_display->FreeSurface(m_surface);
        else
            free(m_surface.pixels); // the display went first; its surfaces are C heap blocks
        m_surface.pixels = nullptr;
        m_ownsSurface = 0;
    }
}

void CCanvas::SetBaseClip(const Rect& r)
{
    // Pushed clips are cut to the new base, so every entry stays inside the base clip.
    m_clips[0] = r;
    for (int i = 1; i < m_clipDepth; ++i)
        m_clips[i].Intersect(r);
}

bool CCanvas::Create(int32_t width, int32_t height, PixelFormat format)
{
    ReleaseSurface();
    m_root = nullptr;
    m_position = UnsetPoint;
    m_surface = Surface();
    m_surface.format = format;
    m_surface.extent.Set(0, 0, width - 1, height - 1);
    bool ok = true;
    // A zero width or height allocates nothing, owns nothing and still reports success.
    if (width != 0 && height != 0) {
        ok = g_display && g_display->CreateSurface(m_surface);
        if (!ok)
            m_surface.pixels = nullptr;
        m_ownsSurface = g_display ? 1 : 0;
    }
    SetBaseClip(Rect(0, 0, width - 1, height - 1));
    return ok;
}

void CCanvas::AttachTo(CCanvas* parent, const Rect& r)
{
    if (!parent || parent == this)
        return;
    ReleaseSurface();
    Point topLeft = r.TopLeft();
    // A view of a view attaches straight to the root and adds the parent's position; for example,
    // a parent at (100, 50) and r at (10, 5) put this view at (110, 55).
    if (parent->m_root) {
        m_root = parent->m_root;
        m_position = topLeft;
        m_position.Add(parent->m_position);
    } else {
        m_root = parent;
        m_position = topLeft;
    }

    const Surface& from = parent->m_surface;
    // The parent's drawable part is cut to r, then moved into this view's own coordinates; for
    // example, a parent extent of 0..639 and r spanning 600..699 give 0..39.
    m_surface.extent = from.extent;
    m_surface.extent.Intersect(r);
    m_surface.extent.Offset(-topLeft.GetX(), -topLeft.GetY());
    m_surface.pixels = from.pixels;
    // At 8 bits per pixel and 640 bytes per row, r at (10, 5) adds 10 + 5 * 640 = 3210 bytes.
    m_surface.origin = from.origin + ptrdiff_t(r.GetLeft()) * from.format.bitsPerPixel / 8 +
                       ptrdiff_t(r.GetTop()) * from.bytesPerRow;
    m_surface.bytesPerRow = from.bytesPerRow;
    m_surface.format = from.format;

    Rect base(r);
    base.MoveToOrigin();
    SetBaseClip(base);
}

bool CCanvas::PushClip(const Rect& r)
{
    if (m_clipDepth >= kClipDepth)
        return false;
    Rect clip(r);
    clip.Intersect(m_clips[m_clipDepth - 1]);
    m_clips[m_clipDepth++] = clip;
    return true;
}

Rect CCanvas::PopClip()
{
    if (m_clipDepth <= 1)
        return UnsetRect;
    // Returns the clip being removed, not the one that is now current.
    return m_clips[--m_clipDepth];
}

bool CCanvas::PushOrigin(const Point& p)
{
    if (m_originDepth >= kOriginDepth)
        return false;
    Point origin(p);
    origin.Add(m_origins[m_originDepth - 1]);
    m_origins[m_originDepth++] = origin;
    return true;
}

Point CCanvas::PopOrigin()
{
    if (m_originDepth <= 1)
        return UnsetPoint;
    return m_origins[--m_originDepth];
}

Rect CCanvas::GetClipRect() const
{
    // Intersecting with the extent stops a view that hangs over its root's edge from drawing
    // outside the shared buffer.
    if (!m_surface.pixels)
        return UnsetRect;
    Rect r(GetClip());
    r.Intersect(m_surface.extent);
    return r;
}

void CCanvas::ToSurface(int32_t& x, int32_t& y) const
{
    Point origin = GetOrigin();
    x += origin.GetX();
    y += origin.GetY();
}

void CCanvas::Invalidate(const Rect& r)
{
    if (!g_display)
        return;
    const CCanvas* screen = g_display->GetScreenCanvas();
    if (!screen)
        return;
    // Only the screen canvas and views of it queue rectangles; a view's rect is shifted by its
    // position into screen coordinates.
    if (m_root) {
        if (m_root == screen) {
            Rect onScreen(r);
            onScreen.OffsetByPoint(m_position);
            g_display->AddDirtyRect(onScreen);
        }
    } else if (this == screen) {
        g_display->AddDirtyRect(r);
    }
}

void CCanvas::Blit(const Rect& d, CCanvas& source, const Rect& r)
{
    // For example, d of 10 by 10 and r of 20 by 5 copy a 10 by 5 block from r's top-left.
    int32_t w = d.Width() < r.Width() ? d.Width() : r.Width();
    int32_t h = d.Height() < r.Height() ? d.Height() : r.Height();
    BlitAt(d.TopLeft(), source, Rect(r.GetLeft(), r.GetTop(), r.GetLeft() + w - 1, r.GetTop() + h - 1));
}

void CCanvas::BlitAt(const Point& at, CCanvas& source, const Rect& from)
{
    Rect r(from);
    r.OffsetByPoint(source.GetOrigin());
    Point p(at);
    p.Add(GetOrigin());

    Rect clip = GetClipRect();
    if (!clip.IsSet() || !r.IsSet())
        return;
    // A destination left of or above the clip moves onto its edge, and the source start skips the
    // same number of pixels.
    if (p.GetX() < clip.GetLeft()) {
        r.SetLeft(r.GetLeft() + clip.GetLeft() - p.GetX());
        p.SetX(clip.GetLeft());
    }
    if (p.GetY() < clip.GetTop()) {
        r.SetTop(r.GetTop() + clip.GetTop() - p.GetY());
        p.SetY(clip.GetTop());
    }
    // A negative source start is trimmed the same way, pushing the destination right or down.
    if (r.GetLeft() < 0) {
        p.SetX(p.GetX() - r.GetLeft());
        r.SetLeft(0);
    }
    if (r.GetTop() < 0) {
        p.SetY(p.GetY() - r.GetTop());
        r.SetTop(0);
    }

    // Only the part of the source that has pixels; when that cuts the rect's left or top
    // (a view hanging over its root's edge), the destination moves along with it.
    Point before = r.TopLeft();
    Rect area = source.HasPixels() ? source.GetBaseClip() : UnsetRect;
    area.Intersect(source.m_surface.extent);
    r.Intersect(area);
    if (!r.IsSet())
        return;
    p.Offset(r.GetLeft() - before.GetX(), r.GetTop() - before.GetY());
    Point sourceTopLeft = r.TopLeft();

    // Placed at p and cut to the clip, the rect becomes target for Invalidate; moved back to
    // sourceTopLeft, it names the matching source pixels.
    r.MoveToOrigin();
    r.OffsetByPoint(p);
    r.Intersect(clip);
    if (!r.IsSet())
        return;
    Rect target(r);
    r.MoveToOrigin();
    r.OffsetByPoint(sourceTopLeft);

    if (g_display)
        g_display->Blit(m_surface, source.m_surface, r, p);
    Invalidate(target);
}
