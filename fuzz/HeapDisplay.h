/*
 * Surfaces live in zeroed heap memory that is freed on release, while opening, mode changes,
 * palettes, blits and presenting do nothing and report success where asked.
 */
#pragma once
// The display of the fuzz programs that draw: only what off-screen canvases need, heap surfaces.

#include <cstdint>
#include <cstdlib>

#include "core/Display.h"

class HeapDisplay : public CDisplay {
public:
    bool Open() override { return true; }
    void Close() override {}
    bool CreateSurface(Surface& s) override
    {
        s.origin = 0;
        // Rows are packed one byte per pixel, so the stride is the width and a surface takes width
        // times height bytes.
        s.bytesPerRow = uint16_t(s.extent.Width());
        s.pixels = static_cast<uint8_t*>(calloc(size_t(s.extent.Width()) * size_t(s.extent.Height()), 1));
        return s.pixels != nullptr;
    }
    bool FreeSurface(Surface& s) override
    {
        free(s.pixels);
        // Clearing the pointer turns a second release into freeing null.
        s.pixels = nullptr;
        return true;
    }
    void Blit(Surface&, const Surface&, const Rect&, const Point&) override {}
    void Present(const Rect&) override {}
    void DriverSetPalette(int32_t, int32_t, const PaletteEntry*) override {}
    bool DriverSetMode(const DisplayMode&) override { return true; }
};
