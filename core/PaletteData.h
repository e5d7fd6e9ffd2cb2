#pragma once
// A loaded "pal": 256 entries of red, green and blue bytes in palette-index order.

#include <cstdint>

struct PaletteData {
    static constexpr uint16_t kSize = 768;

    const uint8_t* data = nullptr;
    uint16_t size = 0;

    bool IsEmpty() const { return data == nullptr; }
};
