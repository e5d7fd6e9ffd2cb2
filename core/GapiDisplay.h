#pragma once
// The display driver: converts the screen canvas through a 16-bit colour table straight
// into the platform's 16-bit frame buffer (565 or 555, signed pitches).

#include <cstdint>

#include "core/Display.h"
#include "platform/Platform.h"

using PixelPacker = uint16_t (*)(uint8_t r, uint8_t g, uint8_t b);

uint16_t PackRGB565(uint8_t r, uint8_t g, uint8_t b);
uint16_t PackRGB555(uint8_t r, uint8_t g, uint8_t b);

class CGapiDisplay : public CDisplay {
public:
    CGapiDisplay() = default;
    ~CGapiDisplay() override;

    // Creates the screen canvas, opens the frame buffer and registers the four modes of
    // the physical W by H screen: (W, H), (H, W), (-W, -H), (-H, -W), the first current.
    bool Open() override;
    void Close() override;
    bool CreateSurface(Surface& surface) override;
    bool FreeSurface(Surface& surface) override;
    void Blit(Surface& destination, const Surface& source, const Rect& r, const Point& p) override;
    using CDisplay::MapPoint;
    void MapPoint(int32_t& x, int32_t& y) override;
    void Present(const Rect& r) override;
    // Only the colour table: the screen shows the new colours when the caller's queued full
    // repaint is next presented.
    void DriverSetPalette(int32_t first, int32_t count, const PaletteEntry* rgb) override;
    bool DriverSetMode(const DisplayMode& mode) override;

    PixelPacker GetPacker() const { return m_packer; }
    uint16_t GetColour(int32_t index) const { return m_colours[index & 0xFF]; }

protected:
    // The physical screen's frame buffer; the platform's unless a subclass supplies one.
    virtual bool OpenScreen(Plat::FrameBufferInfo* info);
    virtual uint8_t* BeginScreen(); // address of pixel (0, 0); null when it cannot be drawn
    virtual void EndScreen();
    virtual void CloseScreen();

private:
    // Byte offset of a screen-canvas pixel in the frame buffer, by the current mode.
    ptrdiff_t ScreenOffset(int32_t x, int32_t y) const;

    PixelPacker m_packer = nullptr;
    uint16_t m_colours[256] = {};
    int32_t m_screenWidth = 0; // physical
    int32_t m_screenHeight = 0;
    int32_t m_xPitch = 0; // bytes between horizontal neighbours
    int32_t m_yPitch = 0; // bytes between vertical neighbours
    bool m_screenOpen = false;
};
