/*
 * Holds the display's shared part: registering as g_display, the dirty-rectangle queue that Flush
 * empties through the driver's Present, point mapping, the palette with brightness and contrast,
 * and mode switching. AddDirtyRect, ApplyPalette and SetMode feed the queue. The screen's size
 * always comes from the current mode.
 */
#include "core/Display.h"

#include <cstdlib>

CDisplay* g_display = nullptr;
uint8_t ScreenModeAvailable[4] = {0, 0, 0, 0};

CDisplay::CDisplay()
{
    if (!g_display)
        g_display = this;
}

CDisplay::~CDisplay()
{
    if (g_display == this)
        g_display = nullptr;
}

void CDisplay::Flush()
{
    for (int32_t i = 0; i < m_dirtyCount; ++i)
        Present(m_dirty[i]);
    // The queue is emptied before the watch runs, so rects the watch queues wait for the next
    // Flush.
    m_dirtyCount = 0;
    if (s_presentWatch)
        s_presentWatch();
}

void CDisplay::MapPoint(int32_t&, int32_t&) {}

void CDisplay::MapPoint(Point& p)
{
    int32_t x = p.GetX();
    int32_t y = p.GetY();
    // Goes through the virtual overload, so a driver's own mapping applies.
    MapPoint(x, y);
    p.SetX(x);
    p.SetY(y);
}

void CDisplay::AddDirtyRect(const Rect& r)
{
    Rect dirty(r);
    dirty.Intersect(GetScreenRect());
    // A rect wholly off the screen is dropped.
    if (!dirty.IsSet())
        return;
    // One merge only: a grown rect is not tested against the others again.
    for (int32_t i = 0; i < m_dirtyCount; ++i) {
        if (m_dirty[i].Touches(dirty)) {
            m_dirty[i].Union(dirty);
            return;
        }
    }
    if (m_dirtyCount == kDirtySlots) {
        // A full queue widens the last slot to cover the new rect, so the queue never grows past
        // 30 presents.
        m_dirty[kDirtySlots - 1].Union(dirty);
        return;
    }
    m_dirty[m_dirtyCount++] = dirty;
}

namespace {
// The part of [first, first + count) that lies in a 256-entry palette; false when none.
bool ClampPaletteRange(int32_t& first, int32_t& count)
{
    if (first < 0 || first >= 256 || count <= 0)
        return false;
    // First 250, count 10 becomes count 6.
    if (count > 256 - first)
        count = 256 - first;
    return true;
}
} // namespace

void CDisplay::SetPalette(int32_t first, int32_t count, const PaletteEntry* rgb)
{
    if (!rgb || !ClampPaletteRange(first, count))
        return;
    for (int32_t i = 0; i < count; ++i)
        for (int c = 0; c < 3; ++c)
            m_palette[first + i][c] = rgb[i][c];
    ApplyPalette(first, count, rgb);
}

void CDisplay::ApplyPalette(int32_t first, int32_t count, const PaletteEntry* rgb)
{
    if (!rgb || !ClampPaletteRange(first, count))
        return;
    PaletteEntry adjusted[256];
    for (int32_t i = 0; i < count; ++i) {
        for (int c = 0; c < 3; ++c) {
            // Contrast scales the distance from mid-grey (the quotient truncated towards
            // zero), brightness sets the new mid-point.
            int32_t v = (int32_t(rgb[i][c]) - 128) * int32_t(m_contrast) / 128 + int32_t(m_brightness);
            // Value 200, contrast 64, brightness 128: 72 × 64 / 128 + 128 = 164; results are
            // clamped to 0..255.
            adjusted[i][c] = uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
        }
    }
    DriverSetPalette(first, count, adjusted);
    // Every shown pixel may change colour, so the whole screen is queued.
    AddDirtyRect(GetScreenRect());
}

int32_t CDisplay::FindMode(const DisplayMode& mode) const
{
    for (int32_t i = 0; i < m_modes.GetCount(); ++i)
        if (m_modes[i] == mode)
            return i;
    return -1;
}

bool CDisplay::SetMode(const DisplayMode& mode)
{
    int32_t i = FindMode(mode);
    // A mode that is not registered, or a display without a screen canvas, is refused before the
    // driver is asked.
    if (i < 0 || !m_screenCanvas)
        return false;
    if (!DriverSetMode(m_modes[i]))
        return false;
    m_currentMode = i;
    const DisplayMode& current = m_modes[i];
    // A negative size only mirrors an axis, so the canvas gets the absolute size.
    m_screenCanvas->Create(abs(current.GetWidth()), abs(current.GetHeight()), current.GetFormat());
    // Queued rects belong to the old size, so they are dropped before the whole new screen is
    // queued.
    m_dirtyCount = 0;
    AddDirtyRect(GetScreenRect());
    return true;
}

int32_t CDisplay::GetWidth() const
{
    const DisplayMode* mode = CurrentMode();
    return mode ? abs(mode->GetWidth()) : 0;
}

int32_t CDisplay::GetHeight() const
{
    const DisplayMode* mode = CurrentMode();
    return mode ? abs(mode->GetHeight()) : 0;
}

Rect CDisplay::GetScreenRect() const
{
    // With no current mode the size is 0, and this gives (0, 0, -1, -1).
    return Rect(0, 0, GetWidth() - 1, GetHeight() - 1);
}
