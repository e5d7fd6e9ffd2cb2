#pragma once
// A loaded "plt": 16-byte palette names, zero-padded (a 16-character name has no zero).
// Entry i names the palette under "/Palettes/" that palette index i selects.

#include <cstdint>

#include "core/CString.h"

struct PaletteListData {
    static constexpr int kNameSize = 16;

    const uint8_t* names = nullptr;
    uint16_t size = 0;
    uint16_t count = 0; // size / 16

    bool IsEmpty() const { return names == nullptr; }
    // Name of entry i; empty when there is no such entry.
    CString GetName(int i) const;
};
