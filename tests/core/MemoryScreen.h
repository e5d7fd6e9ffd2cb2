#pragma once
// A display driver drawing into a frame buffer held by the test, with any pixel format and
// any (also negative) pitches. Pixel (column, row) of the physical screen is read back
// with Pixel().

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/GapiDisplay.h"

class MemoryScreenDisplay : public CGapiDisplay {
public:
    enum Layout { kRows, kMirrored, kColumns }; // how the screen lies in memory

    MemoryScreenDisplay(int width, int height, Layout layout = kRows, int format = Plat::kPixel565)
        : m_width(width), m_height(height), m_format(format), m_memory(size_t(width) * size_t(height) * 2, 0)
    {
        switch (layout) {
        case kRows: // top-left first, row after row
            m_xPitch = 2;
            m_yPitch = 2 * width;
            m_base = 0;
            break;
        case kMirrored: // bottom-right first: both pitches negative
            m_xPitch = -2;
            m_yPitch = -2 * width;
            m_base = ptrdiff_t(m_memory.size()) - 2;
            break;
        case kColumns: // turned: columns bottom-up
            m_xPitch = 2 * height;
            m_yPitch = -2;
            m_base = 2 * (height - 1);
            break;
        }
    }
    ~MemoryScreenDisplay() override { Close(); }

    uint16_t Pixel(int column, int row) const
    {
        uint16_t v;
        memcpy(&v, m_memory.data() + (m_base + ptrdiff_t(row) * m_yPitch + ptrdiff_t(column) * m_xPitch), 2);
        return v;
    }
    void Clear() { std::fill(m_memory.begin(), m_memory.end(), 0); }

    int begins = 0; // BeginScreen calls
    int ends = 0;
    bool refuseOpen = false;

protected:
    bool OpenScreen(Plat::FrameBufferInfo* info) override
    {
        if (refuseOpen)
            return false;
        info->format = m_format;
        info->width = m_width;
        info->height = m_height;
        info->xPitch = m_xPitch;
        info->yPitch = m_yPitch;
        return true;
    }
    uint8_t* BeginScreen() override
    {
        ++begins;
        return m_memory.data() + m_base;
    }
    void EndScreen() override { ++ends; }
    void CloseScreen() override {}

private:
    int m_width;
    int m_height;
    int m_format;
    int32_t m_xPitch = 0;
    int32_t m_yPitch = 0;
    ptrdiff_t m_base = 0;
    std::vector<uint8_t> m_memory;
};
