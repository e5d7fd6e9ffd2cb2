#pragma once
// Where the program's 8-bit palettized drawing meets the 16-bit screen. Windows draw into
// the screen canvas and report what they changed; the display queues those dirty
// rectangles and once per frame presents them through a 16-bit colour table, turned to the
// orientation the game has chosen. It also owns the palette (with the player's brightness
// and contrast) and the list of display modes.

#include <cstdint>

#include "core/BlockArray.h"
#include "core/Canvas.h"
#include "core/Point.h"
#include "core/Rect.h"

// A screen size in one orientation. A negative width or height mirrors that axis.
class DisplayMode {
public:
    constexpr DisplayMode() = default;
    constexpr DisplayMode(int32_t width, int32_t height, PixelFormat format = kScreenPixelFormat)
        : m_size(width, height), m_format(format)
    {
    }

    constexpr int32_t GetWidth() const { return m_size.GetX(); }
    constexpr int32_t GetHeight() const { return m_size.GetY(); }
    constexpr PixelFormat GetFormat() const { return m_format; }

    friend constexpr bool operator==(const DisplayMode& a, const DisplayMode& b)
    {
        return a.m_size == b.m_size && a.m_format == b.m_format;
    }

private:
    Point m_size; // the same 12-bit packing as coordinates
    PixelFormat m_format;
};

using PaletteEntry = uint8_t[3]; // red, green, blue

class CDisplay {
public:
    static constexpr int kDirtySlots = 30;

    // The first display constructed becomes g_display until it is destroyed.
    CDisplay();
    virtual ~CDisplay();
    CDisplay(const CDisplay&) = delete;
    CDisplay& operator=(const CDisplay&) = delete;

    // ---- driver operations ----
    virtual bool Open() = 0;
    virtual void Close() = 0;
    // Presents every queued dirty rectangle, in queue order, and empties the queue; then
    // calls the present watch, when one is set.
    virtual void Flush();
    // The pixels of a surface of its extent's size (rows unpadded); false when there is
    // no memory. FreeSurface accepts a surface without pixels.
    virtual bool CreateSurface(Surface& surface) = 0;
    virtual bool FreeSurface(Surface& surface) = 0;
    // Copies rect r of the source to point p of the destination (both in own coordinates,
    // already clipped); source and destination may be the same pixels.
    virtual void Blit(Surface& destination, const Surface& source, const Rect& r, const Point& p) = 0;
    // A point of the physical screen into the current mode's coordinates (base: unchanged).
    virtual void MapPoint(int32_t& x, int32_t& y);
    // One rectangle of the screen canvas onto the screen.
    virtual void Present(const Rect& r) = 0;
    // Rebuilds colour-table entries from triples already adjusted by brightness and contrast.
    virtual void DriverSetPalette(int32_t first, int32_t count, const PaletteEntry* rgb) = 0;
    // The driver's part of a mode change.
    virtual bool DriverSetMode(const DisplayMode& mode) = 0;

    // ---- the display's own ----
    // Told after every Flush (null: nobody): a test bed can keep the picture each frame
    // presented, and so see anything that draws on the screen between two frames' presents.
    static void SetPresentWatch(void (*watch)()) { s_presentWatch = watch; }
    // Queues a rect in screen-canvas coordinates: clipped to the screen, merged into the
    // first queued rect that it touches, or into the last one when all 30 slots are used.
    void AddDirtyRect(const Rect& r);
    // Keeps count triples at the first index and applies them. Entries past 255 are ignored.
    void SetPalette(int32_t first, int32_t count, const PaletteEntry* rgb);
    // Adjusts triples by brightness and contrast, hands them to the driver and queues the
    // whole screen. Entries past 255 are ignored.
    void ApplyPalette(int32_t first, int32_t count, const PaletteEntry* rgb);
    // Switches to a registered mode: the screen canvas is re-created at the mode's size (its
    // pixels are lost, every view of it must attach again) and the whole screen is queued.
    bool SetMode(const DisplayMode& mode);
    int32_t FindMode(const DisplayMode& mode) const; // -1 when not registered
    void MapPoint(Point& p);

    int32_t GetWidth() const; // of the current mode, absolute
    int32_t GetHeight() const;
    Rect GetScreenRect() const; // (0, 0, width - 1, height - 1)

    CCanvas* GetScreenCanvas() const { return m_screenCanvas; }
    int32_t GetModeCount() const { return m_modes.GetCount(); }
    const DisplayMode& GetMode(int32_t i) const { return m_modes[i]; }
    int32_t GetCurrentModeIndex() const { return m_currentMode; }
    bool IsAxisSwapped() const { return m_axisSwap != 0; }
    int32_t GetDirtyCount() const { return m_dirtyCount; }
    const Rect& GetDirtyRect(int32_t i) const { return m_dirty[i]; }
    const PaletteEntry* GetPalette() const { return m_palette; }
    // 128 leaves the palette as it is. Callers store a new value, then apply the palette.
    uint8_t GetBrightness() const { return m_brightness; }
    uint8_t GetContrast() const { return m_contrast; }
    void SetBrightness(uint8_t value) { m_brightness = value; }
    void SetContrast(uint8_t value) { m_contrast = value; }

protected:
    static inline void (*s_presentWatch)() = nullptr;

    const DisplayMode* CurrentMode() const { return m_currentMode >= 0 ? &m_modes[m_currentMode] : nullptr; }

    CBlockArray<DisplayMode> m_modes{2};
    int32_t m_currentMode = -1;
    CCanvas* m_screenCanvas = nullptr;
    Rect m_dirty[kDirtySlots];
    uint16_t m_dirtyCount = 0;
    uint8_t m_axisSwap = 0;
    PaletteEntry m_palette[256] = {};
    uint8_t m_brightness = 128;
    uint8_t m_contrast = 128;
};

// The one display driver, reached by every drawing and presenting part. The device manager
// creates, opens, closes and deletes it; a display registers itself here when it is
// constructed (when none is registered) and leaves when it is destroyed.
extern CDisplay* g_display;

// One flag per screen orientation 0..3: whether the packs' screen layouts support it. Set
// at start-up by the screen-mode choice; offered by the game preferences.
extern uint8_t ScreenModeAvailable[4];
