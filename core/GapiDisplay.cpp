/*
 * Drives a 16-bit platform frame buffer from a screen canvas that holds one colour-index byte per
 * pixel. Open picks a packer from the buffer's pixel format, records its size and pitches, and
 * registers four modes. DriverSetMode turns the axis swap on or off and tells the platform the
 * picture's turn. DriverSetPalette only refills m_colours; Present then looks each canvas byte up
 * in m_colours and stores it at the frame-buffer offset ScreenOffset gives for the current mode's
 * mirroring and swap.
 */
#include "core/GapiDisplay.h"

#include <cstdlib>
#include <cstring>

uint16_t PackRGB565(uint8_t r, uint8_t g, uint8_t b)
{
    // Keeps the top 5, 6 and 5 bits: (255, 255, 255) packs to 0xFFFF and (255, 0, 0) to 0xF800.
    return uint16_t((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

uint16_t PackRGB555(uint8_t r, uint8_t g, uint8_t b)
{
    // Five bits each with the top bit clear: (255, 255, 255) packs to 0x7FFF.
    return uint16_t((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
}

namespace {
inline void StorePixel(uint8_t* at, uint16_t colour)
{
    memcpy(at, &colour, sizeof colour); // pitches need not keep pixels aligned
}

// The turn that Present gives a mode's picture on the panel, as the system names its turns.
int PictureOrientation(const DisplayMode& mode, bool axisSwap)
{
    // Only the swap and the sign of the width choose the turn; the height's sign is not consulted.
    if (axisSwap)
        return mode.GetWidth() < 0 ? 1 : 4;
    return mode.GetWidth() < 0 ? 2 : 0;
}
} // namespace

CGapiDisplay::~CGapiDisplay()
{
    Close();
}

bool CGapiDisplay::OpenScreen(Plat::FrameBufferInfo* info) { return Plat::OpenFrameBuffer(info); }
uint8_t* CGapiDisplay::BeginScreen() { return Plat::BeginDraw(); }
void CGapiDisplay::EndScreen() { Plat::EndDraw(); }
void CGapiDisplay::CloseScreen() { Plat::CloseFrameBuffer(); }

bool CGapiDisplay::Open()
{
    // The modes are rebuilt on every call, and m_currentMode stays -1 until all four are in.
    m_modes.Free();
    m_currentMode = -1;
    if (!m_screenCanvas)
        m_screenCanvas = CreateScreenCanvas();
    if (!m_screenCanvas)
        return false;

    // A buffer left open by an earlier Open is closed before it is opened again.
    if (m_screenOpen) {
        CloseScreen();
        m_screenOpen = false;
    }
    Plat::FrameBufferInfo info;
    if (!OpenScreen(&info))
        return false;
    m_screenOpen = true;
    // Every pixel is taken as 16 bits, whatever else the screen reports.
    if (info.format == Plat::kPixel565)
        m_packer = PackRGB565;
    else if (info.format == Plat::kPixel555)
        m_packer = PackRGB555;
    else
        return false;
    // The modes hold 12-bit coordinates.
    if (info.width <= 0 || info.height <= 0 || info.width > 2047 || info.height > 2047)
        return false;
    m_screenWidth = info.width;
    m_screenHeight = info.height;
    m_xPitch = info.xPitch;
    m_yPitch = info.yPitch;

    const int32_t w = m_screenWidth;
    const int32_t h = m_screenHeight;
    // For a 240x320 screen the modes are (240, 320), (320, 240), (-240, -320) and (-320, -240); a
    // negative size marks a mirrored axis, which MapPoint and ScreenOffset undo.
    const DisplayMode modes[] = {{w, h}, {h, w}, {-w, -h}, {-h, -w}};
    for (const DisplayMode& mode : modes)
        if (!m_modes.Append(mode))
            return false;
    m_currentMode = 0;
    m_axisSwap = 0;
    Plat::SetPictureOrientation(0);
    // The canvas always takes the physical width and height.
    return m_screenCanvas->Create(w, h, kScreenPixelFormat);
}

void CGapiDisplay::Close()
{
    if (m_screenOpen) {
        CloseScreen();
        m_screenOpen = false;
    }
    delete m_screenCanvas;
    m_screenCanvas = nullptr;
}

bool CGapiDisplay::CreateSurface(Surface& surface)
{
    surface.pixels = nullptr;
    surface.origin = 0;
    surface.bytesPerRow = 0;
    const Rect& extent = surface.extent;
    if (!extent.IsSet() || extent.Width() <= 0 || extent.Height() <= 0)
        return false;
    // Rounded down: 10 pixels at 4 bits give 5 bytes. The 16-bit bytesPerRow field limits a row to
    // 0xFFFF bytes.
    int32_t bytesPerRow = extent.Width() * surface.format.bitsPerPixel / 8;
    if (bytesPerRow <= 0 || bytesPerRow > 0xFFFF)
        return false;
    // calloc makes a new surface all zero bytes. Origin stays 0, so row 0 begins at the block's
    // start.
    surface.pixels = static_cast<uint8_t*>(calloc(size_t(bytesPerRow) * size_t(extent.Height()), 1));
    if (!surface.pixels)
        return false;
    surface.bytesPerRow = uint16_t(bytesPerRow);
    return true;
}

bool CGapiDisplay::FreeSurface(Surface& surface)
{
    // Always true; free ignores null, so a second call does no harm.
    free(surface.pixels);
    surface.pixels = nullptr;
    return true;
}

void CGapiDisplay::Blit(Surface& destination, const Surface& source, const Rect& r, const Point& p)
{
    if (!destination.pixels || !source.pixels || !r.IsSet())
        return;
    const int32_t rowBytes = r.Width() * source.format.bitsPerPixel / 8;
    const int32_t rows = r.Height();
    if (rowBytes <= 0 || rows <= 0)
        return;
    // Byte offsets of the rectangle's top-left corner in each surface, built from origin, row
    // pitch and the left column.
    const ptrdiff_t from = source.origin + ptrdiff_t(r.GetTop()) * source.bytesPerRow +
                           ptrdiff_t(r.GetLeft()) * source.format.bitsPerPixel / 8;
    const ptrdiff_t to = destination.origin + ptrdiff_t(p.GetY()) * destination.bytesPerRow +
                         ptrdiff_t(p.GetX()) * destination.format.bitsPerPixel / 8;
    // Within one buffer, a copy downwards goes from the last row up so that no source row
    // is overwritten before it has been copied.
    const bool upwards = destination.pixels == source.pixels && from < to;
    for (int32_t i = 0; i < rows; ++i) {
        int32_t row = upwards ? rows - 1 - i : i;
        memmove(destination.pixels + (to + ptrdiff_t(row) * destination.bytesPerRow),
                source.pixels + (from + ptrdiff_t(row) * source.bytesPerRow), size_t(rowBytes));
    }
}

void CGapiDisplay::MapPoint(int32_t& x, int32_t& y)
{
    const DisplayMode* mode = CurrentMode();
    if (!mode)
        return;
    const int32_t w = mode->GetWidth();
    const int32_t h = mode->GetHeight();
    // Turns a physical point into the current mode's coordinates. With the swap, (x, y) becomes
    // (y, |h| - 1 - x), and each negative size then mirrors its axis. For mode (320, 240) on a
    // 240x320 screen, physical (0, 0) becomes (0, 239).
    if (m_axisSwap) {
        int32_t nx = y;
        y = abs(h) - x - 1;
        x = nx;
    }
    if (w < 0)
        x = abs(w) - x - 1;
    if (h < 0)
        y = abs(h) - y - 1;
}

ptrdiff_t CGapiDisplay::ScreenOffset(int32_t x, int32_t y) const
{
    const DisplayMode* mode = CurrentMode();
    const int32_t w = mode->GetWidth();
    const int32_t h = mode->GetHeight();
    // Mirroring is undone first. Under the swap, mode row y becomes physical column |h| - 1 - y
    // and mode column x becomes the physical row; the pitches, which may be negative, turn these
    // into bytes.
    const int32_t mx = w > 0 ? x : abs(w) - 1 - x;
    const int32_t my = h > 0 ? y : abs(h) - 1 - y;
    int32_t column = mx;
    int32_t row = my;
    if (m_axisSwap) {
        column = abs(h) - 1 - my;
        row = mx;
    }
    return ptrdiff_t(row) * m_yPitch + ptrdiff_t(column) * m_xPitch;
}

void CGapiDisplay::Present(const Rect& r)
{
    if (!m_screenOpen || !m_screenCanvas || !CurrentMode())
        return;
    const Surface& canvas = m_screenCanvas->GetSurface();
    if (!canvas.pixels)
        return;
    // Clipped to both the canvas and the screen rectangle, so ScreenOffset only sees points inside
    // the mode.
    Rect area(r);
    area.Intersect(canvas.extent);
    area.Intersect(GetScreenRect());
    if (!area.IsSet())
        return;
    uint8_t* base = BeginScreen();
    if (!base)
        return;

    const int32_t left = area.GetLeft();
    const int32_t top = area.GetTop();
    const int32_t width = area.Width();
    const ptrdiff_t start = ScreenOffset(left, top);
    // Neighbour steps are measured once through ScreenOffset rather than per pixel; under the
    // swap, a step along a canvas row moves down a frame-buffer column. An area one pixel wide or
    // one row high needs no step there.
    const ptrdiff_t xStep = width > 1 ? ScreenOffset(left + 1, top) - start : 0;
    const ptrdiff_t yStep = area.Height() > 1 ? ScreenOffset(left, top + 1) - start : 0;
    ptrdiff_t rowStart = start;
    for (int32_t y = top; y <= area.GetBottom(); ++y) {
        const uint8_t* from = canvas.At(left, y);
        ptrdiff_t at = rowStart;
        for (int32_t i = 0; i < width; ++i) {
            StorePixel(base + at, m_colours[from[i]]);
            at += xStep;
        }
        rowStart += yStep;
    }
    EndScreen();
}

void CGapiDisplay::DriverSetPalette(int32_t first, int32_t count, const PaletteEntry* rgb)
{
    // Nothing is stored before Open has chosen a packer. Entries past index 255 are dropped: first
    // 250 with count 10 updates only 250..255.
    if (!m_packer)
        return;
    // The screen is left alone: its pixels are already colours, so it goes on showing the old
    // picture until the next frame presents the new one whole (the caller queues the whole
    // screen). Screens install their palette as they are shown, often just before a frame's
    // pause, and anything drawn here would stand for that frame.
    for (int32_t i = 0; i < count && first + i < 256; ++i)
        m_colours[first + i] = m_packer(rgb[i][0], rgb[i][1], rgb[i][2]);
}

bool CGapiDisplay::DriverSetMode(const DisplayMode& mode)
{
    if (m_modes.GetCount() == 0)
        return false;
    // The swap is on when the mode's width magnitude differs from the first mode's, so (H, W) and
    // (-H, -W) swap and the other two don't; on a square screen no mode swaps. The mode itself is
    // not stored here.
    m_axisSwap = abs(mode.GetWidth()) != abs(m_modes[0].GetWidth()) ? 1 : 0;
    Plat::SetPictureOrientation(PictureOrientation(mode, m_axisSwap != 0));
    return true;
}
